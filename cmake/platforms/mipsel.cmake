# Linux on 32-bit little-endian MIPS.
set(platform_rpm_architecture mipsel)
set(platform_elf_header "ELF32.*little endian.*Machine: +MIPS R3000")
set(platform_llvm_triple mipsel-linux-gnu)
