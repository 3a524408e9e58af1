# The copies of the power loop: src/pow_copy.cpp built once for each
# instruction set, each with as many multiplications in flight as the CPUs
# that run it need. The architecture's copies.cmake (src/arch/NAME) lists
# them, with the reasons for their counts.

# The headers that the build writes: the list of copies.
set(power_generated_headers "${PROJECT_BINARY_DIR}/generated")
target_include_directories(power_pow PUBLIC "${power_generated_headers}")

# The architecture, by the one probe of src/pow_copies_built.hpp: its folder
# src/arch/NAME holds its copies (copies.cmake), its reading of the CPU
# (cpu_reading.hpp) and the rules and table that choose among the copies
# (pow.inc), and it is given in `power_architecture`.
include(CheckCXXSourceCompiles)
include(CheckCXXSymbolExists)
block(SCOPE_FOR VARIABLES PROPAGATE power_architecture)
  set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
  try_compile(
    probed SOURCE_FROM_CONTENT architecture.cpp
    "#include \"pow_copies_built.hpp\"\n#define POWER_TEXT(name) #name\n#define POWER_NAME(name) POWER_TEXT(name)\nextern const char power_architecture[] = \"POWER_ARCHITECTURE=<\" POWER_NAME(POWER_ARCHITECTURE) \">\";\n"
    CMAKE_FLAGS "-DINCLUDE_DIRECTORIES=${PROJECT_SOURCE_DIR}/src" CXX_STANDARD 20
    COPY_FILE "${PROJECT_BINARY_DIR}/CMakeFiles/architecture-probe"
    OUTPUT_VARIABLE output)
  if(probed)
    file(STRINGS "${PROJECT_BINARY_DIR}/CMakeFiles/architecture-probe" names REGEX "POWER_ARCHITECTURE=<[a-z0-9_]+>")
  endif()
  if(NOT names MATCHES "POWER_ARCHITECTURE=<([a-z0-9_]+)>")
    message(FATAL_ERROR "The probe of src/pow_copies_built.hpp names no architecture:\n${output}")
  endif()
  set(power_architecture ${CMAKE_MATCH_1})
endblock()
set(power_architecture_dir "${PROJECT_SOURCE_DIR}/src/arch/${power_architecture}")
if(NOT EXISTS "${power_architecture_dir}/copies.cmake")
  message(FATAL_ERROR "src/pow_copies_built.hpp names the architecture ${power_architecture}, "
                      "which has no src/arch/${power_architecture}/copies.cmake")
endif()
message(STATUS "power: the architecture's copies are those of src/arch/${power_architecture}")
target_include_directories(power_pow PUBLIC "${power_architecture_dir}")

# Whether the compiler builds the copies for an instruction set, by the
# macro of src/pow_copies_built.hpp that says so, for an architecture's
# copies.cmake.
function(power_check_copies variable macro)
  set(CMAKE_REQUIRED_INCLUDES "${PROJECT_SOURCE_DIR}/src")
  set(CMAKE_CXX_STANDARD 20)
  check_cxx_source_compiles("#include \"pow_copies_built.hpp\"\n#if !${macro}\n#error\n#endif\nint main() {}"
                            ${variable})
endfunction()

# glibc 2.33 and later tell what they learnt of an x86 CPU as the process
# started, which costs no instruction that a hypervisor traps. Their header
# is C's: a strict C++ compiler other than GCC refuses its _Bool, and then,
# as with another C library, the CPU is asked itself.
if(power_architecture STREQUAL "x86")
  block()
    set(CMAKE_CXX_STANDARD 20)
    set(CMAKE_CXX_EXTENSIONS OFF)
    check_cxx_source_compiles("#include <sys/platform/x86.h>\nint main() { return CPU_FEATURE_ACTIVE(AVX2); }"
                              POWER_READS_C_LIBRARY_CPU_FEATURES)
    # GCC with glibc of that age has no reason to fail the probe: if it does,
    # the probe or the build is at fault, and the copy's choice must not
    # fall back unseen to the CPUID instructions that a hypervisor traps.
    if(NOT POWER_READS_C_LIBRARY_CPU_FEATURES AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      check_cxx_source_compiles(
        "#include <cstdlib>\n#if !defined(__GLIBC__) || __GLIBC__ * 100 + __GLIBC_MINOR__ < 233\n#error\n#endif\nint main() {}"
        POWER_HAS_GLIBC_2_33)
      if(POWER_HAS_GLIBC_2_33)
        message(FATAL_ERROR "glibc is 2.33 or later, yet its <sys/platform/x86.h> does not compile "
                            "with ${CMAKE_CXX_COMPILER} in strict C++20; the configure step's log says why")
      endif()
    endif()
  endblock()
  if(POWER_READS_C_LIBRARY_CPU_FEATURES)
    target_compile_definitions(power_pow PRIVATE POWER_READS_C_LIBRARY_CPU_FEATURES)
  endif()
endif()

# The compile options that build the loop with `partial_products` partial
# products: that many multiplications in flight, each waiting only for the
# last one of its own chain. GCC makes them by unrolling the loop
# `unrolled_bodies` times (16 unless given) and giving the copies of its body
# that many accumulators, in turn; Clang by interleaving its vectorised loop
# that many times.
function(power_loop_options variable partial_products)
  set(unrolled_bodies 16)
  set(unrolling_limits)
  if(ARGC GREATER 2)
    set(unrolled_bodies ${ARGV2})
    # GCC's limits on the unrolled loop's size would otherwise stop it short.
    math(EXPR instructions "${unrolled_bodies} * 12")
    set(unrolling_limits --param=max-unrolled-insns=${instructions}
                         --param=max-average-unrolled-insns=${instructions})
  endif()
  math(EXPR expansions "${partial_products} - 1")
  set(gcc_options -funroll-loops --param=max-unroll-times=${unrolled_bodies} ${unrolling_limits}
                  -fvariable-expansion-in-unroller --param=max-variable-expansions-in-unroller=${expansions})
  set(${variable} "$<${gnu}:${gcc_options}>"
                  "$<${clang}:SHELL:-mllvm -force-vector-interleave=${partial_products}>" PARENT_SCOPE)
endfunction()

# Options that keep a loop to one number at a time.
set(power_no_vectorisation "$<${gnu}:-fno-tree-vectorize>" "$<${clang}:SHELL:-mllvm -force-vector-width=1>")

# A copy needs as many partial products as the CPU that runs it with the
# longest multiplication needs: its latency times the multiplications it
# starts per cycle. More than the registers hold are kept in memory, where
# each step of their chain waits for a store to reach a load. Fewer
# accumulators than copies of the body make longer chains, which a long
# enough loop still hides. bench/README.md gives each CPU model's figures.
#
# power_add_copy(NAME PARTIAL_PRODUCTS WIDEST_MULTIPLY_BYTES BYTES
#                [UNROLLED_BODIES N] [OPTION...])
# The copy pow_NAME: the loop built with the instruction-set OPTIONs and
# PARTIAL_PRODUCTS multiplications in flight; UNROLLED_BODIES, where given,
# is how many copies of the loop's body GCC makes. WIDEST_MULTIPLY_BYTES is
# the width in bytes of the widest 32-bit multiplication of that
# instruction set, for the benchmark's limit. Lists NAME in `power_copies`,
# with its options in `power_copy_options_NAME`, that width in
# `power_copy_widest_multiply_bytes_NAME` and its count in
# `power_copy_partial_products_NAME`.
#
# The loop is optimised in full in every build but Debug, whatever level the
# build type or a distribution's flags chose: GCC's -O2 does not vectorise
# it and -Os neither vectorises nor unrolls it, which makes the largest
# exponent 10 to 90 times slower. -O3 comes after those flags, so it is the
# one that counts.
set(power_loop_optimisation "$<$<AND:${gnu_or_clang},$<NOT:$<CONFIG:Debug>>>:-O3>")
function(power_add_copy name partial_products)
  cmake_parse_arguments(PARSE_ARGV 2 copy "" "WIDEST_MULTIPLY_BYTES;UNROLLED_BODIES" "")
  if(NOT copy_WIDEST_MULTIPLY_BYTES)
    message(FATAL_ERROR "power_add_copy(${name}): WIDEST_MULTIPLY_BYTES is missing")
  endif()
  power_build_copy(power_copy_${name} ${name} "${PROJECT_SOURCE_DIR}/src/pow_copy.cpp" ${partial_products}
                   "${copy_UNROLLED_BODIES}" ${copy_UNPARSED_ARGUMENTS})
  target_sources(power_pow PRIVATE $<TARGET_OBJECTS:power_copy_${name}>)
  set(power_copies ${power_copies} ${name} PARENT_SCOPE)
  set(power_copy_partial_products_${name} ${partial_products} PARENT_SCOPE)
  set(power_copy_unrolled_bodies_${name} "${copy_UNROLLED_BODIES}" PARENT_SCOPE)
  set(power_copy_options_${name} ${copy_UNPARSED_ARGUMENTS} PARENT_SCOPE)
  set(power_copy_widest_multiply_bytes_${name} ${copy_WIDEST_MULTIPLY_BYTES} PARENT_SCOPE)
endfunction()

# power_build_copy(TARGET NAME SOURCE PARTIAL_PRODUCTS UNROLLED_BODIES [OPTION...])
# The object library TARGET: the copy pow_NAME built from SOURCE, the loop
# of src/pow_copy.cpp, as power_add_copy describes. UNROLLED_BODIES may be
# empty.
function(power_build_copy target name source partial_products unrolled_bodies)
  add_library(${target} OBJECT "${source}")
  target_include_directories(${target} PRIVATE "${PROJECT_SOURCE_DIR}/src" "${power_architecture_dir}"
                                               "${power_generated_headers}")
  power_set_standard_and_warnings(${target})
  power_harden(${target})
  target_compile_definitions(${target} PRIVATE POWER_COPY_FUNCTION=pow_${name})
  power_loop_options(loop_options ${partial_products} ${unrolled_bodies})
  target_compile_options(${target} PRIVATE ${power_loop_optimisation} ${loop_options} ${ARGN})
  # GCC for 64-bit Windows cannot align the stack to more than 16 bytes, yet
  # it may spill a 32- or 64-byte register with an aligned move, which then
  # faults (GCC bug 54412); the assembler writes every such move unaligned.
  if(WIN32)
    target_compile_options(${target} PRIVATE "$<${gnu}:-Wa,-muse-unaligned-vector-move>")
  endif()
endfunction()

# Writes pow_copies.def, which lists the copies for the code, one
# POWER_COPY(NAME) a line in the order of the architecture's copies.cmake: their
# declarations come from it, and pow.cpp's table is checked against it.
function(power_list_copies)
  list(TRANSFORM power_copies REPLACE "(.+)" "POWER_COPY(\\1)" OUTPUT_VARIABLE lines)
  list(JOIN lines "\n" lines)
  file(CONFIGURE OUTPUT "${power_generated_headers}/pow_copies.def"
       CONTENT "// Made by the build from src/arch/${power_architecture}/copies.cmake.\n${lines}\n" @ONLY)
endfunction()
