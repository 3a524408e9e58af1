#include "cpu_calls_for.hpp"

#include <sys/auxv.h>

#include <string>

std::string copy_the_cpu_calls_for() {
  // The vector facility bit of the kernel's hardware capabilities.
  constexpr unsigned long vector_facility = 1UL << 11U;
  return (getauxval(AT_HWCAP) & vector_facility) != 0 ? "vector" : "baseline";
}

std::string cpu_signature() { return ""; }
