# 32-bit Linux on ARMv7 with the hardware floating-point calling convention
# (Debian's armhf).
set(CMAKE_SYSTEM_PROCESSOR armv7l)
set(POWER_DEBIAN_ARCHITECTURE armhf)
set(triplet arm-linux-gnueabihf)
set(qemu_cpu arm)
include("${CMAKE_CURRENT_LIST_DIR}/debian-linux-cross.cmake")
