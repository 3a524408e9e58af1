# s390x's emulated CPUs, one on each side of every check of its rules,
# each with the copy that pow must choose there (tests/EmulatedCpus.cmake
# includes this file and tells the rest).
power_add_emulated_cpu_test(max vector)
# z13's vector facility alone, without the enhancements of z14 and later.
power_add_emulated_cpu_test("max,vxeh=off,vxeh2=off,vxpdeh=off" vector max-with-z13-vector-facility)
power_add_emulated_cpu_test("max,vx=off,vxeh=off,vxeh2=off,vxpdeh=off" baseline max-without-vector)
