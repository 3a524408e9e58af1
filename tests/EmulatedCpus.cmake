# The choice of copy on emulated CPUs and with instruction sets hidden by
# glibc, and what a configuration promises of them. Included by
# tests/CMakeLists.txt.

# On each CPU of the architecture's table (CpuTable.cmake) that an emulator
# here can be, pow must choose the copy that the table names and give the
# right powers with it. Under Wine no emulated CPU can be asked for.
if(POWER_EMULATED_CPU_TESTS AND NOT WIN32)
  if(CMAKE_CROSSCOMPILING)
    set(cpu_emulator ${CMAKE_CROSSCOMPILING_EMULATOR})
  else()
    power_require_program(POWER_QEMU_X86_64 qemu-user-static qemu-x86_64-static qemu-x86_64)
    set(cpu_emulator "${POWER_QEMU_X86_64}")
  endif()
  # The tests of `filter` on the emulator's CPU for `cpu` of the table, which
  # pass only where the choice and pow's two rows ran and pow chose the copy
  # that the table names, on the CPU that the table gives `signed_by`, as
  # the test itself reads it: an x86 CPU of its family and model, and
  # elsewhere one that reads as its `reads:` says.
  function(power_add_cpu_row test cpu filter signed_by)
    # An x86 CPU's name alone may be the wrong one, so every x86 row names
    # the family and model it means.
    if(power_architecture STREQUAL "x86" AND NOT DEFINED power_cpu_${signed_by}_family)
      message(FATAL_ERROR "The emulated x86 row ${test} gives no family and model (signature:)")
    endif()
    add_test(NAME ${test} COMMAND ${cpu_emulator} -cpu ${power_cpu_${cpu}_qemu} $<TARGET_FILE:pow_test>
                                  --gtest_filter=${filter})
    set_tests_properties(${test} PROPERTIES ENVIRONMENT "POWER_EXPECTED_POW_COPY=${power_cpu_${cpu}_expected_copy}"
                                            TIMEOUT 300)
    set(chose "pow chose ${power_cpu_${cpu}_expected_copy}, as expected")
    if(power_architecture STREQUAL "x86")
      string(APPEND chose ", on family ${power_cpu_${signed_by}_family}, model ${power_cpu_${signed_by}_model}\n")
    else()
      string(APPEND chose ", reading \"${power_cpu_${signed_by}_reads}\"\n")
    endif()
    power_require_tests_run(${test} 3 "${chose}")
  endfunction()
  set(pow_rows "Dispatch.*:Builds/Power.*/pow")
  set(baseline_cpu)
  set(emulated_cpus)
  foreach(cpu IN LISTS power_cpu_rows)
    if(DEFINED power_cpu_${cpu}_qemu)
      power_add_cpu_row(emulated_cpu.${cpu} ${cpu} "${pow_rows}" ${cpu})
      if(power_cpu_${cpu}_expected_copy STREQUAL "baseline" AND NOT baseline_cpu)
        set(baseline_cpu ${cpu})
      endif()
      list(APPEND emulated_cpus ${cpu})
    endif()
  endforeach()
  # Controls, which must fail: a row whose choice passed on a CPU that a row
  # above runs, but whose pow rows did not run; and a row that names another
  # CPU, by its family and model or what it reads, than the one it runs.
  if(baseline_cpu)
    power_add_cpu_row(emulated_cpu_control.without_pow_rows ${baseline_cpu} "Dispatch.*" ${baseline_cpu})
    set_tests_properties(emulated_cpu_control.without_pow_rows PROPERTIES WILL_FAIL TRUE)
  endif()
  set(shown reads)
  if(power_architecture STREQUAL "x86")
    set(shown signature)
  endif()
  list(POP_FRONT emulated_cpus first_cpu)
  foreach(other IN LISTS emulated_cpus)
    if(NOT power_cpu_${other}_${shown} STREQUAL power_cpu_${first_cpu}_${shown})
      power_add_cpu_row(emulated_cpu_control.other_cpu ${first_cpu} "${pow_rows}" ${other})
      set_tests_properties(emulated_cpu_control.other_cpu PROPERTIES WILL_FAIL TRUE)
      break()
    endif()
  endforeach()
  # A row for every CPU of the table that the emulator can be.
  get_property(tests DIRECTORY PROPERTY TESTS)
  foreach(cpu IN LISTS power_cpu_rows)
    if(DEFINED power_cpu_${cpu}_qemu AND NOT "emulated_cpu.${cpu}" IN_LIST tests)
      message(FATAL_ERROR "The CPU ${cpu} of ${power_cpu_table}, which the emulator can be, has no row")
    endif()
  endforeach()
endif()
# glibc can hide instruction sets from a program (GLIBC_TUNABLES, read as
# the process starts): pow, which reads glibc's report, must then choose as
# on a CPU without them, and the test's own reading of the CPU is told what
# was hidden. On this machine's CPU, as qemu hides AVX-512 itself.
set(glibc_hidden_sets)
if(POWER_READS_C_LIBRARY_CPU_FEATURES AND NOT CMAKE_CROSSCOMPILING)
  foreach(hidden IN ITEMS AVX512F AVX512F,AVX2)
    list(APPEND glibc_hidden_sets ${hidden})
    string(REPLACE "," ",-" tunable "-${hidden}")
    string(REPLACE "," "-" name "${hidden}")
    add_test(NAME glibc_hides.${name} COMMAND pow_test --gtest_filter=Dispatch.*:Builds/Power.*/pow)
    set_tests_properties(glibc_hides.${name} PROPERTIES ENVIRONMENT
                         "GLIBC_TUNABLES=glibc.cpu.hwcaps=${tunable};POWER_HIDDEN_BY_GLIBC=${hidden}")
    power_require_tests_run(glibc_hides.${name} 3)
  endforeach()
endif()

# A configuration that promises a program of more than one copy tests the
# choice among them on the architecture's emulated CPUs, or says why it
# does not, so that a preset which loses them fails; qemu-user cannot run
# the sanitizers' runtimes, and under Wine no emulated CPU can be asked for.
list(LENGTH power_copies copy_count)
if(POWER_EXPECTED_ARCHITECTURE AND copy_count GREATER 1 AND NOT WIN32 AND NOT POWER_EMULATED_CPU_TESTS
   AND NOT CMAKE_CXX_FLAGS MATCHES "-fsanitize=" AND NOT POWER_NO_EMULATED_CPUS_BECAUSE)
  message(FATAL_ERROR "No emulated CPU tests the choice of copy: the configuration promises an "
                      "${POWER_EXPECTED_ARCHITECTURE} program of ${copy_count} copies, but turns "
                      "off POWER_EMULATED_CPU_TESTS, and says not why (POWER_NO_EMULATED_CPUS_BECAUSE)")
endif()
# A configuration that runs the emulated rows with g++, which reads glibc's
# report wherever glibc gives one (cmake/LoopCopies.cmake), promises the
# rows of glibc hiding instruction sets, and one that promises them gets
# them, so that a preset which loses them fails. Clang reads the report from
# version 19 on, glibc's header being C's, so a Clang configuration
# promises them only where it knows its compiler.
if(POWER_EMULATED_CPU_TESTS AND glibc_hidden_sets AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU"
   AND NOT POWER_EXPECTED_GLIBC_HIDING)
  message(FATAL_ERROR "The build tests glibc hiding '${glibc_hidden_sets}', where the configuration "
                      "does not promise it (POWER_EXPECTED_GLIBC_HIDING)")
endif()
if(POWER_EXPECTED_GLIBC_HIDING AND NOT glibc_hidden_sets)
  message(FATAL_ERROR "The build tests glibc hiding no instruction set, where the configuration "
                      "promises it (POWER_EXPECTED_GLIBC_HIDING)")
endif()
