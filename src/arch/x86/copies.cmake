# The copies of the loop that x86 builds, in the order pow prefers
# them. Their declarations come from these lines, and the table of pow.inc
# beside this file, which chooses among them, must have a row for each, in
# this order, or it does not compile. cmake/LoopCopies.cmake tells what each
# argument does, and how many partial products a copy needs.

# Intel's vpmulld takes 10 cycles and starts one a cycle, so its copies
# keep 16 (GCC unrolls by powers of two), two of them in memory; AMD's
# takes 3 or 4 and starts two, so its copies keep 8 in registers. 32-bit
# x86 keeps seven chains, as many as its eight vector registers hold beside
# the base: unrolled 16 times, two chains take three of each iteration's
# multiplications, and 128 times even them out. The scalar copy is for
# Silvermont and Airmont, which cannot overlap the loop's counter and
# branch with the multiplications. x86-64's baseline, SSE2, multiplies no
# 32-bit lanes, and 32-bit x86's has no vector unit at all, so the widest
# multiplication of either is the scalar one.
check_cxx_symbol_exists(__i386__ cstdint POWER_TARGETS_32_BIT_X86)
set(unrolling)
if(POWER_TARGETS_32_BIT_X86)
  set(long_latency_products 7)
  set(products 7)
  set(unrolling UNROLLED_BODIES 128)
else()
  set(long_latency_products 16)
  set(products 8)
endif()
power_add_copy(avx512 ${long_latency_products} WIDEST_MULTIPLY_BYTES 64 ${unrolling} -mavx512f)
power_add_copy(avx2_intel ${long_latency_products} WIDEST_MULTIPLY_BYTES 32 ${unrolling} -mavx2)
power_add_copy(avx2 ${products} WIDEST_MULTIPLY_BYTES 32 ${unrolling} -mavx2)
power_add_copy(sse4_1 ${products} WIDEST_MULTIPLY_BYTES 16 ${unrolling} -msse4.1)
power_add_copy(baseline ${products} WIDEST_MULTIPLY_BYTES 4 ${unrolling})
power_add_copy(scalar ${products} WIDEST_MULTIPLY_BYTES 4 UNROLLED_BODIES 128 ${power_no_vectorisation})
