# cmake -D CPACK=cpack -D CPACK_CONFIG=.../CPackConfig.cmake -D SCRATCH=DIR -D LINTIAN=lintian
#       [-D RPMLINT=rpmlint -D RPMLINT_CONFIG=.../rpmlint.toml] -P LintPackages.cmake
# Makes the Debian package in SCRATCH and has lintian, Debian's own checker,
# read it, and with RPMLINT the RPM package, read by rpmlint: any error or
# warning fails. What does not apply to this package is answered with the
# reason: lintian's overrides in the Debian package itself
# (cmake/StagePackage.cmake), rpmlint's filters in RPMLINT_CONFIG.
function(make_package generator)
  execute_process(COMMAND "${CPACK}" --config "${CPACK_CONFIG}" -G ${generator} -B "${SCRATCH}"
                  OUTPUT_VARIABLE cpack_output ERROR_VARIABLE cpack_output RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "cpack -G ${generator} failed:\n${cpack_output}")
  endif()
endfunction()

file(REMOVE_RECURSE "${SCRATCH}")
make_package(DEB)
file(GLOB deb "${SCRATCH}/*.deb")
# lintian warns that it runs as root, which CI does; that is no finding.
execute_process(COMMAND "${LINTIAN}" --fail-on error,warning "${deb}" OUTPUT_VARIABLE findings
                ERROR_VARIABLE errors RESULT_VARIABLE status)
string(REPLACE "running with root privileges is not recommended!\n" "" errors "${errors}")
if(NOT status EQUAL 0 OR NOT findings STREQUAL "" OR NOT errors STREQUAL "")
  message(FATAL_ERROR "lintian on ${deb} (status ${status}):\n${findings}${errors}")
endif()

if(NOT RPMLINT)
  return()
endif()
make_package(RPM)
file(GLOB rpm "${SCRATCH}/*.rpm")
execute_process(COMMAND "${RPMLINT}" --config "${RPMLINT_CONFIG}" "${rpm}" OUTPUT_VARIABLE findings
                ERROR_VARIABLE errors RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT findings MATCHES " 0 errors, 0 warnings")
  message(FATAL_ERROR "rpmlint on ${rpm} (status ${status}):\n${findings}${errors}")
endif()
