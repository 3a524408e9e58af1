# 32-bit Linux on x86.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(triplet i686-linux-gnu)
set(qemu_cpu i386)
include("${CMAKE_CURRENT_LIST_DIR}/common/debian-linux.cmake")
