# One control of the speed check: the program built with the fault that
# POWER_SPEED_CONTROL names (cmake/LoopCopies.cmake), in BUILD_DIR, with the
# compiler, toolchain, build type and flags of the build whose CACHE_FILE is
# given, and its speed check run. Fails unless the check fails with the
# verdict that the fault must draw.
#
#   cmake -DCONTROL=NAME -DSOURCE_DIR=DIR -DBUILD_DIR=DIR -DCACHE_FILE=FILE -P speed-control.cmake

set(verdict_copies-without-options "\npow +2\\^31-1 [^\n]*: too slow")
set(verdict_quarter-partial-products "\n[a-z0-9_]+ +2\\^(31-1|27) [^\n]* x limit_[a-z0-9_]+ [^\n]*: too slow")
set(verdict_copies-and-a-half "\n[a-z0-9_]+ +2\\^(31-1|27) [^\n]* 1\\.[3-9][0-9] x limit_[a-z0-9_]+ [^\n]*: too slow")
set(verdict_limits-and-a-half "\npow +2\\^31-1 [^\n]* 0\\.[67][0-9] x limit_[a-z0-9_]+ [^\n]*: faster than its limit")
set(verdict_earlier-choice "\npow +2\\^12 [^\n]*: too fast for that copy")
set(verdict_later-choice "\npow +2\\^17 [^\n]*: too slow")
if(NOT DEFINED verdict_${CONTROL})
  message(FATAL_ERROR "no verdict is known for the speed control '${CONTROL}'")
endif()

# Each verdict is first shown lines of the check's table that it must take,
# those at the edges of its window, and lines just outside it, which it must
# not: a verdict that took any line would pass a control that failed for
# another reason.
# A line of the table: "EXPONENT|RATIO|VERDICT[|ROW]", of the row pow unless
# another is named.
function(table_line fields)
  if(NOT fields MATCHES "^([^|]*)\\|([^|]*)\\|([^|]*)(\\|(.*))?$")
    message(FATAL_ERROR "no line of the table in '${fields}'")
  endif()
  set(row pow)
  if(CMAKE_MATCH_5)
    set(row "${CMAKE_MATCH_5}")
  endif()
  set(line "\n${row}       ${CMAKE_MATCH_1}    15198.618 us   ${CMAKE_MATCH_2} x limit_native (16 chains)${CMAKE_MATCH_3}"
      PARENT_SCOPE)
endfunction()
set(too_slow ": too slow")
set(faster ": faster than its limit")
set(lines_taken_copies-without-options "2^31-1|10.95|${too_slow}")
set(lines_passed_copies-without-options "2^17|10.95|${too_slow}" "2^31-1|10.95|" "2^27|10.95|${too_slow}|scalar")
set(lines_taken_quarter-partial-products "2^27|3.01|${too_slow}|avx2" "2^31-1|1.50|${too_slow}")
set(lines_passed_quarter-partial-products "2^27|3.01||avx2" "2^24|1.50|${too_slow}")
set(lines_taken_copies-and-a-half "2^27|1.30|${too_slow}|avx2" "2^31-1|1.99|${too_slow}")
set(lines_passed_copies-and-a-half "2^27|1.29|${too_slow}|avx2" "2^31-1|2.00|${too_slow}")
set(lines_taken_limits-and-a-half "2^31-1|0.60|${faster}" "2^31-1|0.79|${faster}")
set(lines_passed_limits-and-a-half "2^31-1|0.59|${faster}" "2^31-1|0.80|${faster}" "2^17|0.66|${faster}")
set(lines_taken_earlier-choice "2^12|0.09|: too fast for that copy")
set(lines_passed_earlier-choice "2^17|0.09|${faster}" "2^12|0.09|")
set(lines_taken_later-choice "2^17|12.40|${too_slow}")
set(lines_passed_later-choice "2^20|12.40|${too_slow}" "2^17|12.40|")
foreach(kind IN ITEMS taken passed)
  foreach(fields IN LISTS lines_${kind}_${CONTROL})
    table_line("${fields}")
    set(taken OFF)
    if(line MATCHES "${verdict_${CONTROL}}")
      set(taken ON)
    endif()
    if((kind STREQUAL "taken" AND NOT taken) OR (kind STREQUAL "passed" AND taken))
      message(FATAL_ERROR "the verdict of the speed control ${CONTROL} takes lines it must not, or not "
                          "those it must:${line}")
    endif()
  endforeach()
endforeach()

get_filename_component(parent_build "${CACHE_FILE}" DIRECTORY)
set(forwarded CMAKE_GENERATOR CMAKE_MAKE_PROGRAM CMAKE_CXX_COMPILER CMAKE_TOOLCHAIN_FILE CMAKE_BUILD_TYPE
              CMAKE_CXX_FLAGS CMAKE_EXE_LINKER_FLAGS POWER_BENCHMARK_NATIVELY POWER_STATIC_RUNTIME benchmark_DIR)
load_cache("${parent_build}" READ_WITH_PREFIX parent_ ${forwarded})
set(configure_arguments -S "${SOURCE_DIR}" -B "${BUILD_DIR}" -G "${parent_CMAKE_GENERATOR}"
                        -DPOWER_BUILD_BENCHMARKS=ON -DPOWER_SPEED_CONTROL=${CONTROL})
foreach(variable IN LISTS forwarded)
  if(NOT variable STREQUAL "CMAKE_GENERATOR" AND DEFINED parent_${variable})
    list(APPEND configure_arguments "-D${variable}=${parent_${variable}}")
  endif()
endforeach()

message(STATUS "The speed check's control ${CONTROL}, in ${BUILD_DIR}")
execute_process(COMMAND "${CMAKE_COMMAND}" ${configure_arguments} OUTPUT_QUIET RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the control ${CONTROL} does not configure")
endif()
execute_process(COMMAND "${CMAKE_COMMAND}" --build "${BUILD_DIR}" --target pow_bench OUTPUT_QUIET
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the control ${CONTROL} does not build")
endif()
execute_process(COMMAND "${CMAKE_COMMAND}" --build "${BUILD_DIR}" --target check-speed
                OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE status)
string(REGEX MATCH "The fastest run of each.*" verdicts "${output}")
message("${verdicts}")
if(status EQUAL 0)
  message(FATAL_ERROR "the speed check passed the control ${CONTROL}, which it must reject")
endif()
if(NOT "\n${verdicts}" MATCHES "${verdict_${CONTROL}}")
  message(FATAL_ERROR "the speed check failed the control ${CONTROL}, but not with the verdict "
                      "'${verdict_${CONTROL}}'")
endif()
