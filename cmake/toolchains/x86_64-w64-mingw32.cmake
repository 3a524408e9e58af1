# 64-bit Windows with Debian's mingw-w64 cross compiler (posix threads),
# linked statically so that the program needs no DLL beyond Windows' own, and
# run by Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)

set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# A Wine prefix of this build's own, quiet, and without the components that
# would only slow its creation.
set(POWER_WINE_ENVIRONMENT "WINEPREFIX=${CMAKE_BINARY_DIR}/wine" WINEDEBUG=-all
                           "WINEDLLOVERRIDES=mscoree,mshtml,winemenubuilder.exe=d")
set(CMAKE_CROSSCOMPILING_EMULATOR env ${POWER_WINE_ENVIRONMENT} wine)
