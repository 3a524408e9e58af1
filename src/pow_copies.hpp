#pragma once

#include <cstdint>
#include <span>

// Which copies of the loop this build has beside the baseline: those for the
// vector units that the architecture's baseline does not assume, built by
// GCC and Clang, each for its own instruction set. Macros, as the code that
// only such a build can compile needs them in #if, and cmake/LoopCopies.cmake reads
// them to know which copies to build.
// NOLINTBEGIN(cppcoreguidelines-macro-usage)
#if (defined(__GNUC__) || defined(__clang__)) && (defined(__x86_64__) || defined(__i386__))
#define POWER_HAS_X86_COPIES 1
#else
#define POWER_HAS_X86_COPIES 0
#endif
#if (defined(__GNUC__) || defined(__clang__)) && defined(__arm__) && __ARM_ARCH >= 7 && \
    defined(__linux__)
#define POWER_HAS_NEON_COPY 1
#else
#define POWER_HAS_NEON_COPY 0
#endif
#if (defined(__GNUC__) || defined(__clang__)) && defined(__s390x__) && defined(__linux__)
#define POWER_HAS_VECTOR_COPY 1
#else
#define POWER_HAS_VECTOR_COPY 0
#endif
#if (defined(__GNUC__) || defined(__clang__)) && defined(__aarch64__) && defined(__linux__)
#define POWER_HAS_SVE512_COPY 1
#else
#define POWER_HAS_SVE512_COPY 0
#endif
// Clang vectorises the loop for RISC-V's vector extension, RVV 1.0, from
// version 17 on; GCC 12 cannot.
#if defined(__clang__) && __clang_major__ >= 17 && defined(__riscv) && __riscv_xlen == 64 && \
    defined(__linux__)
#define POWER_HAS_RVV_COPY 1
#else
#define POWER_HAS_RVV_COPY 0
#endif
// NOLINTEND(cppcoreguidelines-macro-usage)

// One build of the power function's loop. Every copy computes the same value
// as `pow`.
struct PowCopy {
  const char* name;
  std::int32_t (*power)(std::int32_t base, std::int32_t exponent);
  // Whether this CPU, with its operating system, can execute the copy.
  bool (*runs_here)();
  // Whether it also is worth running here: a copy whose vector
  // multiplication is slower on this CPU than its scalar one is not, nor
  // one tuned for another vendor's CPUs.
  bool (*suits_here)();
};

// The copies of the loop in this program, in the order `pow` prefers them.
// The last one suits every CPU of the architecture.
std::span<const PowCopy> pow_copies();

// The copy that `pow` uses: the first one that suits this CPU, chosen on the
// first call and kept for the rest of the process.
const PowCopy& chosen_pow_copy();

// The copies, each built from src/pow_copy.cpp for its instruction set.
std::int32_t pow_avx512(std::int32_t base, std::int32_t exponent);
std::int32_t pow_avx2_intel(std::int32_t base, std::int32_t exponent);
std::int32_t pow_avx2(std::int32_t base, std::int32_t exponent);
std::int32_t pow_sse4_1(std::int32_t base, std::int32_t exponent);
std::int32_t pow_neon(std::int32_t base, std::int32_t exponent);
std::int32_t pow_vector(std::int32_t base, std::int32_t exponent);
std::int32_t pow_sve512(std::int32_t base, std::int32_t exponent);
std::int32_t pow_rvv(std::int32_t base, std::int32_t exponent);
std::int32_t pow_baseline(std::int32_t base, std::int32_t exponent);
std::int32_t pow_scalar(std::int32_t base, std::int32_t exponent);
