# Linux on 64-bit little-endian MIPS, the n64 ABI.
set(CMAKE_SYSTEM_PROCESSOR mips64el)
set(triplet mips64el-linux-gnuabi64)
include("${CMAKE_CURRENT_LIST_DIR}/common/debian-linux.cmake")
