#pragma once

// What pow reads of a 32-bit Arm CPU to choose a copy.
#include "hardware_capabilities_reading.hpp"
