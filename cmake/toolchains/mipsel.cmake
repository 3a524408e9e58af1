# Linux on 32-bit little-endian MIPS (Debian's mipsel).
set(CMAKE_SYSTEM_PROCESSOR mipsel)
set(POWER_DEBIAN_ARCHITECTURE mipsel)
include("${CMAKE_CURRENT_LIST_DIR}/debian-linux-cross.cmake")
