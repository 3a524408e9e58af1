# Included by the toolchain file of each Linux architecture, which is named
# by Debian's name for the architecture and sets CMAKE_SYSTEM_PROCESSOR, the
# GNU triplet of Debian's cross compiler in `triplet` and, where qemu's name
# for the CPU is not the processor's, that name in `qemu_cpu`. Built by that
# compiler, or by a Clang that the configuration names (CMAKE_CXX_COMPILER
# and CMAKE_C_COMPILER) with the triplet as its target and the cross
# compiler's libraries, and run by qemu-user, with the cross compiler's
# libraries as the sysroot of the programs that use them.
set(CMAKE_SYSTEM_NAME Linux)
get_filename_component(POWER_DEBIAN_ARCHITECTURE "${CMAKE_TOOLCHAIN_FILE}" NAME_WE)
if(NOT DEFINED qemu_cpu)
  set(qemu_cpu ${CMAKE_SYSTEM_PROCESSOR})
endif()

find_program(cross_compiler ${triplet}-g++ NO_CACHE)
if(NOT cross_compiler)
  message(FATAL_ERROR "There is no ${triplet}-g++; on Debian: apt-get install g++-${triplet}")
endif()
if(CMAKE_CXX_COMPILER MATCHES "clang")
  set(CMAKE_C_COMPILER_TARGET ${triplet})
  set(CMAKE_CXX_COMPILER_TARGET ${triplet})
  # The target's own binutils, which link the program too: LLVM's strip
  # cannot read every static program that GNU ld makes for RISC-V.
  foreach(tool IN ITEMS strip objcopy objdump readelf nm)
    string(TOUPPER "${tool}" name)
    set(CMAKE_${name} ${triplet}-${tool} CACHE FILEPATH "")
  endforeach()
else()
  # C too, for GoogleTest's project, which enables it.
  set(CMAKE_C_COMPILER ${triplet}-gcc)
  set(CMAKE_CXX_COMPILER ${triplet}-g++)
endif()

set(CMAKE_FIND_ROOT_PATH /usr/${triplet})
include("${CMAKE_CURRENT_LIST_DIR}/find-root.cmake")
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-${qemu_cpu}-static -L /usr/${triplet})
