# 64-bit Windows, which has no RPM name.
set(platform_pe_format pei-x86-64)
set(platform_llvm_triple x86_64-w64-windows-gnu)
