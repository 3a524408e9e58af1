# The one copy of the loop that every other architecture builds, the
# baseline. Its declaration comes from this line, and the table of pow.inc
# beside this file must have its row, or it does not compile.
# cmake/LoopCopies.cmake tells what each argument does, and how many partial
# products a copy needs.

# A baseline with 32 vector registers, POWER's VSX (little-endian ppc64
# and POWER8 on) or aarch64's NEON outside Linux, keeps as many partial
# products as they hold beside the base: POWER10 starts four 7-cycle
# multiplications a cycle. Big-endian ppc64's baseline has no VSX.
check_cxx_source_compiles(
  "#if !defined(__aarch64__) && !(defined(__powerpc64__) && defined(__VSX__))\n#error\n#endif\nint main() {}"
  POWER_BASELINE_HAS_32_VECTOR_REGISTERS)
if(POWER_BASELINE_HAS_32_VECTOR_REGISTERS)
  power_add_copy(baseline 31 WIDEST_MULTIPLY_BYTES 16 UNROLLED_BODIES 512)
else()
  # The in-order cores of the rest (MIPS's, ARMv5's) cannot overlap the
  # loop's counter and branch with the multiplications, so the loop is made
  # long enough to hide them.
  power_add_copy(baseline 8 WIDEST_MULTIPLY_BYTES 4 UNROLLED_BODIES 128)
endif()
