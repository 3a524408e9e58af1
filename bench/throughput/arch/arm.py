"""32-bit Arm's CPU models (armhf), from its table of CPUs."""

from throughput.model import Architecture, Multiply, registers, table_models

ARMHF = Architecture(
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
    models=table_models("arm", "thumbv7"),
    unmodelled_copies=(("baseline", "LLVM 19 has no scheduling model of an ARMv7-A core "
                                    "without NEON"),),
)

# Each architecture by LLVM's name for it, the first part of a platform's triple.
ARCHITECTURES = {"thumbv7": ARMHF}


HELD = {}
