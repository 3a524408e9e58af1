# cmake -D PROGRAM=clang-tidy-19 -D DRIVER=run-clang-tidy-19 -D SOURCE_DIR=... -D BUILD=DIR
#       -D SOURCES=a.cpp;b.cpp -P run-clang-tidy.cmake
# Runs clang-tidy, through LLVM's driver DRIVER, which runs as many at once
# as the build runs jobs (CMAKE_BUILD_PARALLEL_LEVEL, else one per
# processor), with BUILD's compile commands on those of SOURCES (relative
# to SOURCE_DIR) that it compiles, and shows what it says but for its "N
# warnings generated." counts; fails where BUILD compiles none of them, as a
# configuration whose sources went unread would pass. glibc's
# <sys/platform/x86.h> is written in C, and its _Bool, which GCC's C++ takes
# as bool, is bool to Clang's strict C++ only when told.
cmake_minimum_required(VERSION 3.25)
include("${CMAKE_CURRENT_LIST_DIR}/compile-commands.cmake")

power_read_compile_commands("${BUILD}")
set(patterns)
foreach(source IN LISTS SOURCES)
  if("${SOURCE_DIR}/${source}" IN_LIST compiled_files)
    string(REGEX REPLACE "([][.+*?()^$|\\\\])" "\\\\\\1" escaped "${SOURCE_DIR}/${source}")
    list(APPEND patterns "^${escaped}$")
  endif()
endforeach()
if(NOT patterns)
  message(FATAL_ERROR "The compile commands of ${BUILD} compile none of the sources that clang-tidy is to "
                      "read there: ${SOURCES}")
endif()
list(LENGTH patterns count)
message(STATUS "clang-tidy reads ${count} sources as ${BUILD} compiles them")

power_static_check_jobs(jobs)
execute_process(
  COMMAND "${DRIVER}" -clang-tidy-binary "${PROGRAM}" -p "${BUILD}" -j ${jobs} -quiet
          -extra-arg=-Wno-ignored-optimization-argument -extra-arg=-Wno-unused-command-line-argument
          -extra-arg=-D_Bool=bool ${patterns}
  WORKING_DIRECTORY "${SOURCE_DIR}"
  OUTPUT_VARIABLE output
  ERROR_VARIABLE errors
  RESULT_VARIABLE status)
# The driver names each file with its command line: the file and the time
# are enough.
string(REGEX REPLACE "\\[ *([0-9]+/[0-9]+)\\]\\[([0-9.]+s)\\] [^\n]* ${SOURCE_DIR}/([^ \n]+)\n" "[\\1] \\3 (\\2)\n"
       output "${output}")
string(REGEX REPLACE "\n\n+" "\n" output "${output}")
string(REGEX REPLACE "[0-9]+ warnings? generated\\.\n" "" output "${output}")
string(REGEX REPLACE "[0-9]+ warnings? generated\\.\n" "" errors "${errors}")
message("${output}${errors}")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "clang-tidy found something to mend with the compile commands of ${BUILD}")
endif()
