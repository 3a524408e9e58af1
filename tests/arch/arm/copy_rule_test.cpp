#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "copy_rule_support.hpp"
#include "pow_copies.hpp"

// 32-bit Arm's rules, fed CPUs by value (tests/copy_rule_support.hpp tells how).
namespace {

// The kernel's AT_HWCAP bits for 32-bit Arm, and one CPU on each side of the
// check.
constexpr unsigned long vfp = 1UL << 6U;
constexpr unsigned long neon = 1UL << 12U;
constexpr unsigned long vfpv3 = 1UL << 13U;

TEST(CopyRule, CopyForEachHardwareCapability) {
  const auto rows = std::to_array<HardwareCapabilitiesRow>({
      {"ARMv7 without NEON", vfp | vfpv3, "baseline"},
      {"ARMv7 with NEON", vfp | neon | vfpv3, "neon"},
  });
  expect_copy_for_each_capability(rows);
}

}  // namespace
