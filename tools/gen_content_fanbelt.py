#!/usr/bin/env python3
"""Writes the fan-belt game into <out>/...: the template "Prefabs/MiniGames/FanBeltGame" (one
pulley set per bike model: the engine's belt side, the belt, the axles with the outline of
their roll, and the rolls lying loose beside the engine) and the pulley face texture
"Textures/FanBelt/Pulley".

    gen_content_fanbelt.py --out DIR

Reproducible: the same sources give the same bytes.
"""
import argparse
import json
import math
import os
import sys

sys.dont_write_bytecode = True  # keep the source tree clean: tools/content/ is a build input
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from content.output import write_if_changed  # noqa: E402
from content.fanbelt import layout  # noqa: E402
from content import raster as R  # noqa: E402

# The board lies this far in front of the camera; a dragged roll rises towards the camera and
# its axle's drop zone reaches up to just short of it.
DEPTH = 40.0
ZONE = DEPTH - 0.5
ROLL_THICK = 0.012
PULLEY_TEXTURE = "Textures/FanBelt/Pulley"


def r4(x):
    v = round(x, 4)
    return 0.0 if v == 0 else v


def vec(*xs):
    return [r4(x) for x in xs]


def mix(c0, c1, t):
    return tuple(a + (b - a) * t for a, b in zip(c0, c1))


def renderer(mesh, material):
    return {"type": "MeshRenderer", "mesh": mesh, "material": material, "castShadows": False}


def lit(rgb, specular=0.4, smoothness=0.6, alpha=1.0):
    return {"color": vec(*rgb) + [alpha], "specular": specular, "smoothness": smoothness}


def flat(rgb, alpha=1.0):
    m = {"color": vec(*rgb) + [alpha], "unlit": True}
    if alpha < 1.0:
        m["transparent"] = True
    return m


def cylinder(radius, height, segments=48):
    return {"primitive": "cylinder", "radius": r4(radius), "height": r4(height), "segments": segments}


def box(sx, sy, sz):
    return {"primitive": "box", "size": vec(sx, sy, sz)}


def node(name, pos=(0, 0, 0), components=None, children=None, rot=None):
    n = {"name": name, "pos": vec(*pos)}
    if rot is not None:
        n["rot"] = vec(*rot)
    if components:
        n["components"] = components
    if children:
        n["children"] = children
    return n


def cover_outline(hx, hz, cut):
    """An engine side cover: a rectangle with its corners cut off, in the extrusion's XY."""
    return [[r4(x), r4(y)] for x, y in (
        (-hx + cut, -hz), (hx - cut, -hz), (hx, -hz + cut), (hx, hz - cut),
        (hx - cut, hz), (-hx + cut, hz), (-hx, hz - cut), (-hx, -hz + cut))]


def engine(model):
    (cx, cz), (hx, hz), colour, pulleys = layout.MODELS[model]
    parts = []
    # the bench mat under everything, wide enough for any screen shape
    parts.append(node("Mata", (0.05, -0.03, 0), [renderer(box(3.0, 0.01, 2.0), lit((0.16, 0.18, 0.22), 0.1, 0.2))]))
    # the tray for the loose rolls
    loose = layout.loose_positions(pulleys)
    x0 = min(loose[p[0]][0] - p[3] for p in pulleys) - 0.025
    x1 = max(loose[p[0]][0] + p[3] for p in pulleys) + 0.025
    parts.append(node("Taca", ((x0 + x1) / 2, -0.018, -0.01),
                      [renderer(box(x1 - x0, 0.006, 0.44), lit((0.09, 0.1, 0.12), 0.15, 0.3))]))
    # the engine block behind the cover, then the cover with its bolts
    parts.append(node("Blok", (cx, -0.022, cz),
                      [renderer({"primitive": "extrusion", "points": cover_outline(hx + 0.015, hz + 0.015, 0.06),
                                 "depth": 0.01}, lit(mix(colour, (0, 0, 0), 0.45), 0.3, 0.4))],
                      rot=(90, 0, 0)))
    parts.append(node("Pokrywa", (cx, -0.008, cz),
                      [renderer({"primitive": "extrusion", "points": cover_outline(hx, hz, 0.05), "depth": 0.008},
                                lit(colour, 0.7, 0.7))], rot=(90, 0, 0)))
    bolts = []
    for i, (bx, bz) in enumerate(((-hx + 0.02, -hz + 0.045), (hx - 0.02, -hz + 0.045), (-hx + 0.02, hz - 0.045),
                                  (hx - 0.02, hz - 0.045), (-hx + 0.045, 0.0), (hx - 0.02, 0.0))):
        bolts.append(node("Sruba%d" % i, (cx + bx, -0.002, cz + bz),
                          [renderer(cylinder(0.008, 0.004, 6), lit((0.8, 0.82, 0.86), 0.9, 0.9))]))
    parts.append(node("Sruby", children=bolts))
    # the belt's straight runs; the outlines show where it wraps
    belt = []
    for i, ((x1, z1), (x2, z2)) in enumerate(layout.belt_segments(pulleys)):
        length = math.hypot(x2 - x1, z2 - z1)
        # a box's length along x turned about y to the run (y turns +x towards -z)
        angle = -math.degrees(math.atan2(z2 - z1, x2 - x1))
        belt.append(node("Odcinek%d" % i, ((x1 + x2) / 2, 0.002, (z1 + z2) / 2),
                         [renderer(box(length, 0.004, 0.008), lit((0.08, 0.08, 0.09), 0.3, 0.4))],
                         rot=(0, angle, 0)))
    parts.append(node("Pasek", children=belt))
    return parts


def axle(letter, x, z, r):
    code = layout.CODES[letter]
    return node("Os_" + letter, (x, 0, z), [
        {"type": "BoxCollider", "isTrigger": True, "center": vec(0, ZONE / 2, 0), "size": vec(2 * r, ZONE, 2 * r)},
    ], [
        node("Miejsce", (0, -0.003, 0), [renderer(cylinder(r, 0.002), flat((0.95, 0.96, 1.0), 0.16))]),
        node("Obrys", (0, -0.001, 0), [renderer({"primitive": "torus", "radius": r4(r - 0.003), "tube": 0.0022,
                                                 "segments": 64, "sides": 6}, flat(mix(code, (1, 1, 1), 0.35)))]),
        node("Wal", (0, 0.001, 0), [renderer(cylinder(0.007, 0.01, 16), lit((0.72, 0.74, 0.78), 0.9, 0.85))]),
    ])


def roll(letter, x, z, r):
    code = layout.CODES[letter]
    return node("Rolka_" + letter, (x, ROLL_THICK / 2, z), [
        renderer(cylinder(r, ROLL_THICK, 64), {"color": [1, 1, 1, 1], "texture": PULLEY_TEXTURE,
                                              "specular": 0.8, "smoothness": 0.8}),
        {"type": "BoxCollider", "size": vec(2 * r, ROLL_THICK, 2 * r)},
    ], [
        node("Piasta", (0, ROLL_THICK / 2, 0), [renderer(cylinder(max(0.009, r * 0.32), 0.002, 32), lit(code, 0.5, 0.6))]),
    ])


def tracks(pulleys, loose):
    """A dashed line along each roll's row, from its loose place to its axle: a drag moves a
    roll across only."""
    out = []
    for letter, x, z, r, _ in pulleys:
        x0, x1 = x + r + 0.008, loose[letter][0] - r - 0.008
        dashes, at, i = [], x0, 0
        while at + 0.006 < x1:
            end = min(at + 0.012, x1)
            dashes.append(node("Kreska%d" % i, ((at + end) / 2, -0.0035, z),
                               [renderer(box(end - at, 0.001, 0.004), flat(mix(layout.CODES[letter], (1, 1, 1), 0.3), 0.55))]))
            at, i = end + 0.01, i + 1
        out.append(node("Tor_" + letter, children=dashes))
    return node("Tory", children=out)


def pulley_set(model):
    _, _, _, pulleys = layout.MODELS[model]
    loose = layout.loose_positions(pulleys)
    name = "Rolki" + model
    axes = [axle(l, x, z, r) for l, x, z, r, _ in pulleys]
    rolls = [roll(l, loose[l][0], loose[l][1], r) for l, _, z, r, _ in pulleys]
    inner = node(name, children=[node("Os", children=axes), node("Rolki", children=rolls)])
    # the set lies flat in front of the camera, its own axes the world's
    return node(name, (0, 0, DEPTH), children=engine(model) + [tracks(pulleys, loose), inner], rot=(-90, 0, 0))


def template():
    for model, (_, _, _, pulleys) in layout.MODELS.items():
        layout.check(model, pulleys)
    return {"name": "FanBeltGame", "rot": [90, 0, 0], "components": [{"type": "FanBeltGame"}],
            "children": [pulley_set(m) for m in layout.MODELS]}


def pulley_texture(size=256):
    c = R.Canvas(size, size, (0.5, 0.52, 0.56, 1))
    m = size / 2.0
    c.fill(R.Circle(m, m, m), R.Radial((m, m), m, [(0.0, (0.8, 0.82, 0.86, 1)), (1.0, (0.6, 0.62, 0.66, 1))]))
    for k, (r0, r1, col) in enumerate(((0.9, 1.0, (0.3, 0.31, 0.34, 1)), (0.8, 0.86, (0.42, 0.43, 0.47, 1)),
                                        (0.34, 0.4, (0.45, 0.46, 0.5, 1)))):
        c.fill(R.Ring(m, m, r0 * m, r1 * m), col)
    for i in range(5):
        a = math.radians(90 + 72 * i)
        c.fill(R.Circle(m + math.cos(a) * 0.6 * m, m + math.sin(a) * 0.6 * m, 0.12 * m), (0.36, 0.37, 0.41, 1))
    return c.png()


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--out", required=True)
    a = ap.parse_args()
    text = json.dumps(template(), indent=1) + "\n"
    write_if_changed(os.path.join(a.out, "Prefabs", "MiniGames", "FanBeltGame.prefab.json"), text.encode())
    write_if_changed(os.path.join(a.out, PULLEY_TEXTURE + ".png"), pulley_texture())


if __name__ == "__main__":
    main()
