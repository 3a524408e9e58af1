#pragma once

#include <cstdint>
#include <span>
#include <string_view>

// Which copies of the loop this build has beside the baseline: those for the
// vector units that the architecture's baseline does not assume, built by
// GCC and Clang, each for its own instruction set. Macros, as the code that
// only such a build can compile needs them in #if, and cmake/LoopCopies.cmake reads
// them to know which copies to build.
// NOLINTBEGIN(cppcoreguidelines-macro-usage)
#if (defined(__GNUC__) || defined(__clang__)) && (defined(__x86_64__) || defined(__i386__))
#define POWER_HAS_X86_COPIES 1
#else
#define POWER_HAS_X86_COPIES 0
#endif
#if (defined(__GNUC__) || defined(__clang__)) && defined(__arm__) && __ARM_ARCH >= 7 && \
    defined(__linux__)
#define POWER_HAS_NEON_COPY 1
#else
#define POWER_HAS_NEON_COPY 0
#endif
#if (defined(__GNUC__) || defined(__clang__)) && defined(__s390x__) && defined(__linux__)
#define POWER_HAS_VECTOR_COPY 1
#else
#define POWER_HAS_VECTOR_COPY 0
#endif
#if (defined(__GNUC__) || defined(__clang__)) && defined(__aarch64__) && defined(__linux__)
#define POWER_HAS_SVE512_COPY 1
#else
#define POWER_HAS_SVE512_COPY 0
#endif
// Clang vectorises the loop for RISC-V's vector extension, RVV 1.0, from
// version 17 on; GCC 12 cannot.
#if defined(__clang__) && __clang_major__ >= 17 && defined(__riscv) && __riscv_xlen == 64 && \
    defined(__linux__)
#define POWER_HAS_RVV_COPY 1
#else
#define POWER_HAS_RVV_COPY 0
#endif
// NOLINTEND(cppcoreguidelines-macro-usage)

// What pow reads off the CPU to choose a copy, kept apart from the rules that
// choose, so that the rules can be tried on any CPU by value. A part that
// costs time to read is a function, called only by a rule that needs it.
#if POWER_HAS_X86_COPIES

// The instruction sets the CPU has and its operating system saves the
// registers of.
struct X86Features {
  bool sse4_1;
  bool avx2;
  bool avx512f;
};

// From CPUID leaf 1's ECX, leaf 7's EBX and the register states that XGETBV
// reports (ignored unless ECX has OSXSAVE): AVX2 counts where the states of
// XMM and YMM are saved, AVX-512F where those of the mask and ZMM registers
// are too.
X86Features x86_features_from(std::uint32_t leaf1_ecx, std::uint32_t leaf7_ebx,
                              std::uint64_t saved_states);

// Who made the CPU, and whether its vector multiplication is slower than its
// scalar one.
struct X86Model {
  bool intel;
  bool slow_vector_multiplication;
};

// From CPUID leaf 0's vendor string ("GenuineIntel") and leaf 1's EAX: the
// slow ones are Intel's Silvermont and Airmont, family 6.
X86Model x86_model_from(std::string_view vendor, std::uint32_t signature);

struct X86Reading {
  X86Features features;
  // Each CPUID traps to the hypervisor of a virtual machine.
  X86Model (*model)();
};
using CpuReading = X86Reading;

#elif POWER_HAS_SVE512_COPY

struct Arm64Reading {
  // The kernel's AT_HWCAP.
  unsigned long hardware_capabilities;
  // The SVE vector length in bytes: a system call, made only on a CPU with SVE.
  int (*sve_vector_bytes)();
};
using CpuReading = Arm64Reading;

#elif POWER_HAS_NEON_COPY || POWER_HAS_VECTOR_COPY || POWER_HAS_RVV_COPY

struct HardwareCapabilitiesReading {
  // The kernel's AT_HWCAP.
  unsigned long hardware_capabilities;
};
using CpuReading = HardwareCapabilitiesReading;

#else

// Nothing to read: every CPU runs the baseline.
struct NoReading {};
using CpuReading = NoReading;

#endif

// One build of the power function's loop. Every copy computes the same value
// as `pow`.
struct PowCopy {
  const char* name;
  std::int32_t (*power)(std::int32_t base, std::int32_t exponent);
  // Whether the CPU, with its operating system, can execute the copy.
  bool (*runs_on)(const CpuReading& cpu);
  // Whether it also is worth running there: a copy whose vector
  // multiplication is slower on that CPU than its scalar one is not, nor one
  // tuned for another vendor's CPUs.
  bool (*suits)(const CpuReading& cpu);
};

// The copies of the loop in this program, in the order `pow` prefers them.
// The last one suits every CPU of the architecture.
std::span<const PowCopy> pow_copies();

// What this CPU is, read on the first call.
const CpuReading& this_cpu();

// The first copy that suits `cpu`.
const PowCopy& copy_for(const CpuReading& cpu);

// The copy that `pow` uses: copy_for(this_cpu()), chosen on the first call
// and kept for the rest of the process.
const PowCopy& chosen_pow_copy();

// The copies, each built from src/pow_copy.cpp for its instruction set.
std::int32_t pow_avx512(std::int32_t base, std::int32_t exponent);
std::int32_t pow_avx2_intel(std::int32_t base, std::int32_t exponent);
std::int32_t pow_avx2(std::int32_t base, std::int32_t exponent);
std::int32_t pow_sse4_1(std::int32_t base, std::int32_t exponent);
std::int32_t pow_neon(std::int32_t base, std::int32_t exponent);
std::int32_t pow_vector(std::int32_t base, std::int32_t exponent);
std::int32_t pow_sve512(std::int32_t base, std::int32_t exponent);
std::int32_t pow_rvv(std::int32_t base, std::int32_t exponent);
std::int32_t pow_baseline(std::int32_t base, std::int32_t exponent);
std::int32_t pow_scalar(std::int32_t base, std::int32_t exponent);
