#pragma once

#include <gtest/gtest.h>

#include <string>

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
