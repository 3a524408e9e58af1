# Included by the scripts that make the packages of a build: runs CPACK on
# CPACK_CONFIG, the build's CPackConfig.cmake, putting the packages in
# `folder`, with the generators given after it or else the build's own, and
# stops with CPack's output if it fails.
function(power_make_packages folder)
  set(generators)
  if(ARGN)
    list(JOIN ARGN ";" generator_list)
    set(generators -G "${generator_list}")
  endif()
  execute_process(COMMAND "${CPACK}" --config "${CPACK_CONFIG}" ${generators} -B "${folder}"
                  OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "cpack ${generators} failed:\n${output}")
  endif()
endfunction()
