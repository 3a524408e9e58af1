#pragma once

// What pow reads of a 64-bit RISC-V CPU to choose a copy.

struct Riscv64Reading {
  // The kernel's AT_HWCAP.
  unsigned long hardware_capabilities;
  // The vector length in bytes: read only on a CPU with the vector extension.
  int (*vector_bytes)();
};
using CpuReading = Riscv64Reading;
