# 32-bit Linux on ARMv7 with the hardware floating-point calling convention.
set(platform_rpm_architecture armv7hl)
set(platform_elf_header "ELF32.*little endian.*Machine: +ARM\n.*hard-float ABI")
# The loop is Thumb-2 code, as Debian builds armhf.
set(platform_llvm_triple thumbv7-linux-gnueabihf)
