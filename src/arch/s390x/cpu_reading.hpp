#pragma once

// What pow reads of an s390x CPU to choose a copy.
#include "hardware_capabilities_reading.hpp"
