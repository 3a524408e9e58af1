# cmake -D SOURCE_DIR=... -D BUILD=DIR [-D PRESET=NAME] -P configure-for-static-checks.cmake
# With PRESET, configures that preset in BUILD with its compile commands,
# for the static checks to read the code that its configuration compiles
# (each architecture's part, the CPU asked by CPUID, Windows). Then writes
# BUILD's predefined-macros.h, beside its compile commands: what the
# compiler of src/pow.cpp, with its options (the target, the architecture's
# flags), defines of itself and its target, which cppcheck does not know.

include("${CMAKE_CURRENT_LIST_DIR}/compile-commands.cmake")

if(PRESET)
  execute_process(COMMAND "${CMAKE_COMMAND}" --preset "${PRESET}" -B "${BUILD}" -DCMAKE_EXPORT_COMPILE_COMMANDS=ON
                  WORKING_DIRECTORY "${SOURCE_DIR}" OUTPUT_VARIABLE output ERROR_VARIABLE output
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${output}\nThe static checks read the preset ${PRESET}, which does not configure "
                        "here; BUILDING.md names what each platform needs")
  endif()
endif()

power_read_compile_commands("${BUILD}")
list(FIND compiled_files "${SOURCE_DIR}/src/pow.cpp" entry)
if(entry EQUAL -1)
  message(FATAL_ERROR "The compile commands of ${BUILD} do not compile src/pow.cpp")
endif()
string(JSON compile_command GET "${compile_commands}" ${entry} command)
separate_arguments(compile_command UNIX_COMMAND "${compile_command}")
string(REGEX REPLACE ";-o;[^;]+" "" compile_command "${compile_command}")
string(REGEX REPLACE ";-c;[^;]+$" "" compile_command "${compile_command}")
execute_process(COMMAND ${compile_command} -dM -E -x c++ /dev/null OUTPUT_FILE "${BUILD}/predefined-macros.h"
                COMMAND_ERROR_IS_FATAL ANY)
