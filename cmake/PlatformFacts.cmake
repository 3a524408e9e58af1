# power_platform_facts(PLATFORM)
# Sets what the build and its checks know of the platform that Debian names
# PLATFORM (or `windows`), from its file cmake/platforms/PLATFORM.cmake:
#   platform_rpm_architecture    RPM's name for it, where RPMs are made
#   platform_elf_class           its programs' ELF header, as `readelf
#   platform_elf_byte_order      --file-header` gives it: the class (ELF64),
#   platform_elf_machine         the byte order (little), the machine, and on
#   platform_elf_float_abi       32-bit Arm the floating-point ABI (hard)
#   platform_pe_format           or their PE format, as `objdump -f` names it
#   platform_llvm_triple         LLVM's target, for llvm-mca and clang
#   platform_unmodelled_because  or why no LLVM model can run its loop
#   platform_control_flow        the control-flow protection that the build
#                                asks of the toolchain, as readelf names it in
#                                a property note ("BTI;PAC"; none where empty)
#   platform_control_flow_also_marked  what a compiler may mark besides
#   platform_calls_through_got   whether its calls go through the GOT (MIPS)
#   platform_pe_characteristics  a Windows program's DllCharacteristics
# Fails where the platform has no such file. A macro, so that the facts are
# the caller's, in a project or a script.
set(POWER_PLATFORM_FACTS_DIR "${CMAKE_CURRENT_LIST_DIR}/platforms")
macro(power_platform_facts platform)
  set(platform_facts_file "${POWER_PLATFORM_FACTS_DIR}/${platform}.cmake")
  if(NOT EXISTS "${platform_facts_file}")
    message(FATAL_ERROR "The platform ${platform} has no file of its facts, cmake/platforms/${platform}.cmake")
  endif()
  foreach(fact IN ITEMS rpm_architecture elf_class elf_byte_order elf_machine elf_float_abi pe_format
                       llvm_triple unmodelled_because control_flow control_flow_also_marked
                       calls_through_got pe_characteristics)
    unset(platform_${fact})
  endforeach()
  include("${platform_facts_file}")
endmacro()
