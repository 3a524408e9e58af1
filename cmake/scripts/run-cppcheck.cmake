# cmake -D PROGRAM=cppcheck -D SOURCE_DIR=... -D BUILD_DIR=... -D BRANCH_BUILDS=DIR;DIR
#       -P run-cppcheck.cmake
# Runs cppcheck on the project's sources as BUILD_DIR, and then each of
# BRANCH_BUILDS (cmake/scripts/configure-branches.cmake made them), compiles
# them: by the build's compile commands, and its compiler's own macros of
# itself and its target, which cppcheck does not know. cppcheck 2.11 and
# later say where they limit their analysis of branches, which is no
# finding.
set(found OFF)
foreach(build IN ITEMS "${BUILD_DIR}" ${BRANCH_BUILDS})
  execute_process(COMMAND "${PROGRAM}" --enable=warning,performance,portability --std=c++20
                          --library=googletest --error-exitcode=1 --inline-suppr --quiet
                          --suppress=normalCheckLevelMaxBranches "--project=${build}/compile_commands.json"
                          "--file-filter=${SOURCE_DIR}/src/*" "--file-filter=${SOURCE_DIR}/tests/*"
                          "--file-filter=${SOURCE_DIR}/bench/*" "--include=${build}/predefined-macros.h"
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message("cppcheck found the above in the configuration of ${build}")
    set(found ON)
  endif()
endforeach()
if(found)
  message(FATAL_ERROR "cppcheck found something to mend")
endif()
