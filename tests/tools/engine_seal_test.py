#!/usr/bin/env python3
"""Compiles one-line files with exactly the flags the build gives the game's own code (a source of
roadrot_game, and main.cpp) and checks what they may see of the engine: each public header
(platform/include) compiles, and an include of any other engine header fails because the header is
not found there. The flags come from the build's compile_commands.json, so the check holds for
every build folder (plain, sanitizers, clang, ThreadSanitizer) as that folder compiles.

Usage: engine_seal_test.py BUILD_DIR SOURCE_DIR
"""
import concurrent.futures
import json
import os
import shlex
import subprocess
import sys
import tempfile

GAME_FOLDERS = ("gameplay", "zombies", "hud", "progress", "menus", "ads", "presentation")
# What stands between a command and its file: the output, the dependency file and its targets.
WITH_VALUE = {"-o", "-MF", "-MT", "-MQ"}
ALONE = {"-c", "-MD", "-MMD"}


def headers(folder):
    """Every header below folder, spelled as it is included ("platform/core/log.h")."""
    found = []
    for dirpath, _, files in os.walk(folder):
        for name in files:
            if name.endswith(".h"):
                found.append(os.path.relpath(os.path.join(dirpath, name), folder))
    return sorted(found)


def probe_command(entry):
    """The entry's compiler and flags with its file, output and dependency flags taken out."""
    words = entry["arguments"] if "arguments" in entry else shlex.split(entry["command"])
    source = os.path.normpath(os.path.join(entry["directory"], entry["file"]))
    kept, skip = [], False
    for word in words:
        if skip:
            skip = False
        elif word in WITH_VALUE:
            skip = True
        elif word in ALONE or os.path.normpath(os.path.join(entry["directory"], word)) == source:
            continue
        else:
            kept.append(word)
    return kept + ["-fsyntax-only", "-x", "c++"]


def compile_line(entry, command, scratch, number, text):
    path = os.path.join(scratch, f"probe{number}.cpp")
    with open(path, "w") as f:
        f.write(text + "\n")
    run = subprocess.run(command + [path], cwd=entry["directory"], capture_output=True, text=True)
    return run.returncode, run.stderr


def main(argv):
    if len(argv) != 3:
        print("usage: engine_seal_test.py BUILD_DIR SOURCE_DIR", file=sys.stderr)
        return 2
    build, top = argv[1], os.path.abspath(argv[2])
    try:
        with open(os.path.join(build, "compile_commands.json")) as f:
            entries = json.load(f)
    except (OSError, ValueError) as e:
        print(f"engine seal: cannot read the build's compile commands ({e})", file=sys.stderr)
        return 2

    def entry_for(wanted):
        for e in entries:
            path = os.path.normpath(os.path.join(e["directory"], e["file"]))
            if wanted(os.path.relpath(path, top)):
                return e
        return None

    users = {
        "the game's components": entry_for(lambda p: p.split(os.sep)[0] == "src" and
                                           len(p.split(os.sep)) > 2 and p.split(os.sep)[1] in GAME_FOLDERS),
        "main.cpp": entry_for(lambda p: p == os.path.join("src", "main.cpp")),
    }
    public = headers(os.path.join(top, "platform", "include"))
    internal = headers(os.path.join(top, "platform", "src"))
    if not public or not internal:
        print(f"engine seal: no public ({len(public)}) or no internal ({len(internal)}) headers under "
              f"{top}/platform", file=sys.stderr)
        return 2

    failures = []
    with tempfile.TemporaryDirectory(prefix="roadrot-seal-") as scratch, \
            concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
        jobs = []
        for who, entry in users.items():
            if entry is None:
                failures.append(f"{who}: no compile command in the build for it")
                continue
            command = probe_command(entry)
            # The control: everything the game may see, at once, compiles with its flags.
            everything = "\n".join(f'#include "{h}"' for h in public)
            jobs.append((who, None, pool.submit(compile_line, entry, command, scratch, f"{len(jobs)}", everything)))
            for h in internal:
                jobs.append((who, h, pool.submit(compile_line, entry, command, scratch, f"{len(jobs)}",
                                                 f'#include "{h}"')))
        for who, header, job in jobs:
            status, errors = job.result()
            if header is None:
                if status != 0:
                    failures.append(f"{who}: the public headers do not compile with its flags:\n{errors}")
            elif status == 0:
                failures.append(f"{who}: {header} compiles with its flags, but it is the engine's own")
            elif os.path.basename(header) not in errors or not ("No such file" in errors or "not found" in errors):
                failures.append(f"{who}: {header} failed for another reason than not being found:\n{errors}")
    for f in failures:
        print(f)
    if failures:
        return 1
    print(f"engine seal: {len(public)} public headers compile and {len(internal)} engine headers are out of "
          f"reach, for {' and '.join(users)}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
