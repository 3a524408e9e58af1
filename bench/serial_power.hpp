#pragma once

#include <cstdint>

// The power function's loop built as one chain of dependent multiplications,
// each waiting for the one before it: the measure that pow is compared with.
std::int32_t serial_power(std::int32_t base, std::int32_t exponent);
