#include "pow.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <span>
#include <string_view>

#include "pow_copies.hpp"

#if POWER_HAS_X86_COPIES
#include <cpuid.h>

#include <cstring>
#ifdef POWER_READS_C_LIBRARY_CPU_FEATURES
#include <sys/platform/x86.h>
#endif
#endif
#if POWER_HAS_NEON_COPY || POWER_HAS_VECTOR_COPY || POWER_HAS_SVE512_COPY || POWER_HAS_RVV_COPY
#include <sys/auxv.h>
#endif
#if POWER_HAS_SVE512_COPY
#include <sys/prctl.h>
#endif

#if POWER_HAS_X86_COPIES

X86Features x86_features_from(std::uint32_t leaf1_ecx, std::uint32_t leaf7_ebx,
                              std::uint64_t saved_states) {
  constexpr std::uint64_t avx2_states = 0x06;
  constexpr std::uint64_t avx512_states = 0xE6;
  const std::uint64_t states = (leaf1_ecx & bit_OSXSAVE) != 0 ? saved_states : 0;
  return {(leaf1_ecx & bit_SSE4_1) != 0,
          (leaf7_ebx & bit_AVX2) != 0 && (states & avx2_states) == avx2_states,
          (leaf7_ebx & bit_AVX512F) != 0 && (states & avx512_states) == avx512_states};
}

X86Model x86_model_from(std::string_view vendor, std::uint32_t signature) {
  const bool intel = vendor == "GenuineIntel";
  const unsigned family = (signature >> 8U) & 0xFU;
  const unsigned model = ((signature >> 4U) & 0xFU) | ((signature >> 12U) & 0xF0U);
  constexpr std::array silvermont_and_airmont = {0x37U, 0x4AU, 0x4DU, 0x5AU, 0x5DU, 0x4CU, 0x75U};
  const bool slow = intel && family == 6 &&
                    std::find(silvermont_and_airmont.begin(), silvermont_and_airmont.end(),
                              model) != silvermont_and_airmont.end();
  return {intel, slow};
}

#endif

namespace {

bool any_cpu(const CpuReading& /*cpu*/) { return true; }

// The tables of copies, one for each architecture, each with the rules that
// choose among them. The product is the same in any order, so the compiler
// may spread the factors over vector lanes and partial products: each copy
// is the one loop built for a vector unit that the architecture's baseline
// does not assume, and the baseline is what every CPU of the architecture
// runs.
#if POWER_HAS_X86_COPIES

#ifdef POWER_READS_C_LIBRARY_CPU_FEATURES

// glibc asked the CPU as the process started, for its own string functions;
// reading what it learnt takes no instruction that a hypervisor traps.
X86Features read_x86_features() {
  return {CPU_FEATURE_ACTIVE(SSE4_1), CPU_FEATURE_ACTIVE(AVX2), CPU_FEATURE_ACTIVE(AVX512F)};
}

#else

// Elsewhere (Windows, another C library) the CPU is asked itself.
X86Features read_x86_features() {
  unsigned eax = 0;
  unsigned ebx = 0;
  unsigned ecx = 0;
  unsigned edx = 0;
  if (__get_cpuid(1, &eax, &ebx, &ecx, &edx) == 0) {
    return {false, false, false};
  }
  const std::uint32_t leaf1_ecx = ecx;
  std::uint64_t saved_states = 0;
  if ((leaf1_ecx & bit_OSXSAVE) != 0) {
    std::uint32_t low_half = 0;
    std::uint32_t high_half = 0;
    asm volatile("xgetbv" : "=a"(low_half), "=d"(high_half) : "c"(0));
    saved_states =
        (std::uint64_t{high_half} << std::numeric_limits<std::uint32_t>::digits) | low_half;
  }
  constexpr unsigned extended_features_leaf = 7;
  if (__get_cpuid_count(extended_features_leaf, 0, &eax, &ebx, &ecx, &edx) == 0) {
    ebx = 0;
  }
  return x86_features_from(leaf1_ecx, ebx, saved_states);
}

#endif

X86Model read_x86_model() {
  // The vendor's name comes in EBX, EDX and ECX, in that order.
  unsigned signature = 0;
  std::array<unsigned, 3> vendor{};
  __cpuid(0, signature, vendor[0], vendor[2], vendor[1]);
  std::array<char, sizeof vendor> vendor_name{};
  std::memcpy(vendor_name.data(), vendor.data(), sizeof vendor);
  unsigned ebx = 0;
  unsigned ecx = 0;
  unsigned edx = 0;
  __cpuid(1, signature, ebx, ecx, edx);
  return x86_model_from(std::string_view(vendor_name.data(), vendor_name.size()), signature);
}

X86Model this_x86_model() {
  static const X86Model model = read_x86_model();
  return model;
}

CpuReading read_this_cpu() { return {read_x86_features(), this_x86_model}; }

bool runs_avx512(const CpuReading& cpu) { return cpu.features.avx512f; }

bool runs_avx2(const CpuReading& cpu) { return cpu.features.avx2; }

// Intel's copy keeps more multiplications in flight, for Intel's slower
// vpmulld (src/copies.cmake).
bool suits_avx2_intel(const CpuReading& cpu) { return runs_avx2(cpu) && cpu.model().intel; }

bool runs_sse4_1(const CpuReading& cpu) { return cpu.features.sse4_1; }

// Silvermont and Airmont start a vector multiplication every 11 cycles, where
// their scalar multiplier takes one a cycle.
bool suits_sse4_1(const CpuReading& cpu) {
  return runs_sse4_1(cpu) && !cpu.model().slow_vector_multiplication;
}

bool suits_baseline(const CpuReading& cpu) { return !cpu.model().slow_vector_multiplication; }

// The x86 baseline multiplies in SSE2's vector registers; the scalar copy
// keeps to the general-purpose ones.
constexpr std::array copies = {
    PowCopy{"avx512", pow_avx512, runs_avx512, runs_avx512},
    PowCopy{"avx2_intel", pow_avx2_intel, runs_avx2, suits_avx2_intel},
    PowCopy{"avx2", pow_avx2, runs_avx2, runs_avx2},
    PowCopy{"sse4_1", pow_sse4_1, runs_sse4_1, suits_sse4_1},
    PowCopy{"baseline", pow_baseline, any_cpu, suits_baseline},
    PowCopy{"scalar", pow_scalar, any_cpu, any_cpu},
};

#elif POWER_HAS_NEON_COPY

// The kernel tells which optional units the CPU has, from the auxiliary
// vector it gave the process at start, which costs no system call.
CpuReading read_this_cpu() { return {getauxval(AT_HWCAP)}; }

bool runs_neon(const CpuReading& cpu) { return (cpu.hardware_capabilities & HWCAP_ARM_NEON) != 0; }

constexpr std::array copies = {
    PowCopy{"neon", pow_neon, runs_neon, runs_neon},
    PowCopy{"baseline", pow_baseline, any_cpu, any_cpu},
};

#elif POWER_HAS_VECTOR_COPY

CpuReading read_this_cpu() { return {getauxval(AT_HWCAP)}; }

// The vector facility of z13 and later, as the kernel reports it.
bool runs_vector(const CpuReading& cpu) { return (cpu.hardware_capabilities & HWCAP_S390_VX) != 0; }

constexpr std::array copies = {
    PowCopy{"vector", pow_vector, runs_vector, runs_vector},
    PowCopy{"baseline", pow_baseline, any_cpu, any_cpu},
};

#elif POWER_HAS_SVE512_COPY

int this_sve_vector_bytes() {
  // The kernel's own interface, variadic as C declares it.
  const int vector_length = prctl(PR_SVE_GET_VL);  // NOLINT(cppcoreguidelines-pro-type-vararg)
  return vector_length & PR_SVE_VL_LEN_MASK;
}

CpuReading read_this_cpu() { return {getauxval(AT_HWCAP), this_sve_vector_bytes}; }

// The copy is built for SVE vectors of exactly 512 bits, A64FX's; a CPU whose
// SVE vectors have another length must not run it.
bool runs_sve512(const CpuReading& cpu) {
  constexpr int bytes_in_512_bits = 64;
  return (cpu.hardware_capabilities & HWCAP_SVE) != 0 &&
         cpu.sve_vector_bytes() == bytes_in_512_bits;
}

constexpr std::array copies = {
    PowCopy{"sve512", pow_sve512, runs_sve512, runs_sve512},
    PowCopy{"baseline", pow_baseline, any_cpu, any_cpu},
};

#elif POWER_HAS_RVV_COPY

// The vector length in bytes, from the CSR vlenb (written by its number,
// 0xc22, which the assembler takes without the vector extension), which only
// a CPU with that extension can read. Volatile, so that it is never read
// ahead of the check that the CPU has it.
int this_vector_bytes() {
  unsigned long bytes = 0;
  asm volatile("csrr %0, 0xc22" : "=r"(bytes));
  return static_cast<int>(bytes);
}

CpuReading read_this_cpu() { return {getauxval(AT_HWCAP), this_vector_bytes}; }

// The vector extension, by the bit of its letter in the kernel's report,
// which the kernel sets only where a process may use it.
bool runs_rvv(const CpuReading& cpu) {
  constexpr unsigned long vector_extension = 1UL << ('V' - 'A');
  return (cpu.hardware_capabilities & vector_extension) != 0;
}

// The long copy is built for vectors of 512 bits or more: on shorter ones
// it would compute too few lanes.
bool runs_rvv512(const CpuReading& cpu) {
  constexpr int bytes_in_512_bits = 64;
  return runs_rvv(cpu) && cpu.vector_bytes() >= bytes_in_512_bits;
}

constexpr std::array copies = {
    PowCopy{"rvv512", pow_rvv512, runs_rvv512, runs_rvv512},
    PowCopy{"rvv", pow_rvv, runs_rvv, runs_rvv},
    PowCopy{"baseline", pow_baseline, any_cpu, any_cpu},
};

#else

CpuReading read_this_cpu() { return {}; }

constexpr std::array copies = {PowCopy{"baseline", pow_baseline, any_cpu, any_cpu}};

#endif

// The table has a row, with its checks, for each copy that src/copies.cmake
// builds, in the same order.
constexpr std::array built_copies = {
// NOLINTBEGIN(cppcoreguidelines-macro-usage)
#define POWER_COPY(name) std::string_view(#name),
#include "pow_copies.def"
#undef POWER_COPY
    // NOLINTEND(cppcoreguidelines-macro-usage)
};
static_assert(std::equal(copies.begin(), copies.end(), built_copies.begin(), built_copies.end(),
                         [](const PowCopy& copy, std::string_view name) {
                           return name == copy.name;
                         }),
              "the table of copies differs from the copies that src/copies.cmake builds");

}  // namespace

std::span<const PowCopy> pow_copies() { return copies; }

const CpuReading& this_cpu() {
  // The CPU does not change while the program runs, so it is read once.
  static const CpuReading cpu = read_this_cpu();
  return cpu;
}

// The last copy suits every CPU, so there is always one.
const PowCopy& copy_for(const CpuReading& cpu) {
  return *std::find_if(copies.begin(), copies.end(),
                       [&cpu](const PowCopy& copy) { return copy.suits(cpu); });
}

const PowCopy& chosen_pow_copy() {
  static const PowCopy& chosen = copy_for(this_cpu());
  return chosen;
}

// Below this exponent the copy that suits every CPU is done in a few
// microseconds, sooner than the CPU could be asked which copy suits it best,
// so the question is left to the exponents where the answer counts. One of
// the speed check's controls builds pow with a later one, which the check
// must reject (cmake/LoopCopies.cmake).
#ifndef POWER_EXPONENT_WORTH_A_CHOICE
#define POWER_EXPONENT_WORTH_A_CHOICE (1 << 16)  // NOLINT(cppcoreguidelines-macro-usage)
#endif

std::int32_t pow(std::int32_t base, std::int32_t exponent) {
  constexpr std::int32_t exponent_worth_a_choice = POWER_EXPONENT_WORTH_A_CHOICE;
  if (exponent < exponent_worth_a_choice) {
    return copies.back().power(base, exponent);
  }
  return chosen_pow_copy().power(base, exponent);
}
