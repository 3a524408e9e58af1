# 32-bit Linux on x86.
set(platform_rpm_architecture i686)
set(platform_elf_class ELF32)
set(platform_elf_byte_order little)
set(platform_elf_machine "Intel 80386")
set(platform_llvm_triple i686-linux-gnu)
# CET's IBT and shadow stack, from -fcf-protection.
set(platform_control_flow IBT SHSTK)
