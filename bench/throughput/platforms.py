"""The platforms, each by its facts (cmake/platforms/NAME.cmake, which
cmake/PlatformFacts.cmake describes), and the presets that build each one."""

import json
import re

from throughput.common import CheckError

FACT = re.compile(r'^set\(platform_(\w+) (?:"([^"]*)"|(\S+))\)$', re.MULTILINE)


def facts_of(platform, source_dir):
    """The facts of the platform that Debian names `platform`, by their names less the
    `platform_` prefix: llvm_triple, or unmodelled_because, say."""
    path = source_dir / "cmake" / "platforms" / f"{platform}.cmake"
    if not path.exists():
        raise CheckError(f"the platform {platform} has no file of its facts, {path}")
    return {name: quoted or bare for name, quoted, bare in FACT.findall(path.read_text())}


def all_platforms(source_dir):
    return sorted(path.stem for path in (source_dir / "cmake" / "platforms").glob("*.cmake"))


def preset_platforms(source_dir):
    """Each configure preset that promises an architecture, POWER_EXPECTED_ARCHITECTURE, with
    that platform, in the order of CMakePresets.json, but for the static checks' presets,
    whose code is that of the configuration they inherit. A preset takes a field's variable
    from the first of its parents that has it, unless it sets it itself, and a value's
    $env{NAME} from its environment, as CMake does."""
    presets = {preset["name"]: preset for preset in
               json.loads((source_dir / "CMakePresets.json").read_text())["configurePresets"]}

    def resolved(name, field):
        preset = presets[name]
        parents = preset.get("inherits", [])
        values = {}
        for parent in reversed([parents] if isinstance(parents, str) else parents):
            values.update(resolved(parent, field))
        values.update(preset.get(field, {}))
        return values

    platforms = {}
    for name, preset in presets.items():
        variables = resolved(name, "cacheVariables")
        environment = resolved(name, "environment")
        platform = re.sub(r"\$env\{(\w+)\}", lambda match: environment.get(match.group(1), ""),
                          variables.get("POWER_EXPECTED_ARCHITECTURE", ""))
        static_checks = {"CMAKE_CXX_CLANG_TIDY", "CMAKE_CXX_CPPCHECK"} & variables.keys()
        if platform and not preset.get("hidden") and not static_checks:
            platforms[name] = platform
    return platforms
