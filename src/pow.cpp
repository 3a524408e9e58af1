#include "pow.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>

#include "pow_copies.hpp"

#if POWER_HAS_NEON_COPY || POWER_HAS_VECTOR_COPY || POWER_HAS_SVE512_COPY
#include <sys/auxv.h>
#endif
#if POWER_HAS_SVE512_COPY
#include <sys/prctl.h>
#endif

namespace {

bool suits_any_cpu() { return true; }

// The product is the same in any order, so the compiler may spread the
// factors over vector lanes and partial products. Each copy is the one loop
// built for a vector unit that the architecture's baseline does not assume;
// the baseline is what every CPU of the architecture runs.
#if POWER_HAS_X86_COPIES

// __builtin_cpu_supports reads what the runtime learnt of the CPU as the
// process started; a check made earlier, from another file's static
// initialiser, would find nothing, so each check has the CPU read first.
// For AVX2 and AVX-512 it also asks whether the operating system saves their
// wider registers.
bool cpu_has(bool (*check)()) {
  __builtin_cpu_init();
  return check();
}

// Silvermont and Airmont start one vector multiplication every 11 cycles,
// where their scalar multiplier takes one a cycle.
bool vector_multiplication_is_slow() {
  return cpu_has([]() -> bool { return __builtin_cpu_is("silvermont"); });
}

bool suits_avx512() {
  return cpu_has([]() -> bool { return __builtin_cpu_supports("avx512f"); });
}

bool suits_avx2() {
  return cpu_has([]() -> bool { return __builtin_cpu_supports("avx2"); });
}

// Intel's vpmulld takes 10 cycles, against AMD's 3 or 4, so its copy keeps
// more multiplications in flight.
bool suits_avx2_intel() {
  return suits_avx2() && cpu_has([]() -> bool { return __builtin_cpu_is("intel"); });
}

bool suits_sse4_1() {
  return cpu_has([]() -> bool { return __builtin_cpu_supports("sse4.1"); }) &&
         !vector_multiplication_is_slow();
}

bool suits_baseline() { return !vector_multiplication_is_slow(); }

// The x86 baseline multiplies in SSE2's vector registers; the scalar copy
// keeps to the general-purpose ones.
constexpr std::array copies = {
    PowCopy{"avx512", pow_avx512, suits_avx512},
    PowCopy{"avx2_intel", pow_avx2_intel, suits_avx2_intel},
    PowCopy{"avx2", pow_avx2, suits_avx2},
    PowCopy{"sse4_1", pow_sse4_1, suits_sse4_1},
    PowCopy{"baseline", pow_baseline, suits_baseline},
    PowCopy{"scalar", pow_scalar, suits_any_cpu},
};

#elif POWER_HAS_NEON_COPY

// The kernel tells which optional units the CPU has, from the auxiliary
// vector it gave the process at start, which costs no system call.
bool suits_neon() { return (getauxval(AT_HWCAP) & HWCAP_ARM_NEON) != 0; }

constexpr std::array copies = {
    PowCopy{"neon", pow_neon, suits_neon},
    PowCopy{"baseline", pow_baseline, suits_any_cpu},
};

#elif POWER_HAS_VECTOR_COPY

// The vector facility of z13 and later, as the kernel reports it.
bool suits_vector() { return (getauxval(AT_HWCAP) & HWCAP_S390_VX) != 0; }

constexpr std::array copies = {
    PowCopy{"vector", pow_vector, suits_vector},
    PowCopy{"baseline", pow_baseline, suits_any_cpu},
};

#elif POWER_HAS_SVE512_COPY

// The copy is built for SVE vectors of exactly 512 bits, A64FX's; a CPU whose
// SVE vectors have another length must not run it. Asked only of a CPU that
// has SVE, as the kernel's report of its vector length is a system call.
bool suits_sve512() {
  if ((getauxval(AT_HWCAP) & HWCAP_SVE) == 0) {
    return false;
  }
  // The kernel's own interface, variadic as C declares it.
  const int vector_length = prctl(PR_SVE_GET_VL);  // NOLINT(cppcoreguidelines-pro-type-vararg)
  constexpr int bytes_in_512_bits = 64;
  return (vector_length & PR_SVE_VL_LEN_MASK) == bytes_in_512_bits;
}

constexpr std::array copies = {
    PowCopy{"sve512", pow_sve512, suits_sve512},
    PowCopy{"baseline", pow_baseline, suits_any_cpu},
};

#else

constexpr std::array copies = {PowCopy{"baseline", pow_baseline, suits_any_cpu}};

#endif

// The last copy suits every CPU, so there is always one.
const PowCopy& fastest_copy_that_suits_here() {
  return *std::find_if(copies.begin(), copies.end(),
                       [](const PowCopy& copy) { return copy.suits_here(); });
}

}  // namespace

std::span<const PowCopy> pow_copies() { return copies; }

const PowCopy& chosen_pow_copy() {
  // The CPU does not change while the program runs, so it is asked once.
  static const PowCopy& chosen = fastest_copy_that_suits_here();
  return chosen;
}

std::int32_t pow(std::int32_t base, std::int32_t exponent) {
  return chosen_pow_copy().power(base, exponent);
}
