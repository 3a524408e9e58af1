# cmake -D SOURCE_DIR=... -D BUILD_DIR=... -D OUTPUT_DIR=... -D "PRESETS=libcxx;arm64;..."
#       -P configure-branches.cmake
# Configures each of PRESETS in OUTPUT_DIR/PRESET, with its compile
# commands, for the static checks to read the code that its configuration
# compiles and this build, BUILD_DIR, does not: each architecture's part,
# the CPU asked by CPUID, Windows. Beside the compile commands of each, and
# of BUILD_DIR, predefined-macros.h holds what the configuration's compiler
# defines of itself and its target, which cppcheck does not know.

include("${CMAKE_CURRENT_LIST_DIR}/compile-commands.cmake")

# Writes BUILD's predefined-macros.h: the compiler of src/pow.cpp with its
# options (the target, the architecture's flags), asked for its macros
# rather than for an object.
function(write_predefined_macros build)
  power_read_compile_commands("${build}")
  list(FIND compiled_files "${SOURCE_DIR}/src/pow.cpp" entry)
  if(entry EQUAL -1)
    message(FATAL_ERROR "The compile commands of ${build} do not compile src/pow.cpp")
  endif()
  string(JSON compile_command GET "${compile_commands}" ${entry} command)
  separate_arguments(compile_command UNIX_COMMAND "${compile_command}")
  string(REGEX REPLACE ";-o;[^;]+" "" compile_command "${compile_command}")
  string(REGEX REPLACE ";-c;[^;]+$" "" compile_command "${compile_command}")
  execute_process(COMMAND ${compile_command} -dM -E -x c++ /dev/null OUTPUT_FILE "${build}/predefined-macros.h"
                  COMMAND_ERROR_IS_FATAL ANY)
endfunction()

write_predefined_macros("${BUILD_DIR}")
foreach(preset IN LISTS PRESETS)
  set(build "${OUTPUT_DIR}/${preset}")
  execute_process(COMMAND "${CMAKE_COMMAND}" --preset "${preset}" -B "${build}" -DCMAKE_EXPORT_COMPILE_COMMANDS=ON
                  WORKING_DIRECTORY "${SOURCE_DIR}" OUTPUT_VARIABLE output ERROR_VARIABLE output
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${output}\nThe static checks read the preset ${preset}, which does not configure "
                        "here; BUILDING.md names what each platform needs")
  endif()
  write_predefined_macros("${build}")
endforeach()
