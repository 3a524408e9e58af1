#include "pow.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <limits>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "cpu_calls_for.hpp"
#include "pow_copies.hpp"

// Found by GoogleTest next to PowCopy, in the global namespace.
void PrintTo(const PowCopy& copy, std::ostream* out) { *out << copy.name; }

namespace {

constexpr std::int32_t max = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t min = std::numeric_limits<std::int32_t>::min();

struct Case {
  std::int32_t base;
  std::int32_t exponent;
  std::int32_t expected;
};

constexpr auto cases = std::to_array<Case>({
    {2, 10, 1024},
    {-2, 3, -8},
    {-3, 3, -27},
    {-1, 7, -1},
    {-1, 8, 1},
    {7, 1, 7},
    {1, max, 1},
    {0, 0, 1},
    {0, 5, 0},
    {5, 0, 1},
    {5, -3, 1},
    {0, -1, 1},
    {min, 0, 1},
    {max, min, 1},
    {2, 30, 1073741824},
    {2, 31, min},
    {2, 32, 0},
    {2, 33, 0},
    {10, 9, 1000000000},
    {10, 10, 1410065408},
    {3, 19, 1162261467},
    {3, 20, -808182895},
    {65536, 2, 0},
    {max, 2, 1},
    {min, 1, min},
    {min, 2, 0},
    // The largest exponent: the product of 2147483647 factors, wrapped.
    {3, max, -1431655765},
    {-1, max, -1},
    {2, max, 0},
    {max, max, max},
});

// `pow` as callers see it, beside every build of its loop: each is tested
// directly, so that a fault in one the dispatcher does not pick here still
// shows wherever the CPU can run it.
std::vector<PowCopy> powers_under_test() {
  const auto always = [](const CpuReading& /*cpu*/) { return true; };
  std::vector<PowCopy> powers = {{"pow", pow, always, always}};
  for (const PowCopy& copy : pow_copies()) {
    powers.push_back(copy);
  }
  return powers;
}

class Power : public testing::TestWithParam<PowCopy> {
 protected:
  void SetUp() override {
    if (!GetParam().runs_on(this_cpu())) {
      GTEST_SKIP() << "this CPU cannot run the " << GetParam().name << " copy";
    }
  }

  static std::int32_t power(std::int32_t base, std::int32_t exponent) {
    return GetParam().power(base, exponent);
  }
};

TEST_P(Power, KnownValues) {
  for (const Case& known : cases) {
    EXPECT_EQ(power(known.base, known.exponent), known.expected)
        << GetParam().name << "(" << known.base << ", " << known.exponent << ")";
  }
}

// Square-and-multiply in 64-bit arithmetic: a route to the same power modulo
// 2^32 that shares nothing with the repeated multiplication under test.
std::int32_t reference_power(std::int32_t base, std::int32_t exponent) {
  constexpr std::uint64_t low_32_bits = 0xFFFF'FFFF;
  std::uint64_t result = 1;
  std::uint64_t square = static_cast<std::uint32_t>(base);
  for (std::uint32_t remaining = exponent > 0 ? static_cast<std::uint32_t>(exponent) : 0;
       remaining != 0; remaining >>= 1U) {
    if ((remaining & 1U) != 0) {
      result = (result * square) & low_32_bits;
    }
    square = (square * square) & low_32_bits;
  }
  return static_cast<std::int32_t>(result);
}

TEST_P(Power, AgreesWithSquareAndMultiply) {
  // mt19937's output is fixed by the standard, so the seed gives the same
  // cases with every standard library.
  constexpr std::uint32_t seed = 20261222;
  std::mt19937 random(seed);
  const auto random_int32 = [&random] { return static_cast<std::int32_t>(random()); };

  std::vector<std::int32_t> bases = {min, min + 1, -65536, -3, -2, -1, 0, 1, 2, 3, 65535, max};
  for (int i = 0; i < 200; ++i) {
    bases.push_back(random_int32());
  }
  // Every short exponent, so that each way the vector lanes and partial
  // products can be left part full is met, and a few longer ones; then, for
  // fewer bases, exponents near the largest.
  std::vector<std::int32_t> exponents = {min, -1};
  for (std::int32_t exponent = 0; exponent <= 300; ++exponent) {
    exponents.push_back(exponent);
  }
  for (int i = 0; i < 3; ++i) {
    exponents.push_back(static_cast<std::int32_t>(random() % 100'000));
  }
  for (const std::int32_t base : bases) {
    for (const std::int32_t exponent : exponents) {
      ASSERT_EQ(power(base, exponent), reference_power(base, exponent))
          << GetParam().name << "(" << base << ", " << exponent << "), seed " << seed;
    }
  }
  for (const std::int32_t exponent :
       {max - 1, (max / 2) + 7, static_cast<std::int32_t>(random() >> 1U)}) {
    const std::int32_t base = random_int32();
    EXPECT_EQ(power(base, exponent), reference_power(base, exponent))
        << GetParam().name << "(" << base << ", " << exponent << "), seed " << seed;
  }
}

INSTANTIATE_TEST_SUITE_P(Builds, Power, testing::ValuesIn(powers_under_test()),
                         [](const testing::TestParamInfo<PowCopy>& test) {
                           return std::string(test.param.name);
                         });

// pow uses the fastest copy that the CPU runs. Under an emulated CPU the test
// is also told which copy that CPU must get.
TEST(Dispatch, ChoosesTheCopyTheCpuCallsFor) {
  EXPECT_EQ(chosen_pow_copy().name, copy_the_cpu_calls_for());
  if (const char* expected = std::getenv("POWER_EXPECTED_POW_COPY")) {
    EXPECT_EQ(chosen_pow_copy().name, std::string(expected));
    // What the emulated CPU's test looks for, so that an expectation lost on
    // the way fails there.
    if (chosen_pow_copy().name == std::string(expected)) {
      std::cout << "pow chose " << expected << ", as expected" << cpu_as_read() << "\n";
    }
  }
}

}  // namespace
