"""The tables of CPUs, tests/arch/NAME/cpus.txt, from which the models of each
architecture come (tests/CpuTable.cmake tells their fields)."""

import functools
from pathlib import Path

from throughput.common import CheckError

TABLES = Path(__file__).resolve().parent.parent.parent / "tests" / "arch"


@functools.cache
def cpu_rows(folder):
    """The rows of the table of src/arch/`folder`, each its fields by name."""
    table = TABLES / folder / "cpus.txt"
    rows = []
    field = None
    for line in table.read_text().splitlines():
        if line.startswith("#"):
            continue
        if not line.strip():
            rows.append({})
        elif line[0].isspace():
            if not rows or not rows[-1] or not field:
                raise CheckError(f"{table}: a line goes on no field: {line!r}")
            rows[-1][field] += " " + line.strip()
        else:
            field, colon, value = line.partition(":")
            if not colon or (field != "cpu" and (not rows or not rows[-1])):
                raise CheckError(f"{table}: a line outside a CPU's stanza: {line!r}")
            if field == "cpu":
                rows.append({})
            rows[-1][field] = value.strip()
    return tuple(row for row in rows if row)
