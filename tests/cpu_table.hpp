#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "pow_copies.hpp"

// The architecture's table of CPUs, tests/arch/NAME/cpus.txt, as the
// configure step read it (tests/CpuTable.cmake).
struct CpuTableRow {
  const char* cpu;
  // What pow's rule reads of it, in the architecture's words.
  const char* reads;
  // The copy that this build's pow must choose there.
  const char* copy;
  // An emulated x86 CPU's family and model, as its row's signature gives
  // them ("6.60"); 0 and 0 elsewhere.
  unsigned family;
  unsigned model;
};

std::span<const CpuTableRow> cpu_table();

// The words of a row's `reads`, apart by spaces.
std::vector<std::string_view> words_of(std::string_view reads);

// The reading of the CPU that `words` describe. Each architecture reads its
// own words, in tests/arch/NAME/cpu_words.cpp, and fails the test on a word
// that it does not know.
CpuReading described_cpu(std::span<const std::string_view> words);

// Fails the test on a word that the architecture does not know.
void unknown_word(std::string_view word);

// A word for a bit of the kernel's AT_HWCAP.
struct CapabilityWord {
  std::string_view word;
  unsigned long bit;
};

// What the words say of a CPU that the kernel's AT_HWCAP describes: those
// bits of `known` that the words name, and the vector length of a
// vector-bits=N word, which `vector_bytes` returns when the rule asks for
// it. A CPU without such a word must not be asked it.
struct DescribedCapabilities {
  unsigned long hardware_capabilities;
  int (*vector_bytes)();
};
DescribedCapabilities described_capabilities(std::span<const std::string_view> words,
                                             std::span<const CapabilityWord> known);
