#!/usr/bin/env python3
"""Writes the driving scene's data: the scene file and its template files under scenes/ (and, through
tools/menugen.py, the scenes around the run).

The low-poly models (vehicles, enemy cars, zombies, roadside scenery) are built here from
primitives, so that their proportions, colours and attachment points stay consistent. Edit this
file and run it again (python3 tools/scenegen.py); the JSON it writes is what the game loads, and
tools/scenecheck checks it as part of ./test.
"""
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
SCENES = os.path.join(HERE, "..", "scenes")

GROUND_Y = -0.45  # the road surface; the vehicle's root rides at -0.443
ZOMBIE_Y = -0.406


def mesh(shape, size=(1, 1, 1), color=(0.8, 0.8, 0.8), offset=(0, 0, 0), rotation=None, **extra):
    m = {"type": "MeshRenderer", "shape": shape, "size": list(size), "color": list(color), "offset": list(offset)}
    if rotation:
        m["rotation"] = list(rotation)
    m.update(extra)
    return m


def part(name, *components, position=(0, 0, 0), rotation=None, children=None, tag=None, active=None):
    e = {"name": name, "position": list(position)}
    if rotation:
        e["rotation"] = list(rotation)
    if tag:
        e["tag"] = tag
    if active is not None:
        e["active"] = active
    if components:
        e["components"] = list(components)
    if children:
        e["children"] = children
    return e


def write(path, header, doc):
    with open(os.path.join(SCENES, path), "w") as f:
        f.write("// " + header + "\n// Written by tools/scenegen.py: edit that and run it again.\n")
        f.write(json.dumps(doc, indent=1))
        f.write("\n")


# --- shared pieces -------------------------------------------------------------------------------

TYRE = (0.08, 0.08, 0.09)
RIM = (0.7, 0.7, 0.72)
GLASS = (0.12, 0.16, 0.2)
CHROME = (0.75, 0.75, 0.78)
GUNMETAL = (0.22, 0.23, 0.25)


def wheel(name, x, y, z, radius, width):
    # The wheel's entity spins about its own x axis; the cylinder inside lies along x.
    return part(name,
                mesh("cylinder", (radius * 2, width, radius * 2), TYRE, rotation=(0, 0, 90)),
                position=(x, y, z),
                children=[part("Rim", mesh("cylinder", (radius * 1.1, width + 0.02, radius * 1.1), RIM, rotation=(0, 0, 90)))])


def headlights(w, y, z):
    return [part("HeadlightL", mesh("box", (0.3, 0.14, 0.05), (1, 0.95, 0.75), emission=0.9), position=(-w / 2 + 0.25, y, z)),
            part("HeadlightR", mesh("box", (0.3, 0.14, 0.05), (1, 0.95, 0.75), emission=0.9), position=(w / 2 - 0.25, y, z))]


def taillights(w, y, z):
    return [part("TailL", mesh("box", (0.28, 0.12, 0.05), (0.9, 0.05, 0.05), emission=0.7), position=(-w / 2 + 0.22, y, z)),
            part("TailR", mesh("box", (0.28, 0.12, 0.05), (0.9, 0.05, 0.05), emission=0.7), position=(w / 2 - 0.22, y, z))]


def gun(name, x, y, z, side):
    # A roof gun pointing out to its flank; its mount point sits at the muzzle.
    sx = -1 if side == "left" else 1
    flash = part("Flash", {"type": "ParticleEmitter", "emit": False, "rate": 60, "lifetime": 0.07, "speed": 6,
                           "spread": 12, "size": 0.35, "sizeEnd": 0.1, "colorStart": [1, 0.85, 0.3],
                           "colorEnd": [1, 0.3, 0.05], "additive": True},
                 position=(sx * 0.75, 0, 0), rotation=(0, 90 * sx, 0))
    return part(name,
                mesh("box", (0.3, 0.22, 0.34), GUNMETAL),
                mesh("cylinder", (0.09, 0.7, 0.09), (0.1, 0.1, 0.1), offset=(sx * 0.45, 0.02, 0), rotation=(0, 0, 90)),
                position=(x, y, z), children=[flash, part("Muzzle", position=(sx * 0.8, 0.02, 0))])


# --- animation ------------------------------------------------------------------------------------

def clip(name, length, loop, target, times, positions=None, rotations=None, scales=None):
    c = {"type": "AnimClip", "clipName": name, "length": length, "loop": loop, "target": target, "times": times}
    if positions:
        c["positions"] = [list(p) for p in positions]
    if rotations:
        c["rotations"] = [list(r) for r in rotations]
    if scales:
        c["scales"] = [list(x) for x in scales]
    return c


def animator(states, default, transitions):
    """transitions: (from, to, bool or None, value, trigger or None, blend)"""
    return {"type": "Animator", "states": states, "defaultState": default,
            "transitionFrom": [t[0] for t in transitions], "transitionTo": [t[1] for t in transitions],
            "transitionBool": [t[2] or "" for t in transitions], "transitionBoolValue": [t[3] for t in transitions],
            "transitionTrigger": [t[4] or "" for t in transitions], "transitionBlend": [t[5] for t in transitions]}


def zombie_animation():
    # The figure's parts at rest: legs at (+-0.12, 0.85), torso at 0.85, arms on the torso.
    legs = lambda name, length, swing: [
        clip(name, length, True, "LegL", [0, length / 2, length], rotations=[(swing, 0, 0), (-swing, 0, 0), (swing, 0, 0)]),
        clip(name, length, True, "LegR", [0, length / 2, length], rotations=[(-swing, 0, 0), (swing, 0, 0), (-swing, 0, 0)])]
    comps = [animator(["Idle", "Walk", "Run", "Attack", "Dead"], "Idle", [
        ("*", "Dead", "death", True, None, 0.1),
        ("*", "Attack", "Attack", True, None, 0.15),
        ("Idle", "Run", "Run", True, None, 0.15), ("Walk", "Run", "Run", True, None, 0.2),
        ("Idle", "Walk", "Walk", True, None, 0.2),
        ("Run", "Idle", "Run", False, None, 0.1), ("Walk", "Idle", "Walk", False, None, 0.2)])]
    comps += [clip("Idle", 2.0, True, "Torso", [0, 1, 2], rotations=[(4, 0, 3), (6, 0, -3), (4, 0, 3)]),
              clip("Idle", 2.0, True, "Torso/Head", [0, 1, 2], rotations=[(0, -10, 8), (5, 10, -8), (0, -10, 8)])]
    comps += legs("Walk", 1.3, 22)
    comps += [clip("Walk", 1.3, True, "Torso", [0, 0.65, 1.3], rotations=[(10, 0, 5), (12, 0, -5), (10, 0, 5)]),
              clip("Walk", 1.3, True, "Torso/Head", [0, 0.65, 1.3], rotations=[(-5, 0, 12), (-5, 0, -12), (-5, 0, 12)])]
    comps += legs("Run", 0.55, 45)
    comps += [clip("Run", 0.55, True, "Torso", [0, 0.275, 0.55], rotations=[(25, 6, 0), (28, -6, 0), (25, 6, 0)]),
              clip("Run", 0.55, True, "Torso/ArmL", [0, 0.275, 0.55], rotations=[(-20, 0, 0), (30, 0, 0), (-20, 0, 0)]),
              clip("Run", 0.55, True, "Torso/ArmR", [0, 0.275, 0.55], rotations=[(30, 0, 0), (-20, 0, 0), (30, 0, 0)])]
    comps += [clip("Attack", 0.4, True, "Torso/ArmL", [0, 0.2, 0.4], rotations=[(-60, 20, 0), (20, 0, 0), (-60, 20, 0)]),
              clip("Attack", 0.4, True, "Torso/ArmR", [0, 0.2, 0.4], rotations=[(20, 0, 0), (-60, -20, 0), (20, 0, 0)]),
              clip("Attack", 0.4, True, "Torso/Head", [0, 0.2, 0.4], rotations=[(15, 0, 10), (-10, 0, -10), (15, 0, 10)]),
              clip("Attack", 0.4, True, "Torso", [0, 0.2, 0.4], rotations=[(18, 0, 0), (8, 0, 0), (18, 0, 0)])]
    comps += [clip("Dead", 0.6, False, "", [0, 0.6], positions=[(0, 0, 0), (0, 0.15, -0.6)],
                   rotations=[(0, 0, 0), (-88, 0, 10)]),
              clip("Dead", 0.6, False, "Torso/ArmL", [0, 0.6], rotations=[(0, 0, 0), (-90, 30, 0)]),
              clip("Dead", 0.6, False, "Torso/ArmR", [0, 0.6], rotations=[(0, 0, 0), (-80, -30, 0)])]
    return comps


def driver_animation():
    # On the vehicle's body: the driver ducks from clinging zombies, cheers a boost, slumps in the wreck.
    comps = [animator(["Idle", "Left", "Right", "Nitro", "Dead"], "Idle", [
        ("*", "Dead", None, True, "Dead", 0.1),
        ("*", "Nitro", None, True, "Nitro", 0.1),
        ("Nitro", "Idle", None, True, None, 0.3),
        ("Idle", "Left", "Left", True, None, 0.2), ("Idle", "Right", "Right", True, None, 0.2),
        ("Left", "Idle", "Left", False, None, 0.25), ("Right", "Idle", "Right", False, None, 0.25)])]
    comps += [clip("Idle", 1.6, True, "Driver", [0, 0.8, 1.6], rotations=[(0, -4, 0), (0, 4, 0), (0, -4, 0)]),
              clip("Idle", 1.6, True, "", [0, 0.8, 1.6], rotations=[(0, 0, 0.6), (0, 0, -0.6), (0, 0, 0.6)])]
    comps += [clip("Left", 0.3, True, "Driver", [0, 0.15, 0.3], rotations=[(5, -35, 18), (8, -40, 22), (5, -35, 18)]),
              clip("Left", 0.3, True, "", [0, 0.15, 0.3], rotations=[(0, 0, 2.5), (0, 0, 3.5), (0, 0, 2.5)])]
    comps += [clip("Right", 0.3, True, "Driver", [0, 0.15, 0.3], rotations=[(5, 35, -18), (8, 40, -22), (5, 35, -18)]),
              clip("Right", 0.3, True, "", [0, 0.15, 0.3], rotations=[(0, 0, -2.5), (0, 0, -3.5), (0, 0, -2.5)])]
    comps += [clip("Nitro", 0.8, False, "Driver", [0, 0.2, 0.5, 0.8], positions=None,
                   rotations=[(0, 0, 0), (-20, 0, 0), (-25, 0, 0), (0, 0, 0)]),
              clip("Nitro", 0.8, False, "", [0, 0.15, 0.8], rotations=[(0, 0, 0), (-4, 0, 0), (0, 0, 0)])]
    comps += [clip("Dead", 0.5, False, "Driver", [0, 0.5], rotations=[(0, 0, 0), (40, 0, 25)]),
              clip("Dead", 0.5, False, "", [0, 0.5], rotations=[(0, 0, 0), (3, 0, 6)])]
    return comps


def vehicle(name, model):
    w, h, l = model["size"]
    wheel_r, wheel_w = model["wheel"]
    body_y = wheel_r * 0.9
    hx = w / 2
    roof_y = body_y + h
    body = [
        mesh("box", (w, h * 0.55, l), model["paint"], offset=(0, body_y + h * 0.275, 0)),
        mesh("box", (w * 0.98, 0.12, l * 0.98), (0.1, 0.1, 0.1), offset=(0, body_y - 0.02, 0)),
    ]
    body += model["shell"](w, h, l, body_y)
    wx = hx + wheel_w * 0.3  # the tyres stand proud of the body, so they read from behind
    wheels = [wheel("WheelFL", -wx, wheel_r, l / 2 - 0.75, wheel_r, wheel_w),
              wheel("WheelFR", wx, wheel_r, l / 2 - 0.75, wheel_r, wheel_w),
              wheel("WheelBL", -wx, wheel_r, -l / 2 + 0.75, wheel_r, wheel_w),
              wheel("WheelBR", wx, wheel_r, -l / 2 + 0.75, wheel_r, wheel_w)]
    arches = [mesh("box", (0.12, 0.22, wheel_r * 2.6), (0.1, 0.1, 0.1), offset=(sx * (hx + 0.02), body_y + wheel_r * 0.55, z))
              for sx in (-1, 1) for z in (l / 2 - 0.75, -l / 2 + 0.75)]
    body += arches
    driver = part("Driver",
                  mesh("box", (0.42, 0.45, 0.3), (0.25, 0.3, 0.5), offset=(0, 0.22, 0)),
                  mesh("sphere", (0.26, 0.28, 0.26), (0.95, 0.75, 0.6), offset=(0, 0.6, 0)),
                  mesh("box", (0.28, 0.08, 0.28), (0.15, 0.1, 0.05), offset=(0, 0.75, 0)),
                  position=(-0.35, body_y + h * 0.5, model["cab_z"]))
    gun_y = roof_y + 0.15
    guns = part("Guns", children=[
        gun("GunFrontLeft", -hx + 0.2, gun_y, l / 4, "left"),
        gun("GunBackLeft", -hx + 0.2, gun_y, -l / 4, "left"),
        gun("GunFrontRight", hx - 0.2, gun_y, l / 4, "right"),
        gun("GunBackRight", hx - 0.2, gun_y, -l / 4, "right")])
    holds = []
    for side, tag, sx in (("Left", "ZombiePositionLeft", -1), ("Right", "ZombiePositionRight", 1)):
        for end, z in (("Front", l / 4), ("Back", -l / 4)):
            holds.append(part("Hold" + side + end,
                              {"type": "BoxCollider", "isTrigger": True, "size": [0.6, 1.0, 0.8]},
                              position=(sx * (hx + 0.35), 0.5, z), tag=tag))
    children = [
        part("Body", *driver_animation(), *body, children=[driver] + wheels + headlights(w, body_y + h * 0.35, l / 2 + 0.01)
             + taillights(w, body_y + h * 0.4, -l / 2 - 0.01)),
        part("CamTarget", position=(0, 1.0, 0)),
        part("ZombieHolds"),
        part("SkidLeft", {"type": "TrailRenderer", "width": 0.28, "time": 1.6, "color": [0.05, 0.05, 0.05]},
             position=(-hx + 0.15, 0.02, -l / 2 + 0.75)),
        part("SkidRight", {"type": "TrailRenderer", "width": 0.28, "time": 1.6, "color": [0.05, 0.05, 0.05]},
             position=(hx - 0.15, 0.02, -l / 2 + 0.75)),
        guns,
        part("carTrigger", {"type": "BoxCollider", "isTrigger": True, "size": [w + 0.2, 1.2, 0.8]},
             position=(0, 0.6, l / 2 + 0.4)),
        # Nitrous flames out of the back, lit only while a boost runs.
        part("NitroFlames", position=(0, body_y + 0.25, -l / 2 - 0.1), children=[
            part("FlameL", {"type": "ParticleEmitter", "emit": True, "rate": 70, "lifetime": 0.25, "speed": 6,
                            "spread": 10, "size": 0.35, "sizeEnd": 0.05, "colorStart": [0.5, 0.7, 1],
                            "colorEnd": [1, 0.45, 0.1], "additive": True},
                 position=(-w / 4, 0, 0), rotation=(0, 180, 0)),
            part("FlameR", {"type": "ParticleEmitter", "emit": True, "rate": 70, "lifetime": 0.25, "speed": 6,
                            "spread": 10, "size": 0.35, "sizeEnd": 0.05, "colorStart": [0.5, 0.7, 1],
                            "colorEnd": [1, 0.45, 0.1], "additive": True},
                 position=(w / 4, 0, 0), rotation=(0, 180, 0))]),
    ] + holds
    guns_path = "Guns/"
    return {
        "name": name, "tag": "Player", "position": [0, -0.443, 0],
        "components": [
            {"type": "Rigidbody", "mass": 1200, "useGravity": False, "freezeRotation": True},
            # The body reaches down to 1.3 cm above the road, below the height zombies look along.
            {"type": "BoxCollider", "size": [w, h, l], "center": [0, h / 2 + 0.013, 0]},
            {"type": "BlobShadow", "radius": w * 0.75, "length": l * 0.55, "strength": 0.55},
            {"type": "playerCarControl", "turnSpeed": 1, "carSpeed": model["speed"], "tilt": model["tilt"],
             "limits": model["limits"],
             "wheelObjs": ["Body/WheelFL", "Body/WheelFR", "Body/WheelBL", "Body/WheelBR"],
             "wheelSpeed": model["wheelSpeed"], "steerAngle": model["steer"], "camTarget": "CamTarget",
             "skid_marks": ["SkidLeft:TrailRenderer", "SkidRight:TrailRenderer"],
             "PlayerAnim": "Body:Animator", "parent": "ZombieHolds",
             "Bullet1": "#BulletLeft", "Bullet2": "#BulletRight",
             "BulletPosition1": guns_path + "GunFrontLeft/Muzzle", "BulletPosition2": guns_path + "GunBackLeft/Muzzle",
             "BulletPosition3": guns_path + "GunFrontRight/Muzzle", "BulletPosition4": guns_path + "GunBackRight/Muzzle"},
            {"type": "carParticleController", "ObjectsToEnable": ["NitroFlames"]},
            {"type": "carMuzzleFlash", "timeToWait": 0.08,
             "frontLeft": guns_path + "GunFrontLeft/Flash:ParticleEmitter",
             "backLeft": guns_path + "GunBackLeft/Flash:ParticleEmitter",
             "FrontRight": guns_path + "GunFrontRight/Flash:ParticleEmitter",
             "backRight": guns_path + "GunBackRight/Flash:ParticleEmitter"},
        ],
        "children": children}


def pickup_shell(w, h, l, y):
    # A cab towards the front and an open bed with a roll bar at the back.
    return [mesh("box", (w * 0.92, h * 0.5, l * 0.38), (0.95, 0.5, 0.1), offset=(0, y + h * 0.78, l * 0.08)),
            mesh("box", (w * 0.86, h * 0.34, 0.05), GLASS, offset=(0, y + h * 0.8, l * 0.27 + 0.01)),
            mesh("wedge", (w * 0.92, h * 0.18, l * 0.22), (0.95, 0.5, 0.1), offset=(0, y + h * 0.62, l * 0.37)),
            mesh("box", (w, 0.1, 0.1), CHROME, offset=(0, y + h * 0.85, -l * 0.12)),
            mesh("box", (0.1, h * 0.5, 0.1), CHROME, offset=(-w / 2 + 0.1, y + h * 0.65, -l * 0.12)),
            mesh("box", (0.1, h * 0.5, 0.1), CHROME, offset=(w / 2 - 0.1, y + h * 0.65, -l * 0.12)),
            mesh("box", (w * 1.02, 0.3, 0.18), GUNMETAL, offset=(0, y + h * 0.15, l / 2 + 0.05))]


def muscle_shell(w, h, l, y):
    # Low and long: a raked windscreen, racing stripes and a rear wing.
    return [mesh("box", (w * 0.88, h * 0.42, l * 0.36), (0.75, 0.05, 0.05), offset=(0, y + h * 0.72, -l * 0.05)),
            mesh("wedge", (w * 0.86, h * 0.42, l * 0.16), GLASS, offset=(0, y + h * 0.72, l * 0.2)),
            mesh("box", (0.28, 0.02, l * 1.0), (0.95, 0.95, 0.95), offset=(-0.25, y + h * 0.56, 0)),
            mesh("box", (0.28, 0.02, l * 1.0), (0.95, 0.95, 0.95), offset=(0.25, y + h * 0.56, 0)),
            mesh("box", (w * 0.95, 0.06, 0.35), (0.1, 0.1, 0.1), offset=(0, y + h * 0.95, -l / 2 + 0.2)),
            mesh("box", (0.08, 0.3, 0.2), (0.1, 0.1, 0.1), offset=(-w / 2 + 0.2, y + h * 0.75, -l / 2 + 0.2)),
            mesh("box", (0.08, 0.3, 0.2), (0.1, 0.1, 0.1), offset=(w / 2 - 0.2, y + h * 0.75, -l / 2 + 0.2)),
            mesh("box", (0.5, 0.12, 0.6), (0.2, 0.2, 0.2), offset=(0, y + h * 0.6, l * 0.32))]


def van_shell(w, h, l, y):
    # Tall and armoured: riveted plates, a slit windscreen and a ram at the front.
    return [mesh("box", (w * 0.96, h * 0.55, l * 0.9), (0.28, 0.33, 0.22), offset=(0, y + h * 0.78, -l * 0.03), texture="stripes", tiling=[2, 1, 0]),
            mesh("box", (w * 0.8, 0.14, 0.05), GLASS, offset=(0, y + h * 0.85, l * 0.42 + 0.01)),
            mesh("box", (w * 1.04, 0.12, l * 0.8), GUNMETAL, offset=(0, y + h * 0.5, 0)),
            mesh("wedge", (w * 1.05, 0.5, 0.6), GUNMETAL, offset=(0, y + h * 0.2, l / 2 + 0.25), rotation=(0, 180, 0)),
            mesh("box", (0.12, 0.45, 0.12), CHROME, offset=(-w * 0.3, y + h * 0.28, l / 2 + 0.45)),
            mesh("box", (0.12, 0.45, 0.12), CHROME, offset=(w * 0.3, y + h * 0.28, l / 2 + 0.45))]


VEHICLES = [
    # The pickup: steady and forgiving.
    ("Vehicle0", {"size": (1.8, 1.3, 4.2), "wheel": (0.4, 0.3), "paint": (0.95, 0.5, 0.1), "shell": pickup_shell,
                  "speed": 6.0, "steer": 5.0, "tilt": 1.0, "limits": [-2.5, 2.5], "wheelSpeed": 720, "cab_z": 0.35}),
    # The muscle car: quicker and sharper.
    ("Vehicle1", {"size": (1.7, 1.1, 4.4), "wheel": (0.36, 0.32), "paint": (0.75, 0.05, 0.05), "shell": muscle_shell,
                  "speed": 7.5, "steer": 6.0, "tilt": 0.8, "limits": [-2.45, 2.45], "wheelSpeed": 900, "cab_z": -0.2}),
    # The armoured van: the fastest, wide, with heavy steering.
    ("Vehicle2", {"size": (2.0, 1.6, 4.8), "wheel": (0.45, 0.34), "paint": (0.28, 0.33, 0.22), "shell": van_shell,
                  "speed": 9.0, "steer": 6.5, "tilt": 0.6, "limits": [-2.55, 2.55], "wheelSpeed": 1080, "cab_z": 1.2}),
]


def bullet(name, side):
    return {"name": name, "tag": "Bullets", "components": [
        {"type": "Rigidbody", "isKinematic": True, "useGravity": False},
        {"type": "SphereCollider", "isTrigger": True, "radius": 0.18},
        {"type": "BulletController", "Speed": 3.0, "PresentMoveSide": side},
        mesh("capsule", (0.09, 0.12, 0.09), (1, 0.85, 0.35), rotation=(0, 0, 90), emission=1.0, shadeless=True)]}


def vehicles_file():
    templates = [vehicle(n, s) for n, s in VEHICLES]
    templates += [bullet("BulletLeft", "left"), bullet("BulletRight", "right")]
    write("templates/vehicles.json",
          "The player's vehicles, one per showroom slot (\"VehicleIndex\" 0 to 2), and their bullets. Lane limits leave\n"
          "// room, even yawed into a full turn, to pass an enemy car on the centre line.",
          {"templates": templates})


# --- enemy cars ----------------------------------------------------------------------------------

def enemy(name, size, paint, kind):
    w, h, l = size
    r = 0.38 if kind != "truck" else 0.5
    y = r * 0.9
    parts = [mesh("box", (w, h * 0.5, l), paint, offset=(0, y + h * 0.25, 0))]
    if kind == "truck":
        parts += [mesh("box", (w, h * 0.55, l * 0.3), paint, offset=(0, y + h * 0.72, l * 0.33)),
                  mesh("box", (w * 0.9, h * 0.25, 0.05), GLASS, offset=(0, y + h * 0.8, l * 0.48 + 0.01)),
                  mesh("box", (w * 1.02, h * 0.62, l * 0.62), (0.85, 0.85, 0.8), offset=(0, y + h * 0.78, -l * 0.17))]
    else:
        parts += [mesh("box", (w * 0.86, h * 0.38, l * 0.48), paint, offset=(0, y + h * 0.68, -l * 0.04)),
                  mesh("box", (w * 0.8, h * 0.3, 0.05), GLASS, offset=(0, y + h * 0.68, l * 0.2 + 0.01)),
                  mesh("box", (w * 0.88, h * 0.28, l * 0.4), GLASS, offset=(0, y + h * 0.68, -l * 0.04))]
        if kind == "taxi":
            parts.append(mesh("box", (0.5, 0.14, 0.2), (1, 0.95, 0.4), offset=(0, y + h * 0.92, -l * 0.04), emission=0.6))
    hx = w / 2
    wheels = [wheel("WheelFL", -hx, r, l / 2 - 0.8, r, 0.28), wheel("WheelFR", hx, r, l / 2 - 0.8, r, 0.28),
              wheel("WheelBL", -hx, r, -l / 2 + 0.8, r, 0.28), wheel("WheelBR", hx, r, -l / 2 + 0.8, r, 0.28)]
    # Enemy cars come towards the vehicle: their front faces -z.
    body = part("Body", *parts, rotation=(0, 180, 0),
                children=wheels + headlights(w, y + h * 0.3, l / 2 + 0.01) + taillights(w, y + h * 0.3, -l / 2 - 0.01))
    return {"name": name, "tag": "EnemyCars", "components": [
        {"type": "BoxCollider", "size": [w, h, l], "center": [0, h / 2, 0]},
        {"type": "BlobShadow", "radius": w * 0.75, "length": l * 0.55, "strength": 0.5, "groundY": GROUND_Y}],
        "children": [body, {"name": "DamageZone", "tag": "Damagecars", "components": [
            {"type": "BoxCollider", "isTrigger": True, "size": [w + 1.6, h, l + 0.6], "center": [0, h / 2, 0]}]}]}


def enemies_file():
    write("templates/enemies.json",
          "Enemy cars: the body ends a run on contact; the wider zone around it shakes and scrapes.",
          {"templates": [enemy("EnemySedan", (1.8, 1.4, 4.0), (0.2, 0.35, 0.75), "sedan"),
                         enemy("EnemyTaxi", (1.8, 1.4, 4.1), (0.95, 0.8, 0.1), "taxi"),
                         enemy("EnemyTruck", (2.0, 2.2, 5.5), (0.55, 0.1, 0.1), "truck")]})


# --- zombies -------------------------------------------------------------------------------------

SKIN = [(0.45, 0.6, 0.35), (0.55, 0.62, 0.42), (0.4, 0.52, 0.38)]
RAGS = [(0.35, 0.25, 0.2), (0.25, 0.3, 0.4), (0.45, 0.4, 0.3)]


def zombie_figure(skin, rags):
    return [
        part("LegL", mesh("box", (0.16, 0.8, 0.18), (0.2, 0.2, 0.25), offset=(0, -0.4, 0)), position=(-0.12, 0.85, 0)),
        part("LegR", mesh("box", (0.16, 0.8, 0.18), (0.2, 0.2, 0.25), offset=(0, -0.4, 0)), position=(0.12, 0.85, 0)),
        part("Torso", mesh("box", (0.46, 0.6, 0.26), rags, offset=(0, 0.3, 0)), position=(0, 0.85, 0), children=[
            part("Head", mesh("sphere", (0.3, 0.32, 0.3), skin),
                 mesh("box", (0.06, 0.05, 0.02), (0.9, 0.1, 0.05), offset=(-0.07, 0.03, 0.15), emission=0.8),
                 mesh("box", (0.06, 0.05, 0.02), (0.9, 0.1, 0.05), offset=(0.07, 0.03, 0.15), emission=0.8),
                 position=(0, 0.78, 0.04)),
            # Arms reach forward, as zombies' do.
            part("ArmL", mesh("box", (0.12, 0.12, 0.62), skin, offset=(0, 0, 0.28)), position=(-0.3, 0.5, 0.05), rotation=(10, 0, 0)),
            part("ArmR", mesh("box", (0.12, 0.12, 0.62), skin, offset=(0, 0, 0.28)), position=(0.3, 0.5, 0.05), rotation=(-5, 0, 0))]),
    ]


def health_bar():
    # Floats over the head; shown only while the zombie clings.
    return part("HealthBar", {"type": "Image", "fillAmount": 1},
                {"type": "HealthBar3D", "source": "HealthBar:Image", "fill": "HealthBar/Fill", "width": 0.8},
                position=(0, 2.1, 0), active=False, children=[
                    part("Back", mesh("box", (0.86, 0.13, 0.02), (0.05, 0.05, 0.05), shadeless=True)),
                    part("Fill", mesh("box", (0.8, 0.09, 0.03), (0.9, 0.12, 0.1), shadeless=True, emission=0.6))])


def smart_zombie(name, skin, rags):
    return {"name": name, "tag": "Zombie", "components": [
        # The pelvis sits on the root, so the root hears when no camera sees the zombie any more.
        mesh("box", (0.42, 0.2, 0.24), (0.2, 0.2, 0.25), offset=(0, 0.88, 0)),
        {"type": "Rigidbody", "mass": 60, "useGravity": False, "freezeRotation": True},
        {"type": "CapsuleCollider", "radius": 0.3, "height": 1.7, "center": [0, 0.85, 0]},
        {"type": "BlobShadow", "radius": 0.45, "strength": 0.45, "groundY": GROUND_Y},
        {"type": "SmartZombieController", "speed": 12, "moveSpeed": 0.18, "ZombieAnim": "Figure:Animator",
         "bloodEffect": "#BloodSplash", "health": "HealthBar", "healthimage": "HealthBar:Image",
         "DeadZombie": "#ZombieCorpse"}],
        "children": [part("Figure", *zombie_animation(), children=zombie_figure(skin, rags)), health_bar()]}


def road_zombie(name, skin, rags):
    return {"name": name, "tag": "Zombie", "components": [
        mesh("box", (0.42, 0.2, 0.24), (0.2, 0.2, 0.25), offset=(0, 0.88, 0)),
        {"type": "Rigidbody", "mass": 60, "useGravity": False, "freezeRotation": True},
        {"type": "CapsuleCollider", "radius": 0.3, "height": 1.7, "center": [0, 0.85, 0]},
        {"type": "BlobShadow", "radius": 0.45, "strength": 0.45, "groundY": GROUND_Y},
        {"type": "NormalZombieController", "moveSpeed": 1.1, "ZombieAnim": "Figure:Animator", "DeadZombie": "#ZombieCorpse"}],
        "children": [part("Figure", *zombie_animation(), children=zombie_figure(skin, rags))]}


def corpse():
    # Loose ragdoll parts, each its own body, thrown forward and apart.
    def limb(name, size, color, pos, rot):
        return part(name, mesh("box", size, color), {"type": "Rigidbody", "mass": 8},
                    {"type": "BoxCollider", "size": list(size)}, position=pos, rotation=rot)
    return {"name": "ZombieCorpse", "components": [
        mesh("box", (0.46, 0.6, 0.26), RAGS[2]), {"type": "Rigidbody", "mass": 40},
        {"type": "BoxCollider", "size": [0.46, 0.6, 0.26]}, {"type": "DeadZombie", "Force": 55, "rb": ".:Rigidbody"}],
        "children": [limb("Head", (0.3, 0.3, 0.3), SKIN[2], (0, 0.5, 0), (0, 40, 0)),
                     limb("ArmL", (0.12, 0.12, 0.6), SKIN[2], (-0.35, 0.1, 0), (0, -60, 0)),
                     limb("ArmR", (0.12, 0.12, 0.6), SKIN[2], (0.35, 0.1, 0), (0, 60, 0)),
                     limb("LegL", (0.16, 0.8, 0.18), (0.2, 0.2, 0.25), (-0.12, -0.6, 0), (30, -20, 0)),
                     limb("LegR", (0.16, 0.8, 0.18), (0.2, 0.2, 0.25), (0.12, -0.6, 0), (-30, 20, 0))]}


def zombies_file():
    blood = {"name": "BloodSplash", "components": [
        {"type": "ParticleEmitter", "emit": False, "burst": 40, "lifetime": 0.35, "speed": 5, "spread": 60,
         "size": 0.22, "sizeEnd": 0.08, "colorStart": [0.75, 0.02, 0.02], "colorEnd": [0.35, 0, 0], "gravity": 6}]}
    write("templates/zombies.json",
          "Zombies: the smart ones that chase the vehicle, the plain ones that wander the road, and what is left of them.",
          {"templates": [smart_zombie("SmartZombie", SKIN[0], RAGS[0]), road_zombie("RoadZombie", SKIN[1], RAGS[1]),
                         corpse(), blood]})


# --- effects -------------------------------------------------------------------------------------

def effects_file():
    sparks = {"name": "Sparks", "components": [
        {"type": "ParticleEmitter", "emit": False, "burst": 24, "lifetime": 0.45, "speed": 5, "spread": 70,
         "size": 0.08, "sizeEnd": 0.02, "colorStart": [1, 0.9, 0.5], "colorEnd": [1, 0.4, 0.1], "gravity": 9,
         "additive": True}]}
    explosion = {"name": "Explosion", "components": [
        {"type": "ParticleEmitter", "emit": False, "burst": 90, "lifetime": 0.9, "speed": 7, "spread": 180,
         "size": 0.9, "sizeEnd": 0.2, "colorStart": [1, 0.75, 0.2], "colorEnd": [0.6, 0.1, 0.02], "gravity": -1,
         "additive": True},
        {"type": "Light", "type_": "point"}],
        "children": [
            part("Smoke", {"type": "ParticleEmitter", "emit": True, "rate": 18, "lifetime": 2.6, "speed": 1.6,
                           "spread": 25, "size": 0.8, "sizeEnd": 2.2, "colorStart": [0.18, 0.16, 0.15],
                           "colorEnd": [0.5, 0.5, 0.5], "gravity": -1.2}, rotation=(-90, 0, 0)),
            part("Fire", {"type": "ParticleEmitter", "emit": True, "rate": 40, "lifetime": 0.5, "speed": 2.2,
                          "spread": 20, "size": 0.6, "sizeEnd": 0.1, "colorStart": [1, 0.6, 0.1],
                          "colorEnd": [0.8, 0.15, 0.02], "additive": True}, rotation=(-90, 0, 0), position=(0, 0.6, 0))]}
    # Light's own field is "type" too; set it apart from the component's type key.
    explosion["components"][1] = {"type": "Light", "lightType": "point", "color": [1, 0.6, 0.25], "intensity": 3, "range": 14}
    write("templates/effects.json", "Effects cloned where things hit and burn.", {"templates": [sparks, explosion]})


# --- the road and the roadside -------------------------------------------------------------------

# Longer than the fog's reach, so the road never visibly ends before the next segment jumps ahead.
SEGMENT = 200.0
ROAD_W = 7.6


def road_segment(name, z, other):
    half = SEGMENT / 2
    lamp_posts = []
    for i in range(7):
        lz = -half + 15 + i * 30
        for sx in (-1, 1):
            lamp_posts.append(part("Lamp%d%s" % (i, "L" if sx < 0 else "R"),
                                   mesh("cylinder", (0.14, 5.2, 0.14), (0.3, 0.3, 0.32), offset=(0, 2.6, 0)),
                                   mesh("box", (1.2, 0.1, 0.16), (0.3, 0.3, 0.32), offset=(-sx * 0.55, 5.15, 0)),
                                   mesh("box", (0.4, 0.08, 0.22), (1, 0.92, 0.7), offset=(-sx * 1.0, 5.08, 0), emission=1.0),
                                   position=(sx * 5.6, GROUND_Y, lz)))
    fence = []
    for sx in (-1, 1):
        fence.append(part("Rail" + ("L" if sx < 0 else "R"),
                          mesh("box", (0.08, 0.25, SEGMENT), (0.72, 0.72, 0.7), offset=(0, 0.55, 0)),
                          position=(sx * 6.4, GROUND_Y, 0)))
        for i in range(20):
            fence.append(part("Post%d%s" % (i, "L" if sx < 0 else "R"),
                              mesh("box", (0.1, 0.7, 0.1), (0.5, 0.5, 0.5), offset=(0, 0.35, 0)),
                              position=(sx * 6.4, GROUND_Y, -half + 5 + i * 10)))
    surface = part("Surface",
                   mesh("plane", (ROAD_W, 1, SEGMENT), (0.32, 0.32, 0.34), texture="roadLines", tiling=[1, SEGMENT / 10, 0]),
                   mesh("plane", (1.6, 1, SEGMENT), (0.45, 0.38, 0.3), texture="dirt", tiling=[1, SEGMENT / 4, 0],
                        offset=(-ROAD_W / 2 - 0.8, -0.01, 0)),
                   mesh("plane", (1.6, 1, SEGMENT), (0.45, 0.38, 0.3), texture="dirt", tiling=[1, SEGMENT / 4, 0],
                        offset=(ROAD_W / 2 + 0.8, -0.01, 0)),
                   mesh("plane", (60, 1, SEGMENT), (0.34, 0.46, 0.24), texture="grass", tiling=[12, SEGMENT / 5, 0],
                        offset=(-ROAD_W / 2 - 1.6 - 30, -0.03, 0)),
                   mesh("plane", (60, 1, SEGMENT), (0.34, 0.46, 0.24), texture="grass", tiling=[12, SEGMENT / 5, 0],
                        offset=(ROAD_W / 2 + 1.6 + 30, -0.03, 0)),
                   position=(0, GROUND_Y, 0))
    # Crossing this gate means the vehicle has left the segment behind: that one leapfrogs ahead.
    gate = part("Gate", {"type": "BoxCollider", "isTrigger": True, "size": [20, 6, 1]},
                {"type": "Waygenerator", "Distance": SEGMENT, "Way": "/Road/" + other},
                position=(0, 1, -half + 10), tag="RoadGate")
    return part(name, {"type": "StaticBatch"}, position=(0, 0, z),
                children=[surface, gate] + lamp_posts + fence + roadside(name, half))


def roadside(seed_name, half):
    # A fixed scatter of trees, bushes and rocks that travels with its segment. Streamed scenery
    # from the creators adds variety on top of it.
    import random
    rnd = random.Random(seed_name)
    out = []
    for i in range(26):
        sx = -1 if i % 2 == 0 else 1
        x = sx * rnd.uniform(8.0, 26.0)
        z = rnd.uniform(-half, half)
        kind = rnd.choice(["round", "round", "pine", "bush", "rock"])
        if kind == "round":
            r = rnd.uniform(0.9, 1.5)
            out.append(part("Tree%d" % i,
                            mesh("cylinder", (0.32, 2.0, 0.32), (0.35, 0.24, 0.15), offset=(0, 1.0, 0)),
                            mesh("sphere", (r * 2, r * 1.8, r * 2), (0.2 + rnd.uniform(0, 0.08), 0.45 + rnd.uniform(0, 0.1), 0.16),
                                 offset=(0, 2.0 + r * 0.6, 0)),
                            position=(x, GROUND_Y, z)))
        elif kind == "pine":
            out.append(part("Pine%d" % i,
                            mesh("cylinder", (0.28, 1.0, 0.28), (0.3, 0.2, 0.12), offset=(0, 0.5, 0)),
                            mesh("cylinder", (2.2, 1.5, 2.2), (0.12, 0.35, 0.18), offset=(0, 1.6, 0)),
                            mesh("cylinder", (1.5, 1.3, 1.5), (0.14, 0.4, 0.2), offset=(0, 2.7, 0)),
                            mesh("cylinder", (0.8, 1.1, 0.8), (0.16, 0.45, 0.22), offset=(0, 3.6, 0)),
                            position=(x, GROUND_Y, z)))
        elif kind == "bush":
            out.append(part("Bush%d" % i, mesh("sphere", (1.6, 0.9, 1.4), (0.22, 0.42, 0.15), offset=(0, 0.35, 0)),
                            position=(x, GROUND_Y, z)))
        else:
            out.append(part("Stone%d" % i, mesh("sphere", (1.2, 0.7, 1.0), (0.46, 0.45, 0.43), offset=(0, 0.15, 0), texture="noise"),
                            position=(x, GROUND_Y, z)))
    return out


def tree(name, crown, trunk_h, crowns):
    kids = [mesh("sphere", (r * 2, r * 1.8, r * 2), crown, offset=(0, trunk_h + dy, 0)) for dy, r in crowns]
    return {"name": name, "components": [
        mesh("cylinder", (0.35, trunk_h + 0.3, 0.35), (0.35, 0.24, 0.15), offset=(0, (trunk_h + 0.3) / 2, 0)),
        *kids,
        {"type": "BlobShadow", "radius": crowns[0][1] * 1.1, "strength": 0.35, "groundY": GROUND_Y},
        {"type": "RemoveWhenUnseen"}]}


def pine(name):
    return {"name": name, "components": [
        mesh("cylinder", (0.3, 1.2, 0.3), (0.3, 0.2, 0.12), offset=(0, 0.6, 0)),
        mesh("cylinder", (2.4, 1.6, 2.4), (0.12, 0.35, 0.18), offset=(0, 1.8, 0)),
        mesh("cylinder", (1.8, 1.4, 1.8), (0.14, 0.4, 0.2), offset=(0, 3.0, 0)),
        mesh("cylinder", (1.1, 1.2, 1.1), (0.16, 0.45, 0.22), offset=(0, 4.0, 0)),
        {"type": "RemoveWhenUnseen"}]}


def house(name, wall, roof, w, d, h):
    return {"name": name, "components": [
        mesh("box", (w, h, d), wall, offset=(0, h / 2, 0), texture="windows", tiling=[w / 3, h / 3, 0]),
        mesh("wedge", (w + 0.4, 1.6, d / 2 + 0.2), roof, offset=(0, h + 0.8, d / 4), rotation=(0, 180, 0)),
        mesh("wedge", (w + 0.4, 1.6, d / 2 + 0.2), roof, offset=(0, h + 0.8, -d / 4)),
        mesh("box", (1.0, 2.0, 0.1), (0.3, 0.2, 0.12), offset=(0, 1.0, d / 2 + 0.02)),
        {"type": "RemoveWhenUnseen"}]}


def wreck(name, paint):
    return {"name": name, "rotation": [0, 35, 8], "components": [
        mesh("box", (1.8, 0.7, 4.0), paint, offset=(0, 0.45, 0)),
        mesh("box", (1.5, 0.55, 1.8), (0.25, 0.22, 0.2), offset=(0, 1.05, -0.2)),
        mesh("cylinder", (0.7, 0.28, 0.7), TYRE, offset=(-0.9, 0.3, 1.3), rotation=(0, 0, 90)),
        mesh("cylinder", (0.7, 0.28, 0.7), TYRE, offset=(0.9, 0.3, -1.3), rotation=(0, 0, 90)),
        {"type": "RemoveWhenUnseen"}]}


def billboard(name, color):
    return {"name": name, "components": [
        mesh("box", (0.25, 4.5, 0.25), (0.35, 0.35, 0.35), offset=(-2, 2.25, 0)),
        mesh("box", (0.25, 4.5, 0.25), (0.35, 0.35, 0.35), offset=(2, 2.25, 0)),
        mesh("box", (5.5, 2.6, 0.2), color, offset=(0, 5.2, 0), texture="stripes", tiling=[3, 1, 0]),
        {"type": "RemoveWhenUnseen"}]}


def rock(name):
    return {"name": name, "components": [
        mesh("sphere", (1.6, 0.9, 1.3), (0.45, 0.44, 0.42), offset=(0, 0.2, 0), texture="noise"),
        mesh("sphere", (0.9, 0.6, 0.8), (0.5, 0.48, 0.46), offset=(0.8, 0.1, 0.3), texture="noise"),
        {"type": "RemoveWhenUnseen"}]}


def scenery_file():
    templates = [
        tree("TreeRound", (0.22, 0.5, 0.18), 1.6, [(0.6, 1.3), (1.5, 0.9)]),
        tree("TreeTall", (0.3, 0.55, 0.2), 2.4, [(0.5, 1.0), (1.4, 0.8), (2.2, 0.55)]),
        pine("Pine"),
        house("HouseRed", (0.75, 0.35, 0.3), (0.3, 0.18, 0.15), 6, 5, 4),
        house("HouseBlue", (0.5, 0.6, 0.75), (0.25, 0.25, 0.3), 7, 6, 6),
        house("HouseDark", (0.45, 0.42, 0.4), (0.2, 0.2, 0.22), 5, 5, 8),
        wreck("WreckRust", (0.5, 0.28, 0.15)),
        wreck("WreckWhite", (0.7, 0.7, 0.68)),
        billboard("Billboard", (0.85, 0.2, 0.15)),
        billboard("BillboardBlue", (0.2, 0.4, 0.85)),
        rock("Rock"),
    ]
    write("templates/scenery.json", "Roadside scenery, streamed in ahead of the vehicle and let go behind it.",
          {"templates": templates})


def creator(name, templates, x, spread, every, start=0.0, z=150.0):
    # The last template of each list is never picked, so each list ends with a spare.
    return part(name, {"type": "ObjectCreatorOnScene", "ObjectName": name,
                       "TemplatesToCreate": ["#" + t for t in templates],
                       "OffsetPosition": [x, GROUND_Y, z], "startAtCreationTime": start,
                       "TimeDifferenceBetweenEachCreation": every,
                       "RandomizeOffsetAxis": [True, False, True],
                       "RandomizeLastValueForX": spread, "X_multipler": 1 if x > 0 else -1,
                       "RandomizeLastValueForZ": 6, "Z_multipler": 1},
                {"type": "CallOnStart", "target": "/Scenery/" + name + ":ObjectCreatorOnScene",
                 "operation": "StartCreatingObjects"})


# --- the interface -------------------------------------------------------------------------------
# Reference size 1280 x 720 (landscape); anchors are fractions of the parent, y up from the bottom.

WHITE = (1, 1, 1)
INK = (0.06, 0.07, 0.09)
AMBER = (1, 0.72, 0.15)
DANGER = (0.9, 0.18, 0.12)
PANEL = (0.07, 0.08, 0.1)


def rect(anchor_min, anchor_max=None, pos=(0, 0), size=(0, 0), pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": [anchor_min[0], anchor_min[1], 0],
            "anchorMax": [(anchor_max or anchor_min)[0], (anchor_max or anchor_min)[1], 0],
            "pivot": [pivot[0], pivot[1], 0], "anchoredPosition": [pos[0], pos[1], 0], "sizeDelta": [size[0], size[1], 0]}


def widget(name, r, *components, children=None, active=None):
    e = {"name": name, "components": [r] + list(components)}
    if children:
        e["children"] = children
    if active is not None:
        e["active"] = active
    return e


def image(color=PANEL, alpha=1.0, texture="roundRect", **extra):
    i = {"type": "Image", "color": list(color), "alpha": alpha, "texture": texture}
    i.update(extra)
    return i


def text(value, size=32, color=WHITE, align="center", valign="middle", bold=True, outline=True):
    return {"type": "Text", "text": value, "fontSize": size, "color": list(color), "alignment": align,
            "verticalAlignment": valign, "bold": bold, "outline": outline}


def fill():
    return rect((0, 0), (1, 1))


def hud_button(name, r, label, arg, shortcuts=(), color=PANEL, alpha=0.72, label_size=30, texture="roundRect",
               sub=None):
    kids = [widget("Label", fill(), text(label, label_size))]
    if sub:
        kids.append(widget("Key", rect((0.5, 0), pos=(0, 14), size=(120, 24)), text(sub, 18, (0.85, 0.85, 0.85))))
    return widget(name, r, image(color, alpha, texture),
                  {"type": "Button", "target": "/HudController:Zub_IngameUiControl", "operation": "OnButtonClick",
                   "argument": arg, "shortcuts": list(shortcuts), "focusable": False, "normalColor": list(color),
                   "pressedColor": [min(1, c + 0.35) for c in color]},
                  children=kids)


def counter(name, r, caption, value, value_name):
    return widget(name, r, image(PANEL, 0.6), children=[
        widget("Caption", rect((0, 1), (1, 1), pos=(0, -14), size=(0, 22)), text(caption, 17, (0.8, 0.85, 0.9))),
        widget(value_name, rect((0, 0), (1, 1), pos=(0, -8), size=(0, -16)), text(value, 34))])


def hud_menu():
    fire = []
    # Fire buttons sit where thumbs rest: two per side, front gun above, back gun below.
    for name, arg, ax, ay, label, key in (("FireFrontLeft", "Topleft", 0, 0.62, "FRONT", "1"),
                                          ("FireBackLeft", "BottomLeft", 0, 0.36, "BACK", "2"),
                                          ("FireFrontRight", "TopRight", 1, 0.62, "FRONT", "3"),
                                          ("FireBackRight", "BottomRight ", 1, 0.36, "BACK", "4")):
        fire.append(hud_button(name, rect((ax, ay), pos=(95 if ax == 0 else -95, 0), size=(150, 150)),
                               label, arg, [key], color=(0.55, 0.1, 0.08), alpha=0.75, label_size=28,
                               texture="circle", sub="FIRE  " + key))
    tilt_layout = widget("TiltLayout", fill(), children=[
        widget("NitroCount", rect((0.5, 0), pos=(82, 122), size=(50, 40)), text("2", 30, AMBER))])
    steer_left = widget("Button_left", rect((0, 0), pos=(250, 90), size=(170, 130)), image(PANEL, 0.7, "arrowLeft"),
                        {"type": "OnpointerDown"}, children=[
                            widget("Key", rect((0.5, 0), pos=(0, -14), size=(160, 24)), text("LEFT", 18))])
    steer_right = widget("Button_Right", rect((1, 0), pos=(-250, 90), size=(170, 130)), image(PANEL, 0.7, "arrowRight"),
                         {"type": "OnpointerDown"}, children=[
                             widget("Key", rect((0.5, 0), pos=(0, -14), size=(160, 24)), text("RIGHT", 18))])
    button_layout = widget("ButtonLayout", fill(), children=[
        steer_left, steer_right,
        widget("NitroCount", rect((0.5, 0), pos=(82, 122), size=(50, 40)), text("2", 30, AMBER))])
    health = widget("Health", rect((1, 1), pos=(-250, -42), size=(300, 44)), image(PANEL, 0.6), children=[
        widget("Bar", rect((0, 0), (1, 1), size=(-12, -12)), image(DANGER, 1.0, "bar", fillMethod="horizontal")),
        widget("Caption", fill(), text("HEALTH", 20))])
    return widget("HudMenu", fill(), active=False, children=[
        counter("Kills", rect((0, 1), pos=(100, -52), size=(170, 84)), "KILLS", "0", "Value"),
        counter("Cash", rect((0, 1), pos=(285, -52), size=(170, 84)), "CASH $", "0", "Value"),
        counter("Distance", rect((0.5, 1), pos=(0, -52), size=(210, 84)), "DISTANCE", "0 m", "Value"),
        widget("Best", rect((0.5, 1), pos=(0, -112), size=(210, 30)), image(PANEL, 0.45), children=[
            widget("Caption", rect((0, 0), (0.5, 1), pos=(12, 0)), text("BEST", 20, (0.8, 0.85, 0.9), align="left")),
            widget("Value", rect((0.5, 0), (1, 1), pos=(-12, 0)), text("0", 22, AMBER, align="right"))]),
        health,
        hud_button("Pause", rect((1, 1), pos=(-52, -52), size=(80, 80)), "II", "Pause", ["P"], label_size=34),
        hud_button("Nitro", rect((0.5, 0), pos=(0, 90), size=(220, 110)), "N2O", "N20", ["Space"],
                   color=(0.1, 0.35, 0.75), alpha=0.85, label_size=44, sub="SPACE"),
        tilt_layout, button_layout] + fire)


def menu_button(name, r, label, arg, color):
    return widget(name, r, image(color, 0.95),
                  {"type": "Button", "target": "/HudController:Zub_IngameUiControl", "operation": "OnButtonClick",
                   "argument": arg, "normalColor": list(color), "pressedColor": [min(1, c + 0.3) for c in color]},
                  children=[widget("Label", fill(), text(label, 36))])


def pause_menu():
    return widget("PauseMenu", fill(), image(INK, 0.7, ""), active=False, children=[
        widget("Title", rect((0.5, 0.5), pos=(0, 170), size=(600, 90)), text("PAUSED", 72)),
        menu_button("Resume", rect((0.5, 0.5), pos=(0, 30), size=(360, 96)), "RESUME", "Resume", (0.15, 0.55, 0.25)),
        menu_button("Home", rect((0.5, 0.5), pos=(0, -90), size=(360, 96)), "MENU", "Home", (0.3, 0.32, 0.38)),
        widget("Hint", rect((0.5, 0), pos=(0, 50), size=(900, 40)), text("Escape resumes", 24, (0.85, 0.85, 0.85), bold=False))])


def game_end_menu():
    rows = []
    for i, (caption, name) in enumerate((("KILLS", "Kills"), ("CASH", "Cash"), ("DISTANCE", "Distance"), ("BEST", "Best"))):
        y = 95 - i * 62
        rows.append(widget(name + "Row", rect((0.5, 0.5), pos=(0, y), size=(560, 54)), image(INK, 0.55), children=[
            widget("Caption", rect((0, 0), (0.5, 1), pos=(24, 0)), text(caption, 30, (0.8, 0.85, 0.9), align="left")),
            widget("Value", rect((0.5, 0), (1, 1), pos=(-24, 0)), text("0", 38, AMBER if name == "Best" else WHITE, align="right"))]))
    return widget("GameEndMenu", fill(), image(INK, 0.72, ""), {
        "type": "GameEnd", "finalCoins": "/Canvas/GameEndMenu/Panel/KillsRow/Value:Text",
        "finalScore": "/Canvas/GameEndMenu/Panel/CashRow/Value:Text",
        "finalDistance": "/Canvas/GameEndMenu/Panel/DistanceRow/Value:Text",
        "bestDistance": "/Canvas/GameEndMenu/Panel/BestRow/Value:Text",
        "buttonGroup": "/Canvas/GameEndMenu/Panel/Buttons", "newSticker": "/Canvas/GameEndMenu/Panel/NewBest"},
        active=False, children=[
            widget("Panel", rect((0.5, 0.5), size=(640, 520)), image(PANEL, 0.9), children=[
                widget("Title", rect((0.5, 1), pos=(0, -52), size=(600, 80)), text("WRECKED!", 60, DANGER)),
                *rows,
                widget("Buttons", fill(), children=[
                    menu_button("PlayAgain", rect((0.5, 0), pos=(-140, 70), size=(250, 90)), "AGAIN", "PlayAgain", (0.15, 0.55, 0.25)),
                    menu_button("Home", rect((0.5, 0), pos=(140, 70), size=(250, 90)), "MENU", "Home", (0.3, 0.32, 0.38))]),
                widget("NewBest", rect((1, 1), pos=(-40, -40), size=(210, 70)), image(AMBER, 1.0), children=[
                    widget("Label", fill(), text("NEW BEST!", 32, INK, outline=False))])])])


def tutorial_info():
    lines = ["Tilt, or use the arrows, to steer between the lanes",
             "Fire the guns on the flank where zombies cling (1 2 3 4)",
             "N2O boosts you through anything for 5 s (Space)",
             "Enemy cars end the run: steer around them!"]
    kids = [widget("Title", rect((0.5, 1), pos=(0, -50), size=(800, 70)), text("GET READY", 54, AMBER))]
    for i, line in enumerate(lines):
        kids.append(widget("Line%d" % i, rect((0.5, 1), pos=(0, -125 - i * 52), size=(860, 46)), text(line, 28, bold=False)))
    return widget("TutorialInfo", rect((0.5, 0.5), pos=(0, 60), size=(920, 360)), image(PANEL, 0.75), children=kids)


def best_banner():
    return widget("BestBanner", rect((0, 0.5), pos=(170, -230), size=(300, 64)), image(AMBER, 0.95), {
        "type": "BestDistanceUIMover", "curve": {"keys": [[0, 0.02], [1, 0.2], [2, 1]]}, "speed": 1,
        "move_delay_time": 0.6, "QuickSlideOnEnable": True, "quickSlideDistance": [-500, 0, 0]},
        children=[widget("Label", fill(), {"type": "BestDistanceLabel"}, text("BEST 0 m", 30, INK, outline=False))])


def canvas():
    return {"name": "Canvas", "components": [{"type": "Canvas", "referenceWidth": 1280, "referenceHeight": 720,
                                              "matchWidthOrHeight": 0.5, "safeAreaMargin": 0}],
            "children": [hud_menu(), pause_menu(), game_end_menu(), tutorial_info(), best_banner()]}


def gameplay_scene():
    entities = [
        {"name": "AdsManager", "keep": True, "components": [{"type": "AdsManager"}]},
        {"name": "World", "components": [
            {"type": "RenderSettings", "ambientColor": [0.42, 0.44, 0.5], "fogColor": [0.72, 0.78, 0.86],
             "fogStart": 45, "fogEnd": 150, "skyTop": [0.35, 0.55, 0.85], "skyHorizon": [0.78, 0.84, 0.9],
             "groundColor": [0.3, 0.45, 0.25]}],
         "children": [part("Sun", {"type": "Light", "lightType": "directional", "color": [1, 0.95, 0.85], "intensity": 1.1},
                           rotation=(50, -35, 0))]},
        {"name": "GameController", "components": [{"type": "GameController",
            "Zombies": ["#SmartZombie"], "car": ["#EnemySedan", "#EnemyTaxi", "#EnemyTruck"],
            "NormalZombie": ["#RoadZombie"], "playerCars": ["#Vehicle0", "#Vehicle1", "#Vehicle2"],
            "hitParticles": "#Sparks", "explosionTemplate": "#Explosion"}]},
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
             "playerhealthimage": "/Canvas/HudMenu/Health/Bar:Image"},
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
                            {"type": "Camera", "fieldOfView": 62, "nearClip": 0.3, "farClip": 220},
                            {"type": "CameraFieldOfViewChange", "SpeedtoChange": 2.5},
                            {"type": "AntiAliasing"},
                            {"type": "AudioListener"}, tag="MainCamera")]),
        {"name": "Sound", "components": [{"type": "SoundController",
            "ClickSound": "Click",
            "audioSources": ["/Sound/Pool0:AudioSource", "/Sound/Pool1:AudioSource", "/Sound/Pool2:AudioSource"],
            "ClipsName": ["Bullet1", "crash", "CarHit", "ZomieRoar", "ZomieHit", "ZomieRoar2"],
            "Clips": ["Bullet1", "crash", "CarHit", "ZomieRoar", "ZomieHit", "ZomieRoar2"],
            "bgSound": "/Sound/Engine:AudioSource", "Booster": "/Sound/Booster:AudioSource",
            "thisListner": "/CameraRig/Camera:AudioListener"}],
         "children": [
            {"name": "Pool0", "components": [{"type": "AudioSource"}]},
            {"name": "Pool1", "components": [{"type": "AudioSource"}]},
            {"name": "Pool2", "components": [{"type": "AudioSource"}]},
            {"name": "Engine", "components": [{"type": "AudioSource", "clip": "engine", "loop": True, "playOnAwake": True,
                                               "pitch": 1.28, "volume": 0.55}]},
            {"name": "Booster", "components": [{"type": "AudioSource", "clip": "boost", "loop": True, "playOnAwake": True,
                                                "volume": 0}]}]},
        part("Road", children=[road_segment("SegmentA", SEGMENT / 2 - 20, "SegmentB"),
                               road_segment("SegmentB", SEGMENT * 1.5 - 20, "SegmentA")]),
        # An endless floor under the road, so cars knocked loose land on something.
        {"name": "Ground", "tag": "Ground", "position": [0, GROUND_Y - 0.5, 50000],
         "components": [{"type": "BoxCollider", "size": [60, 1, 100000]}]},
        part("Scenery", children=[
            creator("TreesLeft", ["TreeRound", "TreeTall", "Pine", "TreeRound"], -9, 14, 0.7),
            creator("TreesRight", ["Pine", "TreeRound", "TreeTall", "Pine"], 9, 14, 0.8, 0.3),
            creator("HousesLeft", ["HouseRed", "HouseBlue", "HouseDark", "HouseRed"], -22, 10, 3.1, 0.5),
            creator("HousesRight", ["HouseBlue", "HouseDark", "HouseRed", "HouseBlue"], 22, 10, 2.7, 1.5),
            creator("WrecksLeft", ["WreckRust", "WreckWhite", "Rock", "WreckRust"], -7.5, 2, 4.3, 2.0),
            creator("SignsRight", ["Billboard", "BillboardBlue", "Rock", "Billboard"], 8.5, 3, 5.2, 1.0),
        ]),
        __import__("roadsidetraps").traps(),
        {"name": "Screenshots", "components": [{"type": "takeScreenShot"}]},  # G to L, with --dev
    ]
    doc = {"include": ["templates/vehicles.json", "templates/enemies.json", "templates/zombies.json",
                       "templates/effects.json", "templates/scenery.json", "templates/traps.json"],
           "entities": entities}
    write("GamePlay.json", "The driving scene: one run, from the start prompt to the scorecard.", doc)


if __name__ == "__main__":
    vehicles_file()
    enemies_file()
    zombies_file()
    effects_file()
    scenery_file()
    __import__("roadsidetraps").templates_file()
    gameplay_scene()
    # The scenes around the run: the privacy gate, the splash, the menu and the loading scene.
    import menugen
    menugen.main()
