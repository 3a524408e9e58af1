# Linux on 64-bit little-endian POWER, POWER8 and later (Debian's ppc64el).
set(CMAKE_SYSTEM_PROCESSOR ppc64le)
set(POWER_DEBIAN_ARCHITECTURE ppc64el)
set(triplet powerpc64le-linux-gnu)
include("${CMAKE_CURRENT_LIST_DIR}/debian-linux-cross.cmake")
