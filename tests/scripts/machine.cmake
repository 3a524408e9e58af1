# cmake -D READELF=readelf -D OBJDUMP=objdump -D PROGRAM=.../power -D EXPECTED=ARCHITECTURE
#       -P machine.cmake
# The program is for the architecture that the configuration promises,
# Debian's name for it or `windows` for 64-bit Windows: its ELF header's
# class, byte order, machine and floating-point ABI, or its PE format, as
# binutils print them, each the very one that the platform's facts
# (cmake/platforms/) give, not a pattern that another could also match. A
# build for another architecture, as a preset that lost its toolchain file
# would make, passes every other test.
cmake_minimum_required(VERSION 3.25)
if(NOT EXPECTED)
  message(FATAL_ERROR "POWER_EXPECTED_ARCHITECTURE is not set: configure with the architecture that "
                      "this configuration builds for, by Debian's name, or windows")
endif()
include("${CMAKE_CURRENT_LIST_DIR}/../../cmake/PlatformFacts.cmake")
power_platform_facts(${EXPECTED})

# What `pattern` captures of the header, or "" where it matches nothing.
function(field_of header pattern variable)
  set(${variable} "" PARENT_SCOPE)
  if(header MATCHES "${pattern}")
    set(${variable} "${CMAKE_MATCH_1}" PARENT_SCOPE)
  endif()
endfunction()

if(DEFINED platform_pe_format)
  execute_process(COMMAND "${OBJDUMP}" -f "${PROGRAM}" OUTPUT_VARIABLE header RESULT_VARIABLE status)
  field_of("${header}" "file format ([^\n]*)" format)
  set(found "PE format ${format}")
  set(expected "PE format ${platform_pe_format}")
else()
  execute_process(COMMAND "${READELF}" --file-header "${PROGRAM}" OUTPUT_VARIABLE header
                  RESULT_VARIABLE status)
  field_of("${header}" "\n *Class: +([^\n]*)" class)
  field_of("${header}" "\n *Data: +[^\n]*, ([a-z]+) endian\n" byte_order)
  field_of("${header}" "\n *Machine: +([^\n]*)" machine)
  # Only 32-bit Arm's programs name a floating-point ABI.
  field_of("${header}" "\n *Flags: +[^\n]*(hard|soft)-float ABI" float_abi)
  set(found "class ${class}" "byte order ${byte_order}" "machine ${machine}" "floating-point ABI ${float_abi}")
  set(expected "class ${platform_elf_class}" "byte order ${platform_elf_byte_order}"
               "machine ${platform_elf_machine}" "floating-point ABI ${platform_elf_float_abi}")
endif()
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} cannot be read (status ${status})")
endif()
if(NOT found STREQUAL expected)
  list(JOIN found ", " found)
  list(JOIN expected ", " expected)
  message(FATAL_ERROR "Not a program for ${EXPECTED}: ${PROGRAM} has ${found}, not ${expected}\n${header}")
endif()
