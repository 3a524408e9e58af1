#include "cpu_calls_for.hpp"

#include <sys/auxv.h>

#include <string>

#include "pow_copies_built.hpp"

namespace {

// The length of the CPU's vectors in bits, from the CSR vlenb (0xc22), where
// the kernel's hardware capabilities report the vector extension, V; 0 where
// they do not. Volatile, so that the CSR is never read ahead of the check.
unsigned long vector_bits() {
  constexpr unsigned long vector_extension = 1UL << 21U;
  unsigned long vector_bytes = 0;
  if ((getauxval(AT_HWCAP) & vector_extension) != 0) {
    asm volatile("csrr %0, 0xc22" : "=r"(vector_bytes));
  }
  return vector_bytes * 8;
}

}  // namespace

std::string copy_the_cpu_calls_for() {
#if POWER_HAS_RVV_COPY
  const unsigned long bits = vector_bits();
  if (bits == 0) {
    return "baseline";
  }
  return bits >= 512 ? "rvv512" : "rvv";
#else
  return "baseline";
#endif
}

std::string cpu_as_read() {
  const unsigned long bits = vector_bits();
  return bits == 0 ? R"(, reading "")"
                   : R"(, reading "v vector-bits=)" + std::to_string(bits) + R"(")";
}
