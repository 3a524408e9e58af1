/*
 * Checks how a copy of pow is chosen without needing the CPUs concerned: on x86 the decoding of
 * raw register values into features and a model, and on each architecture the choice made from a
 * reading. Rows pair an input with its expected result, and a loop passes them to the decoder or
 * to copy_for_cpu, with the row's cpu text labelling a failure. The preprocessor keeps one
 * architecture's block per build, so an edit to another block is not even compiled there. Where
 * asking has a cost or a condition, a row carries a function instead of a value, so the test
 * notices when the rule asks needlessly.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "pow_copies.hpp"

// The rules that choose a copy, fed CPUs by value: one row for each class of
// CPU on each side of every check, including CPUs that no emulator here can
// be. The bits are written out from the vendors' manuals and the kernel's
// headers, not taken from the code under test.
namespace {

// Makes two checks in one call: the chosen copy must accept the same reading through runs_on, and
// the caller compares the returned name with its row. EXPECT_TRUE does not stop the test, so the
// name is still returned and compared after a failure.
std::string copy_for_cpu(const CpuReading& cpu) {
  const PowCopy& copy = copy_for(cpu);
  EXPECT_TRUE(copy.runs_on(cpu)) << copy.name << " was chosen for a CPU that cannot run it";
  return copy.name;
}

#if POWER_HAS_X86_COPIES

// CPUID leaf 1's ECX, leaf 7's EBX, and XCR0's register states.
constexpr std::uint32_t sse4_1 = 1U << 19U;
// Set by the operating system when it has enabled XSAVE; without it XGETBV cannot be executed, so
// XCR0 has no meaning.
constexpr std::uint32_t osxsave = 1U << 27U;
constexpr std::uint32_t avx2 = 1U << 5U;
constexpr std::uint32_t avx512f = 1U << 16U;
constexpr std::uint64_t x87_state = 0x01;
constexpr std::uint64_t sse_state = 0x02;
constexpr std::uint64_t ymm_state = 0x04;
constexpr std::uint64_t opmask_state = 0x20;
constexpr std::uint64_t zmm_high_half_state = 0x40;
constexpr std::uint64_t zmm_16_to_31_state = 0x80;
// 0x01 | 0x02 | 0x04 gives 0x07.
constexpr std::uint64_t avx2_states = x87_state | sse_state | ymm_state;
// 0x07 with 0x20, 0x40 and 0x80 added gives 0xE7. AVX-512 needs the AVX2 states too, so clearing
// one of the three upper bits leaves AVX2 usable.
constexpr std::uint64_t avx512_states =
    avx2_states | opmask_state | zmm_high_half_state | zmm_16_to_31_state;

// The three raw values are arguments to x86_features_from, in the same order; cpu is used only in
// failure messages.
struct FeaturesRow {
  const char* cpu;
  std::uint32_t leaf1_ecx;
  std::uint32_t leaf7_ebx;
  std::uint64_t saved_states;
  X86Features expected;
};

TEST(CopyRule, X86FeaturesCountOnlyWhereTheSystemSavesTheirRegisters) {
  // Each refused row spoils one condition and keeps the others good, so a dropped check shows up
  // in its own row. The row without XSAVE still passes the full 0xE7, which leaves the osxsave bit
  // as the sole reason to refuse AVX2. With the mask registers unsaved the states are 0xE7 & ~0x20
  // = 0xC7: AVX-512 is refused, but 0x07 is still covered, so AVX2 stays true.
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
  // For example, signature(6, 0x37) is 0x600 | 0x70 | 0x30000 = 0x30670. The family is not masked,
  // so one above 15 would spill into other fields.
  return (family << 8U) | ((model & 0xFU) << 4U) | ((model >> 4U) << 16U);
}

struct ModelRow {
  const char* cpu;
  const char* vendor;
  std::uint32_t signature;
  X86Model expected;
};

TEST(CopyRule, X86ModelsWithSlowVectorMultiplication) {
  // The last three rows guard against matching on too little. The Netburst row has model bits 0x37
  // but family 15, and the AMD row has family 6 and model 0x37 but another vendor, so neither may
  // count as slow. Zen 5 is written out by hand because its family is a sum, 15 + 11 = 26, with
  // the 11 in bits 20 to 27.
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
  // ADD_FAILURE records the failure and carries on; the empty model then lets the rule finish, so
  // the row's copy is still compared.
  ADD_FAILURE() << "the model was read for a choice that does not depend on it";
  return {};
}

struct X86RuleRow {
  const char* cpu;
  X86Features features;
  // A function rather than a model, so that the rule decides whether it is called.
  X86Model (*model)();
  const char* copy;
};

TEST(CopyRule, X86CopyForEachClassOfCpu) {
  constexpr X86Features avx512_cpu{true, true, true};
  constexpr X86Features avx2_cpu{true, true, false};
  constexpr X86Features sse4_1_cpu{true, false, false};
  constexpr X86Features sse2_cpu{false, false, false};
  // The order of the rule shows in the pairs. AVX-512 wins before the model is asked, and with
  // AVX2 the model only picks between two AVX2 copies. Below AVX2 a slow model gives "scalar"
  // whether or not SSE4.1 is there, so that check has to come before the one for SSE4.1.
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
  for (const X86RuleRow& row : rows) {
    EXPECT_EQ(copy_for_cpu({row.features, row.model}), row.copy) << row.cpu;
  }
}

#elif POWER_HAS_SVE512_COPY || POWER_HAS_RVV_COPY

// A vector length, in bytes, as the reading gives it.
template <int bytes>
int vector_bytes() {
  // The length is a template argument so that each one yields a plain function without parameters,
  // as a reading expects.
  return bytes;
}

// The length is a system call (arm64) or an instruction that only a CPU with
// vectors runs (RISC-V), so a CPU without them must not be asked it.
int length_not_needed() {
  // As this failure does not end the test, the 0 is what the rule goes on to work with.
  ADD_FAILURE() << "the vector length was asked of a CPU without the vector unit";
  return 0;
}

// The reading pairs the kernel's capability bits with the function that gives the vector length.
struct VectorLengthRow {
  const char* cpu;
  CpuReading reading;
  const char* copy;
};

// Taking a span lets tables of different sizes share this one function.
void expect_copy_for_each(std::span<const VectorLengthRow> rows) {
  for (const VectorLengthRow& row : rows) {
    EXPECT_EQ(copy_for_cpu(row.reading), row.copy) << row.cpu;
  }
}

#if POWER_HAS_SVE512_COPY

// The kernel's AT_HWCAP bits for arm64.
constexpr unsigned long asimd = 1UL << 1U;
constexpr unsigned long sve = 1UL << 22U;

// The length must match exactly: 64 bytes (512 bits) gives "sve512", while 128 and 256 bytes go
// back to "baseline". A rule that accepted 64 bytes or more would fail the last two rows.
TEST(CopyRule, Arm64CopyForEachSveLength) {
  const auto rows = std::to_array<VectorLengthRow>({
      {"no SVE", {asimd, length_not_needed}, "baseline"},
      {"128-bit SVE (Neoverse N2)", {asimd | sve, vector_bytes<16>}, "baseline"},
      {"256-bit SVE (Neoverse V1)", {asimd | sve, vector_bytes<32>}, "baseline"},
      {"512-bit SVE (A64FX)", {asimd | sve, vector_bytes<64>}, "sve512"},
      {"1024-bit SVE", {asimd | sve, vector_bytes<128>}, "baseline"},
      {"2048-bit SVE", {asimd | sve, vector_bytes<256>}, "baseline"},
  });
  expect_copy_for_each(rows);
}

#else

// The kernel's AT_HWCAP bits for RISC-V: one for each letter of the ISA.
constexpr unsigned long rv64gc = (1UL << ('I' - 'A')) | (1UL << ('M' - 'A')) |
                                 (1UL << ('A' - 'A')) | (1UL << ('F' - 'A')) |
                                 (1UL << ('D' - 'A')) | (1UL << ('C' - 'A'));
// 'V' - 'A' is 21, so this is bit 21.
constexpr unsigned long vector_extension = 1UL << ('V' - 'A');

// Here the length is a minimum, unlike on arm64: 16 and 32 bytes give "rvv", and 64 bytes or more
// give "rvv512". The last row, 8192 bytes or 65536 bits, checks that the choice holds at a very
// long length.
TEST(CopyRule, Riscv64CopyForEachVectorLength) {
  const auto rows = std::to_array<VectorLengthRow>({
      {"RV64GC", {rv64gc, length_not_needed}, "baseline"},
      {"128-bit vectors (P670)", {rv64gc | vector_extension, vector_bytes<16>}, "rvv"},
      {"256-bit vectors", {rv64gc | vector_extension, vector_bytes<32>}, "rvv"},
      {"512-bit vectors (X280)", {rv64gc | vector_extension, vector_bytes<64>}, "rvv512"},
      {"1024-bit vectors", {rv64gc | vector_extension, vector_bytes<128>}, "rvv512"},
      {"65536-bit vectors", {rv64gc | vector_extension, vector_bytes<8192>}, "rvv512"},
  });
  expect_copy_for_each(rows);
}

#endif

#elif POWER_HAS_NEON_COPY || POWER_HAS_VECTOR_COPY

// The capability bits are the whole reading here, with no function to call.
struct HardwareCapabilitiesRow {
  const char* cpu;
  unsigned long hardware_capabilities;
  const char* copy;
};

// The kernel's AT_HWCAP bits for the architecture, and one CPU on each side
// of the check.
#if POWER_HAS_NEON_COPY
constexpr unsigned long vfp = 1UL << 6U;
constexpr unsigned long neon = 1UL << 12U;
constexpr unsigned long vfpv3 = 1UL << 13U;
// Both rows have vfp and vfpv3, so the neon bit alone makes the difference.
constexpr auto rows = std::to_array<HardwareCapabilitiesRow>({
    {"ARMv7 without NEON", vfp | vfpv3, "baseline"},
    {"ARMv7 with NEON", vfp | neon | vfpv3, "neon"},
});
#else
constexpr unsigned long high_gprs = 1UL << 9U;
constexpr unsigned long vector_facility = 1UL << 11U;
constexpr unsigned long vector_enhancements = 1UL << 13U;
// The z14 row adds a newer capability bit, which must not change the choice made for z13.
constexpr auto rows = std::to_array<HardwareCapabilitiesRow>({
    {"zEC12", high_gprs, "baseline"},
    {"z13", high_gprs | vector_facility, "vector"},
    {"z14", high_gprs | vector_facility | vector_enhancements, "vector"},
});
#endif

// One test body serves both architectures, since each branch above names its table `rows`.
TEST(CopyRule, CopyForEachHardwareCapability) {
  for (const HardwareCapabilitiesRow& row : rows) {
    EXPECT_EQ(copy_for_cpu({row.hardware_capabilities}), row.copy) << row.cpu;
  }
}

#else

// With no other copy to choose, an empty reading is enough, and the baseline must accept it.
TEST(CopyRule, EveryCpuRunsTheBaseline) { EXPECT_EQ(copy_for_cpu({}), "baseline"); }

#endif

}  // namespace
