#!/usr/bin/env python3
"""The game in a phone's browser: headless chromium on the web build's page, driven by touch.

At a phone held upright (390x844) and sideways (844x390), both at three device pixels a CSS pixel:
the journey from the privacy gate through the menus to a run, steered by the device's orientation,
firing and boosting by touch, paused by the page losing focus, to the scorecard and back to the
menu, with the browser's back button and Escape as the back key on the way; the coins the run banked still
there after a reload and after the browser is killed; a purchase kept though its tab was closed
right after it; a page without WebGL 2 and a second tab each
showing their message; and not one console error on the way. Then what the phone must do beyond
the journey: the settings' dead zone, sensitivity and calibration on the tilt; no sound before the
first touch, and sound and run held while the tab is hidden; the game's links in new tabs (http and
https only); the promotion feed of another site that does not let the page read it; fullscreen by
the settings' switch; a gamepad's button and stick; and the WebGL context taken away by the browser
in a menu and in a run and given back (or not). Screenshots of the menu and the run at
both shapes go into the output folder.

    web_tests.py [WEB_FOLDER [OUT_FOLDER]] [--only GROUP,...]
                 default: build-web/web, build-web/browser-tests, every group

Skips (exit 0, with the reason) when chromium or the web build is missing.
"""

import argparse
import base64
import json
import math
import os
import struct
import sys
import time
import zlib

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


def storage_refusals(page):
    """What the page said of syncs to IndexedDB that failed: none in a browser that keeps it."""
    return [t for _, t in page.console if "IndexedDB" in t and "could not be written" in t]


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
    refused = storage_refusals(page)
    check(not refused, "every commit of the purchase's run reached IndexedDB%s" % (
        "" if not refused else ": " + " | ".join(refused[:2])))
    page.close()
    again = browser.new_page(server.url + ARGS, shape=devtools.PHONE_UPRIGHT)
    game.wait_started(again)
    kept = game.probe(again)["store"]
    check(kept.get("Nitrous1") == 1 and kept.get("TotalCoins") == bought["TotalCoins"] < coins,
          "a purchase survives the tab closed right after it (coins %d, then %d, kept %s)" % (
              coins, bought["TotalCoins"], kept.get("TotalCoins")))
    no_errors(check, again, "after the purchase")



# What the phone build must do beyond the journey: the settings' tilt, sound, web addresses, the
# promotion feed, fullscreen and a gamepad.

def component(page, path, kind):
    """The declared fields of the component `kind` of the entity at `path` (None if there is none)."""
    for e in page.eval("Module.roadrotSnapshot()")["entities"]:
        if e["path"] == path:
            for c in e["components"]:
                if c["type"] == kind:
                    return c["fields"]
    return None


def edit_scenes(edits):
    """A script for new_page's init_scripts: the packed scenes edited ([file, text, new text], ...)
    once the data is in and before the game's main reads them, as a modded game's would be."""
    return """(function () {
  var edits = %s;
  Object.defineProperty(window, 'Module', {configurable: true, set: function (m) {
    Object.defineProperty(window, 'Module', {value: m, writable: true, configurable: true, enumerable: true});
    var next = m.onRuntimeInitialized;
    m.onRuntimeInitialized = function () {
      edits.forEach(function (e) {
        var text = FS.readFile(e[0], {encoding: 'utf8'});
        if (text.indexOf(e[1]) < 0) console.error('test: no ' + e[1] + ' in ' + e[0]);
        FS.writeFile(e[0], text.split(e[1]).join(e[2]));
      });
      if (next) return next.apply(this, arguments);
    };
  }});
})();""" % json.dumps(edits)


def start_run(browser, server, shape, extra="", init_scripts=(), gestures=True):
    """A page straight at a run (tilt steering, the game's default), its first frames drawn."""
    page = browser.new_page(server.url + ARGS + "%20--scene%20GamePlay" + extra, shape=shape,
                            init_scripts=init_scripts, gestures=gestures)
    game.wait_started(page)
    game.wait_scene(page, "GamePlay")
    game.wait_button(page, "N20", timeout=30)
    return page


def hold_tilt(page, shape, x):
    """The phone held so that its sideways reading is `x` (in g, + right) at this shape; the reading
    the game takes once it has settled."""
    if shape[1] >= shape[0]:
        page.orientation(0, 40, math.degrees(math.asin(max(-1, min(1, x / math.cos(math.radians(40)))))))
    else:
        page.orientation(0, math.degrees(math.asin(max(-1, min(1, x)))), 0)
    last = None
    deadline = time.monotonic() + 5
    while time.monotonic() < deadline:
        t = game.probe(page)["tilt"]
        if last is not None and abs(t - last) < 0.005 and abs(t - x) < 0.05:
            break
        last = t
        time.sleep(0.15)
    time.sleep(0.2)
    return game.probe(page)["tilt"]


def steering_at(page, shape, x):
    """The steering the run takes from the phone held at `x`."""
    hold_tilt(page, shape, x)
    return component(page, "/InputController", "InputController")["HorizontalAxis"]


def reach(page, name, want, tries=6):
    """Taps `name` until the button `want` is there, closing an ad that came up over it."""
    for _ in range(tries):
        here = game.buttons(page)
        if want in here:
            return
        if "CloseAd" in here:
            game.tap_button(page, "CloseAd")
        elif name in here:
            game.tap_button(page, name)
        time.sleep(0.6)
    game.wait_button(page, want, timeout=5)


def open_settings(page):
    reach(page, "Pause", "Settings")
    reach(page, "Settings", "SettingsDone")


def in_settings(page, presses):
    """The pause's settings panel, each button of `presses` tapped in turn, and the run resumed."""
    open_settings(page)
    for name in presses:
        game.wait_button(page, name)
        game.tap_button(page, name)
        time.sleep(0.25)
    reach(page, "SettingsDone", "Resume")
    reach(page, "Resume", "N20")


def steering(check, browser, server, name, shape):
    """The settings panel's dead zone, sensitivity and calibration, on the phone's own tilt."""
    page = start_run(browser, server, shape)
    store = lambda: game.probe(page)["store"]  # noqa: E731
    # The widest dead zone: a tilt inside it steers nothing, one past it does.
    in_settings(page, ["DeadZoneUp"] * 6)
    dz = store().get("TiltDeadZone", 0)
    inside, past = steering_at(page, shape, 0.2), steering_at(page, shape, 0.6)
    check(abs(dz - 0.3) < 1e-3 and inside == 0 and past > 0.2,
          "%s: a tilt inside the dead zone (%.2f) steers nothing, past it steers (%.3f, %.3f)" % (name, dz, inside, past))
    # No dead zone: twice the sensitivity steers twice as far for the same tilt.
    in_settings(page, ["DeadZoneDown"] * 6)
    usual = steering_at(page, shape, 0.2)
    in_settings(page, ["SensitivityUp"] * 10)
    keen = steering_at(page, shape, 0.2)
    check(store().get("SteeringSensitivity") == 2 and usual > 0.1 and abs(keen - 2 * usual) < 0.1 * usual + 0.02,
          "%s: twice the sensitivity steers twice as far (%.3f, then %.3f)" % (name, usual, keen))
    in_settings(page, ["SensitivityDown"] * 10)
    # Calibrated while held tilted: that pose is the centre from then on.
    hold_tilt(page, shape, 0.3)
    open_settings(page)
    held = hold_tilt(page, shape, 0.3)
    game.tap_button(page, "Calibrate")
    time.sleep(0.3)
    level = store().get("TiltLevel", 0)
    reach(page, "SettingsDone", "Resume")
    reach(page, "Resume", "N20")
    centre, flat = steering_at(page, shape, 0.3), steering_at(page, shape, 0.0)
    check(abs(level - held) < 0.02 and abs(centre) < 0.03 and flat < -0.2,
          "%s: calibrated at a held tilt (%.2f, kept %.2f), it steers nothing (%.3f) and level steers left (%.3f)" % (
              name, held, level, centre, flat))
    no_errors(check, page, "with the tilt settings " + name)
    page.close()


# Every audio context the page makes, for the tests to look at (before the page's own script).
AUDIO_SEEN = """(function () {
  var seen = window.roadrotTestAudio = [];
  ['AudioContext', 'webkitAudioContext'].forEach(function (name) {
    var Original = window[name];
    if (!Original) return;
    var Seen = function (options) { var c = new Original(options); seen.push(c); return c; };
    Seen.prototype = Original.prototype;
    window[name] = Seen;
  });
})();"""
AUDIO_STATE = "window.roadrotTestAudio.map(function (c) { return c.state; }).join(',')"


def set_hidden(page, hidden):
    """The tab put behind another (or brought back), as the page sees it."""
    page.eval("""(function (hidden) {
      Object.defineProperty(document, 'visibilityState', {configurable: true, get: function () { return hidden ? 'hidden' : 'visible'; }});
      Object.defineProperty(document, 'hidden', {configurable: true, get: function () { return hidden; }});
      document.dispatchEvent(new Event('visibilitychange'));
    })(%s)""" % ("true" if hidden else "false"))


def sound(check, server, name, shape):
    """No sound before the first touch; silent and paused while the tab is hidden, back after."""
    # A browser as a phone's: sound waits for the player's touch.
    browser = devtools.Browser(["--autoplay-policy=document-user-activation-required"]).start()
    try:
        page = start_run(browser, server, shape, init_scripts=[AUDIO_SEEN], gestures=False)
        states = page.eval(AUDIO_STATE)
        check(states and "running" not in states, "%s: no sound plays before the first touch (%s)" % (name, states))
        page.tap(shape[0] / 2, shape[1] / 2)
        try:
            page.wait_for("%s.split(',').every(function (s) { return s == 'running'; })" % AUDIO_STATE, timeout=5)
        except devtools.DevToolsError:
            pass
        states = page.eval(AUDIO_STATE)
        check(states and set(states.split(",")) == {"running"}, "%s: after the first touch the sound runs (%s)" % (name, states))

        set_hidden(page, True)
        time.sleep(1)
        frames = page.eval("Module.roadrotFrameTimes.length")
        time.sleep(1.5)
        still = page.eval("Module.roadrotFrameTimes.length")
        states = page.eval(AUDIO_STATE)
        check("running" not in states and still - frames <= 1,
              "%s: while the tab is hidden the sound is suspended (%s) and the game draws nothing (%d frames)" % (
                  name, states, still - frames))
        set_hidden(page, False)
        try:
            page.wait_for("%s.split(',').every(function (s) { return s == 'running'; })" % AUDIO_STATE, timeout=5)
        except devtools.DevToolsError:
            pass
        states = page.eval(AUDIO_STATE)
        check(set(states.split(",")) == {"running"}, "%s: back in view, the sound runs again (%s)" % (name, states))
        try:
            game.wait_button(page, "Resume", timeout=10)
            time.sleep(2)
            paused = "Resume" in game.buttons(page) and "N20" not in game.buttons(page)
            check(paused, "%s: back in view, the run stays paused until Resume" % name)
            game.press(page, "Resume")
            game.wait_button(page, "N20", timeout=10)
        except game.GameError as e:
            check(False, "%s: back in view, the run is paused (%s)" % (name, e))
        no_errors(check, page, "with the tab hidden and back " + name)
    finally:
        browser.close()


def opened_since(browser, page, before, timeout=5):
    """The addresses of the tabs opened since `before` (browser.targets' ids then); those tabs are
    closed again and the game's brought back to the front, as a player comes back to it."""
    deadline = time.monotonic() + timeout
    new = []
    while time.monotonic() < deadline and not new:
        new = [t for t in list(browser.targets) if t not in before]
        time.sleep(0.1)
    time.sleep(0.5)
    urls = {u for t in new for u in browser.targets.get(t, [])}
    for t in new:
        try:
            browser.conn.call("Target.closeTarget", {"targetId": t}, timeout=10)
        except devtools.DevToolsError:
            pass
    page.call("Page.bringToFront")
    return urls


def addresses(check, browser, server):
    """The game's links open a new tab, for http and https only; any other address is refused."""
    page = browser.new_page(server.url + ARGS, shape=devtools.PHONE_UPRIGHT)
    game.wait_started(page)
    links = [("the privacy policy", "Privacy", "https://support.roadrotgames.com/Privacy.html")]
    before = set(browser.targets)
    game.tap_button(page, links[0][1])
    got = opened_since(browser, page, before)
    check(links[0][2] in got, "the privacy policy opens in a new tab (%s)" % ", ".join(sorted(got)))
    game.press(page, "Continue")
    game.wait_scene(page, "Mainmenu")
    game.wait_button(page, "Play")
    time.sleep(1.5)
    store = "https://play.google.com/store/apps/details?id="
    for what, button, address in (("the store page", "RateUS", store),
                                  ("more games", "MoreGames", "https://play.google.com/store/apps/developer?id=Road+Rot+Games")):
        before = set(browser.targets)
        try:
            game.tap_button(page, button, timeout=10)
        except game.GameError as e:
            check(False, "%s opens in a new tab (%s)" % (what, e))
            continue
        got = opened_since(browser, page, before)
        check(any(u.startswith(address) for u in got), "%s opens in a new tab (%s)" % (what, ", ".join(sorted(got))))
    no_errors(check, page, "opening the game's links")
    page.close()
    # The more-games address of a modded game's scenes, neither http nor https: refused, and said.
    for bad in ("javascript:alert(1)", "file:///etc/passwd"):
        edits = [["/scenes/%s.json" % s, "https://play.google.com/store/apps/developer?id=Road+Rot+Games", bad]
                 for s in ("PrivacyGate", "Mainmenu")]
        page = browser.new_page(server.url + ARGS, shape=devtools.PHONE_UPRIGHT, init_scripts=[edit_scenes(edits)])
        game.wait_started(page)
        reach(page, "Continue", "Play")
        time.sleep(1.5)
        before = set(browser.targets)
        said = []
        for _ in range(6):  # the splash ad of a second session may be over the menu
            if "CloseAd" in game.buttons(page):
                game.tap_button(page, "CloseAd")
            else:
                game.tap_button(page, "MoreGames", timeout=10)
            time.sleep(1)
            said = [t for _, t in page.console if t.startswith('Not opening "%s"' % bad)]
            if said:
                break
        got = opened_since(browser, page, before, timeout=2)
        check(not got and said, "%s is refused with a line saying so (%s; opened: %s)" % (
            bad, said[0] if said else "no line", ", ".join(sorted(got)) or "nothing"))
        page.close()


def png_file(width, height):
    """A small picture as a PNG file: a thumbnail for the feed."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    rows = b"".join(b"\0" + bytes((200, 40, 40)) * width for _ in range(height))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


PROMO_FEED = ("<games><count id=\"1\"/><game id=\"1\"><promoText>Zombie Farm</promoText><thumbURL>%s</thumbURL>"
              "<Link>https://store.example/farm</Link></game></games>")


def feed_outcome(browser, server, feed):
    """The menu with its promotion icon's feed at `feed`: the icon's alpha, the ICON ERROR lines and
    whether its button is there, once the icon's fate is known."""
    edits = [["/scenes/Mainmenu.json", '{"type": "PromoIcon", ',
              '{"type": "PromoIcon", "crossPromoXMLUrlWeb": %s, ' % json.dumps(feed)]]
    page = browser.new_page(server.url + ARGS + "%20--scene%20Mainmenu", shape=devtools.PHONE_UPRIGHT,
                            init_scripts=[edit_scenes(edits)])
    try:
        game.wait_started(page)
        game.wait_button(page, "Play")
        # Either way the icon's fate is known within the feed's time allowed.
        deadline = time.monotonic() + 20
        while time.monotonic() < deadline:
            group = component(page, "/Canvas/MainPanel/PromoIcon", "CanvasGroup") or {}
            errors = [t for _, t in page.console if t.startswith("ICON ERROR: ")]
            if errors or group.get("alpha") == 1:
                break
            time.sleep(0.5)
        time.sleep(2)  # a second line would come now
        group = component(page, "/Canvas/MainPanel/PromoIcon", "CanvasGroup") or {}
        errors = [t for _, t in page.console if t.startswith("ICON ERROR: ")]
        return group.get("alpha"), errors, "goPromoGame" in game.buttons(page)
    finally:
        page.close()


def promo(check, browser, server, web):
    """The menu's promotion icon: a feed of the page's own site shows; one of another site that does
    not let pages read it fails with one line, and the icon stays hidden. Redirects: one to another
    path of the site is followed; a loop, one to an address that is not http or https and one to an
    address the game refuses each fail with one line, the icon hidden."""
    png = png_file(16, 16)
    server.files["/thumb.png"] = png
    with devtools.StaticServer(web, files={"/thumb.png": png}) as other:
        for where, host in (("the page's own site", server), ("another site", other)):
            host.files["/feed.xml"] = (PROMO_FEED % (host.url + "thumb.png")).encode()
            del host.requests[:]
            alpha, errors, button = feed_outcome(browser, server, host.url + "feed.xml")
            asked = "/feed.xml" in host.requests
            if host is server:
                check(asked and alpha == 1 and not errors,
                      "a promotion feed of %s shows its icon (asked: %s, alpha %s, %s)" % (
                          where, asked, alpha, errors or "no error"))
            else:
                check(asked and len(errors) == 1 and alpha == 0 and not button,
                      "a promotion feed of %s without leave to read it: one ICON ERROR line, no icon (asked: %s, %s, alpha %s)" % (
                          where, asked, " | ".join(errors) or "no line", alpha))
    # The game's own checks hold for where the browser's redirects end; the browser itself refuses
    # a loop and an address that is not http or https. (How many hops it took, a page cannot see.)
    server.redirects.update({"/moved.xml": "/feed.xml", "/loop.xml": "/loop.xml",
                             "/data.xml": "data:text/xml,<games/>",
                             "/long.xml": "/feed.xml?" + "x" * 2100})
    for what, path, shown, said in (("to another path", "/moved.xml", True, ""),
                                    ("in a loop", "/loop.xml", False, ""),
                                    ("to an address that is not http or https", "/data.xml", False, ""),
                                    ("to an address too long to accept", "/long.xml", False, "refused address")):
        del server.requests[:]
        alpha, errors, button = feed_outcome(browser, server, server.url + path.lstrip("/"))
        followed = server.requests.count(path) >= 1
        if shown:
            check(followed and "/feed.xml" in server.requests and alpha == 1 and not errors,
                  "a promotion feed redirected %s is followed and shows its icon (alpha %s, %s)" % (
                      what, alpha, errors or "no error"))
        else:
            check(followed and len(errors) == 1 and said in errors[0] and alpha == 0 and not button,
                  "a promotion feed redirected %s: one ICON ERROR line, no icon (%s, alpha %s)" % (
                      what, " | ".join(errors) or "no line", alpha))


def fullscreen(check, browser, server, name, shape):
    """The settings panel's fullscreen switch, tapped: the page goes fullscreen, and back."""
    page = browser.new_page(server.url + ARGS + "%20--scene%20Mainmenu", shape=shape, gestures=False)
    game.wait_started(page)
    game.wait_button(page, "Play")
    time.sleep(1.5)
    game.press(page, "Settings")
    full = "!!(document.fullscreenElement && document.fullscreenElement.contains(document.getElementById('canvas')))"
    game.tap_button(page, "Fullscreen")
    try:
        page.wait_for(full, timeout=5)
    except devtools.DevToolsError:
        pass
    on = page.eval(full)
    stored = game.probe(page)["store"].get("Fullscreen")
    check(on and stored == 1, "%s: the fullscreen switch puts the game in fullscreen (%s, stored %s)" % (name, on, stored))
    game.tap_button(page, "Fullscreen")
    try:
        page.wait_for("!document.fullscreenElement", timeout=5)
    except devtools.DevToolsError:
        pass
    check(not page.eval("!!document.fullscreenElement"), "%s: tapped again, fullscreen ends" % name)
    no_errors(check, page, "with fullscreen " + name)
    page.close()


# A gamepad for the page to find, set from the test through window.roadrotTestPad(buttons, stickX).
GAMEPAD = """(function () {
  var pad = {id: 'Test pad (STANDARD GAMEPAD)', index: 0, connected: true, mapping: 'standard',
             timestamp: 0, axes: [0, 0, 0, 0], buttons: []};
  for (var i = 0; i < 17; i++) pad.buttons.push({pressed: false, touched: false, value: 0});
  window.roadrotTestPad = function (pressed, stickX) {
    pad.buttons.forEach(function (b, i) { b.pressed = b.touched = pressed.indexOf(i) >= 0; b.value = b.pressed ? 1 : 0; });
    pad.axes[0] = stickX;
    pad.timestamp = performance.now();
  };
  navigator.getGamepads = function () { return [pad, null, null, null]; };
})();"""


def gamepad(check, browser, server):
    """A gamepad's B is the back key and its stick steers."""
    page = browser.new_page(server.url + ARGS + "%20--scene%20Mainmenu", shape=devtools.PHONE_SIDEWAYS,
                            init_scripts=[GAMEPAD])
    game.wait_started(page)
    game.wait_button(page, "Play")
    time.sleep(1.5)
    game.press(page, "Play")
    page.eval("roadrotTestPad([1], 0)")
    time.sleep(0.3)
    page.eval("roadrotTestPad([], 0)")
    try:
        game.wait_button(page, "Play", timeout=10)
        check(True, "a gamepad's B goes back to the menu")
    except game.GameError as e:
        check(False, "a gamepad's B goes back to the menu (%s)" % e)
    page.close()
    page = start_run(browser, server, devtools.PHONE_SIDEWAYS, init_scripts=[GAMEPAD])
    steers = []
    for x in (0.8, -0.8):
        page.eval("roadrotTestPad([], %s)" % x)
        time.sleep(1)
        steers.append(component(page, "/InputController", "InputController")["HorizontalAxis"])
    page.eval("roadrotTestPad([], 0)")
    check(steers[0] > 0.2 and steers[1] < -0.2, "a gamepad's stick steers right and left (%.2f, %.2f)" % tuple(steers))
    no_errors(check, page, "with a gamepad")
    page.close()


# The page's WebGL context as the browser takes it away and gives it back (WEBGL_lose_context), for
# the test to call as window.roadrotTestContext.loseContext() and .restoreContext().
LOSE_CONTEXT = ("window.roadrotTestContext = document.getElementById('canvas').getContext('webgl2')"
                ".getExtension('WEBGL_lose_context'), !!window.roadrotTestContext")
RESTORING = "document.getElementById('restoring').style.display == 'flex'"
# What the run's head-up display shows, by its boxes.
HUD = {box: "/Canvas/HudMenu/%s/Value" % box for box in ("Kills", "Cash", "Distance")}


def picture(page):
    """The page as shown, a small picture of it: a list of (r, g, b)."""
    w, h = page.eval("[window.innerWidth, window.innerHeight]")
    data = base64.b64decode(page.call("Page.captureScreenshot", {
        "format": "png", "clip": {"x": 0, "y": 0, "width": w, "height": h, "scale": 0.05}})["data"])
    chunks, at = {}, 8
    while at < len(data):
        size, kind = struct.unpack(">I4s", data[at:at + 8])
        chunks[kind] = chunks.get(kind, b"") + data[at + 8:at + 8 + size]
        at += 12 + size
    width, height, depth, colour = struct.unpack(">IIBB", chunks[b"IHDR"][:10])
    assert depth == 8 and colour in (2, 6), "a screenshot of 8-bit RGB or RGBA"
    step = 3 if colour == 2 else 4
    raw, stride = zlib.decompress(chunks[b"IDAT"]), width * step
    rows, above = [], bytearray(stride)
    for y in range(height):
        kind, row = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = row[i - step] if i >= step else 0
            up, corner = above[i], above[i - step] if i >= step else 0
            if kind == 1:
                row[i] = (row[i] + left) & 255
            elif kind == 2:
                row[i] = (row[i] + up) & 255
            elif kind == 3:
                row[i] = (row[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                row[i] = (row[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        rows.append(row)
        above = row
    return [tuple(r[x * step:x * step + 3]) for r in rows for x in range(width)]


def drawn(pixels):
    """How much of a picture is lit (the page's own background is near black), and how many
    colours it has."""
    lit = sum(1 for p in pixels if max(p) > 60)
    return lit / max(1, len(pixels)), len(set(pixels))


def lose_and_restore(check, page, name, out, look=lambda: None):
    """The context taken away and given back: nothing drawn and the page saying so meanwhile, the
    game answering all along. The probe's view while it was lost, and what `look` saw then."""
    check(page.eval(LOSE_CONTEXT), "%s: the page's context can be taken away" % name)
    page.eval("roadrotTestContext.loseContext()")
    page.wait_for(RESTORING, timeout=10, what="the page saying the picture is being restored")
    time.sleep(1)
    lost, looked = game.probe(page), look()
    page.screenshot(os.path.join(out, "context-lost-%s.png" % name))
    lit, _ = drawn(picture(page))
    check(lit < 0.1, "%s: with the context gone nothing is drawn and the page says the picture is being "
          "restored (%.0f%% lit)" % (name, 100 * lit))
    frames = page.eval("Module.roadrotFrameTimes.length")
    page.wait_for("Module.roadrotFrameTimes.length > %d" % (frames + 5), timeout=10, what="frames while lost")
    page.eval("roadrotTestContext.restoreContext()")
    page.wait_for("!(%s)" % RESTORING, timeout=20, what="the picture restored")
    frames = page.eval("Module.roadrotFrameTimes.length")
    page.wait_for("Module.roadrotFrameTimes.length > %d" % (frames + 5), timeout=10, what="frames after")
    return lost, looked


def draws_again(check, page, name, out):
    time.sleep(0.5)
    page.screenshot(os.path.join(out, "context-restored-%s.png" % name))
    lit, colours = drawn(picture(page))
    check(lit > 0.3 and colours > 40, "%s: once the context is back the game draws again (%.0f%% lit, %d colours)" % (
        name, 100 * lit, colours))


def context_lost(check, browser, server, out):
    """The browser takes the WebGL context away, in a menu and in a run, and gives it back: the game
    draws again where it was, the run paused and its score kept; a context not given back says so,
    with a reload that keeps the player's progress."""
    page = browser.new_page(server.url + ARGS + "%20--scene%20Mainmenu", shape=devtools.PHONE_SIDEWAYS)
    game.wait_started(page)
    game.wait_button(page, "Play")
    time.sleep(1.5)
    lost, _ = lose_and_restore(check, page, "menu", out)
    draws_again(check, page, "menu", out)
    here = game.buttons(page)
    check(lost["scene"] == "Mainmenu" and "Play" in here, "menu: the menu answers while lost and after (%s)" % (
        ", ".join(sorted(here))))
    game.press(page, "Play")
    check(True, "menu: a touch works after the restore")
    said = [t for _, t in page.console if "WebGL context" in t]
    check(said[:2] == ["the browser took the WebGL context away",
                       "the browser gave the WebGL context back: the picture is restored"],
          "menu: the loss and the restore are each one log line (%s)" % " | ".join(said))
    no_errors(check, page, "with the context lost in a menu")
    page.close()

    page = start_run(browser, server, devtools.PHONE_UPRIGHT)
    time.sleep(6)
    hud = lambda: {box: (component(page, path, "Text") or {}).get("text") for box, path in HUD.items()}  # noqa: E731
    before = hud()
    coins = game.probe(page)["store"].get("TotalCoins", 0)
    lost, seen = lose_and_restore(check, page, "run", out, hud)
    paused = "Resume" in game.buttons(page)
    kept = hud()
    check(paused and kept == seen and int(kept["Distance"].split()[0]) >= int(before["Distance"].split()[0]) > 0
          and int(kept["Kills"]) >= int(before["Kills"]) and int(kept["Cash"]) >= int(before["Cash"]),
          "run: paused by the loss, the run's score kept over it (%s, %s while lost, then %s)" % (before, seen, kept))
    time.sleep(1.5)
    check(hud() == kept, "run: paused, the run stands still (%s)" % hud())
    held, banked = lost["store"].get("TotalCoins", 0), game.probe(page)["store"].get("TotalCoins", 0)
    check(coins <= held == banked, "run: the player's coins untouched (%d, %d while lost, then %d)" % (
        coins, held, banked))
    # The pause may bring an ad up over the run: closed, as a player would.
    reach(page, "Resume", "N20", tries=20)
    draws_again(check, page, "run", out)
    time.sleep(2.5)
    on = hud()
    check(int(on["Distance"].split()[0]) > int(kept["Distance"].split()[0]),
          "run: resumed, it goes on from where it was (%s, then %s)" % (kept["Distance"], on["Distance"]))
    no_errors(check, page, "with the context lost in a run")
    page.close()

    # The browser gives the context back but no WebGL 2 on it: the page says so, and a reload plays on.
    page = browser.new_page(server.url + ARGS + "%20--scene%20Mainmenu", shape=devtools.PHONE_UPRIGHT)
    game.wait_started(page)
    game.wait_button(page, "Play")
    page.eval(LOSE_CONTEXT)
    page.eval("roadrotTestContext.loseContext()")
    page.wait_for(RESTORING, timeout=10, what="the page saying the picture is being restored")
    page.eval("document.getElementById('canvas').getContext = function () { return null; }")
    page.eval("roadrotTestContext.restoreContext()")
    try:
        page.wait_for("document.getElementById('message').style.display == 'flex'", timeout=15,
                      what="the message of a picture not restored")
        title = page.eval("document.getElementById('message-title').textContent")
        reload = page.eval("!document.getElementById('message-reload').hidden")
        page.screenshot(os.path.join(out, "context-not-restored.png"))
        check("could not be restored" in title and reload,
              "a context not given back is said plainly, with a button to reload (%r)" % title)
        page.eval("document.getElementById('message-reload').click()")
        time.sleep(1)
        game.wait_started(page)
        game.wait_button(page, "Play")
        check(True, "the reload button plays on")
    except (devtools.DevToolsError, game.GameError) as e:
        check(False, "a context not given back is said plainly, with a button to reload (%s)" % e)
    no_errors(check, page, "with the context not restored")
    page.close()


GROUPS = ("journey", "purchase", "no-webgl", "steering", "sound", "addresses", "promo", "fullscreen", "gamepad",
          "context-loss")


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("web", nargs="?", default=os.path.join(TOP, "build-web", "web"))
    ap.add_argument("out", nargs="?")
    ap.add_argument("--only", default=",".join(GROUPS), help="the groups to run, of: " + ", ".join(GROUPS))
    a = ap.parse_args()
    only = set(a.only.split(","))
    if only - set(GROUPS):
        ap.error("no group " + ", ".join(sorted(only - set(GROUPS))))
    web = os.path.abspath(a.web)
    out = os.path.abspath(a.out or os.path.join(os.path.dirname(web), "browser-tests"))
    if not devtools.find_chromium():
        print("browser tests skipped: chromium is not installed (tools/install-deps --web installs it)")
        return 0
    if not os.path.isfile(os.path.join(web, "index.html")):
        print("browser tests skipped: no web build in %s (tools/build-web makes it)" % web)
        return 0
    os.makedirs(out, exist_ok=True)
    check = Checks()
    with devtools.StaticServer(web) as server:
        if "journey" in only:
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

        if "purchase" in only:
            browser = devtools.Browser().start()
            try:
                purchase(check, browser, server)
            finally:
                browser.close()

        if "no-webgl" in only:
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
        for group, shaped in (("steering", steering), ("fullscreen", fullscreen)):
            if group not in only:
                continue
            for name, shape in SHAPES.items():
                # A profile of its own: the settings one shape made are not the other's.
                browser = devtools.Browser().start()
                try:
                    shaped(check, browser, server, name, shape)
                finally:
                    browser.close()
        if "sound" in only:
            for name, shape in SHAPES.items():
                sound(check, server, name, shape)
        for group, run in (("addresses", lambda b: addresses(check, b, server)),
                           ("promo", lambda b: promo(check, b, server, web)),
                           ("gamepad", lambda b: gamepad(check, b, server)),
                           ("context-loss", lambda b: context_lost(check, b, server, out))):
            if group not in only:
                continue
            browser = devtools.Browser().start()
            try:
                run(browser)
            finally:
                browser.close()
    print("screenshots in " + out)
    if check.failed:
        print("%d browser checks failed" % len(check.failed))
        return 1
    print("every browser check passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
