"""The low-poly models of the driving scenes, built from primitives so that their proportions, colours
and attachment points stay consistent: the player's vehicles and their guns, the enemy cars, the
zombies, the effects, the road and the roadside scenery (with the template files they go in).
Run by python3 tools/scenegen.py.
"""
from scenelib import GROUND_Y, ZOMBIE_Y, mesh, part, write


def write_models(path, header, doc):
    write(path, header, doc, by="models")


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


# Lights that only a night scene (RenderSettings "night") switches on, so the shared templates
# look the same by day.
def flash_light():
    return {"type": "Light", "lightType": "point", "color": [1, 0.7, 0.3], "intensity": 2.6, "range": 7,
            "nightOnly": True}


def head_beam(y, z, yaw=0, intensity=10.0, reach=32, angle=58):
    # One beam for both lamps, from above the bonnet and tipped down, so the road ahead catches it
    # at a steeper angle than lamps at bumper height would give.
    return part("HeadBeam", {"type": "Light", "lightType": "spot", "color": [1, 0.94, 0.8], "intensity": intensity,
                             "range": reach, "spotAngle": angle, "nightOnly": True},
                position=(0, y, z), rotation=(11, yaw, 0))


# Where the guns fire, over the vehicle's root (which rides at -0.443): level with the middle of a
# zombie standing on the road (its feet at -0.406, its head at 1.29) and of one clinging at a hold
# point, so a shot hits what the player sees beside the gun.
GUN_Y = 1.35


def gun_look(index, sx=1, scale=1.0):
    """The meshes of gun `index` (the showroom's guns 0 to 2), pointing out along x towards `sx`,
    about a pivot at the middle of its body."""
    k = scale
    o = lambda x, y, z: (sx * x * k, y * k, z * k)
    lay = (0, 0, 90)
    wood = (0.45, 0.28, 0.14)
    dark = (0.1, 0.1, 0.1)
    if index == 0:
        # Shot gun: a short, fat double barrel on a wooden stock.
        return [mesh("box", (0.3 * k, 0.2 * k, 0.3 * k), GUNMETAL, offset=o(0, 0, 0)),
                mesh("box", (0.3 * k, 0.12 * k, 0.2 * k), wood, offset=o(-0.28, -0.02, 0)),
                mesh("cylinder", (0.1 * k, 0.5 * k, 0.1 * k), dark, offset=o(0.38, 0.03, -0.055), rotation=lay),
                mesh("cylinder", (0.1 * k, 0.5 * k, 0.1 * k), dark, offset=o(0.38, 0.03, 0.055), rotation=lay)]
    if index == 1:
        # Refill gun: a drum magazine under a medium barrel.
        return [mesh("box", (0.34 * k, 0.2 * k, 0.26 * k), (0.3, 0.34, 0.3), offset=o(0, 0, 0)),
                mesh("cylinder", (0.26 * k, 0.16 * k, 0.26 * k), (0.65, 0.55, 0.15), offset=o(0.02, -0.16, 0)),
                mesh("cylinder", (0.08 * k, 0.62 * k, 0.08 * k), dark, offset=o(0.45, 0.03, 0), rotation=lay),
                mesh("cylinder", (0.13 * k, 0.12 * k, 0.13 * k), dark, offset=o(0.72, 0.03, 0), rotation=lay)]
    # Sniper gun: a long thin barrel under a scope.
    return [mesh("box", (0.36 * k, 0.16 * k, 0.2 * k), (0.2, 0.24, 0.18), offset=o(0, 0, 0)),
            mesh("cylinder", (0.05 * k, 0.95 * k, 0.05 * k), dark, offset=o(0.6, 0.02, 0), rotation=lay),
            mesh("cylinder", (0.09 * k, 0.34 * k, 0.09 * k), dark, offset=o(0.05, 0.16, 0), rotation=lay),
            mesh("box", (0.04 * k, 0.08 * k, 0.04 * k), dark, offset=o(0.05, 0.1, 0))]


# The guns a run can mount: the showroom's guns 0 to 2, one look each; which one shows follows the
# stored "gunindex".
MOUNTED_GUNS = 3


def gun(name, x, y, z, side):
    # A gun on the flank's shoulder pointing out; its mount point sits inside the gun, so a shot
    # starts behind a zombie clinging beside it and passes through it on the way out.
    sx = -1 if side == "left" else 1
    # A burst the moment it is lit (the frame of the press), big enough to read at a glance.
    flash = part("Flash", {"type": "ParticleEmitter", "emit": False, "burst": 10, "burstOnEnable": False,
                           "rate": 120, "lifetime": 0.09,
                           "speed": 7, "spread": 28, "size": 0.95, "sizeEnd": 0.25, "colorStart": [1, 0.92, 0.55],
                           "colorEnd": [1, 0.4, 0.05], "additive": True},
                 position=(sx * 0.62, 0.02, 0), rotation=(0, 90 * sx, 0))
    # At night the flash lights the flank and the road beside it for as long as it burns.
    flash["components"].append(dict(flash_light(), enabled=False))
    looks = [part("Look%d" % i, *gun_look(i, sx), active=(i == 0)) for i in range(MOUNTED_GUNS)]
    return part(name, position=(x, y, z), children=looks + [flash, part("Muzzle", position=(0, 0.02, 0))])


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


GUN_MOUNTS = ["GunFrontLeft", "GunBackLeft", "GunFrontRight", "GunBackRight"]


def vehicle(name, model):
    w, h, l = model["size"]
    wheel_r, wheel_w = model["wheel"]
    body_y = wheel_r * 0.9
    hx = w / 2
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
    gun_y = GUN_Y - 0.02
    guns = part("Guns", children=[  # in the order of GUN_MOUNTS
        gun("GunFrontLeft", -hx - 0.05, gun_y, l / 4, "left"),
        gun("GunBackLeft", -hx - 0.05, gun_y, -l / 4, "left"),
        gun("GunFrontRight", hx + 0.05, gun_y, l / 4, "right"),
        gun("GunBackRight", hx + 0.05, gun_y, -l / 4, "right")])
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
        head_beam(2.2, l / 2 + 0.3),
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
            {"type": "carGunModels", "looks": [guns_path + g + "/Look%d" % i for g in GUN_MOUNTS
                                               for i in range(MOUNTED_GUNS)]},
            {"type": "carMuzzleFlash", "timeToWait": 0.08,
             "frontLeft": guns_path + "GunFrontLeft/Flash:ParticleEmitter",
             "backLeft": guns_path + "GunBackLeft/Flash:ParticleEmitter",
             "FrontRight": guns_path + "GunFrontRight/Flash:ParticleEmitter",
             "backRight": guns_path + "GunBackRight/Flash:ParticleEmitter"},
        ],
        "children": children}


CUTLASS_TEAL = (0.12, 0.55, 0.58)
CREAM = (0.93, 0.88, 0.72)


def cutlass_shell(w, h, l, y):
    # A vintage two-door: a long bonnet, a cream roof over a teal body, chrome bumpers and fins.
    return [mesh("box", (w * 0.86, h * 0.36, l * 0.36), CREAM, offset=(0, y + h * 0.73, -l * 0.08)),
            mesh("wedge", (w * 0.84, h * 0.36, l * 0.12), GLASS, offset=(0, y + h * 0.73, l * 0.16)),
            mesh("box", (w * 0.87, h * 0.22, l * 0.3), GLASS, offset=(0, y + h * 0.72, -l * 0.08)),
            mesh("box", (w * 1.04, 0.14, 0.16), CHROME, offset=(0, y + h * 0.2, l / 2 + 0.04)),
            mesh("box", (w * 1.04, 0.14, 0.16), CHROME, offset=(0, y + h * 0.2, -l / 2 - 0.04)),
            mesh("box", (w * 1.01, 0.05, l * 0.9), CHROME, offset=(0, y + h * 0.45, 0)),
            mesh("wedge", (0.12, 0.22, 0.7), CUTLASS_TEAL, offset=(-w / 2 + 0.08, y + h * 0.62, -l / 2 + 0.4),
                 rotation=(0, 180, 0)),
            mesh("wedge", (0.12, 0.22, 0.7), CUTLASS_TEAL, offset=(w / 2 - 0.08, y + h * 0.62, -l / 2 + 0.4),
                 rotation=(0, 180, 0)),
            mesh("box", (w * 0.5, 0.1, 0.05), CHROME, offset=(0, y + h * 0.35, l / 2 + 0.02))]


MILITARY_OLIVE = (0.28, 0.33, 0.22)


def military_shell(w, h, l, y):
    # Tall and armoured: riveted plates, a slit windscreen, a ram at the front and a white star.
    return [mesh("box", (w * 0.96, h * 0.55, l * 0.9), MILITARY_OLIVE, offset=(0, y + h * 0.78, -l * 0.03),
                 texture="stripes", tiling=[2, 1, 0]),
            mesh("box", (w * 0.8, 0.14, 0.05), GLASS, offset=(0, y + h * 0.85, l * 0.42 + 0.01)),
            mesh("box", (w * 1.04, 0.12, l * 0.8), GUNMETAL, offset=(0, y + h * 0.5, 0)),
            mesh("wedge", (w * 1.05, 0.5, 0.6), GUNMETAL, offset=(0, y + h * 0.2, l / 2 + 0.25), rotation=(0, 180, 0)),
            mesh("box", (0.12, 0.45, 0.12), CHROME, offset=(-w * 0.3, y + h * 0.28, l / 2 + 0.45)),
            mesh("box", (0.12, 0.45, 0.12), CHROME, offset=(w * 0.3, y + h * 0.28, l / 2 + 0.45)),
            mesh("cylinder", (0.5, 0.02, 0.5), (0.92, 0.92, 0.88), offset=(0, y + h * 1.06, -l * 0.1)),
            mesh("box", (0.5, 0.4, 0.5), (0.22, 0.26, 0.18), offset=(0, y + h * 0.5, -l / 2 - 0.2))]


RIG_YELLOW = (0.95, 0.75, 0.1)


def rig_shell(w, h, l, y):
    # A truck tractor: a tall flat-fronted cab over the front axle, twin exhaust stacks and a
    # fifth-wheel deck behind, all in hazard yellow.
    return [mesh("box", (w * 0.98, h * 0.75, l * 0.34), RIG_YELLOW, offset=(0, y + h * 0.9, l * 0.3)),
            mesh("box", (w * 0.86, h * 0.26, 0.05), GLASS, offset=(0, y + h * 1.05, l * 0.47 + 0.01)),
            mesh("box", (w * 0.7, 0.08, 0.6), (0.15, 0.15, 0.16), offset=(0, y + h * 1.3, l * 0.3)),
            mesh("box", (w * 1.02, h * 0.3, 0.12), CHROME, offset=(0, y + h * 0.45, l / 2 + 0.04), texture="stripes",
                 tiling=[6, 1, 0]),
            mesh("cylinder", (0.14, h * 1.1, 0.14), CHROME, offset=(-w / 2 + 0.12, y + h * 1.05, l * 0.1)),
            mesh("cylinder", (0.14, h * 1.1, 0.14), CHROME, offset=(w / 2 - 0.12, y + h * 1.05, l * 0.1)),
            mesh("box", (w * 0.9, 0.12, l * 0.5), GUNMETAL, offset=(0, y + h * 0.6, -l * 0.22)),
            mesh("cylinder", (0.9, 0.1, 0.9), (0.1, 0.1, 0.1), offset=(0, y + h * 0.7, -l * 0.25))]


# The showroom's vehicles 0 to 2 are the driving scene's templates for "VehicleIndex" 0 to 2; their
# top speeds keep to the showroom's 80, 90 and 110 km/h (6.0 units a second standing for 80).
KMH = 6.0 / 80
VEHICLES = [
    # The vintage cutlass: steady and forgiving.
    ("Vehicle0", {"size": (1.75, 1.15, 4.6), "wheel": (0.36, 0.28), "paint": CUTLASS_TEAL, "shell": cutlass_shell,
                  "speed": 80 * KMH, "steer": 5.0, "tilt": 1.0, "limits": [-2.5, 2.5], "wheelSpeed": 720,
                  "cab_z": -0.3}),
    # The military car: armoured and quicker.
    ("Vehicle1", {"size": (2.0, 1.6, 4.8), "wheel": (0.45, 0.34), "paint": MILITARY_OLIVE, "shell": military_shell,
                  "speed": 90 * KMH, "steer": 6.0, "tilt": 0.8, "limits": [-2.55, 2.55], "wheelSpeed": 810,
                  "cab_z": 1.2}),
    # The Max Rig: the fastest, tall, with heavy steering.
    ("Vehicle2", {"size": (2.0, 1.5, 4.8), "wheel": (0.47, 0.36), "paint": (0.16, 0.2, 0.42), "shell": rig_shell,
                  "speed": 110 * KMH, "steer": 6.5, "tilt": 0.6, "limits": [-2.55, 2.55], "wheelSpeed": 990,
                  "cab_z": 1.5}),
]



def bullet(name, side):
    # A glowing slug with a tracer streaking behind it, so each shot can be followed in flight.
    return {"name": name, "tag": "Bullets", "components": [
        {"type": "Rigidbody", "isKinematic": True, "useGravity": False},
        {"type": "SphereCollider", "isTrigger": True, "radius": 0.18},
        {"type": "BulletController", "Speed": 3.0, "PresentMoveSide": side},
        mesh("capsule", (0.12, 0.45, 0.12), (1, 0.9, 0.45), rotation=(0, 0, 90), emission=1.0, shadeless=True),
        {"type": "TrailRenderer", "width": 0.1, "time": 0.12, "color": [1, 0.8, 0.3]}]}


def vehicles_file():
    templates = [vehicle(n, s) for n, s in VEHICLES]
    templates += [bullet("BulletLeft", "left"), bullet("BulletRight", "right")]
    write_models("templates/vehicles.json",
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
    # The run controller clones cars at y 0: the body and its colliders hang down to the road.
    body = part("Body", *parts, rotation=(0, 180, 0), position=(0, GROUND_Y, 0),
                children=wheels + headlights(w, y + h * 0.3, l / 2 + 0.01) + taillights(w, y + h * 0.3, -l / 2 - 0.01))
    return {"name": name, "tag": "EnemyCars", "components": [
        {"type": "BoxCollider", "size": [w, h, l], "center": [0, GROUND_Y + h / 2, 0]},
        {"type": "BlobShadow", "radius": w * 0.75, "length": l * 0.55, "strength": 0.5, "groundY": GROUND_Y}],
        "children": [body, head_beam(GROUND_Y + 2.0, -l / 2 - 0.3, yaw=180, intensity=5.0, reach=18, angle=44),
                     {"name": "DamageZone", "tag": "Damagecars", "components": [
            {"type": "BoxCollider", "isTrigger": True, "size": [w + 1.6, h, l + 0.6],
             "center": [0, GROUND_Y + h / 2, 0]}]}]}


def enemies_file():
    write_models("templates/enemies.json",
          "Enemy cars: the body ends a run on contact; the wider zone around it shakes and scrapes.",
          {"templates": [enemy("EnemySedan", (1.8, 1.4, 4.0), (0.2, 0.35, 0.75), "sedan"),
                         enemy("EnemyTaxi", (1.8, 1.4, 4.1), (0.95, 0.8, 0.1), "taxi"),
                         enemy("EnemyTruck", (2.0, 2.2, 5.5), (0.55, 0.1, 0.1), "truck")]})


# --- zombies -------------------------------------------------------------------------------------

SKIN = [(0.45, 0.6, 0.35), (0.55, 0.62, 0.42), (0.4, 0.52, 0.38)]
# Zombies are cloned at ZOMBIE_Y, 4.4 cm over the road; the figure's soles (5 cm over its origin)
# are set down onto the road.
FIGURE_Y = GROUND_Y - ZOMBIE_Y - 0.05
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
    # Floats centred over the head, following it as the body lurches; shown only while the zombie clings.
    return part("HealthBar", {"type": "Image", "fillAmount": 1},
                {"type": "HealthBar3D", "source": "HealthBar:Image", "fill": "HealthBar/Fill", "width": 0.8,
                 "head": "Figure/Torso/Head", "above": 0.4},
                position=(0, 2.1, 0), active=False, children=[
                    part("Back", mesh("box", (0.86, 0.13, 0.02), (0.05, 0.05, 0.05), shadeless=True)),
                    part("Fill", mesh("box", (0.8, 0.09, 0.03), (0.9, 0.12, 0.1), shadeless=True, emission=0.6))])


def smart_zombie(name, skin, rags):
    return {"name": name, "tag": "Zombie", "components": [
        # The pelvis sits on the root, so the root hears when no camera sees the zombie any more.
        mesh("box", (0.42, 0.2, 0.24), (0.2, 0.2, 0.25), offset=(0, 0.88 + FIGURE_Y, 0)),
        {"type": "Rigidbody", "mass": 60, "useGravity": False, "freezeRotation": True},
        {"type": "CapsuleCollider", "radius": 0.3, "height": 1.7, "center": [0, 0.85, 0]},
        {"type": "BlobShadow", "radius": 0.45, "strength": 0.45, "groundY": GROUND_Y},
        {"type": "SmartZombieController", "speed": 12, "moveSpeed": 0.18, "ZombieAnim": "Figure:Animator",
         "bloodEffect": "#BloodSplash", "health": "HealthBar", "healthimage": "HealthBar:Image",
         "DeadZombie": "#ZombieCorpse"}],
        "children": [part("Figure", *zombie_animation(), children=zombie_figure(skin, rags), position=(0, FIGURE_Y, 0)), health_bar()]}


def road_zombie(name, skin, rags):
    return {"name": name, "tag": "Zombie", "components": [
        mesh("box", (0.42, 0.2, 0.24), (0.2, 0.2, 0.25), offset=(0, 0.88 + FIGURE_Y, 0)),
        {"type": "Rigidbody", "mass": 60, "useGravity": False, "freezeRotation": True},
        {"type": "CapsuleCollider", "radius": 0.3, "height": 1.7, "center": [0, 0.85, 0]},
        {"type": "BlobShadow", "radius": 0.45, "strength": 0.45, "groundY": GROUND_Y},
        {"type": "NormalZombieController", "moveSpeed": 1.1, "ZombieAnim": "Figure:Animator", "DeadZombie": "#ZombieCorpse"}],
        "children": [part("Figure", *zombie_animation(), children=zombie_figure(skin, rags), position=(0, FIGURE_Y, 0))]}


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
    write_models("templates/zombies.json",
          "Zombies: the smart ones that chase the vehicle, the plain ones that wander the road, and what is left of them.",
          {"templates": [smart_zombie("SmartZombie", SKIN[0], RAGS[0]), road_zombie("RoadZombie", SKIN[1], RAGS[1]),
                         corpse(), blood]})


# --- effects -------------------------------------------------------------------------------------

def effects_file():
    sparks = {"name": "Sparks", "components": [
        {"type": "ParticleEmitter", "emit": False, "burst": 24, "lifetime": 0.45, "speed": 5, "spread": 70,
         "size": 0.08, "sizeEnd": 0.02, "colorStart": [1, 0.9, 0.5], "colorEnd": [1, 0.4, 0.1], "gravity": 9,
         "additive": True}]}
    # The wreck: a fireball, flames standing over it, a column of black smoke and debris thrown
    # about and falling back (the vehicle also shakes the camera as it dies).
    explosion = {"name": "Explosion", "components": [
        {"type": "ParticleEmitter", "emit": False, "burst": 110, "lifetime": 1.0, "speed": 8, "spread": 180,
         "size": 1.8, "sizeEnd": 0.4, "colorStart": [1, 0.8, 0.3], "colorEnd": [0.7, 0.12, 0.02], "gravity": -2,
         "additive": True},
        {"type": "Light", "lightType": "point", "color": [1, 0.6, 0.25], "intensity": 4, "range": 18}],
        "children": [
            part("Smoke", {"type": "ParticleEmitter", "emit": True, "burst": 12, "rate": 30, "lifetime": 4.0,
                           "speed": 2.2, "spread": 22, "size": 1.4, "sizeEnd": 4.0, "colorStart": [0.1, 0.09, 0.08],
                           "colorEnd": [0.42, 0.42, 0.42], "gravity": -1.0}, rotation=(-90, 0, 0), position=(0, 1.0, 0)),
            part("Fire", {"type": "ParticleEmitter", "emit": True, "burst": 20, "rate": 70, "lifetime": 0.8,
                          "speed": 3.2, "spread": 22, "size": 1.5, "sizeEnd": 0.2, "colorStart": [1, 0.65, 0.12],
                          "colorEnd": [0.85, 0.15, 0.02], "additive": True}, rotation=(-90, 0, 0), position=(0, 0.6, 0)),
            part("Debris", {"type": "ParticleEmitter", "emit": False, "burst": 45, "lifetime": 1.8, "speed": 9,
                            "spread": 70, "size": 0.3, "sizeEnd": 0.22, "colorStart": [0.12, 0.11, 0.1],
                            "colorEnd": [0.05, 0.05, 0.05], "gravity": 9.8}, rotation=(-90, 0, 0), position=(0, 0.8, 0)),
            part("Sparks", {"type": "ParticleEmitter", "emit": False, "burst": 60, "lifetime": 0.7, "speed": 11,
                            "spread": 80, "size": 0.12, "sizeEnd": 0.03, "colorStart": [1, 0.95, 0.6],
                            "colorEnd": [1, 0.45, 0.1], "gravity": 9.8, "additive": True},
                 rotation=(-90, 0, 0), position=(0, 0.8, 0))]}
    write_models("templates/effects.json", "Effects cloned where things hit and burn, and the pop-up of a kill's cash.",
          {"templates": [sparks, explosion, kill_popup()]})


def kill_popup():
    """The cash a kill paid, in amber over the zombie: it swells in, rises and fades (KillPopup)."""
    return {"name": "KillPopup", "components": [
        {"type": "TextMesh", "text": "+5", "characterSize": 0.75, "color": [1, 0.78, 0.18], "bold": True},
        {"type": "KillPopup", "label": ".:TextMesh", "lifetime": 0.8, "riseSpeed": 1.6, "popScale": 1.5}]}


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
    write_models("templates/scenery.json", "Roadside scenery, streamed in ahead of the vehicle and let go behind it.",
          {"templates": templates})


def creator(name, templates, x, spread, every, start=0.0, z=150.0):
    # The last template of each list is never picked, so each list ends with a spare. Placed from
    # the scenery anchor (on the centre line and the road, level with the vehicle along the road),
    # x is the distance from the centre line wherever the vehicle steers.
    return part(name, {"type": "ObjectCreatorOnScene", "ObjectName": name, "OwerTag": "SceneryAnchor",
                       "TemplatesToCreate": ["#" + t for t in templates],
                       "OffsetPosition": [x, 0, z], "startAtCreationTime": start,
                       "TimeDifferenceBetweenEachCreation": every,
                       "RandomizeOffsetAxis": [True, False, True],
                       "RandomizeLastValueForX": spread, "X_multipler": 1 if x > 0 else -1,
                       "RandomizeLastValueForZ": 6, "Z_multipler": 1},
                {"type": "CallOnStart", "target": "/Scenery/" + name + ":ObjectCreatorOnScene",
                 "operation": "StartCreatingObjects"})
