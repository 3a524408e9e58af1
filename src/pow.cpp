#include "pow.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "pow_copies.hpp"

namespace {

bool any_cpu(const CpuReading& /*cpu*/) { return true; }

}  // namespace

// The architecture's part, from its folder src/arch/NAME, which the build
// chooses (cmake/LoopCopies.cmake): `read_this_cpu`, and `copies`, its table
// of copies, each with the rules that choose it. The product is the same in
// any order, so the compiler may spread the factors over vector lanes and
// partial products: each copy is the one loop built for a vector unit that
// the architecture's baseline does not assume.
#include "pow.inc"

namespace {

// The table has a row, with its checks, for each copy that the
// architecture's copies.cmake builds, in the same order.
constexpr std::array built_copies = {
// NOLINTBEGIN(cppcoreguidelines-macro-usage)
#define POWER_COPY(name) std::string_view(#name),
#include "pow_copies.def"
#undef POWER_COPY
    // NOLINTEND(cppcoreguidelines-macro-usage)
};
static_assert(std::equal(copies.begin(), copies.end(), built_copies.begin(), built_copies.end(),
                         [](const PowCopy& copy, std::string_view name) {
                           return name == copy.name;
                         }),
              "the table of copies differs from the copies that copies.cmake builds");

}  // namespace

std::span<const PowCopy> pow_copies() { return copies; }

const CpuReading& this_cpu() {
  // The CPU does not change while the program runs, so it is read once.
  static const CpuReading cpu = read_this_cpu();
  return cpu;
}

// The last copy suits every CPU, so there is always one.
const PowCopy& copy_for(const CpuReading& cpu) {
  return *std::find_if(copies.begin(), copies.end(),
                       [&cpu](const PowCopy& copy) { return copy.suits(cpu); });
}

const PowCopy& chosen_pow_copy() {
  static const PowCopy& chosen = copy_for(this_cpu());
  return chosen;
}

namespace {

// Below this exponent the copy that suits every CPU is done in a few
// microseconds, sooner than the CPU could be asked which copy suits it best,
// so the question is left to the exponents where the answer counts.
constexpr std::int32_t exponent_worth_a_choice = 1 << 16;

}  // namespace

std::int32_t pow(std::int32_t base, std::int32_t exponent) {
  if (exponent < exponent_worth_a_choice) {
    return copies.back().power(base, exponent);
  }
  return chosen_pow_copy().power(base, exponent);
}
