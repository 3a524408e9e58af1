#include "cpu_calls_for.hpp"

#include <sys/auxv.h>

#include <string>

#include "pow_copies_built.hpp"

std::string copy_the_cpu_calls_for() {
#if POWER_HAS_RVV_COPY
  // The bit of the vector extension, V, in the kernel's hardware
  // capabilities; where it is set, the vector length in bytes, from the CSR
  // vlenb (0xc22). Volatile, so that the CSR is never read ahead of the check.
  constexpr unsigned long vector_extension = 1UL << 21U;
  if ((getauxval(AT_HWCAP) & vector_extension) == 0) {
    return "baseline";
  }
  unsigned long vector_bytes = 0;
  asm volatile("csrr %0, 0xc22" : "=r"(vector_bytes));
  return vector_bytes >= 512 / 8 ? "rvv512" : "rvv";
#else
  return "baseline";
#endif
}

std::string cpu_signature() { return ""; }
