# cmake -DCONTROL=NAME "-DCHECK=pow_bench_NAME;--max-ratio=...;..." -P speed-control.cmake
# One control of the speed check: CHECK, the check run on a benchmark of the
# fault that CONTROL names (bench/CMakeLists.txt), must fail with the verdict
# that the fault draws.
cmake_minimum_required(VERSION 3.25)

set(verdict_copies-without-options "\npow +2\\^31-1 [^\n]*: too slow")
set(verdict_quarter-partial-products "\n[a-z0-9_]+ +2\\^(31-1|27) [^\n]* x limit_[a-z0-9_]+ [^\n]*: too slow")
set(verdict_copies-and-a-half "\n[a-z0-9_]+ +2\\^(31-1|27) [^\n]* 1\\.[3-9][0-9] x limit_[a-z0-9_]+ [^\n]*: too slow")
set(verdict_limits-and-a-half "\npow +2\\^31-1 [^\n]* 0\\.[67][0-9] x limit_[a-z0-9_]+ [^\n]*: faster than its limit")
set(verdict_earlier-choice "\npow +2\\^12 [^\n]*: too fast for that copy")
set(verdict_later-choice "\npow +2\\^17 [^\n]*: too slow")
if(NOT DEFINED verdict_${CONTROL})
  message(FATAL_ERROR "no verdict is known for the speed control '${CONTROL}'")
endif()

execute_process(COMMAND ${CHECK} OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE status)
string(REGEX MATCH "The fastest run of each.*" verdicts "${output}")
message("The speed check's control ${CONTROL}:\n${verdicts}")
if(status EQUAL 0)
  message(FATAL_ERROR "the speed check passed the control ${CONTROL}, which it must reject")
endif()
if(NOT "\n${verdicts}" MATCHES "${verdict_${CONTROL}}")
  message(FATAL_ERROR "the speed check failed the control ${CONTROL}, but not with the verdict "
                      "'${verdict_${CONTROL}}':\n${output}")
endif()
