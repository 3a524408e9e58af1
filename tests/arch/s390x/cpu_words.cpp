// s390x's word: vector, the vector facility.

#include <sys/auxv.h>

#include <array>

#include "cpu_table.hpp"

CpuReading described_cpu(std::span<const std::string_view> words) {
  constexpr std::array known = {CapabilityWord{"vector", HWCAP_S390_VX}};
  return {described_capabilities(words, known).hardware_capabilities};
}
