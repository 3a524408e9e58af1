/*
 * Checks in three steps how an x86 CPU leads to a copy: raw CPUID and XCR0 words become features,
 * a vendor and signature become a model, and the two together select a copy by name. Each step is
 * a table of rows with the expected result beside the input. The inputs are constants and small
 * functions defined here, so a row can describe a CPU other than the one running the test.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "copy_rule_support.hpp"
#include "pow_copies.hpp"

// x86's rules, fed CPUs by value (tests/copy_rule_support.hpp tells how).
namespace {

// CPUID leaf 1's ECX, leaf 7's EBX, and XCR0's register states.
constexpr std::uint32_t sse4_1 = 1U << 19U;
// Without this bit the saved states must be ignored: the row without XSAVE passes all of them and
// still expects no AVX2.
constexpr std::uint32_t osxsave = 1U << 27U;
constexpr std::uint32_t avx2 = 1U << 5U;
constexpr std::uint32_t avx512f = 1U << 16U;
constexpr std::uint64_t x87_state = 0x01;
constexpr std::uint64_t sse_state = 0x02;
constexpr std::uint64_t ymm_state = 0x04;
constexpr std::uint64_t opmask_state = 0x20;
constexpr std::uint64_t zmm_high_half_state = 0x40;
constexpr std::uint64_t zmm_16_to_31_state = 0x80;
// These add up to 0x07, and the AVX-512 set to 0xE7. Clearing one of the three upper states
// therefore leaves the AVX2 set whole, which is why those rows still expect AVX2.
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
  // SSE4.1 depends on its own ECX bit alone, so it stays true in rows where OSXSAVE or a register
  // state is absent.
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
    // Fields are compared one by one because X86Features defines no equality operator. EXPECT_EQ
    // does not stop the loop, so the row's name in the message tells which CPU failed.
    EXPECT_EQ(features.sse4_1, row.expected.sse4_1) << row.cpu;
    EXPECT_EQ(features.avx2, row.expected.avx2) << row.cpu;
    EXPECT_EQ(features.avx512f, row.expected.avx512f) << row.cpu;
  }
}

// CPUID leaf 1's EAX for a family below 15: the model's low four bits in bits
// 4 to 7, its high four in 16 to 19.
constexpr std::uint32_t signature(std::uint32_t family, std::uint32_t model) {
  // For family 6, model 0x37: 0x600 | 0x70 | 0x30000 = 0x30670. The family is not masked, so it
  // must fit in four bits.
  return (family << 8U) | ((model & 0xFU) << 4U) | ((model >> 4U) << 16U);
}

struct ModelRow {
  const char* cpu;
  const char* vendor;
  std::uint32_t signature;
  X86Model expected;
};

TEST(CopyRule, X86ModelsWithSlowVectorMultiplication) {
  // Slow models sit right beside fast ones, such as 0x5D between 0x5C and 0x5E, so a range of
  // models would not pass. The Netburst and AMD rows repeat model 0x37 with another family or
  // vendor, so the model alone does not decide either. Family 15 signatures are spelled out, as
  // the helper covers only lower families.
  const auto rows = std::to_array<ModelRow>({
      {"Silvermont (Bay Trail)", "GenuineIntel", signature(6, 0x37), {true, true}},
      {"Silvermont (Merrifield)", "GenuineIntel", signature(6, 0x4A), {true, true}},
      {"Silvermont (Avoton)", "GenuineIntel", signature(6, 0x4D), {true, true}},
      {"Silvermont (Moorefield)", "GenuineIntel", signature(6, 0x5A), {true, true}},
      {"Silvermont (SoFIA)", "GenuineIntel", signature(6, 0x5D), {true, true}},
      {"Airmont (Cherry Trail)", "GenuineIntel", signature(6, 0x4C), {true, true}},
      {"Airmont (Lightning Mountain)", "GenuineIntel", signature(6, 0x75), {true, true}},
      {"Saltwell", "GenuineIntel", signature(6, 0x36), {true, false}},
      {"Goldmont", "GenuineIntel", signature(6, 0x5C), {true, false}},
      {"Skylake", "GenuineIntel", signature(6, 0x5E), {true, false}},
      {"Haswell", "GenuineIntel", signature(6, 0x3C), {true, false}},
      {"Tremont", "GenuineIntel", signature(6, 0x86), {true, false}},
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

X86Model intel_core() { return {true, false}; }
X86Model amd_zen() { return {false, false}; }
X86Model silvermont() { return {true, true}; }
// Asking the model costs CPUID's trap on a virtual machine, so a choice that
// does not depend on it must not ask.
X86Model model_not_needed() {
  // ADD_FAILURE records the failure without leaving the function, so a value must still be
  // returned.
  ADD_FAILURE() << "the model was read for a choice that does not depend on it";
  return {};
}

struct X86RuleRow {
  const char* cpu;
  X86Features features;
  // A function, as in X86Reading, so that a row can also detect whether the rule asks for the
  // model at all.
  X86Model (*model)();
  const char* copy;
};

TEST(CopyRule, X86CopyForEachClassOfCpu) {
  constexpr X86Features avx512_cpu{true, true, true};
  constexpr X86Features avx2_cpu{true, true, false};
  constexpr X86Features sse4_1_cpu{true, false, false};
  constexpr X86Features sse2_cpu{false, false, false};
  // Rows with equal features and different models isolate the model's effect: with SSE4.1,
  // intel_core expects sse4_1 but silvermont expects scalar. Only the AVX-512 row forbids reading
  // the model.
  const auto rows = std::to_array<X86RuleRow>({
      {"AVX-512", avx512_cpu, model_not_needed, "avx512"},
      {"Intel with AVX2", avx2_cpu, intel_core, "avx2_intel"},
      {"AMD with AVX2", avx2_cpu, amd_zen, "avx2"},
      {"Intel with SSE4.1", sse4_1_cpu, intel_core, "sse4_1"},
      {"AMD with SSE4.1", sse4_1_cpu, amd_zen, "sse4_1"},
      {"Silvermont", sse4_1_cpu, silvermont, "scalar"},
      {"Intel with SSE2", sse2_cpu, intel_core, "baseline"},
      {"AMD with SSE2", sse2_cpu, amd_zen, "baseline"},
      {"Silvermont without SSE4.1", sse2_cpu, silvermont, "scalar"},
  });
  // The model's function is handed over uncalled, so it runs only if a rule calls it.
  expect_copy_for_each_row(
      rows, [](const X86RuleRow& row) { return CpuReading{row.features, row.model}; });
}

}  // namespace
