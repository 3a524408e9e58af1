#include <benchmark/benchmark.h>

#include <cstdint>
#include <limits>
#include <string>

#include "pow.hpp"
#include "pow_variants.hpp"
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

void skip_as_unrunnable(benchmark::State& state) {
  state.SkipWithError("this CPU cannot run this variant");
  for (auto _ : state) {
  }
}

void exponents(benchmark::internal::Benchmark* benchmark) {
  benchmark->Arg(std::int64_t{1} << 10)
      ->Arg(std::int64_t{1} << 20)
      ->Arg(std::int64_t{1} << 30)
      ->Arg(std::numeric_limits<std::int32_t>::max())
      ->Unit(benchmark::kMicrosecond);
}

}  // namespace

// pow as the program calls it, then each build of its loop, then the same
// loop as one chain of dependent multiplications.
int main(int argc, char** argv) {
  benchmark::RegisterBenchmark("time_power/pow", time_power, &pow)->Apply(exponents);
  for (const PowVariant& variant : pow_variants()) {
    const std::string name = std::string("time_power/") + variant.name;
    if (variant.runs_here()) {
      benchmark::RegisterBenchmark(name.c_str(), time_power, variant.power)->Apply(exponents);
    } else {
      benchmark::RegisterBenchmark(name.c_str(), skip_as_unrunnable)->Apply(exponents);
    }
  }
  benchmark::RegisterBenchmark("time_power/serial", time_power, &serial_power)->Apply(exponents);

  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
    return 1;
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
