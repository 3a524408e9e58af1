# The copies of the loop that this architecture builds, in the order pow
# prefers them. Their declarations come from these lines, and the table of
# src/pow.cpp, which chooses among them, must have a row for each, in this
# order, or it does not compile. cmake/LoopCopies.cmake tells what each
# argument does.
#
# A copy needs as many partial products as the CPU that runs it with the
# longest multiplication needs: its latency times the multiplications it
# starts per cycle. More than the registers hold are kept in memory, where
# each step of their chain waits for a store to reach a load. Fewer
# accumulators than copies of the body make longer chains, which a long
# enough loop still hides. bench/README.md gives each CPU model's figures.
if(POWER_BUILDS_X86_COPIES)
  # Intel's vpmulld takes 10 cycles and starts one a cycle, so its copies
  # keep 16 (GCC unrolls by powers of two), two of them in memory; AMD's
  # takes 3 or 4 and starts two, so its copies keep 8 in registers. 32-bit
  # x86 keeps seven chains, as many as its eight vector registers hold beside
  # the base: unrolled 16 times, two chains take three of each iteration's
  # multiplications, and 128 times even them out. The scalar copy is for
  # Silvermont and Airmont, which cannot overlap the loop's counter and
  # branch with the multiplications. x86's baseline, SSE2, multiplies no
  # 32-bit lanes, so its widest multiplication is the scalar one.
  set(unrolling)
  if(POWER_TARGETS_32_BIT_X86)
    set(long_latency_products 7)
    set(products 7)
    set(unrolling UNROLLED_BODIES 128)
  else()
    set(long_latency_products 16)
    set(products 8)
  endif()
  power_add_copy(avx512 ${long_latency_products} MULTIPLIES 64 ${unrolling} -mavx512f)
  power_add_copy(avx2_intel ${long_latency_products} MULTIPLIES 32 ${unrolling} -mavx2)
  power_add_copy(avx2 ${products} MULTIPLIES 32 ${unrolling} -mavx2)
  power_add_copy(sse4_1 ${products} MULTIPLIES 16 ${unrolling} -msse4.1)
  power_add_copy(baseline ${products} MULTIPLIES 4 ${unrolling})
  power_add_copy(scalar ${products} MULTIPLIES 4 UNROLLED_BODIES 128 ${power_no_vectorisation})
elseif(POWER_TARGETS_32_VECTOR_REGISTERS)
  # A64FX's SVE vectors are 512 bits wide, and it multiplies them in 9 cycles
  # on each of two pipes: 18 products in flight. The copy is built for that
  # vector length alone, which its check asks of the CPU. GCC keeps a fully
  # predicated SVE loop to one chain, and its tuning for A64FX does not
  # unroll a vectorised loop; with a separate last pass, its tuning for the
  # 512-bit Neoverse cores unrolls it to 8 vectors, GCC's most.
  if(POWER_BUILDS_SVE512_COPY)
    set(gcc_sve_unrolling --param=vect-partial-vector-usage=0 -mtune=neoverse-512tvb
                          --param=aarch64-vect-unroll-limit=16)
    power_add_copy(sve512 18 MULTIPLIES 64 -march=armv8.2-a+sve -msve-vector-bits=512
                   "$<${gnu}:${gcc_sve_unrolling}>")
  endif()
  # As many partial products as the vector registers hold beside the base:
  # POWER10 starts four 7-cycle multiplications a cycle. The in-order
  # Cortex-A53, A55, A510 and A520 cannot overlap the loop's counter and
  # branch with the multiplications, and A510's and A520's taken branch
  # costs as much as several of them, so the loop is made long enough to
  # hide them.
  power_add_copy(baseline 31 MULTIPLIES 16 UNROLLED_BODIES 512)
elseif(POWER_BUILDS_VECTOR_COPY)
  power_add_copy(vector 16 MULTIPLIES 16 -march=z13)
  # Without the vector facility, z196 and zEC12 start two 6-cycle
  # multiplications a cycle: 12 chains are wanted, and the sixteen
  # general-purpose registers hold 11 beside the base and the counter.
  power_add_copy(baseline 11 MULTIPLIES 4 UNROLLED_BODIES 64)
else()
  if(POWER_BUILDS_NEON_COPY)
    power_add_copy(neon 8 MULTIPLIES 16 -mfpu=neon)
  endif()
  # RISC-V's vector instructions work on groups of registers: four products
  # in groups of four (GCC) or eight (Clang) registers, each instruction as
  # many lanes as SiFive's X280 and P670 multiply in several cycles, which
  # covers the multiplication's latency. GCC builds vectors of the least
  # length that -march promises, which for RVV 1.0 is 128 bits: the X280's
  # 512-bit vectors want a copy of their own, which runs only where vectors
  # are at least that long. Clang builds the loop for any length either way.
  if(POWER_BUILDS_RVV_COPY)
    set(rvv_groups "$<${gnu}:-mrvv-max-lmul=m4>" "$<${clang}:SHELL:-mllvm -riscv-v-register-bit-width-lmul=8>")
    power_add_copy(rvv512 4 MULTIPLIES 64 -march=rv64gcv_zvl512b ${rvv_groups})
    power_add_copy(rvv 4 MULTIPLIES 16 -march=rv64gcv ${rvv_groups})
  endif()
  # The in-order RISC-V cores (Rocket, SiFive's U54 and S51) cannot overlap
  # the loop's counter and branch with the multiplications, so the loop is
  # made long enough to hide them.
  power_add_copy(baseline 8 MULTIPLIES 4 UNROLLED_BODIES 128)
endif()
