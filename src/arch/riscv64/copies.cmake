# The copies of the loop that 64-bit RISC-V builds, in the order pow prefers
# them. Their declarations come from these lines, and the table of pow.inc
# beside this file, which chooses among them, must have a row for each, in
# this order, or it does not compile. cmake/LoopCopies.cmake tells what each
# argument does, and how many partial products a copy needs.

power_check_copies(POWER_BUILDS_RVV_COPY POWER_HAS_RVV_COPY)

# Where the compiler builds copies for the vector extension
# (src/pow_copies_built.hpp), its instructions work on groups of registers: four products
# in groups of four (GCC) or eight (Clang) registers, each instruction as
# many lanes as SiFive's X280 and P670 multiply in several cycles, which
# covers the multiplication's latency. GCC builds vectors of the least
# length that -march promises, which for RVV 1.0 is 128 bits: the X280's
# 512-bit vectors want a copy of their own, which runs only where vectors
# are at least that long. Clang builds the loop for any length either way.
if(POWER_BUILDS_RVV_COPY)
  set(rvv_groups "$<${gnu}:-mrvv-max-lmul=m4>" "$<${clang}:SHELL:-mllvm -riscv-v-register-bit-width-lmul=8>")
  power_add_copy(rvv512 4 WIDEST_MULTIPLY_BYTES 64 -march=rv64gcv_zvl512b ${rvv_groups})
  power_add_copy(rvv 4 WIDEST_MULTIPLY_BYTES 16 -march=rv64gcv ${rvv_groups})
endif()
# The in-order cores (Rocket, SiFive's U54 and S51) cannot overlap the
# loop's counter and branch with the multiplications, so the loop is made
# long enough to hide them.
power_add_copy(baseline 8 WIDEST_MULTIPLY_BYTES 4 UNROLLED_BODIES 128)
