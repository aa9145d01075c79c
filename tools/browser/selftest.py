#!/usr/bin/env python3
"""Checks the browser harness on a page of its own: shapes, touches, tilt, keys, console, exceptions,
screenshots, reload, and a profile that outlives a killed browser."""

import os
import struct
import sys
import tempfile
import time
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import devtools  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    assert head[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    return struct.unpack(">II", head[16:24])


def main():
    if not devtools.find_chromium():
        print("harness check skipped: chromium is not installed")
        return 0
    out = tempfile.mkdtemp(prefix="roadrot-harness-")
    failures = []

    def check(ok, what):
        print(("ok   " if ok else "FAIL ") + what)
        if not ok:
            failures.append(what)

    with devtools.StaticServer(os.path.join(HERE, "selftest"), gzip_files=True) as server:
        b = devtools.Browser().start()
        try:
            for shape in (devtools.PHONE_UPRIGHT, devtools.PHONE_SIDEWAYS):
                p = b.new_page(server.url, shape=shape)
                p.wait_for("document.readyState == 'complete'")
                size = p.eval("[innerWidth, innerHeight, devicePixelRatio, c.width, c.height]")
                check(size == [shape[0], shape[1], 3, shape[0] * 3, shape[1] * 3], "shape %s: %s" % (shape, size))
                check(p.eval("seen.webgl2"), "WebGL 2 without a GPU")
                p.touch("touchStart", [(50, 60, 0)])
                p.touch("touchStart", [(50, 60, 0), (200, 300, 1)])
                p.touch("touchEnd", [])
                check(p.eval("seen.maxFingers") == 2, "two fingers at once")
                check(p.eval("seen.touches[1]") == [1, 200, 300], "the second finger where it went down")
                tilt = [0, 10, -25] if shape == devtools.PHONE_UPRIGHT else [0, -30, 5]
                p.orientation(*tilt)
                p.wait_for("seen.orientation && seen.orientation[2] !== null", timeout=5, what="a tilt")
                got = p.eval("seen.orientation")
                check(got[1:] == tilt[1:], "device orientation %s" % got)
                p.key("Escape")
                check(p.eval("seen.keys") == ["Escape"], "keys")
                shot = p.screenshot(os.path.join(out, "shape-%dx%d.png" % shape))
                check(png_size(shot) == (shape[0] * 3, shape[1] * 3), "screenshot at the device's pixels")
                p.eval("console.error('a test error'); setTimeout(function(){ throw new Error('thrown late') })")
                time.sleep(0.3)
                errs = p.errors()
                check(any("a test error" in e for e in errs) and any("thrown late" in e for e in errs),
                      "console errors and exceptions collected")
                p.close()

            p = b.new_page(server.url, shape=devtools.PHONE_UPRIGHT)
            first = p.eval("storeCount()")
            p.reload()
            check(p.eval("storeCount()") == first + 1, "a stored count survives a reload")
            check(p.console.count(("log", "harness page up")) == 2, "console kept across the reload")
            b.kill()
            b.start()
            p = b.new_page(server.url, shape=devtools.PHONE_UPRIGHT)
            check(p.eval("storeCount()") == first + 2, "a stored count survives a killed browser")
            check(server.bytes_sent.get("/index.html", 0) > 0, "the server counts what it sent")
        finally:
            b.close()
    check(not os.path.exists(b.profile), "the profile is removed afterwards")

    nogl = devtools.Browser(["--disable-webgl", "--disable-3d-apis"]).start()
    try:
        with devtools.StaticServer(os.path.join(HERE, "selftest")) as server:
            p = nogl.new_page(server.url, shape=devtools.PHONE_UPRIGHT)
            check(p.eval("seen.webgl2") is False, "a browser started without WebGL has none")
    finally:
        nogl.close()
    print("screenshots in " + out)
    if failures:
        print("%d harness checks failed" % len(failures))
        return 1
    print("every harness check passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
