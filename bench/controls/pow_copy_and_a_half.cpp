#include <cstdint>

#include "pow_copies.hpp"
#include "pow_loop.hpp"

// A control of the speed check (cmake/LoopCopies.cmake): the copy's loop,
// then the loop again over half the exponent, whose product is added times
// a zero that the compiler cannot see. One and a half times the copy's work
// on any CPU, with the copy's own options and partial products, which the
// check must find too slow.
std::int32_t POWER_COPY_FUNCTION(std::int32_t base, std::int32_t exponent) {
  const volatile std::int32_t zero = 0;
  return repeated_multiplication(base, exponent) +
         (zero * repeated_multiplication(base, exponent / 2));
}
