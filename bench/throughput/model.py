"""The description of a CPU model and of its architecture, as the throughput check reads
them: its multiplications, its copy and features, and how its loop is read."""

import dataclasses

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
    facts: frozenset = frozenset()  # of the CPU's model, which pow's rule reads too (x86's)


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
