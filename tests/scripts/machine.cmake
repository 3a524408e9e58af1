# cmake -D READELF=readelf -D OBJDUMP=objdump -D PROGRAM=.../power -D EXPECTED=ARCHITECTURE
#       -P machine.cmake
# The program is for the architecture that the configuration promises,
# Debian's name for it or `windows` for 64-bit Windows: its ELF header's
# class, byte order, machine and floating-point ABI, or its PE format, as
# binutils print them. A build for another architecture, as a preset that
# lost its toolchain file would make, passes every other test.
set(elf_headers
    "amd64=ELF64.*little endian.*Machine: +Advanced Micro Devices X86-64"
    "i386=ELF32.*little endian.*Machine: +Intel 80386"
    "arm64=ELF64.*little endian.*Machine: +AArch64"
    "armel=ELF32.*little endian.*Machine: +ARM\n.*soft-float ABI"
    "armhf=ELF32.*little endian.*Machine: +ARM\n.*hard-float ABI"
    "mips64el=ELF64.*little endian.*Machine: +MIPS R3000"
    "mipsel=ELF32.*little endian.*Machine: +MIPS R3000"
    "ppc64el=ELF64.*little endian.*Machine: +PowerPC64"
    "riscv64=ELF64.*little endian.*Machine: +RISC-V"
    "s390x=ELF64.*big endian.*Machine: +IBM S/390")
if(NOT EXPECTED)
  message(FATAL_ERROR "POWER_EXPECTED_ARCHITECTURE is not set: configure with the architecture that "
                      "this configuration builds for, by Debian's name, or windows")
endif()
if(EXPECTED STREQUAL "windows")
  execute_process(COMMAND "${OBJDUMP}" -f "${PROGRAM}" OUTPUT_VARIABLE header RESULT_VARIABLE status)
  set(pattern "file format pei-x86-64")
else()
  execute_process(COMMAND "${READELF}" --file-header "${PROGRAM}" OUTPUT_VARIABLE header
                  RESULT_VARIABLE status)
  set(pattern "")
  foreach(entry IN LISTS elf_headers)
    if(entry MATCHES "^${EXPECTED}=(.*)")
      set(pattern "Class: +${CMAKE_MATCH_1}")
    endif()
  endforeach()
  if(NOT pattern)
    message(FATAL_ERROR "No ELF header is known for the architecture ${EXPECTED}")
  endif()
endif()
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} cannot be read (status ${status})")
endif()
if(NOT header MATCHES "${pattern}")
  message(FATAL_ERROR "Not a program for ${EXPECTED}: ${PROGRAM}\n${header}")
endif()
