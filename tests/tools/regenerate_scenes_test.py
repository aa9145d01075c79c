#!/usr/bin/env python3
"""Regenerates every scene into a fresh folder and compares each file with the committed one, so that
a hand edit of a generated file, or a generator changed without running it, fails the build's tests.

Usage: regenerate_scenes_test.py GENERATOR SCENES_DIR
"""
import filecmp
import os
import subprocess
import sys
import tempfile


def first_difference(a, b):
    """The first line (counted from 1) where two files part, for the message."""
    with open(a, errors="replace") as fa, open(b, errors="replace") as fb:
        left, right = fa.read().splitlines(), fb.read().splitlines()
    for number, (x, y) in enumerate(zip(left, right), 1):
        if x != y:
            return number
    return min(len(left), len(right)) + 1


def main(argv):
    if len(argv) != 3:
        print("usage: regenerate_scenes_test.py GENERATOR SCENES_DIR", file=sys.stderr)
        return 2
    generator, committed = argv[1], argv[2]
    with tempfile.TemporaryDirectory(prefix="roadrot-scenes-") as fresh:
        run = subprocess.run([sys.executable, "-B", generator, "--out", fresh], capture_output=True, text=True)
        if run.returncode != 0:
            print(run.stdout + run.stderr, end="")
            print("the scene generator failed (exit %d)" % run.returncode)
            return 1
        written = sorted(os.path.relpath(os.path.join(d, f), fresh) for d, _, files in os.walk(fresh) for f in files)
        if not written:
            print("the scene generator wrote nothing")
            return 1
        problems = []
        for name in written:
            kept = os.path.join(committed, name)
            if not os.path.isfile(kept):
                problems.append("%s: written by the generator but not committed" % name)
            elif not filecmp.cmp(kept, os.path.join(fresh, name), shallow=False):
                line = first_difference(kept, os.path.join(fresh, name))
                problems.append("%s: differs from what the generator writes (from line %d)" % (name, line))
    if problems:
        print("\n".join(problems))
        print("%d of %d generated files differ: edit the generator, not the JSON, and run python3 tools/scenegen.py"
              % (len(problems), len(written)))
        return 1
    print("all %d generated files match their generator" % len(written))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
