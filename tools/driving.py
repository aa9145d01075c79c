"""The driving scene's frame, shared by every road: the HUD, the pause and end menus, the run's
controllers, and driving_scene, which puts them together with a level's own look, music, road,
scenery and traps. tools/scenegen.py (the highway), tools/citygen.py and tools/nightgen.py build
their roads on it.
"""
import keysgen
import settingsgen
from scenelib import AMBER, DANGER, GROUND_Y, INK, PANEL, WHITE, fill, image, narrow, part, rect, text, widget, write


# The actions' default keys, as the captions show them (src/progress/StoredKeys.h has the actions).
DEFAULT_KEYS = {"SteerLeft": "LEFT", "SteerRight": "RIGHT", "FireFrontLeft": "1", "FireBackLeft": "2",
                "FireFrontRight": "3", "FireBackRight": "4", "Nitrous": "SPACE", "Pause": "P"}


ARROWS = {"LEFT": "\u2190", "RIGHT": "\u2192"}


def key_caption(caption, arrows=False, touch=None):
    """A caption naming bound keys ("FIRE  {FireFrontLeft}"): the keys the player bound show in it,
    the arrow keys drawn as arrows when `arrows` is set. Played by touch it reads `touch`, or without
    a `touch` the caption with its keys left out."""
    if "{" not in caption:
        return []
    return [dict({"type": "ActionKeyLabel", "format": caption}, **({"arrows": True} if arrows else {}),
                 **({"touchFormat": touch} if touch else {}))]


def with_default_keys(caption, arrows=False):
    return caption.format(**{a: ARROWS.get(k, k) if arrows else k for a, k in DEFAULT_KEYS.items()})


def hud_button(name, r, label, arg, shortcuts=(), color=PANEL, alpha=0.72, label_size=30, texture="roundRect",
               sub=None, actions=(), label_rect=None):
    kids = [widget("Label", label_rect or fill(), text(label, label_size))]
    if sub:
        kids.append(widget("Key", rect((0.5, 0), pos=(0, 14), size=(120, 24)), *key_caption(sub),
                           text(with_default_keys(sub), 18, (0.85, 0.85, 0.85), shrink=10)))
    return widget(name, r, image(color, alpha, texture),
                  {"type": "Button", "target": "/HudController:Zub_IngameUiControl", "operation": "OnButtonClick",
                   "argument": arg, "shortcuts": list(shortcuts), "actions": list(actions), "focusable": False,
                   "normalColor": list(color),
                   "pressedColor": [min(1, c + 0.35) for c in color]},
                  children=kids)


def counter(name, r, caption, value, value_name):
    return widget(name, r, image(PANEL, 0.6), children=[
        widget("Caption", rect((0, 1), (1, 1), pos=(0, -14), size=(0, 22)), text(caption, 17, (0.8, 0.85, 0.9))),
        widget(value_name, rect((0, 0), (1, 1), pos=(0, -12), size=(-10, -24)), text(value, 34, shrink=18))])


def bite_flash():
    """The red glow round the screen's edge that flares at each bite (Zub_IngameUiControl): under the
    rest of the HUD, and letting every touch through."""
    return widget("BiteFlash", fill(), image((0.85, 0.05, 0.03), 0.0, "edgeGlow", raycastTarget=False))


# The N2O button's place (position, size) across and upright, and the boosts left on its corner.
NITRO_ACROSS = ((0, 42), (210, 76))
NITRO_NARROW = ((0, 70), (220, 100))
FRONT_FIRE_ACROSS = 0.59
STEER_ARROW = (0.92, 0.94, 0.97)


def nitro_count():
    (x, y), (w, h) = NITRO_ACROSS
    (nx, ny), (nw, nh) = NITRO_NARROW
    return widget("NitroCount", narrow(rect((0.5, 0), pos=(w / 2 - 26, y + h / 2 - 20), size=(44, 36)), (0.5, 0),
                                       pos=(nw / 2 - 28, ny + nh / 2 - 20), size=(50, 40)), text("2", 30, AMBER))


def hud_menu():
    fire = []
    # Fire buttons sit where thumbs rest: two per side, front gun above, back gun below. Across, the
    # front ones sit a little lower, below the sky band the best-distance banner runs along.
    # Their keys are the player's actions of the same names, bound in the keys panel.
    for name, arg, ax, ay, label, key in (("FireFrontLeft", "Topleft", 0, 0.66, "FRONT", "1"),
                                          ("FireBackLeft", "BottomLeft", 0, 0.30, "BACK", "2"),
                                          ("FireFrontRight", "TopRight", 1, 0.66, "FRONT", "3"),
                                          ("FireBackRight", "BottomRight ", 1, 0.30, "BACK", "4")):
        x = 95 if ax == 0 else -95
        across = FRONT_FIRE_ACROSS if ay > 0.5 else ay
        fire.append(hud_button(name, narrow(rect((ax, across), pos=(x, 0), size=(150, 150)), (ax, ay), pos=(x, 0),
                                            size=(150, 150)),
                               label, arg, actions=[name], color=(0.55, 0.1, 0.08), alpha=0.75, label_size=28,
                               texture="circle", sub="FIRE  {%s}" % name))
    tilt_layout = widget("TiltLayout", fill(), children=[nitro_count()])

    def steer(name, sx, texture, key):
        r = narrow(rect((0 if sx < 0 else 1, 0), pos=(-sx * 270, 85), size=(170, 130)),
                   (0 if sx < 0 else 1, 0), pos=(-sx * 95, 80), size=(170, 130))
        # Light arrows: they read on the highway's asphalt, the city's and the night's dark road alike.
        return widget(name, r, image(STEER_ARROW, 0.7, texture), {"type": "OnpointerDown"}, children=[
            widget("Key", rect((0.5, 0), pos=(0, 16), size=(160, 24)), *key_caption(key),
                   text(with_default_keys(key), 18, shrink=10))])
    button_layout = widget("ButtonLayout", fill(), children=[
        steer("Button_left", -1, "arrowLeft", "{SteerLeft}"), steer("Button_Right", 1, "arrowRight", "{SteerRight}"),
        nitro_count()])
    health = widget("Health", narrow(rect((1, 1), pos=(-250, -42), size=(300, 44)),
                                     (0, 1), (1, 1), pos=(115, -125), size=(-250, 40)),
                    image(PANEL, 0.6), children=[
                        widget("Bar", rect((0, 0), (1, 1), size=(-12, -12)),
                               image(DANGER, 1.0, "bar", fillMethod="horizontal"),
                               children=[widget("Caption", fill(), text("HEALTH", 20, shrink=14))])])
    # Across: kills and cash at the left, the distance in the middle, health and pause at the right.
    # Narrow: kills, cash and distance in a row with pause at its end, best and health below.
    # Low at the bottom edge, under the vehicle, which it never covers (tests/hud/screen_shapes_test.cpp).
    nitro = hud_button("Nitro", narrow(rect((0.5, 0), pos=NITRO_ACROSS[0], size=NITRO_ACROSS[1]), (0.5, 0),
                                       pos=NITRO_NARROW[0], size=NITRO_NARROW[1]),
                       "N2O", "N20", actions=["Nitrous"], color=(0.1, 0.35, 0.75), alpha=0.85, label_size=38,
                       sub="{Nitrous}", label_rect=rect((0, 0.3), (1, 1)))
    nitro["components"].append({"type": "NitrousButtonLook",
                                "labels": ["/Canvas/HudMenu/Nitro/Label:Text", "/Canvas/HudMenu/Nitro/Key:Text",
                                           "/Canvas/HudMenu/TiltLayout/NitroCount:Text",
                                           "/Canvas/HudMenu/ButtonLayout/NitroCount:Text"]})
    # A shot and a boost go off as the button goes down, not when it is let go.
    for b in fire + [nitro]:
        b["components"][2]["clickOnPress"] = True
    return widget("HudMenu", fill(), active=False, children=[
        bite_flash(),
        counter("Kills", narrow(rect((0, 1), pos=(100, -52), size=(170, 84)), (0, 1), pos=(85, -52), size=(150, 84)),
                "KILLS", "0", "Value"),
        counter("Cash", narrow(rect((0, 1), pos=(285, -52), size=(170, 84)), (0, 1), pos=(243, -52), size=(150, 84)),
                "CASH $", "0", "Value"),
        counter("Distance", narrow(rect((0.5, 1), pos=(0, -52), size=(210, 84)), (0, 1), pos=(413, -52), size=(170, 84)),
                "DISTANCE", "0 m", "Value"),
        widget("Best", narrow(rect((0.5, 1), pos=(0, -112), size=(210, 30)), (0, 1), pos=(115, -125), size=(210, 34)),
               image(PANEL, 0.45), children=[
                   widget("Caption", rect((0, 0), (0.5, 1), pos=(12, 0)), text("BEST", 20, (0.8, 0.85, 0.9), align="left")),
                   widget("Value", rect((0.5, 0), (1, 1), pos=(-12, 0)), text("0", 22, AMBER, align="right", shrink=14))]),
        health,
        hud_button("Pause", narrow(rect((1, 1), pos=(-52, -52), size=(80, 80)), (1, 1), pos=(-47, -52), size=(74, 74)),
                   "II", "Pause", actions=["Pause"], label_size=34),
        nitro,
        tilt_layout, button_layout] + fire)


def menu_button(name, r, label, arg, color, shortcuts=(), actions=()):
    return widget(name, r, image(color, 0.95),
                  {"type": "Button", "target": "/HudController:Zub_IngameUiControl", "operation": "OnButtonClick",
                   "argument": arg, "shortcuts": list(shortcuts), "actions": list(actions), "normalColor": list(color),
                   "pressedColor": [min(1, c + 0.3) for c in color]},
                  children=[widget("Label", fill(), text(label, 36))])


def pause_menu():
    settings = menu_button("Settings", rect((0.5, 0.5), pos=(0, -25), size=(360, 88)), "SETTINGS", "Settings",
                           (0.3, 0.32, 0.38))
    settings["components"][2].update({"target": "/Canvas/SettingsPanel:SettingsMenu", "operation": "OnButtonClick"})
    return widget("PauseMenu", fill(), image(INK, 0.7, ""), active=False, children=[
        widget("Title", rect((0.5, 0.5), pos=(0, 200), size=(600, 90)), text("PAUSED", 72)),
        # The key that paused resumes (Escape does as the back key, through the HUD controller).
        menu_button("Resume", rect((0.5, 0.5), pos=(0, 80), size=(360, 88)), "RESUME", "Resume", (0.15, 0.55, 0.25),
                    actions=["Pause"]),
        settings,
        menu_button("Home", rect((0.5, 0.5), pos=(0, -130), size=(360, 88)), "MENU", "Home", (0.3, 0.32, 0.38)),
        # Above the banner's strip along the bottom edge, which the pause shows.
        widget("Hint", rect((0.5, 0), pos=(0, 100), size=(900, 40)), *key_caption("{Pause} or Escape resumes",
                                                                                   touch="Tap RESUME to drive on"),
               text("P or Escape resumes", 24, (0.85, 0.85, 0.85), bold=False))])


def game_end_menu():
    rows = []
    for i, (caption, name) in enumerate((("KILLS", "Kills"), ("CASH", "Cash"), ("DISTANCE", "Distance"), ("BEST", "Best"))):
        y = 95 - i * 62
        # Rows span the panel less its margins, so they narrow with it.
        rows.append(widget(name + "Row", rect((0, 0.5), (1, 0.5), pos=(0, y), size=(-80, 54)), image(INK, 0.55), children=[
            widget("Caption", rect((0, 0), (0.5, 1), pos=(24, 0)), text(caption, 30, (0.8, 0.85, 0.9), align="left", shrink=20)),
            widget("Value", rect((0.5, 0), (1, 1), pos=(-24, 0)),
                   text("0", 38, AMBER if name == "Best" else WHITE, align="right", shrink=22))]))
    return widget("GameEndMenu", fill(), image(INK, 0.72, ""), {
        "type": "GameEnd", "finalCoins": "/Canvas/GameEndMenu/Panel/KillsRow/Value:Text",
        "finalScore": "/Canvas/GameEndMenu/Panel/CashRow/Value:Text",
        "finalDistance": "/Canvas/GameEndMenu/Panel/DistanceRow/Value:Text",
        "bestDistance": "/Canvas/GameEndMenu/Panel/BestRow/Value:Text",
        "buttonGroup": "/Canvas/GameEndMenu/Panel/Buttons", "newSticker": "/Canvas/GameEndMenu/Panel/NewBest"},
        active=False, children=[
            widget("Panel", narrow(rect((0.5, 0.5), size=(640, 480)), (0.5, 0.5), size=(600, 480)),
                   image(PANEL, 0.9), children=[
                widget("Title", rect((0.5, 1), pos=(0, -52), size=(560, 80)), text("WRECKED!", 60, DANGER, shrink=40)),
                *rows,
                # The buttons and the sticker show when the rows have counted up (GameEnd).
                widget("Buttons", fill(), active=False, children=[
                    # Left without the mouse: Enter or the gamepad's A plays again.
                    menu_button("PlayAgain", rect((0.5, 0), pos=(-140, 70), size=(250, 90)), "AGAIN", "PlayAgain",
                                (0.15, 0.55, 0.25), ["Return", "Keypad Enter", "Gamepad A"]),
                    menu_button("Home", rect((0.5, 0), pos=(140, 70), size=(250, 90)), "MENU", "Home", (0.3, 0.32, 0.38))]),
                # A tab on the panel's top edge, clear of the title.
                widget("NewBest", rect((1, 1), pos=(-20, 6), size=(210, 48), pivot=(1, 0)), image(AMBER, 1.0),
                       active=False, children=[
                    widget("Label", fill(), text("NEW BEST!", 28, INK, outline=False, shrink=18))])])])


def tutorial_info():
    # What a player takes in at a glance: a word or two a line, the key drawn beside each.
    # Played by touch, the box names the buttons on the screen instead.
    lines = [("{SteerLeft}  {SteerRight}", "\u2190  \u2192", "STEER  (or tilt)"),
             ("{FireFrontLeft} {FireBackLeft} {FireFrontRight} {FireBackRight}", "FRONT / BACK", "SHOOT ZOMBIES"),
             ("{Nitrous}", "N2O", "N2O BOOST")]
    kids = [widget("Title", rect((0.5, 1), pos=(0, -40), size=(520, 60)), text("GET READY", 48, AMBER, shrink=30))]
    for i, (key, touch, what) in enumerate(lines):
        kids.append(widget("Line%d" % i, rect((0.5, 1), pos=(0, -108 - i * 60), size=(500, 50)), children=[
            widget("Key", rect((0, 0.5), pos=(75, 0), size=(150, 44)), image((0.85, 0.87, 0.9), 0.95), children=[
                widget("Label", fill(), *key_caption(key, arrows=True, touch=touch),
                       text(with_default_keys(key, arrows=True), 26, INK, outline=False, shrink=16))]),
            widget("Label", rect((0, 0), (1, 1), pos=(95, 0), size=(-190, 0)), text(what, 28, align="left", shrink=18))]))
    kids.append(widget("Footer", rect((0.5, 0), pos=(0, 30), size=(500, 34)),
                       text("Dodge the cars!", 24, DANGER, bold=True, shrink=16)))
    # Upright, below the best-distance banner's band.
    return widget("TutorialInfo", narrow(rect((0.5, 1), pos=(0, -190), size=(560, 320)), (0.5, 1), pos=(0, -368),
                                         size=(560, 320)), image(PANEL, 0.75), children=kids)


def best_banner():
    # Rests at the left in the sky under the HUD's top row, above the road ahead and the front fire
    # buttons, and slides out to the right along that band.
    return widget("BestBanner", narrow(rect((0, 1), pos=(170, -154), size=(300, 44)), (0, 1), pos=(170, -175),
                                       size=(300, 48)), image(AMBER, 0.95), {
        "type": "BestDistanceUIMover", "curve": {"keys": [[0, 0.02], [1, 0.2], [2, 1]]}, "speed": 1,
        "move_delay_time": 0.6, "QuickSlideOnEnable": True, "quickSlideDistance": [-500, 0, 0]},
        children=[widget("Label", fill(), {"type": "BestDistanceLabel"}, text("BEST 0 m", 26, INK, outline=False, shrink=16))])


def canvas():
    return {"name": "Canvas", "components": [{"type": "Canvas", "referenceWidth": 1280, "referenceHeight": 720,
                                              "matchWidthOrHeight": 0.5, "safeAreaMargin": 0}],
            "children": [hud_menu(), pause_menu(), settings_panel(), game_end_menu(), tutorial_info(), best_banner(),
                         keysgen.keys_panel()]}


def settings_panel():
    # Over the pause, and back to it; the HUD controller's back key leaves it alone while it shows.
    return settingsgen.settings_panel("/Canvas/SettingsPanel", "/Canvas/PauseMenu", True)


def ads_manager():
    """The ads manager: created in the first scene and kept across every load; a later scene's copy
    removes itself. Its ids name the house-ads SDK's units (scenes/ads/house_ads.json holds the ads)."""
    return {"name": "AdsManager", "keep": True, "components": [{
        "type": "AdsManager", "sdkKey": "road-rot-house-ads",
        "moreFun": "https://play.google.com/store/apps/developer?id=Road+Rot+Games",
        "bannerPosition": "BottomCenter", "bannerUnitId": "banner-main",
        "interstitialUnitId": "interstitial-main", "rewardedUnitId": "rewarded-coins",
        "loadingInterstitialUnitId": "interstitial-loading", "splashAdAppId": "road-rot-splash",
        "coloree": {"r": 0.05, "g": 0.05, "b": 0.07, "a": 0.92}}]}


def music(tempo, key, minor, drive, seed, level, bars=8):
    """The scene's music: a loop the game writes from these numbers (MusicController)."""
    return {"name": "Music", "components": [
        {"type": "AudioSource", "group": "music"},
        {"type": "MusicController", "source": "/Music:AudioSource", "tempo": tempo, "key": key, "minor": minor,
         "drive": drive, "bars": bars, "seed": seed, "level": level}]}


def world(render_settings, *lights):
    """The scene's look: its RenderSettings (sky, ambient light, fog) and its lights."""
    return {"name": "World", "components": [dict({"type": "RenderSettings"}, **render_settings)],
            "children": list(lights)}


def driving_scene(file_name, header, look, theme, road, scenery, traps, extras=(), includes=(), controller=None,
                  far_clip=220):
    """A driving scene: every component of a run, with the level's own look (World), music, road
    segments, streamed scenery and roadside traps. Each level passes its own; the rest is shared.
    A level whose fog is short may draw less far (far_clip): what lies past its fog's end is fog."""
    entities = [
        ads_manager(),
        look,
        {"name": "GameController", "components": [dict({"type": "GameController",
            "Zombies": ["#SmartZombie"], "car": ["#EnemySedan", "#EnemyTaxi", "#EnemyTruck"],
            "NormalZombie": ["#RoadZombie"], "playerCars": ["#Vehicle0", "#Vehicle1", "#Vehicle2"],
            "hitParticles": "#Sparks", "explosionTemplate": "#Explosion"}, **(controller or {}))]},
        # Drives only with --autopilot (demo, soak and benchmark runs).
        {"name": "Autopilot", "components": [{"type": "Autopilot"}]},
        {"name": "InputController", "components": [{"type": "InputController",
            "Accelaration_Mode": "/Canvas/HudMenu/TiltLayout", "Button_mode": "/Canvas/HudMenu/ButtonLayout"}]},
        canvas(),
        {"name": "HudController", "components": [
            {"type": "Zub_IngameUiControl", "HudMenu": "/Canvas/HudMenu", "ResumeMenuParent": "/Canvas/PauseMenu",
             "GameEndMenuParent": "/Canvas/GameEndMenu",
             "ZombiekillsText": "/Canvas/HudMenu/Kills/Value:Text", "cashCountText": "/Canvas/HudMenu/Cash/Value:Text",
             "distanceCountText": "/Canvas/HudMenu/Distance/Value:Text",
             "bestDistancecount": "/Canvas/HudMenu/Best/Value:Text",
             "nitrousCount_ForButtonMode": "/Canvas/HudMenu/ButtonLayout/NitroCount:Text",
             "nitrousCount_ForAccelarationMode": "/Canvas/HudMenu/TiltLayout/NitroCount:Text",
             "playerhealthimage": "/Canvas/HudMenu/Health/Bar:Image", "killPopup": "#KillPopup",
             "biteFlash": "/Canvas/HudMenu/BiteFlash:Image"},
            {"type": "GamePlayStarter", "hud": "/Canvas/HudMenu", "tutorial_info": "/Canvas/TutorialInfo"},
            {"type": "TutorialController", "hud": "/Canvas/HudMenu", "tutorial_info": "/Canvas/TutorialInfo"}]},
        # The free hold points on the vehicle, gathered once the vehicle is in the scene.
        {"name": "HoldPoints", "components": [
            {"type": "ZombiestargetLeft"}, {"type": "ZombiestargetRight"},
            {"type": "CallOnStart", "target": "/HoldPoints:ZombiestargetLeft", "operation": "AddAllEnemies"},
            {"type": "CallOnStart", "target": "/HoldPoints:ZombiestargetRight", "operation": "AddAllEnemies"}]},
        part("CameraRig", {"type": "PlayerCamera", "offset": [0, 3.6, -7.5], "camera": "/CameraRig/Camera"},
             position=(0, 3.6, -7.5), rotation=(14, 0, 0),
             children=[part("Camera", {"type": "CameraShake", "shakeAmount": 0.35},
                            {"type": "Camera", "fieldOfView": 62, "nearClip": 0.3, "farClip": far_clip},
                            {"type": "CameraFieldOfViewChange", "SpeedtoChange": 2.5},
                            {"type": "AntiAliasing"},
                            {"type": "AudioListener"}, tag="MainCamera")]),
        {"name": "Sound", "components": [{"type": "SoundController",
            "ClickSound": "Click",
            "audioSources": ["/Sound/Pool0:AudioSource", "/Sound/Pool1:AudioSource", "/Sound/Pool2:AudioSource"],
            "ClipsName": ["Bullet1", "crash", "CarHit", "ZomieRoar", "ZomieHit", "ZomieRoar2", "Bite"],
            "Clips": ["Bullet1", "crash", "CarHit", "ZomieRoar", "ZomieHit", "ZomieRoar2", "Bite"],
            "bgSound": "/Sound/Engine:AudioSource", "Booster": "/Sound/Booster:AudioSource",
            "thisListner": "/CameraRig/Camera:AudioListener"}],
         "children": [
            {"name": "Pool0", "components": [{"type": "AudioSource"}]},
            {"name": "Pool1", "components": [{"type": "AudioSource"}]},
            {"name": "Pool2", "components": [{"type": "AudioSource"}]},
            {"name": "Engine", "components": [{"type": "AudioSource", "clip": "engine", "loop": True, "playOnAwake": True,
                                               "pitch": 1.28, "volume": 0.55, "group": "engine"}]},
            {"name": "Booster", "components": [{"type": "AudioSource", "clip": "boost", "loop": True, "playOnAwake": True,
                                                "volume": 0, "group": "engine"}]}]},
        theme,
        part("Road", children=road),
        # An endless floor under the road, so cars knocked loose land on something.
        {"name": "Ground", "tag": "Ground", "position": [0, GROUND_Y - 0.5, 50000],
         "components": [{"type": "BoxCollider", "size": [60, 1, 100000]}]},
        # Travels with the vehicle along the road, on the centre line and the road's surface.
        part("SceneryAnchor", {"type": "FollowAlong", "targetTag": "Player", "axes": [False, False, True]},
             position=(0, GROUND_Y, 0), tag="SceneryAnchor"),
        part("Scenery", children=scenery),
        traps,
        *extras,
        {"name": "Screenshots", "components": [{"type": "takeScreenShot"}]},  # G to L, with --dev
    ]
    doc = {"include": ["templates/vehicles.json", "templates/enemies.json", "templates/zombies.json",
                       "templates/effects.json", "templates/scenery.json", "templates/traps.json", *includes],
           "entities": entities}
    write(file_name, header, doc)
