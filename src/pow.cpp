#include "pow.hpp"

#include <cstdint>

// The product is the same in any order, so the compiler is free to spread the
// factors over vector lanes and several accumulators; on x86-64, GCC builds
// the loop once for AVX2 and once for the baseline, and the dynamic loader
// picks the one this CPU can run. Clang 14 calls such a function wrongly from
// other files, so it (like any other compiler) builds the portable loop alone.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__) && defined(__GLIBC__) && \
    !defined(POWER_BASELINE_ONLY)
#define POWER_CPU_VARIANTS [[gnu::target_clones("avx2", "default")]]
#else
#define POWER_CPU_VARIANTS
#endif

POWER_CPU_VARIANTS std::int32_t pow(std::int32_t base, std::int32_t exponent) {
  std::uint32_t accumulator = 1;
  // 64 bits wide, so that the counter can pass the largest exponent.
  for (std::int64_t counter = 1; counter <= exponent; ++counter) {
    accumulator *= static_cast<std::uint32_t>(base);
  }
  return static_cast<std::int32_t>(accumulator);
}
