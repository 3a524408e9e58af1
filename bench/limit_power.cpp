#include <cstdint>

#include "pow_loop.hpp"

// Built once for each instruction set and number of partial products that
// bench/CMakeLists.txt lists, with the instruction set's compiler option for
// the whole file, and named there by POWER_LIMIT_FUNCTION.
std::int32_t POWER_LIMIT_FUNCTION(std::int32_t base, std::int32_t exponent) {
  return repeated_multiplication(base, exponent);
}
