# Linux on x86-64.
set(platform_rpm_architecture x86_64)
set(platform_elf_header "ELF64.*little endian.*Machine: +Advanced Micro Devices X86-64")
set(platform_llvm_triple x86_64-linux-gnu)
