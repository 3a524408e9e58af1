#pragma once

// Which copies of the loop this build has beside the baseline: those for the
// vector units that the architecture's baseline does not assume, built by
// GCC and Clang, each for its own instruction set. Macros, as the code that
// only such a build can compile needs them in #if, and cmake/LoopCopies.cmake reads
// them to know which copies to build, before the architecture's
// copies.cmake lists them.
// NOLINTBEGIN(cppcoreguidelines-macro-usage,cppcoreguidelines-macro-to-enum,modernize-macro-to-enum)
#if (defined(__GNUC__) || defined(__clang__)) && (defined(__x86_64__) || defined(__i386__))
#define POWER_HAS_X86_COPIES 1
#else
#define POWER_HAS_X86_COPIES 0
#endif
#if (defined(__GNUC__) || defined(__clang__)) && defined(__arm__) && __ARM_ARCH >= 7 && \
    defined(__linux__)
#define POWER_HAS_NEON_COPY 1
#else
#define POWER_HAS_NEON_COPY 0
#endif
#if (defined(__GNUC__) || defined(__clang__)) && defined(__s390x__) && defined(__linux__)
#define POWER_HAS_S390X_VECTOR_COPY 1
#else
#define POWER_HAS_S390X_VECTOR_COPY 0
#endif
#if (defined(__GNUC__) || defined(__clang__)) && defined(__aarch64__) && defined(__linux__)
#define POWER_HAS_SVE512_COPY 1
#else
#define POWER_HAS_SVE512_COPY 0
#endif
// Clang vectorises the loop for RISC-V's vector extension, RVV 1.0, from
// version 17 on, and GCC from 14 on; GCC 12 cannot.
#if ((defined(__clang__) && __clang_major__ >= 17) ||                 \
     (!defined(__clang__) && defined(__GNUC__) && __GNUC__ >= 14)) && \
    defined(__riscv) && __riscv_xlen == 64 && defined(__linux__)
#define POWER_HAS_RVV_COPY 1
#else
#define POWER_HAS_RVV_COPY 0
#endif
// The architecture's folder in src/arch/, which holds its copies, its
// reading of the CPU and its rules; the build reads it from here.
// 64-bit RISC-V's holds the baseline alone where the compiler builds no copy
// for the vector extension.
#if POWER_HAS_X86_COPIES
#define POWER_ARCHITECTURE x86
#elif POWER_HAS_NEON_COPY
#define POWER_ARCHITECTURE arm
#elif POWER_HAS_S390X_VECTOR_COPY
#define POWER_ARCHITECTURE s390x
#elif POWER_HAS_SVE512_COPY
#define POWER_ARCHITECTURE aarch64
#elif (defined(__GNUC__) || defined(__clang__)) && defined(__riscv) && __riscv_xlen == 64 && \
    defined(__linux__)
#define POWER_ARCHITECTURE riscv64
#else
#define POWER_ARCHITECTURE generic
#endif
// NOLINTEND(cppcoreguidelines-macro-usage,cppcoreguidelines-macro-to-enum,modernize-macro-to-enum)
