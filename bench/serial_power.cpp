#include "serial_power.hpp"

#include <cstdint>

// This file is compiled with vectorisation and unrolling turned off.
std::int32_t serial_power(std::int32_t base, std::int32_t exponent) {
  std::uint32_t accumulator = 1;
  for (std::int64_t counter = 1; counter <= exponent; ++counter) {
    accumulator *= static_cast<std::uint32_t>(base);
  }
  return static_cast<std::int32_t>(accumulator);
}
