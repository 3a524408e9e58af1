#include "pow.hpp"

#include <array>
#include <cstdint>
#include <span>

#include "pow_loop.hpp"
#include "pow_copies.hpp"

namespace {

std::int32_t pow_baseline(std::int32_t base, std::int32_t exponent) {
  return repeated_multiplication(base, exponent);
}

bool runs_anywhere() { return true; }

// The product is the same in any order, so the compiler may spread the
// factors over vector lanes and partial products. On x86, GCC and Clang build
// the one loop again for each instruction set worth having: AVX2 multiplies 8
// lanes at a time and SSE4.1 4, while the baseline (SSE2 on x86-64) has no
// packed 32-bit multiplication. Other compilers and CPUs get the baseline
// alone.
#if (defined(__GNUC__) || defined(__clang__)) && (defined(__x86_64__) || defined(__i386__))

[[gnu::target("avx2")]] std::int32_t pow_avx2(std::int32_t base, std::int32_t exponent) {
  return repeated_multiplication(base, exponent);
}

[[gnu::target("sse4.1")]] std::int32_t pow_sse4_1(std::int32_t base, std::int32_t exponent) {
  return repeated_multiplication(base, exponent);
}

// Asks the CPU, and for AVX2 also whether the operating system saves its
// wider registers.
bool cpu_has_avx2() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2");
}

bool cpu_has_sse4_1() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("sse4.1");
}

constexpr std::array copies = {
    PowCopy{"avx2", pow_avx2, cpu_has_avx2},
    PowCopy{"sse4_1", pow_sse4_1, cpu_has_sse4_1},
    PowCopy{"baseline", pow_baseline, runs_anywhere},
};

#else

constexpr std::array copies = {PowCopy{"baseline", pow_baseline, runs_anywhere}};

#endif

const PowCopy& fastest_copy_that_runs_here() {
  for (const PowCopy& copy : copies) {
    if (copy.runs_here()) {
      return copy;
    }
  }
  return copies.back();
}

}  // namespace

std::span<const PowCopy> pow_copies() { return copies; }

const PowCopy& chosen_pow_copy() {
  // The CPU does not change while the program runs, so it is asked once.
  static const PowCopy& chosen = fastest_copy_that_runs_here();
  return chosen;
}

std::int32_t pow(std::int32_t base, std::int32_t exponent) {
  return chosen_pow_copy().power(base, exponent);
}
