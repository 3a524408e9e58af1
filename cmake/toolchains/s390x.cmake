# Linux on s390x, a big-endian CPU.
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(POWER_DEBIAN_ARCHITECTURE s390x)
include("${CMAKE_CURRENT_LIST_DIR}/debian-linux-cross.cmake")
