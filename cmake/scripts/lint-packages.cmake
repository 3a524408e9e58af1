# cmake -D CPACK=cpack -D CPACK_CONFIG=.../CPackConfig.cmake -D SCRATCH=DIR -D LINTIAN=lintian
#       [-D RPMLINT=rpmlint -D RPMLINT_CONFIG=.../rpmlint.toml] -P lint-packages.cmake
# Makes the Debian package in SCRATCH and has lintian, Debian's own checker,
# read it, and with RPMLINT the RPM package, read by rpmlint: any error or
# warning fails. What does not apply to this package is answered with the
# reason: lintian's overrides in the Debian package itself, rpmlint's filters
# in RPMLINT_CONFIG.
cmake_minimum_required(VERSION 3.25)
include("${CMAKE_CURRENT_LIST_DIR}/cpack.cmake")
include("${CMAKE_CURRENT_LIST_DIR}/lintian.cmake")
include("${CMAKE_CURRENT_LIST_DIR}/rpmlint.cmake")

file(REMOVE_RECURSE "${SCRATCH}")
power_make_packages("${SCRATCH}" GENERATORS DEB)
file(GLOB deb "${SCRATCH}/*.deb")
power_run_lintian("${LINTIAN}" "${deb}")

if(NOT RPMLINT)
  return()
endif()
power_make_packages("${SCRATCH}" GENERATORS RPM)
file(GLOB rpm "${SCRATCH}/*.rpm")
power_run_rpmlint("${RPMLINT}" "${RPMLINT_CONFIG}" "${rpm}" "${SCRATCH}")
