#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "pow_copies_built.hpp"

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

#elif POWER_HAS_RVV_COPY

struct Riscv64Reading {
  // The kernel's AT_HWCAP.
  unsigned long hardware_capabilities;
  // The vector length in bytes: read only on a CPU with the vector extension.
  int (*vector_bytes)();
};
using CpuReading = Riscv64Reading;

#elif POWER_HAS_NEON_COPY || POWER_HAS_VECTOR_COPY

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

// The copies, each built from src/pow_copy.cpp for its instruction set, one
// for each line of src/copies.cmake, which the build lists in
// pow_copies.def in that order.
// NOLINTBEGIN(cppcoreguidelines-macro-usage,bugprone-macro-parentheses)
#define POWER_COPY(name) std::int32_t pow_##name(std::int32_t base, std::int32_t exponent);
#include "pow_copies.def"
#undef POWER_COPY
// NOLINTEND(cppcoreguidelines-macro-usage,bugprone-macro-parentheses)
