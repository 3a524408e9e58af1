"""x86's CPU models, every x86-64 model of LLVM 19 that llvm-mca runs and 32-bit x86's, from
its table of CPUs."""

from throughput.model import Architecture, Multiply, registers, table_models

# What pow's rule reads of an x86 CPU's model, which no -march shows.
MODEL_FACTS = frozenset({"intel", "slow-vector-multiplication"})


X86_LANES = (
    (r"^v?pmulld\s.*%xmm\d+$", 4),
    (r"^v?pmulld\s.*%ymm\d+$", 8),
    (r"^v?pmulld\s.*%zmm\d+$", 16),
    # 32 by 32 bits into 64: two or four lanes' products, where a vector of
    # 32-bit lanes is multiplied without pmulld.
    (r"^v?pmuludq\s.*%xmm\d+$", 2),
    (r"^v?pmuludq\s.*%ymm\d+$", 4),
    (r"^v?pmuludq\s.*%zmm\d+$", 8),
    (r"^imul[l]?\s.*%e[a-z]+$|^imul[l]?\s.*%r\d+d$", 1),
)


def x86_multiplies(general_registers, vector_registers, avx512_registers):
    """The 32-bit multiplications of x86, each base in the last register of its kind; AVX-512
    has more vector registers than its predecessors."""
    *chains, base = general_registers

    def vector(feature, lanes, line, kind):
        count = avx512_registers if kind == "zmm" else vector_registers
        return Multiply(feature, lanes, line, registers(f"%{kind}{{}}", range(count - 1)),
                        f"%{kind}{count - 1}")

    return (
        Multiply("", 1, "imull {base}, {acc}", tuple(chains), base),
        # Each 64-bit lane's product keeps the low 32 bits of the chain's last
        # product, which is all the next one reads.
        vector("", 2, "pmuludq {base}, {acc}", "xmm"),
        vector("sse4.1", 4, "pmulld {base}, {acc}", "xmm"),
        vector("avx2", 8, "vpmulld {base}, {acc}, {acc}", "ymm"),
        vector("avx2", 4, "vpmuludq {base}, {acc}, {acc}", "ymm"),
        vector("avx512f", 16, "vpmulld {base}, {acc}, {acc}", "zmm"),
        vector("avx512f", 8, "vpmuludq {base}, {acc}, {acc}", "zmm"),
    )


X86_FEATURE_MACROS = (("sse4.1", "__SSE4_1__"), ("avx2", "__AVX2__"), ("avx512f", "__AVX512F__"))

X86_64 = Architecture(
    comment="#",
    lane_counts=X86_LANES,
    feature_macros=X86_FEATURE_MACROS,
    multiplies=x86_multiplies(
        ("%eax", "%ebx", "%ecx", "%edx", "%esi", "%edi", "%ebp", "%r8d", "%r9d", "%r10d",
         "%r11d", "%r12d", "%r13d", "%r14d", "%r15d"), 16, 32),
    models=table_models("x86", "x86_64", MODEL_FACTS),
)

# 32-bit x86 has eight registers of each kind.
I686 = Architecture(
    comment="#",
    lane_counts=X86_LANES,
    feature_macros=X86_FEATURE_MACROS,
    multiplies=x86_multiplies(("%eax", "%ebx", "%ecx", "%edx", "%esi", "%edi", "%ebp"), 8, 8),
    models=table_models("x86", "i686", MODEL_FACTS),
)


# Each architecture by LLVM's name for it, the first part of a platform's triple.
ARCHITECTURES = {"x86_64": X86_64, "i686": I686}

# The rows held to a figure above MAX_RATIO, each with the reason it does
# not reach the limit: (preset, model) -> (figure, reason), or (preset,
# model, compiler) for a figure of that compiler's alone.
GCC_SSE2 = "GCC's SSE2 multiplication of 32-bit lanes keeps to one chain"
SILVERMONT_FIGURES = ("LLVM gives it Silvermont's figures, a pmulld every 11 cycles; pow knows "
                      "only Silvermont and Airmont to multiply vectors slower than scalars")
GCC_X86_PRESETS = ("default", "windows", "i386")
HELD = {
    **{(preset, cpu): (2.01, GCC_SSE2) for preset in GCC_X86_PRESETS
       for cpu in ("core2", "x86-64", "generic", "yonah")},
    ("default", "bonnell"): (5.01, f"{GCC_SSE2}, and the in-order core's imul is slower still"),
    ("windows", "bonnell"): (5.01, f"{GCC_SSE2}, and the in-order core's imul is slower still"),
    ("i386", "bonnell"): (5.61, f"{GCC_SSE2}, and the in-order core's imul is slower still"),
    # clang++'s figures differ by version: 14 is Debian 12's, 19 Debian 13's.
    ("libcxx", "bonnell", "clang 14"): (2.63, "clang multiplies four 32-bit lanes with two pmuludq "
                                              "and three shuffles, which the in-order core does not "
                                              "overlap"),
    ("libcxx", "bonnell", "clang 19"): (3.51, "clang multiplies four 32-bit lanes with two pmuludq "
                                              "and a round of shuffles for each, which the in-order "
                                              "core does not overlap"),
    ("libcxx", "silvermont", "clang 19"): (1.14, "clang 19 unrolls the scalar loop to 8 multiplications "
                                                 "for each counter and branch, which Silvermont cannot "
                                                 "overlap with them; clang 14 unrolls it to 16"),
    **{(preset, cpu): (2.76, SILVERMONT_FIGURES) for preset in (*GCC_X86_PRESETS, "libcxx")
       for cpu in ("goldmont", "goldmont-plus", "tremont")},
}
