# Linux on 64-bit little-endian MIPS, the n64 ABI.
set(platform_rpm_architecture mips64el)
set(platform_elf_class ELF64)
set(platform_elf_byte_order little)
set(platform_elf_machine "MIPS R3000")
set(platform_llvm_triple mips64el-linux-gnuabi64)
# Its code calls a function through the GOT, which a disassembly does not
# name.
set(platform_calls_through_got ON)
