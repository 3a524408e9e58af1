# Linux on 64-bit RISC-V, RV64GC.
set(platform_rpm_architecture riscv64)
set(platform_elf_class ELF64)
set(platform_elf_byte_order little)
set(platform_elf_machine "RISC-V")
set(platform_llvm_triple riscv64-linux-gnu)
