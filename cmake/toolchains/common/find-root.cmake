# Included by a cross toolchain file after it sets CMAKE_FIND_ROOT_PATH to
# the cross compiler's folder for its target: libraries, headers and
# packages come from there, and the programs the build runs are this
# machine's.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
