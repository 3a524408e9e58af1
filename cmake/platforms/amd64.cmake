# Linux on x86-64.
set(platform_rpm_architecture x86_64)
set(platform_elf_class ELF64)
set(platform_elf_byte_order little)
set(platform_elf_machine "Advanced Micro Devices X86-64")
set(platform_llvm_triple x86_64-linux-gnu)
# CET's IBT and shadow stack, from -fcf-protection.
set(platform_control_flow IBT SHSTK)
