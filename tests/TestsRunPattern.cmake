# The pattern of GoogleTest's output by which a test that runs a filtered
# set of tests passes only where enough of them ran. Included by
# tests/CMakeLists.txt; as a script, its own test.
if(CMAKE_SCRIPT_MODE_FILE)
  cmake_minimum_required(VERSION 3.25)
endif()

# The line of GoogleTest's that says `least` or more tests passed: each
# count of as many digits, and any longer one.
function(power_tests_run_pattern least variable)
  string(LENGTH "${least}" digits)
  string(REPEAT "9" ${digits} largest)
  string(REPEAT "[0-9]" ${digits} longer)
  set(counts)
  foreach(count RANGE ${least} ${largest})
    list(APPEND counts ${count})
  endforeach()
  list(JOIN counts "|" counts)
  set(${variable} "\\[  PASSED  \\] (${counts}|[1-9]${longer}[0-9]*) tests?\\." PARENT_SCOPE)
endfunction()

# cmake -P tests/TestsRunPattern.cmake: the pattern, shown the counts on
# either side of its bound.
if(CMAKE_SCRIPT_MODE_FILE)
  foreach(case IN ITEMS "3 3 tests ON" "3 12 tests ON" "3 2 tests OFF" "3 0 tests OFF" "1 1 test ON" "1 0 tests OFF")
    separate_arguments(case UNIX_COMMAND "${case}")
    list(GET case 0 least)
    list(GET case 1 count)
    list(GET case 2 noun)
    list(GET case 3 matches)
    power_tests_run_pattern(${least} pattern)
    set(matched OFF)
    if("[  PASSED  ] ${count} ${noun}." MATCHES "${pattern}")
      set(matched ON)
    endif()
    if(NOT matched STREQUAL matches)
      message(FATAL_ERROR "The pattern of ${least} or more tests run gives ${matched} for ${count} ${noun}")
    endif()
  endforeach()
endif()
