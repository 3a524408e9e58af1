# cmake -D MANDOC=mandoc -D MAN=man -D PAGE=man/power.1 -P CheckManPage.cmake
# The manual page passes mandoc's strictest lint with nothing to say, and man
# renders it with no warning from groff.
execute_process(COMMAND "${MANDOC}" -Tlint -W all "${PAGE}" OUTPUT_VARIABLE lint ERROR_VARIABLE lint
                RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT lint STREQUAL "")
  message(FATAL_ERROR "mandoc -Tlint on ${PAGE}:\n${lint}")
endif()

set(ENV{MANWIDTH} 80)
execute_process(COMMAND "${MAN}" --warnings -l "${PAGE}" OUTPUT_VARIABLE page ERROR_VARIABLE warnings
                RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT warnings STREQUAL "" OR NOT page MATCHES "Potenza = 1024")
  message(FATAL_ERROR "man -l ${PAGE} (status ${status}):\n${warnings}")
endif()
