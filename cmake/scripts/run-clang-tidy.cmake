# cmake -D PROGRAM=clang-tidy -D BUILD_DIR=... -D SOURCES=a.cpp;b.cpp -P run-clang-tidy.cmake
# Runs clang-tidy on SOURCES with BUILD_DIR's compile commands, and shows
# what it says but for its "N warnings generated." counts. glibc's
# <sys/platform/x86.h> is written in C, and its _Bool, which GCC's C++ takes
# as bool, is bool to Clang's strict C++ only when told.
execute_process(
  COMMAND "${PROGRAM}" -p "${BUILD_DIR}" --quiet --extra-arg=-Wno-ignored-optimization-argument
          --extra-arg=-Wno-unused-command-line-argument --extra-arg=-D_Bool=bool ${SOURCES}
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
  message(FATAL_ERROR "clang-tidy found something to mend")
endif()
