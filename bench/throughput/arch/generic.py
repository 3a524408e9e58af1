"""The CPU models of the architectures with one copy, the baseline, POWER and MIPS, from
their table of CPUs."""

from throughput.model import Architecture, Multiply, registers, table_models

PPC64EL = Architecture(
    comment="#",
    lane_counts=((r"^vmuluwm\s", 4), (r"^mullw\s", 1)),
    multiplies=(
        Multiply("", 1, "mullw {acc}, {acc}, {base}", registers("{}", range(3, 13)), "31"),
        Multiply("", 4, "vmuluwm {acc}, {acc}, {base}", registers("{}", range(31)), "31"),
    ),
    models=table_models("generic", "powerpc64le"),
)


# MIPS's 32-bit multiplication into a general-purpose register (mul), and
# through the one HI/LO pair (mult, multu, and dmult, dmultu for 64 bits).
MIPS_LANES = ((r"^d?mul\s", 1), (r"^d?multu?\s", 1))
MIPS_MULTIPLIES = (
    Multiply("", 1, "mul {acc}, {acc}, {base}",
             registers("${}", [2, 3, *range(5, 16), *range(16, 26)]), "$4"),
)


MIPS64EL = Architecture(
    comment="#",
    lane_counts=MIPS_LANES,
    multiplies=MIPS_MULTIPLIES,
    delay_slot=True,
    models=table_models("generic", "mips64el"),
)

MIPSEL = Architecture(
    comment="#",
    lane_counts=MIPS_LANES,
    multiplies=MIPS_MULTIPLIES,
    delay_slot=True,
    # LLVM's P5600 model has no figures for addiu, the loop's counter.
    models=table_models("generic", "mipsel",
                        mca_options={"p5600": ("-skip-unsupported-instructions=lack-sched",)}),
)

# Each architecture by LLVM's name for it, the first part of a platform's triple.
ARCHITECTURES = {"powerpc64le": PPC64EL, "mips64el": MIPS64EL, "mipsel": MIPSEL}

# The rows held to a figure above MAX_RATIO, each with the reason it does
# not reach the limit: (preset, model) -> (figure, reason), or (preset,
# model, compiler) for a figure of that compiler's alone.
MIPS64_SIGN_EXTENSION = ("GCC keeps a 32-bit product sign-extended in a 64-bit register and makes "
                         "no partial products of that; a 64-bit one multiplies through the one "
                         "HI/LO pair")
HELD = {
    **{("mips64el", cpu): (5.02, MIPS64_SIGN_EXTENSION)
       for cpu in ("mips64r2", "mips64r3", "mips64r5", "octeon", "octeon+")},
}
