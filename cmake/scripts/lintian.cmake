# Included by the scripts that have lintian, Debian's own checker, read a
# Debian package: any error or warning fails, and what does not apply to the
# package is overridden in the package itself, each with the reason
# (cmake/packaging/stage-package.cmake).
function(power_run_lintian lintian deb)
  # lintian warns that it runs as root, which CI does; that is no finding.
  execute_process(COMMAND "${lintian}" --fail-on error,warning "${deb}" OUTPUT_VARIABLE findings
                  ERROR_VARIABLE errors RESULT_VARIABLE status)
  string(REPLACE "running with root privileges is not recommended!\n" "" errors "${errors}")
  if(NOT status EQUAL 0 OR NOT findings STREQUAL "" OR NOT errors STREQUAL "")
    message(FATAL_ERROR "lintian on ${deb} (status ${status}):\n${findings}${errors}")
  endif()
endfunction()
