# 32-bit Linux on x86.
set(platform_rpm_architecture i686)
set(platform_elf_header "ELF32.*little endian.*Machine: +Intel 80386")
set(platform_llvm_triple i686-linux-gnu)
