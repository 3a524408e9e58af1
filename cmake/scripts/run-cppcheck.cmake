# cmake -D PROGRAM=cppcheck -D SOURCE_DIR=... -D SOURCES=a.cpp;b.cpp -D BRANCH_BUILDS=DIR;DIR
#       -P run-cppcheck.cmake
# Runs cppcheck on SOURCES, as their own folders include them, and then on
# each of BRANCH_BUILDS (cmake/scripts/configure-branches.cmake made them)
# as its compile commands and its compiler's own macros configure the
# project's sources: the branches that this build does not compile. cppcheck
# 2.11 and later say where they limit their analysis of branches, which is
# no finding.
set(options --enable=warning,performance,portability --std=c++20 --library=googletest --error-exitcode=1
            --inline-suppr --quiet --suppress=normalCheckLevelMaxBranches)
set(found OFF)
execute_process(COMMAND "${PROGRAM}" ${options} -I src -I tests -I tests/support ${SOURCES}
                WORKING_DIRECTORY "${SOURCE_DIR}" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  set(found ON)
endif()
foreach(build IN LISTS BRANCH_BUILDS)
  execute_process(COMMAND "${PROGRAM}" ${options} "--project=${build}/compile_commands.json"
                          "--file-filter=${SOURCE_DIR}/src/*" "--file-filter=${SOURCE_DIR}/tests/*"
                          "--include=${build}/predefined-macros.h"
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message("cppcheck found the above in the configuration of ${build}")
    set(found ON)
  endif()
endforeach()
if(found)
  message(FATAL_ERROR "cppcheck found something to mend")
endif()
