# Included by the scripts that run one row of the end-to-end table,
# DIALOGUE_TEST with the filter ROW, on a program: the row must run, as well
# as pass, since a filter that matches no row passes too. The words after
# `what`, which names the program in the message, go to DIALOGUE_TEST.
function(power_expect_row_passes program what)
  execute_process(COMMAND ${DIALOGUE_TEST} "--program=${program}" ${ARGN} "--gtest_filter=${ROW}"
                  OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE status)
  if(NOT status EQUAL 0 OR NOT output MATCHES "\\[  PASSED  \\] 1 test\\.")
    message(FATAL_ERROR "${what} does not pass the row ${ROW}:\n${output}")
  endif()
endfunction()
