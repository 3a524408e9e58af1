# cmake -D CPACK=cpack -D CPACK_CONFIG=.../CPackConfig.cmake -D SCRATCH=DIR -D VERSION=1.0.0
#       -D "CONTENTS=bin/power;..." -D PROGRAM=bin/power -D NM=nm -D SHA256SUM=sha256sum
#       -D "DIALOGUE_TEST=dialogue_test;--launcher=...;..." -D ROW=FILTER [-D WINDOWS=ON]
#       [-D DPKG_DEB=dpkg-deb -D DPKG_ARCHITECTURE=dpkg-architecture -D TRIPLET=x86_64-linux-gnu
#        -D "DEB_CONTENTS=usr/bin/power;..." -D SYSTEM_PROGRAM=usr/bin/power -D STATIC=ON
#        -D CHANGELOG_TEMPLATE=.../changelog.in
#        [-D LINTIAN=lintian]
#        [-D RPM=rpm -D RPM2CPIO=rpm2cpio -D RPM_ARCHITECTURE=x86_64
#         -D "RPM_CONTENTS=usr/bin/power;..." -D PROGRAM_BITS=64 -D CLANG=clang -D READELF=readelf
#         -D "CXX=g++;--target=..."
#         [-D RPMLINT=rpmlint -D RPMLINT_CONFIG=.../rpmlint.toml]]]
#       [-D "STAGING_SCRIPTS=script.cmake;..."] -P package.cmake
# Makes the packages in SCRATCH, with STAGING_SCRIPTS, where given, in place
# of the build's CPACK_PRE_BUILD_SCRIPTS: they must be exactly those that the
# README names, each with a .sha256 file that sha256sum accepts, and every
# file in each must have the mode that a package gives it, 0755 for folders
# and the program, 0644 for the rest. Unpacks the archive
# (.tar.gz or .zip) and checks that it holds exactly CONTENTS (below its top
# folder), that PROGRAM in it carries no symbol table, and that it passes the
# end-to-end row ROW; on Windows, that its README.txt ends its lines as
# Windows does. With DPKG_DEB, the Debian package too, named by Debian's own
# architecture for the compiler's TRIPLET: unpacked with dpkg-deb, it holds
# exactly DEB_CONTENTS, and SYSTEM_PROGRAM (the program's path in the Debian
# and the RPM package) passes the row; its fields name that
# architecture, depend on nothing for a STATIC program, and its changelog
# names this VERSION, as CHANGELOG_TEMPLATE made at another version names
# that; with LINTIAN, lintian finds nothing in it. With RPM, the RPM package
# too: its payload taken out whole by rpm2cpio and unpacked, it holds exactly
# RPM_CONTENTS, its program passes the row, and its fields name
# RPM_ARCHITECTURE, which rpm's own platforms must know as one for a
# PROGRAM_BITS-bit program of TRIPLET, whose instruction set is the baseline
# of the compiler CXX, and which CLANG must take as a target of the byte
# order that READELF reads in the program's ELF header; for a
# STATIC program, they name no library. With RPMLINT, rpmlint finds nothing
# in it.
cmake_minimum_required(VERSION 3.25)

include("${CMAKE_CURRENT_LIST_DIR}/row-passes.cmake")
include("${CMAKE_CURRENT_LIST_DIR}/../../cmake/scripts/cpack.cmake")
include("${CMAKE_CURRENT_LIST_DIR}/../../cmake/scripts/lintian.cmake")
include("${CMAKE_CURRENT_LIST_DIR}/../../cmake/scripts/rpmlint.cmake")

# The names `found`, in any order, against `expected`.
function(expect_names found expected what)
  if(NOT expected)
    message(FATAL_ERROR "${what}: nothing is expected, so nothing would be checked")
  endif()
  list(SORT found)
  list(SORT expected)
  if(NOT found STREQUAL expected)
    message(FATAL_ERROR "${what}\n  ${found}\nnot\n  ${expected}")
  endif()
endfunction()

# The files below `folder` against `expected`.
function(expect_contents folder expected what)
  file(GLOB_RECURSE found LIST_DIRECTORIES false RELATIVE "${folder}" "${folder}/*")
  expect_names("${found}" "${expected}" "${what} holds")
endfunction()

# A package's `fields`, as its tool prints them: for a STATIC program,
# `compared` (the fields, less what the tool adds of its own) must be
# `expected`, which names no library; otherwise the fields must match
# `c_library`, the package's dependence on the C library.
function(expect_fields package fields compared expected c_library)
  if(STATIC AND NOT compared STREQUAL expected)
    message(FATAL_ERROR "${package} says\n${fields}not\n${expected}")
  elseif(NOT STATIC AND NOT fields MATCHES "${c_library}")
    message(FATAL_ERROR "${package} does not depend on the C library:\n${fields}")
  endif()
endfunction()

# The modes of a package's files, one a line of `listing`: 0755 for folders
# and `program`, 0644 for the rest. Adds what differs to `wrong_modes`.
function(expect_modes package listing program)
  string(REGEX REPLACE "\n$" "" listing "${listing}")
  string(REPLACE "\n" ";" entries "${listing}")
  if(NOT entries)
    message(FATAL_ERROR "${package} lists no file")
  endif()
  foreach(entry IN LISTS entries)
    # The mode as ls writes it first, the path last, a folder's with a slash.
    if(NOT entry MATCHES "^([-dlps][-rwxsStT]+) (.* )?(\\./|/)?([^ ]*[^ /])/?$")
      message(FATAL_ERROR "${package}: no mode and path in '${entry}'")
    endif()
    set(mode "${CMAKE_MATCH_1}")
    set(path "${CMAKE_MATCH_4}")
    set(expected -rw-r--r--)
    if(mode MATCHES "^d")
      set(expected drwxr-xr-x)
    elseif(path MATCHES "(^|/)${program}$")
      set(expected -rwxr-xr-x)
    endif()
    if(NOT mode STREQUAL expected)
      list(APPEND wrong_modes "${package}: ${mode} ${path}, not ${expected}")
    endif()
  endforeach()
  set(wrong_modes "${wrong_modes}" PARENT_SCOPE)
endfunction()
# The packages' names, as the README gives them.
if(WINDOWS)
  set(archive "power-${VERSION}-win64.zip")
  set(expected_packages "${archive}")
else()
  execute_process(COMMAND "${DPKG_ARCHITECTURE}" -t "${TRIPLET}" -qDEB_HOST_ARCH
                  OUTPUT_VARIABLE architecture ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE
                  COMMAND_ERROR_IS_FATAL ANY)
  set(archive "power-${VERSION}-linux-${architecture}.tar.gz")
  set(deb_package "power_${VERSION}-1_${architecture}.deb")
  set(expected_packages "${archive}" "${deb_package}")
  if(RPM)
    set(rpm_package "power-${VERSION}-1.${RPM_ARCHITECTURE}.rpm")
    list(APPEND expected_packages "${rpm_package}")
  endif()
endif()

# Made with a mask that leaves what is made group-writable, as a user's may,
# so that a package whose modes came from the mask, not from the package,
# shows.
file(REMOVE_RECURSE "${SCRATCH}")
if(STAGING_SCRIPTS)
  string(REPLACE ";" "\\;" scripts "${STAGING_SCRIPTS}")
  power_make_packages("${SCRATCH}/made" DEFINITIONS "CPACK_PRE_BUILD_SCRIPTS=${scripts}" UMASK 002)
else()
  power_make_packages("${SCRATCH}/made" UMASK 002)
endif()
set(expected_files ${expected_packages})
list(TRANSFORM expected_files APPEND .sha256 OUTPUT_VARIABLE checksums)
list(APPEND expected_files ${checksums})
file(GLOB made LIST_DIRECTORIES false RELATIVE "${SCRATCH}/made" "${SCRATCH}/made/*")
expect_names("${made}" "${expected_files}" "cpack made")
foreach(checksum IN LISTS checksums)
  execute_process(COMMAND "${SHA256SUM}" --check --strict "${checksum}"
                  WORKING_DIRECTORY "${SCRATCH}/made" OUTPUT_VARIABLE output ERROR_VARIABLE output
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "sha256sum does not accept ${checksum}:\n${output}")
  endif()
endforeach()
set(archives "${SCRATCH}/made/${archive}")

# Every package gives its files their modes, whatever the modes of the tree
# it was built from.
set(wrong_modes)
execute_process(COMMAND "${CMAKE_COMMAND}" -E tar tvf "${archives}" OUTPUT_VARIABLE listing
                COMMAND_ERROR_IS_FATAL ANY)
expect_modes("${archives}" "${listing}" "${PROGRAM}")
if(DPKG_DEB)
  execute_process(COMMAND "${DPKG_DEB}" --contents "${SCRATCH}/made/${deb_package}"
                  OUTPUT_VARIABLE listing COMMAND_ERROR_IS_FATAL ANY)
  expect_modes("${deb_package}" "${listing}" "${SYSTEM_PROGRAM}")
endif()
if(RPM)
  execute_process(COMMAND "${RPM}" --query --package --queryformat "[%{FILEMODES:perms} %{FILENAMES}\\n]"
                          "${SCRATCH}/made/${rpm_package}"
                  OUTPUT_VARIABLE listing COMMAND_ERROR_IS_FATAL ANY)
  expect_modes("${rpm_package}" "${listing}" "${SYSTEM_PROGRAM}")
endif()
if(wrong_modes)
  list(JOIN wrong_modes "\n  " wrong_modes)
  message(FATAL_ERROR "the packages' files have modes of their tree's, not a package's:\n  ${wrong_modes}")
endif()

set(unpacked "${SCRATCH}/unpacked")
file(ARCHIVE_EXTRACT INPUT "${archives}" DESTINATION "${unpacked}")
file(GLOB top "${unpacked}/*")
expect_contents("${top}" "${CONTENTS}" "${archives}")

# nm reads a stripped program without complaint and says it has no symbols.
execute_process(COMMAND "${NM}" "${top}/${PROGRAM}" OUTPUT_VARIABLE symbols ERROR_VARIABLE nm_errors
                RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT symbols STREQUAL "" OR NOT nm_errors MATCHES "no symbols")
  message(FATAL_ERROR "${PROGRAM} in the package is not stripped, or nm cannot read it "
                      "(status ${status}):\n${nm_errors}")
endif()
power_expect_row_passes("${top}/${PROGRAM}" "the program of ${archives}")
if(WINDOWS)
  # In hex, one byte a word, as file(READ) would drop the carriage returns of
  # text: every line feed must follow a carriage return, the last one too.
  function(ends_every_line_with_cr_lf hex result)
    string(REGEX REPLACE "(..)" "\\1 " bytes "${hex}")
    string(REPLACE "0d 0a " "" bare_bytes "${bytes}")
    if(bytes MATCHES "0d 0a $" AND NOT bare_bytes MATCHES "(^| )0a ")
      set(${result} ON PARENT_SCOPE)
    else()
      set(${result} OFF PARENT_SCOPE)
    endif()
  endfunction()
  # A control: "a\r\nb\nc\r\n" has one bare line feed.
  ends_every_line_with_cr_lf("610d0a620a630d0a" control)
  file(READ "${top}/README.txt" readme HEX)
  ends_every_line_with_cr_lf("${readme}" windows_lines)
  if(control OR NOT windows_lines)
    message(FATAL_ERROR "README.txt in ${archives} does not end every line with CR LF, "
                        "or the check passes a bare line feed (${control})")
  endif()
endif()

if(NOT DPKG_DEB)
  return()
endif()
set(deb "${SCRATCH}/made/${deb_package}")
set(deb_root "${SCRATCH}/deb")
execute_process(COMMAND "${DPKG_DEB}" -x "${deb}" "${deb_root}" COMMAND_ERROR_IS_FATAL ANY)
expect_contents("${deb_root}" "${DEB_CONTENTS}" "${deb}")
power_expect_row_passes("${deb_root}/${SYSTEM_PROGRAM}" "the program of ${deb}")

execute_process(COMMAND "${DPKG_DEB}" --field "${deb}" Package Version Architecture Depends
                OUTPUT_VARIABLE fields COMMAND_ERROR_IS_FATAL ANY)
expect_fields("${deb}" "${fields}" "${fields}"
              "Package: power\nVersion: ${VERSION}-1\nArchitecture: ${architecture}\n"
              "\nDepends: [^\n]*libc6")

# The changelog names this version, and so does its template made at another
# one, where a version written into it would show.
function(expect_changelog_of changelog version what)
  if(NOT changelog MATCHES "^power \\(${version}-1\\) ")
    message(FATAL_ERROR "${what}'s newest entry is not for ${version}-1:\n${changelog}")
  endif()
endfunction()
execute_process(COMMAND gzip -dc "${deb_root}/usr/share/doc/power/changelog.Debian.gz"
                OUTPUT_VARIABLE changelog COMMAND_ERROR_IS_FATAL ANY)
expect_changelog_of("${changelog}" "${VERSION}" "the changelog")
block()
  set(PROJECT_VERSION 2.4.7)
  set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
  configure_file("${CHANGELOG_TEMPLATE}" "${SCRATCH}/changelog-2.4.7" @ONLY)
  file(READ "${SCRATCH}/changelog-2.4.7" changelog)
  expect_changelog_of("${changelog}" 2.4.7 "the changelog's template made at 2.4.7")
endblock()

if(LINTIAN)
  power_run_lintian("${LINTIAN}" "${deb}")
endif()

if(NOT RPM)
  return()
endif()
# rpm's own table of platforms must know the architecture that the package
# names, as one of the program's width and, on 32-bit Arm, of the triplet's
# floating-point ABI.
execute_process(COMMAND "${RPM}" --target "${RPM_ARCHITECTURE}-linux" --eval "%{__isa_bits} %{optflags}"
                OUTPUT_VARIABLE platform OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
set(hard_float OFF)
if(platform MATCHES "-mfloat-abi=hard")
  set(hard_float ON)
endif()
set(triplet_hard_float OFF)
if(TRIPLET MATCHES "^arm.*hf$")
  set(triplet_hard_float ON)
endif()
string(REGEX MATCH "^[^ ]*" bits "${platform}")
if(NOT bits STREQUAL PROGRAM_BITS OR NOT hard_float STREQUAL triplet_hard_float)
  message(FATAL_ERROR "rpm knows no ${PROGRAM_BITS}-bit platform ${RPM_ARCHITECTURE} for ${TRIPLET}: "
                      "its table gives '${platform}'")
endif()
# Its instruction set, as rpm's table chooses it for a build of the platform,
# must be the one that the compiler builds for by default, which then defines
# the same macros with those options as without them: i686 for Debian's i386,
# where rpm's i386 is the 80386.
string(REGEX MATCHALL "-m(arch|cpu|fpu|float-abi)=[^ ]+" instruction_set "${platform}")
if(instruction_set)
  execute_process(COMMAND ${CXX} -dM -E -x c++ /dev/null OUTPUT_VARIABLE default_macros
                  COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND ${CXX} ${instruction_set} -dM -E -x c++ /dev/null OUTPUT_VARIABLE platform_macros
                  COMMAND_ERROR_IS_FATAL ANY)
  # -march also tunes for its CPU where no -mtune is given, which changes
  # no instruction.
  string(REGEX REPLACE "#define __tune_[^\n]*\n" "" default_macros "${default_macros}")
  string(REGEX REPLACE "#define __tune_[^\n]*\n" "" platform_macros "${platform_macros}")
  if(NOT default_macros STREQUAL platform_macros)
    message(FATAL_ERROR "rpm's platform ${RPM_ARCHITECTURE} builds with '${instruction_set}', "
                        "which is not the baseline of ${CXX}")
  endif()
endif()
set(rpm "${SCRATCH}/made/${rpm_package}")
set(rpm_root "${SCRATCH}/rpm")
file(MAKE_DIRECTORY "${rpm_root}")
# The payload goes to a file first: cpio, reading from rpm2cpio, would stop
# at the archive's trailer while rpm2cpio still writes the padding after it,
# which then meets a closed pipe, whenever cpio is done first.
execute_process(COMMAND "${RPM2CPIO}" "${rpm}" OUTPUT_FILE "${SCRATCH}/rpm-payload.cpio"
                COMMAND_ERROR_IS_FATAL ANY)
file(ARCHIVE_EXTRACT INPUT "${SCRATCH}/rpm-payload.cpio" DESTINATION "${rpm_root}")
expect_contents("${rpm_root}" "${RPM_CONTENTS}" "${rpm}")
# Its byte order, as LLVM reads it as a target, must be the program's, from
# its ELF header: rpm itself keeps no byte order, so that ppc64 (big-endian)
# for ppc64el would pass the check above.
execute_process(COMMAND "${CLANG}" "--target=${RPM_ARCHITECTURE}-linux-gnu" -dM -E -x c /dev/null
                OUTPUT_VARIABLE macros ERROR_VARIABLE errors RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT macros MATCHES "#define __BYTE_ORDER__ __ORDER_(LITTLE|BIG)_ENDIAN__")
  message(FATAL_ERROR "clang takes no target ${RPM_ARCHITECTURE}-linux-gnu: ${errors}")
endif()
string(TOLOWER "${CMAKE_MATCH_1} endian" rpm_byte_order)
execute_process(COMMAND "${READELF}" --file-header "${rpm_root}/${SYSTEM_PROGRAM}" OUTPUT_VARIABLE header
                COMMAND_ERROR_IS_FATAL ANY)
if(NOT header MATCHES "Data: +[^\n]*, (little|big) endian")
  message(FATAL_ERROR "readelf gives no byte order for the program:\n${header}")
endif()
if(NOT "${CMAKE_MATCH_1} endian" STREQUAL rpm_byte_order)
  message(FATAL_ERROR "the RPM package's architecture ${RPM_ARCHITECTURE} is ${rpm_byte_order}, "
                      "where the program is ${CMAKE_MATCH_1} endian")
endif()
power_expect_row_passes("${rpm_root}/${SYSTEM_PROGRAM}" "the program of ${rpm}")

execute_process(COMMAND "${RPM}" --query --package --queryformat
                        "%{NAME} %{VERSION}-%{RELEASE} %{ARCH} %{LICENSE}\\n[%{REQUIRENAME}\\n]" "${rpm}"
                OUTPUT_VARIABLE fields COMMAND_ERROR_IS_FATAL ANY)
# rpm's own markers of the package format are all that a static program
# may require.
string(REGEX REPLACE "rpmlib\\([^)]*\\)\n" "" requirements "${fields}")
expect_fields("${rpm}" "${fields}" "${requirements}" "power ${VERSION}-1 ${RPM_ARCHITECTURE} LicenseRef-none\n"
              "\nlibc\\.so")

if(RPMLINT)
  power_run_rpmlint("${RPMLINT}" "${RPMLINT_CONFIG}" "${rpm}" "${SCRATCH}")
endif()
