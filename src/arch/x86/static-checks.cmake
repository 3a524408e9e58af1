# The presets whose builds the static checks read for x86's code where the
# default build does not compile it (check-branches): clang++ with
# libc++'s headers, and Windows, whose program asks the CPU by CPUID itself.
set(power_static_check_presets libcxx windows)
