#include <cstdint>

#include "pow_copies.hpp"
#include "pow_loop.hpp"

// Built once for each copy that the architecture's copies.cmake lists, with that copy's
// instruction set and partial products for the whole file, and named there
// by POWER_COPY_FUNCTION.
std::int32_t POWER_COPY_FUNCTION(std::int32_t base, std::int32_t exponent) {
  return repeated_multiplication(base, exponent);
}
