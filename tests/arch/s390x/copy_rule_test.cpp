#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "copy_rule_support.hpp"
#include "pow_copies.hpp"

// s390x's rules, fed CPUs by value (tests/copy_rule_support.hpp tells how).
namespace {

// The kernel's AT_HWCAP bits for s390x, and one CPU on each side of the
// check.
constexpr unsigned long high_gprs = 1UL << 9U;
constexpr unsigned long vector_facility = 1UL << 11U;
constexpr unsigned long vector_enhancements = 1UL << 13U;

TEST(CopyRule, CopyForEachHardwareCapability) {
  const auto rows = std::to_array<HardwareCapabilitiesRow>({
      {"zEC12", high_gprs, "baseline"},
      {"z13", high_gprs | vector_facility, "vector"},
      {"z14", high_gprs | vector_facility | vector_enhancements, "vector"},
  });
  expect_copy_for_each_capability(rows);
}

}  // namespace
