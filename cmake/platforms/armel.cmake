# 32-bit Linux on ARMv5TE and later, floating point in software.
set(platform_rpm_architecture armv5tel)
set(platform_elf_class ELF32)
set(platform_elf_byte_order little)
set(platform_elf_machine "ARM")
set(platform_elf_float_abi soft)
set(platform_unmodelled_because "LLVM 19 has no scheduling model of an ARMv5 core, armel's baseline")
