# aarch64's emulated CPUs, one on each side of every check of its rules,
# each with the copy that pow must choose there (tests/EmulatedCpus.cmake
# includes this file and tells the rest).
power_add_emulated_cpu_test(a64fx sve512)
# SVE of another vector length, and no SVE.
power_add_emulated_cpu_test("a64fx,sve-default-vector-length=32" baseline a64fx-with-256-bit-sve)
power_add_emulated_cpu_test(cortex-a53 baseline)
