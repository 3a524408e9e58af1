#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "copy_rule_support.hpp"
#include "cpu_table.hpp"
#include "pow_copies.hpp"

// x86's reading of a CPU's registers, and its rules where the table of CPUs
// (cpus.txt) cannot show them. The bits are written out from the vendors'
// manuals, not taken from the code under test.
namespace {

// CPUID leaf 1's ECX, leaf 7's EBX, and XCR0's register states.
constexpr std::uint32_t sse4_1 = 1U << 19U;
constexpr std::uint32_t osxsave = 1U << 27U;
constexpr std::uint32_t avx2 = 1U << 5U;
constexpr std::uint32_t avx512f = 1U << 16U;
constexpr std::uint64_t x87_state = 0x01;
constexpr std::uint64_t sse_state = 0x02;
constexpr std::uint64_t ymm_state = 0x04;
constexpr std::uint64_t opmask_state = 0x20;
constexpr std::uint64_t zmm_high_half_state = 0x40;
constexpr std::uint64_t zmm_16_to_31_state = 0x80;
constexpr std::uint64_t avx2_states = x87_state | sse_state | ymm_state;
constexpr std::uint64_t avx512_states =
    avx2_states | opmask_state | zmm_high_half_state | zmm_16_to_31_state;

struct FeaturesRow {
  const char* cpu;
  std::uint32_t leaf1_ecx;
  std::uint32_t leaf7_ebx;
  std::uint64_t saved_states;
  X86Features expected;
};

TEST(CopyRule, X86FeaturesCountOnlyWhereTheSystemSavesTheirRegisters) {
  const auto rows = std::to_array<FeaturesRow>({
      {"no SSE4.1", 0, 0, 0, {false, false, false}},
      {"SSE4.1", sse4_1, 0, 0, {true, false, false}},
      {"AVX2", sse4_1 | osxsave, avx2, avx2_states, {true, true, false}},
      {"AVX2, system without XSAVE", sse4_1, avx2, avx512_states, {true, false, false}},
      {"AVX2, YMM not saved", sse4_1 | osxsave, avx2, x87_state | sse_state, {true, false, false}},
      {"AVX2, XMM not saved", sse4_1 | osxsave, avx2, x87_state | ymm_state, {true, false, false}},
      {"AVX-512", sse4_1 | osxsave, avx2 | avx512f, avx512_states, {true, true, true}},
      {"AVX-512, only YMM saved",
       sse4_1 | osxsave,
       avx2 | avx512f,
       avx2_states,
       {true, true, false}},
      {"AVX-512, mask registers not saved",
       sse4_1 | osxsave,
       avx2 | avx512f,
       avx512_states & ~opmask_state,
       {true, true, false}},
      {"AVX-512, ZMM's upper halves not saved",
       sse4_1 | osxsave,
       avx2 | avx512f,
       avx512_states & ~zmm_high_half_state,
       {true, true, false}},
      {"AVX-512, ZMM16 to 31 not saved",
       sse4_1 | osxsave,
       avx2 | avx512f,
       avx512_states & ~zmm_16_to_31_state,
       {true, true, false}},
  });
  for (const FeaturesRow& row : rows) {
    const X86Features features = x86_features_from(row.leaf1_ecx, row.leaf7_ebx, row.saved_states);
    EXPECT_EQ(features.sse4_1, row.expected.sse4_1) << row.cpu;
    EXPECT_EQ(features.avx2, row.expected.avx2) << row.cpu;
    EXPECT_EQ(features.avx512f, row.expected.avx512f) << row.cpu;
  }
}

// CPUID leaf 1's EAX for a family below 15: the model's low four bits in bits
// 4 to 7, its high four in 16 to 19.
constexpr std::uint32_t signature(std::uint32_t family, std::uint32_t model) {
  return (family << 8U) | ((model & 0xFU) << 4U) | ((model >> 4U) << 16U);
}

struct ModelRow {
  const char* cpu;
  const char* vendor;
  std::uint32_t signature;
  X86Model expected;
};

// The neighbours of the table's CPUs (cpus.txt) by family and model.
TEST(CopyRule, X86ModelsWithSlowVectorMultiplication) {
  const auto rows = std::to_array<ModelRow>({
      {"Saltwell", "GenuineIntel", signature(6, 0x36), {true, false}},
      {"Goldmont", "GenuineIntel", signature(6, 0x5C), {true, false}},
      {"Skylake", "GenuineIntel", signature(6, 0x5E), {true, false}},
      {"Netburst with Silvermont's model bits",
       "GenuineIntel",
       (15U << 8U) | (7U << 4U) | (3U << 16U),
       {true, false}},
      {"AMD with Silvermont's family and model",
       "AuthenticAMD",
       signature(6, 0x37),
       {false, false}},
      {"Zen 5", "AuthenticAMD", (15U << 8U) | (11U << 20U) | (2U << 4U), {false, false}},
  });
  for (const ModelRow& row : rows) {
    const X86Model model = x86_model_from(row.vendor, row.signature);
    EXPECT_EQ(model.intel, row.expected.intel) << row.cpu;
    EXPECT_EQ(model.slow_vector_multiplication, row.expected.slow_vector_multiplication) << row.cpu;
  }
}

// A family and model as CPUID leaf 1's EAX gives them, for any family: the
// family above 15 in bits 20 to 27.
constexpr std::uint32_t any_family_signature(std::uint32_t family, std::uint32_t model) {
  constexpr std::uint32_t extended = 15;
  return family < extended ? signature(family, model)
                           : signature(extended, model) | ((family - extended) << 20U);
}

// What the table says the rule reads of each emulated CPU's model is what
// pow makes of the vendor and the family and model that the row checks the
// emulator gives; each CPU that the table does not call Intel's is AMD's.
TEST(CopyRule, X86ModelOfEachEmulatedCpuOfTheTable) {
  for (const CpuTableRow& row : cpu_table()) {
    if (row.family == 0) {
      continue;
    }
    const X86Model described = described_cpu(words_of(row.reads)).model();
    const X86Model read = x86_model_from(described.intel ? "GenuineIntel" : "AuthenticAMD",
                                         any_family_signature(row.family, row.model));
    EXPECT_EQ(read.intel, described.intel) << row.cpu;
    EXPECT_EQ(read.slow_vector_multiplication, described.slow_vector_multiplication) << row.cpu;
  }
}

// Asking the model costs CPUID's trap on a virtual machine, so a choice that
// does not depend on it must not ask.
X86Model model_not_needed() {
  ADD_FAILURE() << "the model was read for a choice that does not depend on it";
  return {};
}

TEST(CopyRule, X86ChoiceOfAvx512ReadsNoModel) {
  EXPECT_EQ(copy_for_cpu({{true, true, true}, model_not_needed}), "avx512");
}

}  // namespace
