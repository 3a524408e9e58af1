// The copy that pow's rule (copy_for, src/pow.cpp) gives the CPU that the
// arguments describe (copy_rule.hpp):
//
//   copy_rule [WORD ...]
//
// Prints the copy's name. bench/check_throughput.py asks it for each CPU
// model that it simulates, so that the copy each model runs comes from the
// rule itself.

#include "copy_rule.hpp"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <span>
#include <string_view>
#include <system_error>
#include <vector>

namespace {

// N, of a word vector-bits=N.
std::optional<int> vector_bits_in(std::string_view word) {
  constexpr std::string_view prefix = "vector-bits=";
  if (!word.starts_with(prefix)) {
    return std::nullopt;
  }
  word.remove_prefix(prefix.size());
  int bits = 0;
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), bits);
  if (error != std::errc{} || end != word.data() + word.size() || bits <= 0) {
    return std::nullopt;
  }
  return bits;
}

int& described_vector_bytes() {
  static int bytes = 0;
  return bytes;
}

int vector_bytes_described() { return described_vector_bytes(); }

}  // namespace

void unknown_word(std::string_view word) {
  std::cerr << "copy_rule: this architecture's CPUs have no word " << word << '\n';
  std::exit(2);  // NOLINT(concurrency-mt-unsafe): the program has one thread.
}

DescribedCapabilities described_capabilities(std::span<const std::string_view> words,
                                             std::span<const CapabilityWord> known) {
  constexpr int bits_in_a_byte = 8;
  DescribedCapabilities cpu{0, vector_bytes_described};
  described_vector_bytes() = 0;
  for (const std::string_view word : words) {
    const auto capability =
        std::find_if(known.begin(), known.end(),
                     [word](const CapabilityWord& named) { return named.word == word; });
    if (capability != known.end()) {
      cpu.hardware_capabilities |= capability->bit;
    } else if (const auto bits = vector_bits_in(word)) {
      described_vector_bytes() = *bits / bits_in_a_byte;
    } else {
      unknown_word(word);
    }
  }
  return cpu;
}

int main(int argc, char** argv) {
  const auto arguments = std::span(argv, static_cast<std::size_t>(argc)).subspan(1);
  const std::vector<std::string_view> words(arguments.begin(), arguments.end());
  std::cout << copy_for(described_cpu(words)).name << '\n';
  return std::cout.flush() ? 0 : 1;
}
