#include <benchmark/benchmark.h>

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "pow.hpp"
#include "pow_copies.hpp"
#include "reference_powers.hpp"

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
  state.SkipWithError("this CPU cannot run this copy of the loop");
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

#if defined(POWER_BENCH_HAS_LIMIT)
// The limit is built for AVX2, so it runs wherever pow's avx2 copy does.
bool avx2_runs_here() {
  for (const PowCopy& copy : pow_copies()) {
    if (std::string_view(copy.name) == "avx2") {
      return copy.runs_here();
    }
  }
  return false;
}
#endif

void register_power(const std::string& name, Power power, bool runs_here) {
  const std::string full_name = "time_power/" + name;
  if (runs_here) {
    benchmark::RegisterBenchmark(full_name.c_str(), time_power, power)->Apply(exponents);
  } else {
    benchmark::RegisterBenchmark(full_name.c_str(), skip_as_unrunnable)->Apply(exponents);
  }
}

}  // namespace

// pow as the program calls it, then each build of its loop, then the loop at
// the CPU's multiplication throughput and as one chain of dependent
// multiplications.
int main(int argc, char** argv) {
  register_power("pow", &pow, true);
  for (const PowCopy& copy : pow_copies()) {
    register_power(copy.name, copy.power, copy.runs_here());
  }
#if defined(POWER_BENCH_HAS_LIMIT)
  register_power("limit", &limit_power, avx2_runs_here());
#endif
  register_power("serial", &serial_power, true);

  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
    return 1;
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
