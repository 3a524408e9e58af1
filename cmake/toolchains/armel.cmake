# 32-bit Linux on ARMv5TE and later, floating point in software.
set(CMAKE_SYSTEM_PROCESSOR armv5tel)
set(triplet arm-linux-gnueabi)
set(qemu_cpu arm)
include("${CMAKE_CURRENT_LIST_DIR}/common/debian-linux.cmake")
