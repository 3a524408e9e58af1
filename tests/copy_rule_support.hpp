#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "pow_copies.hpp"

// The rules that choose a copy, fed CPUs by value, as the architecture's
// table of CPUs (tests/arch/NAME/cpus.txt) and its reading of the CPU's
// registers (tests/arch/x86/) describe them.

// The copy that pow's rule gives `cpu`, which must run there.
inline std::string copy_for_cpu(const CpuReading& cpu) {
  const PowCopy& copy = copy_for(cpu);
  EXPECT_TRUE(copy.runs_on(cpu)) << copy.name << " was chosen for a CPU that cannot run it";
  return copy.name;
}

// The copies of pow's table that none of `chosen` names.
inline std::vector<std::string> copies_chosen_by_none(const std::vector<std::string>& chosen) {
  std::vector<std::string> missing;
  for (const PowCopy& copy : pow_copies()) {
    if (std::find(chosen.begin(), chosen.end(), copy.name) == chosen.end()) {
      missing.emplace_back(copy.name);
    }
  }
  return missing;
}

// Each row's copy is the one pow's rule gives the CPU that `reading_of` makes
// of the row, and every copy of pow's table is chosen by some row, so that a
// copy added without its rows fails. That check is shown these very rows
// without each copy's, where it must find that copy missing.
template <typename Rows, typename ReadingOf>
void expect_copy_for_each_row(const Rows& rows, ReadingOf reading_of) {
  std::vector<std::string> chosen;
  for (const auto& row : rows) {
    chosen.push_back(copy_for_cpu(reading_of(row)));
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
        << "the check that every copy is some row's does not find " << copy
        << " missing without its rows";
  }
}
