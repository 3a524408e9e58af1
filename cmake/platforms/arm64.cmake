# Linux on aarch64.
set(platform_rpm_architecture aarch64)
set(platform_elf_header "ELF64.*little endian.*Machine: +AArch64")
set(platform_llvm_triple aarch64-linux-gnu)
