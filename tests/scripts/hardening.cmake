# cmake -D READELF=readelf -D OBJDUMP=objdump -D NM=nm -D PROGRAM=.../power -D "OBJECTS=main.cpp.o;..."
#       -D EXPECTED=ARCHITECTURE -D "ASKED=stack_protector;RELRO;..." -D "RUNTIME=rcrt1.o;crti.o;..."
#       -P hardening.cmake
# The program carries exactly the hardening that its build asks for
# (ASKED, tests/ProgramChecks.cmake), as binutils read it in the linked
# program:
#   stack_protector  main itself calls the stack protector's check
#   checked_calls    the program calls glibc's checked snprintf
#   RELRO, BIND_NOW  an ELF program's GNU_RELRO segment, and its dynamic
#                    section's flag of binding at start
#   IBT, SHSTK, BTI, PAC  control-flow protection: the program's own objects
#                    (OBJECTS) carry it in their property note, and the
#                    program's own note carries what the link keeps of it,
#                    which is what every object linked carries: the own
#                    objects' and the runtime's (RUNTIME, the start files
#                    and the C library that the toolchain links)
#   DYNAMIC_BASE, NX_COMPAT, HIGH_ENTROPY_VA  a Windows program's
#                    DllCharacteristics
# Names every property that it lacks, and every one that it carries
# unasked, so that a build which gives more or less than it was asked shows.
cmake_minimum_required(VERSION 3.25)
include("${CMAKE_CURRENT_LIST_DIR}/../../cmake/PlatformFacts.cmake")
power_platform_facts(${EXPECTED})
set(carried)

function(read_with tool)
  execute_process(COMMAND "${tool}" ${ARGN} OUTPUT_VARIABLE output ERROR_VARIABLE errors RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${tool} ${ARGN} failed (status ${status}):\n${errors}")
  endif()
  set(output "${output}" PARENT_SCOPE)
endfunction()

# The control-flow protection that a readelf listing's property note names.
function(control_flow_of listing variable)
  set(${variable} "" PARENT_SCOPE)
  if(listing MATCHES "(x86|AArch64) feature: ([A-Z, ]+)")
    string(REPLACE ", " ";" words "${CMAKE_MATCH_2}")
    set(${variable} "${words}" PARENT_SCOPE)
  endif()
endfunction()

# The control-flow protection that every one of the files given carries,
# an archive in each of its members: what a link of them all keeps. Names
# in `reasons` each file that lacks some of `asked`.
function(control_flow_common_to files asked variable)
  set(common ${asked})
  set(reasons)
  foreach(file IN LISTS files)
    read_with("${READELF}" --notes --wide "${file}")
    # An archive's listing has a block for each member.
    string(REPLACE ";" "," output "${output}")
    string(REPLACE "\nFile: " ";" members "\n${output}")
    foreach(member IN LISTS members)
      if(member MATCHES "^\n*$")
        continue()
      endif()
      control_flow_of("${member}" words)
      foreach(word IN LISTS common)
        if(NOT word IN_LIST words)
          list(REMOVE_ITEM common ${word})
          string(REGEX REPLACE "\n.*" "" name "${member}")
          if(name STREQUAL "")
            set(name "${file}")
          endif()
          list(APPEND reasons "${name} carries no ${word}")
        endif()
      endforeach()
    endforeach()
  endforeach()
  set(${variable} ${common} PARENT_SCOPE)
  set(reasons ${reasons} PARENT_SCOPE)
endfunction()

# main's own stack protector: the call of its check, which the disassembly
# names, but where calls go through the GOT (MIPS): there the objects'
# relocations name it. LLVM's objdump names a function to disassemble by
# another option than GNU's.
read_with("${OBJDUMP}" --version)
set(disassemble_main --disassemble=main)
if(output MATCHES "LLVM")
  set(disassemble_main --disassemble-symbols=main)
endif()
if(platform_calls_through_got)
  read_with("${OBJDUMP}" ${disassemble_main} --reloc ${OBJECTS})
else()
  read_with("${OBJDUMP}" ${disassemble_main} "${PROGRAM}")
endif()
if(NOT output MATCHES "<main>:")
  message(FATAL_ERROR "objdump finds no main in ${PROGRAM}")
endif()
if(output MATCHES "__stack_chk_fail")
  list(APPEND carried stack_protector)
endif()

read_with("${NM}" "${PROGRAM}")
if(output MATCHES "__snprintf_chk")
  list(APPEND carried checked_calls)
endif()

if(DEFINED platform_pe_characteristics)
  read_with("${OBJDUMP}" -p "${PROGRAM}")
  if(NOT output MATCHES "DllCharacteristics[ \t]+[0-9a-fA-F]+\n((\t+[A-Z_]+\n)*)")
    message(FATAL_ERROR "objdump gives no DllCharacteristics for ${PROGRAM}")
  endif()
  string(REGEX MATCHALL "[A-Z_]+" characteristics "${CMAKE_MATCH_1}")
  list(APPEND carried ${characteristics})
else()
  read_with("${READELF}" --program-headers --dynamic --notes --wide "${PROGRAM}")
  set(program_listing "${output}")
  if(program_listing MATCHES "GNU_RELRO")
    list(APPEND carried RELRO)
  endif()
  if(program_listing MATCHES "\\(FLAGS\\)[ \t]+[^\n]*BIND_NOW|\\(FLAGS_1\\)[^\n]* NOW")
    list(APPEND carried BIND_NOW)
  endif()

  # The program's own objects: each carries what it was compiled with (GCC's
  # objects for link-time optimisation too). A compiler may mark more than
  # its facts ask, as clang++ 19 on aarch64 marks GCS.
  set(own)
  foreach(object IN LISTS OBJECTS)
    read_with("${READELF}" --notes "${object}")
    control_flow_of("${output}" words)
    if(NOT DEFINED own_read)
      set(own ${words})
      set(own_read ON)
    endif()
    foreach(word IN LISTS own)
      if(NOT word IN_LIST words)
        list(REMOVE_ITEM own ${word})
      endif()
    endforeach()
  endforeach()
  set(own_asked ${own})
  if(platform_control_flow_also_marked)
    list(REMOVE_ITEM own_asked ${platform_control_flow_also_marked})
  endif()
  list(APPEND carried ${own_asked})

  # The link keeps a property only where every object carries it.
  control_flow_common_to("${RUNTIME}" "${own}" kept)
  control_flow_of("${program_listing}" in_note)
  list(SORT kept)
  list(SORT in_note)
  if(NOT "${kept}" STREQUAL "${in_note}")
    list(JOIN kept ", " kept)
    list(JOIN in_note ", " in_note)
    message("${PROGRAM}'s property note carries '${in_note}', where its own objects and its runtime have '${kept}' in common")
    list(APPEND lacks_or_unasked "the link's control-flow protection")
  endif()
  list(REMOVE_DUPLICATES reasons)
  foreach(reason IN LISTS reasons)
    message(STATUS "Dropped by the link: ${reason}")
  endforeach()
endif()

set(lacks ${ASKED})
set(unasked ${carried})
if(carried)
  list(REMOVE_ITEM lacks ${carried})
endif()
if(ASKED)
  list(REMOVE_ITEM unasked ${ASKED})
endif()
list(APPEND lacks ${lacks_or_unasked})
if(lacks OR unasked)
  list(JOIN lacks ", " lacks)
  list(JOIN unasked ", " unasked)
  message("${PROGRAM} lacks: ${lacks}\n${PROGRAM} carries, unasked: ${unasked}")
  message(FATAL_ERROR "The program does not carry the hardening its build asks for")
endif()
