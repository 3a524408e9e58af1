# cmake -D SOURCE_DIR=... -D SCRATCH=DIR -D CXX=g++ -D GENERATOR=Ninja
#       -D "DIALOGUE_TEST=dialogue_test;..." -D ROW=FILTER -P TestReconfigure.cmake
# A folder configured plainly, then again with a sanitizer's flags, as a user
# may reconfigure one: the second configure must check the link anew, as a
# sanitizer's runtime does not start in a static program, and the program it
# builds must pass the end-to-end row ROW.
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
execute_process(COMMAND ${DIALOGUE_TEST} "--program=${SCRATCH}/power" "--gtest_filter=${ROW}"
                OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT output MATCHES "\\[  PASSED  \\] 1 test\\.")
  message(FATAL_ERROR "the program built with the sanitizers after a plain configure does not pass "
                      "the row ${ROW}:\n${output}")
endif()
