#!/usr/bin/env python3
"""Writes the tutorials' pointers into <out>/...: the 3D arrow "Prefabs/TutorialArrow3D" (modelled
for a scale of 0.004: about 125 units long, its tip at the origin, pointing down its -Y axis, bobbing
along it), the flat arrow's picture "Textures/UI/TutorialArrow" (pointing down, its tip at the
bottom centre) and the bobbing clips of both.

    gen_content_tutorial.py --out DIR

Reproducible: the same sources give the same bytes.
"""
import argparse
import json
import os
import sys

sys.dont_write_bytecode = True  # keep the source tree clean: tools/content/ is a build input
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from content.output import write_if_changed  # noqa: E402
from content.raster import Canvas, Linear, Polygon  # noqa: E402

ORANGE = [1.0, 0.52, 0.04, 1]
ORANGE_GLOW = [0.75, 0.32, 0.0, 1]
WHITE = [1.0, 1.0, 1.0, 1]


def dump(obj):
    return (json.dumps(obj, indent=1, sort_keys=False) + "\n").encode()


def part(name, pos, mesh, material, rot=None):
    o = {"name": name, "pos": pos}
    if rot:
        o["rot"] = rot
    o["components"] = [{"type": "MeshRenderer", "mesh": mesh, "material": material}]
    return o


def arrow3d():
    body = dict(color=ORANGE, emission=ORANGE_GLOW, specular=0.9, smoothness=0.85)
    rim = dict(color=WHITE, emission=[0.55, 0.55, 0.55, 1], specular=0.6, smoothness=0.7)
    # A cone's tip is at +height/2: turned over, it points down to the origin.
    head = part("Head", [0, 22, 0], {"primitive": "cone", "radius": 24, "height": 44, "segments": 28}, body,
                rot=[180, 0, 0])
    collar = part("Collar", [0, 45, 0], {"primitive": "cylinder", "radius": 24.5, "height": 4, "segments": 28}, rim)
    shaft = part("Shaft", [0, 81, 0], {"primitive": "cylinder", "radius": 9.5, "height": 70, "segments": 20}, body)
    cap = part("Cap", [0, 116, 0], {"primitive": "sphere", "radius": 9.5, "segments": 20, "rings": 10}, body)
    return {
        "name": "TutorialArrow3D",
        "children": [{
            "name": "Arrow",
            "components": [{"type": "Animator", "controller": "Animations/TutorialArrow3D"}],
            "children": [head, collar, shaft, cap],
        }],
    }


def bob_clip(prop, a, b, length=0.9):
    return {
        "length": length,
        "loop": True,
        "tracks": [{
            "property": prop,
            "ease": "inOutQuad",
            "keys": [{"t": 0, "v": a}, {"t": length / 2, "v": b}, {"t": length, "v": a}],
        }],
    }


def controller(clip):
    return {"default": "Bob", "states": [{"name": "Bob", "clip": clip}]}


def arrow_picture():
    # Pointing down, the tip at the bottom centre; a soft shadow, a white rim, an orange body.
    w, h = 128, 160
    c = Canvas(w, h)
    pts = [(40, 8), (88, 8), (88, 78), (118, 78), (64, 150), (10, 78), (40, 78)]
    shape = Polygon(pts)
    c.fill(shape.moved(0, 4).grown(6), [0, 0, 0, 0.35], soft=4)
    c.fill(shape.grown(6), WHITE)
    c.fill(shape, Linear((0, 8), (0, 150), [(0.0, (1.0, 0.7, 0.2, 1)), (1.0, (0.95, 0.38, 0.02, 1))]))
    return c.png()


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--out", required=True)
    a = ap.parse_args()
    files = {
        "Prefabs/TutorialArrow3D.prefab.json": dump(arrow3d()),
        "Animations/TutorialArrow3DBob.anim.json": dump(bob_clip("localPosition", [0, 4, 0], [0, 24, 0])),
        "Animations/TutorialArrow3D.controller.json": dump(controller("Animations/TutorialArrow3DBob")),
        "Animations/TutorialArrowBob.anim.json": dump(
            bob_clip("RectTransform.anchoredPosition", [0, 28], [0, 46], 0.8)),
        "Animations/TutorialArrow.controller.json": dump(controller("Animations/TutorialArrowBob")),
        "Textures/UI/TutorialArrow.png": arrow_picture(),
    }
    for rel, data in sorted(files.items()):
        write_if_changed(os.path.join(a.out, rel), data)
    return 0


if __name__ == "__main__":
    sys.exit(main())
