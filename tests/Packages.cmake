# The packages and their program. Included by tests/CMakeLists.txt.

# The packages, made and unpacked in a scratch folder, hold what they should,
# and the program in each passes a row of the end-to-end table: the archive,
# and on Linux the Debian and RPM packages.
# POWER_PACKAGE_TESTS turns them off, for a machine without dpkg-dev.
if(POWER_PACKAGE_TESTS)
  set(package_options)
  power_require_program(POWER_SHA256SUM coreutils sha256sum)
  if(WIN32)
    set(package_contents power.exe README.txt)
    set(packaged_program power.exe)
    set(package_options -D WINDOWS=ON)
  else()
    set(package_contents bin/power share/man/man1/power.1)
    set(packaged_program bin/power)
    power_require_program(POWER_DPKG_DEB dpkg dpkg-deb)
    # CPack names the shared libraries of the Debian package through
    # dpkg-shlibdeps, after `file` has told it which files are programs.
    if(CPACK_DEBIAN_PACKAGE_SHLIBDEPS)
      power_require_program(POWER_FILE file file)
    endif()
    set(debian_contents usr/bin/power usr/share/man/man1/power.1.gz usr/share/doc/power/copyright
                        usr/share/doc/power/changelog.Debian.gz usr/share/lintian/overrides/power)
    set(static_program OFF)
    if(POWER_RUNTIME_LINK MATCHES "^static")
      set(static_program ON)
    endif()
    # A list inside a list keeps its semicolons escaped.
    string(REPLACE ";" "\\;" debian_contents "${debian_contents}")
    # Debian's name for the architecture comes from Debian's own tool, told the
    # target that the compiler builds for, and not from the build, so that a
    # wrong name shows.
    power_require_program(POWER_DPKG_ARCHITECTURE dpkg-dev dpkg-architecture)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} ${compiler_target_option} -dumpmachine OUTPUT_VARIABLE triplet
                    OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    set(package_options
        -D "DPKG_DEB=${POWER_DPKG_DEB}" -D "DEB_CONTENTS=${debian_contents}"
        -D SYSTEM_PROGRAM=usr/bin/power -D "DPKG_ARCHITECTURE=${POWER_DPKG_ARCHITECTURE}"
        -D "CHANGELOG_TEMPLATE=${PROJECT_SOURCE_DIR}/cmake/packaging/debian/changelog.in"
        -D "TRIPLET=${triplet}" -D "STATIC=${static_program}")
    # lintian reads each platform's package, where it has lintian: the
    # overrides differ with the link.
    find_program(POWER_LINTIAN lintian)
    if(POWER_LINTIAN)
      list(APPEND package_options -D "LINTIAN=${POWER_LINTIAN}")
    endif()
    if(POWER_RPMBUILD)
      power_require_program(POWER_RPM rpm rpm)
      power_require_program(POWER_RPM2CPIO rpm rpm2cpio)
      # rpm's platforms say nothing of byte order; LLVM, which takes RPM's
      # names for the architectures as targets, knows it.
      power_require_program(POWER_CLANG_FOR_BYTE_ORDER clang clang clang-19)
      set(rpm_contents usr/bin/power usr/share/man/man1/power.1.gz)
      string(REPLACE ";" "\\;" rpm_contents "${rpm_contents}")
      list(APPEND package_options -D "RPM=${POWER_RPM}" -D "RPM2CPIO=${POWER_RPM2CPIO}"
           -D "RPM_ARCHITECTURE=${CPACK_RPM_PACKAGE_ARCHITECTURE}"
           -D "RPM_CONTENTS=${rpm_contents}" -D "CLANG=${POWER_CLANG_FOR_BYTE_ORDER}"
           -D "READELF=${CMAKE_READELF}" -D "CXX=${CMAKE_CXX_COMPILER}\\;${compiler_target_option}")
      math(EXPR program_bits "${CMAKE_SIZEOF_VOID_P} * 8")
      list(APPEND package_options -D "PROGRAM_BITS=${program_bits}")
      # rpmlint too, where it is installed: its filters differ with the link.
      find_program(POWER_RPMLINT rpmlint)
      if(POWER_RPMLINT)
        list(APPEND package_options -D "RPMLINT=${POWER_RPMLINT}"
             -D "RPMLINT_CONFIG=${PROJECT_SOURCE_DIR}/cmake/packaging/rpmlint.toml")
      endif()
    endif()
  endif()
  # The package test, and controls that run it with what follows the name.
  function(power_add_package_test name)
    add_test(
      NAME ${name}
      COMMAND
        "${CMAKE_COMMAND}" -D "CPACK=${CMAKE_CPACK_COMMAND}"
        -D "CPACK_CONFIG=${PROJECT_BINARY_DIR}/CPackConfig.cmake"
        -D "SCRATCH=${CMAKE_CURRENT_BINARY_DIR}/${name}" -D "CONTENTS=${package_contents}"
        -D "PROGRAM=${packaged_program}" -D "NM=${CMAKE_NM}" -D "SHA256SUM=${POWER_SHA256SUM}"
        -D "VERSION=${PROJECT_VERSION}"
        -D "DIALOGUE_TEST=$<TARGET_FILE:dialogue_test>;${how_to_run_the_program}"
        -D "ROW=${plain_row}" ${package_options} ${ARGN}
        -P "${CMAKE_CURRENT_SOURCE_DIR}/scripts/package.cmake")
    set_tests_properties(${name} PROPERTIES TIMEOUT 300 ${wine_fixture})
  endfunction()
  power_add_package_test(package)
  set_tests_properties(package PROPERTIES FIXTURES_SETUP package)
  # Controls, which must fail at their own check: packages of another
  # version than the one expected, and an archive with a file more than the
  # contents expected. On this machine's build alone, as the checks are the
  # same on every platform.
  if(NOT CMAKE_CROSSCOMPILING)
    list(GET package_contents 0 first_content)
    power_add_package_test(package_control.other_version -D VERSION=0.0.0)
    power_add_package_test(package_control.file_more -D "CONTENTS=${first_content}")
    set_tests_properties(package_control.other_version PROPERTIES PASS_REGULAR_EXPRESSION "cpack made")
    set_tests_properties(package_control.file_more PROPERTIES PASS_REGULAR_EXPRESSION "\\.(tar\\.gz|zip)[\n ]+holds")
    # And a group-writable file in every package, which each must show.
    set(staging_scripts ${CPACK_PRE_BUILD_SCRIPTS} "${CMAKE_CURRENT_SOURCE_DIR}/scripts/group-writable-file.cmake")
    string(REPLACE ";" "\\;" staging_scripts "${staging_scripts}")
    power_add_package_test(package_control.group_writable_file -D "STAGING_SCRIPTS=${staging_scripts}")
    set(every_package "\\.tar\\.gz: -rw-rw-r--.*\\.deb: -rw-rw-r--")
    if(POWER_RPMBUILD)
      string(APPEND every_package ".*\\.rpm: -rw-rw-r--")
    endif()
    set_tests_properties(package_control.group_writable_file PROPERTIES PASS_REGULAR_EXPRESSION "${every_package}")
    # And packages made without the build's own modes, under the mask of the
    # package test, which leaves what is made group-writable: the archive and
    # the Debian package must show their folders so (the RPM has none of its
    # own), as they would not if the test's mask were lost.
    set(staging_scripts ${CPACK_PRE_BUILD_SCRIPTS})
    list(FILTER staging_scripts EXCLUDE REGEX "/package-modes\\.cmake$")
    string(REPLACE ";" "\\;" staging_scripts "${staging_scripts}")
    power_add_package_test(package_control.modes_of_the_mask -D "STAGING_SCRIPTS=${staging_scripts}")
    set_tests_properties(package_control.modes_of_the_mask PROPERTIES PASS_REGULAR_EXPRESSION
                         "\\.tar\\.gz: drwxrwxr-x.*\\.deb: drwxrwxr-x")
    # And an RPM package whose program reads as big-endian, which its
    # little-endian architecture must not name, or as a program of the
    # other width.
    if(POWER_RPMBUILD)
      math(EXPR other_bits "96 - ${CMAKE_SIZEOF_VOID_P} * 8")
      power_add_package_test(package_control.other_width -D "PROGRAM_BITS=${other_bits}")
      set_tests_properties(package_control.other_width PROPERTIES PASS_REGULAR_EXPRESSION
                           "rpm[\n ]+knows[\n ]+no[\n ]+${other_bits}-bit[\n ]+platform")
      power_add_package_test(package_control.other_byte_order
                             -D "READELF=${CMAKE_CURRENT_SOURCE_DIR}/scripts/big-endian-readelf.sh")
      set_tests_properties(package_control.other_byte_order PROPERTIES PASS_REGULAR_EXPRESSION
                           "is little endian,[\n ]+where[\n ]+the[\n ]+program[\n ]+is[\n ]+big[\n ]+endian")
    endif()
    # cpack refuses a SOURCE_DATE_EPOCH that is set but is no time in
    # seconds: an empty one, as where git is missing, a date, and a number
    # with something before or after it.
    foreach(row IN ITEMS "empty=" "date=2024-05-01" "letter_after=1714521600s" "letter_before=T1714521600")
      string(REGEX MATCH "^([a-z_]+)=(.*)$" row "${row}")
      set(name package_control.source_date_epoch_${CMAKE_MATCH_1})
      add_test(NAME ${name}
               COMMAND "${CMAKE_COMMAND}" -E env "SOURCE_DATE_EPOCH=${CMAKE_MATCH_2}" "${CMAKE_CPACK_COMMAND}"
                       --config "${PROJECT_BINARY_DIR}/CPackConfig.cmake" -G TGZ
                       -B "${CMAKE_CURRENT_BINARY_DIR}/${name}")
      set_tests_properties(${name} PROPERTIES PASS_REGULAR_EXPRESSION
                           "SOURCE_DATE_EPOCH is '${CMAKE_MATCH_2}', not a time")
    endforeach()
  endif()
  # Where the program carries its runtime, the packaged program runs alone in
  # an empty root folder.
  if(POWER_RUNTIME_LINK MATCHES "^static")
    add_test(
      NAME package.empty_root
      COMMAND
        "${CMAKE_COMMAND}" -D "PACKAGE_PROGRAM=${CMAKE_CURRENT_BINARY_DIR}/package/unpacked/*/bin/power"
        -D "ROOT=${CMAKE_CURRENT_BINARY_DIR}/empty_root" -D "EMULATOR=${emulator}"
        -D "DIALOGUE_TEST=$<TARGET_FILE:dialogue_test>"
        -D "ROW=${plain_row}"
        -P "${CMAKE_CURRENT_SOURCE_DIR}/scripts/empty-root.cmake")
    set_tests_properties(package.empty_root PROPERTIES TIMEOUT 300 FIXTURES_REQUIRED package
                                                       SKIP_REGULAR_EXPRESSION "SKIPPED:")
  endif()
endif()
