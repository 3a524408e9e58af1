#include "cpu_table.hpp"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <array>
#include <span>
#include <vector>

#include "copy_rule_support.hpp"

std::span<const CpuTableRow> cpu_table() {
  static constexpr std::array rows = std::to_array<CpuTableRow>({
#include "cpu_table_rows.inc"
  });
  return rows;
}

namespace {

CpuReading reading_of(const CpuTableRow& row) { return described_cpu(words_of(row.reads)); }

// Each CPU of the architecture's table gets the copy that the table names,
// and each copy of the build is some CPU's (copy_rule_support.hpp).
TEST(CopyRule, CopyForEachCpuOfTheTable) { expect_copy_for_each_row(cpu_table(), reading_of); }

// The same check, shown the table with its first CPU's copy changed, must
// fail on it.
TEST(CopyRule, TableCheckFindsARowOfAnotherCopy) {
  static std::vector<CpuTableRow> rows;
  rows.assign(cpu_table().begin(), cpu_table().end());
  rows.front().copy = "another_copy";
  EXPECT_NONFATAL_FAILURE(expect_copy_for_each_row(rows, reading_of), "another_copy");
}

}  // namespace
