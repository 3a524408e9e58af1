#include <cstdint>

#include "pow_loop.hpp"
#include "reference_powers.hpp"

// This file is compiled for AVX2, with 16 partial products.
std::int32_t limit_power(std::int32_t base, std::int32_t exponent) {
  return repeated_multiplication(base, exponent);
}
