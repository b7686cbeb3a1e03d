#!/usr/bin/env python3
"""Writes the computer diagnosis game's template "Prefabs/MiniGames/ComputerGame" into <out>.

    gen_content_computer.py --out DIR

The game's root is the camera pose: it looks along +z, rolled a quarter turn so that the world's
+y runs to the right of the screen. Each meter is kept square to the world, its bar growing along
+y, so a finger moving sideways moves the slider along its bar. A meter sits at world height
-0.015 (relative to a root at height 0): the slider's local height is then the finger's world
height plus 0.015, as the game sets it. Reproducible: the same sources give the same bytes.
"""
import argparse
import json
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from content.output import write_if_changed  # noqa: E402

ROLL = 90.0
DEPTH = 0.15          # at this depth the standard field of view frames what orthographic 0.08 shows
CENTRE_Y = -0.02      # world height of the root: the meters' track is centred on the screen
METER_Y = -0.015      # world height of every meter
BAR_UNIT = 0.015      # bar length at scale 1
BAR_BASE = -0.040     # bar foot, in the meter
BAR_WIDTH = 0.009
SLIDER_LEN = 0.006
SLIDER_WIDTH = 0.024
ROWS = (-0.038, 0.0, 0.038)   # world x of meters 1..3: screen top to bottom


def num(x):
    s = f"{x:.5f}".rstrip("0").rstrip(".")
    return 0 if s in ("-0", "", "0") else float(s)


def vec(*v):
    return [num(c) for c in v]


def aligned(wx, wy, wz):
    """Local pose under the rolled root of a child square to the world at world offset (wx, wy, wz)."""
    return {"pos": vec(wy, -wx, wz), "rot": vec(0, 0, -ROLL)}


def unlit(rgba, transparent=False):
    m = {"color": vec(*rgba), "unlit": True, "doubleSided": True}
    if transparent:
        m["transparent"] = True
    return m


def rect(x0, y0, x1, y1):
    """Outline of a rectangle in the meter's plane: x down the screen, y to its right."""
    return {"primitive": "extrusion", "points": [vec(x0, y0), vec(x1, y0), vec(x1, y1), vec(x0, y1)]}


def extruded(points, depth):
    return {"primitive": "extrusion", "points": [vec(*p) for p in points], "depth": num(depth)}


def box_mesh(x0, y0, x1, y1, depth):
    m = rect(x0, y0, x1, y1)
    m["depth"] = num(depth)
    return m


def renderer(mesh, material):
    return {"type": "MeshRenderer", "mesh": mesh, "material": material}


def node(name, pos=(0, 0, 0), comps=None, children=None, rot=None, scale=None):
    o = {"name": name, "pos": vec(*pos)}
    if rot is not None:
        o["rot"] = vec(*rot)
    if scale is not None:
        o["scale"] = vec(*scale)
    if comps:
        o["components"] = comps
    if children:
        o["children"] = children
    return o


def arrow(y0, y1, x, w):
    """A right-pointing arrow (shaft and head) along y, centred on x."""
    head = w * 2.6
    return [(x - w / 2, y0), (x - w / 2, y1 - head), (x - head / 2, y1 - head), (x, y1), (x + head / 2, y1 - head),
            (x + w / 2, y1 - head), (x + w / 2, y0)]


def meter(i):
    n = str(i + 1)
    track_lo, track_hi = -0.047, 0.034
    children = [
        node("Track", (0, 0, 0.004), [renderer(box_mesh(-0.0085, track_lo, 0.0085, track_hi, 0.002),
                                               unlit((0.05, 0.08, 0.11, 1)))]),
        # faint steps along the track show where the bar can reach
        *[node("Step%d" % k, (0, 0, 0.0028),
               [renderer(box_mesh(-0.0085, y - 0.0003, 0.0085, y + 0.0003, 0.0004), unlit((0.16, 0.24, 0.3, 1)))])
          for k, y in enumerate((-0.03, -0.02, -0.01, 0.0, 0.01, 0.02))],
        node("Swiatlo" + n, (0, BAR_BASE, 0.0015),
             [renderer(box_mesh(-BAR_WIDTH / 2, 0, BAR_WIDTH / 2, BAR_UNIT, 0.002), unlit((0.2, 0.95, 0.85, 1)))],
             scale=(1, 1.5, 1)),
        node("Suwak" + n, (0, -0.043, -0.002),
             [renderer(box_mesh(-SLIDER_WIDTH / 2, -SLIDER_LEN / 2, SLIDER_WIDTH / 2, SLIDER_LEN / 2, 0.003),
                       unlit((1, 1, 1, 1))),
              {"type": "BoxCollider", "size": vec(0.03, 0.011, 0.03)}],
             [node("Grip", (0, 0, -0.0018),
                   [renderer(box_mesh(-SLIDER_WIDTH / 2 + 0.003, -0.0008, SLIDER_WIDTH / 2 - 0.003, 0.0008, 0.0004),
                             unlit((0.25, 0.3, 0.36, 1)))])]),
        node("Hint", (0, 0, 0.003),
             [renderer(extruded(arrow(-0.04, 0.026, -0.0135, 0.0012), 0.0004), unlit((0.35, 0.5, 0.6, 1)))]),
        node("LampRing", (0, 0.046, 0.002),
             [renderer({"primitive": "cylinder", "radius": 0.0085, "height": 0.001, "segments": 32},
                       unlit((0.12, 0.14, 0.17, 1)))], rot=(90, 0, 0)),
        node("Lampka" + n, (0, 0.046, 0.0005),
             [renderer({"primitive": "cylinder", "radius": 0.0062, "height": 0.001, "segments": 32},
                       unlit((80 / 255, 0, 0, 1)))], rot=(90, 0, 0)),
    ]
    o = {"name": "Miernik" + n}
    o.update(aligned(ROWS[i], METER_Y - CENTRE_Y, DEPTH))
    o["children"] = children
    return o


def backdrop():
    """The diagnosis screen behind the meters, square to the world like them."""
    parts = [
        node("Bezel", (0, 0, 0.012), [renderer(box_mesh(-0.09, -0.16, 0.09, 0.16, 0.004), unlit((0.1, 0.11, 0.13, 1)))]),
        node("Display", (0, 0, 0.009), [renderer(box_mesh(-0.072, -0.128, 0.072, 0.128, 0.002),
                                                 unlit((0.02, 0.05, 0.08, 1)))]),
        node("Header", (0, 0, 0.0075), [renderer(box_mesh(-0.072, -0.128, -0.064, 0.128, 0.001),
                                                 unlit((0.05, 0.22, 0.32, 1)))]),
        node("Footer", (0, 0, 0.0075), [renderer(box_mesh(0.066, -0.128, 0.072, 0.128, 0.001),
                                                 unlit((0.05, 0.22, 0.32, 1)))]),
    ]
    # a grid of faint scan lines across the display
    for k in range(9):
        x = -0.056 + k * 0.015
        parts.append(node("Line%d" % k, (0, 0, 0.0078),
                          [renderer(box_mesh(x - 0.0002, -0.128, x + 0.0002, 0.128, 0.0002), unlit((0.04, 0.09, 0.13, 1)))]))
    o = {"name": "Screen"}
    o.update(aligned(0, 0, DEPTH))
    o["children"] = parts
    return o


def template():
    return {"name": "ComputerGame", "components": [{"type": "ComputerGame"}],
            "children": [backdrop()] + [meter(i) for i in range(3)]}


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--out", required=True)
    a = ap.parse_args()
    data = (json.dumps(template(), indent=1) + "\n").encode()
    write_if_changed(os.path.join(a.out, "Prefabs", "MiniGames", "ComputerGame.prefab.json"), data)


if __name__ == "__main__":
    main()
