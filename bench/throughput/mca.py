"""Driving llvm-mca: the cycles of a loop on a model, the model's figures, and its limit."""

import functools
import re

from throughput.common import ITERATIONS, CheckError, run


def cycles_per_iteration(lines, architecture, model, mca):
    report = run([mca, f"-mtriple={architecture.triple}", f"-mcpu={model.cpu}",
                  f"-iterations={ITERATIONS}", *architecture.mca_options, *model.mca_options,
                  "-"],
                 input="\n".join(lines) + "\n")
    total = re.search(r"^Total Cycles:\s+(\d+)", report, re.MULTILINE)
    if not total:
        raise CheckError(f"llvm-mca gives no total for {model.cpu}:\n{report}")
    return int(total.group(1)) / ITERATIONS


# A model's figures and limit depend on the architecture and the model alone, which
# presets of the same platform share.
@functools.cache
def figures_of(architecture, model, mca):
    """What tells the model's figures from another's: the units that llvm-mca's report names,
    which are the scheduling model's own. LLVM gives some CPUs another's model."""
    line = architecture.multiplies[0].line.format(acc=architecture.multiplies[0].accumulators[0],
                                                   base=architecture.multiplies[0].base)
    report = run([mca, f"-mtriple={architecture.triple}", f"-mcpu={model.cpu}", "-iterations=1",
                  *architecture.mca_options, *model.mca_options, "-"], input=line + "\n")
    units = re.search(r"^Resources:\n(.*?)\n\n", report, re.MULTILINE | re.DOTALL)
    if not units:
        raise CheckError(f"llvm-mca names no units for {model.cpu}:\n{report}")
    return units.group(1)


@functools.cache
def limit_of(architecture, model, mca):
    """The best lanes per cycle of any 32-bit multiplication the model has, and its name."""
    best = (0.0, "")
    for multiply in architecture.multiplies:
        if multiply.feature and multiply.feature not in model.features:
            continue
        lanes = (multiply.lanes or model.vector_bits // 32) * multiply.group
        lines = [multiply.line.format(acc=acc, base=multiply.base) for acc in multiply.accumulators]
        instruments = [line.format(group=multiply.group) for line in architecture.group_instruments]
        rate = lanes * len(lines) / cycles_per_iteration(instruments + lines, architecture, model, mca)
        if rate > best[0]:
            best = (rate, multiply.line.split()[0] + (f"/m{multiply.group}" if multiply.group > 1 else ""))
    return best
