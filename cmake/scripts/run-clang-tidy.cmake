# cmake -D PROGRAM=clang-tidy -D SOURCE_DIR=... -D BUILD_DIR=... -D SOURCES=a.cpp;b.cpp
#       [-D BRANCH_BUILDS=DIR;DIR -D BRANCH_SOURCES=a.cpp;b.cpp] -P run-clang-tidy.cmake
# Runs clang-tidy with BUILD_DIR's compile commands on those of SOURCES that
# it compiles, then with each of BRANCH_BUILDS' (cmake/scripts/
# configure-branches.cmake made them) on those it compiles of
# BRANCH_SOURCES, the sources whose code differs by configuration, and of
# its architecture's own (src/arch/NAME, tests/arch/NAME,
# bench/copy_rule/arch/NAME.cpp); and shows what it says but for its "N
# warnings generated." counts. glibc's
# <sys/platform/x86.h> is written in C, and its _Bool, which GCC's C++ takes
# as bool, is bool to Clang's strict C++ only when told.
cmake_minimum_required(VERSION 3.25)
include("${CMAKE_CURRENT_LIST_DIR}/compile-commands.cmake")
set(found OFF)

# Those of the sources given (relative to SOURCE_DIR) that the build's
# compile commands compile.
function(compiled_by build variable)
  power_read_compile_commands("${build}")
  set(kept)
  foreach(source IN LISTS ARGN)
    if("${SOURCE_DIR}/${source}" IN_LIST compiled_files)
      list(APPEND kept "${source}")
    endif()
  endforeach()
  set(${variable} ${kept} PARENT_SCOPE)
endfunction()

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

compiled_by("${BUILD_DIR}" sources ${SOURCES})
run_clang_tidy("${BUILD_DIR}" ${sources})
set(architecture_sources ${SOURCES})
list(FILTER architecture_sources INCLUDE REGEX "^(src|tests|bench/copy_rule)/arch/")
foreach(build IN LISTS BRANCH_BUILDS)
  compiled_by("${build}" sources ${BRANCH_SOURCES} ${architecture_sources})
  list(REMOVE_DUPLICATES sources)
  run_clang_tidy("${build}" ${sources})
endforeach()
if(found)
  message(FATAL_ERROR "clang-tidy found something to mend")
endif()
