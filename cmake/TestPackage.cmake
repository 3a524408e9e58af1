# cmake -D CPACK=cpack -D CPACK_CONFIG=.../CPackConfig.cmake -D SCRATCH=DIR
#       -D "CONTENTS=bin/power;..." -D PROGRAM=bin/power -D NM=nm
#       -D "DIALOGUE_TEST=dialogue_test;--launcher=...;..." -D ROW=FILTER
#       [-D DPKG_DEB=dpkg-deb -D "DEB_CONTENTS=usr/bin/power;..." -D DEB_PROGRAM=usr/bin/power
#        -D ARCHITECTURE=amd64 -D VERSION=1.0.0 -D STATIC=ON
#        -D RPM=rpm -D RPM2CPIO=rpm2cpio -D CPIO=cpio -D RPM_ARCHITECTURE=x86_64
#        -D "RPM_CONTENTS=usr/bin/power;..."]
#       -P TestPackage.cmake
# Makes the packages in SCRATCH, unpacks the archive (.tar.gz or .zip) there
# and checks that it holds exactly CONTENTS (below its top folder), that
# PROGRAM in it carries no symbol table, and that it passes the end-to-end
# row ROW. With DPKG_DEB, the Debian package too: unpacked with dpkg-deb, it
# holds exactly DEB_CONTENTS, and DEB_PROGRAM passes the row; its fields name
# ARCHITECTURE, depend on nothing for a STATIC program, and its changelog
# names this VERSION. With RPM, the RPM package too: unpacked with rpm2cpio
# and cpio, it holds exactly RPM_CONTENTS, its program passes the row, and
# its fields name RPM_ARCHITECTURE and, for a STATIC program, no library.

# The files below `folder`, sorted, against `expected`.
function(expect_contents folder expected what)
  file(GLOB_RECURSE found LIST_DIRECTORIES false RELATIVE "${folder}" "${folder}/*")
  list(SORT found)
  list(SORT expected)
  if(NOT found STREQUAL expected)
    message(FATAL_ERROR "${what} holds\n  ${found}\nnot\n  ${expected}")
  endif()
endfunction()

function(expect_row_passes program what)
  execute_process(COMMAND ${DIALOGUE_TEST} "--program=${program}" "--gtest_filter=${ROW}"
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "the program of ${what} fails the row ${ROW}")
  endif()
endfunction()

file(REMOVE_RECURSE "${SCRATCH}")
execute_process(COMMAND "${CPACK}" --config "${CPACK_CONFIG}" -B "${SCRATCH}/made"
                OUTPUT_VARIABLE cpack_output ERROR_VARIABLE cpack_output RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cpack failed:\n${cpack_output}")
endif()
file(GLOB archives "${SCRATCH}/made/*.tar.gz" "${SCRATCH}/made/*.zip")
list(LENGTH archives count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "expected one archive in ${SCRATCH}/made, found: ${archives}")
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
expect_row_passes("${top}/${PROGRAM}" "${archives}")

if(NOT DPKG_DEB)
  return()
endif()
file(GLOB debs "${SCRATCH}/made/*.deb")
set(deb "${SCRATCH}/made/power_${VERSION}-1_${ARCHITECTURE}.deb")
if(NOT debs STREQUAL deb)
  message(FATAL_ERROR "expected ${deb} alone, found: ${debs}")
endif()
set(deb_root "${SCRATCH}/deb")
execute_process(COMMAND "${DPKG_DEB}" -x "${deb}" "${deb_root}" COMMAND_ERROR_IS_FATAL ANY)
expect_contents("${deb_root}" "${DEB_CONTENTS}" "${deb}")
expect_row_passes("${deb_root}/${DEB_PROGRAM}" "${deb}")

execute_process(COMMAND "${DPKG_DEB}" --field "${deb}" Package Version Architecture Depends
                OUTPUT_VARIABLE fields COMMAND_ERROR_IS_FATAL ANY)
set(expected_fields "Package: power\nVersion: ${VERSION}-1\nArchitecture: ${ARCHITECTURE}\n")
if(STATIC AND NOT fields STREQUAL expected_fields)
  message(FATAL_ERROR "${deb} has the fields\n${fields}not\n${expected_fields}")
elseif(NOT STATIC AND NOT fields MATCHES "\nDepends: [^\n]*libc6")
  message(FATAL_ERROR "${deb} does not depend on the C library:\n${fields}")
endif()

execute_process(COMMAND gzip -dc "${deb_root}/usr/share/doc/power/changelog.Debian.gz"
                OUTPUT_VARIABLE changelog COMMAND_ERROR_IS_FATAL ANY)
if(NOT changelog MATCHES "^power \\(${VERSION}-1\\) ")
  message(FATAL_ERROR "the changelog's newest entry is not for ${VERSION}-1:\n${changelog}")
endif()

if(NOT RPM)
  return()
endif()
file(GLOB rpms "${SCRATCH}/made/*.rpm")
set(rpm "${SCRATCH}/made/power-${VERSION}-1.${RPM_ARCHITECTURE}.rpm")
if(NOT rpms STREQUAL rpm)
  message(FATAL_ERROR "expected ${rpm} alone, found: ${rpms}")
endif()
set(rpm_root "${SCRATCH}/rpm")
file(MAKE_DIRECTORY "${rpm_root}")
execute_process(COMMAND "${RPM2CPIO}" "${rpm}" COMMAND "${CPIO}" --extract --make-directories --quiet
                WORKING_DIRECTORY "${rpm_root}" COMMAND_ERROR_IS_FATAL ANY)
expect_contents("${rpm_root}" "${RPM_CONTENTS}" "${rpm}")
expect_row_passes("${rpm_root}/${DEB_PROGRAM}" "${rpm}")

execute_process(COMMAND "${RPM}" --query --package --queryformat
                        "%{NAME} %{VERSION}-%{RELEASE} %{ARCH} %{LICENSE}\\n[%{REQUIRENAME}\\n]" "${rpm}"
                OUTPUT_VARIABLE fields COMMAND_ERROR_IS_FATAL ANY)
# rpm's own markers of the package format are all that a static program
# may require.
string(REGEX REPLACE "rpmlib\\([^)]*\\)\n" "" requirements "${fields}")
set(expected_fields "power ${VERSION}-1 ${RPM_ARCHITECTURE} LicenseRef-none\n")
if(STATIC AND NOT requirements STREQUAL expected_fields)
  message(FATAL_ERROR "${rpm} says\n${fields}not\n${expected_fields}and rpm's own markers")
elseif(NOT STATIC AND NOT fields MATCHES "\nlibc\\.so")
  message(FATAL_ERROR "${rpm} does not require the C library:\n${fields}")
endif()
