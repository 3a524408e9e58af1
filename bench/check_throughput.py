#!/usr/bin/env python3
"""The power loop on every CPU model that would run it, against that model's limit.

    check_throughput.py --mca=llvm-mca-19 --objdump=llvm-objdump-19 --clang=clang-19
                        [--source-dir=DIR] [--library=PRESET=LIBRARY ...]
                        [--markdown] [--readme=FILE] [PRESET ...]

For each preset given, or each preset of CMakePresets.json that promises a
platform (POWER_EXPECTED_ARCHITECTURE) but those of UNREAD_PRESETS below,
takes the power library as that preset builds it (LIBRARY, or
build-PRESET/libpower_pow.a, configured and built here if need be; for
LINKED_PRESETS, the program), finds the main loop of each copy in it, and
has llvm-mca simulate that loop, for the LLVM triple of the platform's facts
(cmake/platforms/), on each CPU model of its architecture that would choose
the copy: the copy that the model's row of the architecture's table of CPUs
(tests/arch/NAME/cpus.txt) names, or its fallback where the build lacks
it, as each build's unit tests hold pow's rule to. Every copy must have a
model. The same
model simulates its limit: chains of each 32-bit multiplication the CPU has,
as many chains as its registers hold, so that no latency is left showing;
the fastest is the limit. Prints one table of lanes multiplied per cycle and
fails when any row is more than 1.10 times its limit, or than the figure
written beside it in HELD (each architecture's own). A platform
whose facts give why LLVM cannot model its loop is not simulated. With
--markdown, also prints the rows as a Markdown table, those of a preset and
compiler with the same copy and figure together; with --readme, fails
unless FILE's table shows the rows of each preset and compiler that the run
checked as the run gives them.
"""

import argparse
import concurrent.futures
import dataclasses
import os
import sys
from pathlib import Path

# The check's parts leave no compiled copies of themselves among the sources.
sys.dont_write_bytecode = True

# pylint: disable=wrong-import-position
import importlib
import pkgutil

import throughput.arch
from throughput.builds import compiler_of, library_of
from throughput.choice import check_features, copies_without_models, copy_of
from throughput.common import MAX_RATIO, CheckError
from throughput.disassembly import copies_in, main_loop
from throughput.mca import cycles_per_iteration, figures_of, limit_of
from throughput.platforms import all_platforms, facts_of, preset_platforms
from throughput.readme import MARKDOWN_HEADER, stale_builds, table_in

# Each module of bench/throughput/arch/, NAME.py, the models of src/arch/NAME's copies.
ARCHITECTURE_MODULES = [importlib.import_module(f"throughput.arch.{module.name}")
                        for module in pkgutil.iter_modules(throughput.arch.__path__)]

# Their architectures, each by LLVM's name for it, the first part of a platform's triple.
ARCHITECTURES = {name: architecture for module in ARCHITECTURE_MODULES
                 for name, architecture in module.ARCHITECTURES.items()}

# The presets that promise a platform but whose loop no user runs as they
# build it, with the reason; the check reads every other one.
UNREAD_PRESETS = {
    "dev": "the default preset's build, by Make",
    "sanitize": "its loop is the sanitizers', which no user runs",
}

# The rows held to a figure above MAX_RATIO, with their reasons, from each
# architecture's own.
HELD = {key: held for module in ARCHITECTURE_MODULES for key, held in module.HELD.items()}


def architecture_of(facts):
    """The architecture of a platform's facts, told the platform's LLVM triple."""
    triple = facts.get("llvm_triple", "")
    name = triple.split("-")[0]
    if name not in ARCHITECTURES:
        raise CheckError(f"no architecture of bench/throughput/arch/ is LLVM's {name or '(none)'}, "
                         f"of the platform's triple {triple or '(none)'}: give it one")
    return dataclasses.replace(ARCHITECTURES[name], triple=triple)


def presets_to_read(source_dir):
    """Each preset that the check reads, with its platform."""
    return {preset: platform for preset, platform in preset_platforms(source_dir).items()
            if preset not in UNREAD_PRESETS}


def unread_platforms(facts_by_platform, platforms_read):
    """The platforms with an LLVM triple that no preset read builds."""
    return sorted(platform for platform, facts in facts_by_platform.items()
                  if "llvm_triple" in facts and platform not in platforms_read)


def is_too_slow(ratio, allowed):
    return ratio > allowed


def readme_verdict(readme, markdown):
    """The builds whose rows the table of the file `readme` does not show as `markdown`, this
    run's table, gives them, and those it shows for another compiler alone."""
    return stale_builds(table_in(readme), markdown)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--mca", required=True)
    parser.add_argument("--objdump", required=True)
    parser.add_argument("--clang", required=True, help="Clang of the same LLVM, for its -march")
    parser.add_argument("--source-dir", type=Path, default=Path(__file__).resolve().parent.parent)
    parser.add_argument("--library", action="append", default=[], metavar="PRESET=LIBRARY",
                        help="the preset's power library, built already")
    parser.add_argument("--markdown", action="store_true",
                        help="also print the rows as a Markdown table")
    parser.add_argument("--readme", type=Path,
                        help="a file whose table must show this run's rows of each build it makes")
    parser.add_argument("presets", nargs="*", metavar="PRESET",
                        help="a preset that promises a platform; each one, if none is given")
    arguments = parser.parse_args()
    presets = presets_to_read(arguments.source_dir)
    for preset in arguments.presets:
        if preset not in presets:
            parser.error(f"the preset {preset} promises no platform that the check reads")
    libraries = dict(given.split("=", 1) for given in arguments.library)
    facts = {platform: facts_of(platform, arguments.source_dir)
             for platform in all_platforms(arguments.source_dir)}
    unread = unread_platforms(facts, set(presets.values()))
    if unread:
        print(f"No preset builds the platforms {', '.join(unread)}, whose loops LLVM models: "
              f"give each its presets")
        return 1

    slow_rows = 0
    unchecked_presets = 0
    # (preset, copy, figure, reason) -> the models of that row
    table = {}
    print(f"The main loop of each copy, simulated by llvm-mca, in 32-bit lanes multiplied per "
          f"cycle, against the model's limit (at most {MAX_RATIO:.2f} x):\n")
    print(f"{'preset':<11} {'model':<19} {'copy':<10} {'loop':>6} {'limit':>6} {'by':<10} "
          f"{'x limit':>7}")
    # llvm-mca and clang run for several models at once, one per processor.
    workers = concurrent.futures.ThreadPoolExecutor(max_workers=len(os.sched_getaffinity(0)))
    for preset in arguments.presets or presets:
        platform_facts = facts[presets[preset]]
        if "unmodelled_because" in platform_facts:
            print(f"{preset:<11} not simulated: {platform_facts['unmodelled_because']}")
            continue
        try:
            architecture = architecture_of(platform_facts)
            library = (Path(libraries[preset]) if preset in libraries else
                       library_of(preset, arguments.source_dir))
            copies = copies_in(library, architecture, arguments.objdump)
            compiler = compiler_of(library)
            unmodelled = copies_without_models(copies, architecture)
            if unmodelled:
                raise CheckError(f"no CPU model runs the copies {', '.join(unmodelled)} of "
                                 f"{library}: give each the models that choose it")
            for copy, reason in architecture.unmodelled_copies:
                if copy in copies:
                    print(f"{preset:<11} {'(none)':<19} {copy:<10} not simulated: {reason}")

            def simulate(model, architecture=architecture, copies=copies):
                """The copy the model runs, its loop rate, its limit and by what, and its
                figures: each model's own programs, which run side by side with other
                models'."""
                check_features(architecture, model, arguments.clang)
                copy = copy_of(model, copies)
                loop, lanes = main_loop(copies[copy], architecture, model.vector_bits)
                rate = lanes / cycles_per_iteration(loop, architecture, model, arguments.mca)
                return (copy, rate, *limit_of(architecture, model, arguments.mca),
                        figures_of(architecture, model, arguments.mca))

            models_by_figures = {}
            simulated = workers.map(simulate, architecture.models)
            for model, (copy, rate, limit, by, figures) in zip(architecture.models, simulated):
                ratio = limit / rate
                allowed, reason = HELD.get((preset, model.cpu, compiler),
                                                 HELD.get((preset, model.cpu), (MAX_RATIO, "")))
                too_slow = is_too_slow(ratio, allowed)
                slow_rows += too_slow
                verdict = ("  too slow" if too_slow else
                           f"  held to {allowed:.2f}: {reason}" if reason else "")
                same_as = models_by_figures.setdefault(figures, model.cpu)
                if same_as != model.cpu:
                    verdict += f"  (LLVM's figures for {same_as})"
                print(f"{preset:<11} {model.cpu:<19} {copy:<10} {rate:6.2f} {limit:6.2f} "
                      f"{by:<10} {ratio:7.2f}{verdict}")
                cpu = model.cpu if same_as == model.cpu else f"{model.cpu} (as {same_as})"
                table.setdefault((preset, compiler, copy, f"{ratio:.2f}", reason),
                                 []).append(cpu)
        except CheckError as error:
            print(f"{preset}: {error}")
            unchecked_presets += 1
    markdown = [MARKDOWN_HEADER, "| --- | --- | --- | --- | --- |"]
    for (preset, compiler, copy, figure, reason), cpus in table.items():
        held = f" ({reason})" if reason else ""
        markdown.append(f"| `{preset}` | {compiler} | {', '.join(cpus)} | `{copy}` | {figure}{held} |")
    if arguments.markdown:
        print("\n" + "\n".join(markdown))
    stale_readme, unjudged = (readme_verdict(arguments.readme, markdown) if arguments.readme
                              else ([], []))
    if unjudged:
        print(f"\n{arguments.readme}'s table shows {', '.join(unjudged)} built by another "
              f"compiler only, so this run's rows of them are not compared")
    if stale_readme:
        print(f"\n{arguments.readme}'s table does not show this run's rows of "
              f"{', '.join(stale_readme)}: put in those that --markdown prints")
    if slow_rows:
        print(f"\n{slow_rows} rows are slower than their limit allows")
    if unchecked_presets:
        print(f"\n{unchecked_presets} presets could not be checked")
    return 1 if slow_rows or unchecked_presets or stale_readme else 0


if __name__ == "__main__":
    sys.exit(main())
