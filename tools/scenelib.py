"""The base of the scene generators: where they write and how the files are laid out, the entity and
mesh builders, and the interface's widgets. It imports none of the other generators; each of them
builds on it (and on the ones below it: models, then the HUD's panels, the driving scene, the
levels and the menus), and tools/scenegen.py at the top runs them all.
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


def write_text(path, text):
    """Writes one file of the output folder (SCENES), making its subfolder if the folder is new."""
    full = os.path.join(SCENES, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        f.write(text)


def write(path, header, doc, by="scenegen"):
    """Writes a scene or template file: its header as comments, which module wrote it, then the data."""
    if by == "scenegen":
        origin = "// Written by tools/scenegen.py: edit that and run it again.\n"
    else:
        origin = "// Written by tools/%s.py (python3 tools/scenegen.py runs it): edit that and run it again.\n" % by
    write_text(path, "// " + header + "\n" + origin + layout(doc) + "\n")


# How wide a line of the written data may grow before it breaks.
WIDTH = 120


def layout(value, column=0, indent=0):
    """The JSON text of `value`, laid out for readable diffs: whatever fits the line stays on it, a
    list of objects (entities, components) gets a line per object, and an object too wide for one
    line fills its lines with its short fields and breaks only the long ones. `column` is where the
    value starts on its line, `indent` the indentation of that line."""
    flat = json.dumps(value, separators=(", ", ": "))
    if not isinstance(value, (dict, list)) or not value or column + len(flat) + 1 <= WIDTH:
        return flat
    inner = indent + 2
    pad = " " * inner
    if isinstance(value, list) and not any(isinstance(item, (dict, list)) for item in value):
        return "[" + "\n".join(_fill([json.dumps(item) for item in value], inner, first=column + 1)) + "]"
    if isinstance(value, list):
        rows = [pad + layout(item, inner, inner) for item in value]
        return "[\n" + ",\n".join(rows) + "\n" + " " * indent + "]"
    pieces = []
    for key, item in value.items():
        name = json.dumps(key) + ": "
        pieces.append(name + layout(item, inner + len(name), inner))
    return "{" + "\n".join(_fill(pieces, inner, first=column + 1)) + "\n" + " " * indent + "}"


def _fill(pieces, indent, first=None):
    """Packs the comma-separated pieces into lines of at most WIDTH, each on its own line where it
    spans several; the first line starts at column `first` (after an opening bracket), the others at
    `indent`."""
    lines, line = [], ""
    start = indent if first is None else first
    for n, piece in enumerate(pieces):
        piece += "," if n + 1 < len(pieces) else ""
        if line and ("\n" in piece or start + len(line) + 1 + len(piece) > WIDTH):
            lines.append(line)
            line, start = "", indent
        if not line and lines:
            line = " " * indent
            start = 0
        line = line + (" " if line.strip() else "") + piece
        if "\n" in piece:
            lines.append(line)
            line, start = "", indent
    if line:
        lines.append(line)
    return lines


def cli(argv=None):
    """Takes the output folder from the command line (--out DIR, the scenes folder unless told)."""
    global SCENES
    import argparse
    parser = argparse.ArgumentParser(description="Writes Road Rot's scene data.")
    parser.add_argument("--out", default=SCENES, help="the folder to write into (default: the scenes folder)")
    SCENES = os.path.abspath(parser.parse_args(argv).out)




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


# Narrower than 3:2 (a phone held upright, a square window) the widgets that would crowd a
# landscape layout take their narrow placement: the top row stacks into two rows.
NARROW_BELOW = 1.5


def narrow(r, anchor_min, anchor_max=None, pos=(0, 0), size=(0, 0), pivot=(0.5, 0.5)):
    r.update({"narrowBelowAspect": NARROW_BELOW,
              "narrowAnchorMin": [anchor_min[0], anchor_min[1], 0],
              "narrowAnchorMax": [(anchor_max or anchor_min)[0], (anchor_max or anchor_min)[1], 0],
              "narrowPivot": [pivot[0], pivot[1], 0], "narrowAnchoredPosition": [pos[0], pos[1], 0],
              "narrowSizeDelta": [size[0], size[1], 0]})
    return r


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


def text(value, size=32, color=WHITE, align="center", valign="middle", bold=True, outline=True, shrink=None):
    t = {"type": "Text", "text": value, "fontSize": size, "color": list(color), "alignment": align,
         "verticalAlignment": valign, "bold": bold, "outline": outline}
    if shrink:
        t["minFontSize"] = shrink  # figures that grow shrink to fit their box
    return t


def fill():
    return rect((0, 0), (1, 1))
