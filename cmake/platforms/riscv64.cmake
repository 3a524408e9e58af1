# Linux on 64-bit RISC-V, RV64GC.
set(platform_rpm_architecture riscv64)
set(platform_elf_header "ELF64.*little endian.*Machine: +RISC-V")
set(platform_llvm_triple riscv64-linux-gnu)
