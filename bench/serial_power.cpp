#include <cstdint>

#include "pow_loop.hpp"
#include "yardsticks.hpp"

// This file is compiled with vectorisation and unrolling turned off.
std::int32_t serial_power(std::int32_t base, std::int32_t exponent) {
  return repeated_multiplication(base, exponent);
}
