# 32-bit Arm's emulated CPUs, one on each side of every check of its rules,
# each with the copy that pow must choose there (tests/EmulatedCpus.cmake
# includes this file and tells the rest).
power_add_emulated_cpu_test(cortex-a15 neon)
# An ARMv7 core with VFPv3-D16 and no NEON, as Tegra 2's Cortex-A9 is:
# qemu 7.2 cannot take NEON alone away from a Cortex-A15, and qemu 10
# takes it only with half its VFP registers, which 7.2 cannot.
power_add_emulated_cpu_test(cortex-r5f baseline)
