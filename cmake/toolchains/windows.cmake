# 64-bit Windows with Debian's mingw-w64 cross compiler (posix threads),
# linked statically so that the programs need no DLL beyond Windows' own, and
# run by Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

# C too, for GoogleTest's project, which enables it.
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)

set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
include("${CMAKE_CURRENT_LIST_DIR}/common/find-root.cmake")
set(CMAKE_CROSSCOMPILING_EMULATOR wine)
