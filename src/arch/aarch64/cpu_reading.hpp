#pragma once

// What pow reads of an aarch64 CPU to choose a copy.

struct Arm64Reading {
  // The kernel's AT_HWCAP.
  unsigned long hardware_capabilities;
  // The SVE vector length in bytes: a system call, made only on a CPU with SVE.
  int (*sve_vector_bytes)();
};
using CpuReading = Arm64Reading;
