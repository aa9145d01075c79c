"""Driving the game's page in chromium by touch: what the browser tests and the benchmark share.

The page's probe (Module.roadrotProbe(), from the browser backend) says which scene is up and where
each button the player can press is; a tap goes there as a finger would.
"""

import time

import devtools


class GameError(RuntimeError):
    pass


def probe(page):
    return page.eval("Module.roadrotProbe()")


def wait_started(page, timeout=90):
    """Until the game has drawn a few frames."""
    page.wait_for("typeof Module != 'undefined' && Module.roadrotProbe && "
                  "(Module.roadrotFrameTimes || []).length > 5", timeout=timeout, what="the game's first frames")


def buttons(page):
    return {b["name"]: b for b in probe(page)["buttons"]}


def wait_button(page, name, timeout=30):
    deadline = time.monotonic() + timeout
    while True:
        found = buttons(page).get(name)
        if found:
            return found
        if time.monotonic() > deadline:
            pr = probe(page)
            raise GameError("no button %r on %s after %d s (there are: %s)" % (
                name, pr["scene"], timeout, ", ".join(b["name"] for b in pr["buttons"])))
        time.sleep(0.2)


def tap_button(page, name, timeout=30):
    b = wait_button(page, name, timeout)
    page.tap(b["x"] + b["w"] / 2, b["y"] + b["h"] / 2)
    return b


def wait_scene(page, name, timeout=60):
    deadline = time.monotonic() + timeout
    while True:
        scene = probe(page)["scene"]
        if scene == name:
            return
        if time.monotonic() > deadline:
            raise GameError("the scene is %s, not %s, after %d s" % (scene, name, timeout))
        time.sleep(0.2)


def state(page):
    pr = probe(page)
    return pr["scene"], tuple(sorted(b["name"] for b in pr["buttons"]))


def press(page, name, timeout=30, tries=6):
    """Taps the button until what the page shows changes (a menu that is still coming in takes no
    taps yet); returns the new state."""
    before = None
    for attempt in range(tries):
        b = wait_button(page, name, timeout)
        before = state(page)
        page.tap(b["x"] + b["w"] / 2, b["y"] + b["h"] / 2)
        deadline = time.monotonic() + 2.5
        while time.monotonic() < deadline:
            time.sleep(0.15)
            now = state(page)
            if now != before:
                return now
    raise GameError("tapping %r changed nothing on %s" % (name, before[0] if before else "?"))
