// 64-bit RISC-V's words: v, the vector extension, and the length of its
// vectors.

#include <array>

#include "cpu_table.hpp"

CpuReading described_cpu(std::span<const std::string_view> words) {
  // The kernel's AT_HWCAP has a bit for each letter of the ISA.
  constexpr std::array known = {CapabilityWord{"v", 1UL << ('V' - 'A')}};
  const DescribedCapabilities cpu = described_capabilities(words, known);
  return {cpu.hardware_capabilities, cpu.vector_bytes};
}
