# Linux on aarch64 (Debian's arm64).
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(POWER_DEBIAN_ARCHITECTURE arm64)
include("${CMAKE_CURRENT_LIST_DIR}/debian-linux-cross.cmake")
