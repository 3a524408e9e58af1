# cmake -D READELF=readelf -D OBJDUMP=objdump -D NM=nm -D PROGRAM=.../power -D "OBJECTS=main.cpp.o;..."
#       -D EXPECTED=ARCHITECTURE -D LINK=static-pie|static|shared -P hardening.cmake
# The program carries the hardening that its build gives it
# (cmake/Hardening.cmake), as binutils read it, against its platform's
# facts (cmake/platforms/): its own code calls the stack protector's
# check (OBJECTS, the program's own objects, refer to __stack_chk_fail);
# an ELF program has a GNU_RELRO segment and, where it has a dynamic
# section (a static PIE, or the shared runtime), binds at start
# (BIND_NOW), and carries exactly the control-flow protection that its
# facts list, where its own objects carry that and what the facts say the
# link drops; a Windows program has exactly the DllCharacteristics that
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
# lacked, and what is found and not listed is unlisted.
function(compare_names found listed)
  lacked_of("${found}" "${listed}" "")
  foreach(name IN LISTS found)
    if(NOT name IN_LIST listed)
      list(APPEND unlisted "${name}")
    endif()
  endforeach()
  set(lacks "${lacks}" PARENT_SCOPE)
  set(unlisted "${unlisted}" PARENT_SCOPE)
endfunction()

# What of `listed` is not in `found`, each named with `words` after it,
# added to what is lacked.
function(lacked_of found listed words)
  foreach(name IN LISTS listed)
    if(NOT name IN_LIST found)
      list(APPEND lacks "${name}${words}")
    endif()
  endforeach()
  set(lacks "${lacks}" PARENT_SCOPE)
endfunction()

# The control-flow protection that a readelf listing's property note names.
function(control_flow_of listing variable)
  set(${variable} "" PARENT_SCOPE)
  if(listing MATCHES "(x86|AArch64) feature: ([A-Z, ]+)")
    string(REPLACE ", " ";" words "${CMAKE_MATCH_2}")
    set(${variable} "${words}" PARENT_SCOPE)
  endif()
endfunction()

set(protected OFF)
set(own_control_flow)
foreach(object IN LISTS OBJECTS)
  if(object MATCHES "\\.(o|obj)$")
    read_with("${NM}" --undefined-only "${object}")
    if(output MATCHES "__stack_chk_fail")
      set(protected ON)
    endif()
    if(NOT DEFINED platform_pe_characteristics)
      read_with("${READELF}" --notes "${object}")
      control_flow_of("${output}" words)
      list(APPEND own_control_flow ${words})
    endif()
  endif()
endforeach()
if(NOT protected)
  list(APPEND lacks "a stack protector")
endif()
# The program's own code carries all the control-flow protection that the
# build asks for: what the program carries, and what the link drops. A
# compiler may mark more (clang++ 19 aarch64's GCS), which the program's own
# note, held exactly to the facts, then shows where a link keeps it.
if(NOT DEFINED platform_pe_characteristics)
  set(asked ${platform_control_flow} ${platform_control_flow_dropped})
  lacked_of("${own_control_flow}" "${asked}" " in its own code")
  if(platform_control_flow_dropped)
    list(JOIN platform_control_flow_dropped ", " dropped)
    message(STATUS "${dropped}, which the link drops: ${platform_control_flow_dropped_because}")
  endif()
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
  control_flow_of("${output}" control_flow)
  compare_names("${control_flow}" "${platform_control_flow}")
endif()

if(lacks OR unlisted)
  list(JOIN lacks ", " lacks)
  list(JOIN unlisted ", " unlisted)
  message("${PROGRAM} lacks: ${lacks}\n${PROGRAM} carries, unlisted in the facts of ${EXPECTED}: ${unlisted}")
  message(FATAL_ERROR "The program is not hardened as the facts of ${EXPECTED} say")
endif()
