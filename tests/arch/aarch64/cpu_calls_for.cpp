#include "cpu_calls_for.hpp"

#include <sys/auxv.h>

#include <cstdint>
#include <string>

std::string copy_the_cpu_calls_for() {
  // The SVE bit of the kernel's hardware capabilities; where it is set, the
  // vector length in bytes, from the CPU itself. Volatile, so that the
  // instruction is never run ahead of the check on a CPU without SVE.
  constexpr unsigned long sve = 1UL << 22U;
  std::uint64_t vector_bytes = 0;
  if ((getauxval(AT_HWCAP) & sve) != 0) {
    asm volatile(".arch_extension sve\n\trdvl %0, #1" : "=r"(vector_bytes));
  }
  return vector_bytes == 512 / 8 ? "sve512" : "baseline";
}

std::string cpu_signature() { return ""; }
