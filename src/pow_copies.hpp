#pragma once

#include <cstdint>
#include <span>
#include <string_view>

// What pow reads off the CPU to choose a copy, CpuReading, kept apart from
// the rules that choose, so that the rules can be tried on any CPU by value.
// A part that costs time to read is a function, called only by a rule that
// needs it. Each architecture has its own, in src/arch/NAME/, the folder
// that the build chooses (cmake/LoopCopies.cmake).
#include "cpu_reading.hpp"
#include "pow_copies_built.hpp"

// One build of the power function's loop. Every copy computes the same value
// as `pow`.
struct PowCopy {
  const char* name;
  std::int32_t (*power)(std::int32_t base, std::int32_t exponent);
  // Whether the CPU, with its operating system, can execute the copy.
  bool (*runs_on)(const CpuReading& cpu);
  // Whether it also is worth running there: a copy whose vector
  // multiplication is slower on that CPU than its scalar one is not, nor one
  // tuned for another vendor's CPUs.
  bool (*suits)(const CpuReading& cpu);
};

// The copies of the loop in this program, in the order `pow` prefers them.
// The last one suits every CPU of the architecture.
std::span<const PowCopy> pow_copies();

// What this CPU is, read on the first call.
const CpuReading& this_cpu();

// The first copy that suits `cpu`.
const PowCopy& copy_for(const CpuReading& cpu);

// The copy that `pow` uses: copy_for(this_cpu()), chosen on the first call
// and kept for the rest of the process.
const PowCopy& chosen_pow_copy();

// The copies, each built from src/pow_copy.cpp for its instruction set, one
// for each line of the architecture's copies.cmake (src/arch/NAME), which
// the build lists in
// pow_copies.def in that order.
// NOLINTBEGIN(cppcoreguidelines-macro-usage,bugprone-macro-parentheses)
#define POWER_COPY(name) std::int32_t pow_##name(std::int32_t base, std::int32_t exponent);
#include "pow_copies.def"
#undef POWER_COPY
// NOLINTEND(cppcoreguidelines-macro-usage,bugprone-macro-parentheses)
