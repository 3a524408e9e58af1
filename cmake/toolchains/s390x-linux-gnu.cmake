# Linux on s390x, a big-endian CPU.
set(CMAKE_SYSTEM_PROCESSOR s390x)
include("${CMAKE_CURRENT_LIST_DIR}/debian-linux-cross.cmake")
