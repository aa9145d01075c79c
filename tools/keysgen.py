#!/usr/bin/env python3
"""The keys panel: one row per action of the player with the key it is bound to, a line that says
what to do (and why a key was refused), and DEFAULTS and BACK. The menu scene's canvas and the
driving scenes' carry it, hidden; whatever opens it shows the entity "KeysPanel" (or calls its
KeyBindingsMenu's Open).

Written into the scenes by tools/scenegen.py and tools/menugen.py (python3 tools/scenegen.py).
Everything sits in a centred 680 x 600 reference area, so it reads on a phone held upright as well
as across a wide monitor.
"""
from scenelib import AMBER, INK, PANEL, WHITE, fill, image, narrow, rect, text, widget

PATH = "/Canvas/KeysPanel"
MENU = PATH + ":KeyBindingsMenu"

# The actions as the game names them (src/progress/StoredKeys.h), with their names on the panel.
ACTIONS = [("SteerLeft", "STEER LEFT"), ("SteerRight", "STEER RIGHT"),
           ("FireFrontLeft", "FIRE FRONT LEFT"), ("FireBackLeft", "FIRE BACK LEFT"),
           ("FireFrontRight", "FIRE FRONT RIGHT"), ("FireBackRight", "FIRE BACK RIGHT"),
           ("Nitrous", "NITROUS BOOST"), ("Pause", "PAUSE")]

ROW = (0.16, 0.18, 0.22)
KEY = (0.85, 0.87, 0.9)
GREEN = (0.16, 0.56, 0.26)
STEEL = (0.3, 0.32, 0.38)
TINTS = {"normalColor": [1, 1, 1], "pressedColor": [0.72, 0.72, 0.72]}


def panel_button(name, r, arg, color, kids):
    b = dict({"type": "Button", "target": MENU, "operation": "OnButtonClick", "argument": arg}, **TINTS)
    return widget(name, r, image(color, 0.95), b, children=kids)


def row(i, action, label):
    # The whole row is the button: a tap (or the focus and Return) waits for the action's new key.
    # It is clicked by the name of the action's stored key ("KeyPause"), clear of the HUD's own.
    return panel_button(action, rect((0, 1), (1, 1), pos=(0, -96 - i * 46), size=(-60, 42)), "Key" + action, ROW, [
        widget("Label", rect((0, 0), (1, 1), pos=(-105, 0), size=(-250, 0)), text(label, 24, align="left", shrink=16)),
        widget("Key", rect((1, 0.5), pos=(-110, 0), size=(200, 36)), image(KEY, 0.95), children=[
            widget("Value", fill(), text("-", 22, INK, outline=False, shrink=12))])])


def keys_panel(return_to=None):
    """The panel, hidden. `return_to` is shown again when it closes (the panel that opened it)."""
    menu = {"type": "KeyBindingsMenu", "actions": [a for a, _ in ACTIONS], "labels": [l for _, l in ACTIONS],
            "keyTexts": ["%s/Sheet/Rows/%s/Key/Value:Text" % (PATH, a) for a, _ in ACTIONS],
            "message": PATH + "/Sheet/Message:Text"}
    if return_to:
        menu["returnTo"] = return_to
    return widget("KeysPanel", fill(), image(INK, 0.78, ""), menu, active=False, children=[
        # On the narrowest phones the sheet spans the screen less a margin; its rows span the sheet.
        # Its buttons stay above the banner's strip, which a pause or the menu shows under it, on the
        # shortest screens too (a 21:9 phone held across is 652 reference pixels high).
        widget("Sheet", narrow(rect((0.5, 0.5), pos=(0, 30), size=(680, 564)), (0, 0.5), (1, 0.5), pos=(0, 30),
                               size=(-20, 564)), image(PANEL, 0.94), children=[
            widget("Title", rect((0, 1), (1, 1), pos=(0, -42), size=(-80, 60)), text("KEYS", 46, AMBER)),
            widget("Rows", fill(), children=[row(i, a, l) for i, (a, l) in enumerate(ACTIONS)]),
            widget("Message", rect((0, 1), (1, 1), pos=(0, -462), size=(-60, 36)),
                   text("", 21, WHITE, bold=False, shrink=13)),
            panel_button("Defaults", rect((0.5, 0), pos=(-150, 42), size=(260, 60)), "KeysDefaults", STEEL,
                         [widget("Label", fill(), text("DEFAULTS", 28))]),
            panel_button("Back", rect((0.5, 0), pos=(150, 42), size=(260, 60)), "KeysBack", GREEN,
                         [widget("Label", fill(), text("BACK", 28))])])])
