#pragma once

#include <cstdint>
#include <span>

// What pow is measured against. Each is built fully optimised whatever the
// build type, so that it stays the same yardstick when pow's own build
// changes.

// As one chain of dependent multiplications, each waiting for the one before
// it: the multiplication's latency, and through it the clock.
std::int32_t serial_power(std::int32_t base, std::int32_t exponent);

// Independent chains of the widest multiplication of one of pow's instruction
// sets, which computes the same power.
struct LimitBuild {
  const char* instruction_set;  // named as pow's copy for the same instruction set
  int chains;
  std::int32_t (*power)(std::int32_t base, std::int32_t exponent);
};

// Every limit build in the benchmark.
std::span<const LimitBuild> limit_builds();
