# cmake -D PACKAGE_PROGRAM=.../bin/power -D ROOT=DIR [-D EMULATOR=/usr/bin/qemu-...-static]
#       -D "DIALOGUE_TEST=dialogue_test" -D ROW=FILTER -P empty-root.cmake
# The packaged program needs no shared library: it runs, and passes the
# end-to-end row ROW, from a root folder that holds nothing but it (and the
# emulator that runs it here, a static program itself). The folder is
# entered with chroot where the test runs as root, else in a user namespace
# of the test's own; where neither is allowed, the test is skipped.
cmake_minimum_required(VERSION 3.25)
include("${CMAKE_CURRENT_LIST_DIR}/row-passes.cmake")

file(GLOB program "${PACKAGE_PROGRAM}")
if(NOT program)
  message(FATAL_ERROR "no packaged program at ${PACKAGE_PROGRAM}; the package test makes it")
endif()
file(REMOVE_RECURSE "${ROOT}")
file(MAKE_DIRECTORY "${ROOT}")
file(COPY_FILE "${program}" "${ROOT}/power")
set(emulator_inside)
if(EMULATOR)
  get_filename_component(emulator_name "${EMULATOR}" NAME)
  file(COPY_FILE "${EMULATOR}" "${ROOT}/${emulator_name}")
  set(emulator_inside "/${emulator_name}")
endif()

# chroot itself fails with status 125; unshare, with "unshare failed".
foreach(enter IN ITEMS "chroot" "unshare -r chroot")
  separate_arguments(enter_words UNIX_COMMAND "${enter}")
  execute_process(COMMAND ${enter_words} "${ROOT}" ${emulator_inside} /power INPUT_FILE /dev/null
                  OUTPUT_QUIET ERROR_VARIABLE error RESULT_VARIABLE status)
  if(status EQUAL 0)
    list(JOIN enter_words " " launcher)
    string(STRIP "${launcher} ${ROOT} ${emulator_inside}" launcher)
    power_expect_row_passes(/power "the packaged program, alone in ${ROOT}," "--launcher=${launcher}")
    return()
  endif()
  if(NOT status EQUAL 125 AND NOT error MATCHES "unshare failed")
    message(FATAL_ERROR "the packaged program does not run alone in ${ROOT} "
                        "(${enter}, status ${status}):\n${error}")
  endif()
endforeach()
message("SKIPPED: neither chroot nor unshare -r may enter a folder here:\n${error}")
