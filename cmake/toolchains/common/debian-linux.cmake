# Linux on CMAKE_SYSTEM_PROCESSOR, set by the toolchain file that includes
# this one, with Debian's name for the architecture in
# POWER_DEBIAN_ARCHITECTURE, and where they differ from
# `CMAKE_SYSTEM_PROCESSOR-linux-gnu` and the processor, the GNU triplet of
# Debian's cross compiler in `triplet` and qemu's name for the CPU in
# `qemu_cpu`. Built by that compiler and run by qemu-user, with the cross
# compiler's libraries as the sysroot of the programs that use them.
set(CMAKE_SYSTEM_NAME Linux)
if(NOT DEFINED triplet)
  set(triplet ${CMAKE_SYSTEM_PROCESSOR}-linux-gnu)
endif()
if(NOT DEFINED qemu_cpu)
  set(qemu_cpu ${CMAKE_SYSTEM_PROCESSOR})
endif()

# C too, for GoogleTest's project, which enables it.
set(CMAKE_C_COMPILER ${triplet}-gcc)
set(CMAKE_CXX_COMPILER ${triplet}-g++)

set(CMAKE_FIND_ROOT_PATH /usr/${triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_CROSSCOMPILING_EMULATOR qemu-${qemu_cpu}-static -L /usr/${triplet})
