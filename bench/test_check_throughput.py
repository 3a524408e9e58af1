"""The throughput check's own parts, each shown what it must reject, as tests:

    python3 -m unittest discover -s bench

CLANG names the Clang of the check's LLVM (clang-19 unless given), for the
features of each -march."""

import dataclasses
import os
import sys
import tempfile
import unittest
from pathlib import Path

# The check's parts leave no compiled copies of themselves among the sources.
sys.dont_write_bytecode = True

# pylint: disable=wrong-import-position
import check_throughput as check
from throughput.arch import riscv64, x86
from throughput.choice import check_features, copies_without_models, copy_of
from throughput.common import MAX_RATIO, CheckError
from throughput.disassembly import group_before
from throughput.model import Model
from throughput.platforms import facts_of
from throughput.readme import MARKDOWN_HEADER

SOURCE_DIR = Path(__file__).resolve().parent.parent


class Bounds(unittest.TestCase):
    def test_a_row_just_past_the_ratio_is_too_slow(self):
        self.assertTrue(check.is_too_slow(1.11, MAX_RATIO))
        self.assertFalse(check.is_too_slow(1.10, MAX_RATIO))

    def test_a_model_must_have_the_features_of_its_march(self):
        amd64 = check.architecture_of(facts_of("amd64", SOURCE_DIR))
        clang = os.environ.get("CLANG", "clang-19")
        check_features(amd64, Model("haswell", "avx2", frozenset({"sse4.1", "avx2"})), clang)
        with self.assertRaises(CheckError):
            check_features(amd64, Model("haswell", "sse4_1", frozenset({"sse4.1"})), clang)


class Readme(unittest.TestCase):
    def test_a_table_with_a_figure_altered_is_stale(self):
        markdown = [MARKDOWN_HEADER, "| --- | --- | --- | --- | --- |",
                    "| `default` | gnu 14 | haswell | `avx2_intel` | 1.00 |"]
        altered = [*markdown[:2], "| `default` | gnu 14 | haswell | `avx2_intel` | 1.01 |"]
        with tempfile.TemporaryDirectory() as scratch:
            readme = Path(scratch) / "README.md"
            readme.write_text("\n".join(markdown) + "\n")
            self.assertEqual(check.readme_verdict(readme, markdown), ([], []))
            readme.write_text("\n".join(altered) + "\n")
            self.assertTrue(check.readme_verdict(readme, markdown)[0])


class Choice(unittest.TestCase):
    rvv = Model("sifive-p670", "rvv", frozenset({"v"}), vector_bits=128, fallback="baseline")

    def test_a_model_runs_its_copy_or_its_fallback(self):
        self.assertEqual(copy_of(self.rvv, ["rvv512", "rvv", "baseline"]), "rvv")
        self.assertEqual(copy_of(self.rvv, ["baseline"]), "baseline")

    def test_a_model_whose_copy_the_build_lacks_needs_a_fallback(self):
        with self.assertRaises(CheckError):
            copy_of(dataclasses.replace(self.rvv, fallback=""), ["baseline"])

    def test_every_copy_has_a_model(self):
        without_avx512 = dataclasses.replace(
            x86.X86_64, models=tuple(model for model in x86.X86_64.models if model.copy != "avx512"))
        self.assertEqual(copies_without_models(["avx512", "avx2"], without_avx512), ["avx512"])
        self.assertEqual(copies_without_models(["avx512", "avx2"], x86.X86_64), [])


class Platforms(unittest.TestCase):
    def test_a_platform_of_no_modelled_architecture_fails(self):
        with self.assertRaises(CheckError):
            check.architecture_of({"llvm_triple": "powerpc64-linux-gnu"})

    def test_a_modelled_platform_that_no_preset_builds_shows(self):
        facts = {"amd64": {"llvm_triple": "x86_64-linux-gnu"}, "armel": {"unmodelled_because": "no model"}}
        self.assertEqual(check.unread_platforms(facts, set()), ["amd64"])
        self.assertEqual(check.unread_platforms(facts, {"amd64"}), [])


class Disassembly(unittest.TestCase):
    def test_riscv_register_groups_are_read_as_both_compilers_set_them(self):
        # GCC 14 sets the group with vsetivli, Clang with vsetvli.
        for setting, group in (("vsetvli a5, zero, e32, m8, ta, ma", 8),
                               ("vsetivli zero, 4, e32, m4, ta, ma", 4)):
            with self.subTest(setting=setting):
                self.assertEqual(group_before([(0, setting), (4, "vmul.vv v8, v8, v16")], 4,
                                              riscv64.RISCV64), group)


if __name__ == "__main__":
    unittest.main()
