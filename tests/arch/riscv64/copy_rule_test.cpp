#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "copy_rule_support.hpp"
#include "pow_copies.hpp"

// 64-bit RISC-V's rules, fed CPUs by value (tests/copy_rule_support.hpp tells how).
namespace {

// The kernel's AT_HWCAP bits for RISC-V: one for each letter of the ISA.
constexpr unsigned long rv64gc = (1UL << ('I' - 'A')) | (1UL << ('M' - 'A')) |
                                 (1UL << ('A' - 'A')) | (1UL << ('F' - 'A')) |
                                 (1UL << ('D' - 'A')) | (1UL << ('C' - 'A'));
constexpr unsigned long vector_extension = 1UL << ('V' - 'A');

#if POWER_HAS_RVV_COPY

TEST(CopyRule, Riscv64CopyForEachVectorLength) {
  const auto rows = std::to_array<VectorLengthRow>({
      {"RV64GC", {rv64gc, length_not_needed}, "baseline"},
      {"128-bit vectors (P670)", {rv64gc | vector_extension, vector_bytes<16>}, "rvv"},
      {"256-bit vectors", {rv64gc | vector_extension, vector_bytes<32>}, "rvv"},
      {"512-bit vectors (X280)", {rv64gc | vector_extension, vector_bytes<64>}, "rvv512"},
      {"1024-bit vectors", {rv64gc | vector_extension, vector_bytes<128>}, "rvv512"},
      {"65536-bit vectors", {rv64gc | vector_extension, vector_bytes<8192>}, "rvv512"},
  });
  expect_copy_for_each(rows);
}

#else

// Without a copy for the vector extension, every CPU runs the baseline.
TEST(CopyRule, Riscv64CpusRunTheBaseline) {
  EXPECT_EQ(copy_for_cpu({rv64gc, length_not_needed}), "baseline");
  EXPECT_EQ(copy_for_cpu({rv64gc | vector_extension, vector_bytes<64>}), "baseline");
}

#endif

}  // namespace
