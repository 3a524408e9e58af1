# x86's emulated CPUs, one on each side of every check of its rules,
# each with the copy that pow must choose there (tests/EmulatedCpus.cmake
# includes this file and tells the rest). Under Wine, for the Windows
# build, no emulated CPU can be asked for.
if(NOT WIN32)
  # qemu hides AVX-512, so the machine's own CPU tests its copy.
  set(unemulated_copies avx512)
  power_add_emulated_cpu_test(Skylake-Server avx2_intel SIGNATURE 6.85) # AVX-512, which qemu hides
  power_add_emulated_cpu_test(Haswell avx2_intel SIGNATURE 6.60)
  power_add_emulated_cpu_test(EPYC avx2 SIGNATURE 23.1) # AMD's AVX2
  power_add_emulated_cpu_test(Opteron_G5 sse4_1 SIGNATURE 21.2) # AVX and FMA, no AVX2
  power_add_emulated_cpu_test(SandyBridge sse4_1 SIGNATURE 6.42) # AVX, no AVX2
  power_add_emulated_cpu_test(Nehalem sse4_1 SIGNATURE 6.26) # SSE4.2
  power_add_emulated_cpu_test(Penryn sse4_1 SIGNATURE 6.23) # SSE4.1, no SSE4.2
  # Silvermont and Airmont by each of their model numbers; Goldmont and
  # Tremont multiply vectors at full speed again.
  power_add_emulated_cpu_test("Nehalem,family=6,model=55" scalar Silvermont SIGNATURE 6.55)
  foreach(model IN ITEMS 74 77 90 93)
    power_add_emulated_cpu_test("Nehalem,family=6,model=${model}" scalar Silvermont-model-${model}
                                SIGNATURE 6.${model})
  endforeach()
  power_add_emulated_cpu_test("Nehalem,family=6,model=76" scalar Airmont SIGNATURE 6.76)
  power_add_emulated_cpu_test("Nehalem,family=6,model=117" scalar Airmont-model-117 SIGNATURE 6.117)
  power_add_emulated_cpu_test(Denverton sse4_1 SIGNATURE 6.95)
  power_add_emulated_cpu_test(Snowridge sse4_1 SIGNATURE 6.134)
  power_add_emulated_cpu_test(Conroe baseline SIGNATURE 6.15) # SSSE3, no SSE4.1
  power_add_emulated_cpu_test(qemu64 baseline SIGNATURE 15.107)
  # A control, which must fail: a row that names the family and model of
  # another CPU than the one it runs (Penryn's, for a Haswell).
  power_add_cpu_row(emulated_cpu_control.other_signature Haswell avx2_intel "Dispatch.*:Builds/Power.*/pow"
                    6.23)
  set_tests_properties(emulated_cpu_control.other_signature PROPERTIES WILL_FAIL TRUE)
endif()
