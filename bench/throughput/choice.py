"""The copy each model runs: its features by Clang's -march, and the copy its row of the
architecture's table of CPUs gives it in a build."""

import functools
import subprocess

from throughput.common import CheckError


@functools.cache
def check_features(architecture, model, clang):
    """Fails unless Clang, told -march for the model's CPU, gives it the features that its row
    does, by which the row's copy was chosen. A CPU that Clang does not know as a target (a
    scheduling model alone, such as generic or yonah) must have none."""
    if not architecture.feature_macros:
        return
    result = subprocess.run([clang, f"--target={architecture.triple}", f"-march={model.cpu}", "-dM",
                             "-E", "-x", "c", "/dev/null"], capture_output=True, text=True,
                            check=False)
    macros = result.stdout if result.returncode == 0 else ""
    llvm_features = frozenset(feature for feature, macro in architecture.feature_macros
                              if f"#define {macro} 1" in macros)
    if llvm_features != model.features:
        raise CheckError(f"{model.cpu} has {', '.join(sorted(llvm_features)) or 'none'} of the "
                         f"features that choose a copy by Clang's -march, where its row, of the copy "
                         f"{model.copy}, gives {', '.join(sorted(model.features)) or 'none'}")


def copy_of(model, copies):
    """The copy that the model runs in a build of `copies`: its row's, or where the build
    has none, its row's fallback."""
    for copy in (model.copy, model.fallback):
        if copy in copies:
            return copy
    raise CheckError(f"{model.cpu} calls for the copy {model.copy}, which the build does not "
                     f"have, and its row gives no fallback that it has")


def copies_without_models(copies, architecture):
    """The copies of a build that no model of the architecture runs, so that no simulation
    checks them, but for those it gives a reason for."""
    unmodelled = {copy for copy, _ in architecture.unmodelled_copies}
    return sorted(set(copies) - {model.copy for model in architecture.models} - unmodelled)
