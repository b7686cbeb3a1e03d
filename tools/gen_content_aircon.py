#!/usr/bin/env python3
"""Writes the air-conditioning cleaning game's template "Prefabs/MiniGames/AirConditioning" into <out>.

    gen_content_aircon.py --out DIR

The game's root is the camera pose: it looks along +z, rolled a quarter turn so that the world's
+y runs to the right of the screen (a dragged spray follows the finger sideways, 1.2 to its
right). Everything below the root is kept square to the world. Positions here are given on the
screen (sx to the right, sy up) and turned into the world: x = -sy, y = sx. Reproducible: the
same sources give the same bytes.
"""
import argparse
import json
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from content.output import write_if_changed  # noqa: E402

ROLL = 90.0
DEPTH = 8.46   # at this depth the standard field of view frames what orthographic 4.5 shows
DIRTS = (-1.45, -1.2)   # screen position of the spots' group: their box spans sx -2.95..0.55, sy -2.2..1.8
SPOTS = ((-1.0, -2.5), (1.2, -2.4), (0.2, -1.2), (-1.2, -0.6), (1.4, 0.4), (-0.2, 0.5))  # group-local (y, x)
SPRAYS = (("SprayRed", 0.5, (0.86, 0.16, 0.14, 1), (1.0, 0.55, 0.5, 0.75)),
          ("SprayBlue", -0.9, (0.16, 0.42, 0.9, 1), (0.55, 0.75, 1.0, 0.75)))
SPRAY_X = 4.3   # screen x of a resting spray's origin (the can's bottom)


def num(x):
    s = f"{x:.4f}".rstrip("0").rstrip(".")
    return 0 if s in ("-0", "", "0") else float(s)


def vec(*v):
    return [num(c) for c in v]


def at(sx, sy, z=0.0):
    """A local position under a square-to-the-world parent, from screen offsets."""
    return vec(-sy, sx, z)


def aligned(sx, sy, z):
    """A child of the root (whose axes are the screen's) kept square to the world."""
    return {"pos": vec(sx, sy, z), "rot": vec(0, 0, -ROLL)}


def unlit(rgba, texture=None, transparent=False):
    m = {"color": vec(*rgba), "unlit": True, "doubleSided": True}
    if texture:
        m["texture"] = texture
    if transparent:
        m["transparent"] = True
    return m


def panel(sx0, sy0, sx1, sy1, depth=0.02):
    """A flat box between two screen corners, in its parent's plane."""
    pts = [(-sy0, sx0), (-sy0, sx1), (-sy1, sx1), (-sy1, sx0)]
    return {"primitive": "extrusion", "points": [vec(*p) for p in pts], "depth": num(depth)}


def renderer(mesh, material):
    return {"type": "MeshRenderer", "mesh": mesh, "material": material}


def node(name, pos, comps=None, children=None, rot=None):
    o = {"name": name, "pos": pos}
    if rot is not None:
        o["rot"] = vec(*rot)
    if comps:
        o["components"] = comps
    if children:
        o["children"] = children
    return o


def arrow_left(name, sx_tip, sx_tail, sy, w, z, colour):
    """A flat arrow on the screen pointing left, from its tail to its tip."""
    head = w * 3.0
    pts = [(sx_tail, sy - w / 2), (sx_tip + head, sy - w / 2), (sx_tip + head, sy - head / 2), (sx_tip, sy),
           (sx_tip + head, sy + head / 2), (sx_tip + head, sy + w / 2), (sx_tail, sy + w / 2)]
    mesh = {"primitive": "extrusion", "points": [vec(-y, x) for x, y in pts], "depth": 0.02}
    return node(name, at(0, 0, z), [renderer(mesh, unlit(colour))])


def flat(name, sx0, sy0, sx1, sy1, z, colour):
    return node(name, at(0, 0, z), [renderer(panel(sx0, sy0, sx1, sy1), unlit(colour))])


def backdrop():
    wall, casing, rim = (0.2, 0.22, 0.25, 1), (0.84, 0.87, 0.9, 1), (0.66, 0.7, 0.75, 1)
    inner, fin, copper = (0.13, 0.17, 0.21, 1), (0.3, 0.36, 0.42, 1), (0.8, 0.47, 0.26, 1)
    parts = [
        flat("Wall", -16, -9, 16, 9, 1.6, wall),
        flat("Casing", -4.4, -3.4, 2.1, 3.2, 1.4, casing),
        flat("Rim", -4.1, -3.05, 1.8, 2.85, 1.35, rim),
        flat("Inside", -3.9, -2.85, 1.6, 2.65, 1.3, inner),
        flat("Shelf", 2.35, -2.2, 5.4, 1.9, 1.4, (0.3, 0.32, 0.36, 1)),
        flat("ShelfEdge", 2.35, -2.35, 5.4, -2.2, 1.38, (0.45, 0.48, 0.52, 1)),
        flat("Lid", -4.4, 3.2, 2.1, 3.75, 1.45, rim),
        flat("Vent", -3.6, 3.35, 1.3, 3.6, 1.42, (0.4, 0.44, 0.5, 1)),
        flat("Pipe1", -4.9, -2.55, -4.4, -2.3, 1.38, copper),
        flat("Pipe2", -4.9, -2.05, -4.4, -1.8, 1.38, copper),
    ]
    # which way a spray goes: towards the unit
    for name, sy, colour, _ in SPRAYS:
        light = tuple(c * 0.5 + 0.3 for c in colour[:3]) + (1,)
        parts.append(arrow_left("Hint" + name[5:], 2.6, 4.6, sy - 0.75, 0.09, 1.3, light))
    # the evaporator's fins behind the spots
    for k in range(23):
        sx = -3.65 + k * 0.23
        parts.append(flat("Fin%d" % k, sx - 0.03, -2.7, sx + 0.03, 2.5, 1.25, fin))
    o = {"name": "Backdrop"}
    o.update(aligned(0, 0, DEPTH))
    o["children"] = parts
    return o


def spot(i, y, x):
    return {"name": "DirtRed", "pos": vec(x, y, 0),
            "components": [
                renderer({"primitive": "quad", "size": [1.5, 1.5]},
                         unlit((1, 1, 1, 1), "Textures/BacteriaRed", transparent=True)),
                {"type": "SphereCollider", "radius": 0.6},
            ]}


def dirts():
    o = {"name": "dirts"}
    o.update(aligned(DIRTS[0], DIRTS[1], DEPTH))
    o["children"] = [spot(i, y, x) for i, (y, x) in enumerate(SPOTS)]
    return o


def cyl(name, sx, r, length, z, colour):
    """A cylinder lying along the screen's x, centred at sx in its spray."""
    return node(name, at(sx, 0, z), [renderer({"primitive": "cylinder", "radius": num(r), "height": num(length),
                                               "segments": 32}, unlit(colour))])


def spray(name, sy, colour, smoke):
    dark = tuple(c * 0.62 for c in colour[:3]) + (1,)
    light = tuple(min(1.0, c * 0.45 + 0.55) for c in colour[:3]) + (1,)
    children = [
        cyl("Body", -0.85, 0.45, 1.5, -0.5, colour),
        node("Shade", at(0, 0, -1.0), [renderer(panel(-1.6, -0.45, -0.1, -0.2, 0.01), unlit(dark))]),
        node("Shine", at(0, 0, -1.0), [renderer(panel(-1.6, 0.12, -0.1, 0.24, 0.01), unlit(light))]),
        node("Label", at(0, 0, -1.01), [renderer(panel(-1.25, -0.45, -0.55, 0.45, 0.01), unlit((0.96, 0.96, 0.94, 1)))]),
        node("Mark", at(0, 0, -1.02), [renderer(panel(-1.05, -0.22, -0.75, 0.22, 0.01), unlit(colour))]),
        cyl("Cap", -1.75, 0.3, 0.3, -0.5, (0.78, 0.8, 0.84, 1)),
        node("Button", at(0, 0, -1.0), [renderer(panel(-2.0, -0.18, -1.88, 0.18, 0.01), unlit((0.95, 0.95, 0.95, 1)))]),
        node("Rurka", at(-2.1, 0.0, 0), [renderer({"primitive": "box", "size": [0.1, 0.45, 0.1]},
                                                  unlit((0.12, 0.12, 0.14, 1)))]),
        node("Smoke", at(-2.35, 0.0, 0), [
            {"type": "ParticleSystem", "playOnAwake": False, "loop": True, "duration": 1, "rate": 70,
             "lifetime": [0.35, 0.6], "speed": [1.6, 2.6], "size": [0.2, 0.35], "endSize": 3.2,
             "startColor": vec(*smoke), "endColor": vec(smoke[0], smoke[1], smoke[2], 0), "gravity": 0,
             "shape": "cone", "angle": 16}], rot=(0, 0, 180)),
    ]
    o = {"name": name}
    o.update(aligned(SPRAY_X, sy, DEPTH))
    o["components"] = [{"type": "BoxCollider", "center": at(-0.95, 0, -1.2), "size": vec(1.0, 1.9, 0.4)}]
    o["children"] = children
    return o


def template():
    return {"name": "AirConditioning", "components": [{"type": "AirConditioning"}],
            "children": [backdrop(), dirts()] + [spray(*s) for s in SPRAYS]}


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--out", required=True)
    a = ap.parse_args()
    data = (json.dumps(template(), indent=1) + "\n").encode()
    write_if_changed(os.path.join(a.out, "Prefabs", "MiniGames", "AirConditioning.prefab.json"), data)


if __name__ == "__main__":
    main()
