# 32-bit Linux on ARMv5TE and later, floating point in software.
set(platform_rpm_architecture armv5tel)
set(platform_elf_header "ELF32.*little endian.*Machine: +ARM\n.*soft-float ABI")
set(platform_unmodelled_because "LLVM 19 has no scheduling model of an ARMv5 core, armel's baseline")
