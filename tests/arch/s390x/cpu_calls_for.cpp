#include "cpu_calls_for.hpp"

#include <sys/auxv.h>

#include <string>

namespace {

// The vector facility bit of the kernel's hardware capabilities.
bool has_vector() {
  constexpr unsigned long vector_facility = 1UL << 11U;
  return (getauxval(AT_HWCAP) & vector_facility) != 0;
}

}  // namespace

std::string copy_the_cpu_calls_for() { return has_vector() ? "vector" : "baseline"; }

std::string cpu_as_read() { return has_vector() ? R"(, reading "vector")" : R"(, reading "")"; }
