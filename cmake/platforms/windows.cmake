# 64-bit Windows, which has no RPM name.
set(platform_pe_format pei-x86-64)
set(platform_llvm_triple x86_64-w64-windows-gnu)
# Address-space randomisation with 64-bit addresses, and no execution of
# data: the defaults of binutils for a 64-bit Windows program.
set(platform_pe_characteristics HIGH_ENTROPY_VA DYNAMIC_BASE NX_COMPAT)
