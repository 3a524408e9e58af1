// The copy that pow's rule (copy_for, src/pow.cpp) gives an x86 CPU described
// by the arguments, each a feature that the CPU has or a fact of its model:
//
//   copy_rule [sse4.1] [avx2] [avx512f] [intel] [slow-vector-multiplication]
//
// Prints the copy's name. bench/check_throughput.py asks it for each CPU
// model that it simulates, so that the copy each model runs comes from the
// rule itself.

#include <cstddef>
#include <iostream>
#include <span>
#include <string_view>

#include "pow_copies.hpp"

namespace {

// The model that the arguments describe, which the reading returns when the
// rule asks for it.
X86Model& described_model() {
  static X86Model model{};
  return model;
}

X86Model model_described() { return described_model(); }

}  // namespace

int main(int argc, char** argv) {
  X86Features features{};
  for (const std::string_view word : std::span(argv, static_cast<std::size_t>(argc)).subspan(1)) {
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
      std::cerr << "copy_rule: unknown word " << word
                << "\nusage: copy_rule [sse4.1] [avx2] [avx512f] [intel] "
                   "[slow-vector-multiplication]\n";
      return 2;
    }
  }
  std::cout << copy_for(CpuReading{features, model_described}).name << '\n';
  return 0;
}
