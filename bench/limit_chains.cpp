#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>

// The limit of one instruction set, written for that purpose and sharing
// nothing with the power loop: POWER_LIMIT_CHAINS independent chains of its
// widest 32-bit multiplication, each a vector of POWER_LIMIT_VECTOR_BYTES
// (4: a scalar), multiplied by the base in turn. bench/CMakeLists.txt builds
// it once for each instruction set and number of chains, with the
// instruction set's options alone, and names it by POWER_LIMIT_FUNCTION.
// POWER_LIMIT_ROUNDS_AGAIN_PER_TWO, 0 but in one of the speed check's
// controls, adds that many rounds for every two.

namespace {

#if POWER_LIMIT_VECTOR_BYTES > 4
using Lanes = std::uint32_t __attribute__((vector_size(POWER_LIMIT_VECTOR_BYTES)));
std::uint32_t lane(const Lanes& lanes, std::size_t index) { return lanes[index]; }
#else
using Lanes = std::uint32_t;
std::uint32_t lane(const Lanes& lanes, std::size_t /*index*/) { return lanes; }
#endif
constexpr std::size_t lanes = POWER_LIMIT_VECTOR_BYTES / sizeof(std::uint32_t);

// After `forget`, the compiler knows nothing of what `product` holds, so it
// can neither fold the next multiplications into earlier ones (by a power of
// the factor computed once, say) nor skip any: every round does all of its
// work, whatever the compiler and its version. It costs no instruction, as
// the product stays in its register: a general-purpose one for a scalar, or
// the vector register of the architecture.
#if POWER_LIMIT_VECTOR_BYTES == 4
void forget(Lanes& product) { asm("" : "+r"(product)); }
#elif defined(__x86_64__) || defined(__i386__) || defined(__powerpc__) || defined(__s390x__)
void forget(Lanes& product) { asm("" : "+v"(product)); }
#elif defined(__aarch64__) || defined(__arm__)
void forget(Lanes& product) { asm("" : "+w"(product)); }
#else
// No vector register constraint is known here: through memory, which adds a
// store and a load to each round of each chain, so the limit is looser.
void forget(Lanes& product) { asm("" : "+m"(product)); }
#endif

template <std::size_t... chain>
std::int32_t multiply_in_chains(std::int32_t base, std::int32_t exponent,
                                std::index_sequence<chain...> /*chains*/) {
  const auto factor = static_cast<std::uint32_t>(base);
  // Each chain starts from a 1 read from memory on its own, so that the
  // compiler cannot prove the chains equal and make them one.
  volatile std::uint32_t one = 1;
  std::array<Lanes, sizeof...(chain)> products{((void)chain, Lanes{} + one)...};
  constexpr auto per_round = static_cast<std::int64_t>(lanes * sizeof...(chain));
  const std::int64_t factors = exponent > 0 ? exponent : 0;
  for (std::int64_t round = 0; round < factors / per_round; ++round) {
    ((products[chain] *= factor, forget(products[chain])), ...);
  }
  // For the speed check's control alone: more rounds, each as long, of a
  // factor of one that the compiler cannot see, which leave the power as it
  // was.
  const std::uint32_t unit = one;
  for (std::int64_t round = 0; round < factors / per_round * POWER_LIMIT_ROUNDS_AGAIN_PER_TWO / 2;
       ++round) {
    ((products[chain] *= unit, forget(products[chain])), ...);
  }
  const Lanes product = (products[chain] * ...);
  std::uint32_t power = 1;
  for (std::size_t index = 0; index < lanes; ++index) {
    power *= lane(product, index);
  }
  for (std::int64_t rest = 0; rest < factors % per_round; ++rest) {
    power *= factor;
  }
  return static_cast<std::int32_t>(power);
}

}  // namespace

std::int32_t POWER_LIMIT_FUNCTION(std::int32_t base, std::int32_t exponent) {
  return multiply_in_chains(base, exponent, std::make_index_sequence<POWER_LIMIT_CHAINS>{});
}
