#!/usr/bin/env python3
"""Writes the classic garage and its test-drive yard.

Run by tools/menugen.py (python3 tools/scenegen.py writes every scene). The garage ("Garage") is the
older 3D car-selection screen: six classic cars on a podium, paged with 3D buttons picked by the
pointer, and three lines of 3D text, under a theme of its own. Its "play" starts a test drive
("TestDrive"): the chosen car on wheel physics in a walled yard big enough to drive round for a good
while, chased by the camera, its engine note rising with its speed and its tyres squealing where
they slide and leave skid marks, stopped for good by the yard's walls. The back key (or the
on-screen button) leaves each of them.
"""
import driving
import menugen as mg
import models
import scenelib

from scenelib import AMBER, INK, PANEL, WHITE, fill, image, mesh, part, rect, text, widget

# name, paint, (width, height, length), wheel radius, wheel width, style
CARS = [
    ("Hunter", (0.24, 0.42, 0.2), (1.9, 1.25, 4.3), 0.42, 0.34, "pickup"),
    ("Eagle", (0.16, 0.32, 0.7), (1.8, 1.1, 4.2), 0.36, 0.28, "coupe"),
    ("Racer", (0.75, 0.1, 0.08), (1.85, 0.95, 4.4), 0.36, 0.3, "low"),
    ("RacerX", (0.92, 0.7, 0.08), (1.9, 0.9, 4.5), 0.37, 0.32, "spoiler"),
    ("F1Bike", (0.85, 0.85, 0.88), (1.0, 0.6, 3.8), 0.38, 0.4, "open"),
    ("Truck", (0.82, 0.8, 0.74), (2.2, 1.9, 5.4), 0.5, 0.36, "truck"),
]
WHEEL_NAMES = ["WheelFL", "WheelFR", "WheelBL", "WheelBR"]
CONCRETE = (0.42, 0.42, 0.44)


def car_look(paint, size, wheel_r, wheel_w, style):
    """The body meshes and the four wheel entities of a classic car, its front towards +z."""
    w, h, l = size
    y = wheel_r * 0.9
    if style == "open":
        body = [mesh("box", (w * 0.55, h * 0.5, l), paint, offset=(0, y + h * 0.2, 0)),
                mesh("box", (w * 1.6, 0.08, 0.5), models.GUNMETAL, offset=(0, y + 0.05, l / 2 + 0.1)),
                mesh("box", (w * 1.4, 0.08, 0.45), models.GUNMETAL, offset=(0, y + h * 0.85, -l / 2 + 0.2)),
                mesh("sphere", (0.36, 0.36, 0.36), (0.9, 0.25, 0.1), offset=(0, y + h * 0.75, -0.2))]
        wx = w * 0.8
    else:
        low = style in ("low", "spoiler")
        body = [mesh("box", (w, h * 0.5, l), paint, offset=(0, y + h * 0.25, 0)),
                mesh("box", (w * 0.98, 0.1, l * 0.98), (0.1, 0.1, 0.1), offset=(0, y - 0.02, 0))]
        if style == "truck":
            body += [mesh("box", (w, h * 0.5, l * 0.3), paint, offset=(0, y + h * 0.72, l * 0.33)),
                     mesh("box", (w * 0.9, h * 0.22, 0.05), models.GLASS, offset=(0, y + h * 0.8, l * 0.48 + 0.01)),
                     mesh("box", (w * 1.02, h * 0.6, l * 0.6), (0.55, 0.3, 0.12), offset=(0, y + h * 0.78, -l * 0.18))]
        elif style == "pickup":
            body += [mesh("box", (w * 0.9, h * 0.42, l * 0.38), paint, offset=(0, y + h * 0.7, l * 0.08)),
                     mesh("box", (w * 0.84, h * 0.3, 0.05), models.GLASS, offset=(0, y + h * 0.72, l * 0.27 + 0.01)),
                     mesh("box", (w, 0.3, l * 0.36), (0.15, 0.15, 0.16), offset=(0, y + h * 0.55, -l * 0.3))]
        else:
            cab_h = h * (0.32 if low else 0.42)
            body += [mesh("box", (w * 0.84, cab_h, l * 0.42), paint, offset=(0, y + h * 0.5 + cab_h / 2, -l * 0.06)),
                     mesh("box", (w * 0.8, cab_h * 0.8, 0.05), models.GLASS,
                          offset=(0, y + h * 0.5 + cab_h / 2, l * 0.15 + 0.01)),
                     mesh("box", (w * 0.86, cab_h * 0.7, l * 0.36), models.GLASS, offset=(0, y + h * 0.5 + cab_h / 2, -l * 0.06))]
            if style == "spoiler":
                body += [mesh("box", (w, 0.06, 0.4), INK, offset=(0, y + h * 0.95, -l / 2 + 0.2)),
                         mesh("box", (0.08, 0.3, 0.2), INK, offset=(-w * 0.35, y + h * 0.8, -l / 2 + 0.2)),
                         mesh("box", (0.08, 0.3, 0.2), INK, offset=(w * 0.35, y + h * 0.8, -l / 2 + 0.2))]
            body.append(mesh("box", (w * 0.3, 0.02, l * 0.9), WHITE, offset=(0, y + h * 0.5 + 0.01, 0)))
        wx = w / 2
    wz = l / 2 - max(0.7, wheel_r * 1.7)
    places = [(-wx, wz), (wx, wz), (-wx, -wz), (wx, -wz)]
    wheels = [models.wheel(n, x, wheel_r, z, wheel_r, wheel_w) for n, (x, z) in zip(WHEEL_NAMES, places)]
    lights = models.headlights(w, y + h * 0.3, l / 2 + 0.01) + models.taillights(w, y + h * 0.3, -l / 2 - 0.01)
    return body, wheels, lights, places


# --- the garage ------------------------------------------------------------------------------------

def showroom_car(index):
    """A classic car on show: its wheels spin in place, whatever it does."""
    name, paint, size, r, ww, style = CARS[index]
    body, wheels, lights, _ = car_look(paint, size, r, ww, style)
    path = "/Showroom/Podium/Cars/Car%d/" % index
    spin = {"type": "RotationTyre", "Front": path + "WheelFL", "Rear": path + "WheelBL",
            "L_REAR": path + "WheelFR", "RR": path + "WheelBR"}
    # The front quarter turned to the camera.
    return part("Car%d" % index, spin, *body, rotation=(0, 205, 0), position=(0, 0.25, 0), active=(index == 0),
                children=wheels + lights)


def button3d(name, position, label, size=(1.6, 0.7, 0.3), color=mg.STEEL, active=None):
    """A 3D button: a plate the pointer's ray can hit (its collider, named as the screen knows it)
    and a label in front of it."""
    return part(name, {"type": "BoxCollider", "size": list(size)},
                mesh("box", size, color, texture="noise", tiling=[2, 1, 0]), position=position, active=active,
                children=[part("Label", {"type": "TextMesh", "text": label, "characterSize": 0.34,
                                         "color": list(WHITE), "bold": True}, position=(0, 0, -size[2] / 2 - 0.02))])


def text3d(name, position, size, color):
    return part(name, {"type": "TextMesh", "text": "", "characterSize": size, "color": list(color), "bold": True},
                position=position)


def showroom():
    lamp = {"type": "Light", "lightType": "point", "color": [1, 0.9, 0.75], "intensity": 2.4, "range": 14}
    podium = part("Podium", mesh("cylinder", (7.4, 0.25, 7.4), (0.2, 0.2, 0.22), offset=(0, 0.125, 0)),
                  mesh("cylinder", (7.6, 0.1, 7.6), AMBER, offset=(0, 0.05, 0), emission=0.25),
                  position=(0, 0, 3), children=[part("Cars", children=[showroom_car(i) for i in range(len(CARS))])])
    return part("Showroom", children=[
        part("Floor", {"type": "BoxCollider", "size": [30, 0.2, 30], "center": [0, -0.1, 0]},
             mesh("plane", (30, 1, 30), (0.34, 0.34, 0.36)), position=(0, 0, 4)),
        part("Back", mesh("box", (22, 7, 0.3), mg.WALL, offset=(0, 3.5, 0), texture="brick", tiling=[8, 3, 0]),
             position=(0, 0, 10)),
        part("Left", mesh("box", (0.3, 7, 20), mg.WALL, offset=(0, 3.5, 0)), position=(-10, 0, 2)),
        part("Right", mesh("box", (0.3, 7, 20), mg.WALL, offset=(0, 3.5, 0)), position=(10, 0, 2)),
        part("Ceiling", mesh("box", (22, 0.3, 22), (0.2, 0.2, 0.21)), position=(0, 7, 2)),
        part("Banner", mesh("box", (9, 1.1, 0.1), (0.12, 0.12, 0.14), emission=0.1), position=(0, 5.4, 9.8),
             children=[part("Letters", {"type": "TextMesh", "text": "CLASSIC GARAGE", "characterSize": 0.62,
                                        "color": list(AMBER), "bold": True}, position=(0, 0, -0.1))]),
        part("LampA", mesh("box", (2.4, 0.08, 0.3), (1, 0.95, 0.8), emission=1.0, shadeless=True), dict(lamp),
             position=(-2.5, 6.2, 2)),
        part("LampB", mesh("box", (2.4, 0.08, 0.3), (1, 0.95, 0.8), emission=1.0, shadeless=True),
             dict(lamp, intensity=1.6), position=(2.5, 6.2, 5)),
        podium])


def selection():
    """The screen itself, with its 3D buttons and texts: hidden by "play" as the test drive loads."""
    buttons = "/Selection/"
    return part("Selection", {
        "type": "carSelection", "uiCamera": "/Camera:Camera",
        "buttonRenders": [buttons + "next:MeshRenderer", buttons + "previous:MeshRenderer",
                          buttons + "Buy/play:MeshRenderer", buttons + "Buy/buycar:MeshRenderer",
                          buttons + "wwq:MeshRenderer"],
        "buttonTexture": ["noise", "stripes"],
        "buyButton": buttons + "Buy/buycar", "playButton": buttons + "Buy/play",
        "buyPopUp": "/Canvas/BuyPopUp", "InAPPMenu": "/Canvas/CoinShop", "loadingLevelObj": "/Loading",
        "carMeshObjs": ["/Showroom/Podium/Cars/Car%d" % i for i in range(len(CARS))],
        "headingText": buttons + "Heading:TextMesh", "carSpeedDisplayText": buttons + "Speed:TextMesh",
        "carPriceDisplayText": buttons + "Price:TextMesh"}, children=[
        text3d("Heading", (0, 3.6, 4.6), 0.55, AMBER),
        text3d("Speed", (0, 3.0, 4.6), 0.36, WHITE),
        text3d("Price", (0, 2.55, 4.6), 0.36, WHITE),
        button3d("previous", (-3.1, 0.9, -0.6), "< PREV", size=(1.7, 0.75, 0.3)),
        button3d("next", (3.1, 0.9, -0.6), "NEXT >", size=(1.7, 0.75, 0.3)),
        part("Buy", position=(0, 0.55, -1.0), children=[
            button3d("play", (0, 0, 0), "TEST DRIVE", size=(2.4, 0.75, 0.3), color=mg.GREEN),
            button3d("buycar", (0, 0, 0), "BUY", size=(2.4, 0.75, 0.3), color=mg.BLUE, active=False)]),
        # A horn by the podium: it only changes its look while pressed.
        button3d("wwq", (-2.3, 0.3, -2.0), "HONK", size=(1.1, 0.5, 0.3), color=(0.5, 0.2, 0.2))])


def notice(name, heading, body, close_label):
    """A pop-up over the garage: a dimmer, a card and a button that closes it again."""
    path = "/Canvas/" + name
    close = {"type": "Zub_Event", "action": "Deactivate", "target": path, "repeatTrigger": True}
    return widget(name, fill(), close, mg.pop_up_of(path + "/Card/Close"), active=False, children=[
        mg.dimmer(),
        widget("Card", rect((0.5, 0.5), size=(620, 400)), image(PANEL, 0.95), children=[
            widget("Title", rect((0.5, 1), pos=(0, -60), size=(580, 70)), text(heading, 44, AMBER)),
            widget("Body", rect((0.5, 0.5), pos=(0, 20), size=(540, 130)),
                   text(body, 26, WHITE, bold=False, outline=False)),
            mg.button("Close", rect((0.5, 0), pos=(0, 70), size=(260, 84)), close_label, path + ":Zub_Event",
                      "DoActivateTrigger", color=mg.GREEN, size=34)])])


def garage_canvas():
    back = dict({"type": "Button", "target": "/Leave:SceneLink", "operation": "Load", "focusable": False},
                **mg.TINTS)
    return mg.canvas([
        widget("Hint", rect((0.5, 0), pos=(0, 40), size=(680, 40)),
               text("Tap the arrows to look round the classic cars", 22, mg.DIM, bold=False)),
        notice("BuyPopUp", "CLASSIC CAR", "You have the coins for this one. Classic cars are not sold yet: come "
               "back after the next delivery.", "OK"),
        notice("CoinShop", "COIN SHOP", "Not enough coins for this classic yet. Every run on the road adds its "
               "cash to your wallet.", "OK"),
        widget("TopBar", fill(), children=[
            widget("BackButton", rect((0, 1), pos=(90, -50), size=(150, 70)), image(PANEL, 0.85), back, children=[
                widget("Arrow", rect((0, 0.5), pos=(34, 0), size=(36, 36)), image(WHITE, 1.0, "arrowLeft")),
                widget("Label", rect((0, 0), (1, 1), pos=(22, 0)), text("BACK", 26))]),
            widget("Coins", rect((1, 1), pos=(-125, -50), size=(220, 70)), image(PANEL, 0.85), children=[
                widget("Coin", rect((0, 0.5), pos=(38, 0), size=(44, 44)), image(AMBER, 1.0, "circle"), children=[
                    widget("Mark", fill(), text("$", 26, INK, outline=False))]),
                widget("Count", rect((0, 0), (1, 1), pos=(24, 0), size=(-70, 0)),
                       text("0", 34, WHITE, align="right"))])])])


def garage_scene():
    entities = [
        mg.ads_manager(),
        {"name": "World", "components": [
            {"type": "RenderSettings", "ambientColor": [0.34, 0.32, 0.32], "fog": False,
             "skyTop": [0.1, 0.1, 0.12], "skyHorizon": [0.2, 0.2, 0.22], "groundColor": [0.2, 0.2, 0.2],
             # Behind the menus: drawn at half size, stretched over the window.
             "backdropScale": 0.5}],
         "children": [part("Key", {"type": "Light", "lightType": "directional", "color": [1, 0.92, 0.8],
                                   "intensity": 0.75}, rotation=(50, 20, 0))]},
        showroom(),
        selection(),
        # Looking at the podium from the front; on a narrow screen the view widens to keep the
        # buttons in it.
        part("Camera", {"type": "Camera", "fieldOfView": 48, "minHorizontalFieldOfView": 66, "nearClip": 0.2,
                        "farClip": 60, "clearFlags": "color", "clearColor": [0.1, 0.1, 0.12]},
             {"type": "AudioListener"}, position=(0, 3.4, -7.6), rotation=(14, 0, 0), tag="MainCamera"),
        mg.sound("/Camera"),
        # The garage's theme: the menu's mood, a little brighter, with more drive.
        driving.music(tempo=108, key=43, minor=True, drive=40, seed=5, level=0.45),
        garage_canvas(),
        {"name": "Wallet", "components": [{"type": "TotalCoins", "InnAppMenuParent": "/Canvas/CoinShop",
                                           "ByPopupMenuParent": "/Canvas/BuyPopUp",
                                           "TotalCoinstext": "/Canvas/TopBar/Coins/Count:Text"}]},
        # The back key closes an open pop-up first, then returns to the menu.
        {"name": "Leave", "components": [{"type": "SceneLink", "sceneName": "Mainmenu", "onBackKey": True,
                                          "closeFirst": ["/Canvas/BuyPopUp", "/Canvas/CoinShop"]}]},
        {"name": "Loading", "active": False, "components": [
            {"type": "SceneLink", "sceneName": "TestDrive", "loadOnEnable": True}]},
        {"name": "Screenshots", "components": [{"type": "takeScreenShot"}]},
    ]
    mg.write("Garage.json", "The classic garage: the 3D car-selection screen and its six cars.",
             {"entities": entities})


# --- the test drive --------------------------------------------------------------------------------

# Inside the walls, both ways: the fastest car takes some 20 s to cross it flat out, so a drive is a
# drive and not a dash into the first wall.
YARD = 300.0


def skid_templates():
    scenelib.write("templates/testdrive.json", "The test drive's skid mark.", {"templates": [
        {"name": "SkidMark", "components": [
            {"type": "TrailRenderer", "width": 0.3, "time": 600, "color": [0.04, 0.04, 0.04]},
            {"type": "SkidTrail", "persistTime": 6, "fadeDuration": 3}]}]})


def yard_car(index):
    """A classic car on wheel physics: four wheel colliders carry it, its tyres follow them."""
    name, paint, size, r, ww, style = CARS[index]
    w, h, l = size
    body, wheels, lights, places = car_look(paint, size, r, ww, style)
    path = "/Cars/Car%d/" % index
    # Fixed 0.1 above the tyres' centres; at rest the springs hang the tyres 0.3 below that.
    suspension = [part("Susp%d" % i, {"type": "WheelCollider", "radius": r, "suspensionDistance": 0.3,
                                       "suspensionTravel": 0.25, "suspensionStiffness": 32,
                                       "suspensionCompression": 3.2, "suspensionRelaxation": 3.6,
                                       "frictionSlip": 1.1, "rollInfluence": 0.05},
                       position=(x, r + 0.1, z)) for i, (x, z) in enumerate(places)]
    # Below the body, so it leans into turns without rolling over.
    mass = [part("Mass", position=(0, r * 0.5, 0.1))]
    car = {"type": "Car", "maxTorque": 260 + 60 * (index == 5), "speedLimit": 11 + index * 0.8, "start": 34,
           "End": 12, "centerOfMass": path + "Mass",
           "steerCurve": {"keys": [[0, 0, 0, 0], [14, 1, 0, 0]]},
           "wheelColliders": [path + "Susp%d:WheelCollider" % i for i in range(4)],
           "tireMeshes": [path + n for n in WHEEL_NAMES]}
    skids = {"type": "SkidMarkEmitter", "wheels": [path + "Susp%d:WheelCollider" % i for i in range(4)],
             "skidMark": "#SkidMark", "threshold": 0.12, "squeal": "/Sound/Skid:AudioSource", "squealVolume": 0.7}
    return part("Car%d" % index, {"type": "Rigidbody", "mass": 700 + 500 * (index == 5), "angularDrag": 0.3},
                {"type": "BoxCollider", "size": [w, h * 0.8, l], "center": [0, r * 0.9 + h * 0.4, 0]},
                {"type": "BlobShadow", "radius": w * 0.75, "length": l * 0.55, "strength": 0.5},
                car, skids, *body, position=(0, 0.4, -YARD / 2 + 6), active=False,
                children=wheels + lights + suspension + mass)


def yard():
    half = YARD / 2
    walls = []
    for name, pos, size in (("North", (0, 0.6, half + 0.4), (YARD + 1.6, 1.2, 0.8)),
                            ("South", (0, 0.6, -half - 0.4), (YARD + 1.6, 1.2, 0.8)),
                            ("East", (half + 0.4, 0.6, 0), (0.8, 1.2, YARD)),
                            ("West", (-half - 0.4, 0.6, 0), (0.8, 1.2, YARD))):
        walls.append(part(name, {"type": "BoxCollider", "size": list(size)},
                          mesh("box", size, (0.75, 0.7, 0.62), texture="stripes", tiling=[(size[0] + size[2]) / 3, 1, 0]),
                          position=pos, tag="WorldBounds"))
    # Slaloms of cones across the yard, something to steer round.
    spots = [(-6, -4), (-3, 2), (0, 8), (4, 1), (7, -5), (-8, 9), (9, 9)]
    for row, z in enumerate(range(-100, 121, 40)):
        for k in range(5):
            spots.append(((k - 2) * 9 + (4 if row % 2 else -4), z))
    cones = [part("Cone%d" % i, mesh("cylinder", (0.4, 0.7, 0.4), (1, 0.45, 0.1), offset=(0, 0.35, 0)),
                  mesh("box", (0.55, 0.05, 0.55), (0.1, 0.1, 0.1), offset=(0, 0.025, 0)), position=(x, 0, z))
             for i, (x, z) in enumerate(spots)]
    ground = part("Ground", {"type": "BoxCollider", "size": [YARD + 20, 1, YARD + 20], "center": [0, -0.5, 0]},
                  mesh("plane", (YARD + 40, 1, YARD + 40), (0.42, 0.42, 0.4), texture="asphalt",
                       tiling=[(YARD + 40) / 4, (YARD + 40) / 4, 0]))
    marks = [part("Bay%d" % i, mesh("plane", (0.2, 1, YARD - 4), (0.9, 0.9, 0.85), emission=0.05),
                  position=(x, 0.01, 0)) for i, x in enumerate((-6, 6, -40, 40))]
    # The walls, ground and marks never move: one batch draws them.
    return part("Yard", {"type": "MeshCombiner"}, children=[ground] + walls + marks + cones)


def yard_sound():
    """The yard's sound: the click pool, the car's engine note (its pitch follows the car's speed)
    and the squeal of its tyres (as loud as they slide)."""
    return {"name": "Sound", "components": [{"type": "SoundController", "ClickSound": "Click",
                                             "audioSources": ["/Sound/Pool%d:AudioSource" % i for i in range(3)],
                                             "bgSound": "/Sound/Engine:AudioSource",
                                             "thisListner": "/Camera:AudioListener"}],
            "children": [{"name": "Pool%d" % i, "components": [{"type": "AudioSource"}]} for i in range(3)] + [
                {"name": "Engine", "components": [{"type": "AudioSource", "clip": "engine", "loop": True,
                                                   "playOnAwake": True, "pitch": 0.75, "volume": 0.5,
                                                   "group": "engine"}]},
                {"name": "Skid", "components": [{"type": "AudioSource", "clip": "skid", "loop": True,
                                                 "playOnAwake": True, "volume": 0}]}]}


def test_drive_scene():
    back = dict({"type": "Button", "target": "/Leave:SceneLink", "operation": "Load", "focusable": False},
                **mg.TINTS)
    again = dict({"type": "Button", "target": "/Again:SceneLink", "operation": "Load", "focusable": False},
                 **mg.TINTS)
    entities = [
        mg.ads_manager(),
        {"name": "World", "components": [
            {"type": "RenderSettings", "ambientColor": [0.45, 0.46, 0.5], "fogColor": [0.7, 0.74, 0.8],
             "fogStart": 90, "fogEnd": 250, "skyTop": [0.35, 0.5, 0.75], "skyHorizon": [0.78, 0.8, 0.84],
             "groundColor": [0.3, 0.32, 0.3]}],
         "children": [part("Sun", {"type": "Light", "lightType": "directional", "color": [1, 0.95, 0.85],
                                   "intensity": 1.1}, rotation=(55, -30, 0))]},
        yard(),
        part("Cars", {"type": "TestDrive", "cars": ["/Cars/Car%d" % i for i in range(len(CARS))],
                      "chaseCamera": "/Camera", "chaseDistance": 8.5, "chaseHeight": 3.4, "chaseLookAhead": 5,
                      "chaseSharpness": 3.5},
             children=[yard_car(i) for i in range(len(CARS))]),
        # Behind the car and above it, turning with it (TestDrive chases it).
        part("Camera", {"type": "Camera", "fieldOfView": 55, "minHorizontalFieldOfView": 60, "nearClip": 0.3,
                        "farClip": 260, "clearFlags": "skybox"},
             {"type": "AudioListener"}, {"type": "AntiAliasing"}, position=(0, 4, -YARD / 2 - 3),
             rotation=(14, 0, 0), tag="MainCamera"),
        yard_sound(),
        # The yard's theme: quicker than the garage's, in a major key.
        driving.music(tempo=124, key=45, minor=False, drive=60, seed=9, level=0.35),
        mg.canvas([
            widget("Hint", rect((0.5, 0), pos=(0, 40), size=(680, 40)),
                   text("Tilt (or Left / Right) to steer - the walls stop you for good", 22, mg.DIM, bold=False)),
            widget("TopBar", fill(), children=[
                widget("Garage", rect((0, 1), pos=(110, -50), size=(190, 70)), image(PANEL, 0.85), back, children=[
                    widget("Arrow", rect((0, 0.5), pos=(34, 0), size=(36, 36)), image(WHITE, 1.0, "arrowLeft")),
                    widget("Label", rect((0, 0), (1, 1), pos=(28, 0)), text("GARAGE", 26))]),
                widget("Again", rect((1, 1), pos=(-130, -50), size=(230, 70)), image(mg.GREEN, 0.9), again,
                       children=[widget("Label", fill(), text("DRIVE AGAIN", 26))])])]),
        {"name": "Leave", "components": [{"type": "SceneLink", "sceneName": "Garage", "onBackKey": True}]},
        {"name": "Again", "components": [{"type": "SceneLink", "sceneName": "TestDrive"}]},
        {"name": "Screenshots", "components": [{"type": "takeScreenShot"}]},
    ]
    mg.write("TestDrive.json", "The test drive: a classic car on wheel physics in a walled yard.",
             {"include": ["templates/testdrive.json"], "entities": entities})


def main():
    garage_scene()
    skid_templates()
    test_drive_scene()


if __name__ == "__main__":
    scenelib.cli()
    main()
