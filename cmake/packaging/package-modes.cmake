# Run by CPack on the files it has staged, after stage-package.cmake and
# before it packs them (CPACK_PRE_BUILD_SCRIPTS): a package gives its files
# modes of its own, 0755 for folders and the program (CPACK_POWER_PROGRAM,
# its path below the package's prefix) and 0644 for every other file,
# whatever the modes of the sources (a release tarball's may be group
# writable) and the umask of the build.
file(GLOB_RECURSE entries LIST_DIRECTORIES true "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*")
foreach(entry IN LISTS entries)
  if(IS_DIRECTORY "${entry}" OR entry MATCHES "/${CPACK_POWER_PROGRAM}$")
    file(CHMOD "${entry}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                      WORLD_READ WORLD_EXECUTE)
  else()
    file(CHMOD "${entry}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  endif()
endforeach()
