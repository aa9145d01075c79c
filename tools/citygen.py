#!/usr/bin/env python3
"""The city level ("cityGameplay"), written by tools/scenegen.py: the road runs down a street between
close rows of shops and tall blocks, through junctions with zebra crossings, box markings and traffic
lights, past cars parked along the kerbs, under a hazy dusk. Cars come more often than on the
highway, a city bus among them.

Everything the vehicle can reach stays as on the highway: the lanes (ROAD_W) at GROUND_Y, and nothing
solid inside x = +-6.4 (the parked cars' inner sides stand at 6.6, the kerbs at 8.6). Each road
segment is one StaticBatch, so the street costs a few draws however much it holds.
"""
import random

import driving
import models
import scenelib
from scenelib import GROUND_Y, mesh, part
from models import GLASS, ROAD_W, SEGMENT, TYRE, creator

# Across the street, from the centre line out: the lanes to ROAD_W / 2, a parking lane to the
# kerb, the pavement to the building line.
LANE_EDGE = ROAD_W / 2
PARKED_X = 7.5  # a parked car's middle: 1.8 wide, it keeps clear of 6.4
KERB_X = 8.6
PAVEMENT_H = 0.15
FRONT_X = 13.2  # the building line
LAMP_X = 9.3
# A cross street: its carriageway spans 2 * CROSS_HALF, its pavements CROSS_PAVEMENT each side.
CROSS_HALF = 5.0
CROSS_PAVEMENT = 2.0
CORNER = CROSS_HALF + CROSS_PAVEMENT
CROSS_END = 84.0  # where the cross street's far buildings close the view (deep in the fog)

# Where the junctions cross each segment, from its middle; each segment has its own, so the street
# does not repeat every 200 m.
JUNCTIONS = {"SegmentA": [-52.0, 44.0], "SegmentB": [-30.0, 62.0]}
# Each segment's middle at the start, and how far a segment jumps when the vehicle leaves it.
SEGMENT_Z = {"SegmentA": SEGMENT / 2 - 20, "SegmentB": SEGMENT * 1.5 - 20}

ASPHALT = (0.3, 0.3, 0.32)
WHITE_PAINT = (0.92, 0.92, 0.88)
YELLOW_PAINT = (0.95, 0.72, 0.12)
CONCRETE = (0.62, 0.6, 0.57)
KERB_STONE = (0.72, 0.7, 0.66)
POLE = (0.18, 0.19, 0.2)

# Facades: the tint over the windows texture (a grey wall with dark and lit windows).
WALLS = [(1.0, 0.72, 0.6), (0.95, 0.9, 0.8), (0.7, 0.78, 0.95), (1.05, 0.62, 0.5), (0.85, 0.85, 0.85),
         (0.9, 0.8, 0.65), (0.65, 0.7, 0.72), (1.1, 0.95, 0.75)]
SIGNS = [(0.9, 0.2, 0.15), (0.15, 0.5, 0.85), (0.95, 0.7, 0.1), (0.2, 0.65, 0.35), (0.75, 0.25, 0.7),
         (0.95, 0.45, 0.1), (0.1, 0.65, 0.7)]
AWNINGS = [(0.7, 0.12, 0.1), (0.12, 0.35, 0.2), (0.15, 0.2, 0.45), (0.8, 0.55, 0.1), (0.35, 0.2, 0.12)]
SHOP_LIGHT = [(1.0, 0.86, 0.6), (0.95, 0.95, 0.85), (1.0, 0.75, 0.5), (0.8, 0.9, 1.0)]
# Parked cars wear no taxi yellow and no sedan blue, so they never pass for the traffic.
CAR_PAINT = [(0.55, 0.08, 0.08), (0.7, 0.7, 0.72), (0.1, 0.1, 0.11), (0.85, 0.85, 0.82), (0.2, 0.35, 0.25),
             (0.45, 0.4, 0.35), (0.6, 0.3, 0.12), (0.35, 0.38, 0.42), (0.42, 0.25, 0.35)]


def write(path, header, doc):
    scenelib.write(path, header, doc, by="citygen")


def on_ground(y):
    return GROUND_Y + y


# --- the street's pieces ---------------------------------------------------------------------------

def building(name, side, z, width, depth, height, rnd, shop=True):
    """A block with its front on the building line: a windowed body, a cornice, and at street level a
    lit shop front under a sign (or a plain lobby)."""
    x = side * (FRONT_X + depth / 2)
    wall = rnd.choice(WALLS)
    floors = max(1.0, round(height / 3.2))
    across = max(1.0, round(width / 2.6))
    fx = -side * depth / 2  # the front face, from the body's middle
    # The shop front before the body it stands in front of: batched in this order, the body's
    # covered ground floor then fails the depth test instead of being drawn over.
    meshes = []
    if shop:
        sign = rnd.choice(SIGNS)
        light = rnd.choice(SHOP_LIGHT)
        meshes += [
            # A door at one end, a dark plinth, and the window: a pane lit from inside, where one row
            # of the windows texture gives panes between frames, some lit and some dark.
            mesh("box", (0.34, 2.3, 1.1), (0.1, 0.09, 0.09), offset=(fx - side * 0.2, 1.15, width / 2 - 1.3)),
            mesh("box", (0.42, 0.4, width - 0.2), (0.16, 0.15, 0.15), offset=(fx - side * 0.2, 0.2, 0)),
            mesh("box", (0.3, 2.4, width - 0.8), light, offset=(fx - side * 0.15, 1.55, 0), emission=0.75,
                 texture="windows", tiling=[max(1.0, round((width - 0.8) / 1.8)) / 4, 0.25, 0]),
            # The sign over it, glowing.
            mesh("box", (0.36, 0.8, width - 0.2), sign, offset=(fx - side * 0.25, 3.25, 0), emission=0.55),
        ]
        if rnd.random() < 0.55:
            meshes.append(mesh("wedge", (width - 1.0, 0.5, 1.5), rnd.choice(AWNINGS),
                               offset=(fx - side * 0.8, 2.95, 0), rotation=(0, -90 * side, 0)))
    else:
        meshes += [mesh("box", (0.34, 2.6, 2.4), (0.9, 0.85, 0.7), offset=(fx - side * 0.2, 1.3, 0), emission=0.6),
                   mesh("box", (0.3, 3.6, width - 0.4), (0.2, 0.19, 0.2), offset=(fx - side * 0.15, 1.8, 0))]
    meshes += [mesh("box", (0.7, 0.45, width + 0.2), [c * 0.55 for c in wall], offset=(fx - side * 0.15, height + 0.1, 0)),
               mesh("box", (depth, height, width), wall, offset=(0, height / 2, 0), texture="windows",
                    tiling=[across / 4, floors / 4, 0], emission=0.22)]
    return part(name, *meshes, position=(x, GROUND_Y, z))


def block_row(prefix, side, z0, z1, rnd, low=7, high=38):
    """Buildings shoulder to shoulder from z0 to z1 along one side."""
    out = []
    z = z0
    i = 0
    while z1 - z > 0.5:
        width = rnd.uniform(8, 20)
        if z1 - (z + width) < 7:
            width = z1 - z
        depth = rnd.uniform(11, 17)
        tall = rnd.random()
        height = rnd.uniform(low, 14) if tall < 0.4 else rnd.uniform(14, 24) if tall < 0.75 else rnd.uniform(24, high)
        out.append(building("%s%d" % (prefix, i), side, z + width / 2, width, depth, height, rnd,
                            shop=rnd.random() < 0.85))
        z += width
        i += 1
    return out


def pavement(name, x0, x1, z0, z1):
    """A raised pavement of slabs from x0 to x1 (either side) and z0 to z1, its kerb stone along the
    edge nearest the road."""
    w, d = abs(x1 - x0), z1 - z0
    return part(name, mesh("box", (w, PAVEMENT_H, d), CONCRETE, offset=(0, PAVEMENT_H / 2, 0), texture="paving",
                           tiling=[w / 2.4, d / 2.4, 0]),
                position=((x0 + x1) / 2, GROUND_Y, (z0 + z1) / 2))


def kerb_along_z(name, x, z0, z1):
    return part(name, mesh("box", (0.22, PAVEMENT_H + 0.02, z1 - z0), KERB_STONE, offset=(0, (PAVEMENT_H + 0.02) / 2, 0)),
                position=(x, GROUND_Y, (z0 + z1) / 2))


def kerb_along_x(name, x0, x1, z):
    return part(name, mesh("box", (abs(x1 - x0), PAVEMENT_H + 0.02, 0.22), KERB_STONE,
                           offset=(0, (PAVEMENT_H + 0.02) / 2, 0)),
                position=((x0 + x1) / 2, GROUND_Y, z))


def parked_car(name, side, z, rnd):
    """A car left at the kerb: no collider, nothing reaches it."""
    paint = rnd.choice(CAR_PAINT)
    van = rnd.random() < 0.18
    w = 1.8
    l = rnd.uniform(4.6, 5.2) if van else rnd.uniform(3.9, 4.5)
    r = 0.34
    y = r * 0.9
    if van:
        body = [mesh("box", (w, 1.55, l), paint, offset=(0, y + 0.85, -0.15)),
                mesh("wedge", (w * 0.96, 0.5, 0.8), paint, offset=(0, y + 0.3, l / 2 - 0.25)),
                mesh("box", (w * 1.01, 0.45, 0.9), GLASS, offset=(0, y + 1.3, l / 2 - 1.0))]
    else:
        h = 1.35
        body = [mesh("box", (w, h * 0.5, l), paint, offset=(0, y + h * 0.25, 0)),
                mesh("box", (w * 0.86, h * 0.36, l * 0.5), paint, offset=(0, y + h * 0.68, -l * 0.05)),
                mesh("box", (w * 0.89, h * 0.26, l * 0.42), GLASS, offset=(0, y + h * 0.67, -l * 0.05))]
    wheels = [mesh("cylinder", (r * 2, 0.26, r * 2), TYRE, offset=(sx * (w / 2 - 0.08), r, sz * (l / 2 - 0.8)),
                   rotation=(0, 0, 90)) for sx in (-1, 1) for sz in (-1, 1)]
    lights = [mesh("box", (0.28, 0.12, 0.05), (0.5, 0.05, 0.05), offset=(sx * (w / 2 - 0.25), y + 0.45, -l / 2 - 0.01))
              for sx in (-1, 1)]
    # Cars on the right face the way the road runs, those on the left the other way.
    return part(name, *(body + wheels + lights), position=(side * PARKED_X + rnd.uniform(-0.08, 0.08), GROUND_Y, z),
                rotation=(0, 0 if side > 0 else 180, 0))


def parking_row(prefix, side, z0, z1, rnd):
    out = []
    z = z0 + rnd.uniform(0, 3)
    i = 0
    while z < z1 - 4.6:
        if rnd.random() < 0.2:  # an empty bay
            z += rnd.uniform(5, 9)
            continue
        car = parked_car("%s%d" % (prefix, i), side, 0, rnd)
        length = 5.0
        car["position"][2] = z + length / 2
        out.append(car)
        z += length + rnd.uniform(0.8, 2.4)
        i += 1
    return out


def street_lamp(name, side, z):
    # A tall post on the pavement, its arm and lamp over the parking lane.
    return part(name, mesh("cylinder", (0.16, 6.4, 0.16), POLE, offset=(0, 3.2, 0)),
                mesh("box", (1.9, 0.1, 0.14), POLE, offset=(-side * 0.9, 6.3, 0)),
                mesh("box", (0.6, 0.12, 0.3), (1, 0.86, 0.62), offset=(-side * 1.7, 6.22, 0), emission=1.0),
                position=(side * LAMP_X, on_ground(PAVEMENT_H), z))


def street_tree(name, side, z, rnd):
    r = rnd.uniform(1.0, 1.4)
    return part(name, mesh("box", (1.1, 0.04, 1.1), (0.2, 0.18, 0.15), offset=(0, 0.02, 0)),
                mesh("cylinder", (0.22, 2.6, 0.22), (0.32, 0.24, 0.16), offset=(0, 1.3, 0)),
                mesh("sphere", (r * 2, r * 1.7, r * 2), (0.2, 0.36 + rnd.uniform(0, 0.08), 0.16), offset=(0, 2.6 + r * 0.6, 0)),
                position=(side * 10.4, on_ground(PAVEMENT_H), z))


LAMPS = (("red", (1, 0.15, 0.1), (0.3, 0.05, 0.05)), ("amber", (1, 0.7, 0.1), (0.3, 0.2, 0.04)),
         ("green", (0.2, 1, 0.45), (0.04, 0.25, 0.1)))


def signal_head(x, y, z, facing=-1):
    """Three dark lamps in a case; the lit ones are the signal's (signal_lamps), laid over them."""
    lamps = [mesh("box", (0.2, 0.2, 0.06), dark, offset=(x, y + 0.3 - i * 0.3, z + facing * 0.17))
             for i, (_, _, dark) in enumerate(LAMPS)]
    return [mesh("box", (0.36, 1.0, 0.3), (0.1, 0.1, 0.1), offset=(x, y, z)),
            mesh("box", (0.56, 1.2, 0.04), (0.9, 0.75, 0.1), offset=(x, y, z - facing * 0.17))] + lamps


def signal_lamps(heads, offset, facing=-1):
    """The lit lamps of every head of one light, a colour an entity, and what turns them: only the
    lamp that is up is drawn, so the light's pole and cases stay in the street's batch."""
    colours = []
    for i, (colour, lit, _) in enumerate(LAMPS):
        colours.append(part(colour.capitalize(), *[
            mesh("box", (0.21, 0.21, 0.06), lit, offset=(x, y + 0.3 - i * 0.3, z + facing * 0.18), emission=1.0)
            for x, y, z in heads]))
    return part("Signal", {"type": "TrafficSignal", "offset": offset}, children=colours)


def traffic_light(name, side, z, offset, arm=False):
    meshes = [mesh("cylinder", (0.15, 3.4, 0.15), POLE, offset=(0, 1.7, 0))] + signal_head(0, 3.4, 0)
    heads = [(0, 3.4, 0)]
    if arm:
        # A mast arm out over the lanes with a second head above them.
        meshes += [mesh("cylinder", (0.18, 2.3, 0.18), POLE, offset=(0, 4.9, 0)),
                   mesh("box", (5.6, 0.14, 0.14), POLE, offset=(-side * 2.8, 5.9, 0))]
        meshes += signal_head(-side * 4.6, 5.2, 0)
        heads.append((-side * 4.6, 5.2, 0))
    return part(name, *meshes, position=(side * 9.2, on_ground(PAVEMENT_H), z),
                children=[signal_lamps(heads, offset)])


def hatch(prefix, half_x, half_z, spacing, width, color):
    """A box junction: the outline and diagonal hatching of a rectangle 2 * half_x by 2 * half_z,
    each line clipped to the box."""
    import math
    lines = [part(prefix + "EdgeN", mesh("plane", (2 * half_x, 1, width), color), position=(0, 0, half_z)),
             part(prefix + "EdgeS", mesh("plane", (2 * half_x, 1, width), color), position=(0, 0, -half_z)),
             part(prefix + "EdgeW", mesh("plane", (width, 1, 2 * half_z), color), position=(-half_x, 0, 0)),
             part(prefix + "EdgeE", mesh("plane", (width, 1, 2 * half_z), color), position=(half_x, 0, 0))]
    i = 0
    for sign in (1, -1):
        # Lines at 45 degrees: x = sign * z + c, for c in steps of spacing.
        c = -(half_x + half_z)
        while c <= half_x + half_z:
            # Where the line meets the box's edges.
            if sign > 0:
                za, zb = max(-half_z, -half_x - c), min(half_z, half_x - c)
            else:
                za, zb = max(-half_z, c - half_x), min(half_z, c + half_x)
            if zb - za > 0.3:
                zm = (za + zb) / 2
                xm = sign * zm + c
                length = (zb - za) * math.sqrt(2)
                lines.append(part("%sHatch%d" % (prefix, i), mesh("plane", (width, 1, length), color),
                                  position=(xm, 0, zm), rotation=(0, 45 * sign, 0)))
                i += 1
            c += spacing
    return lines


def zebra(prefix, z, half_width, across=True):
    """White bars across the carriageway (across=True: bars along z, side by side in x)."""
    bars = []
    n = int(half_width * 2 / 1.0)
    start = -half_width + (half_width * 2 - (n - 1) * 1.0) / 2
    for i in range(n):
        if across:
            bars.append(part("%s%d" % (prefix, i), mesh("plane", (0.55, 1, 3.0), WHITE_PAINT), position=(start + i, 0, z)))
        else:
            bars.append(part("%s%d" % (prefix, i), mesh("plane", (3.0, 1, 0.55), WHITE_PAINT), position=(z, 0, start + i)))
    return bars


def junction(name, zc, rnd):
    """A cross street at zc (segment space): its carriageway and pavements running off both ways into
    the fog, lined with blocks; zebra crossings and stop lines on the main road, a hatched box in the
    middle, and traffic lights on the corners. Two parts: what stands at the main street, and what
    lies beyond its building line (drawn after the street, so whatever the rows hide of it costs
    next to nothing)."""
    kids = []
    far = []
    paint = []  # markings a hair over the asphalt
    for side in (-1, 1):
        s = "L" if side < 0 else "R"
        mid = side * (KERB_X + CROSS_END) / 2
        length = CROSS_END - KERB_X
        far.append(part("Cross" + s, mesh("plane", (2 * CROSS_HALF, 1, length), (0.32, 0.32, 0.34),
                                           texture="roadLines", tiling=[1, length / 10, 0], rotation=(0, 90, 0)),
                         position=(mid, GROUND_Y, zc)))
        for end, dz in (("S", -1), ("N", 1)):
            z0, z1 = sorted((zc + dz * CROSS_HALF, zc + dz * CORNER))
            far.append(pavement("CrossWalk%s%s" % (s, end), side * KERB_X, side * CROSS_END, z0, z1))
            far.append(kerb_along_x("CrossKerb%s%s" % (s, end), side * KERB_X, side * CROSS_END, zc + dz * CROSS_HALF))
            # Blocks along the cross street behind the main rows, only seen down the cross street.
            x = 31.0
            i = 0
            while x < CROSS_END - 6:
                w = rnd.uniform(10, 18)
                h = rnd.uniform(10, 34)
                d = 14.0
                b = building("Vista%s%s%d" % (s, end, i), 1, 0, w, d, h, rnd, shop=True)
                # building() fronts its block towards -x; turned, the front faces the cross street.
                b["position"] = [side * (x + w / 2), GROUND_Y, zc + dz * (CORNER + d / 2)]
                b["rotation"] = [0, -90 * dz, 0]
                far.append(b)
                x += w
                i += 1
        # The far end of the cross street.
        far.append(part("CrossEnd" + s, mesh("box", (8, 40, 2 * CORNER + 30), (0.75, 0.7, 0.72), texture="windows",
                                              tiling=[3, 3, 0], offset=(0, 20, 0), emission=0.2),
                         position=(side * (CROSS_END + 4), GROUND_Y, zc)))
        # Zebras over the cross street's mouth, beside the main road.
        paint += zebra("ZebraCross%s" % s, side * (KERB_X + 2.2), CROSS_HALF - 0.3, across=False)
    # The main road's crossings, on the line of the cross street's pavements, and the stop lines.
    for end, dz in (("S", -1), ("N", 1)):
        paint += zebra("Zebra%s" % end, dz * (CROSS_HALF + 1.6), KERB_X - 0.3)
        paint.append(part("Stop" + end, mesh("plane", (ROAD_W - 0.2, 1, 0.45), WHITE_PAINT), position=(0, 0, dz * (CORNER + 2.4))))
    paint += hatch("Box", LANE_EDGE - 0.35, CROSS_HALF - 0.5, 1.6, 0.16, YELLOW_PAINT)
    kids.append(part("Markings", position=(0, GROUND_Y + 0.006, zc), children=paint))
    # Traffic lights on the four corners: the near right one reaches over the lanes.
    # All four show the same colour, each junction at its own point of the cycle.
    offset = round(rnd.uniform(0, 15), 2)
    for side in (-1, 1):
        s = "L" if side < 0 else "R"
        kids.append(traffic_light("LightNear" + s, side, zc - CORNER - 0.6, offset, arm=side > 0))
        kids.append(traffic_light("LightFar" + s, side, zc + CORNER + 0.6, offset, arm=side < 0))
        kids.append(part("Bollards" + s, *[mesh("cylinder", (0.22, 0.9, 0.22), (0.15, 0.15, 0.16), offset=(0, 0.45, dz))
                                           for dz in (-1.4, 1.4)],
                         position=(side * (KERB_X + 0.4), on_ground(PAVEMENT_H), zc - CORNER - 2.2)))
    # A green cabinet at one corner, for the lights.
    kids.append(part("Cabinet", mesh("box", (0.6, 1.2, 0.9), (0.2, 0.32, 0.24), offset=(0, 0.6, 0)),
                     position=(rnd.choice((-1, 1)) * 11.8, on_ground(PAVEMENT_H), zc + CORNER + 1.5)))
    return part(name, children=kids), part(name, children=far)


def bus_stop(name, side, z):
    glass = (0.55, 0.65, 0.7)
    return part(name,
                mesh("box", (1.6, 0.08, 4.2), (0.25, 0.26, 0.28), offset=(0, 2.5, 0)),
                mesh("box", (0.06, 2.2, 4.0), glass, offset=(side * 0.75, 1.3, 0), emission=0.15),
                mesh("box", (1.5, 2.2, 0.06), glass, offset=(0, 1.3, 2.0), emission=0.15),
                # A lit advert at the upstream end.
                mesh("box", (1.5, 1.8, 0.1), (0.95, 0.5, 0.2), offset=(0, 1.2, -2.0), emission=0.8),
                mesh("box", (0.5, 0.1, 3.0), (0.3, 0.22, 0.15), offset=(side * 0.4, 0.5, 0.3)),
                position=(side * 11.0, on_ground(PAVEMENT_H), z))


def hydrant(name, side, z):
    return part(name, mesh("cylinder", (0.26, 0.6, 0.26), (0.8, 0.1, 0.08), offset=(0, 0.3, 0)),
                mesh("sphere", (0.28, 0.2, 0.28), (0.8, 0.1, 0.08), offset=(0, 0.62, 0)),
                position=(side * (KERB_X + 0.5), on_ground(PAVEMENT_H), z))


def bin_(name, side, z):
    return part(name, mesh("cylinder", (0.55, 0.9, 0.55), (0.14, 0.26, 0.18), offset=(0, 0.45, 0)),
                position=(side * (KERB_X + 0.55), on_ground(PAVEMENT_H), z))


def stretches(junctions, half):
    """The lengths of street between junctions: (z0, z1) along the segment."""
    cuts = [-half]
    for zc in sorted(junctions):
        cuts += [zc - CORNER, zc + CORNER]
    cuts.append(half)
    return [(cuts[i], cuts[i + 1]) for i in range(0, len(cuts), 2)]


def road_segment(name, z, other):
    """The street of one segment, and apart from it what lies down its cross streets: each a
    StaticBatch, both moved on by the segment's gate."""
    half = SEGMENT / 2
    rnd = random.Random("city" + name)
    junctions = JUNCTIONS[name]
    # Batched in the order of the list: what stands in front first, so that what it hides (the road
    # under the cars, the fronts behind the lamps and trees) fails the depth test instead of being
    # drawn over.
    front, ground, blocks = [], [], []
    # The lanes as on the highway, the parking lanes either side of them.
    surface = (part("Surface",
                     mesh("plane", (ROAD_W, 1, SEGMENT), (0.32, 0.32, 0.34), texture="roadLines",
                          tiling=[1, SEGMENT / 10, 0]),
                     mesh("plane", (KERB_X - LANE_EDGE, 1, SEGMENT), ASPHALT, texture="asphalt", tiling=[1, SEGMENT / 5, 0],
                          offset=(-(LANE_EDGE + KERB_X) / 2, -0.002, 0)),
                     mesh("plane", (KERB_X - LANE_EDGE, 1, SEGMENT), ASPHALT, texture="asphalt", tiling=[1, SEGMENT / 5, 0],
                          offset=((LANE_EDGE + KERB_X) / 2, -0.002, 0)),
                     position=(0, GROUND_Y, 0)))
    # Crossing this gate means the vehicle has left the segment behind: that one leapfrogs ahead.
    gate = (part("Gate", {"type": "BoxCollider", "isTrigger": True, "size": [20, 6, 1]},
                     {"type": "Waygenerator", "Distance": SEGMENT, "Way": "/Road/" + other},
                     {"type": "Waygenerator", "Distance": SEGMENT, "Way": "/Road/" + other + "Beyond"},
                     position=(0, 1, -half + 10), tag="RoadGate"))
    bus_side = rnd.choice((-1, 1))
    for side in (-1, 1):
        s = "L" if side < 0 else "R"
        for k, (z0, z1) in enumerate(stretches(junctions, half)):
            ground.append(pavement("Pavement%s%d" % (s, k), side * KERB_X, side * (FRONT_X + 0.4), z0, z1))
            ground.append(kerb_along_z("Kerb%s%d" % (s, k), side * KERB_X, z0, z1))
            blocks += block_row("Block%s%d_" % (s, k), side, z0, z1, rnd)
            # Parked cars keep off the crossings; the bus stop keeps a bay of its own.
            p0 = z0 + (3.5 if z0 > -half else 0)
            p1 = z1 - (3.5 if z1 < half else 0)
            if side == bus_side and k == 1:
                stop_z = (p0 + p1) / 2
                front.append(bus_stop("BusStop", side, stop_z))
                front += parking_row("Parked%s%da_" % (s, k), side, p0, stop_z - 8, rnd)
                front += parking_row("Parked%s%db_" % (s, k), side, stop_z + 8, p1, rnd)
            else:
                front += parking_row("Parked%s%d_" % (s, k), side, p0, p1, rnd)
            # Lamps and trees along the kerb, clear of the corners.
            zz = z0 + (6 if z0 > -half else 2) + (7 if side < 0 else 0)
            j = 0
            while zz < z1 - 5:
                if j % 2 == 0:
                    front.append(street_lamp("Lamp%s%d_%d" % (s, k, j), side, zz))
                else:
                    front.append(street_tree("Tree%s%d_%d" % (s, k, j), side, zz, rnd))
                j += 1
                zz += 14
            front.append(hydrant("Hydrant%s%d" % (s, k), side, rnd.uniform(z0 + 4, z1 - 4)))
            front.append(bin_("Bin%s%d" % (s, k), side, rnd.uniform(z0 + 4, z1 - 4)))
    kids = [gate] + front + ground + blocks + [surface]
    beyond = []
    for i, zc in enumerate(junctions):
        near, far = junction("Junction%d" % i, zc, rnd)
        kids.insert(1, near)  # its lights and markings stand in front of the blocks and the road
        beyond.append(far)
    return (part(name, {"type": "StaticBatch"}, position=(0, 0, z), children=kids),
            part(name + "Beyond", {"type": "StaticBatch"}, position=(0, 0, z), children=beyond))


# --- streamed scenery ------------------------------------------------------------------------------

def tower(name, w, d, h, tint, crown):
    """A high-rise over the rows, seen through the haze above them; streamed in and let go."""
    return {"name": name, "components": [
        mesh("box", (w, h, d), tint, offset=(0, h / 2, 0), texture="windows", tiling=[w / 12, h / 12, 0], emission=0.3),
        mesh("box", (w * 0.7, 6, d * 0.7), [c * 0.6 for c in tint], offset=(0, h + 3, 0)),
        mesh("box", (0.3, 8, 0.3), (0.2, 0.2, 0.2), offset=(0, h + 10, 0)),
        mesh("box", (0.5, 0.5, 0.5), crown, offset=(0, h + 14.2, 0), emission=1.0),
        {"type": "RemoveWhenUnseen"}]}


def skyline():
    return [
        creator("TowersLeft", ["TowerGlass", "TowerStone", "TowerDark", "TowerGlass"], -40, 26, 2.6),
        creator("TowersRight", ["TowerStone", "TowerDark", "TowerGlass", "TowerStone"], 40, 26, 2.9, 1.2),
    ]


# --- roadside traps --------------------------------------------------------------------------------

BIN_COLOURS = [(0.14, 0.26, 0.18), (0.2, 0.2, 0.22), (0.55, 0.4, 0.12)]


def wheelie_bin(name, x, z, color, lying=False):
    rot = (90, 0, 30) if lying else None
    return part(name, mesh("box", (0.7, 1.1, 0.8), color),
                mesh("box", (0.76, 0.08, 0.86), [c * 0.7 for c in color], offset=(0, 0.56, 0)),
                position=(x, 0.36 if lying else 0.55, z), rotation=rot)


def world_junctions(limit):
    """The junctions' z along the road up to `limit`, as the segments leapfrog."""
    out = []
    for name, z in SEGMENT_Z.items():
        while z - SEGMENT / 2 < limit:
            out += [z + j for j in JUNCTIONS[name]]
            z += 2 * SEGMENT
    return sorted(j for j in out if j < limit)


def bins_trap(name, side, z):
    # Bins at the corner of the pavement; the vehicle's rush tips them over into the parking lane.
    # The trap's -x points at the road on either side (the left one is turned round), and so does
    # the spill of the toppled bins that replace it.
    stack = [wheelie_bin("Bin%d" % i, dx, dz, BIN_COLOURS[i % 3]) for i, (dx, dz) in enumerate(((0, 0), (0, 0.95), (0.85, 0.45)))]
    x = KERB_X + 0.8
    return part(name, {"type": "BoxCollider", "isTrigger": True, "size": [12, 3, 3], "center": [-x, 1.5, 0]},
                {"type": "Zub_Event", "action": "Replace", "source": "#BinsToppled"},
                position=(side * x, on_ground(PAVEMENT_H), z), rotation=(0, 180, 0) if side < 0 else None, children=stack)


def shutter_trap(name, side, zc):
    # A shutter across the cross street's mouth; as the vehicle nears, the pack behind it spills out.
    path = "/Traps/" + name
    x = side * (KERB_X + 4.5)
    spots = [part("Spot%d" % i, {"type": "Zub_Event", "action": "Replace", "source": "#LooseZombie%d" % i},
                  position=(-side * (1.0 + i * 1.1), 0, -2.5 + i * 2.2)) for i in range(3)]
    bars = [mesh("box", (0.12, 2.2, 0.12), (0.4, 0.4, 0.42), offset=(0, 1.1, dz)) for dz in (-CROSS_HALF, 0, CROSS_HALF)]
    bars += [mesh("box", (0.06, 0.08, 2 * CROSS_HALF), (0.55, 0.55, 0.57), offset=(0, hy, 0)) for hy in (0.4, 1.2, 2.0)]
    bars.append(mesh("box", (0.04, 0.8, 2 * CROSS_HALF), (0.8, 0.15, 0.1), offset=(0, 1.0, 0), texture="stripes",
                     tiling=[6, 1, 0]))
    # The trigger lies 24 units before the mouth, so the pack is on its way before the vehicle is there.
    return part(name, {"type": "BoxCollider", "isTrigger": True, "size": [13, 3, 2], "center": [-x, 1.5, -24]},
                {"type": "Zub_Event", "action": "Trigger", "target": path + "/Pack"},
                position=(x, GROUND_Y, zc), children=[part("Fence", {"type": "MeshCombiner"}, *bars),
                                                      part("Pack", children=spots)])


def traps():
    made = []
    side = 1
    for i, zc in enumerate(j for j in world_junctions(1250) if j > 100):
        if i % 2 == 0:
            # Past the far corner, between its traffic light and the first parked car.
            made.append(bins_trap("Bins%d" % i, side, zc + CORNER + 1.6))
        else:
            made.append(shutter_trap("Shutter%d" % i, side, zc))
        side = -side if i % 2 else side
    return part("Traps", children=made)


# --- traffic ---------------------------------------------------------------------------------------

def bus():
    """A city bus coming down the centre line: as the other enemy cars, its body ends a run."""
    w, h, l = 2.1, 2.7, 8.5
    r = 0.5
    y = r * 0.9
    paint = (0.85, 0.3, 0.12)
    parts = [mesh("box", (w, h * 0.8, l), paint, offset=(0, y + h * 0.4, 0)),
             mesh("box", (w * 1.01, 0.7, l * 0.86), GLASS, offset=(0, y + h * 0.62, -l * 0.02)),
             mesh("box", (w * 0.9, 0.8, 0.05), GLASS, offset=(0, y + h * 0.55, l / 2 + 0.01)),
             mesh("box", (w * 1.0, 0.15, l), (0.95, 0.92, 0.85), offset=(0, y + h * 0.82, 0)),
             mesh("box", (1.2, 0.3, 0.06), (1, 0.75, 0.2), offset=(0, y + h * 0.74, l / 2 + 0.02), emission=0.9)]
    hx = w / 2
    wheels = [models.wheel("WheelFL", -hx, r, l / 2 - 1.4, r, 0.3), models.wheel("WheelFR", hx, r, l / 2 - 1.4, r, 0.3),
              models.wheel("WheelBL", -hx, r, -l / 2 + 1.6, r, 0.3), models.wheel("WheelBR", hx, r, -l / 2 + 1.6, r, 0.3)]
    body = part("Body", *parts, rotation=(0, 180, 0), position=(0, GROUND_Y, 0),
                children=wheels + models.headlights(w, y + 0.5, l / 2 + 0.01) + models.taillights(w, y + 0.5, -l / 2 - 0.01))
    return {"name": "EnemyBus", "tag": "EnemyCars", "components": [
        {"type": "BoxCollider", "size": [w, h, l], "center": [0, GROUND_Y + h / 2, 0]},
        {"type": "BlobShadow", "radius": w * 0.75, "length": l * 0.55, "strength": 0.5, "groundY": GROUND_Y}],
        "children": [body, {"name": "DamageZone", "tag": "Damagecars", "components": [
            {"type": "BoxCollider", "isTrigger": True, "size": [w + 1.6, h, l + 0.6],
             "center": [0, GROUND_Y + h / 2, 0]}]}]}


# Units of forward travel between enemy cars here: the highway's 35 made busier.
CAR_SPACING = 22


def templates_file():
    toppled = {"name": "BinsToppled", "components": [{"type": "MeshCombiner"}], "children": [
        wheelie_bin("Bin%d" % i, x, z, BIN_COLOURS[i % 3], lying=True)
        for i, (x, z) in enumerate(((-0.6, 0), (-1.5, 0.9), (-0.4, 1.8)))]
        + [part("Rubbish", mesh("sphere", (0.6, 0.45, 0.6), (0.08, 0.08, 0.09), offset=(-1.9, 0.2, 0.3)),
                mesh("sphere", (0.5, 0.4, 0.55), (0.1, 0.1, 0.1), offset=(-2.4, 0.18, 1.4)),
                mesh("plane", (1.6, 1, 2.2), (0.25, 0.22, 0.16), offset=(-1.6, 0.01, 1.0)))]}
    write("templates/city.json", "The city's own templates: high-rises over the rows, toppled bins, the bus.",
          {"templates": [
              tower("TowerGlass", 18, 18, 78, (0.65, 0.8, 1.0), (1, 0.2, 0.15)),
              tower("TowerStone", 22, 16, 58, (1.0, 0.85, 0.7), (1, 0.2, 0.15)),
              tower("TowerDark", 16, 16, 92, (0.5, 0.52, 0.6), (1, 0.2, 0.15)),
              toppled, bus()]})


def road():
    # The streets first: batches draw in this order, so the rows hide what lies beyond them before
    # it is drawn.
    a, a_beyond = road_segment("SegmentA", SEGMENT_Z["SegmentA"], "SegmentB")
    b, b_beyond = road_segment("SegmentB", SEGMENT_Z["SegmentB"], "SegmentA")
    return [a, b, a_beyond, b_beyond]


def city_scene():
    look = driving.world({"ambientColor": [0.58, 0.53, 0.58], "fogColor": [0.8, 0.62, 0.54], "fogStart": 22, "fogEnd": 135,
                          "skyTop": [0.38, 0.33, 0.48], "skyHorizon": [0.93, 0.66, 0.5], "groundColor": [0.32, 0.3, 0.32]},
                         # A low sun down a side street: one row of fronts catches it, the other is in shade.
                         part("Sun", {"type": "Light", "lightType": "directional", "color": [1, 0.72, 0.5], "intensity": 0.95},
                         rotation=(34, 68, 0)))
    driving.driving_scene("cityGameplay.json",
                          "The city level: the run down a street of shops and blocks, junctions, parked cars and heavier traffic.",
                          look,
                          # The city's theme: a strutting mid-tempo groove in D major, lighter drums than the highway's.
                          driving.music(tempo=116, key=38, minor=False, drive=62, seed=17, level=0.25),
                          road(),
                          skyline(), traps(),
                          includes=["templates/city.json"],
                          controller={"carSpacing": CAR_SPACING,
                                 "car": ["#EnemySedan", "#EnemyTaxi", "#EnemyTaxi", "#EnemyBus", "#EnemyTruck"]})


def main():
    templates_file()
    city_scene()


if __name__ == "__main__":
    scenelib.cli()
    main()
