# Linux on s390x, a big-endian CPU.
set(platform_rpm_architecture s390x)
set(platform_elf_header "ELF64.*big endian.*Machine: +IBM S/390")
set(platform_llvm_triple s390x-linux-gnu)
