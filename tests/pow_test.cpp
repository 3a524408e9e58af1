#include "pow.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <limits>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "pow_copies.hpp"

#if POWER_HAS_X86_COPIES
#include <cpuid.h>
#endif
#if POWER_HAS_NEON_COPY || POWER_HAS_VECTOR_COPY || POWER_HAS_SVE512_COPY || POWER_HAS_RVV_COPY
#include <sys/auxv.h>
#endif

// Found by GoogleTest next to PowCopy, in the global namespace.
void PrintTo(const PowCopy& copy, std::ostream* out) { *out << copy.name; }

namespace {

constexpr std::int32_t max = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t min = std::numeric_limits<std::int32_t>::min();

struct Case {
  std::int32_t base;
  std::int32_t exponent;
  std::int32_t expected;
};

constexpr auto cases = std::to_array<Case>({
    {2, 10, 1024},
    {-2, 3, -8},
    {-3, 3, -27},
    {-1, 7, -1},
    {-1, 8, 1},
    {7, 1, 7},
    {1, max, 1},
    {0, 0, 1},
    {0, 5, 0},
    {5, 0, 1},
    {5, -3, 1},
    {0, -1, 1},
    {min, 0, 1},
    {max, min, 1},
    {2, 30, 1073741824},
    {2, 31, min},
    {2, 32, 0},
    {2, 33, 0},
    {10, 9, 1000000000},
    {10, 10, 1410065408},
    {3, 19, 1162261467},
    {3, 20, -808182895},
    {65536, 2, 0},
    {max, 2, 1},
    {min, 1, min},
    {min, 2, 0},
    // The largest exponent: the product of 2147483647 factors, wrapped.
    {3, max, -1431655765},
    {-1, max, -1},
    {2, max, 0},
    {max, max, max},
});

// `pow` as callers see it, beside every build of its loop: each is tested
// directly, so that a fault in one the dispatcher does not pick here still
// shows wherever the CPU can run it.
std::vector<PowCopy> powers_under_test() {
  const auto always = [](const CpuReading& /*cpu*/) { return true; };
  std::vector<PowCopy> powers = {{"pow", pow, always, always}};
  for (const PowCopy& copy : pow_copies()) {
    powers.push_back(copy);
  }
  return powers;
}

class Power : public testing::TestWithParam<PowCopy> {
 protected:
  void SetUp() override {
    if (!GetParam().runs_on(this_cpu())) {
      GTEST_SKIP() << "this CPU cannot run the " << GetParam().name << " copy";
    }
  }

  static std::int32_t power(std::int32_t base, std::int32_t exponent) {
    return GetParam().power(base, exponent);
  }
};

TEST_P(Power, KnownValues) {
  for (const Case& known : cases) {
    EXPECT_EQ(power(known.base, known.exponent), known.expected)
        << GetParam().name << "(" << known.base << ", " << known.exponent << ")";
  }
}

// Square-and-multiply in 64-bit arithmetic: a route to the same power modulo
// 2^32 that shares nothing with the repeated multiplication under test.
std::int32_t reference_power(std::int32_t base, std::int32_t exponent) {
  constexpr std::uint64_t low_32_bits = 0xFFFF'FFFF;
  std::uint64_t result = 1;
  std::uint64_t square = static_cast<std::uint32_t>(base);
  for (std::uint32_t remaining = exponent > 0 ? static_cast<std::uint32_t>(exponent) : 0;
       remaining != 0; remaining >>= 1U) {
    if ((remaining & 1U) != 0) {
      result = (result * square) & low_32_bits;
    }
    square = (square * square) & low_32_bits;
  }
  return static_cast<std::int32_t>(result);
}

TEST_P(Power, AgreesWithSquareAndMultiply) {
  // mt19937's output is fixed by the standard, so the seed gives the same
  // cases with every standard library.
  constexpr std::uint32_t seed = 20261222;
  std::mt19937 random(seed);
  const auto random_int32 = [&random] { return static_cast<std::int32_t>(random()); };

  std::vector<std::int32_t> bases = {min, min + 1, -65536, -3, -2, -1, 0, 1, 2, 3, 65535, max};
  for (int i = 0; i < 200; ++i) {
    bases.push_back(random_int32());
  }
  // Every short exponent, so that each way the vector lanes and partial
  // products can be left part full is met, and a few longer ones; then, for
  // fewer bases, exponents near the largest.
  std::vector<std::int32_t> exponents = {min, -1};
  for (std::int32_t exponent = 0; exponent <= 300; ++exponent) {
    exponents.push_back(exponent);
  }
  for (int i = 0; i < 3; ++i) {
    exponents.push_back(static_cast<std::int32_t>(random() % 100'000));
  }
  for (const std::int32_t base : bases) {
    for (const std::int32_t exponent : exponents) {
      ASSERT_EQ(power(base, exponent), reference_power(base, exponent))
          << GetParam().name << "(" << base << ", " << exponent << "), seed " << seed;
    }
  }
  for (const std::int32_t exponent :
       {max - 1, (max / 2) + 7, static_cast<std::int32_t>(random() >> 1U)}) {
    const std::int32_t base = random_int32();
    EXPECT_EQ(power(base, exponent), reference_power(base, exponent))
        << GetParam().name << "(" << base << ", " << exponent << "), seed " << seed;
  }
}

INSTANTIATE_TEST_SUITE_P(Builds, Power, testing::ValuesIn(powers_under_test()),
                         [](const testing::TestParamInfo<PowCopy>& test) {
                           return std::string(test.param.name);
                         });

#if POWER_HAS_X86_COPIES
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
#endif

// The copy that this CPU and its operating system call for, read with the
// cpuid and xgetbv instructions themselves, or from the kernel's report of
// the hardware, rather than with the checks that pow makes.
std::string copy_the_cpu_calls_for() {
#if POWER_HAS_X86_COPIES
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
#elif POWER_HAS_NEON_COPY
  // The NEON bit of the kernel's hardware capabilities.
  constexpr unsigned long neon = 1UL << 12U;
  return (getauxval(AT_HWCAP) & neon) != 0 ? "neon" : "baseline";
#elif POWER_HAS_VECTOR_COPY
  // The vector facility bit of the kernel's hardware capabilities.
  constexpr unsigned long vector_facility = 1UL << 11U;
  return (getauxval(AT_HWCAP) & vector_facility) != 0 ? "vector" : "baseline";
#elif POWER_HAS_SVE512_COPY
  // The SVE bit of the kernel's hardware capabilities; where it is set, the
  // vector length in bytes, from the CPU itself. Volatile, so that the
  // instruction is never run ahead of the check on a CPU without SVE.
  constexpr unsigned long sve = 1UL << 22U;
  std::uint64_t vector_bytes = 0;
  if ((getauxval(AT_HWCAP) & sve) != 0) {
    asm volatile(".arch_extension sve\n\trdvl %0, #1" : "=r"(vector_bytes));
  }
  return vector_bytes == 512 / 8 ? "sve512" : "baseline";
#elif POWER_HAS_RVV_COPY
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

// Which CPU this is, by CPUID's family and model numbers as Intel's and
// AMD's manuals combine them, so that an emulated row shows it ran the CPU
// it is named after; "" where the architecture has no such numbers.
std::string cpu_signature() {
#if POWER_HAS_X86_COPIES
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
#else
  return "";
#endif
}

// pow uses the fastest copy that the CPU runs. Under an emulated CPU the test
// is also told which copy that CPU must get.
TEST(Dispatch, ChoosesTheCopyTheCpuCallsFor) {
  EXPECT_EQ(chosen_pow_copy().name, copy_the_cpu_calls_for());
  if (const char* expected = std::getenv("POWER_EXPECTED_POW_COPY")) {
    EXPECT_EQ(chosen_pow_copy().name, std::string(expected));
    // What the emulated CPU's test looks for, so that an expectation lost on
    // the way fails there.
    if (chosen_pow_copy().name == std::string(expected)) {
      std::cout << "pow chose " << expected << ", as expected" << cpu_signature() << "\n";
    }
  }
}

}  // namespace
