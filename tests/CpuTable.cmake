# The architecture's table of CPUs, tests/arch/NAME/cpus.txt: the one
# expectation of pow's rule, which the unit tests (tests/cpu_table_test.cpp),
# the emulated rows (EmulatedCpus.cmake) and check-throughput
# (bench/throughput/cpu_table.py) all read. Included by tests/CMakeLists.txt.
#
# The table is stanzas, one for each CPU, apart by empty lines; a line that
# begins with # is a comment, and one that begins with a space goes on the
# line above. Each line is FIELD: VALUE, of these fields:
#
#   cpu:         the CPU's name, which its emulated row takes: first, once
#   reads:       what pow's rule reads of it, as the architecture's words
#                (tests/arch/NAME/cpu_words.cpp) name it; empty for nothing
#   copy:        the copy that pow must choose there
#   fallback:    where given, the copy of a build that has no `copy`
#   qemu:        the CPU, as qemu-user's -cpu takes it, that stands for it;
#   unemulated:  or why no emulator here can be it
#   signature:   an x86 CPU's family and model, as qemu gives them ("6.60")
#   llvm:        the LLVM models that would choose the same copy, for
#                check-throughput; `llvm NAME:` for those of LLVM's
#                architecture NAME alone, where the folder serves several

# As a script (below), it holds to the project's policies itself.
if(CMAKE_SCRIPT_MODE_FILE)
  cmake_minimum_required(VERSION 3.25)
endif()

# Reads `table` into power_cpu_rows, the CPUs' names, power_cpu_<CPU>_<FIELD>
# for each field, with `llvm NAME:` as llvm_NAME, and power_cpu_<CPU>_fields,
# the fields it gives; `expected_copy` of each CPU is the copy that this
# build's pow must choose there, among `copies` (where given), and `family`
# and `model` are its signature's numbers, where it has one. Fails on a
# table that it cannot read.
function(power_read_cpu_table table copies)
  file(READ "${table}" text)
  string(REGEX REPLACE "\n#[^\n]*" "" text "\n${text}")
  if(text MATCHES ";")
    message(FATAL_ERROR "${table} has a ';', which the table's fields cannot hold")
  endif()
  string(REGEX REPLACE "\n[ \t]+" " " text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  set(fields reads copy fallback qemu unemulated signature)
  set(rows)
  set(cpu)
  foreach(line IN LISTS lines)
    if(line STREQUAL "")
      set(cpu)
    elseif(line MATCHES "^cpu: *([A-Za-z0-9_.-]+)$")
      set(cpu "${CMAKE_MATCH_1}")
      if(cpu IN_LIST rows)
        message(FATAL_ERROR "${table} names the CPU ${cpu} twice")
      endif()
      list(APPEND rows ${cpu})
      set(power_cpu_${cpu}_fields)
    elseif("${cpu}" STREQUAL "")
      message(FATAL_ERROR "${table} has a line outside a CPU's stanza, which begins with cpu: NAME: '${line}'")
    elseif(line MATCHES "^(llvm( [a-z0-9_]+)?|[a-z]+): *(.*)$")
      string(REPLACE " " "_" field "${CMAKE_MATCH_1}")
      string(STRIP "${CMAKE_MATCH_3}" value)
      if(NOT field IN_LIST fields AND NOT field MATCHES "^llvm")
        message(FATAL_ERROR "${table}, of the CPU ${cpu}, has a line of no field it knows: '${line}'")
      endif()
      if(field IN_LIST power_cpu_${cpu}_fields)
        message(FATAL_ERROR "${table} gives the CPU ${cpu} two fields ${field}")
      endif()
      list(APPEND power_cpu_${cpu}_fields ${field})
      set(power_cpu_${cpu}_${field} "${value}")
    else()
      message(FATAL_ERROR "${table}, of the CPU ${cpu}, has a line of no field it knows: '${line}'")
    endif()
  endforeach()

  foreach(cpu IN LISTS rows)
    foreach(field IN ITEMS reads copy)
      if(NOT DEFINED power_cpu_${cpu}_${field})
        message(FATAL_ERROR "${table} gives the CPU ${cpu} no ${field}: field")
      endif()
    endforeach()
    # What C++ reads is written into its source as it stands.
    foreach(field IN ITEMS reads copy fallback)
      if(NOT "${power_cpu_${cpu}_${field}}" MATCHES "^[A-Za-z0-9_.= -]*$")
        message(FATAL_ERROR "${table} gives the CPU ${cpu} the ${field} '${power_cpu_${cpu}_${field}}', "
                            "of other characters than letters, digits and _.=-")
      endif()
    endforeach()
    if((DEFINED power_cpu_${cpu}_qemu AND DEFINED power_cpu_${cpu}_unemulated)
       OR (NOT DEFINED power_cpu_${cpu}_qemu AND NOT DEFINED power_cpu_${cpu}_unemulated))
      message(FATAL_ERROR "${table} must give the CPU ${cpu} either the emulator's CPU (qemu:) or why no "
                          "emulator here can be it (unemulated:), not both or neither")
    endif()
    if(DEFINED power_cpu_${cpu}_signature)
      if(NOT DEFINED power_cpu_${cpu}_qemu)
        message(FATAL_ERROR "${table} gives the CPU ${cpu} a signature, which only an emulated row checks")
      endif()
      if(NOT power_cpu_${cpu}_signature MATCHES "^([0-9]+)\\.([0-9]+)$")
        message(FATAL_ERROR "${table} gives the CPU ${cpu} the signature '${power_cpu_${cpu}_signature}', "
                            "which is not FAMILY.MODEL in decimal")
      endif()
      set(power_cpu_${cpu}_family ${CMAKE_MATCH_1} PARENT_SCOPE)
      set(power_cpu_${cpu}_model ${CMAKE_MATCH_2} PARENT_SCOPE)
    else()
      unset(power_cpu_${cpu}_family PARENT_SCOPE)
      unset(power_cpu_${cpu}_model PARENT_SCOPE)
    endif()
    if(copies)
      set(expected "${power_cpu_${cpu}_copy}")
      if(NOT expected IN_LIST copies)
        set(expected "${power_cpu_${cpu}_fallback}")
      endif()
      if(NOT expected IN_LIST copies)
        message(FATAL_ERROR "${table} gives the CPU ${cpu} the copy '${power_cpu_${cpu}_copy}', which this "
                            "build does not have (it has ${copies}), and no fallback: a copy of it")
      endif()
      set(power_cpu_${cpu}_expected_copy ${expected} PARENT_SCOPE)
    endif()
    foreach(field IN LISTS fields)
      unset(power_cpu_${cpu}_${field} PARENT_SCOPE)
    endforeach()
    foreach(field IN LISTS power_cpu_${cpu}_fields)
      set(power_cpu_${cpu}_${field} "${power_cpu_${cpu}_${field}}" PARENT_SCOPE)
    endforeach()
    set(power_cpu_${cpu}_fields ${power_cpu_${cpu}_fields} PARENT_SCOPE)
  endforeach()
  set(power_cpu_rows ${rows} PARENT_SCOPE)
endfunction()

# Writes the rows of power_cpu_rows, as power_read_cpu_table read them, into
# `file`, as the initialisers of CpuTableRow (tests/cpu_table.hpp).
function(power_write_cpu_table_rows file)
  set(text "// Written by tests/CpuTable.cmake from ${power_cpu_table}.\n")
  foreach(cpu IN LISTS power_cpu_rows)
    set(signature "0, 0")
    if(DEFINED power_cpu_${cpu}_family)
      set(signature "${power_cpu_${cpu}_family}, ${power_cpu_${cpu}_model}")
    endif()
    string(APPEND text "{\"${cpu}\", \"${power_cpu_${cpu}_reads}\", \"${power_cpu_${cpu}_expected_copy}\", "
                       "${signature}},\n")
  endforeach()
  file(CONFIGURE OUTPUT "${file}" CONTENT "${text}" @ONLY)
endfunction()

# cmake -D TABLE=tests/arch/NAME/cpus.txt -P tests/CpuTable.cmake
# prints the table's rows as JSON, a list of each CPU's fields by name
# ("llvm NAME" for `llvm NAME:`), for check-throughput (bench/throughput/),
# which takes its models from them.
if(CMAKE_SCRIPT_MODE_FILE)
  power_read_cpu_table("${TABLE}" "")
  set(json "[]")
  set(index 0)
  foreach(cpu IN LISTS power_cpu_rows)
    set(row "{}")
    string(JSON row SET "${row}" cpu "\"${cpu}\"")
    foreach(field IN LISTS power_cpu_${cpu}_fields)
      string(REPLACE "_" " " name "${field}")
      string(JSON row SET "${row}" "${name}" "\"${power_cpu_${cpu}_${field}}\"")
    endforeach()
    string(JSON json SET "${json}" ${index} "${row}")
    math(EXPR index "${index} + 1")
  endforeach()
  execute_process(COMMAND "${CMAKE_COMMAND}" -E echo "${json}")
  return()
endif()

set(power_cpu_table "${CMAKE_CURRENT_SOURCE_DIR}/arch/${power_architecture}/cpus.txt")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${power_cpu_table}")
power_read_cpu_table("${power_cpu_table}" "${power_copies}")
power_write_cpu_table_rows("${CMAKE_CURRENT_BINARY_DIR}/cpu_table_rows.inc")
