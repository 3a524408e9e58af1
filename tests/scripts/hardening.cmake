# cmake -D READELF=readelf -D OBJDUMP=objdump -D NM=nm -D PROGRAM=.../power -D "OBJECTS=main.cpp.o;..."
#       -D EXPECTED=ARCHITECTURE -D LINK=static-pie|static|shared -P hardening.cmake
# The program carries the hardening that its build gives it
# (cmake/Hardening.cmake), as binutils read it, against its platform's
# facts (cmake/platforms/): its own code calls the stack protector's
# check (OBJECTS, the program's own objects, refer to __stack_chk_fail);
# an ELF program has a GNU_RELRO segment and, where it has a dynamic
# section (a static PIE, or the shared runtime), binds at start
# (BIND_NOW), and carries exactly the control-flow protection that its
# facts list; a Windows program has exactly the DllCharacteristics that
# they list. Names every property it lacks, and every one it carries that
# its facts do not list, so that a runtime that starts carrying a property
# shows.
cmake_minimum_required(VERSION 3.25)
include("${CMAKE_CURRENT_LIST_DIR}/../../cmake/PlatformFacts.cmake")
power_platform_facts(${EXPECTED})
set(lacks)
set(unlisted)

function(read_with tool)
  execute_process(COMMAND "${tool}" ${ARGN} OUTPUT_VARIABLE output ERROR_VARIABLE errors RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${tool} ${ARGN} failed (status ${status}):\n${errors}")
  endif()
  set(output "${output}" PARENT_SCOPE)
endfunction()

# The names in `found` against `listed`: what is listed and not found is
# lacked, what is found and not listed is unlisted.
function(compare_names found listed)
  foreach(name IN LISTS listed)
    if(NOT name IN_LIST found)
      list(APPEND lacks "${name}")
    endif()
  endforeach()
  foreach(name IN LISTS found)
    if(NOT name IN_LIST listed)
      list(APPEND unlisted "${name}")
    endif()
  endforeach()
  set(lacks "${lacks}" PARENT_SCOPE)
  set(unlisted "${unlisted}" PARENT_SCOPE)
endfunction()

set(protected OFF)
foreach(object IN LISTS OBJECTS)
  if(object MATCHES "\\.(o|obj)$")
    read_with("${NM}" --undefined-only "${object}")
    if(output MATCHES "__stack_chk_fail")
      set(protected ON)
    endif()
  endif()
endforeach()
if(NOT protected)
  list(APPEND lacks "a stack protector")
endif()

if(DEFINED platform_pe_characteristics)
  read_with("${OBJDUMP}" -p "${PROGRAM}")
  if(NOT output MATCHES "DllCharacteristics[ \t]+[0-9a-fA-F]+\n((\t+[A-Z_]+\n)*)")
    message(FATAL_ERROR "objdump gives no DllCharacteristics for ${PROGRAM}")
  endif()
  string(REGEX REPLACE "[ \t]+" "" characteristics "${CMAKE_MATCH_1}")
  string(STRIP "${characteristics}" characteristics)
  string(REPLACE "\n" ";" characteristics "${characteristics}")
  compare_names("${characteristics}" "${platform_pe_characteristics}")
else()
  read_with("${READELF}" --program-headers --dynamic --notes --wide "${PROGRAM}")
  if(NOT output MATCHES "GNU_RELRO")
    list(APPEND lacks RELRO)
  endif()
  if(NOT LINK STREQUAL "static" AND NOT output MATCHES "\\(FLAGS\\)[ \t]+[^\n]*BIND_NOW|\\(FLAGS_1\\)[^\n]* NOW")
    list(APPEND lacks BIND_NOW)
  endif()
  set(control_flow)
  if(output MATCHES "(x86|AArch64) feature: ([A-Z, ]+)")
    string(REPLACE ", " ";" control_flow "${CMAKE_MATCH_2}")
  endif()
  compare_names("${control_flow}" "${platform_control_flow}")
endif()

if(lacks OR unlisted)
  list(JOIN lacks ", " lacks)
  list(JOIN unlisted ", " unlisted)
  message("${PROGRAM} lacks: ${lacks}\n${PROGRAM} carries, unlisted in the facts of ${EXPECTED}: ${unlisted}")
  message(FATAL_ERROR "The program is not hardened as the facts of ${EXPECTED} say")
endif()
