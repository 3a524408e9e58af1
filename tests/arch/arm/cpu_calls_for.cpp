#include "cpu_calls_for.hpp"

#include <sys/auxv.h>

#include <string>

namespace {

// The NEON bit of the kernel's hardware capabilities.
bool has_neon() {
  constexpr unsigned long neon = 1UL << 12U;
  return (getauxval(AT_HWCAP) & neon) != 0;
}

}  // namespace

std::string copy_the_cpu_calls_for() { return has_neon() ? "neon" : "baseline"; }

std::string cpu_as_read() { return has_neon() ? R"(, reading "neon")" : R"(, reading "")"; }
