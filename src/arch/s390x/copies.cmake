# The copies of the loop that s390x builds, in the order pow prefers
# them. Their declarations come from these lines, and the table of pow.inc
# beside this file, which chooses among them, must have a row for each, in
# this order, or it does not compile. cmake/LoopCopies.cmake tells what each
# argument does, and how many partial products a copy needs.

power_add_copy(vector 16 WIDEST_MULTIPLY_BYTES 16 -march=z13)
# Without the vector facility, z196 and zEC12 start two 6-cycle
# multiplications a cycle: 12 chains are wanted, and the sixteen
# general-purpose registers hold 11 beside the base and the counter.
power_add_copy(baseline 11 WIDEST_MULTIPLY_BYTES 4 UNROLLED_BODIES 64)
