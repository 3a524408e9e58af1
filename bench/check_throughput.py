#!/usr/bin/env python3
"""The power loop on every CPU model that would run it, against that model's limit.

    check_throughput.py --mca=llvm-mca-19 --objdump=llvm-objdump-19 [--source-dir=DIR]
                        [--library=PRESET=LIBRARY ...] [PRESET ...]

For each preset given, or each of PRESETS below, takes the power library as
that preset builds it (LIBRARY, or build-PRESET/libpower_pow.a, configured
and built here if need be), finds
the main loop of each copy in it, and has llvm-mca simulate that loop on each
CPU model of the preset's architecture that would choose the copy. The same
model simulates its limit: chains of each 32-bit multiplication the CPU has,
as many chains as its registers hold, so that no latency is left showing;
the fastest is the limit. Prints one table of lanes multiplied per cycle and
fails when any row is more than 1.10 times its limit, or than the figure
written beside it in EXCEPTIONS.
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


@dataclasses.dataclass(frozen=True)
class Model:
    cpu: str  # LLVM's name
    copy: str  # the copy this CPU chooses
    features: frozenset
    vector_bits: int = 0  # for a scalable vector unit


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


def registers(template, numbers):
    return tuple(template.format(n) for n in numbers)


def x86_64_models():
    sse4_1 = frozenset({"sse4.1"})
    avx2 = sse4_1 | {"avx2"}
    avx512 = avx2 | {"avx512f"}
    return (
        Model("skylake", "avx2_intel", avx2),
        Model("alderlake", "avx2_intel", avx2),
        Model("raptorlake", "avx2_intel", avx2),
        Model("meteorlake", "avx2_intel", avx2),
        Model("haswell", "avx2_intel", avx2),
        Model("broadwell", "avx2_intel", avx2),
        Model("skylake-avx512", "avx512", avx512),
        Model("cascadelake", "avx512", avx512),
        Model("icelake-server", "avx512", avx512),
        Model("tigerlake", "avx512", avx512),
        Model("sapphirerapids", "avx512", avx512),
        Model("sandybridge", "sse4_1", sse4_1),
        Model("nehalem", "sse4_1", sse4_1),
        Model("silvermont", "scalar", sse4_1),
        Model("core2", "baseline", frozenset()),
        Model("znver1", "avx2", avx2),
        Model("znver2", "avx2", avx2),
        Model("znver3", "avx2", avx2),
        Model("znver4", "avx512", avx512),
        Model("znver5", "avx512", avx512),
    )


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


X86_64 = Architecture(
    triple="x86_64-linux-gnu",
    comment="#",
    lane_counts=X86_LANES,
    multiplies=x86_multiplies(
        ("%eax", "%ebx", "%ecx", "%edx", "%esi", "%edi", "%ebp", "%r8d", "%r9d", "%r10d",
         "%r11d", "%r12d", "%r13d", "%r14d", "%r15d"), 16, 32),
    models=x86_64_models(),
)

# 32-bit x86 has eight registers of each kind.
I686 = Architecture(
    triple="i686-linux-gnu",
    comment="#",
    lane_counts=X86_LANES,
    multiplies=x86_multiplies(("%eax", "%ebx", "%ecx", "%edx", "%esi", "%edi", "%ebp"), 8, 8),
    models=x86_64_models(),
)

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
    models=(
        Model("cortex-a53", "baseline", frozenset()),
        Model("cortex-a55", "baseline", frozenset()),
        Model("cortex-a72", "baseline", frozenset()),
        Model("cortex-a76", "baseline", frozenset()),
        Model("neoverse-n1", "baseline", frozenset()),
        Model("neoverse-v1", "baseline", frozenset({"sve"}), vector_bits=256),
        Model("neoverse-v2", "baseline", frozenset({"sve"}), vector_bits=128),
        Model("a64fx", "sve512", frozenset({"sve"}), vector_bits=512),
        Model("apple-m1", "baseline", frozenset()),
    ),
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
}

# Rows held to a figure above MAX_RATIO, each with the reason it does not
# reach the limit: (preset, model) -> (figure, reason).
GCC_WITHOUT_SSE4_1 = (2.01, "GCC's SSE2 multiplication of 32-bit lanes keeps to one chain: scalar")
CLANG_ON_IN_ORDER_ARM = ("a taken branch costs the core 6 cycles; clang's loop has 31 "
                         "multiplications, one per register, and it unrolls a vectorised loop no "
                         "further")
EXCEPTIONS = {
    ("default", "core2"): GCC_WITHOUT_SSE4_1,
    ("windows", "core2"): GCC_WITHOUT_SSE4_1,
    ("i386", "core2"): GCC_WITHOUT_SSE4_1,
    ("arm64", "a64fx"): (2.26, "18 chains wanted; GCC unrolls an SVE loop to 8 at most"),
    ("arm64-clang", "cortex-a53"): (1.20, CLANG_ON_IN_ORDER_ARM),
    ("arm64-clang", "cortex-a55"): (1.14, CLANG_ON_IN_ORDER_ARM),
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


def library_of(preset, source_dir):
    """Builds the power library as the preset does, configuring it first if need be."""
    build = source_dir / f"build-{preset}"
    if not (build / "CMakeCache.txt").exists():
        run(["cmake", "--preset", preset], cwd=source_dir)
    run(["cmake", "--build", "--preset", preset, "--target", "power_pow"], cwd=source_dir)
    return build / "libpower_pow.a"


INSTRUCTION = re.compile(r"^\s*([0-9a-f]+):\s+(\S.*)$")
FUNCTION = re.compile(r"^[0-9a-f]+ <(.*)>:$")
COPY = re.compile(r"\bpow_(\w+)\(int, int\)")
# A branch's target: an address as the last operand, with the disassembler's
# name for it.
TARGET = re.compile(r"[\s,]0x([0-9a-f]+)(\s*<[^>]*>)?$")


def copies_in(library, architecture, objdump):
    """Each copy's instructions: {copy: [(address, text)]}."""
    listing = run([objdump, "-d", "-C", "--no-show-raw-insn", *architecture.objdump_options,
                   str(library)])
    copies = {}
    current = None
    for line in listing.splitlines():
        function = FUNCTION.match(line)
        if function:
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


def main_loop(instructions, architecture, vector_bits):
    """Of the loops with no branch but the one back to their start, the one that multiplies
    the most lanes."""
    best = None
    for index, (address, text) in enumerate(instructions):
        target = TARGET.search(text)
        if not target:
            continue
        start = int(target.group(1), 16)
        if not instructions[0][0] <= start <= address:
            continue
        body = [t for a, t in instructions[: index + 1] if a >= start]
        if any(TARGET.search(t) for t in body[:-1]):
            continue
        lanes = sum(lanes_of(t, architecture, vector_bits) for t in body)
        if lanes and (best is None or lanes > best[1]):
            branch = TARGET.sub(" power_loop", body[-1])
            best = (["power_loop:", *body[:-1], branch], lanes)
    if best is None:
        raise CheckError("no loop of multiplications found")
    return best


def cycles_per_iteration(lines, architecture, model, mca):
    report = run([mca, f"-mtriple={architecture.triple}", f"-mcpu={model.cpu}",
                  f"-iterations={ITERATIONS}", *architecture.mca_options, "-"],
                 input="\n".join(lines) + "\n")
    total = re.search(r"^Total Cycles:\s+(\d+)", report, re.MULTILINE)
    return int(total.group(1)) / ITERATIONS


def limit_of(architecture, model, mca):
    """The best lanes per cycle of any 32-bit multiplication the model has, and its name."""
    best = (0.0, "")
    for multiply in architecture.multiplies:
        if multiply.feature and multiply.feature not in model.features:
            continue
        lanes = multiply.lanes or model.vector_bits // 32
        lines = [multiply.line.format(acc=acc, base=multiply.base) for acc in multiply.accumulators]
        rate = lanes * len(lines) / cycles_per_iteration(lines, architecture, model, mca)
        if rate > best[0]:
            best = (rate, multiply.line.split()[0])
    return best


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--mca", required=True)
    parser.add_argument("--objdump", required=True)
    parser.add_argument("--source-dir", type=Path, default=Path(__file__).resolve().parent.parent)
    parser.add_argument("--library", action="append", default=[], metavar="PRESET=LIBRARY",
                        help="the preset's power library, built already")
    parser.add_argument("presets", nargs="*", metavar="PRESET", help=f"one of {', '.join(PRESETS)}")
    arguments = parser.parse_args()
    for preset in arguments.presets:
        if preset not in PRESETS:
            parser.error(f"no architecture is known for the preset {preset}")
    libraries = dict(given.split("=", 1) for given in arguments.library)

    failures = 0
    print(f"The main loop of each copy, simulated by llvm-mca, in 32-bit lanes multiplied per "
          f"cycle, against the model's limit (at most {MAX_RATIO:.2f} x):\n")
    print(f"{'preset':<9} {'model':<15} {'copy':<10} {'loop':>6} {'limit':>6} {'by':<8} "
          f"{'x limit':>7}")
    for preset in arguments.presets or PRESETS:
        architecture = PRESETS[preset]
        try:
            library = (Path(libraries[preset]) if preset in libraries else
                       library_of(preset, arguments.source_dir))
            copies = copies_in(library, architecture, arguments.objdump)
            for model in architecture.models:
                if model.copy not in copies:
                    raise CheckError(f"{model.cpu} calls for the copy {model.copy}, which "
                                     f"{library} does not have")
                loop, lanes = main_loop(copies[model.copy], architecture, model.vector_bits)
                rate = lanes / cycles_per_iteration(loop, architecture, model, arguments.mca)
                limit, by = limit_of(architecture, model, arguments.mca)
                ratio = limit / rate
                allowed, reason = EXCEPTIONS.get((preset, model.cpu), (MAX_RATIO, ""))
                verdict = "" if ratio <= allowed else "  too slow"
                if reason and not verdict:
                    verdict = f"  held to {allowed:.2f}: {reason}"
                failures += bool(verdict.startswith("  too slow"))
                print(f"{preset:<9} {model.cpu:<15} {model.copy:<10} {rate:6.2f} {limit:6.2f} "
                      f"{by:<8} {ratio:7.2f}{verdict}")
        except CheckError as error:
            print(f"{preset}: {error}")
            failures += 1
    if failures:
        print(f"\n{failures} rows are slower than their limit allows")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
