# The program end to end, as a separate process through real pipes, one row
# under memcheck, and one by the program of a folder reconfigured with a
# sanitizer's flags. Included by tests/CMakeLists.txt.

# The end-to-end tests start the program as a child process through POSIX
# calls, so they are always a program of the host: in a cross build they come
# from a build of this project for the host, and start the target's program
# through what runs it. They are told on the command line what to run, on
# which platform, and with which standard library (the memory that reading a
# long number takes depends on it).
include(CheckCXXSymbolExists)
check_cxx_symbol_exists(_LIBCPP_VERSION version POWER_USES_LIBCXX)
set(standard_library libstdc++)
if(POWER_USES_LIBCXX)
  set(standard_library libc++)
endif()
if(POWER_EXPECTED_STANDARD_LIBRARY AND NOT POWER_EXPECTED_STANDARD_LIBRARY STREQUAL standard_library)
  message(FATAL_ERROR "The build uses ${standard_library}, where the configuration expects "
                      "${POWER_EXPECTED_STANDARD_LIBRARY}: are its flags lost?")
endif()
set(how_to_run_the_program)
if(test_launcher)
  list(JOIN test_launcher " " launcher)
  list(APPEND how_to_run_the_program "--launcher=${launcher}")
endif()
if(WIN32)
  list(APPEND how_to_run_the_program --platform=windows)
endif()
if(standard_library STREQUAL "libc++")
  list(APPEND how_to_run_the_program --standard-library=libc++)
endif()
if(CMAKE_CXX_FLAGS MATCHES "-fsanitize=[a-z,]*address")
  list(APPEND how_to_run_the_program --address-sanitizer)
endif()
set(program_under_test "--program=$<TARGET_FILE:power>" ${how_to_run_the_program})

if(CMAKE_CROSSCOMPILING)
  # One host build can serve every cross build that shares its folder, as
  # the presets' do (build-host), each taking its turn.
  set(POWER_HOST_BUILD_DIR "${PROJECT_BINARY_DIR}/host" CACHE PATH
      "Where a cross build builds the end-to-end tests for this machine (a folder that cross builds may share)")
  set(host_build "${POWER_HOST_BUILD_DIR}")
  include(ExternalProject)
  ExternalProject_Add(
    host_tests
    SOURCE_DIR "${PROJECT_SOURCE_DIR}"
    BINARY_DIR "${host_build}"
    CONFIGURE_COMMAND ""
    BUILD_COMMAND "${CMAKE_COMMAND}" -D "SOURCE_DIR=${PROJECT_SOURCE_DIR}" -D "BUILD=${host_build}"
                  -D "GENERATOR=${CMAKE_GENERATOR}" -D "WARNINGS_AS_ERRORS=${CMAKE_COMPILE_WARNING_AS_ERROR}"
                  -P "${CMAKE_CURRENT_SOURCE_DIR}/scripts/host-tests.cmake"
    BUILD_ALWAYS ON
    BUILD_BYPRODUCTS "${host_build}/tests/dialogue_test"
    INSTALL_COMMAND "")
  add_executable(dialogue_test IMPORTED)
  set_target_properties(dialogue_test PROPERTIES IMPORTED_LOCATION "${host_build}/tests/dialogue_test"
                                                 CROSSCOMPILING_EMULATOR "")
  set(discovery_mode PRE_TEST)
else()
  add_executable(dialogue_test dialogue_test.cpp child_process.cpp)
  target_link_libraries(dialogue_test PRIVATE power_spawn GTest::gtest)
  add_dependencies(dialogue_test power)
  power_set_standard_and_warnings(dialogue_test)
  set(discovery_mode POST_BUILD)
endif()
gtest_discover_tests(dialogue_test NO_PRETTY_VALUES DISCOVERY_MODE ${discovery_mode}
                     EXTRA_ARGS ${program_under_test} PROPERTIES TIMEOUT 300 LABELS end-to-end ${wine_fixture})
# The rows of unwritable outputs may skip themselves where the platform
# cannot have such an output (Windows, a file size limit); on Linux every
# one runs, and this test of them all fails where one of them skips itself,
# as CTest counts a skipped test as no failure.
if(NOT WIN32)
  add_test(NAME Outputs.none_skipped COMMAND dialogue_test --gtest_filter=Outputs/* ${program_under_test})
  power_require_tests_run(Outputs.none_skipped 1)
  set_tests_properties(Outputs.none_skipped PROPERTIES TIMEOUT 300
                       FAIL_REGULAR_EXPRESSION "\\[  FAILED  \\];\\[  SKIPPED \\]")
endif()
# A control: a program that gives another reason than its failed write's
# must fail its row, as it would not if the row compared less of the line.
if(NOT WIN32 AND NOT CMAKE_CROSSCOMPILING)
  set(row Outputs/UnwritableOutput.FailsAndSaysWhy/full_device)
  add_test(NAME program_control.other_reason
           COMMAND dialogue_test --gtest_filter=${row} ${program_under_test}
                   "--launcher=${CMAKE_CURRENT_SOURCE_DIR}/scripts/other-reason.sh")
  set_tests_properties(program_control.other_reason PROPERTIES PASS_REGULAR_EXPRESSION
                       "power: write error: Is a directory.*\\[  FAILED  \\] ${row}")
endif()

# One row of the table, run by the tests below on other builds of the
# program: under memcheck, and from the package.
set(plain_row Inputs/Dialogue.WritesExactlyTheseBytes/one_line)

# A folder that a user configures plainly and then again with a sanitizer's
# flags must not keep the static link that the first configure found: the
# sanitizers' runtime does not start in a static program. A build of its own
# with this compiler, so only where the program is linked statically here.
if(POWER_RUNTIME_LINK MATCHES "^static" AND NOT CMAKE_CROSSCOMPILING AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  add_test(NAME program.reconfigured_with_sanitizers
           COMMAND "${CMAKE_COMMAND}" -D "SOURCE_DIR=${PROJECT_SOURCE_DIR}"
                   -D "SCRATCH=${CMAKE_CURRENT_BINARY_DIR}/reconfigured" -D "CXX=${CMAKE_CXX_COMPILER}"
                   -D "GENERATOR=${CMAKE_GENERATOR}" -D "DIALOGUE_TEST=$<TARGET_FILE:dialogue_test>"
                   -D "ROW=${plain_row}" -P "${CMAKE_CURRENT_SOURCE_DIR}/scripts/reconfigure.cmake")
  set_tests_properties(program.reconfigured_with_sanitizers PROPERTIES TIMEOUT 600)
endif()

# memcheck runs on the program linked with the shared runtime, where the
# program itself has none: in a static program valgrind cannot replace
# malloc, and it takes the thread-local data that glibc keeps on the heap at
# start for uninitialised memory, so it would report errors in glibc's own
# start and exit on every run.
if(POWER_MEMCHECK)
  power_require_program(POWER_VALGRIND valgrind valgrind)
  if(TARGET power_shared_runtime)
    set(memchecked_program power_shared_runtime)
  else()
    set(memchecked_program power)
  endif()
  add_test(NAME memcheck.${plain_row}
           COMMAND dialogue_test --gtest_filter=${plain_row}
                   "--program=$<TARGET_FILE:${memchecked_program}>" ${how_to_run_the_program}
                   "--launcher=${POWER_VALGRIND} --quiet --error-exitcode=99 --leak-check=full")
  # Any finding shows on standard error and in the status, both of which the
  # row checks.
  set_tests_properties(memcheck.${plain_row} PROPERTIES TIMEOUT 300)
  power_require_tests_run(memcheck.${plain_row} 1)
endif()
