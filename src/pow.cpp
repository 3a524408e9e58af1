#include "pow.hpp"

#include <cstdint>

std::int32_t pow(std::int32_t base, std::int32_t exponent) {
  std::uint32_t accumulator = 1;
  // 64 bits wide, so that the counter can pass the largest exponent.
  for (std::int64_t counter = 1; counter <= exponent; ++counter) {
    accumulator *= static_cast<std::uint32_t>(base);
  }
  return static_cast<std::int32_t>(accumulator);
}
