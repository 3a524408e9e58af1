#pragma once

#include <span>
#include <string_view>

#include "pow_copies.hpp"

// copy_rule's description of a CPU: its words, each a feature that the CPU
// has, a fact of its model, or vector-bits=N, the length of its vectors, as
// the throughput check's models of the architecture name them
// (bench/throughput/arch/NAME.py). Each architecture reads its own words, in
// arch/NAME.cpp.

// The reading of the CPU that `words` describe.
CpuReading described_cpu(std::span<const std::string_view> words);

// Ends copy_rule on a word that its architecture does not know.
[[noreturn]] void unknown_word(std::string_view word);

// A word for a bit of the kernel's AT_HWCAP.
struct CapabilityWord {
  std::string_view word;
  unsigned long bit;
};

// What the words say of a CPU that the kernel's AT_HWCAP describes: those
// bits of `known` that the words name, and the vector length of a
// vector-bits=N word, which `vector_bytes` returns when the rule asks for it.
struct DescribedCapabilities {
  unsigned long hardware_capabilities;
  int (*vector_bytes)();
};
DescribedCapabilities described_capabilities(std::span<const std::string_view> words,
                                             std::span<const CapabilityWord> known);
