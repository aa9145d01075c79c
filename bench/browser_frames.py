#!/usr/bin/env python3
"""The game's frames in a phone's browser: headless chromium (WebGL 2 on SwiftShader, no GPU) at a
phone held upright (390x844) and sideways (844x390), three device pixels a CSS pixel. For each level
of the road menu, a run of a few seconds: the time the game's own work takes a frame (input, the
simulation and the draw calls, from the page's frame log, Module.roadrotFrameTimes) and the time
between the browser's frames; beside them the same for a page that only clears its canvas (the
shell page around tools/browser/clear_canvas.c), what the browser itself costs a frame.

    browser_frames.py [WEB_FOLDER] [--seconds S]   default: build-web/web, 8 s a level

Needs chromium, the web build (tools/build-web) and emcc (for the cleared canvas).
"""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

TOP = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(TOP, "tools", "browser"))
import devtools  # noqa: E402
import game  # noqa: E402

LEVELS = ["Level1", "Level2", "Level3"]
SHAPES = {"390x844": devtools.PHONE_UPRIGHT, "844x390": devtools.PHONE_SIDEWAYS}

# The browser's frames as the page sees them: the time between animation frames.
INTERVALS = """(function () {
  var last = 0;
  window.benchIntervals = [];
  function tick(t) { if (last) benchIntervals.push(t - last); last = t; requestAnimationFrame(tick); }
  requestAnimationFrame(tick);
})()"""


def figures(values):
    values = sorted(values)
    if not values:
        return "no frames"
    p95 = values[min(len(values) - 1, int(len(values) * 0.95))]
    return "median %6.2f ms, p95 %6.2f ms (%d frames)" % (statistics.median(values), p95, len(values))


def measure(page, seconds):
    page.eval("Module.roadrotFrameTimes = []; " + INTERVALS)
    time.sleep(seconds)
    return page.eval("Module.roadrotFrameTimes.slice()"), page.eval("benchIntervals.slice()")


def clear_canvas_page(folder):
    emcc = shutil.which("emcc")
    if not emcc:
        return None
    env = dict(os.environ)
    env.setdefault("NODE_PATH", "/usr/share/nodejs")
    subprocess.run([emcc, "-O2", os.path.join(TOP, "tools", "browser", "clear_canvas.c"), "-o",
                    os.path.join(folder, "index.html"), "--shell-file",
                    os.path.join(TOP, "platform", "src", "platform", "web", "shell.html"), "-sUSE_WEBGL2=1",
                    "-sMIN_WEBGL_VERSION=2", "-sMAX_WEBGL_VERSION=2", "-sMINIFY_HTML=0"],
                   check=True, env=env)
    return folder


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("web", nargs="?", default=os.path.join(TOP, "build-web", "web"))
    ap.add_argument("--seconds", type=float, default=8)
    a = ap.parse_args()
    if not devtools.find_chromium() or not os.path.isfile(os.path.join(a.web, "index.html")):
        print("browser_frames: needs chromium and the web build (tools/build-web)")
        return 1
    plain = tempfile.mkdtemp(prefix="roadrot-clear-canvas-")
    try:
        if clear_canvas_page(plain):
            with devtools.StaticServer(plain) as server:
                for shape_name, shape in SHAPES.items():
                    with devtools.Browser() as browser:
                        page = browser.new_page(server.url, shape=shape)
                        page.wait_for("(Module.frameTimes || []).length > 30", timeout=30)
                        page.eval("Module.frameTimes = []; " + INTERVALS)
                        time.sleep(a.seconds)
                        work, gaps = page.eval("Module.frameTimes.slice()"), page.eval("benchIntervals.slice()")
                        print("%s cleared canvas  work %s | between frames %s" % (shape_name, figures(work), figures(gaps)),
                              flush=True)
        else:
            print("no emcc: the cleared canvas is not measured")
        with devtools.StaticServer(a.web) as server:
            for shape_name, shape in SHAPES.items():
                for level in LEVELS:
                    with devtools.Browser() as browser:
                        page = browser.new_page(server.url + "?args=--local-network-only", shape=shape)
                        game.wait_started(page)
                        game.press(page, "Continue")
                        game.wait_scene(page, "Mainmenu")
                        game.wait_button(page, "Play")
                        time.sleep(1.5)
                        game.press(page, "Play")
                        game.press(page, "ControlSelectionMenu")
                        try:
                            game.press(page, level)
                            game.press(page, "TiltLayout")
                            game.wait_button(page, "N20", timeout=60)  # each level is a scene of its own
                        except game.GameError as e:
                            print("%s %-6s not played: %s" % (shape_name, level, e), flush=True)
                            continue
                        work, gaps = measure(page, a.seconds)
                        print("%s %-14s work %s | between frames %s" % (shape_name, level, figures(work), figures(gaps)),
                              flush=True)
    finally:
        shutil.rmtree(plain, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
