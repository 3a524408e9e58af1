#!/usr/bin/env python3
"""The power loop on every CPU model that would run it, against that model's limit.

    check_throughput.py --mca=llvm-mca-19 --objdump=llvm-objdump-19 --clang=clang-19
                        [--source-dir=DIR] [--library=PRESET=LIBRARY ...] [--markdown]
                        [--readme=FILE] [--copy-rule=build-default/bench/copy_rule] [PRESET ...]

For each preset given, or each of PRESETS below, takes the power library as
that preset builds it (LIBRARY, or build-PRESET/libpower_pow.a, configured
and built here if need be; for LINKED_PRESETS, the program), finds
the main loop of each copy in it, and has llvm-mca simulate that loop on each
CPU model of the preset's architecture that would choose the copy: on x86,
the copy that pow's own rule gives the model (COPY_RULE, bench/copy_rule.cpp),
which must be the one its row names. Every copy must have a model. The same
model simulates its limit: chains of each 32-bit multiplication the CPU has,
as many chains as its registers hold, so that no latency is left showing;
the fastest is the limit. Prints one table of lanes multiplied per cycle and
fails when any row is more than 1.10 times its limit, or than the figure
written beside it in EXCEPTIONS. With --markdown, also prints the rows as a
Markdown table, those of a preset and compiler with the same copy and figure
together; with --readme, fails unless FILE's table shows the rows of each
preset and compiler that the run checked as the run gives them.
"""

import argparse
import dataclasses
import re
import subprocess
import sys
from pathlib import Path

MAX_RATIO = 1.10
ITERATIONS = 400


@dataclasses.dataclass(frozen=True)
class Multiply:
    """One kind of 32-bit multiplication, as a chain `acc = acc * base` per register."""

    feature: str  # what the CPU must have for it; "" for the architecture's baseline
    lanes: int  # 32-bit products per instruction; 0 for the model's own vector length
    line: str  # the instruction, with {acc} and {base}
    accumulators: tuple  # the registers that chains may use
    base: str
    group: int = 1  # registers that one operand takes, as RISC-V's LMUL groups them


@dataclasses.dataclass(frozen=True)
class Model:
    cpu: str  # LLVM's name
    copy: str  # the copy this CPU chooses
    features: frozenset
    vector_bits: int = 0  # for a scalable vector unit
    mca_options: tuple = ()
    facts: frozenset = frozenset()  # of the CPU's model, which pow's x86 rule reads too


@dataclasses.dataclass(frozen=True)
class Architecture:
    triple: str
    comment: str  # what begins the disassembler's comments
    # (pattern on the instruction, 32-bit lanes it multiplies, or 0 for the
    # model's vector length)
    lane_counts: tuple
    multiplies: tuple
    models: tuple
    mca_options: tuple = ()
    objdump_options: tuple = ()
    # What a branch's mnemonic begins with, which tells a branch's target from
    # an immediate written the same way (bare on RISC-V, named on MIPS); and
    # whether the instruction after a branch runs with it, in its delay slot.
    branches: str = r"^(j|b|cb|tb)"
    delay_slot: bool = False
    # For vector registers taken in groups: what sets the group's size (its
    # first group), and what tells llvm-mca that size ({group}).
    group_setting: str = ""
    group_instruments: tuple = ()
    # For scalable vectors: what sets a predicate, or the vector length, to a
    # fixed number of elements (the groups `count`, and `element`, their size
    # in bits or its letter), which a loop built for one vector length
    # multiplies however long the CPU's vectors are.
    predicate_setting: str = ""
    # The features that choose a copy, each with the macro that Clang defines
    # for it under -march, so that a model's features come from LLVM rather
    # than from its row alone.
    feature_macros: tuple = ()
    # Whether the copy that each model runs is checked against pow's own rule
    # (bench/copy_rule.cpp), which is built for x86 alone.
    asks_rule: bool = False
    # The copies that no LLVM model can run, each with the reason; every other
    # copy must be some model's.
    unmodelled_copies: tuple = ()


def registers(template, numbers):
    return tuple(template.format(n) for n in numbers)


def models_of(cpus, feature="", vector_bits=None, vector_copy=lambda bits: "baseline"):
    """A model for each of `cpus`, a string of LLVM's names: those in `vector_bits` have the
    vector unit `feature`, with vectors of that many bits, and run the copy that
    `vector_copy` gives for that length; the others run the baseline."""
    vector_bits = vector_bits or {}
    return tuple(
        Model(cpu, vector_copy(vector_bits[cpu]) if cpu in vector_bits else "baseline",
              frozenset({feature}) if cpu in vector_bits else frozenset(),
              vector_bits=vector_bits.get(cpu, 0))
        for cpu in cpus.split())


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
    triple="x86_64-linux-gnu",
    comment="#",
    lane_counts=X86_LANES,
    feature_macros=X86_FEATURE_MACROS,
    multiplies=x86_multiplies(
        ("%eax", "%ebx", "%ecx", "%edx", "%esi", "%edi", "%ebp", "%r8d", "%r9d", "%r10d",
         "%r11d", "%r12d", "%r13d", "%r14d", "%r15d"), 16, 32),
    models=x86_64_models(),
    asks_rule=True,
)

# 32-bit x86 has eight registers of each kind.
I686 = Architecture(
    triple="i686-linux-gnu",
    comment="#",
    lane_counts=X86_LANES,
    feature_macros=X86_FEATURE_MACROS,
    multiplies=x86_multiplies(("%eax", "%ebx", "%ecx", "%edx", "%esi", "%edi", "%ebp"), 8, 8),
    # And Yonah, the one 32-bit-only x86 model of LLVM 19 that llvm-mca runs.
    models=x86_64_models() + tuple(dataclasses.replace(model, facts=x86_facts(model.cpu))
                                   for model in models_of("yonah")),
    asks_rule=True,
)


def aarch64_models():
    """Every aarch64 model of LLVM 19 that llvm-mca runs, by its canonical name; each runs the
    baseline but A64FX, whose SVE vectors are 512 bits long."""
    sve_vector_bits = {
        "a64fx": 512, "neoverse-v1": 256, "neoverse-512tvb": 256,
        **{cpu: 128 for cpu in (
            "neoverse-n2 neoverse-n3 neoverse-v2 neoverse-v3 neoverse-v3ae cortex-a510 cortex-a520 "
            "cortex-a520ae cortex-a710 cortex-a715 cortex-a720 cortex-a720ae cortex-a725 cortex-x2 "
            "cortex-x3 cortex-x4 cortex-x925").split()},
    }
    cpus = ("generic cortex-a34 cortex-a35 cortex-a53 cortex-a55 cortex-a510 cortex-a520 "
            "cortex-a520ae cortex-a57 cortex-a65 cortex-a65ae cortex-a72 cortex-a73 cortex-a75 "
            "cortex-a76 cortex-a76ae cortex-a77 cortex-a78 cortex-a78ae cortex-a78c cortex-a710 "
            "cortex-a715 cortex-a720 cortex-a720ae cortex-a725 cortex-x1 cortex-x1c cortex-x2 "
            "cortex-x3 cortex-x4 cortex-x925 cortex-r82 cortex-r82ae neoverse-e1 neoverse-n1 "
            "neoverse-n2 neoverse-n3 neoverse-v1 neoverse-v2 neoverse-v3 neoverse-v3ae "
            "neoverse-512tvb a64fx ampere1 ampere1a ampere1b apple-a7 apple-a10 apple-a11 apple-a12 "
            "apple-a13 apple-a14 apple-a15 apple-a16 apple-a17 apple-m4 exynos-m3 exynos-m4 "
            "exynos-m5 falkor kryo saphira thunderx thunderxt81 thunderxt83 thunderxt88 "
            "thunderx2t99 thunderx3t110 tsv110 oryon-1")
    return models_of(cpus, "sve", sve_vector_bits,
                     lambda bits: "sve512" if bits == 512 else "baseline")


AARCH64 = Architecture(
    triple="aarch64-linux-gnu",
    objdump_options=("--mattr=+sve",),
    comment="//",
    lane_counts=(
        (r"^mul\s+v\d+\.4s", 4),
        (r"^mul\s+v\d+\.2s", 2),
        (r"^(mul|madd)\s+w\d+", 1),
        (r"^mul\s+z\d+\.s", 0),
    ),
    multiplies=(
        Multiply("", 1, "mul {acc}, {acc}, {base}", registers("w{}", range(29)), "w30"),
        Multiply("", 4, "mul {acc}.4s, {acc}.4s, {base}.4s", registers("v{}", range(31)), "v31"),
        Multiply("sve", 0, "mul {acc}.s, p0/m, {acc}.s, {base}.s", registers("z{}", range(31)),
                 "z31"),
    ),
    models=aarch64_models(),
    predicate_setting=r"^ptrue\s+p\d+\.(?P<element>[bhsd]),\s*vl(?P<count>\d+)",
)


ARMHF = Architecture(
    triple="thumbv7-linux-gnueabihf",
    mca_options=("-mattr=+neon",),
    comment="@",
    lane_counts=(
        (r"^vmul\.i32\s+q", 4),
        (r"^vmul\.i32\s+d", 2),
        (r"^muls?\s+r", 1),
    ),
    multiplies=(
        Multiply("", 1, "mul {acc}, {acc}, {base}", registers("r{}", range(12)), "lr"),
        Multiply("neon", 4, "vmul.i32 {acc}, {acc}, {base}", registers("q{}", range(15)), "q15"),
    ),
    models=(
        Model("cortex-a9", "neon", frozenset({"neon"})),
        Model("cortex-a15", "neon", frozenset({"neon"})),
        Model("cortex-a57", "neon", frozenset({"neon"})),
        Model("cortex-a72", "neon", frozenset({"neon"})),
    ),
    unmodelled_copies=(("baseline", "LLVM 19 has no scheduling model of an ARMv7-A core "
                                    "without NEON"),),
)

PPC64EL = Architecture(
    triple="powerpc64le-linux-gnu",
    comment="#",
    lane_counts=((r"^vmuluwm\s", 4), (r"^mullw\s", 1)),
    multiplies=(
        Multiply("", 1, "mullw {acc}, {acc}, {base}", registers("{}", range(3, 13)), "31"),
        Multiply("", 4, "vmuluwm {acc}, {acc}, {base}", registers("{}", range(31)), "31"),
    ),
    models=(
        Model("pwr8", "baseline", frozenset()),
        Model("pwr9", "baseline", frozenset()),
        Model("pwr10", "baseline", frozenset()),
    ),
)

S390X = Architecture(
    triple="s390x-linux-gnu",
    # Jumps, branches on count, and compares that branch.
    branches=r"^(j|br|c\w*j)",
    objdump_options=("--mcpu=z15",),
    comment="#",
    lane_counts=((r"^vmlf\s", 4), (r"^msr?k?\s", 1)),
    multiplies=(
        Multiply("", 1, "msr {acc}, {base}", registers("%r{}", range(13)), "%r13"),
        Multiply("vector", 4, "vmlf {acc}, {acc}, {base}", registers("%v{}", range(31)), "%v31"),
    ),
    models=(
        Model("z196", "baseline", frozenset()),
        Model("zEC12", "baseline", frozenset()),
        Model("z13", "vector", frozenset({"vector"})),
        Model("z14", "vector", frozenset({"vector"})),
        Model("z15", "vector", frozenset({"vector"})),
    ),
)


def riscv64_models(vector_copy):
    """Every RV64 model of LLVM 19 that llvm-mca runs; those with the vector extension choose
    the copy that `vector_copy` gives for their vector length."""
    vector_bits = {"sifive-x280": 512, "sifive-p670": 128}
    cpus = ("rocket-rv64 sifive-7-series sifive-s21 sifive-s51 sifive-s54 sifive-s76 sifive-u54 "
            "sifive-u74 sifive-p450 sifive-p670 sifive-x280 syntacore-scr3-rv64 xiangshan-nanhu")
    return models_of(cpus, "v", vector_bits, vector_copy)


RISCV64 = Architecture(
    triple="riscv64-linux-gnu",
    # The models named for a family, rocket and sifive-7-series, are told the
    # ISA that Debian's riscv64 baseline, RV64GC, has.
    mca_options=("-mattr=+64bit,+m,+a,+f,+d,+c",),
    comment="#",
    lane_counts=((r"^mulw?\s", 1), (r"^vmul\.v[vx]\s", 0)),
    multiplies=(
        Multiply("", 1, "mulw {acc}, {acc}, {base}",
                 registers("a{}", range(1, 8)) + registers("t{}", range(7))
                 + registers("s{}", range(1, 12)), "a0"),
        # Each group size of 32-bit lanes, in as many groups as the 32 vector
        # registers hold beside the base's.
        *(Multiply("v", 0, "vmul.vv {acc}, {acc}, {base}", registers("v{}", range(group, 32, group)),
                   "v0", group=group) for group in (1, 2, 4, 8)),
    ),
    # vsetvli for the longest vectors its register groups hold, vsetivli
    # (GCC's, with vectors of the length -march promises) for as many
    # elements as it says.
    group_setting=r"^vseti?vli .*\be32, m(\d)\b",
    group_instruments=("# LLVM-MCA-RISCV-LMUL M{group}", "# LLVM-MCA-RISCV-SEW E32"),
    predicate_setting=r"^vsetivli \w+, (?P<count>\d+), e(?P<element>\d+),",
    models=riscv64_models(lambda bits: "rvv512" if bits >= 512 else "rvv"),
)

# GCC 12 builds no copy for the vector extension: every model runs the baseline.
RISCV64_WITHOUT_RVV = dataclasses.replace(RISCV64, models=riscv64_models(lambda bits: "baseline"))

# MIPS's 32-bit multiplication into a general-purpose register (mul), and
# through the one HI/LO pair (mult, multu, and dmult, dmultu for 64 bits).
MIPS_LANES = ((r"^d?mul\s", 1), (r"^d?multu?\s", 1))
MIPS_MULTIPLIES = (
    Multiply("", 1, "mul {acc}, {acc}, {base}",
             registers("${}", [2, 3, *range(5, 16), *range(16, 26)]), "$4"),
)


MIPS64EL = Architecture(
    triple="mips64el-linux-gnuabi64",
    comment="#",
    lane_counts=MIPS_LANES,
    multiplies=MIPS_MULTIPLIES,
    delay_slot=True,
    # Debian's mips64el is MIPS64 release 2, which release 6 does not run.
    models=models_of("mips64r2 mips64r3 mips64r5 octeon octeon+"),
)

MIPSEL = Architecture(
    triple="mipsel-linux-gnu",
    comment="#",
    lane_counts=MIPS_LANES,
    multiplies=MIPS_MULTIPLIES,
    delay_slot=True,
    models=(*models_of("mips32r2 mips32r3 mips32r5"),
            # LLVM's P5600 model has no figures for addiu, the loop's counter.
            Model("p5600", "baseline", frozenset(),
                  mca_options=("-skip-unsupported-instructions=lack-sched",))),
)

# The architecture of each preset's power library.
PRESETS = {
    "default": X86_64,
    "libcxx": X86_64,
    "windows": X86_64,
    "i386": I686,
    "arm64": AARCH64,
    "arm64-clang": AARCH64,
    "armhf": ARMHF,
    "ppc64el": PPC64EL,
    "s390x": S390X,
    "riscv64": RISCV64,
    "riscv64-clang": RISCV64,
    "mips64el": MIPS64EL,
    "mipsel": MIPSEL,
}

# A preset's architecture where its compiler builds other copies than the
# preset's own: (preset, compiler) -> architecture.
COMPILER_ARCHITECTURES = {("riscv64", "gnu 12"): RISCV64_WITHOUT_RVV}

# The platforms (cmake/toolchains/NAME.cmake) whose loop no LLVM model can
# check, with the reason; every other platform must be in PRESETS.
UNMODELLED_PLATFORMS = {
    "armel": "LLVM 19 has no scheduling model of an ARMv5 core, armel's baseline",
}


def platforms_without_presets(source_dir):
    """The platforms of cmake/toolchains that neither PRESETS nor UNMODELLED_PLATFORMS name."""
    platforms = {path.stem for path in (source_dir / "cmake" / "toolchains").glob("*.cmake")}
    return sorted(platforms - PRESETS.keys() - UNMODELLED_PLATFORMS.keys())

# Rows held to a figure above MAX_RATIO, each with the reason it does not
# reach the limit: (preset, model) -> (figure, reason), or (preset, model,
# compiler) for a figure of that compiler's alone.
GCC_SSE2 = "GCC's SSE2 multiplication of 32-bit lanes keeps to one chain"
SILVERMONT_FIGURES = ("LLVM gives it Silvermont's figures, a pmulld every 11 cycles; pow knows "
                      "only Silvermont and Airmont to multiply vectors slower than scalars")
CLANG_ON_IN_ORDER_ARM = ("the in-order core pays for each taken branch; clang's loop has 31 "
                         "multiplications, one per register, and it unrolls a vectorised loop no "
                         "further")
MIPS64_SIGN_EXTENSION = ("GCC keeps a 32-bit product sign-extended in a 64-bit register and makes "
                         "no partial products of that; a 64-bit one multiplies through the one "
                         "HI/LO pair")
GCC_WITHOUT_RVV = "GCC 12 builds no copy for the vector extension, which GCC 14 does"
CLANG_WITHOUT_VECTORS = ("clang's partial products come from its loop vectorizer, which leaves "
                         "alone the loops of a CPU without vector registers")
GCC_X86_PRESETS = ("default", "windows", "i386")
EXCEPTIONS = {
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
    ("arm64", "a64fx"): (2.26, "18 chains wanted; GCC unrolls an SVE loop to 8 at most"),
    **{("arm64-clang", cpu): (figure, CLANG_ON_IN_ORDER_ARM) for figure, cpus in (
        (1.30, "generic cortex-a510 cortex-a520 cortex-a520ae"),
        (1.27, "thunderx thunderxt81 thunderxt83 thunderxt88"),
        (1.20, "cortex-a34 cortex-a35 cortex-a53 cortex-a65 cortex-a65ae neoverse-e1"),
        (1.14, "cortex-a55 cortex-r82 cortex-r82ae")) for cpu in cpus.split()},
    **{("mips64el", cpu): (5.02, MIPS64_SIGN_EXTENSION)
       for cpu in ("mips64r2", "mips64r3", "mips64r5", "octeon", "octeon+")},
    ("riscv64", "sifive-p670", "gnu 12"): (8.01, GCC_WITHOUT_RVV),
    ("riscv64", "sifive-x280", "gnu 12"): (7.60, GCC_WITHOUT_RVV),
    **{("riscv64-clang", cpu): (figure, CLANG_WITHOUT_VECTORS) for figure, cpus in (
        (6.02, "xiangshan-nanhu"),
        (5.01, "rocket-rv64 sifive-s21 sifive-s51 sifive-s54 sifive-u54"),
        (3.02, "sifive-7-series sifive-s76 sifive-u74 sifive-p450 syntacore-scr3-rv64"))
       for cpu in cpus.split()},
    ("s390x", "z196"): (1.13, "12 chains wanted; sixteen registers hold 11"),
    ("s390x", "zEC12"): (1.13, "12 chains wanted; sixteen registers hold 11"),
}


class CheckError(Exception):
    pass


def run(command, **kwargs):
    result = subprocess.run(command, capture_output=True, text=True, check=False, **kwargs)
    if result.returncode != 0:
        raise CheckError(f"{' '.join(map(str, command))} failed:\n{result.stdout}{result.stderr}")
    return result.stdout


# Clang's assembler leaves the offset of a RISC-V branch to the linker, for
# its relaxation, so the loops of these presets are read from the program.
LINKED_PRESETS = {"riscv64-clang"}


def compiler_of(library):
    """The compiler and its major version, "clang 19" say, that built the library (or the
    program), as CMake wrote them down in its build folder."""
    compiler_file = next((Path(library).parent / "CMakeFiles").glob("*/CMakeCXXCompiler.cmake"))
    text = compiler_file.read_text()
    name = re.search(r'^set\(CMAKE_CXX_COMPILER_ID "(\w+)"\)$', text, re.MULTILINE)
    version = re.search(r'^set\(CMAKE_CXX_COMPILER_VERSION "(\d+)', text, re.MULTILINE)
    if not name or not version:
        raise CheckError(f"{compiler_file} names no compiler and version")
    return f"{name.group(1).lower()} {version.group(1)}"


def library_of(preset, source_dir):
    """Builds the power library as the preset does, configuring it first if need be; or the
    program, which links it."""
    build = source_dir / f"build-{preset}"
    if not (build / "CMakeCache.txt").exists():
        run(["cmake", "--preset", preset], cwd=source_dir)
    target = "power" if preset in LINKED_PRESETS else "power_pow"
    run(["cmake", "--build", "--preset", preset, "--target", target], cwd=source_dir)
    return build / ("power" if preset in LINKED_PRESETS else "libpower_pow.a")


INSTRUCTION = re.compile(r"^\s*([0-9a-f]+):\s+(\S.*)$")
FUNCTION = re.compile(r"^[0-9a-f]+ <(.*)>:$")
COPY = re.compile(r"\bpow_(\w+)\(int, int\)")
# A branch's target: an address as the last operand, with the disassembler's
# name for it where it has one.
TARGET = re.compile(r"[\s,]0x([0-9a-f]+)(\s*<[^>]*>)?$")
NAME = re.compile(r"\s*<[^>]*>$")


def copies_in(library, architecture, objdump):
    """Each copy's instructions: {copy: [(address, text)]}."""
    listing = run([objdump, "-d", "-C", "--no-show-raw-insn", *architecture.objdump_options,
                   str(library)])
    copies = {}
    current = None
    for line in listing.splitlines():
        function = FUNCTION.match(line)
        # GCC for RISC-V keeps its local labels (.L) as symbols, for the
        # linker's relaxation; they are inside a function, not one.
        if function and not function.group(1).startswith(".L"):
            copy = COPY.search(function.group(1))
            current = copies.setdefault(copy.group(1), []) if copy else None
            continue
        instruction = INSTRUCTION.match(line)
        if current is not None and instruction:
            text = instruction.group(2).split(architecture.comment)[0].strip()
            text = re.sub(r"\s+", " ", text)
            current.append((int(instruction.group(1), 16), text))
    return copies


def lanes_of(text, architecture, vector_bits):
    for pattern, lanes in architecture.lane_counts:
        if re.search(pattern, text):
            return lanes if lanes else vector_bits // 32
    return 0


def branch_target(text, architecture):
    """The address that the instruction branches to, or None for an instruction that does not
    branch (MIPS's disassembler names an immediate as it names a target)."""
    target = TARGET.search(text)
    if target and re.match(architecture.branches, text):
        return int(target.group(1), 16)
    return None


def last_setting_before(instructions, start, pattern):
    """The match of `pattern` on the last instruction before `start` that it matches, or None
    (also for no pattern)."""
    settings = [re.search(pattern, text) for address, text in instructions
                if address < start] if pattern else []
    settings = [setting for setting in settings if setting]
    return settings[-1] if settings else None


def group_before(instructions, start, architecture):
    """The size of the vector register groups that the code before `start` last set."""
    setting = last_setting_before(instructions, start, architecture.group_setting)
    return int(setting.group(1)) if setting else 1


def active_bits_before(instructions, start, architecture):
    """The bits that the predicate or vector length last set before `start` makes active, or
    None for all."""
    element_bits = {"b": 8, "h": 16, "s": 32, "d": 64}
    setting = last_setting_before(instructions, start, architecture.predicate_setting)
    if not setting:
        return None
    element = setting.group("element")
    return (element_bits.get(element) or int(element)) * int(setting.group("count"))


def main_loop(instructions, architecture, vector_bits):
    """Of the loops with no branch but the one back to their start, the one that multiplies
    the most lanes."""
    best = None
    for index, (address, text) in enumerate(instructions):
        start = branch_target(text, architecture)
        if start is None or not instructions[0][0] <= start <= address:
            continue
        group = group_before(instructions, start, architecture)
        active_bits = active_bits_before(instructions, start, architecture)
        group_bits = vector_bits * group
        loop_bits = min(group_bits, active_bits) if active_bits else group_bits
        body = [t for a, t in instructions[: index + 1] if a >= start]
        if any(branch_target(t, architecture) is not None for t in body[:-1]):
            continue
        branch = [TARGET.sub(" power_loop", body[-1])]
        if architecture.delay_slot and index + 1 < len(instructions):
            branch.append(instructions[index + 1][1])
        # The names the disassembler gave to immediates, which no assembler reads.
        loop = [*(NAME.sub("", t) for t in body[:-1]), branch[0],
                *(NAME.sub("", t) for t in branch[1:])]
        lanes = sum(lanes_of(t, architecture, loop_bits) for t in loop)
        if lanes and (best is None or lanes > best[1]):
            prologue = [".set noreorder"] if architecture.delay_slot else []
            prologue += [line.format(group=group) for line in architecture.group_instruments]
            best = ([*prologue, "power_loop:", *loop], lanes)
    if best is None:
        raise CheckError("no loop of multiplications found")
    return best


def check_features(architecture, model, clang):
    """Fails unless Clang, told -march for the model's CPU, gives it the features that its row
    does, by which the row's copy was chosen. A CPU that Clang does not know as a target (a
    scheduling model alone, such as generic or yonah) must have none."""
    if not architecture.feature_macros:
        return
    result = subprocess.run([clang, f"--target={architecture.triple}", f"-march={model.cpu}", "-dM",
                             "-E", "-x", "c", "/dev/null"], capture_output=True, text=True,
                            check=False)
    macros = result.stdout if result.returncode == 0 else ""
    llvm_features = frozenset(feature for feature, macro in architecture.feature_macros
                              if f"#define {macro} 1" in macros)
    if llvm_features != model.features:
        raise CheckError(f"{model.cpu} has {', '.join(sorted(llvm_features)) or 'none'} of the "
                         f"features that choose a copy by Clang's -march, where its row, of the copy "
                         f"{model.copy}, gives {', '.join(sorted(model.features)) or 'none'}")


def check_rule(architecture, model, copy_rule):
    """Fails unless pow's own rule gives the model, by its features and facts, the copy that
    its row names."""
    if not architecture.asks_rule:
        return
    if copy_rule is None:
        raise CheckError("the x86 models are checked against pow's rule: give --copy-rule")
    copy = run([copy_rule, *sorted(model.features | model.facts)]).strip()
    if copy != model.copy:
        raise CheckError(f"{model.cpu}'s row names the copy {model.copy}, where pow's rule gives "
                         f"it {copy}")


def copies_without_models(copies, architecture):
    """The copies of a build that no model of the architecture runs, so that no simulation
    checks them, but for those it gives a reason for."""
    unmodelled = {copy for copy, _ in architecture.unmodelled_copies}
    return sorted(set(copies) - {model.copy for model in architecture.models} - unmodelled)


def cycles_per_iteration(lines, architecture, model, mca):
    report = run([mca, f"-mtriple={architecture.triple}", f"-mcpu={model.cpu}",
                  f"-iterations={ITERATIONS}", *architecture.mca_options, *model.mca_options,
                  "-"],
                 input="\n".join(lines) + "\n")
    total = re.search(r"^Total Cycles:\s+(\d+)", report, re.MULTILINE)
    if not total:
        raise CheckError(f"llvm-mca gives no total for {model.cpu}:\n{report}")
    return int(total.group(1)) / ITERATIONS


def figures_of(architecture, model, mca):
    """What tells the model's figures from another's: the units that llvm-mca's report names,
    which are the scheduling model's own. LLVM gives some CPUs another's model."""
    line = architecture.multiplies[0].line.format(acc=architecture.multiplies[0].accumulators[0],
                                                   base=architecture.multiplies[0].base)
    report = run([mca, f"-mtriple={architecture.triple}", f"-mcpu={model.cpu}", "-iterations=1",
                  *architecture.mca_options, *model.mca_options, "-"], input=line + "\n")
    units = re.search(r"^Resources:\n(.*?)\n\n", report, re.MULTILINE | re.DOTALL)
    if not units:
        raise CheckError(f"llvm-mca names no units for {model.cpu}:\n{report}")
    return units.group(1)


def limit_of(architecture, model, mca):
    """The best lanes per cycle of any 32-bit multiplication the model has, and its name."""
    best = (0.0, "")
    for multiply in architecture.multiplies:
        if multiply.feature and multiply.feature not in model.features:
            continue
        lanes = (multiply.lanes or model.vector_bits // 32) * multiply.group
        lines = [multiply.line.format(acc=acc, base=multiply.base) for acc in multiply.accumulators]
        instruments = [line.format(group=multiply.group) for line in architecture.group_instruments]
        rate = lanes * len(lines) / cycles_per_iteration(instruments + lines, architecture, model, mca)
        if rate > best[0]:
            best = (rate, multiply.line.split()[0] + (f"/m{multiply.group}" if multiply.group > 1 else ""))
    return best


MARKDOWN_HEADER = "| preset | compiler | CPU models (LLVM's names) | copy | x its limit |"


def table_in(readme):
    """The lines of the table that `readme` shows, from its header to the first line after it
    that is no row."""
    lines = readme.read_text().splitlines()
    start = lines.index(MARKDOWN_HEADER) if MARKDOWN_HEADER in lines else len(lines)
    table = []
    for line in lines[start:]:
        if not line.startswith("|"):
            break
        table.append(line)
    return table


def rows_by_build(rows):
    """The rows of a table by the build they are of, its first two cells: preset and compiler."""
    builds = {}
    for row in rows:
        builds.setdefault(tuple(row.split(" | ")[:2]), []).append(row)
    return builds


def stale_builds(readme_table, markdown):
    """The builds of this run whose rows `readme_table` does not show as this run gives them,
    and those of its builds that it shows no rows of, as it shows the preset built by another
    compiler (Debian 12's, say), whose rows this run cannot judge."""
    if readme_table[:2] != markdown[:2]:
        return ["the header"], []
    shown = rows_by_build(readme_table[2:])
    shown_presets = {preset for preset, _ in shown}
    stale, unjudged = [], []
    for build, rows in rows_by_build(markdown[2:]).items():
        name = " ".join(build).strip("| ")
        if build not in shown and build[0] in shown_presets:
            unjudged.append(name)
        elif shown.get(build) != rows:
            stale.append(name)
    return stale, unjudged


def is_too_slow(ratio, allowed):
    return ratio > allowed


def failed_controls(clang, copy_rule):
    """The controls of the check's own bounds that it passes, which it must reject: a row
    just above MAX_RATIO, a model given other features than its -march has, a README table
    with one figure altered, a model whose row names another copy than pow's rule gives it,
    and a copy without models."""
    failed = []
    if not is_too_slow(1.11, MAX_RATIO):
        failed.append("a row at 1.11 of its limit passes")
    try:
        check_features(X86_64, Model("haswell", "sse4_1", frozenset({"sse4.1"})), clang)
        failed.append("haswell given SSE4.1 alone passes, where its -march has AVX2")
    except CheckError:
        pass
    markdown = [MARKDOWN_HEADER, "| --- | --- | --- | --- | --- |",
                "| `default` | gnu 14 | haswell | `avx2_intel` | 1.00 |"]
    altered = [*markdown[:2], "| `default` | gnu 14 | haswell | `avx2_intel` | 1.01 |"]
    if stale_builds(markdown, markdown) != ([], []) or not stale_builds(altered, markdown)[0]:
        failed.append("a README table with a figure altered passes, or one unaltered fails")
    if copy_rule is not None:
        avx2 = frozenset({"sse4.1", "avx2"})
        try:
            check_rule(X86_64, Model("haswell", "avx2", avx2, facts=frozenset({"intel"})), copy_rule)
            failed.append("haswell's row naming avx2 passes, where pow's rule gives avx2_intel")
        except CheckError:
            pass
    without_avx512 = dataclasses.replace(
        X86_64, models=tuple(model for model in X86_64.models if model.copy != "avx512"))
    if copies_without_models(["avx512", "avx2"], without_avx512) != ["avx512"]:
        failed.append("a copy without models passes")
    return failed


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--mca", required=True)
    parser.add_argument("--objdump", required=True)
    parser.add_argument("--clang", required=True, help="Clang of the same LLVM, for its -march")
    parser.add_argument("--source-dir", type=Path, default=Path(__file__).resolve().parent.parent)
    parser.add_argument("--library", action="append", default=[], metavar="PRESET=LIBRARY",
                        help="the preset's power library, built already")
    parser.add_argument("--copy-rule", type=Path,
                        help="bench/copy_rule of a build for x86, for the copy of each x86 model")
    parser.add_argument("--markdown", action="store_true",
                        help="also print the rows as a Markdown table")
    parser.add_argument("--readme", type=Path,
                        help="a file whose table must show this run's rows of each build it makes")
    parser.add_argument("presets", nargs="*", metavar="PRESET", help=f"one of {', '.join(PRESETS)}")
    arguments = parser.parse_args()
    for preset in arguments.presets:
        if preset not in PRESETS:
            parser.error(f"no architecture is known for the preset {preset}")
    libraries = dict(given.split("=", 1) for given in arguments.library)
    controls = failed_controls(arguments.clang, arguments.copy_rule)
    if controls:
        print(f"The check passes what it must reject: {'; '.join(controls)}")
        return 1
    unlisted = platforms_without_presets(arguments.source_dir)
    if unlisted:
        print(f"No architecture is given for the platforms {', '.join(unlisted)}: add each to "
              f"PRESETS, or to UNMODELLED_PLATFORMS with the reason")
        return 1

    slow_rows = 0
    unchecked_presets = 0
    # (preset, copy, figure, reason) -> the models of that row
    table = {}
    print(f"The main loop of each copy, simulated by llvm-mca, in 32-bit lanes multiplied per "
          f"cycle, against the model's limit (at most {MAX_RATIO:.2f} x):\n")
    print(f"{'preset':<11} {'model':<19} {'copy':<10} {'loop':>6} {'limit':>6} {'by':<10} "
          f"{'x limit':>7}")
    for preset in arguments.presets or PRESETS:
        architecture = PRESETS[preset]
        try:
            library = (Path(libraries[preset]) if preset in libraries else
                       library_of(preset, arguments.source_dir))
            copies = copies_in(library, architecture, arguments.objdump)
            compiler = compiler_of(library)
            architecture = COMPILER_ARCHITECTURES.get((preset, compiler), architecture)
            unmodelled = copies_without_models(copies, architecture)
            if unmodelled:
                raise CheckError(f"no CPU model runs the copies {', '.join(unmodelled)} of "
                                 f"{library}: give each the models that choose it")
            for copy, reason in architecture.unmodelled_copies:
                if copy in copies:
                    print(f"{preset:<11} {'(none)':<19} {copy:<10} not simulated: {reason}")
            models_by_figures = {}
            for model in architecture.models:
                check_features(architecture, model, arguments.clang)
                check_rule(architecture, model, arguments.copy_rule)
                if model.copy not in copies:
                    raise CheckError(f"{model.cpu} calls for the copy {model.copy}, which "
                                     f"{library} does not have")
                loop, lanes = main_loop(copies[model.copy], architecture, model.vector_bits)
                rate = lanes / cycles_per_iteration(loop, architecture, model, arguments.mca)
                limit, by = limit_of(architecture, model, arguments.mca)
                ratio = limit / rate
                allowed, reason = EXCEPTIONS.get((preset, model.cpu, compiler),
                                                 EXCEPTIONS.get((preset, model.cpu), (MAX_RATIO, "")))
                too_slow = is_too_slow(ratio, allowed)
                slow_rows += too_slow
                verdict = ("  too slow" if too_slow else
                           f"  held to {allowed:.2f}: {reason}" if reason else "")
                same_as = models_by_figures.setdefault(
                    figures_of(architecture, model, arguments.mca), model.cpu)
                if same_as != model.cpu:
                    verdict += f"  (LLVM's figures for {same_as})"
                print(f"{preset:<11} {model.cpu:<19} {model.copy:<10} {rate:6.2f} {limit:6.2f} "
                      f"{by:<10} {ratio:7.2f}{verdict}")
                cpu = model.cpu if same_as == model.cpu else f"{model.cpu} (as {same_as})"
                table.setdefault((preset, compiler, model.copy, f"{ratio:.2f}", reason),
                                 []).append(cpu)
        except CheckError as error:
            print(f"{preset}: {error}")
            unchecked_presets += 1
    markdown = [MARKDOWN_HEADER, "| --- | --- | --- | --- | --- |"]
    for (preset, compiler, copy, figure, reason), cpus in table.items():
        held = f" ({reason})" if reason else ""
        markdown.append(f"| `{preset}` | {compiler} | {', '.join(cpus)} | `{copy}` | {figure}{held} |")
    if arguments.markdown:
        print("\n" + "\n".join(markdown))
    stale_readme, unjudged = (stale_builds(table_in(arguments.readme), markdown) if arguments.readme
                              else ([], []))
    if unjudged:
        print(f"\n{arguments.readme}'s table shows {', '.join(unjudged)} built by another "
              f"compiler only, so this run's rows of them are not compared")
    if stale_readme:
        print(f"\n{arguments.readme}'s table does not show this run's rows of "
              f"{', '.join(stale_readme)}: put in those that --markdown prints")
    if slow_rows:
        print(f"\n{slow_rows} rows are slower than their limit allows")
    if unchecked_presets:
        print(f"\n{unchecked_presets} presets could not be checked")
    return 1 if slow_rows or unchecked_presets or stale_readme else 0


if __name__ == "__main__":
    sys.exit(main())
