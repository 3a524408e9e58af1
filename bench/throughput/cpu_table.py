"""The tables of CPUs, tests/arch/NAME/cpus.txt, from which the models of each
architecture come, as tests/CpuTable.cmake reads them for the build too (and
tells their fields)."""

import functools
import json
from pathlib import Path

from throughput.common import run

SOURCE_DIR = Path(__file__).resolve().parent.parent.parent


@functools.cache
def cpu_rows(folder):
    """The rows of the table of src/arch/`folder`, each its fields by name."""
    table = SOURCE_DIR / "tests" / "arch" / folder / "cpus.txt"
    output = run(["cmake", "-D", f"TABLE={table}", "-P", str(SOURCE_DIR / "tests" / "CpuTable.cmake")])
    return tuple(json.loads(output))
