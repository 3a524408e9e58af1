#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <span>
#include <string>
#include <vector>

#include "pow_copies.hpp"

// The rules that choose a copy, fed CPUs by value: one row for each class of
// CPU on each side of every check, including CPUs that no emulator here can
// be. The bits are written out from the vendors' manuals and the kernel's
// headers, not taken from the code under test. Each architecture's rows are
// in tests/arch/NAME/copy_rule_test.cpp.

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
// copy added without its rows fails its architecture's table. That check is
// shown these very rows without each copy's, where it must find that copy
// missing.
template <typename Rows, typename ReadingOf>
void expect_copy_for_each_row(const Rows& rows, ReadingOf reading_of) {
  std::vector<std::string> chosen;
  for (const auto& row : rows) {
    chosen.push_back(copy_for_cpu(reading_of(row)));
    EXPECT_EQ(chosen.back(), row.copy) << row.cpu;
  }
  EXPECT_EQ(copies_chosen_by_none(chosen), std::vector<std::string>{})
      << "no row chooses these copies: give each a CPU on each side of each of its checks";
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

// A vector length, in bytes, as the reading of a CPU with scalable vectors
// gives it.
template <int bytes>
int vector_bytes() {
  return bytes;
}

// The length is a system call (arm64) or an instruction that only a CPU with
// vectors runs (RISC-V), so a CPU without them must not be asked it.
inline int length_not_needed() {
  ADD_FAILURE() << "the vector length was asked of a CPU without the vector unit";
  return 0;
}

struct VectorLengthRow {
  const char* cpu;
  CpuReading reading;
  const char* copy;
};

inline void expect_copy_for_each(std::span<const VectorLengthRow> rows) {
  expect_copy_for_each_row(rows, [](const VectorLengthRow& row) { return row.reading; });
}

// A CPU that the kernel's AT_HWCAP alone tells apart.
struct HardwareCapabilitiesRow {
  const char* cpu;
  unsigned long hardware_capabilities;
  const char* copy;
};

// A template, as only the architectures whose reading is AT_HWCAP alone can
// make a reading of it.
template <typename Rows>
void expect_copy_for_each_capability(const Rows& rows) {
  expect_copy_for_each_row(rows,
                           [](const auto& row) { return CpuReading{row.hardware_capabilities}; });
}
