# cmake -D MANDOC=mandoc -D MAN=man -D PAGE=man/power.1 -D VERSION=1.0.0 -P lint-man-page.cmake
# The manual page names this version of power in its footer, passes mandoc's
# strictest lint with nothing to say, and man renders it with no warning from
# groff.
cmake_minimum_required(VERSION 3.25)
file(STRINGS "${PAGE}" footer REGEX "^\\.Os")
if(NOT footer STREQUAL ".Os power ${VERSION}")
  message(FATAL_ERROR "${PAGE} says '${footer}', not '.Os power ${VERSION}'")
endif()

# mandoc suggests leaving the system out of .Os, so that a page of an
# operating system's own names that system; this page is not one.
execute_process(COMMAND "${MANDOC}" -Tlint -W all "${PAGE}" OUTPUT_VARIABLE lint ERROR_VARIABLE lint)
string(REGEX REPLACE "[^\n]*STYLE: operating system explicitly specified: Os power[^\n]*\n" "" lint
                     "${lint}")
if(NOT lint STREQUAL "")
  message(FATAL_ERROR "mandoc -Tlint on ${PAGE}:\n${lint}")
endif()

set(ENV{MANWIDTH} 80)
execute_process(COMMAND "${MAN}" --warnings -l "${PAGE}" OUTPUT_VARIABLE page ERROR_VARIABLE warnings
                RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT warnings STREQUAL "" OR NOT page MATCHES "Potenza = 1024")
  message(FATAL_ERROR "man -l ${PAGE} (status ${status}):\n${warnings}")
endif()
