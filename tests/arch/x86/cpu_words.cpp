// x86's words: the instruction sets sse4.1, avx2 and avx512f, and the
// model's facts intel and slow-vector-multiplication.

#include "cpu_table.hpp"

namespace {

// The model that the words describe, which the reading returns when the
// rule asks for it.
X86Model& described_model() {
  static X86Model model{};
  return model;
}

X86Model model_described() { return described_model(); }

}  // namespace

CpuReading described_cpu(std::span<const std::string_view> words) {
  X86Features features{};
  described_model() = {};
  for (const std::string_view word : words) {
    if (word == "sse4.1") {
      features.sse4_1 = true;
    } else if (word == "avx2") {
      features.avx2 = true;
    } else if (word == "avx512f") {
      features.avx512f = true;
    } else if (word == "intel") {
      described_model().intel = true;
    } else if (word == "slow-vector-multiplication") {
      described_model().slow_vector_multiplication = true;
    } else {
      unknown_word(word);
    }
  }
  return {features, model_described};
}
