# cmake -D SOURCE_DIR=... -D SCRATCH=DIR -D CXX=g++ -D GENERATOR=Ninja -D ARCHITECTURE=amd64
#       -D LINK=static-pie -D "CXXFLAGS=..." -D "LDFLAGS=..." -D PROPERTY=RELRO -D CARRIED=ON|OFF
#       -P users-hardening.cmake
# A user's own flag for one hardening option, or its opposite, is theirs:
# the program built with those flags, and warnings as errors (the project's
# own option given twice would warn), must be asked for PROPERTY, or not, as
# CARRIED says, and its hardening check must pass. The configure step says
# that the option is the user's.
cmake_minimum_required(VERSION 3.25)

function(run what)
  execute_process(COMMAND ${ARGN} OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${what} failed:\n${output}")
  endif()
  set(output "${output}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE "${SCRATCH}")
run("configuring ${SCRATCH} with CXXFLAGS '${CXXFLAGS}' and LDFLAGS '${LDFLAGS}'"
    "${CMAKE_COMMAND}" -S "${SOURCE_DIR}" -B "${SCRATCH}" -G "${GENERATOR}" "-DCMAKE_CXX_COMPILER=${CXX}"
    "-DCMAKE_CXX_FLAGS=${CXXFLAGS}" "-DCMAKE_EXE_LINKER_FLAGS=${LDFLAGS}" -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
    -DPOWER_BUILD_TESTS=ON -DPOWER_PACKAGE_TESTS=OFF "-DPOWER_EXPECTED_ARCHITECTURE=${ARCHITECTURE}"
    "-DPOWER_EXPECTED_RUNTIME_LINK=${LINK}" "-DPOWER_NO_EMULATED_CPUS_BECAUSE=it tests the user's flags")
if(NOT output MATCHES "power: [A-Z_]+ is the user's flags' to give, and they give ")
  message(FATAL_ERROR "The configure step does not say that an option is the user's:\n${output}")
endif()
run("building ${SCRATCH}" "${CMAKE_COMMAND}" --build "${SCRATCH}" --target power)

run("listing the tests of ${SCRATCH}" "${CMAKE_CTEST_COMMAND}" --test-dir "${SCRATCH}" --show-only=json-v1)
string(JSON count LENGTH "${output}" tests)
math(EXPR last "${count} - 1")
set(asked)
foreach(index RANGE ${last})
  string(JSON name GET "${output}" tests ${index} name)
  if(name STREQUAL "program.hardening")
    string(JSON command GET "${output}" tests ${index} command)
    string(REGEX MATCH "\"ASKED=([^\"]*)\"" asked "${command}")
    set(asked "${CMAKE_MATCH_1}")
  endif()
endforeach()
set(asked_here OFF)
if(PROPERTY IN_LIST asked)
  set(asked_here ON)
endif()
if(NOT asked_here STREQUAL CARRIED)
  message(FATAL_ERROR "With CXXFLAGS '${CXXFLAGS}' and LDFLAGS '${LDFLAGS}', the program is asked for '${asked}', "
                      "where the user's flags say ${PROPERTY} ${CARRIED}")
endif()
run("program.hardening of ${SCRATCH}" "${CMAKE_CTEST_COMMAND}" --test-dir "${SCRATCH}" -R "^program\\.hardening$"
    --output-on-failure --no-tests=error)
