# Linux on 64-bit little-endian MIPS, the n64 ABI (Debian's mips64el).
set(CMAKE_SYSTEM_PROCESSOR mips64el)
set(POWER_DEBIAN_ARCHITECTURE mips64el)
set(triplet mips64el-linux-gnuabi64)
include("${CMAKE_CURRENT_LIST_DIR}/debian-linux-cross.cmake")
