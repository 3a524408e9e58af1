# Linux on aarch64.
set(platform_rpm_architecture aarch64)
set(platform_elf_class ELF64)
set(platform_elf_byte_order little)
set(platform_elf_machine "AArch64")
set(platform_llvm_triple aarch64-linux-gnu)
# BTI and PAC, from -mbranch-protection=standard: Debian 13's static C and
# C++ runtime carries both.
set(platform_control_flow BTI PAC)
