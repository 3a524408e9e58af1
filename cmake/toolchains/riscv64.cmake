# Linux on 64-bit RISC-V, RV64GC (Debian's riscv64).
set(CMAKE_SYSTEM_PROCESSOR riscv64)
set(POWER_DEBIAN_ARCHITECTURE riscv64)
include("${CMAKE_CURRENT_LIST_DIR}/debian-linux-cross.cmake")
