# cmake -D CPACK=cpack -D CPACK_CONFIG=.../CPackConfig.cmake -D SCRATCH=DIR
#       -D "CONTENTS=bin/power;..." -D PROGRAM=bin/power -D NM=nm
#       -D "DIALOGUE_TEST=dialogue_test;--launcher=...;..." -D ROW=FILTER
#       -P TestPackage.cmake
# Makes the package in SCRATCH, unpacks it there, checks that it holds
# exactly CONTENTS (below its top folder) and that PROGRAM in it carries no
# symbol table, and runs the end-to-end row ROW on that PROGRAM.
file(REMOVE_RECURSE "${SCRATCH}")
execute_process(COMMAND "${CPACK}" --config "${CPACK_CONFIG}" -B "${SCRATCH}/made"
                OUTPUT_VARIABLE cpack_output ERROR_VARIABLE cpack_output RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cpack failed:\n${cpack_output}")
endif()
file(GLOB packages "${SCRATCH}/made/*.tar.gz" "${SCRATCH}/made/*.zip")
list(LENGTH packages count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "expected one package in ${SCRATCH}/made, found: ${packages}")
endif()

set(unpacked "${SCRATCH}/unpacked")
file(ARCHIVE_EXTRACT INPUT "${packages}" DESTINATION "${unpacked}")
file(GLOB top "${unpacked}/*")
file(GLOB_RECURSE found LIST_DIRECTORIES false RELATIVE "${top}" "${top}/*")
list(SORT found)
list(SORT CONTENTS)
if(NOT found STREQUAL CONTENTS)
  message(FATAL_ERROR "${packages} holds\n  ${found}\nnot\n  ${CONTENTS}")
endif()

# nm reads a stripped program without complaint and says it has no symbols.
execute_process(COMMAND "${NM}" "${top}/${PROGRAM}" OUTPUT_VARIABLE symbols ERROR_VARIABLE nm_errors
                RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT symbols STREQUAL "" OR NOT nm_errors MATCHES "no symbols")
  message(FATAL_ERROR "${PROGRAM} in the package is not stripped, or nm cannot read it "
                      "(status ${status}):\n${nm_errors}")
endif()

execute_process(COMMAND ${DIALOGUE_TEST} "--program=${top}/${PROGRAM}" "--gtest_filter=${ROW}"
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the packaged program fails the row ${ROW}")
endif()
