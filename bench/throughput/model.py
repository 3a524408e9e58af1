"""The description of a CPU model and of its architecture, as the throughput check reads
them: its multiplications, its copy and features, and how its loop is read."""

import dataclasses

from throughput.cpu_table import cpu_rows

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
    fallback: str = ""  # the copy of a build without `copy`, where it has one


@dataclasses.dataclass(frozen=True)
class Architecture:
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
    # The copies that no LLVM model can run, each with the reason; every other
    # copy must be some model's.
    unmodelled_copies: tuple = ()
    # LLVM's target, from the facts of the platform whose build is read.
    triple: str = ""


def registers(template, numbers):
    return tuple(template.format(n) for n in numbers)


def table_models(folder, architecture, facts=frozenset(), mca_options=None):
    """The models that the table of CPUs of src/arch/`folder` (tests/arch/FOLDER/cpus.txt)
    gives for LLVM's `architecture`, each with its row's copy and fallback: its features are
    the words of what pow's rule reads, but vector-bits=N, its vector length, and `facts`,
    those of the CPU's model that no -march shows; `mca_options` gives a model's own
    options."""
    mca_options = mca_options or {}
    models = []
    for row in cpu_rows(folder):
        words = row.get("reads", "").split()
        bits = [int(word.split("=", 1)[1]) for word in words if word.startswith("vector-bits=")]
        features = frozenset(word for word in words
                             if not word.startswith("vector-bits=") and word not in facts)
        for cpu in (*row.get("llvm", "").split(), *row.get(f"llvm {architecture}", "").split()):
            models.append(Model(cpu, row["copy"], features, vector_bits=bits[0] if bits else 0,
                                mca_options=mca_options.get(cpu, ()),
                                fallback=row.get("fallback", "")))
    return tuple(models)
