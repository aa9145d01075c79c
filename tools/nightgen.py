#!/usr/bin/env python3
"""The night road ("NightGameplay"), written by tools/scenegen.py: a country road through a dead
forest, past a cemetery and a dead village, under a moon and stars. Only the vehicle's headlights,
the old street lamps (one in a few flickers), the guns' flashes, the enemy cars' beams and a few
lit windows light it; a short dark fog hides what comes until it is close.

The run itself is the driving scene's (scenegen.driving_scene): this module gives it the night's
look, music, road segments, streamed scenery, zombies and roadside traps. Its templates are
scenes/templates/night.json.
"""
import random

import driving
import models
import scenelib
from scenelib import GROUND_Y, mesh, part
from models import ROAD_W, SEGMENT

NIGHT_FOG = (0.035, 0.045, 0.075)
SODIUM = (1, 0.7, 0.38)
WINDOW = (1, 0.78, 0.4)
BARK = (0.2, 0.15, 0.11)
STONE = (0.42, 0.42, 0.44)

# The lamps' spacing along a segment: wide apart, so the road between them lies dark.
LAMP_EVERY = 50.0
# Pieces the road's planes are cut into along a segment, so each lamp lights only the pieces it
# reaches (a batch's chunks are culled and lit on their own).
PIECES = 8


def look():
    # Dark, but not so dark that the road ahead, the cars and the zombies take a second look: a cold
    # ambient that lifts the vehicles' bodies off the road, and a fog that lets the road be read a
    # little beyond the headlights.
    return driving.world({"ambientColor": [0.16, 0.17, 0.25], "fogColor": list(NIGHT_FOG), "fogStart": 22, "fogEnd": 95,
                          "skyTop": [0.008, 0.012, 0.04], "skyHorizon": list(NIGHT_FOG), "groundColor": [0.02, 0.02, 0.03],
                          "night": True, "moonDirection": [-0.28, 0.105, 1], "moonSize": 2.0,
                          "moonColor": [0.86, 0.9, 1.0], "stars": 0.85},
                         # Moonlight: faint and cold, from high at the left.
                         part("Moon", {"type": "Light", "lightType": "directional", "color": [0.55, 0.65, 0.95],
                                  "intensity": 0.5}, rotation=(40, 25, 0)))


def music():
    # Slow and low in D minor: pads and a slow bass, a sparse beat under them.
    return driving.music(tempo=84, key=38, minor=True, drive=40, seed=13, level=0.28, bars=8)


# --- the road -----------------------------------------------------------------------------------

def strip(name, width, color, texture, tiling_u, per_metre, x, y):
    # One long plane along the segment, cut into PIECES.
    piece = SEGMENT / PIECES
    return [part("%s%d" % (name, i),
                 mesh("plane", (width, 1, piece), color, texture=texture, tiling=[tiling_u, piece * per_metre, 0],
                      offset=(x, y, 0)),
                 position=(0, 0, -SEGMENT / 2 + piece * (i + 0.5))) for i in range(PIECES)]


def lamp(name, side, z, flicker):
    # An old lamp post leaning its head over the road; its light a warm sodium pool.
    sx = side
    glow = {"type": "Light", "lightType": "point", "color": list(SODIUM), "intensity": 2.6, "range": 11.5}
    light = part("Glow", glow, position=(-sx * 2.0, 4.75, 0))
    if flicker:
        # A failing lamp: mostly lit, now and then a stutter and a short dark spell.
        light["components"].append({"type": "curveLightIntensityChange", "speed": 0.23, "curve": {"keys": [
            [0, 2.6], [0.55, 2.6], [0.57, 0.3], [0.6, 2.4], [0.62, 0.1], [0.78, 0.1], [0.8, 2.6], [1, 2.6]]}})
    return part(name,
                mesh("cylinder", (0.16, 5.0, 0.16), (0.16, 0.17, 0.18), offset=(0, 2.5, 0)),
                mesh("box", (2.2, 0.1, 0.14), (0.16, 0.17, 0.18), offset=(-sx * 1.05, 4.95, 0)),
                mesh("box", (0.5, 0.16, 0.3), (0.12, 0.12, 0.13), offset=(-sx * 2.0, 4.95, 0)),
                mesh("box", (0.38, 0.05, 0.22), SODIUM, offset=(-sx * 2.0, 4.85, 0), emission=1.0),
                position=(sx * 5.7, GROUND_Y, z), children=[light])


def segment(name, z, other):
    half = SEGMENT / 2
    rnd = random.Random(name)
    # Three batches, so that a light lists only for what it can reach: the road and its verges
    # (the lamps and every beam), the roadside by it (the lamps), and the forest and the far fields
    # beyond the lamps' reach.
    surface = part("Surface", {"type": "StaticBatch"}, position=(0, GROUND_Y, 0), children=(
        strip("Road", ROAD_W, (0.24, 0.24, 0.26), "roadLines", 1, 0.1, 0, 0)
        + strip("VergeL", 1.8, (0.3, 0.26, 0.2), "dirt", 1, 0.25, -ROAD_W / 2 - 0.9, -0.01)
        + strip("VergeR", 1.8, (0.3, 0.26, 0.2), "dirt", 1, 0.25, ROAD_W / 2 + 0.9, -0.01)
        # The fields in a near strip that the lamps reach and the rest that none does, so the
        # far part's pixels never loop over lights.
        + strip("FieldL", 10, (0.16, 0.22, 0.13), "grass", 2, 0.2, -ROAD_W / 2 - 1.8 - 5, -0.03)
        + strip("FieldR", 10, (0.16, 0.22, 0.13), "grass", 2, 0.2, ROAD_W / 2 + 1.8 + 5, -0.03)
        ))
    far = (strip("FarL", 50, (0.16, 0.22, 0.13), "grass", 10, 0.2, -ROAD_W / 2 - 11.8 - 25, GROUND_Y - 0.03)
           + strip("FarR", 50, (0.16, 0.22, 0.13), "grass", 10, 0.2, ROAD_W / 2 + 11.8 + 25, GROUND_Y - 0.03))
    lamps = []
    for i in range(int(SEGMENT / LAMP_EVERY)):
        side = -1 if i % 2 == 0 else 1
        lamps.append(lamp("Lamp%d" % i, side, -half + 20 + i * LAMP_EVERY, flicker=(i == 2)))
    # A low, broken wooden fence along the right verge, a dry-stone wall along the left.
    fence = []
    for i in range(25):
        if rnd.random() < 0.2:
            continue  # gaps where it has rotted away
        fz = -half + 4 + i * 8
        fence.append(part("Fence%d" % i,
                          mesh("box", (0.12, 1.0, 0.12), (0.26, 0.2, 0.14), offset=(0, 0.5, 0)),
                          mesh("box", (0.06, 0.12, 8.0), (0.3, 0.23, 0.16), offset=(0, 0.75, 4), rotation=(rnd.uniform(-4, 4), 0, 0)),
                          mesh("box", (0.06, 0.12, 8.0), (0.3, 0.23, 0.16), offset=(0, 0.4, 4)),
                          position=(6.6, GROUND_Y, fz)))
    wall = [part("Wall%d" % i, mesh("box", (0.6, 0.7 + rnd.uniform(-0.15, 0.1), 20.2), (0.3, 0.3, 0.31), texture="noise",
                                   tiling=[1, 4, 0], offset=(0, 0.3, 0)),
                 position=(-6.8, GROUND_Y, -half + 10 + i * 20)) for i in range(10)]
    gate = part("Gate", {"type": "BoxCollider", "isTrigger": True, "size": [20, 6, 1]},
                {"type": "Waygenerator", "Distance": SEGMENT, "Way": "/Road/" + other},
                position=(0, 1, -half + 10), tag="RoadGate")
    return part(name, position=(0, 0, z),
                children=[surface, gate, part("Roadside", {"type": "StaticBatch"}, children=lamps + fence + wall),
                          part("Forest", {"type": "StaticBatch"}, children=far + forest(name, half))])


def forest(seed_name, half):
    # The dead forest that travels with the segment: dark pines and bare trees, thick enough that
    # the lamps' pools and the fog close the view in on the road.
    rnd = random.Random(seed_name + "forest")
    out = []
    for i in range(34):
        sx = -1 if i % 2 == 0 else 1
        x = sx * rnd.uniform(15.5, 30.0)
        z = rnd.uniform(-half, half)
        if rnd.random() < 0.6:
            s = rnd.uniform(0.9, 1.4)
            out.append(part("Pine%d" % i,
                            mesh("cylinder", (0.3, 1.2, 0.3), BARK, offset=(0, 0.6, 0)),
                            mesh("cylinder", (2.6 * s, 1.8 * s, 2.6 * s), (0.05, 0.12, 0.08), offset=(0, 1.2 + 0.9 * s, 0)),
                            mesh("cylinder", (1.8 * s, 1.6 * s, 1.8 * s), (0.06, 0.14, 0.09), offset=(0, 1.2 + 2.3 * s, 0)),
                            mesh("cylinder", (0.9 * s, 1.4 * s, 0.9 * s), (0.07, 0.16, 0.1), offset=(0, 1.2 + 3.5 * s, 0)),
                            position=(x, GROUND_Y, z)))
        else:
            out.append(part("Dead%d" % i, *dead_tree_meshes(rnd.uniform(3.5, 5.5), rnd.random()), position=(x, GROUND_Y, z),
                            rotation=(0, rnd.uniform(0, 360), 0)))
    return out


def dead_tree_meshes(height, turn):
    a = 30 + turn * 20
    return [mesh("cylinder", (0.34, height, 0.34), BARK, offset=(0, height / 2, 0)),
            mesh("box", (0.14, 1.8, 0.14), BARK, offset=(0.45, height * 0.7, 0), rotation=(0, 0, -a)),
            mesh("box", (0.12, 1.5, 0.12), BARK, offset=(-0.4, height * 0.82, 0.1), rotation=(10, 0, a + 5)),
            mesh("box", (0.1, 1.1, 0.1), BARK, offset=(0.1, height * 0.93, -0.3), rotation=(-a, 0, 0))]


# --- streamed scenery ---------------------------------------------------------------------------

def gone_unseen(name, *components, children=None, rotation=None):
    t = {"name": name, "components": list(components) + [{"type": "RemoveWhenUnseen"}]}
    if children:
        t["children"] = children
    if rotation:
        t["rotation"] = list(rotation)
    return t


def cottage(name, wall, roof, lit):
    # A dead village's cottage; in a few, someone (or something) has left a lamp burning.
    w, d, h = 6, 5, 3.6
    win = [(-1.6, 1.9), (1.6, 1.9)]
    windows = [mesh("box", (0.9, 0.8, 0.06), WINDOW if lit[k] else (0.03, 0.03, 0.04),
                    offset=(x, y, d / 2 + 0.03), emission=1.0 if lit[k] else 0) for k, (x, y) in enumerate(win)]
    windows += [mesh("box", (0.06, 0.8, 0.9), WINDOW if lit[2] else (0.03, 0.03, 0.04),
                     offset=(s * (w / 2 + 0.03), 1.9, 0), emission=1.0 if lit[2] else 0) for s in (-1, 1)]
    return gone_unseen(name,
                       mesh("box", (w, h, d), wall, offset=(0, h / 2, 0), texture="noise", tiling=[2, 1, 0]),
                       mesh("wedge", (w + 0.4, 1.8, d / 2 + 0.2), roof, offset=(0, h + 0.9, d / 4), rotation=(0, 180, 0)),
                       mesh("wedge", (w + 0.4, 1.8, d / 2 + 0.2), roof, offset=(0, h + 0.9, -d / 4)),
                       mesh("box", (0.5, 1.4, 0.5), (0.25, 0.22, 0.2), offset=(1.6, h + 1.4, -0.6)),
                       mesh("box", (1.0, 2.0, 0.1), (0.12, 0.08, 0.05), offset=(0, 1.0, d / 2 + 0.02)),
                       *windows)


def chapel(name):
    # The cemetery's chapel: a steep roof, a tower with a lit window high up.
    return gone_unseen(name,
                       mesh("box", (5, 5, 9), (0.34, 0.33, 0.32), offset=(0, 2.5, 0), texture="noise", tiling=[2, 2, 0]),
                       mesh("wedge", (5.4, 3, 4.7), (0.12, 0.12, 0.14), offset=(0, 6.5, 2.25), rotation=(0, 180, 0)),
                       mesh("wedge", (5.4, 3, 4.7), (0.12, 0.12, 0.14), offset=(0, 6.5, -2.25)),
                       mesh("box", (2.4, 10, 2.4), (0.3, 0.29, 0.28), offset=(0, 5, 5.2), texture="noise", tiling=[1, 3, 0]),
                       mesh("wedge", (2.6, 2.5, 1.3), (0.12, 0.12, 0.14), offset=(0, 11.25, 5.85), rotation=(0, 180, 0)),
                       mesh("wedge", (2.6, 2.5, 1.3), (0.12, 0.12, 0.14), offset=(0, 11.25, 4.55)),
                       mesh("box", (0.6, 1.2, 0.06), WINDOW, offset=(0, 8.2, 6.43), emission=1.0),
                       mesh("box", (0.06, 1.2, 0.6), WINDOW, offset=(-1.23, 8.2, 5.2), emission=1.0),
                       mesh("box", (0.06, 1.2, 0.6), WINDOW, offset=(1.23, 8.2, 5.2), emission=1.0))


def graves(name, seed):
    # A plot of headstones and crosses, leaning every which way.
    rnd = random.Random(seed)
    stones = []
    for i in range(7):
        x, z = rnd.uniform(-2.5, 2.5), rnd.uniform(-3, 3)
        tilt = (rnd.uniform(-12, 12), rnd.uniform(-20, 20), rnd.uniform(-10, 10))
        if rnd.random() < 0.35:
            stones.append(mesh("box", (0.12, 1.2, 0.12), STONE, offset=(x, 0.6, z), rotation=tilt))
            stones.append(mesh("box", (0.6, 0.12, 0.12), STONE, offset=(x, 0.85, z), rotation=tilt))
        else:
            stones.append(mesh("box", (0.6, 0.8, 0.16), STONE, offset=(x, 0.4, z), rotation=tilt, texture="noise"))
            stones.append(mesh("plane", (0.8, 1, 1.7), (0.18, 0.14, 0.1), offset=(x, 0.02, z - 1.0)))
    return gone_unseen(name, *stones)


def crypt(name):
    return gone_unseen(name,
                       mesh("box", (3, 2.6, 3.6), (0.36, 0.36, 0.37), offset=(0, 1.3, 0), texture="noise"),
                       mesh("wedge", (3.4, 1.2, 1.9), (0.28, 0.28, 0.3), offset=(0, 3.2, 0.95), rotation=(0, 180, 0)),
                       mesh("wedge", (3.4, 1.2, 1.9), (0.28, 0.28, 0.3), offset=(0, 3.2, -0.95)),
                       mesh("box", (1.1, 1.8, 0.08), (0.05, 0.05, 0.06), offset=(0, 0.9, 1.82)))


def dead_tree(name, height, turn):
    return gone_unseen(name, *dead_tree_meshes(height, turn))


def bonfire(name):
    # A burning barrel someone left by the road: a flickering orange pool in the dark.
    return gone_unseen(name,
                       mesh("cylinder", (0.8, 1.1, 0.8), (0.22, 0.12, 0.08), offset=(0, 0.55, 0)),
                       children=[
                           part("Fire", {"type": "ParticleEmitter", "emit": True, "rate": 30, "lifetime": 0.6,
                                         "speed": 1.6, "spread": 18, "size": 0.7, "sizeEnd": 0.1,
                                         "colorStart": [1, 0.7, 0.2], "colorEnd": [0.8, 0.15, 0.02], "additive": True},
                                position=(0, 1.15, 0), rotation=(-90, 0, 0)),
                           part("Glow", {"type": "Light", "lightType": "point", "color": [1, 0.5, 0.18],
                                         "intensity": 2.2, "range": 9},
                                {"type": "curveLightIntensityChange", "speed": 1.7, "curve": {"keys": [
                                    [0, 2.2], [0.2, 1.6], [0.45, 2.5], [0.7, 1.8], [1, 2.2]]}},
                                position=(0, 1.8, 0))])


# --- zombies --------------------------------------------------------------------------------------

# Pale skin that the headlights and the moon pick out against the dark road.
NIGHT_SKIN = [(0.5, 0.62, 0.44), (0.56, 0.6, 0.5), (0.46, 0.54, 0.44)]
NIGHT_RAGS = [(0.12, 0.1, 0.09), (0.1, 0.12, 0.15), (0.16, 0.14, 0.12)]


def night_zombie(make, name, skin, rags):
    # Dark rags that the night swallows, and eyes that burn brighter: what the player sees first is
    # a pair of red points in the dark, then the figure once the headlights reach it.
    z = make(name, skin, rags)
    for figure in z["children"]:
        for torso in figure.get("children", []):
            for head in torso.get("children", []):
                if head["name"] == "Head":
                    for m in head["components"][1:]:
                        m["color"], m["emission"], m["size"] = [1, 0.12, 0.05], 1.0, [0.08, 0.07, 0.03]
    return z


def templates_file():
    loose = [night_zombie(models.road_zombie, "GraveZombie%d" % i, NIGHT_SKIN[i], NIGHT_RAGS[i]) for i in range(3)]
    for z in loose:
        z["components"].append({"type": "RemoveWhenUnseen"})
    blaze = gone_unseen("WreckBlaze",
                        mesh("box", (1.8, 0.7, 4.0), (0.08, 0.07, 0.06), offset=(0, 0.45, 0)),
                        mesh("box", (1.5, 0.55, 1.8), (0.05, 0.05, 0.05), offset=(0, 1.05, -0.2)),
                        children=[
                            part("Fire", {"type": "ParticleEmitter", "emit": True, "burst": 30, "rate": 60,
                                          "lifetime": 0.8, "speed": 2.6, "spread": 25, "size": 1.3, "sizeEnd": 0.2,
                                          "colorStart": [1, 0.65, 0.15], "colorEnd": [0.8, 0.12, 0.02],
                                          "additive": True}, position=(0, 1.2, 0), rotation=(-90, 0, 0)),
                            part("Smoke", {"type": "ParticleEmitter", "emit": True, "rate": 14, "lifetime": 3.0,
                                           "speed": 1.8, "spread": 20, "size": 1.2, "sizeEnd": 3.4,
                                           "colorStart": [0.06, 0.05, 0.05], "colorEnd": [0.12, 0.12, 0.13],
                                           "gravity": -0.8}, position=(0, 1.6, 0), rotation=(-90, 0, 0)),
                            part("Glow", {"type": "Light", "lightType": "point", "color": [1, 0.55, 0.2],
                                          "intensity": 3.5, "range": 16},
                                 {"type": "curveLightIntensityChange", "speed": 2.1, "curve": {"keys": [
                                     [0, 3.5], [0.3, 2.6], [0.6, 3.8], [1, 3.5]]}},
                                 position=(0, 2.2, 0))])
    templates = [
        night_zombie(models.smart_zombie, "NightZombie", NIGHT_SKIN[0], NIGHT_RAGS[0]),
        night_zombie(models.road_zombie, "NightWalker", NIGHT_SKIN[1], NIGHT_RAGS[1]),
        dead_tree("DeadTree", 5.0, 0.2), dead_tree("DeadTreeTall", 7.0, 0.8), dead_tree("DeadTreeBent", 4.2, 0.5),
        cottage("CottageLit", (0.3, 0.27, 0.24), (0.16, 0.1, 0.08), (True, False, True)),
        cottage("CottageDark", (0.26, 0.26, 0.27), (0.12, 0.12, 0.14), (False, False, False)),
        cottage("CottageOneLamp", (0.32, 0.3, 0.28), (0.18, 0.12, 0.1), (False, True, False)),
        chapel("Chapel"),
        graves("Graves", 1), graves("GravesOld", 2), crypt("Crypt"),
        bonfire("Bonfire"),
        blaze] + loose
    scenelib.write("templates/night.json",
                   "The night road's own templates: its zombies, the dead village, the cemetery, the dead forest and\n"
                   "// what its traps leave behind.", {"templates": templates})


# --- roadside traps -------------------------------------------------------------------------------

# (kind, side, z), side -1 the left verge.
PLACES = [("graves", -1, 150), ("wreck", 1, 300), ("graves", 1, 430), ("wreck", -1, 600), ("graves", -1, 760),
          ("wreck", 1, 930), ("graves", 1, 1080)]


def open_graves(name, side, z):
    # Fresh graves by the verge: as the vehicle passes, what lay in them climbs out and onto the road.
    path = "/Traps/" + name
    spots = [part("Spot%d" % i, {"type": "Zub_Event", "action": "Replace", "source": "#GraveZombie%d" % i},
                  position=(side * (0.6 + i * 0.9), 0, 1.5 + i * 1.6)) for i in range(3)]
    mounds = [mesh("box", (0.9, 0.25, 1.9), (0.2, 0.15, 0.1), offset=(side * (0.6 + i * 0.9), 0.1, 1.5 + i * 1.6),
                   rotation=(0, 8 * i, 0)) for i in range(3)]
    mounds += [mesh("box", (0.5, 0.75, 0.14), STONE, offset=(side * (0.6 + i * 0.9), 0.37, 0.4 + i * 1.6),
                    rotation=(0, 0, 6 - i * 7)) for i in range(3)]
    return part(name, {"type": "BoxCollider", "isTrigger": True, "size": [14, 3, 2], "center": [-side * 7.2, 1.5, 0]},
                {"type": "Zub_Event", "action": "Trigger", "target": path + "/Pack"},
                position=(side * 7.2, GROUND_Y, z), children=[
                    part("Mounds", {"type": "MeshCombiner"}, *mounds), part("Pack", children=spots)])


def burning_wreck(name, side, z):
    # A wreck on the verge with its hazard lamps still blinking; the vehicle's rush past sets its
    # fuel alight, and it burns on, lighting the road, as the vehicle drives away.
    hazard = [mesh("box", (0.3, 0.12, 0.06), (1, 0.55, 0.05), offset=(sx * 0.6, 0.6, dz), emission=1.0)
              for sx in (-1, 1) for dz in (2.03, -2.03)]
    return part(name, {"type": "BoxCollider", "isTrigger": True, "size": [14, 3, 3], "center": [-side * 7.4, 1.5, 0]},
                {"type": "Zub_Event", "action": "Replace", "source": "#WreckBlaze"},
                mesh("box", (1.8, 0.7, 4.0), (0.28, 0.26, 0.24), offset=(0, 0.45, 0)),
                mesh("box", (1.5, 0.55, 1.8), (0.12, 0.14, 0.16), offset=(0, 1.05, -0.2)),
                *hazard, position=(side * 7.4, GROUND_Y, z), rotation=(0, side * 20, 0))


def traps():
    made = []
    for i, (kind, side, z) in enumerate(PLACES):
        made.append((open_graves if kind == "graves" else burning_wreck)("%s%d" % (kind.capitalize(), i), side, z))
    return part("Traps", children=made)


def scene():
    # Each creator's x is its nearest to the centre line, outside the fence and the wall.
    scenery = [
        models.creator("DeadTreesLeft", ["DeadTree", "DeadTreeTall", "DeadTreeBent", "DeadTree"], -9.5, 12, 1.1),
        models.creator("DeadTreesRight", ["DeadTreeBent", "DeadTree", "DeadTreeTall", "DeadTreeBent"], 9.5, 12, 1.3, 0.4),
        models.creator("Cemetery", ["Graves", "GravesOld", "Crypt", "Graves"], -10, 6, 2.2, 0.2),
        models.creator("Village", ["CottageLit", "CottageDark", "CottageOneLamp", "CottageDark"], 17, 8, 3.4, 1.0),
        models.creator("Chapels", ["Chapel", "Crypt", "Chapel"], -22, 6, 14, 6.0),
        models.creator("Bonfires", ["Bonfire", "Bonfire"], 9.0, 2, 19, 4.0),
    ]
    driving.driving_scene("NightGameplay.json",
                          "The night road: one run through the dead forest, the cemetery and the dead village, lit by\n"
                          "// headlights and street lamps.",
                          look(), music(),
                          [segment("SegmentA", SEGMENT / 2 - 20, "SegmentB"),
                      segment("SegmentB", SEGMENT * 1.5 - 20, "SegmentA")],
                          scenery, traps(), includes=["templates/night.json"],
                          controller={"Zombies": ["#NightZombie"], "NormalZombie": ["#NightWalker"]},
                          # Everything past the fog's end (95) is fog: no need to draw it.
                          far_clip=120)


def main():
    templates_file()
    scene()


if __name__ == "__main__":
    scenelib.cli()
    main()
