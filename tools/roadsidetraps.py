#!/usr/bin/env python3
"""Roadside traps of the driving scene, written by tools/scenegen.py: drum stacks by the verge that
topple into wreckage as the vehicle passes, and field gates that let a pack of zombies loose onto
the road. Each is a scene trigger (Zub_Event) over the lane; they stand at fixed places along the
first stretch of road, so they draw nothing from the run's random numbers.
"""
import models
import scenelib

from scenelib import GROUND_Y, mesh, part

DRUM = [(0.7, 0.12, 0.08), (0.15, 0.35, 0.6), (0.55, 0.5, 0.12)]
# Where they stand: (kind, side, z), side -1 the left verge.
PLACES = [("drums", -1, 140), ("gate", 1, 260), ("drums", 1, 380), ("gate", -1, 520), ("drums", -1, 660),
          ("drums", 1, 800), ("gate", 1, 950), ("drums", -1, 1100)]


def drum(name, x, z, color, lying=False):
    rot = (90, 0, 25) if lying else None
    y = 0.4 if lying else 0.55
    return part(name, mesh("cylinder", (0.8, 1.1, 0.8), color, offset=(0, 0, 0)),
                mesh("cylinder", (0.82, 0.06, 0.82), (0.2, 0.2, 0.2), offset=(0, 0.3, 0)),
                position=(x, y, z), rotation=rot)


def templates_file():
    toppled = {"name": "DrumsToppled", "components": [{"type": "MeshCombiner"}], "children": [
        drum("Drum%d" % i, x, z, DRUM[i % 3], lying=True) for i, (x, z) in enumerate(((0, 0), (0.9, 0.8), (-0.7, 1.4)))]
        + [part("Oil", mesh("plane", (1.8, 1, 2.4), (0.08, 0.08, 0.07)), position=(0.2, 0.02, 0.6))]}
    # The gates' zombies, gone once the vehicle has left them behind and no camera sees them.
    loose = [models.road_zombie("LooseZombie%d" % i, models.SKIN[i], models.RAGS[i]) for i in range(3)]
    for z in loose:
        z["components"].append({"type": "RemoveWhenUnseen"})
    scenelib.write("templates/traps.json", "Roadside traps: what a toppled drum stack leaves, and the zombies a gate lets loose.",
                   {"templates": [toppled] + loose})


def drums(name, side, z):
    # The trigger spans the road: the vehicle's rush knocks them over wherever it passes.
    stack = [drum("Drum%d" % i, x, dz, DRUM[i % 3]) for i, (x, dz) in enumerate(((0, 0), (0.85, 0.1), (0.4, 0.75)))]
    return part(name, {"type": "BoxCollider", "isTrigger": True, "size": [12, 3, 3], "center": [-side * 5.2, 1.5, 0]},
                {"type": "Zub_Event", "action": "Replace", "source": "#DrumsToppled"},
                position=(side * 5.2, GROUND_Y, z), children=stack)


def gate(name, side, z):
    # Passing the gate's post sends the trigger on to the pack, each of whose spots turns into a
    # zombie walking from the verge.
    path = "/Traps/" + name
    spots = [part("Spot%d" % i, {"type": "Zub_Event", "action": "Replace", "source": "#LooseZombie%d" % i},
                  position=(side * (1.2 + i * 0.9), 0, 2.0 + i * 1.3)) for i in range(3)]
    fence = [mesh("box", (0.16, 1.4, 0.16), (0.42, 0.3, 0.18), offset=(side * dx, 0.7, 0)) for dx in (0, 3.2)]
    fence += [mesh("box", (3.2, 0.12, 0.08), (0.5, 0.36, 0.22), offset=(side * 1.6, h, 0)) for h in (0.5, 1.0)]
    return part(name, {"type": "BoxCollider", "isTrigger": True, "size": [13, 3, 2], "center": [-side * 7.0, 1.5, 0]},
                {"type": "Zub_Event", "action": "Trigger", "target": path + "/Pack"},
                position=(side * 7.0, GROUND_Y, z), children=[
                    part("Fence", {"type": "MeshCombiner"}, *fence), part("Pack", children=spots)])


def traps():
    made = []
    for i, (kind, side, z) in enumerate(PLACES):
        made.append((drums if kind == "drums" else gate)("%s%d" % (kind.capitalize(), i), side, z))
    return part("Traps", children=made)
