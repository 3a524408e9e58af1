# Included by the scripts that have rpmlint read an RPM package: any error or
# warning fails, and what does not apply to the package is answered in
# `config` (cmake/packaging/rpmlint.toml), each filter with the reason.

# Sets `findings` to what rpmlint, with `config`, finds in `rpm`, or to ""
# where it finds nothing.
function(power_rpmlint_findings rpmlint config rpm findings)
  execute_process(COMMAND "${rpmlint}" --config "${config}" "${rpm}" OUTPUT_VARIABLE output
                  ERROR_VARIABLE errors RESULT_VARIABLE status)
  if(status EQUAL 0 AND output MATCHES " 0 errors, 0 warnings" AND errors STREQUAL "")
    set(${findings} "" PARENT_SCOPE)
  else()
    set(${findings} "status ${status}:\n${output}${errors}" PARENT_SCOPE)
  endif()
endfunction()

# Fails unless rpmlint finds nothing in `rpm`, and, as a control, finds the
# one warning that the config's filter for it answers: the package has no
# web address, whatever its link.
function(power_run_rpmlint rpmlint config rpm scratch)
  power_rpmlint_findings("${rpmlint}" "${config}" "${rpm}" findings)
  if(NOT findings STREQUAL "")
    message(FATAL_ERROR "rpmlint on ${rpm}, ${findings}")
  endif()
  file(READ "${config}" settings)
  string(REPLACE "'no-url-tag'," "" without_filter "${settings}")
  file(WRITE "${scratch}/rpmlint-control.toml" "${without_filter}")
  power_rpmlint_findings("${rpmlint}" "${scratch}/rpmlint-control.toml" "${rpm}" findings)
  if(NOT findings MATCHES "W: no-url-tag")
    message(FATAL_ERROR "rpmlint, without the filter for its warning no-url-tag, does not fail "
                        "on ${rpm}, so its warnings are not read")
  endif()
endfunction()
