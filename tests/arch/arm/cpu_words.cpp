// 32-bit Arm's word: neon.

#include <sys/auxv.h>

#include <array>

#include "cpu_table.hpp"

CpuReading described_cpu(std::span<const std::string_view> words) {
  constexpr std::array known = {CapabilityWord{"neon", HWCAP_ARM_NEON}};
  // Only the capability bits are passed on, since this architecture's CpuReading has no vector
  // length.
  return {described_capabilities(words, known).hardware_capabilities};
}
