# 32-bit Linux on ARMv7 with the hardware floating-point calling convention.
set(CMAKE_SYSTEM_PROCESSOR armv7l)
set(triplet arm-linux-gnueabihf)
set(qemu_cpu arm)
include("${CMAKE_CURRENT_LIST_DIR}/common/debian-linux.cmake")
