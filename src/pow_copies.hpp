#pragma once

#include <cstdint>
#include <span>

// Whether this build has the x86 copies of the loop, which GCC and Clang
// build for each instruction set with their `target` attribute. A macro, as
// the code that only such a build can compile needs it in #if.
// NOLINTBEGIN(cppcoreguidelines-macro-usage)
#if (defined(__GNUC__) || defined(__clang__)) && (defined(__x86_64__) || defined(__i386__))
#define POWER_HAS_X86_COPIES 1
#else
#define POWER_HAS_X86_COPIES 0
#endif
// NOLINTEND(cppcoreguidelines-macro-usage)

// One build of the power function's loop, for the CPUs that `runs_here`
// accepts. Every copy computes the same value as `pow`.
struct PowCopy {
  const char* name;
  std::int32_t (*power)(std::int32_t base, std::int32_t exponent);
  // Whether this CPU, with its operating system, can execute the copy.
  bool (*runs_here)();
};

// The copies of the loop in this program, the fastest first. The last one is
// the portable baseline, which runs everywhere.
std::span<const PowCopy> pow_copies();

// The copy that `pow` uses: the first one that runs here, chosen on the
// first call and kept for the rest of the process.
const PowCopy& chosen_pow_copy();
