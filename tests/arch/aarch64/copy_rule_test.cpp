/*
 * Checks which copy is chosen for aarch64 CPUs without SVE and with SVE vectors of five lengths.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "copy_rule_support.hpp"
#include "pow_copies.hpp"

// aarch64's rules, fed CPUs by value (tests/copy_rule_support.hpp tells how).
namespace {

// The kernel's AT_HWCAP bits for arm64.
constexpr unsigned long asimd = 1UL << 1U;
constexpr unsigned long sve = 1UL << 22U;

TEST(CopyRule, Arm64CopyForEachSveLength) {
  // Lengths are in bytes: 64 * 8 = 512 bits. Only that exact length expects sve512; longer vectors
  // fall back to the baseline, so a minimum-length rule would fail here.
  const auto rows = std::to_array<VectorLengthRow>({
      {"no SVE", {asimd, length_not_needed}, "baseline"},
      {"128-bit SVE (Neoverse N2)", {asimd | sve, vector_bytes<16>}, "baseline"},
      {"256-bit SVE (Neoverse V1)", {asimd | sve, vector_bytes<32>}, "baseline"},
      {"512-bit SVE (A64FX)", {asimd | sve, vector_bytes<64>}, "sve512"},
      {"1024-bit SVE", {asimd | sve, vector_bytes<128>}, "baseline"},
      {"2048-bit SVE", {asimd | sve, vector_bytes<256>}, "baseline"},
  });
  expect_copy_for_each(rows);
}

}  // namespace
