#!/usr/bin/env python3
"""What scripts/check-standalone.py compiles alone in a run: recent work first, capped, then one slice of
every file in turn, chosen by HEAD's count of first-parent commits."""
import importlib.util
import os
import random
import subprocess
import tempfile
import unittest

ROOT = os.path.realpath(os.path.join(os.path.dirname(__file__), "..", ".."))
SPEC = importlib.util.spec_from_file_location("check_standalone",
                                              os.path.join(ROOT, "scripts", "check-standalone.py"))
check = importlib.util.module_from_spec(SPEC)
SPEC.loader.exec_module(check)


def tree_files():
    """The .cpp files and headers of this tree."""
    listed = subprocess.run(["git", "-C", ROOT, "ls-files", "*.cpp", "*.h"], check=True,
                            capture_output=True, text=True).stdout
    return set(listed.split())


class RotationTest(unittest.TestCase):
    def test_every_file_is_taken_within_the_slices_runs_of_heads_a_constant_number_of_commits_apart(self):
        files = tree_files()
        draw = random.Random(73)
        for step in range(1, check.SLICES):
            start = draw.randrange(100000)
            taken = set()
            for run in range(check.SLICES):
                taken.update(check.selection(files, [], start + run * step, check.SLICES,
                                             check.RECENT_FILES))
            self.assertEqual(files - taken, set(), f"HEADs {step} commits apart")

    def test_a_run_takes_recent_work_first_up_to_its_cap_and_a_bounded_slice(self):
        files = sorted(tree_files())
        # A day that changed a third of the tree.
        recent = random.Random(7).sample(files, len(files) // 3)
        # A slice holds about its share of the tree: the hash spreads the names.
        bound = check.RECENT_FILES + 1.5 * len(files) / check.SLICES
        for turn in range(check.SLICES):
            chosen = check.selection(set(files), recent, turn, check.SLICES, check.RECENT_FILES)
            self.assertEqual(chosen[:check.RECENT_FILES], recent[:check.RECENT_FILES])
            self.assertEqual(len(chosen), len(set(chosen)))
            self.assertLessEqual(len(chosen), bound, f"slice {turn}")


class RecentWorkTest(unittest.TestCase):
    def test_takes_the_working_tree_then_each_commit_newest_first_then_includers_of_a_lost_include(self):
        with tempfile.TemporaryDirectory() as root:
            def git(*args):
                subprocess.run(["git", "-C", root, "-c", "user.name=t", "-c", "user.email=t@t", *args],
                               check=True, capture_output=True)

            def write(name, text):
                with open(os.path.join(root, name), "w", encoding="utf-8") as file:
                    file.write(text)

            git("init", "-q")
            write("a.h", '#include <string>\n')
            write("b.cpp", '#include "a.h"\n')
            write("c.cpp", "\n")
            write("old.cpp", "\n")
            git("add", ".")
            git("commit", "-q", "-m", "first")
            write("c.cpp", "int c;\n")
            git("commit", "-q", "-am", "second")
            write("a.h", "\n")
            git("commit", "-q", "-am", "third")
            write("new.cpp", "\n")
            tree = {"a.h", "b.cpp", "c.cpp", "old.cpp", "new.cpp"}
            self.assertEqual(check.recent_work(root, tree, tree, 2), ["new.cpp", "a.h", "c.cpp", "b.cpp"])
            self.assertEqual(check.recent_work(root, tree, tree - {"a.h"}, 1), ["new.cpp", "b.cpp"])


if __name__ == "__main__":
    unittest.main()
