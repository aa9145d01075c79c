#!/usr/bin/env python3
"""Checks who includes whom in the source tree, and names every include that breaks the order.

The game's seven folders form layers: a folder includes those below it, never one above, so no two
of them include each other, however far round. Where a lower folder has to tell a higher one, it
raises a notification (platform/core/notification.h) the higher one listens to, or the shared
declaration moves down. The engine (platform/) includes nothing of the game, and its public headers
(platform/include) include only each other: the game sees nothing else of it.

Usage: layers.py [ROOT]   (ROOT: the checkout, by default the one this script is in)
"""
import os
import re
import sys

# The allowed direction, written down once: each folder may include the folders before it.
LAYERS = ["progress", "presentation", "ads", "gameplay", "menus", "hud", "zombies"]

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)
SOURCE = (".h", ".cpp")


def sources(folder):
    for dirpath, dirnames, files in os.walk(folder):
        dirnames.sort()
        for name in sorted(files):
            if name.endswith(SOURCE):
                yield os.path.join(dirpath, name)


def includes(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        text = f.read()
    for match in INCLUDE.finditer(text):
        yield text.count("\n", 0, match.start()) + 1, match.group(1)


def check(root):
    problems = []
    rank = {folder: i for i, folder in enumerate(LAYERS)}
    public = os.path.join(root, "platform", "include")

    def where(path, line):
        return f"{os.path.relpath(path, root)}:{line}"

    for folder in LAYERS:
        for path in sources(os.path.join(root, "src", folder)):
            for line, name in includes(path):
                top = name.split("/", 1)[0]
                if top in rank and rank[top] > rank[folder]:
                    problems.append(f"{where(path, line)}: {folder} includes {name}, but {top} sits above "
                                    f"{folder} (order, lowest first: {', '.join(LAYERS)})")
                elif top == "platform" and not os.path.isfile(os.path.join(public, name)):
                    problems.append(f"{where(path, line)}: {name} is not a public header of the engine")
                elif top not in rank and top != "platform":
                    problems.append(f"{where(path, line)}: {name} names neither a game folder nor the engine")
    main = os.path.join(root, "src", "main.cpp")
    if os.path.isfile(main):
        for line, name in includes(main):
            if name.startswith("platform/") and not os.path.isfile(os.path.join(public, name)):
                problems.append(f"{where(main, line)}: {name} is not a public header of the engine")

    for path in sources(os.path.join(root, "platform")):
        inside_public = os.path.commonpath([path, public]) == public
        for line, name in includes(path):
            top = name.split("/", 1)[0]
            if top in rank:
                problems.append(f"{where(path, line)}: the engine includes the game's {name}")
            elif inside_public and not os.path.isfile(os.path.join(public, name)):
                problems.append(f"{where(path, line)}: a public header includes {name}, which the game "
                                f"cannot see")
    return problems


def main(argv):
    root = os.path.abspath(argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(__file__), ".."))
    if not os.path.isdir(os.path.join(root, "src")):
        print(f"layers: {root} has no src folder", file=sys.stderr)
        return 2
    problems = check(root)
    for p in problems:
        print(p)
    if problems:
        print(f"layers: {len(problems)} of the includes break the layers (a lower folder tells a higher "
              f"one through a notification instead)")
        return 1
    print("layers: every include keeps to the order")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
