#include "cpu_calls_for.hpp"

#include <sys/auxv.h>

#include <cstdint>
#include <string>

namespace {

// The length of the CPU's SVE vectors in bits, from the CPU itself, where the
// kernel's hardware capabilities report SVE; 0 where they do not. Volatile,
// so that the instruction is never run ahead of the check on a CPU without
// SVE.
std::uint64_t sve_vector_bits() {
  constexpr unsigned long sve = 1UL << 22U;
  std::uint64_t vector_bytes = 0;
  if ((getauxval(AT_HWCAP) & sve) != 0) {
    asm volatile(".arch_extension sve\n\trdvl %0, #1" : "=r"(vector_bytes));
  }
  return vector_bytes * 8;
}

}  // namespace

std::string copy_the_cpu_calls_for() { return sve_vector_bits() == 512 ? "sve512" : "baseline"; }

std::string cpu_as_read() {
  const std::uint64_t bits = sve_vector_bits();
  return bits == 0 ? R"(, reading "")"
                   : R"(, reading "sve vector-bits=)" + std::to_string(bits) + R"(")";
}
