# Run by CPack on the files it has staged, before it packs them
# (CPACK_PRE_BUILD_SCRIPTS). For the Debian and RPM packages, the manual page
# compressed, as both families keep them; for the Debian package also the
# copyright file and changelog that Debian's policy asks of every package
# (configured from debian/, beside this file), and lintian's overrides. gzip -9n compresses without a
# name or a time stamp, so that the same sources give the same package.
if(NOT CPACK_GENERATOR MATCHES "^(DEB|RPM)$")
  return()
endif()
find_program(GZIP gzip REQUIRED)
set(usr "${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
execute_process(COMMAND "${GZIP}" -9nf "${usr}/share/man/man1/power.1" COMMAND_ERROR_IS_FATAL ANY)
if(CPACK_GENERATOR STREQUAL "RPM")
  return()
endif()

set(doc "${usr}/share/doc/power")

file(MAKE_DIRECTORY "${doc}")
file(COPY_FILE "${CPACK_POWER_DEBIAN_FILES}/copyright" "${doc}/copyright")
file(COPY_FILE "${CPACK_POWER_DEBIAN_FILES}/changelog" "${doc}/changelog.Debian")
execute_process(COMMAND "${GZIP}" -9nf "${doc}/changelog.Debian" COMMAND_ERROR_IS_FATAL ANY)

# What lintian would say of the package that is not a fault of it.
set(overrides
    "# Made by the project's own build, not uploaded to Debian: there is no bug"
    "# asking for it to close."
    "power: initial-upload-closes-no-bugs [usr/share/doc/power/changelog.Debian.gz:1]")
if(CPACK_POWER_RUNTIME_LINK STREQUAL "static-pie")
  list(APPEND overrides
       "# The program is a static PIE, with its C and C++ runtime inside: an ELF"
       "# file of type DYN, which lintian takes for a shared library, that needs"
       "# no library at all."
       "power: shared-library-lacks-prerequisites [usr/bin/power]")
elseif(CPACK_POWER_RUNTIME_LINK STREQUAL "static")
  list(APPEND overrides
       "# The program carries its C and C++ runtime inside, so that it runs on"
       "# any Linux of its architecture and starts without loading a library."
       "power: statically-linked-binary [usr/bin/power]")
endif()
list(JOIN overrides "\n" overrides)
file(WRITE "${usr}/share/lintian/overrides/power" "${overrides}\n")
