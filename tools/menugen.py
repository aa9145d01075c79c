#!/usr/bin/env python3
"""Writes the scenes around the run: the privacy gate, the splash, the menu scene, the loading scene
and the developers' way into the advertisement test scene.

Run by tools/scenegen.py (python3 tools/scenegen.py writes every scene); it shares the widgets of
tools/scenelib.py and the models of tools/models.py, so the menus look like the HUD. The menu canvas is laid out for any screen from a phone
held upright (9:21) to a wide monitor (21:9): with the canvas matching width and height equally,
everything of a panel fits a centred 680 x 600 reference area, and only the top bar reaches out to
the corners.
"""
import driving
import keysgen
import models
import scenelib
import settingsgen

from scenelib import AMBER, INK, PANEL, WHITE, fill, image, mesh, part, rect, text, widget

GREEN = (0.16, 0.56, 0.26)
BLUE = (0.12, 0.36, 0.74)
STEEL = (0.3, 0.32, 0.38)
DIM = (0.8, 0.85, 0.9)
NIGHT = (0.16, 0.14, 0.34)
AMBER_DARK = (0.72, 0.42, 0.05)

VEHICLE_NAMES = [("VINTAGE CUTLASS", "80 km/h"), ("MILITARY CAR", "90 km/h"), ("MAX RIG", "110 km/h")]
GUN_NAMES = ["SHOT GUN", "REFILL GUN", "SNIPER GUN"]

# The software and data the game is built on, with their licences, for the credits.
LIBRARIES = [
    ("SDL2", "zlib licence"), ("Bullet Physics", "zlib licence"), ("OpenAL Soft", "LGPL 2.0 or later"),
    ("SQLite", "public domain"), ("FreeType", "FreeType licence"), ("Fontconfig", "MIT licence"),
    ("libpng", "libpng licence"), ("nlohmann/json", "MIT licence"), ("DejaVu fonts", "Bitstream Vera licence"),
    ("Mesa OpenGL", "MIT licence"),
]


def write(path, header, doc):
    scenelib.write(path, header, doc, by="menugen")


def canvas(children, name="Canvas"):
    return {"name": name, "components": [{"type": "Canvas", "referenceWidth": 1280, "referenceHeight": 720,
                                          "matchWidthOrHeight": 0.5, "safeAreaMargin": 0}],
            "children": children}


# A button's tint multiplies its plate's colour: none at rest, darker while held.
TINTS = {"normalColor": [1, 1, 1], "pressedColor": [0.72, 0.72, 0.72]}


def button(name, r, label, target, op, arg=None, color=PANEL, alpha=0.92, size=34, sub=None, extra=(),
           texture="roundRect", icon=None, kids=(), active=None, first=False):
    """A menu button: a skinned plate with its label (and a smaller line under it), or an icon, or
    the widgets `kids`."""
    b = {"type": "Button", "target": target, "operation": op}
    b.update(TINTS)
    if first:
        # A panel's main action takes the keyboard's focus first.
        b["firstFocus"] = True
    if arg is not None:
        b["argument"] = arg
    kids = list(kids)
    if icon:
        kids.append(widget("Icon", rect((0.5, 0.5), size=(48, 48)), image(WHITE, 1.0, icon)))
    elif sub:
        kids.append(widget("Label", rect((0, 0.42), (1, 1), size=(-16, 0)), text(label, size)))
        kids.append(widget("Sub", rect((0, 0), (1, 0.45), size=(-20, 0)), text(sub, 19, DIM, bold=False)))
    elif label:
        kids.append(widget("Label", fill(), text(label, size)))
    return widget(name, r, image(color, alpha, texture), b, *extra, children=kids, active=active)


# A panel's title has a band of its own at the top, which the garage's sign never reaches: across,
# between the top bar's back button and coins; upright, under the top bar.
TITLE_TOP, TITLE_TOP_NARROW = 50, 140


def title(label, size=52, color=AMBER):
    return widget("Title", scenelib.narrow(rect((0.5, 1), pos=(0, -TITLE_TOP), size=(680, 70)), (0.5, 1),
                                           pos=(0, -TITLE_TOP_NARROW), size=(620, 70)), text(label, size, color))


def under_title(label, size=21, height=34):
    """A line under a panel's title, in its band."""
    return widget("Blurb", scenelib.narrow(rect((0.5, 1), pos=(0, -TITLE_TOP - 50), size=(680, height)), (0.5, 1),
                                           pos=(0, -TITLE_TOP_NARROW - 55), size=(620, height)),
                  text(label, size, DIM if size < 22 else WHITE, bold=False, shrink=14))


# The menus' banner sits at the bottom edge in a strip 60 reference pixels high: everything a player
# presses stays this far above that edge.
BANNER_ROOM = 70


# --- shared pieces of every front-end scene --------------------------------------------------------

def ads_manager():
    return driving.ads_manager()


def sound(camera_path):
    # Every front-end scene can chime a purchase.
    return {"name": "Sound", "components": [{"type": "SoundController", "ClickSound": "Click",
                                             "ClipsName": ["Purchase"], "Clips": ["Purchase"],
                                             "audioSources": ["/Sound/Pool0:AudioSource", "/Sound/Pool1:AudioSource",
                                                              "/Sound/Pool2:AudioSource"],
                                             "thisListner": camera_path + ":AudioListener"}],
            "children": [{"name": "Pool%d" % i, "components": [{"type": "AudioSource"}]} for i in range(3)]}


def plain_camera(color):
    return part("Camera", {"type": "Camera", "clearFlags": "color", "clearColor": list(color), "fieldOfView": 50},
                {"type": "AudioListener"}, tag="MainCamera")


def emblem(name, r, animated=True):
    """The game's emblem: the letters RR in an amber ring."""
    comps = []
    if animated and sg_animators():
        comps.append({"type": "curveScale", "speed": 0.6,
                      "curve": {"keys": [[0, 1, 0, 0], [0.5, 1.06, 0, 0], [1, 1, 0, 0]]}})
    w = r["sizeDelta"][0]
    return widget(name, r, *comps, children=[
        widget("Disc", fill(), image(AMBER, 1.0, "circle")),
        widget("Inner", rect((0.5, 0.5), size=(w * 0.8, w * 0.8)), image(INK, 1.0, "circle")),
        widget("Letters", fill(), text("RR", int(w * 0.36), AMBER))])


_ANIMATORS = [False]


def sg_animators():
    return _ANIMATORS[0]


# --- the privacy gate ------------------------------------------------------------------------------

def privacy_gate_scene():
    gate = "/Canvas/Gate:PrivacyPolicyController"
    card = widget("Card", rect((0.5, 0.5), size=(660, 560)), image(PANEL, 0.94), children=[
        emblem("Emblem", rect((0.5, 1), pos=(0, -80), size=(110, 110)), animated=False),
        widget("Title", rect((0.5, 1), pos=(0, -170), size=(620, 60)), text("WELCOME TO ROAD ROT", 40, AMBER)),
        widget("Body", rect((0.5, 1), pos=(0, -250), size=(580, 110)),
               text("Road Rot is free to play: it shows ads and keeps your progress on this device. "
                    "Please read our privacy policy, then accept it to start driving.", 24, WHITE,
                    bold=False, outline=False)),
        button("Privacy", rect((0.5, 0), pos=(0, 200), size=(420, 60)), "READ THE PRIVACY POLICY", gate,
               "OnClickPrivayButton", color=STEEL, size=24),
        button("Continue", rect((0.5, 0), pos=(0, 118), size=(420, 84)), "ACCEPT AND PLAY", gate,
               "OnClickContinueButton", color=GREEN, size=34, first=True),
        button("Quit", rect((0.5, 0), pos=(0, 44), size=(200, 50)), "QUIT", gate, "OnClickQuitButton",
               color=(0.42, 0.12, 0.1), size=24)])
    entities = [
        ads_manager(),
        plain_camera((0.08, 0.09, 0.12)),
        canvas([widget("Backdrop", fill(), image((0.1, 0.11, 0.15), 1.0, "")),
                widget("Stripe", rect((0, 0.5), (1, 0.5), size=(0, 140)), image((0.16, 0.17, 0.2), 1.0, "")),
                widget("Gate", fill(), {"type": "PrivacyPolicyController"}, children=[card])]),
    ]
    write("PrivacyGate.json", "The privacy gate (build index 0): asks for consent at the first start, then gets out of "
          "the way.", {"entities": entities})


# --- the splash ------------------------------------------------------------------------------------

def splash_scene():
    entities = [
        ads_manager(),
        plain_camera((0.05, 0.05, 0.07)),
        {"name": "Splash", "components": [{"type": "SpalshScreen", "logo": "/Canvas/Logo"}]},
        canvas([widget("Logo", rect((0.5, 0.5), pos=(0, 40), size=(600, 400)), children=[
            emblem("Emblem", rect((0.5, 1), pos=(0, -112), size=(200, 200))),
            widget("Name", rect((0.5, 0), pos=(0, 110), size=(600, 90)), text("ROAD ROT", 80, WHITE)),
            widget("Tag", rect((0.5, 0), pos=(0, 50), size=(600, 40)),
                   text("DRIVE  -  SHOOT  -  SURVIVE", 26, AMBER, bold=True, outline=False))]),
            widget("Hint", rect((0.5, 0), pos=(0, 60), size=(600, 36)),
                   text("Touch to skip", 22, DIM, bold=False, outline=False))]),
    ]
    write("Splash.json", "The splash (build index 1): the logo for 2 s, then the menu.", {"entities": entities})


def ad_test_launcher_scene():
    # Only `--scene AdTestLauncher` comes here: the way into the advertisement test scene stays out of
    # every path a player takes.
    entities = [
        ads_manager(),
        plain_camera((0.1, 0.05, 0.05)),
        {"name": "Launcher", "components": [{"type": "Splash"}]},
        canvas([widget("Note", rect((0.5, 0.5), size=(640, 120)), image(PANEL, 0.9), children=[
            widget("Label", fill(), text("Advertisement test scene in 5 s", 32))])]),
    ]
    write("AdTestLauncher.json", "Developers only: opens the advertisement test scene after 5 s.", {"entities": entities})


def sample_scene():
    # The advertisement test panel: each button asks the ads manager for one kind of ad.
    panel = "/SamplePanel:SampleScene"
    names = [("ShowBanner", "SHOW BANNER"), ("ShowInterstitial", "SHOW INTERSTITIAL"),
             ("ShowRewarded", "SHOW REWARDED"), ("RequstLoadingInt", "LOAD LOADING AD"),
             ("ShowLoadingInt", "SHOW LOADING AD")]
    buttons = [button(op, rect((0.5, 1), pos=(0, -40 - 84 * i), size=(440, 70)), label, panel, op,
                      color=BLUE if i % 2 else STEEL, size=28) for i, (op, label) in enumerate(names)]
    entities = [
        ads_manager(),
        plain_camera((0.08, 0.08, 0.1)),
        {"name": "SamplePanel", "components": [{"type": "SampleScene", "rewardText": "/Canvas/Rewards/Count:Text"}]},
        canvas([widget("Title", rect((0.5, 0.5), pos=(0, 290), size=(680, 80)), text("ADVERTISEMENT TEST", 44, AMBER)),
                widget("Buttons", rect((0.5, 0.5), pos=(0, 10), size=(460, 440)), children=buttons),
                widget("Rewards", rect((0.5, 0.5), pos=(0, -250), size=(440, 60)), image(PANEL, 0.9), children=[
                    widget("Caption", rect((0, 0), (0.7, 1)), text("REWARDS", 26, DIM)),
                    widget("Count", rect((0.7, 0), (1, 1)), text("1", 34, AMBER))])]),
    ]
    write("SampleScene.json", "Developers only: the advertisement test panel.", {"entities": entities})


# --- the loading scene -----------------------------------------------------------------------------

def loading_look(name, path, active=None):
    """The loading panel at `path`: a spinning emblem and a caption that cycles."""
    kids = [emblem("Emblem", rect((0.5, 0.5), pos=(0, 60), size=(200, 200)), animated=False),
            widget("Caption", rect((0.5, 0.5), pos=(0, -110), size=(600, 60)), text("LOADING", 44, WHITE),
                   {"type": "loadingText", "loading": path + "/Caption:Text",
                    "TextArray": ["LOADING", "LOADING .", "LOADING . .", "LOADING . . ."]}),
            widget("Tip", rect((0.5, 0.5), pos=(0, -180), size=(640, 40)),
                   text("Tip: shoot the zombies before they climb on", 22, DIM, bold=False, outline=False))]
    comps = [image((0.06, 0.07, 0.09), 1.0, "")]
    if sg_animators():
        comps.append({"type": "LoadingRotation", "LoadinBg": path + "/Emblem"})
    return widget(name, fill(), *comps, children=kids, active=active)


def loading_scene():
    entities = [
        ads_manager(),
        plain_camera((0.06, 0.07, 0.09)),
        {"name": "Loading", "components": [{"type": "LoadingScen"}]},
        canvas([loading_look("LoadingPanel", "/Canvas/LoadingPanel")]),
    ]
    write("LoadingScen.json", "The short loading scene in front of every run.", {"entities": entities})


# --- the menu scene: the garage behind the panels --------------------------------------------------

CONCRETE = (0.42, 0.42, 0.44)
WALL = (0.33, 0.31, 0.3)


def showpiece(index):
    """Vehicle `index` of the showroom as a showpiece: its body, wheels and guns, nothing that drives."""
    name, model = models.VEHICLES[index]
    v = models.vehicle(name, model)
    keep = [c for c in v["children"] if c["name"] in ("Body", "Guns")]
    for c in keep:
        if c["name"] == "Body":
            # The driver's animation needs the vehicle's controller; a showpiece sits still.
            c["components"] = [x for x in c.get("components", []) if x["type"] not in ("Animator", "AnimClip")]
    return keep


def gun_looks(path):
    # The showpiece's roof guns wear the chosen gun's look, as the driven vehicle's do.
    return {"type": "carGunModels", "looks": [path + "/Guns/" + g + "/Look%d" % i for g in models.GUN_MOUNTS
                                              for i in range(models.MOUNTED_GUNS)]}


STORED = "/Garage/Turntable/Stored"


def display_vehicle(index):
    """The stored vehicle's showpiece on the turntable, turning slowly."""
    path = STORED + "/Choice%d/Spin" % index
    spin = [{"type": "ObjectRotator", "_rotation": [0, 0.25, 0], "objtransform": path}] if sg_animators() else []
    # The front quarter faces the camera until the turntable turns it.
    return part("Choice%d" % index, *spin, active=(index == 0), children=[
        part("Spin", gun_looks(path), position=(0, 0.12, 0), rotation=(0, 215, 0), children=showpiece(index))])


def stage_swap():
    # While a showroom's stage is up, the stored vehicle leaves the turntable to it.
    return [{"type": "Zub_Event", "action": "Deactivate", "target": STORED, "repeatTrigger": True,
             "RunAtOnEnable": True},
            {"type": "Zub_Event", "action": "Activate", "target": STORED, "repeatTrigger": True,
             "RunAtDisable": True}]


SHOWROOM_VEHICLES = "/Showroom/Vehicles"
SHOWCASE = SHOWROOM_VEHICLES + "/Showcase"
SHOWROOM_GUNS = "/Showroom/Guns"


def showroom_gun(index):
    """Gun `index` of the gun showroom, large, on a plinth on the turntable."""
    spin = [{"type": "ObjectRotator", "_rotation": [0, 0.3, 0],
             "objtransform": SHOWROOM_GUNS + "/Gun%d/Turn" % index}] if sg_animators() else []
    return part("Gun%d" % index, *spin, active=(index == 0), children=[
        part("Plinth", mesh("cylinder", (1.4, 0.5, 1.4), (0.16, 0.16, 0.18), offset=(0, 0.25, 0)),
             mesh("cylinder", (1.5, 0.06, 1.5), AMBER, offset=(0, 0.52, 0), emission=0.25)),
        part("Turn", position=(0, 1.35, 0), rotation=(0, 200, 0), children=[
            part("Model", *models.gun_look(index, 1, 3.0), position=(-0.8, 0, 0), rotation=(0, 0, 6))])])


def showroom_stages():
    """The showrooms' stages on the turntable: the three vehicles on a turning showcase and the three
    guns, each hidden until its showroom opens."""
    vehicles = part("Vehicles", *stage_swap(), active=False, children=[
        part("Showcase", position=(0, 0.12, 0), rotation=(0, 215, 0), children=[
            part("Vehicle%d" % i, gun_looks(SHOWCASE + "/Vehicle%d" % i), active=(i == 0), children=showpiece(i))
            for i in range(len(models.VEHICLES))])])
    guns = part("Guns", *stage_swap(), active=False,
                children=[showroom_gun(i) for i in range(len(GUN_TITLES))])
    return part("Showroom", children=[vehicles, guns])


def garage():
    props = []
    # Tyre stacks and oil drums along the walls.
    for i, (x, z) in enumerate(((-5.2, 3.5), (-5.4, 1.8), (5.3, 3.8))):
        props.append(part("Tyres%d" % i, *[mesh("cylinder", (1.0, 0.32, 1.0), models.TYRE, offset=(0, 0.16 + k * 0.33, 0))
                                            for k in range(3 + i % 2)], position=(x, 0, z)))
    for i, (x, z, c) in enumerate(((5.4, 1.6, (0.7, 0.12, 0.08)), (4.6, 2.4, (0.15, 0.35, 0.6)))):
        props.append(part("Drum%d" % i, mesh("cylinder", (0.8, 1.1, 0.8), c, offset=(0, 0.55, 0)),
                          mesh("cylinder", (0.82, 0.06, 0.82), (0.2, 0.2, 0.2), offset=(0, 0.8, 0)), position=(x, 0, z)))
    bench = part("Bench", mesh("box", (3.2, 0.12, 1.0), (0.45, 0.3, 0.18), offset=(0, 1.0, 0)),
                 mesh("box", (0.1, 1.0, 0.9), models.GUNMETAL, offset=(-1.5, 0.5, 0)),
                 mesh("box", (0.1, 1.0, 0.9), models.GUNMETAL, offset=(1.5, 0.5, 0)),
                 mesh("box", (0.5, 0.3, 0.3), (0.75, 0.1, 0.08), offset=(-0.8, 1.2, 0)),
                 position=(-3.2, 0, 5.3))
    # A roller door: slats across, so the stripes run along the door's height.
    door = part("Door", mesh("box", (4.2, 6.4, 0.12), (0.55, 0.55, 0.52), texture="stripes", tiling=[10, 1, 0],
                             rotation=(0, 0, 90)), position=(2.6, 2.1, 5.9))
    # The sign hangs low over the bench, between the vehicle and the panels' titles and heading at
    # the top (tests/menus/menu_views_test.cpp holds it there on every screen shape).
    sign = part("Sign", mesh("box", (4.2, 0.8, 0.1), (0.12, 0.12, 0.14), emission=0.1),
                position=(-2.3, 2.3, 5.62), children=[
                    part("Letters", {"type": "TextMesh", "text": "ROAD ROT GARAGE", "characterSize": 0.38,
                                     "color": list(AMBER), "bold": True}, position=(0, 0, -0.3))])
    # A zombie peers in through the window: the road outside is not safe.
    zombie = part("Peeker", position=(-5.4, 0, 7.2), rotation=(0, 200, 0),
                  children=models.zombie_figure(models.SKIN[0], models.RAGS[0]))
    window = part("Window", mesh("box", (1.8, 1.3, 0.05), (0.35, 0.45, 0.6), emission=0.35),
                  position=(-5.4, 2.1, 5.86))
    lamp_light = {"type": "Light", "lightType": "point", "color": [1, 0.85, 0.6], "intensity": 2.2, "range": 11}
    flicker = []
    if sg_animators():
        # A tired tube that stutters now and then.
        flicker.append({"type": "curveLightIntensityChange", "speed": 0.35,
                        "curve": {"keys": [[0, 2.2, 0, 0], [0.6, 2.2, 0, 0], [0.62, 0.4, 0, 0], [0.64, 2.0, 0, 0],
                                           [0.66, 0.6, 0, 0], [0.7, 2.2, 0, 0], [1, 2.2, 0, 0]]}})
    lamps = [part("LampA", mesh("box", (1.6, 0.08, 0.25), (1, 0.95, 0.8), emission=1.0, shadeless=True),
                  dict(lamp_light), *flicker, position=(0.6, 4.4, 1.2)),
             part("LampB", mesh("box", (1.6, 0.08, 0.25), (1, 0.95, 0.8), emission=1.0, shadeless=True),
                  dict(lamp_light, intensity=1.4), position=(-3.0, 4.4, 3.8))]
    turntable = part("Turntable", mesh("cylinder", (6.2, 0.12, 6.2), (0.2, 0.2, 0.22), offset=(0, 0.06, 0)),
                     mesh("cylinder", (6.4, 0.08, 6.4), AMBER, offset=(0, 0.02, 0), emission=0.2),
                     children=[part("Stored", children=[display_vehicle(i) for i in range(3)])])
    return part("Garage", children=[
        part("Floor", mesh("plane", (16, 1, 16), (0.36, 0.36, 0.37)), position=(0, 0, 1), children=[
            part("Bay%d" % i, mesh("plane", (0.14, 1, 7.0), AMBER, emission=0.1), position=(x, 0.005, -1.0))
            for i, x in enumerate((-3.9, 3.9))]),
        part("Back", mesh("box", (16, 5, 0.2), WALL, offset=(0, 2.5, 0)), position=(0, 0, 6)),
        part("Left", mesh("box", (0.2, 5, 16), WALL, offset=(0, 2.5, 0)), position=(-6.5, 0, 1)),
        part("Right", mesh("box", (0.2, 5, 16), WALL, offset=(0, 2.5, 0)), position=(6.5, 0, 1)),
        part("Ceiling", mesh("box", (16, 0.2, 16), (0.2, 0.2, 0.21)), position=(0, 4.8, 1)),
        turntable, bench, door, sign, window, zombie] + props + lamps)


# --- the menu scene: the panels ---------------------------------------------------------------------

def menu_panel(name, kids, active=False, comps=()):
    return widget(name, fill(), *comps, children=kids, active=active)


def slide_in(distance=(-700, 0, 0), delay=0.0):
    if not sg_animators():
        return []
    return [{"type": "curveMove", "speed": 2.2, "move_delay_time": delay, "QuickSlideOnEnable": True,
             "quickSlideDistance": list(distance), "curve": {"keys": [[0, 0.08, 0, 0], [0.5, 0.35, 0, 0], [1, 1, 0, 0]]}}]


def show_back_on_enable():
    # Entering a sub-panel shows the on-screen back button again, so the back key steps back instead
    # of quitting.
    return {"type": "Zub_Event", "action": "Activate", "target": "/Canvas/TopBar/BackButton",
            "repeatTrigger": True, "RunAtOnEnable": True}


SETTINGS = "/Canvas/SettingsPanel"


def settings_panel():
    """The settings, over the main menu; the top bar's back button (and the back key) return."""
    return settingsgen.settings_panel(SETTINGS, "/Canvas/MainPanel", False,
                                      comps=[show_back_on_enable()], top_room=100,
                                      title_top=TITLE_TOP)


def small_row(x, narrow_x):
    # One of the main menu's row of four small buttons.
    return scenelib.narrow(rect((0.5, 0), pos=(x, 40), size=(160, 66)), (0.5, 0), pos=(narrow_x, 40), size=(148, 66))


def main_panel():
    menu = "/MenuControllers:MainMenu"
    pulse = [{"type": "curveScale", "speed": 0.8,
              "curve": {"keys": [[0, 1, 0, 0], [0.5, 1.05, 0, 0], [1, 1, 0, 0]]}}] if sg_animators() else []
    return menu_panel("MainPanel", [
        promo_icon(),
        # Across, at the top edge, clear of the garage's sign; upright, below the top bar.
        widget("Heading", scenelib.narrow(rect((0.5, 1), pos=(0, -72), size=(680, 136)), (0.5, 1), pos=(0, -185),
                                          size=(680, 170)), children=[
            widget("Name", rect((0, 0.35), (1, 1)), text("ROAD ROT", 96, WHITE, shrink=60)),
            widget("Tag", rect((0, 0), (1, 0.35)), text("DRIVE  -  SHOOT  -  SURVIVE", 26, AMBER, outline=True))]),
        # Along the bottom, so the vehicle on the turntable stays in view on every screen, and above
        # the banner's strip (BANNER_ROOM).
        # On the narrowest phones (652 reference pixels across at 9:19.5) the row narrows to fit.
        widget("Buttons", scenelib.narrow(rect((0.5, 0), pos=(0, 120 + BANNER_ROOM), size=(680, 220)), (0.5, 0),
                                          pos=(0, 120 + BANNER_ROOM), size=(630, 220)), *slide_in(), children=[
            button("Play", scenelib.narrow(rect((0.5, 1), pos=(0, -52), size=(400, 100)), (0.5, 1), pos=(0, -52),
                                           size=(366, 100)), "PLAY", menu, "OnButtunClick", "Play",
                   color=GREEN, size=54, extra=pulse, first=True),
            button("Store", small_row(-255, -234), "NITROUS", menu, "OnButtunClick",
                   "Store", color=BLUE, size=24),
            button("Credits", small_row(-85, -78), "CREDITS",
                   "/MenuControllers:CreditsMenu", "OnButtonClick", "Credits", color=STEEL, size=24),
            button("RateUS", small_row(85, 78), "RATE US", menu, "RateUS",
                   color=STEEL, size=24),
            button("MoreGames", small_row(255, 234), "MORE GAMES", menu, "MoreGames",
                   color=STEEL, size=19),
            button("Settings", scenelib.narrow(rect((0, 1), pos=(62, -52), size=(124, 100)), (0, 1), pos=(60, -52),
                                               size=(120, 100)), "SETTINGS", SETTINGS + ":SettingsMenu",
                   "OnButtonClick", "Settings", color=STEEL, size=20),
            button("Garage", scenelib.narrow(rect((1, 1), pos=(-62, -52), size=(124, 100)), (1, 1), pos=(-60, -52),
                                             size=(120, 100)), "CLASSIC", "/Canvas/MainPanel/Buttons/Garage:SceneLink",
                   "Load", color=BLUE, size=22, extra=({"type": "SceneLink", "sceneName": "Garage"},))])], active=True,
        # The main menu is the way out: the back key quits from here.
        comps=[{"type": "Zub_Event", "action": "Deactivate", "target": "/Canvas/TopBar/BackButton",
                "repeatTrigger": True, "RunAtOnEnable": True}])


# --- the cross-promotion icon ----------------------------------------------------------------------

# What the icon's downloads are built on, for the credits.
LIBRARIES += [("libcurl, pugixml, libjpeg-turbo", "MIT and BSD-style licences")]


def promo_icon():
    """One of the maker's other games, with its thumbnail and name: hidden until the thumbnail has
    arrived. At the left below the top bar, clear of the title and of the vehicle on the turntable
    on a screen held either way."""
    icon = "/Canvas/MainPanel/PromoIcon"
    # Not in the focus's reading order: above Play, it would take a keyboard player's first key, and
    # a Return meant for Play would open a store page.
    tap = dict({"type": "Button", "target": icon + ":PromoIcon", "operation": "goPromoGame", "focusable": False},
               **TINTS)
    promo = {"type": "PromoIcon", "promoImage": icon + "/Thumb:RawImage", "gameName": icon + "/Name:Text"}
    return widget("PromoIcon", rect((0, 1), pos=(105, -385), size=(170, 190)), image(PANEL, 0.85),
                  {"type": "CanvasGroup", "alpha": 0, "interactable": False, "blocksRaycasts": False}, promo, tap,
                  children=[widget("Thumb", rect((0.5, 1), pos=(0, -72), size=(128, 128)), {"type": "RawImage"}),
                            widget("Name", rect((0, 0), (1, 0), pos=(0, 27), size=(-12, 44)), text("", 19))])


def gun_picture(index):
    """A gun drawn from plates, one look per gun, with its name."""
    barrel, body, stock = ((190, 16), (120, 44), (70, 30)), ((150, 12), (110, 40), (80, 34)), ((240, 10), (100, 36), (90, 28))
    b, d, s = barrel if index == 0 else body if index == 1 else stock
    parts = [widget("Barrel", rect((0.5, 0.5), pos=(40, 36), size=b), image((0.15, 0.15, 0.17), 1.0, "bar")),
             widget("Body", rect((0.5, 0.5), pos=(-10, 28), size=d), image(models.GUNMETAL, 1.0)),
             widget("Stock", rect((0.5, 0.5), pos=(-95, 22), size=s), image((0.4, 0.26, 0.14), 1.0)),
             widget("Grip", rect((0.5, 0.5), pos=(-20, 0), size=(22, 44)), image((0.12, 0.12, 0.13), 1.0))]
    if index == 2:
        parts.append(widget("Scope", rect((0.5, 0.5), pos=(0, 60), size=(80, 18)), image((0.1, 0.1, 0.1), 1.0, "bar")))
    if index == 1:
        parts.append(widget("Drum", rect((0.5, 0.5), pos=(10, 4), size=(40, 40)), image((0.5, 0.45, 0.2), 1.0, "circle")))
    parts.append(widget("Name", rect((0, 0), (1, 0), pos=(0, 24), size=(0, 34)), text(GUN_NAMES[index], 28, WHITE)))
    return widget("Gun%d" % index, fill(), children=parts, active=(index == 0))


def vehicle_name(index):
    label, speed = VEHICLE_NAMES[index]
    return widget("Vehicle%d" % index, fill(), active=(index == 0), children=[
        widget("Name", rect((0, 0.45), (1, 1)), text(label, 30, WHITE)),
        widget("Speed", rect((0, 0.1), (1, 0.45)), text("TOP SPEED " + speed, 22, AMBER, outline=False))])


def change_button(arg):
    # Opens the card's showroom.
    return button("Change", rect((0.5, 0), pos=(0, 32), size=(170, 44)), "CHANGE", "/MenuControllers:CurrentEquipment",
                  "OnButtunClick", arg, color=AMBER_DARK, size=22)


def hide_stages():
    # The equipment panel shows the stored vehicle: a showroom's stage never outlasts its showroom.
    return [{"type": "Zub_Event", "action": "Deactivate", "target": t, "repeatTrigger": True, "RunAtOnEnable": True}
            for t in (SHOWROOM_VEHICLES, SHOWROOM_GUNS)]


def equipment_panel():
    eq = "/MenuControllers:CurrentEquipment"
    # The cards keep to the screen's sides (beside the turntable when the screen is wide, under it
    # when it stands upright) and the start button to the bottom, so the vehicle stays in view.
    return menu_panel("EquipmentPanel", [
        title("YOUR RIDE"),
        widget("Cards", fill(), *slide_in((0, -600, 0)), children=[
            widget("VehicleCard", rect((0, 0), pos=(180, 350), size=(330, 230)), image(PANEL, 0.88), children=[
                widget("Caption", rect((0, 1), (1, 1), pos=(0, -24), size=(0, 30)), text("VEHICLE", 22, DIM)),
                widget("Names", rect((0, 0), (1, 1), pos=(0, 18), size=(0, -100)),
                       children=[vehicle_name(i) for i in range(3)]),
                change_button("vehicle")]),
            widget("GunCard", rect((1, 0), pos=(-180, 350), size=(330, 230)), image(PANEL, 0.88), children=[
                widget("Caption", rect((0, 1), (1, 1), pos=(0, -24), size=(0, 30)), text("GUNS", 22, DIM)),
                widget("Pictures", rect((0, 0), (1, 1), pos=(0, 18), size=(0, -100)),
                       children=[gun_picture(i) for i in range(3)]),
                change_button("Gun")]),
            button("Start", rect((0.5, 0), pos=(0, 60 + BANNER_ROOM), size=(440, 100)), "CHOOSE A ROAD", eq,
                   "OnButtunClick",
                   "ControlSelectionMenu", color=GREEN, size=40, first=True)])],
        comps=[show_back_on_enable()] + hide_stages())


def dimmer():
    # Darkens the garage behind a choice that covers it.
    return widget("Dim", fill(), image(INK, 0.55, ""))


def level_card(name, r, label, blurb, arg, color, soon=False):
    kids = [widget("Name", rect((0, 1), (1, 1), pos=(0, -40), size=(-10, 50)), text(label, 34)),
            widget("Blurb", rect((0, 0), (1, 1), pos=(0, -10), size=(-24, -100)), text(blurb, 20, WHITE, bold=False))]
    if soon:
        kids.append(widget("Soon", rect((0.5, 0), pos=(0, 34), size=(150, 36)), image(AMBER, 1.0), children=[
            widget("Label", fill(), text("SOON", 22, INK, outline=False))]))
    return widget(name, r, image(color, 0.92),
                  dict({"type": "Button", "target": "/MenuControllers:levelSelection", "operation": "OnButtonClick",
                        "argument": arg, "firstFocus": arg == "Level1"}, **TINTS), children=kids)


def card_place(x, narrow_x, size=(212, 300), narrow_w=200):
    # A card of a row of choices; on the narrowest phones the row closes up to fit.
    return scenelib.narrow(rect((0.5, 0.5), pos=(x, 0), size=size), (0.5, 0.5), pos=(narrow_x, 0),
                           size=(narrow_w, size[1]))


def level_panel():
    return menu_panel("LevelPanel", [
        dimmer(),
        title("CHOOSE A ROAD"),
        widget("Cards", rect((0.5, 0.5), pos=(0, -30), size=(680, 320)), *slide_in(), children=[
            level_card("Highway", card_place(-228, -212), "HIGHWAY",
                       "Open country, long straights, the undead on the verges", "Level1", (0.2, 0.42, 0.22)),
            level_card("City", card_place(0, 0), "CITY",
                       "Tight streets, parked cars and heavy traffic", "Level2", (0.36, 0.3, 0.26)),
            level_card("Night", card_place(228, 212), "NIGHT",
                       "Headlights, street lamps and fog", "Level3", NIGHT)])])


def control_card(name, label, blurb, arg, color, x, icon):
    return widget(name, card_place(x, x * 156 // 170, (320, 330), 300), image(color, 0.92),
                  dict({"type": "Button", "target": "/MenuControllers:ControlSelection", "operation": "OnButtonClick",
                        "argument": arg, "firstFocus": arg == "TiltLayout"}, **TINTS),
                  children=[widget("Icon", rect((0.5, 1), pos=(0, -95), size=(220, 120)), children=icon),
                            widget("Name", rect((0, 0), (1, 0), pos=(0, 120), size=(-10, 50)), text(label, 38)),
                            widget("Blurb", rect((0, 0), (1, 0), pos=(0, 52), size=(-30, 80)),
                                   text(blurb, 20, WHITE, bold=False))])


def control_panel():
    phone = [widget("Phone", rect((0.5, 0.5), size=(70, 120)), image(INK, 1.0), children=[
        widget("Screen", rect((0.5, 0.5), size=(54, 96)), image((0.3, 0.55, 0.85), 1.0))]),
        widget("TiltL", rect((0.5, 0.5), pos=(-80, 0), size=(50, 50)), image(WHITE, 0.9, "arrowLeft")),
        widget("TiltR", rect((0.5, 0.5), pos=(80, 0), size=(50, 50)), image(WHITE, 0.9, "arrowRight"))]
    arrows = [widget("Left", rect((0.5, 0.5), pos=(-55, 0), size=(90, 80)), image(PANEL, 1.0, "arrowLeft")),
              widget("Right", rect((0.5, 0.5), pos=(55, 0), size=(90, 80)), image(PANEL, 1.0, "arrowRight"))]
    return menu_panel("ControlPanel", [
        dimmer(),
        title("HOW DO YOU STEER?"),
        widget("Cards", rect((0.5, 0.5), pos=(0, -30), size=(680, 340)), *slide_in(), children=[
            control_card("Tilt", "TILT", "Tilt the phone (arrow keys on a computer)", "TiltLayout", BLUE, -170, phone),
            control_card("Buttons", "BUTTONS", "Hold the left and right buttons", "ButtonLayout", GREEN, 170,
                         arrows)])])


def credits_panel():
    intro = "ROAD ROT\nMade by the Road Rot team\nEvery model, sound and tune is made by the game."
    built = "\n".join("%s  -  %s" % l for l in LIBRARIES)
    typed = [{"type": "AutoType", "letterPause": 0, "autoMessage": intro,
              "typeOnEnable": "/Canvas/CreditsPanel/Sheet/Intro:Text"}] if sg_animators() else []
    return menu_panel("CreditsPanel", [
        dimmer(),
        title("CREDITS"),
        widget("Sheet", rect((0.5, 0.5), pos=(0, -30), size=(660, 470)), image(PANEL, 0.92), children=[
            widget("Intro", rect((0, 1), (1, 1), pos=(0, -70), size=(-40, 120)), *typed,
                   text("" if typed else intro, 22, WHITE, valign="top")),
            widget("Heading", rect((0, 1), (1, 1), pos=(0, -158), size=(-40, 34)), text("BUILT ON", 24, AMBER)),
            widget("Libraries", rect((0, 0), (1, 1), pos=(0, -100), size=(-40, -200)),
                   text(built, 20, DIM, valign="top", bold=False, outline=False))])],
        comps=[show_back_on_enable()])


# --- the showrooms, the nitrous store and the coin shop ------------------------------------------

RED = (0.62, 0.14, 0.1)
# The showrooms sell only what a run can use: the three vehicles and the three guns.
GUN_TITLES = ["Shot Gun", "Refill Gun", "Sniper Gun"]
# What each vehicle brings to a run, shown with it.
VEHICLE_NITROUS = ["NITROUS: 2 BOOSTS A RUN + UPGRADES", "NITROUS: 3 BOOSTS A RUN + UPGRADES",
                   "NITROUS: 4 BOOSTS A RUN + UPGRADES"]
VEHICLE_SHOWROOM = "/Canvas/VehicleShowroom"
GUN_SHOWROOM = "/Canvas/GunShowroom"
STORE = "/Canvas/StorePanel"
# Each showroom's no-coins panel stands on it, so it goes when its showroom goes.
VEHICLE_NO_COINS = VEHICLE_SHOWROOM + "/NoCoins"
GUN_NO_COINS = GUN_SHOWROOM + "/NoCoins"
COIN_SHOP = "/Canvas/CoinShop"


def coin_icon(name, r, size=26):
    return widget(name, r, image(AMBER, 1.0, "circle"), children=[
        widget("Mark", fill(), text("$", size, INK, outline=False))])


def notice(name, label, then=None):
    """A short red notice across the middle; `then`, if given, is shown when it goes."""
    comps = [{"type": "Zub_Event", "action": "Activate", "target": then, "repeatTrigger": True,
              "RunAtDisable": True}] if then else []
    return widget(name, rect((0.5, 0.5), pos=(0, 40), size=(560, 90)), image(RED, 0.95), *comps, active=False,
                  children=[widget("Label", fill(), text(label, 36))])


def arrows(owner):
    return [button("Previous", scenelib.narrow(rect((0.5, 0.5), pos=(-290, 30), size=(90, 120)), (0, 0.5), pos=(55, 30),
                                               size=(90, 120)), "", owner, "OnButtonClick", "Previous", icon="arrowLeft"),
            button("Next", scenelib.narrow(rect((0.5, 0.5), pos=(290, 30), size=(90, 120)), (1, 0.5), pos=(-55, 30),
                                           size=(90, 120)), "", owner, "OnButtonClick", "Next", icon="arrowRight")]


# A showroom keeps to the bottom of the screen, just above the banner's strip, so the stage stays in
# view over it: across, the card between its two buttons in one row; upright, the buttons under the
# card, leaving the stage the whole middle, narrowed to the narrowest phones.
SHOWROOM_ROW_Y = BANNER_ROOM + 2 + 53
SHOWROOM_BUTTON_Y = BANNER_ROOM + 10 + 32
SHOWROOM_CARD_Y = BANNER_ROOM + 10 + 64 + 8 + 62


def showroom_place(side):
    """The card (side 0) or a button (side -1 left, 1 right)."""
    if side == 0:
        return scenelib.narrow(rect((0.5, 0), pos=(0, SHOWROOM_ROW_Y), size=(520, 106)), (0.5, 0),
                               pos=(0, SHOWROOM_CARD_Y), size=(620, 124))
    return scenelib.narrow(rect((0.5, 0), pos=(side * 390, SHOWROOM_ROW_Y), size=(240, 68)), (0.5, 0),
                           pos=(side * 160, SHOWROOM_BUTTON_Y), size=(300, 64))


def showroom_card(name_text, price_text, lines):
    """The showroom's card under the stage: the item's name, its price and its lines of detail."""
    return widget("Card", showroom_place(0), image(PANEL, 0.9), children=[
        widget("Name", rect((0, 1), (1, 1), pos=(0, -22), size=(-30, 36)), text(name_text, 28, WHITE, shrink=18)),
        widget("Price", rect((0.5, 1), pos=(0, -56), size=(300, 34)), children=[
            coin_icon("Coin", rect((0, 0.5), pos=(20, 0), size=(34, 34)), 20),
            widget("Amount", rect((0, 0), (1, 1), pos=(22, 0), size=(-44, 0)), text(price_text, 30, AMBER))]),
        widget("Lines", rect((0, 0), (1, 0), pos=(0, 17), size=(-30, 28)), children=lines)])


def choose_buttons(owner, buy_label):
    return [button("Buy", showroom_place(-1), buy_label, owner,
                   "OnButtonClick", "Buy", color=AMBER_DARK, size=30, active=False),
            button("Select", showroom_place(-1), "SELECT", owner,
                   "OnButtonClick",
                   "Select", color=GREEN, size=30)]


def bought_flash():
    """The flash over a showroom's card at a sale (PurchaseCelebration): over the card, clear until then."""
    return widget("BoughtFlash", rect((0.5, 0.5), pos=(0, -158), size=(680, 136)),
                  image(AMBER, 0.0, raycastTarget=False))


def celebration(showroom):
    return {"type": "PurchaseCelebration", "pulse": showroom + "/Card/Price", "flash": showroom + "/BoughtFlash:Image",
            "cue": "Purchase", "flashAlpha": 0.55}


def vehicle_showroom():
    owner = VEHICLE_SHOWROOM + ":Playerselection"
    lines = [widget("Nitrous%d" % i, fill(), text(VEHICLE_NITROUS[i], 19, DIM, bold=False), active=(i == 0))
             for i in range(len(VEHICLE_NITROUS))]
    comp = {"type": "Playerselection", "buyButton": VEHICLE_SHOWROOM + "/Buy", "playButton": VEHICLE_SHOWROOM + "/Select",
            "buyPopUp": "/Canvas/VehiclePopUp", "vehicleSelectionMenu": VEHICLE_SHOWROOM,
            "UnsufficentCoinsForPlayerselection": VEHICLE_NO_COINS,
            "currentequpmentmenu": "/Canvas/EquipmentPanel", "vehicleMeshObjectParent": SHOWROOM_VEHICLES,
            "gunMeshObjectParent": SHOWROOM_GUNS, "NotHAveCoins": VEHICLE_SHOWROOM + "/NotHAveCoins",
            "playerModels": SHOWROOM_VEHICLES, "Showcase": SHOWCASE, "carRotationSpeed": 14,
            "coins": "/Canvas/TopBar/Coins/Count:Text",
            "vehicleMeshObjs": [SHOWCASE + "/Vehicle%d" % i for i in range(len(models.VEHICLES))],
            "Nitrous": [VEHICLE_SHOWROOM + "/Card/Lines/Nitrous%d" % i for i in range(len(VEHICLE_NITROUS))],
            "vehicleNameText": VEHICLE_SHOWROOM + "/Card/Name:Text",
            "vehiclePriceDisplayText": VEHICLE_SHOWROOM + "/Card/Price/Amount:Text",
            "headingText": VEHICLE_SHOWROOM + "/Title:Text"}
    return menu_panel("VehicleShowroom", [
        title("Select Player "),
        *arrows(owner),
        showroom_card("vintage cutlass ::   Speed 80km/h", "FREE ", lines),
        bought_flash(),
        *choose_buttons(owner, "BUY"),
        button("WatchAd", showroom_place(1), "WATCH AN AD", owner,
               "ShowRewarded",
               color=BLUE, size=26, sub="+50 COINS"),
        notice("NotHAveCoins", "NOT ENOUGH COINS", then=VEHICLE_NO_COINS),
        no_coins_panel(VEHICLE_NO_COINS, {"type": "UnsufficentCoinsForPlayerselection",
                                          "UnsufficentCoinsForPlayerselectionMenu": VEHICLE_NO_COINS,
                                          "InAppMenuParent": COIN_SHOP}, "ok")],
        comps=[comp, show_back_on_enable(), clear_no_coins(VEHICLE_NO_COINS), celebration(VEHICLE_SHOWROOM)])


def gun_showroom():
    owner = GUN_SHOWROOM + ":Gunselection"
    hits = ["FOUR SHOTS BRING A ZOMBIE DOWN", "TWO SHOTS BRING A ZOMBIE DOWN", "ONE SHOT BRINGS A ZOMBIE DOWN"]
    lines = [widget("s%d" % (i + 1), fill(), text(hits[i], 19, DIM, bold=False), active=(i == 0)) for i in range(3)]
    comp = {"type": "Gunselection", "buyButton": GUN_SHOWROOM + "/Buy", "playButton": GUN_SHOWROOM + "/Select",
            "s1": GUN_SHOWROOM + "/Card/Lines/s1", "s2": GUN_SHOWROOM + "/Card/Lines/s2",
            "s3": GUN_SHOWROOM + "/Card/Lines/s3", "buyPopUp": "/Canvas/GunPopUp", "GunSelectionMenu": GUN_SHOWROOM,
            "UnsufficentCoinsForPlayerselection": GUN_NO_COINS,
            "currentequpmentmenu": "/Canvas/EquipmentPanel", "vehicleMeshObjectParent": SHOWROOM_VEHICLES,
            "gunMeshObjectParent": SHOWROOM_GUNS, "NotHAveCoins": GUN_SHOWROOM + "/NotHAveCoins",
            "playerModels": SHOWROOM_VEHICLES,
            "GunMeshObjs": [SHOWROOM_GUNS + "/Gun%d" % i for i in range(len(GUN_TITLES))],
            "GunNameText": GUN_SHOWROOM + "/Card/Name:Text",
            "GunPriceDisplayText": GUN_SHOWROOM + "/Card/Price/Amount:Text",
            "headingText": GUN_SHOWROOM + "/Title:Text"}
    tips = GUN_SHOWROOM + "/Tips"
    info = {"type": "gunInfo", "S1": tips + "/S1", "S2": tips + "/S2", "S3": tips + "/S3"}
    tip_lines = ["TIPS: your gun arms all four mounts.", "Keys 1 to 4 fire the four mounts.",
                 "Zombies that reach a boost die."]
    return menu_panel("GunShowroom", [
        title("Select Player "),
        *arrows(owner),
        showroom_card("Shot Gun", "FREE ", lines),
        bought_flash(),
        *choose_buttons(owner, "BUY"),
        # Three tips, one more each press.
        widget("Tips", showroom_place(1), image(PANEL, 0.85), info,
               dict({"type": "Button", "target": tips + ":gunInfo", "operation": "GunInfoFunction"}, **TINTS),
               children=[widget("S%d" % (i + 1), rect((0, 1), (1, 1), pos=(0, -11 - 21 * i), size=(-16, 20)),
                                text(tip_lines[i], 16, WHITE if i == 0 else DIM, bold=False, outline=False),
                                active=False) for i in range(3)]),
        notice("NotHAveCoins", "NOT ENOUGH COINS", then=GUN_NO_COINS),
        no_coins_panel(GUN_NO_COINS, {"type": "UnsufficentCoinsMenu", "InAppMenuParent": COIN_SHOP,
                                      "UnsufficentMenu": GUN_NO_COINS}, "Ok")],
        comps=[comp, show_back_on_enable(), clear_no_coins(GUN_NO_COINS), celebration(GUN_SHOWROOM)])


def pop_up_of(cancel):
    """Marks a panel as a pop-up: it has the input to itself while open, and the back key presses
    `cancel` (the path of its way-out button)."""
    return {"type": "PopUp", "cancel": cancel + ":Button"}


def pop_up(name, component, question):
    owner = "/Canvas/%s:%s" % (name, component["type"])
    return menu_panel(name, [
        dimmer(),
        widget("Card", rect((0.5, 0.5), pos=(0, 0), size=(560, 300)), image(PANEL, 0.96), children=[
            widget("Question", rect((0, 1), (1, 1), pos=(0, -60), size=(-40, 60)), text(question, 36, WHITE)),
            widget("Note", rect((0, 1), (1, 1), pos=(0, -118), size=(-40, 40)),
                   text("The price shown comes out of your coins.", 22, DIM, bold=False, outline=False)),
            button("YES", rect((0.5, 0), pos=(-130, 70), size=(220, 80)), "YES", owner, "OnButtonClick", "YES",
                   color=GREEN, size=34),
            button("NO", rect((0.5, 0), pos=(130, 70), size=(220, 80)), "NO", owner, "OnButtonClick", "NO",
                   color=STEEL, size=34)])], comps=[component, pop_up_of("/Canvas/%s/Card/NO" % name)])


def clear_no_coins(path):
    # A notice cut short by leaving the showroom still calls up the no-coins panel as it goes: the
    # showroom clears it away when it opens again.
    return {"type": "Zub_Event", "action": "Deactivate", "target": path, "repeatTrigger": True, "RunAtOnEnable": True}


def no_coins_panel(path, component, ok):
    owner = "%s:%s" % (path, component["type"])
    close = path + "/Card/NotNow:Zub_Event"
    return menu_panel(path.rsplit("/", 1)[1], [
        dimmer(),
        widget("Card", rect((0.5, 0.5), pos=(0, 0), size=(560, 320)), image(PANEL, 0.96), children=[
            widget("Question", rect((0, 1), (1, 1), pos=(0, -56), size=(-40, 60)), text("NOT ENOUGH COINS", 38, AMBER)),
            widget("Note", rect((0, 1), (1, 1), pos=(0, -130), size=(-50, 80)),
                   text("Every run's cash goes into your wallet: shoot, drive and come back.", 22, WHITE,
                        bold=False, outline=False)),
            button("Ok", rect((0.5, 0), pos=(-130, 66), size=(230, 80)), "COIN SHOP", owner, "OnButtonClick", ok,
                   color=GREEN, size=28),
            button("NotNow", rect((0.5, 0), pos=(130, 66), size=(230, 80)), "NOT NOW", close, "DoActivateTrigger",
                   color=STEEL, size=28,
                   extra=({"type": "Zub_Event", "action": "Deactivate", "target": path,
                           "repeatTrigger": True},))])], comps=[component, pop_up_of(path + "/Card/NotNow")])


def upgrade_row(vehicle, y):
    line = "Nitrous%d" % (vehicle + 1)
    row = STORE + "/Rows/" + line
    pips = []
    for i in range(4):
        x = -20 + i * 44
        pips.append(widget("Empty%d" % i, rect((0.5, 0.5), pos=(x, 0), size=(34, 34)), image(STEEL, 1.0, "circle")))
        pips.append(widget("Marker%d" % i, rect((0.5, 0.5), pos=(x, 0), size=(30, 30)), image(BLUE, 1.0, "circle"),
                           active=False, children=[widget("Mark", fill(), text("N", 18, WHITE, outline=False))]))
    label, _ = VEHICLE_NAMES[vehicle]
    celebrate = {"type": "PurchaseCelebration", "pulse": row + "/Pips", "flash": row + "/BoughtFlash:Image",
                 "cue": "Purchase", "flashAlpha": 0.45, "pulseScale": 1.2}
    return widget(line, scenelib.narrow(rect((0.5, 0.5), pos=(0, y), size=(680, 110)), (0.5, 0.5), pos=(0, y),
                                        size=(630, 110)), image(PANEL, 0.9), celebrate, children=[
        widget("Name", scenelib.narrow(rect((0, 0.5), pos=(150, 16), size=(270, 40)), (0, 0.5), pos=(130, 16), size=(230, 40)),
               text(label, 26, WHITE, align="left", shrink=18)),
        widget("Boosts", scenelib.narrow(rect((0, 0.5), pos=(150, -22), size=(270, 30)), (0, 0.5), pos=(130, -22),
                                         size=(230, 30)),
               text("BASE: %d BOOSTS A RUN" % (2 + vehicle), 17, DIM, align="left", bold=False,
                    outline=False)),
        widget("Pips", scenelib.narrow(rect((0.5, 0.5), pos=(10, 0), size=(200, 40)), (0.5, 0.5), pos=(-12, 0),
                                       size=(200, 40)), children=pips),
        button("Buy", rect((1, 0.5), pos=(-100, 0), size=(170, 80)), "", "/Canvas/StorePanel:StoreMenu",
               "OnButtonClick", line, color=AMBER_DARK, kids=[
                   coin_icon("Coin", rect((0, 0.5), pos=(30, 0), size=(32, 32)), 20),
                   widget("Price", rect((0, 0), (1, 1), pos=(22, 0), size=(-50, 0)), text("100", 30, WHITE))]),
        # Flares over the row as an upgrade is sold there (PurchaseCelebration).
        widget("BoughtFlash", fill(), image(AMBER, 0.0, raycastTarget=False))])


def store_panel():
    rows = [upgrade_row(v, 120 - v * 124) for v in range(3)]
    comp = {"type": "StoreMenu", "unSufficentCoinsParent": STORE + "/NotEnough", "mainMenuParent": "/Canvas/MainPanel",
            "StoreMenuParent": STORE}
    for v in range(3):
        line = "Nitrous%d" % (v + 1)
        comp[line] = [STORE + "/Rows/%s/Pips/Marker%d" % (line, i) for i in range(4)]
        comp[line + "cost_text"] = STORE + "/Rows/%s/Buy/Price:Text" % line
    comp["priceCoins"] = [STORE + "/Rows/Nitrous%d/Buy/Coin" % (v + 1) for v in range(3)]
    comp["celebrations"] = [STORE + "/Rows/Nitrous%d" % (v + 1) for v in range(3)]
    return menu_panel("StorePanel", [
        dimmer(),
        title("NITROUS STORE"),
        under_title("Up to four upgrades a vehicle: each is one more boost a run"),
        widget("Rows", fill(), *slide_in(), children=rows),
        widget("NotEnough", rect((0.5, 0.5), pos=(0, -250), size=(560, 80)), image(RED, 0.95), active=False,
               children=[widget("Label", fill(), text("NOT ENOUGH COINS", 34))])],
        comps=[comp, show_back_on_enable()])


# Everything the coin shop replaces, whichever way it is reached.
COVERED_BY_COIN_SHOP = ["/Canvas/MainPanel", "/Canvas/EquipmentPanel", VEHICLE_SHOWROOM, GUN_SHOWROOM,
                        "/Canvas/VehiclePopUp", "/Canvas/GunPopUp", "/Canvas/CreditsPanel", STORE,
                        SHOWROOM_VEHICLES, SHOWROOM_GUNS, SETTINGS]


def coin_offer(i, x, amount, color):
    owner = COIN_SHOP + ":InAppMenu"
    return widget("Offer%d" % i, rect((0.5, 0.5), pos=(x, -10), size=(212, 320)), image(color, 0.92), children=[
        coin_icon("Coin", rect((0.5, 1), pos=(0, -70), size=(80, 80)), 44),
        widget("Amount", rect((0, 1), (1, 1), pos=(0, -146), size=(-10, 44)), text(amount, 34)),
        widget("Coins", rect((0, 1), (1, 1), pos=(0, -180), size=(-10, 30)), text("COINS", 22, DIM)),
        button("Buy%d" % i, rect((0.5, 0), pos=(0, 50), size=(180, 70)), "NOT ON SALE", owner, "OnButtonClicked",
               "Buy%d" % i, color=STEEL, size=22)])


def coin_shop():
    owner = COIN_SHOP + ":InAppMenu"
    hide = [{"type": "Zub_Event", "action": "Deactivate", "target": t, "repeatTrigger": True, "RunAtOnEnable": True}
            for t in COVERED_BY_COIN_SHOP]
    return menu_panel("CoinShop", [
        dimmer(),
        title("COIN SHOP"),
        under_title("No coins are sold here: every coin is earned on the road.", 22, 40),
        widget("Offers", fill(), *slide_in(), children=[
            coin_offer(1, -228, "1000", (0.2, 0.42, 0.22)), coin_offer(2, 0, "5000", BLUE),
            coin_offer(3, 228, "20000", NIGHT)]),
        button("Back", rect((0.5, 0), pos=(0, BANNER_ROOM + 10 + 35), size=(300, 70)), "BACK TO MENU", owner,
               "OnButtonClicked",
               "Back", color=STEEL, size=28)],
        comps=[{"type": "InAppMenu", "InAppMenuParent": COIN_SHOP, "MainMenuParent": "/Canvas/MainPanel"},
               show_back_on_enable()] + hide)


def top_bar():
    # Keyboard and gamepad players have Escape and B for it, so it never takes the focus from the
    # panel's own buttons.
    back = dict({"type": "Button", "target": "/MenuControllers:BackButtonHandler", "operation": "Action",
                 "focusable": False}, **TINTS)
    return widget("TopBar", fill(), children=[
        widget("BackButton", rect((0, 1), pos=(90, -50), size=(150, 70)), image(PANEL, 0.85), back, active=False,
               children=[widget("Arrow", rect((0, 0.5), pos=(34, 0), size=(36, 36)), image(WHITE, 1.0, "arrowLeft")),
                         widget("Label", rect((0, 0), (1, 1), pos=(22, 0)), text("BACK", 26))]),
        widget("Coins", rect((1, 1), pos=(-125, -50), size=(220, 70)), image(PANEL, 0.85),
               dict({"type": "Button", "target": "/MenuControllers:TotalCoins", "operation": "OnButtonClic",
                     "argument": "BuyCoins"}, **TINTS), children=[
            widget("Coin", rect((0, 0.5), pos=(38, 0), size=(44, 44)), image(AMBER, 1.0, "circle"), children=[
                widget("Mark", fill(), text("$", 26, INK, outline=False))]),
            widget("Count", rect((0, 0), (1, 1), pos=(24, 0), size=(-70, 0)), text("0", 34, WHITE, align="right"))])])


FLYING_COINS = 10


def coin_flight():
    """The coins a run banked, flying into the wallet as the menu opens after it (TotalCoins): over
    the panels and the top bar, hidden until they fly, and never in the way of a press."""
    coins = [widget("Coin%d" % i, rect((0, 0), size=(44, 44)), image(AMBER, 1.0, "circle", raycastTarget=False),
                    active=False, children=[widget("Mark", fill(), text("$", 26, INK, outline=False))])
             for i in range(FLYING_COINS)]
    return widget("CoinFlight", fill(), children=coins)


def menu_canvas():
    # The top bar last: drawn over every panel, and its back button over their dimmers.
    vehicle_pop_up = {"type": "buyPopUPForVehicles", "PlayerSelectionMenuParent": VEHICLE_SHOWROOM,
                      "buyPopUpMenuParent": "/Canvas/VehiclePopUp", "SelectBtn": VEHICLE_SHOWROOM + "/Select",
                      "BuyBtn": VEHICLE_SHOWROOM + "/Buy", "vehicleMeshObjectParent": SHOWROOM_VEHICLES}
    gun_pop_up = {"type": "buyPopUPForGun", "gunSelectionMenuParent": GUN_SHOWROOM,
                  "buyPopUpMenuParent": "/Canvas/GunPopUp", "SelectBtn": GUN_SHOWROOM + "/Select",
                  "BuyBtn": GUN_SHOWROOM + "/Buy", "gunMeshObjectParent": SHOWROOM_GUNS}
    return canvas([main_panel(), equipment_panel(), level_panel(), control_panel(), credits_panel(),
                   vehicle_showroom(), gun_showroom(), store_panel(),
                   pop_up("VehiclePopUp", vehicle_pop_up, "BUY THIS VEHICLE?"),
                   pop_up("GunPopUp", gun_pop_up, "BUY THIS GUN?"),
                   coin_shop(), settings_panel(),
                   loading_look("LoadingPanel", "/Canvas/LoadingPanel", active=False), top_bar(), coin_flight(),
                   # Over everything, the top bar and the settings too: it has a way back of its own.
                   keysgen.keys_panel()])


GUN_PICTURES = ["/Canvas/EquipmentPanel/Cards/GunCard/Pictures/Gun%d" % i for i in range(3)]


def controllers():
    # Outermost first, so one press takes one step. Everything of a showroom (its pop-up and its
    # no-coins panel, which may stand over it) steps straight back to the equipment panel.
    steps = [("/Canvas/EquipmentPanel", "/Canvas/MainPanel", True),
             ("/Canvas/CreditsPanel", "/Canvas/MainPanel", True),
             (SETTINGS, "/Canvas/MainPanel", True),
             (STORE, "/Canvas/MainPanel", True),
             (COIN_SHOP, "/Canvas/MainPanel", True),
             ("/Canvas/LevelPanel", "/Canvas/EquipmentPanel", False),
             ("/Canvas/ControlPanel", "/Canvas/LevelPanel", False),
             ("/Canvas/VehiclePopUp", "/Canvas/EquipmentPanel", False),
             (VEHICLE_NO_COINS, "/Canvas/EquipmentPanel", False),
             (VEHICLE_SHOWROOM, "/Canvas/EquipmentPanel", False),
             ("/Canvas/GunPopUp", "/Canvas/EquipmentPanel", False),
             (GUN_NO_COINS, "/Canvas/EquipmentPanel", False),
             (GUN_SHOWROOM, "/Canvas/EquipmentPanel", False)]
    return {"name": "MenuControllers", "components": [
        {"type": "MainMenu", "MainMenuParent": "/Canvas/MainPanel", "StoreMunuParent": STORE,
         "PlayerSelectionmenuParent": VEHICLE_SHOWROOM, "currentequpmentmenu": "/Canvas/EquipmentPanel",
         "playerModels": SHOWROOM_VEHICLES},
        {"type": "TotalCoins", "MainMenuParent": "/Canvas/MainPanel", "LoadingMenuParent": "/Canvas/LoadingPanel",
         "PlayerSelectionParent": VEHICLE_SHOWROOM, "ControlselectionMenuParent": "/Canvas/ControlPanel",
         "ByPopupMenuParent": "/Canvas/VehiclePopUp", "UnSufficentCoinsMenuParent": GUN_NO_COINS,
         "LevelSelectionMenuParent": "/Canvas/LevelPanel", "StoreMenuParent": STORE, "InnAppMenuParent": COIN_SHOP,
         "UnsufficentCoinsForPlayerselectionMenu": VEHICLE_NO_COINS,
         "TotalCoinstext": "/Canvas/TopBar/Coins/Count:Text",
         "flyingCoins": ["/Canvas/CoinFlight/Coin%d" % i for i in range(FLYING_COINS)],
         "coinTarget": "/Canvas/TopBar/Coins/Coin"},
        {"type": "CurrentEquipment", "MainMenuParent": "/Canvas/MainPanel",
         "PlayerSelectionmenuParent": VEHICLE_SHOWROOM, "Gunselectionparent": GUN_SHOWROOM,
         "vehicleMeshObjectParent": SHOWROOM_VEHICLES, "gunMeshObjectParent": SHOWROOM_GUNS,
         "currentequpmentmenu": "/Canvas/EquipmentPanel", "ControlSelectionMenu": "/Canvas/LevelPanel",
         "gunimages": GUN_PICTURES, "vehicle": ["/Canvas/EquipmentPanel/Cards/VehicleCard/Names/Vehicle%d" % i
                                                for i in range(3)]},
        {"type": "levelSelection", "ControlSelection": "/Canvas/ControlPanel", "LevelSelectionParent": "/Canvas/LevelPanel"},
        {"type": "ControlSelection", "LoadingMenuParent": "/Canvas/LoadingPanel",
         "ControlSelectionParent": "/Canvas/ControlPanel", "TotalCoinsParent": "/Canvas/TopBar/Coins",
         "EquipmentMenu": "/Canvas/EquipmentPanel"},
        {"type": "CreditsMenu", "CreditsMenuParent": "/Canvas/CreditsPanel", "MainMenuParent": "/Canvas/MainPanel"},
        {"type": "BackButtonHandler", "backButton": "/Canvas/TopBar/BackButton",
         "MenusCombinations": [{"DeactivateMenu": a, "ActivateMenu": b, "isDisable": d} for a, b, d in steps]}]}


def menu_scene():
    entities = [
        ads_manager(),
        {"name": "World", "components": [
            {"type": "RenderSettings", "ambientColor": [0.32, 0.3, 0.3], "fog": False,
             "skyTop": [0.1, 0.1, 0.12], "skyHorizon": [0.2, 0.2, 0.22], "groundColor": [0.2, 0.2, 0.2],
             # Behind the menus: drawn at half size, stretched over the window.
             "backdropScale": 0.5}],
         "children": [part("Key", {"type": "Light", "lightType": "directional", "color": [1, 0.92, 0.8],
                                   "intensity": 0.7}, rotation=(55, 30, 0))]},
        garage(),
        showroom_stages(),
        # The turntable shows the stored vehicle, as the equipment panel's pictures do.
        {"name": "GarageDisplay", "components": [
            {"type": "CurrentEquipment", "gunimages": GUN_PICTURES,
             "vehicle": [STORED + "/Choice%d" % i for i in range(3)]}]},
        # Looking down at the turntable from the front corner; on a narrow screen the view widens so
        # the whole vehicle stays in it.
        part("Camera", {"type": "Camera", "fieldOfView": 46, "minHorizontalFieldOfView": 44, "nearClip": 0.2,
                        "farClip": 60, "clearFlags": "color", "clearColor": [0.1, 0.1, 0.12]},
             {"type": "AudioListener"}, position=(4.6, 3.2, -6.4), rotation=(16, -34, 0), tag="MainCamera"),
        sound("/Camera"),
        # The menu theme: slower, in A minor, pads and a soft beat.
        driving.music(tempo=100, key=45, minor=True, drive=25, seed=2, level=0.5),
        menu_canvas(),
        controllers(),
        {"name": "Screenshots", "components": [{"type": "takeScreenShot"}]},  # G to L, with --dev
    ]
    write("Mainmenu.json", "The menu scene: the garage, the main menu and the run set-up.", {"entities": entities})


def build_order():
    scenelib.write_text("build.json",
                        "// The build order: a scene's index here is its build index. The privacy gate must be 0 and\n"
                        "// the splash 1; the others are loaded by name.\n"
                        "// Written by tools/menugen.py (run python3 tools/scenegen.py).\n"
                        '{ "scenes": ["PrivacyGate", "Splash", "Mainmenu", "LoadingScen", "GamePlay", "Garage", "TestDrive",\n'
                        '  "cityGameplay", "NightGameplay"] }\n')


def main(animators=True):
    _ANIMATORS[0] = animators
    privacy_gate_scene()
    splash_scene()
    ad_test_launcher_scene()
    sample_scene()
    loading_scene()
    menu_scene()
    build_order()


if __name__ == "__main__":
    scenelib.cli()
    main()
