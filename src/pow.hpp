#pragma once

#include <cstdint>

// Returns `base` raised to `exponent` by repeated multiplication: one
// multiplication per unit of the exponent, each wrapping modulo 2^32 into the
// signed 32-bit range. An exponent of 0 or below yields 1, whatever the base.
std::int32_t pow(std::int32_t base, std::int32_t exponent);
