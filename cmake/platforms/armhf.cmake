# 32-bit Linux on ARMv7 with the hardware floating-point calling convention.
set(platform_rpm_architecture armv7hl)
set(platform_elf_class ELF32)
set(platform_elf_byte_order little)
set(platform_elf_machine "ARM")
set(platform_elf_float_abi hard)
# The loop is Thumb-2 code, as Debian builds armhf.
set(platform_llvm_triple thumbv7-linux-gnueabihf)
