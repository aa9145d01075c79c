#!/usr/bin/env python3
"""The game in a phone's browser: headless chromium on the web build's page, driven by touch.

At a phone held upright (390x844) and sideways (844x390), both at three device pixels a CSS pixel:
the journey from the privacy gate through the menus to a run, steered by the device's orientation,
firing and boosting by touch, paused by the page losing focus, to the scorecard and back to the
menu, with the browser's back button and Escape as the back key on the way; the coins the run banked still
there after a reload and after the browser is killed; a purchase kept though its tab was closed
right after it; a page without WebGL 2 and a second tab each
showing their message; and not one console error on the way. Screenshots of the menu and the run at
both shapes go into the output folder.

    web_tests.py [WEB_FOLDER [OUT_FOLDER]]   default: build-web/web, build-web/browser-tests

Skips (exit 0, with the reason) when chromium or the web build is missing.
"""

import os
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import devtools  # noqa: E402
import game  # noqa: E402

TOP = os.path.dirname(os.path.dirname(HERE))
# No test reaches past this machine: the game's downloads keep to it.
ARGS = "?args=--local-network-only"
SHAPES = {"upright": devtools.PHONE_UPRIGHT, "sideways": devtools.PHONE_SIDEWAYS}


class Checks:
    def __init__(self):
        self.failed = []

    def __call__(self, ok, what):
        print(("ok   " if ok else "FAIL ") + what, flush=True)
        if not ok:
            self.failed.append(what)
        return ok


def no_errors(check, page, where):
    errs = page.errors()
    check(not errs, "no console error %s%s" % (where, "" if not errs else ": " + " | ".join(errs[:3])))


def tilt_to(page, shape, side):
    """The phone tilted to `side` (+1 right, -1 left) as a player holds it at this shape."""
    if shape[1] >= shape[0]:
        page.orientation(0, 40, 25 * side)  # upright: the right edge down
    else:
        page.orientation(0, 25 * side, 0)  # sideways, top to the left: the bottom edge is the right


def wait_tilt(page, side, timeout=5):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        t = game.probe(page)["tilt"]
        if t * side > 0.1:
            return t
        time.sleep(0.1)
    return game.probe(page)["tilt"]


def journey(check, browser, server, name, shape, out):
    """Privacy gate, menus, a run by touch and tilt, its scorecard and the menu again."""
    page = browser.new_page(server.url + ARGS, shape=shape)
    game.wait_started(page)
    check(game.probe(page)["scene"] == "PrivacyGate", "%s: the game starts at the privacy gate" % name)
    game.press(page, "Continue")
    game.wait_scene(page, "Mainmenu")
    game.wait_button(page, "Play")
    time.sleep(1.5)  # the menu's intro
    page.screenshot(os.path.join(out, "menu-%s.png" % name))
    # The browser's back button and the Escape key are the game's back key.
    for back, how in ((lambda: page.eval("history.back()"), "the browser's back button"),
                      (lambda: page.key("Escape", code="Escape", key_code=27), "Escape")):
        game.press(page, "Play")
        back()
        try:
            game.wait_button(page, "Play", timeout=10)
            check(True, "%s: %s goes back to the menu" % (name, how))
        except game.GameError as e:
            check(False, "%s: %s goes back to the menu (%s)" % (name, how, e))
        time.sleep(0.5)
    game.press(page, "Play")
    game.press(page, "ControlSelectionMenu")
    game.press(page, "Level1")
    game.press(page, "TiltLayout")
    game.wait_scene(page, "GamePlay")
    nitro = game.wait_button(page, "N20", timeout=30)
    check(True, "%s: a run starts by touch" % name)

    tilt_to(page, shape, +1)
    right = wait_tilt(page, +1)
    tilt_to(page, shape, -1)
    left = wait_tilt(page, -1)
    check(right > 0.1 and left < -0.1, "%s: tilting the phone steers right and left (%.2f, %.2f)" % (name, right, left))
    page.orientation(0, 40 if shape[1] >= shape[0] else 0, 0)

    # Two fingers at once: both front guns.
    buttons = game.buttons(page)
    fl, fr = buttons["Topleft"], buttons["TopRight"]
    page.touch("touchStart", [(fl["x"] + fl["w"] / 2, fl["y"] + fl["h"] / 2, 0)])
    page.touch("touchStart", [(fl["x"] + fl["w"] / 2, fl["y"] + fl["h"] / 2, 0),
                              (fr["x"] + fr["w"] / 2, fr["y"] + fr["h"] / 2, 1)])
    time.sleep(0.4)
    page.touch("touchEnd", [])
    before = game.probe(page)["texts"].get("NitroCount")
    page.tap(nitro["x"] + nitro["w"] / 2, nitro["y"] + nitro["h"] / 2)
    time.sleep(0.5)
    after = game.probe(page)["texts"].get("NitroCount")
    check(after != before, "%s: a touch on N2O boosts (%r, then %r)" % (name, before, after))
    page.screenshot(os.path.join(out, "run-%s.png" % name))
    # The page losing the player's attention pauses the run, as the desktop window's focus loss does.
    page.eval("window.dispatchEvent(new Event('blur'))")
    try:
        game.wait_button(page, "Resume", timeout=10)
        check(True, "%s: the page losing focus pauses the run" % name)
        game.press(page, "Resume")
        game.wait_button(page, "N20", timeout=10)
    except game.GameError as e:
        check(False, "%s: the page losing focus pauses the run (%s)" % (name, e))

    # The run goes on until the car is wrecked: the scorecard.
    game.wait_button(page, "Home", timeout=150)
    coins = game.probe(page)["store"].get("TotalCoins", 0)
    check(coins > 0, "%s: the run banked coins (%d)" % (name, coins))
    page.screenshot(os.path.join(out, "scorecard-%s.png" % name))
    game.press(page, "Home")
    game.wait_scene(page, "Mainmenu")
    game.wait_button(page, "Play")
    check(True, "%s: from the scorecard back to the menu" % name)
    no_errors(check, page, "on the journey " + name)
    return page, coins


def purchase(check, browser, server):
    """A purchase in the store, the tab closed right after the game showed it: it is kept."""
    # --dev: the P key banks coins enough to buy with.
    page = browser.new_page(server.url + ARGS + "%20--dev", shape=devtools.PHONE_UPRIGHT)
    game.wait_started(page)
    game.press(page, "Continue")
    game.wait_scene(page, "Mainmenu")
    game.wait_button(page, "Play")
    time.sleep(1.5)
    page.key("p", code="KeyP", key_code=80)
    page.wait_for("Module.roadrotProbe().store.TotalCoins > 0", timeout=10, what="the dev coins")
    game.press(page, "Store")
    coins = game.probe(page)["store"]["TotalCoins"]
    for _ in range(6):  # the store's panel may still be coming in
        game.tap_button(page, "Nitrous1")
        try:
            page.wait_for("Module.roadrotProbe().store.Nitrous1 == 1", timeout=2, what="the purchase")
            break
        except devtools.DevToolsError:
            pass
    # The frame that made the purchase is over once the next one is counted: the game went on.
    frames = page.eval("Module.roadrotFrameTimes.length")
    page.wait_for("Module.roadrotFrameTimes.length > %d" % frames, timeout=10)
    bought = game.probe(page)["store"]
    page.close()
    again = browser.new_page(server.url + ARGS, shape=devtools.PHONE_UPRIGHT)
    game.wait_started(again)
    kept = game.probe(again)["store"]
    check(kept.get("Nitrous1") == 1 and kept.get("TotalCoins") == bought["TotalCoins"] < coins,
          "a purchase survives the tab closed right after it (coins %d, then %d, kept %s)" % (
              coins, bought["TotalCoins"], kept.get("TotalCoins")))
    no_errors(check, again, "after the purchase")


def main():
    web = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(TOP, "build-web", "web"))
    out = os.path.abspath(sys.argv[2] if len(sys.argv) > 2 else os.path.join(os.path.dirname(web), "browser-tests"))
    if not devtools.find_chromium():
        print("browser tests skipped: chromium is not installed (tools/install-deps --web installs it)")
        return 0
    if not os.path.isfile(os.path.join(web, "index.html")):
        print("browser tests skipped: no web build in %s (tools/build-web makes it)" % web)
        return 0
    os.makedirs(out, exist_ok=True)
    check = Checks()
    with devtools.StaticServer(web) as server:
        for name, shape in SHAPES.items():
            browser = devtools.Browser().start()
            try:
                page, coins = journey(check, browser, server, name, shape, out)
                page.reload()
                game.wait_started(page)
                kept = game.probe(page)["store"].get("TotalCoins", 0)
                check(kept == coins, "%s: the coins survive a reload (%d)" % (name, kept))
                browser.kill()
                browser.start()
                page = browser.new_page(server.url + ARGS, shape=shape)
                game.wait_started(page)
                kept = game.probe(page)["store"].get("TotalCoins", 0)
                check(kept == coins, "%s: the coins survive a killed browser (%d)" % (name, kept))
                # A second tab of the same game is refused with a message, not run beside the first.
                second = browser.new_page(server.url + ARGS, shape=shape)
                second.wait_for("document.getElementById('message').style.display == 'flex'", timeout=15,
                                what="the second tab's message")
                title = second.eval("document.getElementById('message-title').textContent")
                check("already open" in title, "%s: a second tab says the game is open in another" % name)
                no_errors(check, page, "after the restart " + name)
            finally:
                browser.close()

        browser = devtools.Browser().start()
        try:
            purchase(check, browser, server)
        finally:
            browser.close()

        nogl = devtools.Browser(["--disable-webgl", "--disable-3d-apis"]).start()
        try:
            page = nogl.new_page(server.url + ARGS, shape=devtools.PHONE_UPRIGHT)
            page.wait_for("document.getElementById('message').style.display == 'flex'", timeout=15,
                          what="the message of a browser without WebGL 2")
            text = page.eval("document.body.innerText")
            check("WebGL 2" in text, "a browser without WebGL 2 shows why the game cannot run")
            page.screenshot(os.path.join(out, "no-webgl.png"))
        finally:
            nogl.close()
    print("screenshots in " + out)
    if check.failed:
        print("%d browser checks failed" % len(check.failed))
        return 1
    print("every browser check passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
