"""x86's CPU models: every x86-64 model of LLVM 19 that llvm-mca runs, and 32-bit x86's."""

import dataclasses

from throughput.model import Architecture, Model, Multiply, models_of, registers

def x86_64_models():
    """Every x86-64 model of LLVM 19 that llvm-mca runs, by its canonical name, with the copy
    that pow chooses on such a CPU (src/pow.cpp): AVX-512, then AVX2 (Intel's own copy on
    Intel's), then SSE4.1 but on Silvermont and Airmont, whose vector multiplication is slower
    than their scalar one, then the baseline."""
    sse4_1 = frozenset({"sse4.1"})
    avx2 = sse4_1 | {"avx2"}
    avx512 = avx2 | {"avx512f"}
    by_copy = {
        ("avx2_intel", avx2): "haswell broadwell skylake alderlake raptorlake meteorlake arrowlake "
                              "arrowlake-s lunarlake pantherlake gracemont sierraforest grandridge "
                              "clearwaterforest",
        ("avx512", avx512): "skylake-avx512 cascadelake cooperlake cannonlake icelake-client "
                            "icelake-server rocketlake tigerlake sapphirerapids emeraldrapids "
                            "graniterapids graniterapids-d knl knm znver4 znver5 x86-64-v4",
        ("scalar", sse4_1): "silvermont",
        ("sse4_1", sse4_1): "sandybridge ivybridge nehalem westmere penryn btver2 bdver1 bdver2 "
                            "goldmont goldmont-plus tremont x86-64-v2",
        ("baseline", frozenset()): "core2 bonnell x86-64 generic",
        # A CPU of no known vendor runs the copy for AMD's, not Intel's.
        ("avx2", avx2): "znver1 znver2 znver3 x86-64-v3",
    }
    return tuple(Model(cpu, copy, features, facts=x86_facts(cpu))
                 for (copy, features), cpus in by_copy.items() for cpu in cpus.split())


# The x86 models that are not Intel's: AMD's, and those of no vendor.
NOT_INTEL = frozenset("znver1 znver2 znver3 znver4 znver5 btver2 bdver1 bdver2 x86-64 x86-64-v2 "
                      "x86-64-v3 x86-64-v4 generic".split())
# LLVM's model of Silvermont is Airmont's too.
SLOW_VECTOR_MULTIPLICATION = frozenset({"silvermont"})


def x86_facts(cpu):
    """What pow's x86 rule reads of a CPU's model: its vendor, and whether it multiplies
    vectors more slowly than scalars."""
    return (frozenset() if cpu in NOT_INTEL else frozenset({"intel"})) | (
        frozenset({"slow-vector-multiplication"}) if cpu in SLOW_VECTOR_MULTIPLICATION
        else frozenset())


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
    models=x86_64_models(),
)

# 32-bit x86 has eight registers of each kind.
I686 = Architecture(
    comment="#",
    lane_counts=X86_LANES,
    feature_macros=X86_FEATURE_MACROS,
    multiplies=x86_multiplies(("%eax", "%ebx", "%ecx", "%edx", "%esi", "%edi", "%ebp"), 8, 8),
    # And Yonah, the one 32-bit-only x86 model of LLVM 19 that llvm-mca runs.
    models=x86_64_models() + tuple(dataclasses.replace(model, facts=x86_facts(model.cpu))
                                   for model in models_of("yonah")),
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
