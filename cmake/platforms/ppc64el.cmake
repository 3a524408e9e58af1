# Linux on 64-bit little-endian POWER, POWER8 and later.
set(platform_rpm_architecture ppc64le)
set(platform_elf_class ELF64)
set(platform_elf_byte_order little)
set(platform_elf_machine "PowerPC64")
set(platform_llvm_triple powerpc64le-linux-gnu)
