#include "cpu_calls_for.hpp"

#include <sys/auxv.h>

#include <string>

std::string copy_the_cpu_calls_for() {
  // The NEON bit of the kernel's hardware capabilities.
  constexpr unsigned long neon = 1UL << 12U;
  return (getauxval(AT_HWCAP) & neon) != 0 ? "neon" : "baseline";
}

std::string cpu_signature() { return ""; }
