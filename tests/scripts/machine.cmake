# cmake -D READELF=readelf -D OBJDUMP=objdump -D PROGRAM=.../power -D EXPECTED=ARCHITECTURE
#       -P machine.cmake
# The program is for the architecture that the configuration promises,
# Debian's name for it or `windows` for 64-bit Windows: its ELF header's
# class, byte order, machine and floating-point ABI, or its PE format, as
# binutils print them and the platform's facts (cmake/platforms/) give
# them. A build for another architecture, as a preset that lost its
# toolchain file would make, passes every other test.
if(NOT EXPECTED)
  message(FATAL_ERROR "POWER_EXPECTED_ARCHITECTURE is not set: configure with the architecture that "
                      "this configuration builds for, by Debian's name, or windows")
endif()
include("${CMAKE_CURRENT_LIST_DIR}/../../cmake/PlatformFacts.cmake")
power_platform_facts(${EXPECTED})
if(DEFINED platform_pe_format)
  execute_process(COMMAND "${OBJDUMP}" -f "${PROGRAM}" OUTPUT_VARIABLE header RESULT_VARIABLE status)
  set(pattern "file format ${platform_pe_format}")
else()
  execute_process(COMMAND "${READELF}" --file-header "${PROGRAM}" OUTPUT_VARIABLE header
                  RESULT_VARIABLE status)
  set(pattern "Class: +${platform_elf_header}")
endif()
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} cannot be read (status ${status})")
endif()
if(NOT header MATCHES "${pattern}")
  message(FATAL_ERROR "Not a program for ${EXPECTED}: ${PROGRAM}\n${header}")
endif()
