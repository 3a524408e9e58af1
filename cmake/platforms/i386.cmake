# 32-bit Linux on x86.
set(platform_rpm_architecture i686)
set(platform_elf_class ELF32)
set(platform_elf_byte_order little)
set(platform_elf_machine "Intel 80386")
set(platform_llvm_triple i686-linux-gnu)
# CET's IBT and shadow stack, which -fcf-protection gives the program's own
# objects, and the link drops.
set(platform_control_flow "")
set(platform_control_flow_dropped IBT SHSTK)
set(platform_control_flow_dropped_because
    "Debian's static C library (rcrt1.o, crti.o, libc.a) carries no note of them, and the link keeps a property only where every object carries it")
