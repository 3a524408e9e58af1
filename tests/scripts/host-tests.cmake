# cmake -D SOURCE_DIR=... -D BUILD=DIR -D GENERATOR=Ninja -D WARNINGS_AS_ERRORS=ON -P host-tests.cmake
# Configures and builds, in BUILD, the end-to-end tests as this machine
# runs them, for a cross build, whose own compiler makes programs for
# another: a Release build with the tests, of which only dialogue_test.
# Cross builds that share BUILD take turns, by a lock in it, so that no two
# build there at once.
cmake_minimum_required(VERSION 3.25)
file(MAKE_DIRECTORY "${BUILD}")
file(LOCK "${BUILD}" DIRECTORY GUARD PROCESS TIMEOUT 3600)
execute_process(COMMAND "${CMAKE_COMMAND}" -S "${SOURCE_DIR}" -B "${BUILD}" -G "${GENERATOR}"
                        -DCMAKE_BUILD_TYPE=Release -DPOWER_BUILD_TESTS=ON
                        "-DCMAKE_COMPILE_WARNING_AS_ERROR=${WARNINGS_AS_ERRORS}"
                COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND "${CMAKE_COMMAND}" --build "${BUILD}" --target dialogue_test COMMAND_ERROR_IS_FATAL ANY)
