# The presets whose builds the static checks read for x86's code where the
# default build does not compile it (check-branches): the CPU asked by
# CPUID itself, as clang++ with libc++ builds it, and Windows.
set(power_static_check_presets libcxx windows)
