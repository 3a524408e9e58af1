# cmake -D READELF=readelf -D PROGRAM=.../power -D EXPECTED=static-pie|static|shared
#       -D PACKED=ON|OFF -P runtime-link.cmake
# The program is linked as the configuration promises: a static PIE is an ELF
# file of type DYN with neither an interpreter nor a needed library, a plain
# static program one of type EXEC with neither, and a program with the shared
# runtime has both. A static PIE has packed relocations (DT_RELR) if and only
# if PACKED says so, as a linker may take the option and ignore it. And
# nothing of the compiler runtime's CPU model check is linked in, as its
# constructor would ask the CPU on every start, before any input is read.
cmake_minimum_required(VERSION 3.25)
if(NOT EXPECTED)
  message(FATAL_ERROR "POWER_EXPECTED_RUNTIME_LINK is not set: configure with the link that this "
                      "configuration must give, static-pie, static or shared")
endif()
execute_process(COMMAND "${READELF}" --file-header --program-headers --dynamic --symbols "${PROGRAM}"
                OUTPUT_VARIABLE elf ERROR_VARIABLE errors RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${READELF} cannot read ${PROGRAM} (status ${status}):\n${errors}")
endif()
if(NOT elf MATCHES "Type: +([A-Z]+)")
  message(FATAL_ERROR "${READELF} names no ELF type for ${PROGRAM}:\n${elf}")
endif()
set(type "${CMAKE_MATCH_1}")
string(REGEX MATCH "INTERP" interpreter "${elf}")
string(REGEX MATCH "\\(NEEDED\\)" needed "${elf}")

if(type STREQUAL "DYN" AND NOT interpreter AND NOT needed)
  set(linked static-pie)
elseif(type STREQUAL "EXEC" AND NOT interpreter AND NOT needed)
  set(linked static)
elseif(interpreter AND needed)
  set(linked shared)
else()
  set(linked "neither (ELF type ${type}, interpreter '${interpreter}', needed '${needed}')")
endif()
if(NOT linked STREQUAL EXPECTED)
  message(FATAL_ERROR "${PROGRAM} is linked ${linked}, not ${EXPECTED}")
endif()

if(linked STREQUAL "static-pie")
  string(REGEX MATCH "\\(RELR\\)" packed "${elf}")
  if(PACKED AND NOT packed)
    message(FATAL_ERROR "${PROGRAM} was to have packed relocations, and has no RELR entry")
  elseif(NOT PACKED AND packed)
    message(FATAL_ERROR "${PROGRAM} has packed relocations that the configuration does not know of")
  endif()
endif()

foreach(symbol IN ITEMS __cpu_model __cpu_indicator_init)
  if(elf MATCHES "[ \t]${symbol}(@[^\n]*)?\n")
    message(FATAL_ERROR "${PROGRAM} links ${symbol}, of the compiler runtime's CPU model check, "
                        "whose constructor asks the CPU on every start")
  endif()
endforeach()
