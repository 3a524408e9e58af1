# Linux on 32-bit little-endian MIPS.
set(platform_rpm_architecture mipsel)
set(platform_elf_class ELF32)
set(platform_elf_byte_order little)
set(platform_elf_machine "MIPS R3000")
set(platform_llvm_triple mipsel-linux-gnu)
# Its code calls a function through the GOT, which a disassembly does not
# name.
set(platform_calls_through_got ON)
