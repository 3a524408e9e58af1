"""aarch64's CPU models."""

from throughput.model import Architecture, Multiply, models_of, registers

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
