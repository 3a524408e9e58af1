#include "cpu_calls_for.hpp"

#include <cpuid.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "pow_copies.hpp"

namespace {

// What CPUID gives for a leaf and subleaf.
struct CpuidLeaf {
  unsigned eax;
  unsigned ebx;
  unsigned ecx;
  unsigned edx;
};

CpuidLeaf cpuid(unsigned leaf, unsigned subleaf = 0) {
  CpuidLeaf registers{};
  __cpuid_count(leaf, subleaf, registers.eax, registers.ebx, registers.ecx, registers.edx);
  return registers;
}

// Whether the CPU is Intel's, and whether it is a Silvermont or Airmont core:
// read here with CPUID, and told apart by the model numbers as pow tells
// them, which CopyRule.X86ModelsWithSlowVectorMultiplication tests one by
// one.
X86Model read_model() {
  const CpuidLeaf leaf0 = cpuid(0);
  // The vendor's name comes in EBX, EDX and ECX, in that order.
  const std::array name = {leaf0.ebx, leaf0.edx, leaf0.ecx};
  std::string vendor(sizeof name, '\0');
  std::memcpy(vendor.data(), name.data(), sizeof name);
  return x86_model_from(vendor, cpuid(1).eax);
}

}  // namespace

std::string copy_the_cpu_calls_for() {
  const unsigned ecx = cpuid(1).ecx;
  const bool sse4_1 = (ecx & bit_SSE4_1) != 0;
  // The state components that the operating system saves on a task switch:
  // XMM and YMM for AVX2, and also the mask and ZMM registers for AVX-512.
  std::uint64_t saved_state = 0;
  if ((ecx & bit_OSXSAVE) != 0) {
    unsigned low = 0;
    unsigned high = 0;
    asm("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
    saved_state = (std::uint64_t{high} << 32U) | low;
  }
  constexpr std::uint64_t ymm_state = 0x06;
  constexpr std::uint64_t zmm_state = 0xE6;
  const X86Model model = read_model();
  const unsigned ebx = cpuid(7, 0).ebx;
  // What a row has glibc hide from the program (GLIBC_TUNABLES), which the
  // CPU itself still reports: "AVX512F", or "AVX512F,AVX2".
  const char* hidden_by_glibc = std::getenv("POWER_HIDDEN_BY_GLIBC");
  const std::string hidden = hidden_by_glibc != nullptr ? hidden_by_glibc : "";
  const bool avx512f_hidden = hidden.find("AVX512F") != std::string::npos;
  const bool avx2_hidden = hidden.find("AVX2") != std::string::npos;
  if ((ebx & bit_AVX512F) != 0 && (saved_state & zmm_state) == zmm_state && !avx512f_hidden) {
    return "avx512";
  }
  if ((ebx & bit_AVX2) != 0 && (saved_state & ymm_state) == ymm_state && !avx2_hidden) {
    return model.intel ? "avx2_intel" : "avx2";
  }
  if (model.slow_vector_multiplication) {
    return "scalar";
  }
  return sse4_1 ? "sse4_1" : "baseline";
}

std::string cpu_as_read() {
  const unsigned eax = cpuid(1).eax;
  unsigned family = (eax >> 8U) & 0xFU;
  unsigned model = (eax >> 4U) & 0xFU;
  if (family == 0xF) {
    family += (eax >> 20U) & 0xFFU;
  }
  if (family == 6 || family >= 0xF) {
    model |= ((eax >> 16U) & 0xFU) << 4U;
  }
  return ", on family " + std::to_string(family) + ", model " + std::to_string(model);
}
