"""aarch64's CPU models, every one of LLVM 19 that llvm-mca runs, from its table of CPUs."""

from throughput.model import Architecture, Multiply, registers, table_models

AARCH64 = Architecture(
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
    models=table_models("aarch64", "aarch64"),
    predicate_setting=r"^ptrue\s+p\d+\.(?P<element>[bhsd]),\s*vl(?P<count>\d+)",
)


# Each architecture by LLVM's name for it, the first part of a platform's triple.
ARCHITECTURES = {"aarch64": AARCH64}

# The rows held to a figure above MAX_RATIO, each with the reason it does
# not reach the limit: (preset, model) -> (figure, reason), or (preset,
# model, compiler) for a figure of that compiler's alone.
CLANG_ON_IN_ORDER_ARM = ("the in-order core pays for each taken branch; clang's loop has 31 "
                         "multiplications, one per register, and it unrolls a vectorised loop no "
                         "further")
HELD = {
    ("arm64", "a64fx"): (2.26, "18 chains wanted; GCC unrolls an SVE loop to 8 at most"),
    **{("arm64-clang", cpu): (figure, CLANG_ON_IN_ORDER_ARM) for figure, cpus in (
        (1.30, "generic cortex-a510 cortex-a520 cortex-a520ae"),
        (1.27, "thunderx thunderxt81 thunderxt83 thunderxt88"),
        (1.20, "cortex-a34 cortex-a35 cortex-a53 cortex-a65 cortex-a65ae neoverse-e1"),
        (1.14, "cortex-a55 cortex-r82 cortex-r82ae")) for cpu in cpus.split()},
}
