#include "cpu_table.hpp"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <iterator>
#include <span>
#include <string>
#include <vector>

#include "copy_rule_support.hpp"

std::span<const CpuTableRow> cpu_table() {
  static constexpr std::array rows = std::to_array<CpuTableRow>({
#include "cpu_table_rows.inc"
  });
  return rows;
}

namespace {

// The copies of pow's table that none of `chosen` names.
std::vector<std::string> copies_chosen_by_none(const std::vector<std::string>& chosen) {
  std::vector<std::string> missing;
  for (const PowCopy& copy : pow_copies()) {
    if (std::find(chosen.begin(), chosen.end(), copy.name) == chosen.end()) {
      missing.emplace_back(copy.name);
    }
  }
  return missing;
}

// Each CPU's copy is the one pow's rule gives the CPU that its words
// describe, and every copy of pow's table is chosen by some CPU, so that a
// copy added without its CPUs fails. That check is shown these very CPUs
// without each copy's, where it must find that copy missing.
void expect_copy_for_each_cpu(std::span<const CpuTableRow> rows) {
  std::vector<std::string> chosen;
  for (const CpuTableRow& row : rows) {
    chosen.push_back(copy_for_cpu(described_cpu(words_of(row.reads))));
    EXPECT_EQ(chosen.back(), row.copy) << row.cpu;
  }
  EXPECT_EQ(copies_chosen_by_none(chosen), std::vector<std::string>{})
      << "no CPU of the table chooses these copies: give each a CPU on each side of each of its "
         "checks";
  for (const std::string& copy : chosen) {
    std::vector<std::string> others;
    std::copy_if(chosen.begin(), chosen.end(), std::back_inserter(others),
                 [&copy](const std::string& name) { return name != copy; });
    const std::vector<std::string> missing = copies_chosen_by_none(others);
    EXPECT_TRUE(std::find(missing.begin(), missing.end(), copy) != missing.end())
        << "the check that every copy is some CPU's does not find " << copy
        << " missing without its CPUs";
  }
}

// Each CPU of the architecture's table gets the copy that the table names,
// and each copy of the build is some CPU's.
TEST(CopyRule, CopyForEachCpuOfTheTable) { expect_copy_for_each_cpu(cpu_table()); }

// The same check, shown the table with its first CPU's copy changed, must
// fail on it.
TEST(CopyRule, TableCheckFindsARowOfAnotherCopy) {
  static std::vector<CpuTableRow> rows;
  rows.assign(cpu_table().begin(), cpu_table().end());
  rows.front().copy = "another_copy";
  EXPECT_NONFATAL_FAILURE(expect_copy_for_each_cpu(rows), "another_copy");
}

}  // namespace
