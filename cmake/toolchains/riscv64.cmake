# Linux on 64-bit RISC-V, RV64GC.
set(CMAKE_SYSTEM_PROCESSOR riscv64)
set(triplet riscv64-linux-gnu)
include("${CMAKE_CURRENT_LIST_DIR}/common/debian-linux.cmake")
