#pragma once

#include <cstdint>
#include <string_view>

// What pow reads of an x86 CPU to choose a copy.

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
