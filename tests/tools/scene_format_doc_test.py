#!/usr/bin/env python3
"""Runs the scene format's reference writer and compares what it writes with the committed
reference, so that a component declaration changed without refreshing the reference fails the
build's tests.

Usage: scene_format_doc_test.py SCENEDOC COMMITTED_REFERENCE
"""
import os
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from regenerate_scenes_test import first_difference  # noqa: E402

REFRESH = "build/tools/scenedoc > docs/scene-format.md"


def main(argv):
    if len(argv) != 3:
        print("usage: scene_format_doc_test.py SCENEDOC COMMITTED_REFERENCE", file=sys.stderr)
        return 2
    tool, committed = argv[1], argv[2]
    name = os.path.basename(committed)
    run = subprocess.run([tool], capture_output=True)
    if run.returncode != 0:
        print(run.stderr.decode(errors="replace"), end="")
        print("the reference writer failed (exit %d)" % run.returncode)
        return 1
    if not os.path.isfile(committed):
        print("%s: not committed: run %s" % (name, REFRESH))
        return 1
    with open(committed, "rb") as f:
        kept = f.read()
    if kept != run.stdout:
        with tempfile.TemporaryDirectory(prefix="roadrot-scene-format-") as folder:
            fresh = os.path.join(folder, name)
            with open(fresh, "wb") as f:
                f.write(run.stdout)
            line = first_difference(committed, fresh)
        print("%s: differs from what build/tools/scenedoc writes (from line %d)" % (name, line))
        print("the component declarations changed: refresh the reference with %s and commit it" % REFRESH)
        return 1
    print("%s matches what build/tools/scenedoc writes" % name)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
