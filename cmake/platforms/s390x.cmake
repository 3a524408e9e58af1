# Linux on s390x, a big-endian CPU.
set(platform_rpm_architecture s390x)
set(platform_elf_class ELF64)
set(platform_elf_byte_order big)
set(platform_elf_machine "IBM S/390")
set(platform_llvm_triple s390x-linux-gnu)
