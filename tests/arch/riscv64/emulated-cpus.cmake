# 64-bit RISC-V's emulated CPUs, one on each side of every check of its rules,
# each with the copy that pow must choose there (tests/EmulatedCpus.cmake
# includes this file and tells the rest).
# Vectors on each side of the long copy's 512 bits, and none. A compiler
# that builds no vector copy (GCC 12) runs the baseline on every one.
foreach(bits IN ITEMS 128 256 512 1024)
  set(copy baseline)
  if(POWER_BUILDS_RVV_COPY AND bits LESS 512)
    set(copy rvv)
  elseif(POWER_BUILDS_RVV_COPY)
    set(copy rvv512)
  endif()
  power_add_emulated_cpu_test("rv64,v=true,vext_spec=v1.0,vlen=${bits}" ${copy} rv64-with-${bits}-bit-vectors)
endforeach()
power_add_emulated_cpu_test("rv64,v=false" baseline rv64-without-vectors)
