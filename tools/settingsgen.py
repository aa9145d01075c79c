#!/usr/bin/env python3
"""The settings panel, built once for the menu scene (tools/menugen.py) and the driving scenes' pause
(tools/scenegen.py): sound, steering and screen in three columns side by side on a screen that is at
least square, stacked below each other on one held upright. Every control is a button of the
panel's SettingsMenu, named after what it does (MusicUp, Mute, Cap30, ...)."""
from scenelib import AMBER, INK, PANEL, WHITE, fill, image, narrow, rect, text, widget

STEEL = (0.3, 0.32, 0.38)
GREEN = (0.16, 0.56, 0.26)
DIM = (0.8, 0.85, 0.9)

# Side by side down to a square screen; narrower than this (a phone upright) the columns stack.
COLUMNS_BELOW = 0.9
COLUMN_W, ROW_H, PITCH, HEAD = 300, 44, 50, 30
COLUMN_H = HEAD + 4 + 4 * PITCH
NARROW_W = 560

TINTS = {"normalColor": [1, 1, 1], "pressedColor": [0.72, 0.72, 0.72]}


def stacked(r, anchor_min, anchor_max=None, pos=(0, 0), size=(0, 0)):
    narrow(r, anchor_min, anchor_max, pos, size)
    r["narrowBelowAspect"] = COLUMNS_BELOW
    return r


def control(owner, name, r, label, size=24, color=STEEL, first=False):
    b = dict({"type": "Button", "target": owner, "operation": "OnButtonClick", "argument": name}, **TINTS)
    if first:
        b["firstFocus"] = True
    return widget(name, r, image(color, 0.95), b,
                  children=[widget("Label", rect((0, 0), (1, 1), size=(-8, 0)), text(label, size, shrink=12))])


def caption(label, controls):
    # Whatever the row's controls (`controls` wide at its right end) leave free, in either layout.
    return widget("Caption", rect((0, 0), (1, 1), pos=((10 - controls - 6) / 2, 0), size=(-(10 + controls + 6), 0)),
                  text(label, 22, WHITE, align="left", shrink=12))


def row(name, i, kids):
    return widget(name, rect((0, 1), (1, 1), pos=(0, -HEAD - 4 - PITCH * i - ROW_H / 2 + 2), size=(-16, ROW_H)),
                  image(INK, 0.5), children=kids)


def stepper(owner, name, i, label, up, down, first=False):
    """A caption, a minus, the value shown and a plus, the controls at the row's right end."""
    return row(name, i, [
        caption(label, 172),
        control(owner, down, rect((1, 0.5), pos=(-149, 0), size=(46, 38)), "-", 30, first=first),
        widget("Value", rect((1, 0.5), pos=(-88, 0), size=(68, 38)), text("", 24, AMBER, shrink=14)),
        control(owner, up, rect((1, 0.5), pos=(-27, 0), size=(46, 38)), "+", 30)])


def toggle(owner, name, i, label, button, shown="", size=24):
    """A caption and one button that shows the state it switches (ON / OFF, LOW / HIGH)."""
    return row(name, i, [caption(label, 146),
                         control(owner, button, rect((1, 0.5), pos=(-76, 0), size=(140, 38)), shown, size)])


def column(name, title, x, narrow_y, rows):
    r = stacked(rect((0.5, 0.5), pos=(x, 30), size=(COLUMN_W, COLUMN_H)),
                (0.5, 1), pos=(0, narrow_y), size=(NARROW_W, COLUMN_H))
    head = widget("Header", rect((0, 1), (1, 1), pos=(0, -HEAD / 2 - 2), size=(-20, HEAD)),
                  text(title, 24, AMBER, align="left"))
    return widget(name, r, image(PANEL, 0.9), children=[head] + rows)


def settings_panel(path, return_to, back_key_closes, comps=(), top_room=0, title_top=None):
    """The panel at `path` (/Canvas/SettingsPanel), opened over `return_to` and back to it. A
    scene without a BackButtonHandler (the driving scenes) has the panel take the back key itself.
    `top_room` keeps the upright layout under a top bar; `title_top`, if given, puts the title that
    far below the top edge on a screen held across (the menu's title band)."""
    owner = path + ":SettingsMenu"
    # Upright: the title under the top bar, then the columns one below the other, then DONE.
    first = -top_room - 80 - COLUMN_H / 2

    def below(k):
        return first - k * (COLUMN_H + 12)
    sound = column("Sound", "SOUND", -(COLUMN_W + 12), below(0), [
        stepper(owner, "Music", 0, "MUSIC", "MusicUp", "MusicDown", first=True),
        stepper(owner, "Effects", 1, "EFFECTS", "EffectsUp", "EffectsDown"),
        stepper(owner, "Engine", 2, "ENGINE", "EngineUp", "EngineDown"),
        toggle(owner, "MuteRow", 3, "MUTE", "Mute")])
    steering = column("Steering", "STEERING", 0, below(1), [
        stepper(owner, "Sensitivity", 0, "SENSITIVITY", "SensitivityUp", "SensitivityDown"),
        stepper(owner, "DeadZone", 1, "DEAD ZONE", "DeadZoneUp", "DeadZoneDown"),
        row("Level", 2, [caption("LEVEL", 184),
                         widget("Value", rect((1, 0.5), pos=(-156, 0), size=(56, 38)), text("", 22, AMBER, shrink=12)),
                         control(owner, "Calibrate", rect((1, 0.5), pos=(-63, 0), size=(122, 38)), "CALIBRATE", 18)]),
        toggle(owner, "KeysRow", 3, "CONTROLS", "Keys", "KEYS")])
    # The caps as one segmented choice: the chosen one lit.
    caps = [control(owner, arg, rect((1, 0.5), pos=(-27 - (2 - k) * 58, 0), size=(54, 38)), label, 20)
            for k, (arg, label) in enumerate((("Cap30", "30"), ("Cap60", "60"), ("CapNone", "NONE")))]
    screen = column("Screen", "SCREEN", COLUMN_W + 12, below(2), [
        row("FrameCap", 0, [caption("FRAME CAP", 170)] + caps),
        toggle(owner, "VSyncRow", 1, "VSYNC", "VSync"),
        toggle(owner, "QualityRow", 2, "QUALITY", "Quality"),
        toggle(owner, "FullscreenRow", 3, "FULL SCREEN", "Fullscreen")])
    done_y = below(2) - COLUMN_H / 2 - 58
    done = control(owner, "SettingsDone", stacked(rect((0.5, 0.5), pos=(0, -160), size=(280, 66)),
                                                   (0.5, 1), pos=(0, done_y), size=(280, 66)), "DONE", 32, GREEN)
    across = rect((0.5, 0.5), pos=(0, 215), size=(600, 70)) if title_top is None else \
        rect((0.5, 1), pos=(0, -title_top), size=(600, 70))
    title = widget("Title", stacked(across,
                                    (0.5, 1), pos=(0, -top_room - 40), size=(560, 64)),
                   text("SETTINGS", 52, AMBER, shrink=30))
    rows = "/Sound/", "/Steering/", "/Screen/"
    s, t, c = (path + r for r in rows)
    component = {"type": "SettingsMenu", "ReturnTo": return_to, "backKeyCloses": back_key_closes,
                 "musicValue": s + "Music/Value:Text", "effectsValue": s + "Effects/Value:Text",
                 "engineValue": s + "Engine/Value:Text", "muteValue": s + "MuteRow/Mute/Label:Text",
                 "sensitivityValue": t + "Sensitivity/Value:Text", "deadZoneValue": t + "DeadZone/Value:Text",
                 "levelValue": t + "Level/Value:Text", "keysButton": t + "KeysRow", "keysPanel": "/Canvas/KeysPanel",
                 "vsyncValue": c + "VSyncRow/VSync/Label:Text", "qualityValue": c + "QualityRow/Quality/Label:Text",
                 "fullscreenValue": c + "FullscreenRow/Fullscreen/Label:Text",
                 "capChoices": [c + "FrameCap/" + a + ":Image" for a in ("Cap30", "Cap60", "CapNone")],
                 "chosenColor": list(AMBER), "otherColor": list(STEEL)}
    return widget(path.rsplit("/", 1)[1], fill(), image(INK, 0.8, ""), component, *comps,
                  children=[title, sound, steering, screen, done], active=False)

