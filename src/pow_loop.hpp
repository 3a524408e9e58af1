#pragma once

#include <cstdint>

#if defined(__GNUC__) || defined(__clang__)
#define POWER_ALWAYS_INLINE [[gnu::always_inline]]
#else
#define POWER_ALWAYS_INLINE
#endif

// The type the product is kept in. Its low 32 bits are the product modulo
// 2^32 whatever its width, so a wider one changes no result. 64-bit RISC-V
// without vectors keeps a 32-bit value sign-extended in a 64-bit register,
// and GCC then makes no partial products of it; of a 64-bit one it does.
#if defined(__riscv) && __riscv_xlen == 64 && !defined(__riscv_vector)
using PowerAccumulator = std::uint64_t;
#else
using PowerAccumulator = std::uint32_t;
#endif

// The loop of `pow`, with its contract (pow.hpp). Static and always inlined, so
// that every copy is compiled for its caller's instruction set and its file's
// partial products, and no two files' builds of it can be merged at link time.
POWER_ALWAYS_INLINE static inline std::int32_t repeated_multiplication(std::int32_t base,
                                                                       std::int32_t exponent) {
  PowerAccumulator accumulator = 1;
  // 64 bits wide, so that the counter can pass the largest exponent.
  for (std::int64_t counter = 1; counter <= exponent; ++counter) {
    accumulator *= static_cast<std::uint32_t>(base);
  }
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(accumulator));
}
