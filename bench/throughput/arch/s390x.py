"""s390x's CPU models, from its table of CPUs."""

from throughput.model import Architecture, Multiply, registers, table_models

S390X = Architecture(
    # Jumps, branches on count, and compares that branch.
    branches=r"^(j|br|c\w*j)",
    objdump_options=("--mcpu=z15",),
    comment="#",
    lane_counts=((r"^vmlf\s", 4), (r"^msr?k?\s", 1)),
    multiplies=(
        Multiply("", 1, "msr {acc}, {base}", registers("%r{}", range(13)), "%r13"),
        Multiply("vector", 4, "vmlf {acc}, {acc}, {base}", registers("%v{}", range(31)), "%v31"),
    ),
    models=table_models("s390x", "s390x"),
)


# Each architecture by LLVM's name for it, the first part of a platform's triple.
ARCHITECTURES = {"s390x": S390X}

# The rows held to a figure above MAX_RATIO, each with the reason it does
# not reach the limit: (preset, model) -> (figure, reason), or (preset,
# model, compiler) for a figure of that compiler's alone.
HELD = {
    ("s390x", "z196"): (1.13, "12 chains wanted; sixteen registers hold 11"),
    ("s390x", "zEC12"): (1.13, "12 chains wanted; sixteen registers hold 11"),
}
