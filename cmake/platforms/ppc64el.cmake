# Linux on 64-bit little-endian POWER, POWER8 and later.
set(platform_rpm_architecture ppc64le)
set(platform_elf_header "ELF64.*little endian.*Machine: +PowerPC64")
set(platform_llvm_triple powerpc64le-linux-gnu)
