#include "pow.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>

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

namespace {

bool any_cpu() { return true; }

// The product is the same in any order, so the compiler may spread the
// factors over vector lanes and partial products. Each copy is the one loop
// built for a vector unit that the architecture's baseline does not assume;
// the baseline is what every CPU of the architecture runs.
#if POWER_HAS_X86_COPIES

// What the CPU can run, with the operating system saving the wider
// registers that AVX2 and AVX-512 use.
struct X86Features {
  bool sse4_1;
  bool avx2;
  bool avx512f;
};

#ifdef POWER_READS_C_LIBRARY_CPU_FEATURES

// glibc asked the CPU as the process started, for its own string functions;
// reading what it learnt takes no instruction that a hypervisor traps.
X86Features read_x86_features() {
  return {CPU_FEATURE_ACTIVE(SSE4_1), CPU_FEATURE_ACTIVE(AVX2), CPU_FEATURE_ACTIVE(AVX512F)};
}

#else

// Elsewhere (Windows, another C library) the CPU is asked itself, and XGETBV
// tells which registers the operating system saves: XMM and YMM for AVX2,
// and also the mask registers and ZMM for AVX-512.
X86Features read_x86_features() {
  unsigned eax = 0;
  unsigned ebx = 0;
  unsigned ecx = 0;
  unsigned edx = 0;
  if (__get_cpuid(1, &eax, &ebx, &ecx, &edx) == 0) {
    return {false, false, false};
  }
  const bool sse4_1 = (ecx & bit_SSE4_1) != 0;
  std::uint32_t saved_registers = 0;
  if ((ecx & bit_OSXSAVE) != 0) {
    std::uint32_t high_half = 0;
    asm volatile("xgetbv" : "=a"(saved_registers), "=d"(high_half) : "c"(0));
  }
  constexpr std::uint32_t avx2_registers = 0x06;
  constexpr std::uint32_t avx512_registers = 0xE6;
  constexpr unsigned extended_features_leaf = 7;
  if (__get_cpuid_count(extended_features_leaf, 0, &eax, &ebx, &ecx, &edx) == 0) {
    ebx = 0;
  }
  return {sse4_1, (ebx & bit_AVX2) != 0 && (saved_registers & avx2_registers) == avx2_registers,
          (ebx & bit_AVX512F) != 0 && (saved_registers & avx512_registers) == avx512_registers};
}

#endif

const X86Features& x86_features() {
  static const X86Features features = read_x86_features();
  return features;
}

// Who made the CPU, and whether it is one whose vector multiplication is
// slower than its scalar one: Intel's Silvermont and Airmont start one every
// 11 cycles, where their scalar multiplier takes one a cycle.
struct X86Model {
  bool intel;
  bool slow_vector_multiplication;
};

// By the vendor string and the family and model numbers of CPUID's first two
// leaves; on a virtual machine each CPUID traps to the hypervisor, which is
// why nothing asks before a large exponent comes.
X86Model read_x86_model() {
  // The vendor's name comes in EBX, EDX and ECX, in that order.
  unsigned eax = 0;
  std::array<unsigned, 3> vendor{};
  __cpuid(0, eax, vendor[0], vendor[2], vendor[1]);
  const bool intel = std::memcmp(vendor.data(), "GenuineIntel", sizeof vendor) == 0;

  unsigned ebx = 0;
  unsigned ecx = 0;
  unsigned edx = 0;
  __cpuid(1, eax, ebx, ecx, edx);
  const unsigned family = (eax >> 8U) & 0xFU;
  const unsigned model = ((eax >> 4U) & 0xFU) | ((eax >> 12U) & 0xF0U);
  constexpr std::array silvermont_and_airmont = {0x37U, 0x4AU, 0x4DU, 0x5AU, 0x5DU, 0x4CU, 0x75U};
  const bool slow = intel && family == 6 &&
                    std::find(silvermont_and_airmont.begin(), silvermont_and_airmont.end(),
                              model) != silvermont_and_airmont.end();
  return {intel, slow};
}

const X86Model& x86_model() {
  static const X86Model model = read_x86_model();
  return model;
}

bool runs_avx512() { return x86_features().avx512f; }

bool runs_avx2() { return x86_features().avx2; }

// Intel's vpmulld takes 10 cycles, against AMD's 3 or 4, so its copy keeps
// more multiplications in flight.
bool suits_avx2_intel() { return runs_avx2() && x86_model().intel; }

bool runs_sse4_1() { return x86_features().sse4_1; }

bool suits_sse4_1() { return runs_sse4_1() && !x86_model().slow_vector_multiplication; }

bool suits_baseline() { return !x86_model().slow_vector_multiplication; }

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
bool runs_neon() { return (getauxval(AT_HWCAP) & HWCAP_ARM_NEON) != 0; }

constexpr std::array copies = {
    PowCopy{"neon", pow_neon, runs_neon, runs_neon},
    PowCopy{"baseline", pow_baseline, any_cpu, any_cpu},
};

#elif POWER_HAS_VECTOR_COPY

// The vector facility of z13 and later, as the kernel reports it.
bool runs_vector() { return (getauxval(AT_HWCAP) & HWCAP_S390_VX) != 0; }

constexpr std::array copies = {
    PowCopy{"vector", pow_vector, runs_vector, runs_vector},
    PowCopy{"baseline", pow_baseline, any_cpu, any_cpu},
};

#elif POWER_HAS_SVE512_COPY

// The copy is built for SVE vectors of exactly 512 bits, A64FX's; a CPU whose
// SVE vectors have another length must not run it. Asked only of a CPU that
// has SVE, as the kernel's report of its vector length is a system call.
bool runs_sve512() {
  if ((getauxval(AT_HWCAP) & HWCAP_SVE) == 0) {
    return false;
  }
  // The kernel's own interface, variadic as C declares it.
  const int vector_length = prctl(PR_SVE_GET_VL);  // NOLINT(cppcoreguidelines-pro-type-vararg)
  constexpr int bytes_in_512_bits = 64;
  return (vector_length & PR_SVE_VL_LEN_MASK) == bytes_in_512_bits;
}

constexpr std::array copies = {
    PowCopy{"sve512", pow_sve512, runs_sve512, runs_sve512},
    PowCopy{"baseline", pow_baseline, any_cpu, any_cpu},
};

#elif POWER_HAS_RVV_COPY

// The vector extension, by the bit of its letter in the kernel's report,
// which the kernel sets only where a process may use it. The copy is built
// for vectors of any length, so the length needs no check.
bool runs_rvv() {
  constexpr unsigned long vector_extension = 1UL << ('V' - 'A');
  return (getauxval(AT_HWCAP) & vector_extension) != 0;
}

constexpr std::array copies = {
    PowCopy{"rvv", pow_rvv, runs_rvv, runs_rvv},
    PowCopy{"baseline", pow_baseline, any_cpu, any_cpu},
};

#else

constexpr std::array copies = {PowCopy{"baseline", pow_baseline, any_cpu, any_cpu}};

#endif

// The last copy suits every CPU, so there is always one.
const PowCopy& fastest_copy_that_suits_here() {
  return *std::find_if(copies.begin(), copies.end(),
                       [](const PowCopy& copy) { return copy.suits_here(); });
}

}  // namespace

std::span<const PowCopy> pow_copies() { return copies; }

const PowCopy& chosen_pow_copy() {
  // The CPU does not change while the program runs, so it is asked once.
  static const PowCopy& chosen = fastest_copy_that_suits_here();
  return chosen;
}

std::int32_t pow(std::int32_t base, std::int32_t exponent) {
  // Below this exponent the copy that suits every CPU is done in a few
  // microseconds, sooner than the CPU could be asked which copy suits it
  // best, so the question is left to the exponents where the answer counts.
  constexpr std::int32_t exponent_worth_a_choice = 1 << 16;
  if (exponent < exponent_worth_a_choice) {
    return copies.back().power(base, exponent);
  }
  return chosen_pow_copy().power(base, exponent);
}
