# cmake -D PROGRAM=clang-tidy -D BUILD_DIR=... -D SOURCES=a.cpp;b.cpp
#       [-D BRANCH_BUILDS=DIR;DIR -D BRANCH_SOURCES=a.cpp;b.cpp] -P run-clang-tidy.cmake
# Runs clang-tidy on SOURCES with BUILD_DIR's compile commands, then on
# BRANCH_SOURCES, the sources whose code differs by configuration, with each
# of BRANCH_BUILDS' (cmake/scripts/configure-branches.cmake made them), and
# shows what it says but for its "N warnings generated." counts. glibc's
# <sys/platform/x86.h> is written in C, and its _Bool, which GCC's C++ takes
# as bool, is bool to Clang's strict C++ only when told.
set(found OFF)
function(run_clang_tidy build)
  execute_process(
    COMMAND "${PROGRAM}" -p "${build}" --quiet --extra-arg=-Wno-ignored-optimization-argument
            --extra-arg=-Wno-unused-command-line-argument --extra-arg=-D_Bool=bool ${ARGN}
    OUTPUT_VARIABLE output
    ERROR_VARIABLE errors
    RESULT_VARIABLE status)
  string(REGEX REPLACE "[0-9]+ warnings? generated\\.\n" "" errors "${errors}")
  if(NOT output STREQUAL "")
    message("${output}")
  endif()
  if(NOT errors STREQUAL "")
    message("${errors}")
  endif()
  if(NOT status EQUAL 0)
    message("clang-tidy found the above with the compile commands of ${build}")
    set(found ON PARENT_SCOPE)
  endif()
endfunction()

run_clang_tidy("${BUILD_DIR}" ${SOURCES})
foreach(build IN LISTS BRANCH_BUILDS)
  run_clang_tidy("${build}" ${BRANCH_SOURCES})
endforeach()
if(found)
  message(FATAL_ERROR "clang-tidy found something to mend")
endif()
