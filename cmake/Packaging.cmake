# The packages, made by CPack: on Windows a zip archive; elsewhere a .tar.gz
# archive, a Debian package and, where rpmbuild is installed, an RPM
# package, each named by its family's name for the architecture and each
# with a .sha256 file.

include("${CMAKE_CURRENT_LIST_DIR}/PlatformFacts.cmake")

# Debian's name for the architecture the program is for, in the names of the
# packages: the cross toolchain files give it, a native build on Debian asks
# dpkg, and elsewhere the processor's own name stands in.
if(NOT WIN32 AND NOT POWER_DEBIAN_ARCHITECTURE)
  find_program(POWER_DPKG dpkg)
  if(POWER_DPKG AND NOT CMAKE_CROSSCOMPILING)
    execute_process(COMMAND "${POWER_DPKG}" --print-architecture
                    OUTPUT_VARIABLE POWER_DEBIAN_ARCHITECTURE OUTPUT_STRIP_TRAILING_WHITESPACE)
  else()
    string(TOLOWER "${CMAKE_SYSTEM_PROCESSOR}" POWER_DEBIAN_ARCHITECTURE)
  endif()
endif()

# Who made the program, how to reach them and since when, once for every
# file that says so: the packages, the Debian copyright file and changelog
# (configured from packaging/debian/), and the Windows version resource.
set(CPACK_PACKAGE_VENDOR "The power developers")
set(CPACK_PACKAGE_CONTACT "${CPACK_PACKAGE_VENDOR} <power@packages.invalid>")
set(POWER_COPYRIGHT_YEAR 2026)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_SYSTEM_NAME win64)
else()
  set(CPACK_GENERATOR TGZ DEB)
  # The RPM package where rpmbuild is there to make it (Debian's package rpm).
  find_program(POWER_RPMBUILD rpmbuild)
  if(POWER_RPMBUILD)
    list(APPEND CPACK_GENERATOR RPM)
  else()
    message(STATUS "power: no rpmbuild, so no RPM package")
  endif()
  set(CPACK_SYSTEM_NAME linux-${POWER_DEBIAN_ARCHITECTURE})
  # power_VERSION-1_ARCHITECTURE.deb, installing into /usr.
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
  set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE "${POWER_DEBIAN_ARCHITECTURE}")
  set(CPACK_DEBIAN_PACKAGE_SECTION utils)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
      "power asks, in Italian, for a base and an exponent, reads them from
standard input and prints the power, computed by repeated multiplication
in signed 32-bit integer arithmetic that wraps around modulo 2^32.")
  # A static program needs nothing; with the shared runtime, dpkg-shlibdeps
  # names the libraries, which it can only read for this machine's own
  # architecture.
  if(POWER_RUNTIME_LINK STREQUAL "shared" AND NOT CMAKE_CROSSCOMPILING)
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  endif()
  # power-VERSION-1.ARCHITECTURE.rpm, by RPM's name for the architecture, from
  # the platform's facts; a platform of none, as a native build off Debian
  # has, takes the processor's name.
  set(CPACK_RPM_FILE_NAME RPM-DEFAULT)
  set(CPACK_RPM_PACKAGE_RELEASE 1)
  set(CPACK_RPM_PACKAGE_ARCHITECTURE "${CMAKE_SYSTEM_PROCESSOR}")
  if(EXISTS "${POWER_PLATFORM_FACTS_DIR}/${POWER_DEBIAN_ARCHITECTURE}.cmake")
    power_platform_facts(${POWER_DEBIAN_ARCHITECTURE})
    set(CPACK_RPM_PACKAGE_ARCHITECTURE "${platform_rpm_architecture}")
  endif()
  # No licence has been chosen: SPDX's way of naming a licence of one's own,
  # for the lack of one, which rpmlint's list cannot know (packaging/rpmlint.toml).
  set(CPACK_RPM_PACKAGE_LICENSE "LicenseRef-none")
  set(CPACK_RPM_PACKAGE_DESCRIPTION "${CPACK_DEBIAN_PACKAGE_DESCRIPTION}")
  set(CPACK_RPM_PACKAGE_GROUP "Applications/System")
  # The folders of the man pages belong to the system, and there is no debug
  # package for build-id links to point into. With SOURCE_DATE_EPOCH set,
  # rpm takes it for the build time and lets no file's time pass it, so that
  # the same sources give the same package.
  set(CPACK_RPM_EXCLUDE_FROM_AUTO_FILELIST_ADDITION /usr/share/man /usr/share/man/man1)
  set(rpm_macros "_build_id_links none" "packager ${CPACK_PACKAGE_CONTACT}"
                 "use_source_date_epoch_as_buildtime 1" "clamp_mtime_to_source_date_epoch 1")
  list(TRANSFORM rpm_macros PREPEND "%define ")
  list(JOIN rpm_macros "\n" CPACK_RPM_SPEC_MORE_DEFINE)
  # A static program needs nothing, not even the dynamic loader that rpm
  # would name from its GNU hash section.
  if(POWER_RUNTIME_LINK MATCHES "^static")
    set(CPACK_RPM_PACKAGE_AUTOREQ OFF)
  endif()
  set(CPACK_POWER_DEBIAN_FILES "${PROJECT_BINARY_DIR}/packaging/debian")
  foreach(file IN ITEMS copyright changelog)
    configure_file("${CMAKE_CURRENT_LIST_DIR}/packaging/debian/${file}.in"
                   "${CPACK_POWER_DEBIAN_FILES}/${file}" @ONLY)
  endforeach()
  set(CPACK_POWER_RUNTIME_LINK "${POWER_RUNTIME_LINK}")
endif()
# What CPack stages is put in order by the scripts of packaging/: the files
# that a Debian or RPM package adds, then the modes of every package's files.
if(WIN32)
  set(CPACK_POWER_PROGRAM power.exe)
else()
  set(CPACK_POWER_PROGRAM "${CMAKE_INSTALL_BINDIR}/power")
  list(APPEND CPACK_PRE_BUILD_SCRIPTS "${CMAKE_CURRENT_LIST_DIR}/packaging/stage-package.cmake")
endif()
list(APPEND CPACK_PRE_BUILD_SCRIPTS "${CMAKE_CURRENT_LIST_DIR}/packaging/package-modes.cmake")
set(CPACK_PROJECT_CONFIG_FILE "${CMAKE_CURRENT_LIST_DIR}/packaging/project-config.cmake")
set(CPACK_PACKAGE_CHECKSUM SHA256)
set(CPACK_STRIP_FILES ON)
include(CPack)
