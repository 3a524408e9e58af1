# Linux on 64-bit little-endian POWER, POWER8 and later.
set(CMAKE_SYSTEM_PROCESSOR ppc64le)
set(triplet powerpc64le-linux-gnu)
include("${CMAKE_CURRENT_LIST_DIR}/common/debian-linux.cmake")
