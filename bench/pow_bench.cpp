// Times pow, each copy of its loop and the yardsticks of bench/yardsticks.hpp.
//
//   pow_bench [Google Benchmark's options] [--max-ratio=R]
//
// With --max-ratio, the benchmark is the speed check: it fails if pow takes
// more than R times the limit of this CPU, at the largest exponent and at
// three between the one from which pow chooses a copy and the largest, or
// more than R times or less than 1/R times the copy that suits every CPU at
// an exponent below that one; or if a copy takes more than R times the limit
// of its instruction set at 2^27. It compares each row's fastest run (with
// --benchmark_repetitions, the fastest repetition).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <limits>
#include <map>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "pow.hpp"
#include "pow_copies.hpp"
#include "yardsticks.hpp"

namespace {

using PowerFunction = std::int32_t (*)(std::int32_t, std::int32_t);

constexpr std::int32_t largest_exponent = std::numeric_limits<std::int32_t>::max();

// One power per iteration, with the exponent given as the benchmark's
// argument; the counter reports the multiplications done per second.
void time_power(benchmark::State& state, PowerFunction power) {
  const auto exponent = static_cast<std::int32_t>(state.range(0));
  std::int32_t base = 3;
  for ([[maybe_unused]] auto _ : state) {
    benchmark::DoNotOptimize(base);
    benchmark::DoNotOptimize(power(base, exponent));
  }
  state.counters["multiplications"] = benchmark::Counter(
      static_cast<double>(exponent), benchmark::Counter::kIsIterationInvariantRate);
}

double fastest_of(const std::vector<double>& times) {
  return *std::min_element(times.begin(), times.end());
}

using Row = benchmark::internal::Benchmark*;

// A row of the table, registered as `run`; main gives it its exponents.
// Google Benchmark 1.7 takes the name as a C string alone.
template <typename Run>
Row add_row(const std::string& name, const Run& run) {
  // NOLINTNEXTLINE(readability-redundant-string-cstr)
  return benchmark::RegisterBenchmark(name.c_str(), run)
      ->Unit(benchmark::kMicrosecond)
      ->ComputeStatistics("min", fastest_of);
}

Row add_power_row(const std::string& name, PowerFunction power) {
  return add_row(name, [power](benchmark::State& state) { time_power(state, power); });
}

Row add_unrunnable_row(const std::string& name, const char* why) {
  return add_row(name, [why](benchmark::State& state) { state.SkipWithError(why); });
}

// The limit build for `instruction_set` that is fastest on this CPU, by a
// short trial of each, in which each must compute the power that pow does:
// a yardstick that skipped work would be no limit. Timed, as the rows are, by
// the processor time the benchmark itself was given (std::clock), so that
// other programs sharing the processors change no choice.
const LimitBuild& try_limit_builds(std::string_view instruction_set) {
  constexpr std::int32_t trial_exponent = (std::int32_t{1} << 26) + 7;
  constexpr int trials = 5;
  const std::int32_t power = pow(3, trial_exponent);
  const LimitBuild* fastest = nullptr;
  auto fastest_time = std::numeric_limits<std::clock_t>::max();
  for (const LimitBuild& build : limit_builds()) {
    if (build.instruction_set != instruction_set) {
      continue;
    }
    for (int trial = 0; trial < trials; ++trial) {
      const std::clock_t start = std::clock();
      const std::int32_t result = build.power(3, trial_exponent);
      const std::clock_t time = std::clock() - start;
      if (result != power) {
        throw std::logic_error(std::string("the limit build for ") + build.instruction_set +
                               " computes " + std::to_string(result) + ", not " +
                               std::to_string(power));
      }
      if (time < fastest_time) {
        fastest_time = time;
        fastest = &build;
      }
    }
  }
  if (fastest == nullptr) {
    throw std::invalid_argument("no limit build for " + std::string(instruction_set));
  }
  return *fastest;
}

// The limit of `instruction_set` on this CPU, tried when its row first runs
// rather than when it is registered, and then kept.
const LimitBuild& fastest_limit_build(const std::string& instruction_set) {
  static std::map<std::string, const LimitBuild*> fastest;
  const auto [entry, added] = fastest.try_emplace(instruction_set, nullptr);
  if (added) {
    entry->second = &try_limit_builds(instruction_set);
  }
  return *entry->second;
}

// The row of the limit of `instruction_set`: a copy's name, or the native one.
std::string limit_row_of(std::string_view instruction_set) {
  return "limit_" + std::string(instruction_set);
}

// The limit of this CPU, whatever copies the build has, where the benchmark
// has its builds: in a build run on this CPU.
constexpr const char* native_limit = "native";

bool has_limit_builds(std::string_view instruction_set) {
  return std::any_of(limit_builds().begin(), limit_builds().end(),
                     [instruction_set](const LimitBuild& build) {
                       return build.instruction_set == instruction_set;
                     });
}

Row add_limit_row(const std::string& name, const std::string& instruction_set) {
  return add_row(name, [instruction_set](benchmark::State& state) {
    const LimitBuild& limit = fastest_limit_build(instruction_set);
    state.SetLabel(std::to_string(limit.chains) + " chains");
    time_power(state, limit.power);
  });
}

// pow as the program calls it; each copy of its loop; for each copy, the
// limit of its instruction set on this CPU, the fastest of the limit builds
// for it; and the limit of this CPU itself.
using NamedRows = std::vector<std::pair<std::string, Row>>;

NamedRows add_rows() {
  constexpr const char* cannot_run = "this copy of the loop does not suit this CPU";
  NamedRows rows{{"pow", add_power_row("pow", &pow)}};
  for (const PowCopy& copy : pow_copies()) {
    rows.emplace_back(copy.name, copy.suits(this_cpu())
                                     ? add_power_row(copy.name, copy.power)
                                     : add_unrunnable_row(copy.name, cannot_run));
  }
  for (const PowCopy& copy : pow_copies()) {
    const std::string name = limit_row_of(copy.name);
    rows.emplace_back(name, copy.suits(this_cpu()) ? add_limit_row(name, copy.name)
                                                   : add_unrunnable_row(name, cannot_run));
  }
  if (has_limit_builds(native_limit)) {
    const std::string name = limit_row_of(native_limit);
    rows.emplace_back(name, add_limit_row(name, native_limit));
  }
  return rows;
}

// The limit that pow is held to: this CPU's, where the benchmark has its
// builds, or else that of the copy pow chose.
std::string pow_limit_row() {
  return limit_row_of(has_limit_builds(native_limit) ? native_limit : chosen_pow_copy().name);
}

// The exponents at which the speed check holds pow to its limit besides the
// largest: between 2^16, from which pow chooses a copy (src/pow.cpp), and
// the largest. And one below 2^16, at which pow must run the copy that
// suits every CPU, as fast as that copy and no faster. Chosen here, not
// read from pow, so that moving pow's threshold either way fails the check.
constexpr std::array<std::int64_t, 3> chosen_copy_exponents = {
    std::int64_t{1} << 17, std::int64_t{1} << 20, std::int64_t{1} << 24};
constexpr std::int64_t every_cpu_copy_exponent = std::int64_t{1} << 12;

// The exponent at which the speed check holds each copy to its own limit: a
// loop runs at the same rate at any exponent this large, and the slowest
// copies take a sixteenth of the time they take at the largest.
constexpr std::int64_t copy_exponent = std::int64_t{1} << 27;

PowCopy copy_for_every_cpu() { return pow_copies().back(); }

// The exponents that the speed check times for the row `name`.
std::vector<std::int64_t> speed_check_exponents(const std::string& name) {
  std::vector<std::int64_t> exponents;
  if (name == "pow" || name == pow_limit_row()) {
    exponents.push_back(largest_exponent);
    exponents.insert(exponents.end(), chosen_copy_exponents.begin(), chosen_copy_exponents.end());
  }
  if (name != "pow" && name != limit_row_of(native_limit)) {
    exponents.push_back(copy_exponent);
  }
  if (name == "pow" || name == copy_for_every_cpu().name) {
    exponents.push_back(every_cpu_copy_exponent);
  }
  return exponents;
}

// Whether Google Benchmark left the run without a time, as a row that
// skipped itself with an error does: from its version 1.8 on, the member
// that says so is `skipped`, where it was `error_occurred`.
template <typename Run>
bool has_no_time(const Run& run) {
  if constexpr (requires { run.skipped; }) {
    return run.skipped != decltype(run.skipped){};
  } else {
    return run.error_occurred;
  }
}

// Shows what the console reporter shows of the machine, and keeps each row's
// fastest time at each exponent, and its label. The time is the processor
// time of the benchmark's thread, not the time on the clock: on a machine
// busy with more programs than it has processors, a run shares its
// processor with others, which lengthens the one but not the other.
class FastestRunReporter : public benchmark::ConsoleReporter {
 public:
  struct Fastest {
    double microseconds;
    std::string label;
  };

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      const bool is_a_time = run.run_type == Run::RT_Iteration || run.aggregate_name == "min";
      if (is_a_time && !has_no_time(run)) {
        const Fastest time{run.GetAdjustedCPUTime(), run.report_label};
        const auto [entry, added] =
            fastest_.try_emplace({run.run_name.function_name, run.run_name.args}, time);
        if (!added && time.microseconds < entry->second.microseconds) {
          entry->second = time;
        }
      }
    }
  }

  [[nodiscard]] std::optional<Fastest> fastest(const std::string& row,
                                               std::int64_t exponent) const {
    const auto entry = fastest_.find({row, std::to_string(exponent)});
    if (entry == fastest_.end()) {
      return std::nullopt;
    }
    return entry->second;
  }

 private:
  std::map<std::pair<std::string, std::string>, Fastest> fastest_;
};

// 2^N for a power of two, else the number.
std::string exponent_name(std::int64_t exponent) {
  if (exponent == largest_exponent) {
    return "2^31-1";
  }
  for (int bits = 0; bits < 62; ++bits) {
    if (exponent == std::int64_t{1} << bits) {
      return "2^" + std::to_string(bits);
    }
  }
  return std::to_string(exponent);
}

// A copy held to more than the check's ratio on this CPU, and why.
struct Allowance {
  double ratio;
  const char* reason;
};

std::optional<Allowance> allowance_of([[maybe_unused]] std::string_view copy) {
#if defined(__clang__) && __clang_major__ >= 19 && (defined(__x86_64__) || defined(__i386__))
  if (copy == "baseline") {
    return Allowance{1.5,
                     "Clang 19 multiplies SSE2's four lanes with pmuludq and shuffles, 1.27 to "
                     "1.31 times the scalar limit on Zen 5; only CPUs without SSE4.1 run it"};
  }
#endif
  return std::nullopt;
}

// Prints the fastest time of pow and of each runnable copy against what it is
// held to, and whether any takes more than `max_ratio` times it, or pow less
// than 1/`max_ratio` times: nothing beats this CPU's limit, so pow doing so
// is held to a wrong yardstick, and where it must run one copy, it runs
// another. A copy's own limit is only that of the widest multiplication its
// instruction set has, which Clang's SSE2 loop beats by pairing pmuludq.
bool within_ratio_of_limits(const FastestRunReporter& reporter, double max_ratio) {
  bool within = true;
  // `too_fast` is the verdict on a row faster than 1/`max_ratio` times what it
  // is held to, or null for a row that is not held on that side.
  // A copy with an allowance is held to its ratio instead of `max_ratio`.
  const auto compare = [&](const std::string& row, std::int64_t exponent,
                           const std::string& limit_row, const char* too_fast,
                           std::optional<Allowance> allowance = std::nullopt) {
    const std::string exponent_label = exponent_name(exponent);
    const auto time = reporter.fastest(row, exponent);
    const auto limit = reporter.fastest(limit_row, exponent);
    if (!time || !limit) {
      std::printf("%-9s %-6s no time for it or for %s\n", row.c_str(), exponent_label.c_str(),
                  limit_row.c_str());
      within = false;
      return;
    }
    const double ratio = time->microseconds / limit->microseconds;
    const double allowed = allowance ? allowance->ratio : max_ratio;
    const char* verdict = "";
    if (ratio > allowed) {
      verdict = ": too slow";
    } else if (too_fast != nullptr && ratio * max_ratio < 1) {
      verdict = too_fast;
    }
    const std::string label = limit->label.empty() ? "" : " (" + limit->label + ")";
    std::printf("%-9s %-6s %12.3f us %6.2f x %s%s%s\n", row.c_str(), exponent_label.c_str(),
                time->microseconds, ratio, limit_row.c_str(), label.c_str(), verdict);
    if (allowance) {
      std::printf("          held to %.2f x: %s\n", allowance->ratio, allowance->reason);
    }
    within = within && *verdict == '\0';
  };

  std::printf("The fastest run of each, against what it is held to (at most %.2f x):\n", max_ratio);
  constexpr const char* faster_than_its_limit = ": faster than its limit";
  compare("pow", largest_exponent, pow_limit_row(), faster_than_its_limit);
  for (const std::int64_t exponent : chosen_copy_exponents) {
    compare("pow", exponent, pow_limit_row(), faster_than_its_limit);
  }
  compare("pow", every_cpu_copy_exponent, copy_for_every_cpu().name, ": too fast for that copy");
  for (const PowCopy& copy : pow_copies()) {
    if (copy.suits(this_cpu())) {
      compare(copy.name, copy_exponent, limit_row_of(copy.name), nullptr, allowance_of(copy.name));
    }
  }
  return within;
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  std::optional<double> max_ratio;
  const std::string_view max_ratio_option = "--max-ratio=";
  for (const std::string_view argument :
       std::span(argv, static_cast<std::size_t>(argc)).subspan(1)) {
    if (argument.starts_with(max_ratio_option)) {
      max_ratio =
          std::strtod(std::string(argument.substr(max_ratio_option.size())).c_str(), nullptr);
    } else {
      std::cerr << "pow_bench: unknown argument " << argument
                << "\nusage: pow_bench [Google Benchmark's options] [--max-ratio=R]\n";
      return 2;
    }
  }
  if (max_ratio && !(*max_ratio >= 1.0)) {
    std::cerr << "pow_bench: --max-ratio must be a number, at least 1\n";
    return 2;
  }

  // The speed check times only what it compares, and leaves out the serial
  // chain, which is no limit.
  NamedRows rows = add_rows();
  if (!max_ratio) {
    rows.emplace_back("serial", add_power_row("serial", &serial_power));
  }
  // The speed check's runs are short, as it takes the fastest of several,
  // each timed by its own processor time.
  constexpr double speed_check_seconds_per_run = 0.02;
  for (const auto& [name, row] : rows) {
    if (max_ratio) {
      row->MinTime(speed_check_seconds_per_run);
      for (const std::int64_t exponent : speed_check_exponents(name)) {
        row->Arg(exponent);
      }
    } else {
      row->Arg(std::int64_t{1} << 10)->Arg(std::int64_t{1} << 20)->Arg(std::int64_t{1} << 30);
      row->Arg(largest_exponent);
    }
  }
  if (!max_ratio) {
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
  }
  FastestRunReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return within_ratio_of_limits(reporter, *max_ratio) ? 0 : 1;
}
