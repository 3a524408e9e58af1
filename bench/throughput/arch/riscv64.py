"""64-bit RISC-V's CPU models, every RV64 one of LLVM 19 that llvm-mca runs, from its table
of CPUs."""

from throughput.model import Architecture, Multiply, registers, table_models

RISCV64 = Architecture(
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
    models=table_models("riscv64", "riscv64"),
)

# Each architecture by LLVM's name for it, the first part of a platform's triple.
ARCHITECTURES = {"riscv64": RISCV64}

# The rows held to a figure above MAX_RATIO, each with the reason it does
# not reach the limit: (preset, model) -> (figure, reason), or (preset,
# model, compiler) for a figure of that compiler's alone.
GCC_WITHOUT_RVV = "GCC 12 builds no copy for the vector extension, which GCC 14 does"
CLANG_WITHOUT_VECTORS = ("clang's partial products come from its loop vectorizer, which leaves "
                         "alone the loops of a CPU without vector registers")
HELD = {
    ("riscv64", "sifive-p670", "gnu 12"): (8.01, GCC_WITHOUT_RVV),
    ("riscv64", "sifive-x280", "gnu 12"): (7.60, GCC_WITHOUT_RVV),
    **{("riscv64-clang", cpu): (figure, CLANG_WITHOUT_VECTORS) for figure, cpus in (
        (6.02, "xiangshan-nanhu"),
        (5.01, "rocket-rv64 sifive-s21 sifive-s51 sifive-s54 sifive-u54"),
        (3.02, "sifive-7-series sifive-s76 sifive-u74 sifive-p450 syntacore-scr3-rv64"))
       for cpu in cpus.split()},
}
