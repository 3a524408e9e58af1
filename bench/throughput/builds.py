"""The builds that the check reads: the power library or program of each preset, and
the compiler that built it."""

import re
from pathlib import Path

from throughput.common import CheckError, run


# Clang's assembler leaves the offset of a RISC-V branch to the linker, for
# its relaxation, so the loops of these presets are read from the program.
LINKED_PRESETS = {"riscv64-clang"}


def compiler_of(library):
    """The compiler and its major version, "clang 19" say, that built the library (or the
    program), as CMake wrote them down in its build folder."""
    compiler_file = next((Path(library).parent / "CMakeFiles").glob("*/CMakeCXXCompiler.cmake"))
    text = compiler_file.read_text()
    name = re.search(r'^set\(CMAKE_CXX_COMPILER_ID "(\w+)"\)$', text, re.MULTILINE)
    version = re.search(r'^set\(CMAKE_CXX_COMPILER_VERSION "(\d+)', text, re.MULTILINE)
    if not name or not version:
        raise CheckError(f"{compiler_file} names no compiler and version")
    return f"{name.group(1).lower()} {version.group(1)}"


def library_of(preset, source_dir):
    """Builds the power library as the preset does, configuring it first if need be; returns
    the library, or the program, which links it."""
    build = source_dir / f"build-{preset}"
    if not (build / "CMakeCache.txt").exists():
        run(["cmake", "--preset", preset], cwd=source_dir)
    target = "power" if preset in LINKED_PRESETS else "power_pow"
    run(["cmake", "--build", "--preset", preset, "--target", target], cwd=source_dir)
    return build / ("power" if preset in LINKED_PRESETS else "libpower_pow.a")

