# cmake -D CPACK=cpack -D CPACK_CONFIG=.../CPackConfig.cmake -D SCRATCH=DIR -D LINTIAN=lintian
#       -P CheckDebianPackage.cmake
# Makes the Debian package in SCRATCH and has lintian, Debian's own checker,
# read it: any error or warning fails. The tags that do not apply to this
# package are overridden in the package itself, each with the reason
# (cmake/DebianPackage.cmake).
file(REMOVE_RECURSE "${SCRATCH}")
execute_process(COMMAND "${CPACK}" --config "${CPACK_CONFIG}" -G DEB -B "${SCRATCH}"
                OUTPUT_VARIABLE cpack_output ERROR_VARIABLE cpack_output RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cpack failed:\n${cpack_output}")
endif()
file(GLOB deb "${SCRATCH}/*.deb")
# lintian warns that it runs as root, which CI does; that is no finding.
execute_process(COMMAND "${LINTIAN}" --fail-on error,warning "${deb}" OUTPUT_VARIABLE findings
                ERROR_VARIABLE errors RESULT_VARIABLE status)
string(REPLACE "running with root privileges is not recommended!\n" "" errors "${errors}")
if(NOT status EQUAL 0 OR NOT findings STREQUAL "" OR NOT errors STREQUAL "")
  message(FATAL_ERROR "lintian on ${deb} (status ${status}):\n${findings}${errors}")
endif()
