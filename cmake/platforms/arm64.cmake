# Linux on aarch64.
set(platform_rpm_architecture aarch64)
set(platform_elf_class ELF64)
set(platform_elf_byte_order little)
set(platform_elf_machine "AArch64")
set(platform_llvm_triple aarch64-linux-gnu)
# BTI and PAC, from -mbranch-protection=standard, which clang++ 19 also
# reads as asking for GCS.
set(platform_control_flow BTI PAC)
set(platform_control_flow_also_marked GCS)
