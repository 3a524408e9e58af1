# cmake -D SOURCE_DIR=... -D SCRATCH=DIR -D CXX=g++ -D GENERATOR=Ninja
#       -D "DIALOGUE_TEST=dialogue_test;..." -D ROW=FILTER -P reconfigure.cmake
# A folder configured plainly, then again with a sanitizer's flags, as a user
# may reconfigure one: the second configure must check the link anew, as a
# sanitizer's runtime does not start in a static program, and the program it
# builds must pass the end-to-end row ROW.
cmake_minimum_required(VERSION 3.25)
include("${CMAKE_CURRENT_LIST_DIR}/row-passes.cmake")

file(REMOVE_RECURSE "${SCRATCH}")
set(sanitizers "-fsanitize=address,undefined -fno-sanitize-recover=all")
foreach(flags IN ITEMS "" "${sanitizers}")
  execute_process(
    COMMAND "${CMAKE_COMMAND}" -S "${SOURCE_DIR}" -B "${SCRATCH}" -G "${GENERATOR}"
            "-DCMAKE_CXX_COMPILER=${CXX}" "-DCMAKE_CXX_FLAGS=${flags}"
    OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "configuring ${SCRATCH} with the flags '${flags}' failed:\n${output}")
  endif()
endforeach()
execute_process(COMMAND "${CMAKE_COMMAND}" --build "${SCRATCH}" --target power
                OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "building ${SCRATCH} failed:\n${output}")
endif()
power_expect_row_passes("${SCRATCH}/power"
                        "the program built with the sanitizers after a plain configure")
