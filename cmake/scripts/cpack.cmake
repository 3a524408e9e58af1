# Included by the scripts that make the packages of a build:
# power_make_packages(FOLDER [GENERATORS G...] [DEFINITIONS VAR=VALUE...] [UMASK MASK])
# runs CPACK on CPACK_CONFIG, the build's CPackConfig.cmake, putting the
# packages in FOLDER, with the generators given or else the build's own and
# the CPack variables given set over the build's, with the file mode
# creation mask given (a shell sets it) or else this process's, and stops
# with CPack's output if it fails.
function(power_make_packages folder)
  cmake_parse_arguments(PARSE_ARGV 1 make "" "UMASK" "GENERATORS;DEFINITIONS")
  set(cpack "${CPACK}")
  if(make_UMASK)
    set(cpack /bin/sh -c "umask ${make_UMASK} && exec \"$0\" \"$@\"" "${CPACK}")
  endif()
  set(options)
  if(make_GENERATORS)
    list(JOIN make_GENERATORS ";" generator_list)
    list(APPEND options -G "${generator_list}")
  endif()
  foreach(definition IN LISTS make_DEFINITIONS)
    list(APPEND options -D "${definition}")
  endforeach()
  execute_process(COMMAND ${cpack} --config "${CPACK_CONFIG}" ${options} -B "${folder}"
                  OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "cpack ${options} failed:\n${output}")
  endif()
endfunction()
