# A control's staging script, run by CPack after the build's own: leaves the
# manual page group-writable, as a release tarball unpacks its sources, for
# the package test to reject in every package.
file(GLOB_RECURSE pages "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/power.1*")
if(NOT pages)
  message(FATAL_ERROR "the control finds no manual page to make group-writable")
endif()
file(CHMOD ${pages} PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ GROUP_WRITE WORLD_READ)
