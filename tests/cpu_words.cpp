/*
 * Turns the words that describe a CPU into capability bits and a function that gives its vector
 * length. words_of splits the text, and described_capabilities looks each word up among the known
 * ones, then tries it as a vector length. A word that is neither fails the test but does not stop
 * the reading.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <optional>
#include <span>
#include <string_view>
#include <system_error>
#include <vector>

#include "cpu_table.hpp"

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
  // The number must fill the rest of the word and be positive: "vector-bits=12x" and
  // "vector-bits=0" both end as unknown words.
  if (error != std::errc{} || end != word.data() + word.size() || bits <= 0) {
    return std::nullopt;
  }
  return bits;
}

// The callback is a plain function pointer and can carry no value, so the length sits in this one
// static; a later description with a length replaces it.
int& described_vector_bytes() {
  static int bytes = 0;
  return bytes;
}

int vector_bytes_described() { return described_vector_bytes(); }

// The length is a system call (arm64) or an instruction that only a CPU with
// vectors runs (RISC-V), so a CPU without them must not be asked it.
int length_not_needed() {
  ADD_FAILURE() << "the vector length was asked of a CPU without the vector unit";
  return 0;
}

}  // namespace

std::vector<std::string_view> words_of(std::string_view reads) {
  std::vector<std::string_view> words;
  while (!reads.empty()) {
    // Without a space left, find gives npos and the word runs to the end. Repeated spaces give
    // empty words, which are skipped.
    const std::size_t end = std::min(reads.find(' '), reads.size());
    if (end != 0) {
      words.push_back(reads.substr(0, end));
    }
    reads.remove_prefix(std::min(end + 1, reads.size()));
  }
  return words;
}

void unknown_word(std::string_view word) {
  ADD_FAILURE() << "this architecture's CPUs have no word " << word;
}

DescribedCapabilities described_capabilities(std::span<const std::string_view> words,
                                             std::span<const CapabilityWord> known) {
  constexpr int bits_in_a_byte = 8;
  DescribedCapabilities cpu{0, length_not_needed};
  for (const std::string_view word : words) {
    const auto capability =
        std::find_if(known.begin(), known.end(),
                     [word](const CapabilityWord& named) { return named.word == word; });
    if (capability != known.end()) {
      cpu.hardware_capabilities |= capability->bit;
    } else if (const auto bits = vector_bits_in(word)) {
      // For example, vector-bits=256 gives 32 bytes.
      described_vector_bytes() = *bits / bits_in_a_byte;
      cpu.vector_bytes = vector_bytes_described;
    } else {
      unknown_word(word);
    }
  }
  return cpu;
}
