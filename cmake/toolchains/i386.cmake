# 32-bit Linux on x86 (Debian's i386).
set(CMAKE_SYSTEM_PROCESSOR i686)
set(POWER_DEBIAN_ARCHITECTURE i386)
set(qemu_cpu i386)
include("${CMAKE_CURRENT_LIST_DIR}/debian-linux-cross.cmake")
