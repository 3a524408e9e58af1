#include "pow.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>

#include "pow_copies.hpp"
#include "pow_loop.hpp"

namespace {

std::int32_t pow_baseline(std::int32_t base, std::int32_t exponent) {
  return repeated_multiplication(base, exponent);
}

bool runs_anywhere() { return true; }

// The product is the same in any order, so the compiler may spread the
// factors over vector lanes and partial products. On x86, GCC and Clang build
// the one loop again for each instruction set worth having: AVX-512 multiplies
// 16 lanes at a time, AVX2 8 and SSE4.1 4. The baseline is what every CPU of
// the architecture runs. Other compilers and CPUs get the baseline alone.
#if POWER_HAS_X86_COPIES

[[gnu::target("avx512f")]] std::int32_t pow_avx512(std::int32_t base, std::int32_t exponent) {
  return repeated_multiplication(base, exponent);
}

[[gnu::target("avx2")]] std::int32_t pow_avx2(std::int32_t base, std::int32_t exponent) {
  return repeated_multiplication(base, exponent);
}

[[gnu::target("sse4.1")]] std::int32_t pow_sse4_1(std::int32_t base, std::int32_t exponent) {
  return repeated_multiplication(base, exponent);
}

// Each check asks the CPU, and for AVX2 and AVX-512 also whether the
// operating system saves their wider registers. __builtin_cpu_supports reads
// what the runtime learnt of the CPU as the process started; a check made
// earlier, from another file's static initialiser, would find nothing, so
// each check has the CPU read first.
bool cpu_has_avx512() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx512f");
}

bool cpu_has_avx2() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2");
}

bool cpu_has_sse4_1() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("sse4.1");
}

constexpr std::array copies = {
    PowCopy{"avx512", pow_avx512, cpu_has_avx512},
    PowCopy{"avx2", pow_avx2, cpu_has_avx2},
    PowCopy{"sse4_1", pow_sse4_1, cpu_has_sse4_1},
    PowCopy{"baseline", pow_baseline, runs_anywhere},
};

#else

constexpr std::array copies = {PowCopy{"baseline", pow_baseline, runs_anywhere}};

#endif

// The baseline, last, runs everywhere, so there is always one.
const PowCopy& fastest_copy_that_runs_here() {
  return *std::find_if(copies.begin(), copies.end(),
                       [](const PowCopy& copy) { return copy.runs_here(); });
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
