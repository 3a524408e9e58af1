# The preset whose build the static checks read for 64-bit RISC-V's code
# (check-branches): clang++'s, as clang-tidy takes Clang's side of the
# macros that say which copies a compiler builds.
set(power_static_check_presets riscv64-clang)
