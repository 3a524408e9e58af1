#include <benchmark/benchmark.h>

#include <cstdint>
#include <limits>

#include "pow.hpp"
#include "serial_power.hpp"

namespace {

using Power = std::int32_t (*)(std::int32_t, std::int32_t);

// One power per iteration, with the exponent given as the benchmark's
// argument; the counter reports the multiplications done per second.
void time_power(benchmark::State& state, Power power) {
  const auto exponent = static_cast<std::int32_t>(state.range(0));
  std::int32_t base = 3;
  for (auto _ : state) {
    benchmark::DoNotOptimize(base);
    benchmark::DoNotOptimize(power(base, exponent));
  }
  state.counters["multiplications"] = benchmark::Counter(
      static_cast<double>(exponent), benchmark::Counter::kIsIterationInvariantRate);
}

void exponents(benchmark::internal::Benchmark* benchmark) {
  benchmark->Arg(std::int64_t{1} << 10)
      ->Arg(std::int64_t{1} << 20)
      ->Arg(std::int64_t{1} << 30)
      ->Arg(std::numeric_limits<std::int32_t>::max())
      ->Unit(benchmark::kMicrosecond);
}

}  // namespace

BENCHMARK_CAPTURE(time_power, pow, &pow)->Apply(exponents);
BENCHMARK_CAPTURE(time_power, serial, &serial_power)->Apply(exponents);

BENCHMARK_MAIN();
