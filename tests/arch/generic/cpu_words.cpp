// The other architectures have no words: every CPU runs the baseline.

#include "cpu_table.hpp"

CpuReading described_cpu(std::span<const std::string_view> words) {
  for (const std::string_view word : words) {
    unknown_word(word);
  }
  return {};
}
