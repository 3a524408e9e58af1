#pragma once

#include <cstdint>

#if defined(__GNUC__) || defined(__clang__)
#define POWER_ALWAYS_INLINE [[gnu::always_inline]]
#else
#define POWER_ALWAYS_INLINE
#endif

// The loop of `pow`, with its contract (pow.hpp). Static and always inlined, so
// that every copy is compiled for its caller's instruction set and its file's
// partial products, and no two files' builds of it can be merged at link time.
POWER_ALWAYS_INLINE static inline std::int32_t repeated_multiplication(std::int32_t base,
                                                                       std::int32_t exponent) {
  std::uint32_t accumulator = 1;
  // 64 bits wide, so that the counter can pass the largest exponent.
  for (std::int64_t counter = 1; counter <= exponent; ++counter) {
    accumulator *= static_cast<std::uint32_t>(base);
  }
  return static_cast<std::int32_t>(accumulator);
}
