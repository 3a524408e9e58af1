# cmake -D PROGRAM=cppcheck -D SOURCE_DIR=... -D BUILD=DIR -P run-cppcheck.cmake
# Runs cppcheck, as many files at once as the build runs jobs
# (CMAKE_BUILD_PARALLEL_LEVEL, else one per processor), on the project's
# sources as BUILD compiles them: by its compile commands, and its
# compiler's own macros of itself and its target, which cppcheck does not
# know; fails where BUILD compiles none of them, as a configuration whose
# sources went unread would pass. cppcheck 2.11 and later say where they
# limit their analysis of branches, which is no finding.
include("${CMAKE_CURRENT_LIST_DIR}/compile-commands.cmake")

power_read_compile_commands("${BUILD}")
set(count 0)
foreach(file IN LISTS compiled_files)
  if(file MATCHES "^${SOURCE_DIR}/(src|tests|bench)/")
    math(EXPR count "${count} + 1")
  endif()
endforeach()
if(count EQUAL 0)
  message(FATAL_ERROR "The compile commands of ${BUILD} compile none of the project's sources")
endif()
message(STATUS "cppcheck reads ${count} sources as ${BUILD} compiles them")

power_static_check_jobs(jobs)
execute_process(COMMAND "${PROGRAM}" -j ${jobs} --enable=warning,performance,portability --std=c++20
                        --library=googletest --error-exitcode=1 --inline-suppr --quiet
                        --suppress=normalCheckLevelMaxBranches "--project=${BUILD}/compile_commands.json"
                        "--file-filter=${SOURCE_DIR}/src/*" "--file-filter=${SOURCE_DIR}/tests/*"
                        "--file-filter=${SOURCE_DIR}/bench/*" "--include=${BUILD}/predefined-macros.h"
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cppcheck found the above in the configuration of ${BUILD}")
endif()
