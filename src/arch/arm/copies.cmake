# The copies of the loop that 32-bit Arm builds, in the order pow prefers
# them. Their declarations come from these lines, and the table of pow.inc
# beside this file, which chooses among them, must have a row for each, in
# this order, or it does not compile. cmake/LoopCopies.cmake tells what each
# argument does, and how many partial products a copy needs.

power_add_copy(neon 8 WIDEST_MULTIPLY_BYTES 16 -mfpu=neon)
# The in-order cores (Cortex-A7, A8 and A53 in 32-bit mode) cannot overlap the loop's counter and branch
# with the multiplications, so the loop is made long enough to hide them.
power_add_copy(baseline 8 WIDEST_MULTIPLY_BYTES 4 UNROLLED_BODIES 128)
