#pragma once

#include <cstdint>

// The power function's loop built in other ways, to compare pow with.

// As one chain of dependent multiplications, each waiting for the one before
// it: the multiplication's latency, and through it the clock.
std::int32_t serial_power(std::int32_t base, std::int32_t exponent);

// For AVX2 with 16 partial products, twice as many as pow's copies: more
// multiplications in flight than the CPU can start, so that it runs at the
// CPU's multiplication throughput, the fastest the loop can go. Only on x86
// with GCC or Clang, and only for a CPU that has AVX2.
std::int32_t limit_power(std::int32_t base, std::int32_t exponent);
