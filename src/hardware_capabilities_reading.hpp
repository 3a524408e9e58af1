#pragma once

// What pow reads of a CPU whose copies the kernel's report alone tells
// apart: 32-bit Arm's and s390x's.
struct HardwareCapabilitiesReading {
  // The kernel's AT_HWCAP.
  unsigned long hardware_capabilities;
};
using CpuReading = HardwareCapabilitiesReading;
