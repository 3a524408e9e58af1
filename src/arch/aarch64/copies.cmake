# The copies of the loop that aarch64 builds, in the order pow prefers
# them. Their declarations come from these lines, and the table of pow.inc
# beside this file, which chooses among them, must have a row for each, in
# this order, or it does not compile. cmake/LoopCopies.cmake tells what each
# argument does, and how many partial products a copy needs.

# A64FX's SVE vectors are 512 bits wide, and it multiplies them in 9 cycles
# on each of two pipes: 18 products in flight. The copy is built for that
# vector length alone, which its check asks of the CPU. GCC keeps a fully
# predicated SVE loop to one chain, and its tuning for A64FX does not
# unroll a vectorised loop; with a separate last pass, its tuning for the
# 512-bit Neoverse cores unrolls it to 8 vectors, GCC's most.
set(gcc_sve_unrolling --param=vect-partial-vector-usage=0 -mtune=neoverse-512tvb
                      --param=aarch64-vect-unroll-limit=16)
power_add_copy(sve512 18 WIDEST_MULTIPLY_BYTES 64 -march=armv8.2-a+sve -msve-vector-bits=512
               "$<${gnu}:${gcc_sve_unrolling}>")
# As many partial products as NEON's 32 registers hold beside the base
# (src/arch/generic/copies.cmake gives POWER's VSX the same). The in-order
# Cortex-A53, A55, A510 and A520 cannot overlap the loop's counter and
# branch with the multiplications, and A510's and A520's taken branch
# costs as much as several of them, so the loop is made long enough to
# hide them.
power_add_copy(baseline 31 WIDEST_MULTIPLY_BYTES 16 UNROLLED_BODIES 512)
