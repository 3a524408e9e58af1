"""Reading the disassembly of a build: its copies, and the main loop of each."""

import re

from throughput.common import CheckError, run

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
