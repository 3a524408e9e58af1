# 32-bit Linux on ARMv5TE and later, floating point in software (Debian's
# armel).
set(CMAKE_SYSTEM_PROCESSOR armv5tel)
set(POWER_DEBIAN_ARCHITECTURE armel)
set(triplet arm-linux-gnueabi)
set(qemu_cpu arm)
include("${CMAKE_CURRENT_LIST_DIR}/debian-linux-cross.cmake")
