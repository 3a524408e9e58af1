// aarch64's words: sve, and the length of its vectors.

#include <sys/auxv.h>

#include <array>

#include "cpu_table.hpp"

CpuReading described_cpu(std::span<const std::string_view> words) {
  constexpr std::array known = {CapabilityWord{"sve", HWCAP_SVE}};
  const DescribedCapabilities cpu = described_capabilities(words, known);
  return {cpu.hardware_capabilities, cpu.vector_bytes};
}
