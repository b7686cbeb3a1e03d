#!/usr/bin/env python3
"""Writes the wrench view and the wrench cabinets into <out>/...: the view "Prefabs/MiniGames/ToolScrew"
(a bolt on a hub with the flat and socket wrench of each toolbox set, their ghost outlines and the
size sign), the cabinets "Prefabs/Tools/Narzedzia1" .. "Narzedzia3" (two drawers of wrenches each)
and the size signs "Textures/Wrench/...".

    gen_content_wrench.py --out DIR

Reproducible: the same sources give the same bytes.
"""
import argparse
import json
import os
import sys

sys.dont_write_bytecode = True  # keep the source tree clean: tools/content/ is a build input
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from content.output import write_if_changed  # noqa: E402
from content import glyphs as G  # noqa: E402
from content import palette as P  # noqa: E402
from content.raster import Canvas, RoundRect, Solid, hex_colour, vertical  # noqa: E402

FLAT = (6, 8, 10, 12, 14)
SOCKET = (11, 13, 15, 17, 19)
FLAT_RIM = (P.ORANGE[0], P.ORANGE[1])
SOCKET_RIM = (hex_colour("2f8fe0"), hex_colour("1b5aa6"))


# ---------------------------------------------------------------- size signs

def size_sign(size, socket):
    """A plate with a wrench glyph and the size in millimetres."""
    c = Canvas(256, 256)
    rim = SOCKET_RIM if socket else FLAT_RIM
    c.fill(RoundRect(8, 8, 240, 240, 44), vertical(8, 248, rim[0], rim[1]))
    c.fill(RoundRect(24, 24, 208, 208, 32), vertical(24, 232, hex_colour("ffffff"), hex_colour("e4e9f0")))
    badge = RoundRect(40, 36, 176, 56, 28)
    c.fill(badge, Solid(rim[1]))
    c.fill(G.wrench(G.Box(128, 64, 100), angle=0.0, length=84.0, w=15.0), Solid(P.WHITE))
    text = str(size)
    c.fill(G.number(G.Box(128, 160, 200), text, 50, 50, 44 if len(text) == 1 else 40, 8.5), Solid(P.SLATE_800))
    return c.png()


# ---------------------------------------------------------------- scene objects

def r(x):
    v = round(float(x), 4)
    return 0 if v == 0 else (int(v) if v == int(v) else v)


def vec(*v):
    return [r(x) for x in v]


def mat(color, **kw):
    m = {"color": vec(*color)}
    m.update(kw)
    return m


def obj(name, pos=None, rot=None, components=None, children=None, active=None, scale=None):
    o = {"name": name}
    if active is not None:
        o["active"] = active
    if pos is not None:
        o["pos"] = vec(*pos)
    if rot is not None:
        o["rot"] = vec(*rot)
    if scale is not None:
        o["scale"] = vec(*scale)
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def renderer(mesh, material):
    return {"type": "MeshRenderer", "mesh": mesh, "material": material}


def shape(name, mesh, material, pos=(0, 0, 0), rot=None, scale=None):
    return obj(name, pos, rot, [renderer(mesh, material)], scale=scale)


def box(sx, sy, sz):
    return {"primitive": "box", "size": vec(sx, sy, sz)}


def cyl(radius, height, segments=32):
    return {"primitive": "cylinder", "radius": r(radius), "height": r(height), "segments": segments}


def torus(radius, tube, segments=40, sides=12):
    return {"primitive": "torus", "radius": r(radius), "tube": r(tube), "segments": segments, "sides": sides}


def capsule(radius, height, segments=20):
    return {"primitive": "capsule", "radius": r(radius), "height": r(height), "segments": segments, "rings": 4}


def quad(sx, sy):
    return {"primitive": "quad", "size": vec(sx, sy)}


def box_collider(center, size, enabled=True):
    c = {"type": "BoxCollider", "center": vec(*center), "size": vec(*size)}
    if not enabled:
        c["enabled"] = False
    return c


STEEL = mat((0.74, 0.77, 0.81, 1), specular=0.9, smoothness=0.85)
DARK_STEEL = mat((0.5, 0.53, 0.58, 1), specular=0.8, smoothness=0.75)
CHROME = mat((0.9, 0.93, 0.97, 1), specular=1.0, smoothness=0.95, emission=vec(0.08, 0.09, 0.1, 1))
BLACK_GRIP = mat((0.1, 0.1, 0.11, 1), specular=0.15, smoothness=0.3)
RED_GRIP = mat((0.85, 0.14, 0.1, 1), specular=0.4, smoothness=0.6)
BLUE_GRIP = mat((0.15, 0.42, 0.9, 1), specular=0.4, smoothness=0.6)
GOLD = mat((0.96, 0.74, 0.2, 1), specular=1.0, smoothness=0.9, emission=vec(0.1, 0.07, 0.0, 1))


# The wrench view's parts lie in its local XZ plane (x to the right of the screen, z up); its local
# y points at the camera, and the bolt turns about it. Handles point to the right.

def flat_wrench(level):
    """The flat ring spanner of a toolbox set, ring round the bolt, handle to +x."""
    ring_r, length = 0.075, 0.42
    if level == 1:
        body, accent = DARK_STEEL, None
    elif level == 2:
        body, accent = STEEL, None
    else:
        body, accent = CHROME, RED_GRIP
    parts = [
        shape("Ring", torus(ring_r, 0.022, 48, 12), body, (0, 0.02, 0)),
        shape("Handle", box(length - 0.1, 0.02, 0.05 if level == 1 else 0.06), body,
              (ring_r + (length - 0.1) / 2, 0.02, 0)),
    ]
    end = ring_r + length - 0.1
    if level == 1:
        # open jaw at the far end
        parts.append(shape("Jaw", box(0.05, 0.02, 0.1), body, (end + 0.02, 0.02, 0)))
    else:
        parts.append(shape("Jaw", torus(0.05, 0.018, 32, 10), body, (end + 0.04, 0.02, 0)))
        parts.append(shape("Rib", box(length - 0.2, 0.026, 0.02), DARK_STEEL, (ring_r + (length - 0.1) / 2, 0.024, 0)))
    if accent:
        parts.append(shape("Grip", capsule(0.034, 0.2), accent, (ring_r + 0.2, 0.02, 0), (0, 0, 90)))
    return parts


def socket_wrench(level):
    """The socket wrench of a toolbox set: a socket on the bolt and a handle to +x."""
    body = (DARK_STEEL, STEEL, CHROME)[level - 1]
    parts = [shape("Socket", cyl(0.07, 0.09, 32), body, (0, 0.045, 0)),
             shape("SocketRim", torus(0.07, 0.01, 32, 8), DARK_STEEL, (0, 0.09, 0))]
    if level == 1:
        # a plain T-bar through the socket head
        parts.append(shape("Bar", cyl(0.016, 0.5, 16), body, (0.14, 0.1, 0), (0, 0, 90)))
    else:
        parts.append(shape("Head", cyl(0.085, 0.03, 32), body, (0, 0.1, 0)))
        parts.append(shape("Lever", box(0.06, 0.012, 0.03), DARK_STEEL, (0, 0.12, 0.03)))
        parts.append(shape("Handle", box(0.34, 0.028, 0.05), body, (0.25, 0.1, 0)))
        grip = BLACK_GRIP if level == 2 else BLUE_GRIP
        parts.append(shape("Grip", capsule(0.036, 0.22), grip, (0.3, 0.1, 0), (0, 0, 90)))
        if level == 3:
            parts.append(shape("Cap", cyl(0.03, 0.005, 24), GOLD, (0, 0.118, 0)))
    return parts


GHOST = mat((0.55, 0.95, 1.0, 0.38), transparent=True, unlit=True, doubleSided=True)
GHOST_EDGE = mat((0.75, 1.0, 1.0, 0.9), unlit=True)


def ghost(socket):
    """A glowing outline where the missing wrench goes: tap it to fetch one."""
    parts = []
    if socket:
        parts.append(shape("Outline", cyl(0.08, 0.1, 32), GHOST, (0, 0.05, 0)))
        parts.append(shape("Edge", torus(0.08, 0.008, 40, 8), GHOST_EDGE, (0, 0.1, 0)))
        parts.append(shape("Handle", box(0.38, 0.02, 0.06), GHOST, (0.27, 0.1, 0)))
    else:
        parts.append(shape("Outline", torus(0.075, 0.026, 48, 12), GHOST, (0, 0.03, 0)))
        parts.append(shape("Handle", box(0.34, 0.02, 0.07), GHOST, (0.245, 0.03, 0)))
    parts.append(shape("EdgeTop", box(0.34, 0.004, 0.008), GHOST_EDGE, (0.26, 0.11 if socket else 0.045, 0.04)))
    parts.append(shape("EdgeBottom", box(0.34, 0.004, 0.008), GHOST_EDGE, (0.26, 0.11 if socket else 0.045, -0.04)))
    # a finger pointing at the outline
    parts.append(shape("Tap", cyl(0.03, 0.01, 24), GHOST_EDGE, (0.33, 0.13, 0)))
    parts.append(shape("TapRing", torus(0.05, 0.006, 32, 8), GHOST_EDGE, (0.33, 0.13, 0)))
    return parts


def tool_screw():
    hub = mat((0.27, 0.29, 0.32, 1), specular=0.55, smoothness=0.6)
    flange = mat((0.5, 0.53, 0.57, 1), specular=0.7, smoothness=0.7)
    bolt = mat((0.82, 0.84, 0.86, 1), specular=1.0, smoothness=0.9)
    children = [
        # camera pivot: in front of the bolt, looking down its axis
        obj("Pivot", (0, 1.2, 0), (90, 0, 0)),
        shape("Hub", cyl(0.34, 0.06, 64), hub, (0, -0.05, 0)),
        shape("HubRim", torus(0.34, 0.02, 64, 12), flange, (0, -0.02, 0)),
        shape("Flange", cyl(0.2, 0.03, 64), flange, (0, -0.005, 0)),
        shape("FlangeRing", torus(0.2, 0.012, 64, 10), hub, (0, 0.01, 0)),
        shape("Washer", cyl(0.065, 0.01, 40), bolt, (0, 0.015, 0)),
        shape("BoltHead", cyl(0.05, 0.04, 6), bolt, (0, 0.04, 0)),
        shape("BoltTop", cyl(0.035, 0.004, 6), flange, (0, 0.061, 0)),
        obj("KluczPlaski", (0, 0.02, 0), components=[box_collider((0.22, 0.02, 0), (0.56, 0.08, 0.2))],
            children=[obj("KluczPlaski%d" % k, children=flat_wrench(k)) for k in (1, 2, 3)]),
        obj("KluczPlaskiRozmiar", (0, 0.02, 0), components=[box_collider((0.18, 0.04, 0), (0.5, 0.1, 0.24))],
            children=ghost(False)),
        obj("KluczNasadowy", (0, 0.02, 0), components=[box_collider((0.2, 0.08, 0), (0.6, 0.14, 0.2))],
            children=[obj("KluczNasadowy%d" % k, children=socket_wrench(k)) for k in (1, 2, 3)]),
        obj("KluczNasadowyRozmiar", (0, 0.02, 0), components=[box_collider((0.2, 0.06, 0), (0.56, 0.14, 0.24))],
            children=ghost(True)),
        # the size sign, up and left of the bolt, facing the camera
        obj("KluczNumer", (-0.3, 0.16, 0.24), (90, 0, 0),
            components=[renderer(quad(0.22, 0.22),
                                 mat((1, 1, 1, 1), texture="Textures/Wrench/KluczPlaski_06", unlit=True,
                                     transparent=True))]),
    ]
    # The view sits in front of the lift, its bolt axis towards the service camera.
    return obj("ToolScrew", components=[{"type": "ToolScrew"}], children=children)


# ---------------------------------------------------------------- cabinets

# Local axes of a cabinet: x out of its front into the room, y up, z along the wall.
CABINETS = {
    1: dict(body=(0.62, 0.16, 0.12), trim=(0.36, 0.08, 0.06), width=1.0, height=1.05, handle=DARK_STEEL),
    2: dict(body=(0.14, 0.33, 0.62), trim=(0.07, 0.17, 0.34), width=1.1, height=1.15, handle=STEEL),
    3: dict(body=(0.12, 0.12, 0.14), trim=(0.9, 0.62, 0.12), width=1.2, height=1.25, handle=CHROME),
}
DEPTH = 0.62
DRAWER_H = 0.2
SLIDE = 0.6


def wrench_in_drawer(name, size, socket, z, level):
    """A wrench lying in a drawer, head towards the back, with its size label at the front."""
    scale = 0.75 + 0.05 * ((size - 6) if not socket else (size - 11)) / 2.0
    metal = (DARK_STEEL, STEEL, CHROME)[level - 1]
    if socket:
        model = [shape("Socket", cyl(0.035 * scale, 0.06, 24), metal, (-0.22, 0.03, 0), (0, 0, 90)),
                 shape("Handle", box(0.26, 0.02, 0.03), metal, (-0.06, 0.02, 0)),
                 shape("Grip", capsule(0.02, 0.12, 16), (BLACK_GRIP, BLACK_GRIP, BLUE_GRIP)[level - 1],
                       (-0.01, 0.022, 0), (0, 0, 90))]
    else:
        model = [shape("Ring", torus(0.035 * scale, 0.01, 32, 8), metal, (-0.22, 0.012, 0)),
                 shape("Handle", box(0.24, 0.012, 0.026 * scale), metal, (-0.08, 0.012, 0)),
                 shape("Jaw", torus(0.028 * scale, 0.009, 28, 8), metal, (0.06, 0.012, 0))]
        if level == 3:
            model.append(shape("Grip", capsule(0.016, 0.1, 16), RED_GRIP, (-0.08, 0.014, 0), (0, 0, 90)))
    sign = "Textures/Wrench/%s_%s" % (("KluczNasadowy", str(size)) if socket else ("KluczPlaski", "%02d" % size))
    model.append(obj("Etykieta", (0.17, 0.004, 0), (90, -90, 0),
                     components=[renderer(quad(0.12, 0.12), mat((1, 1, 1, 1), texture=sign, unlit=True,
                                                                transparent=True))]))
    return obj(name, (0, 0.03, z), components=[box_collider((-0.04, 0.03, 0), (0.5, 0.06, 0.13), enabled=False)],
               children=model)


def drawer(index, y, c, level):
    socket = index == 2
    width = c["width"] - 0.08
    tray = mat((0.3, 0.32, 0.36, 1), specular=0.15, smoothness=0.3)
    body = mat(tuple(c["body"]) + (1,), specular=0.6, smoothness=0.75)
    cue = SOCKET_RIM[1] if socket else FLAT_RIM[1]
    front = mat(tuple(min(1.0, x + 0.12) for x in c["body"]) + (1,), specular=0.7, smoothness=0.8)
    children = [
        shape("Dno", box(DEPTH - 0.04, 0.012, width - 0.02), tray, (0, 0.006, 0)),
        shape("BokL", box(DEPTH - 0.04, DRAWER_H - 0.04, 0.012), body, (0, DRAWER_H / 2 - 0.02, -width / 2 + 0.006)),
        shape("BokP", box(DEPTH - 0.04, DRAWER_H - 0.04, 0.012), body, (0, DRAWER_H / 2 - 0.02, width / 2 - 0.006)),
        shape("Tyl", box(0.012, DRAWER_H - 0.04, width), body, (-(DEPTH - 0.04) / 2, DRAWER_H / 2 - 0.02, 0)),
        obj("Kolizja", (DEPTH / 2 + 0.005, DRAWER_H / 2 - 0.01, 0),
            components=[renderer(box(0.024, DRAWER_H - 0.02, width), front),
                        box_collider((0, 0, 0), (0.03, DRAWER_H - 0.02, width), enabled=False)],
            children=[shape("Uchwyt", box(0.03, 0.03, width * 0.6), c["handle"], (0.03, 0.02, 0)),
                      shape("Pasek", box(0.004, 0.03, width * 0.3), mat(tuple(cue) , unlit=True), (0.014, -0.05, 0))]),
    ]
    sizes = SOCKET if socket else FLAT
    step = (width - 0.12) / (len(sizes) - 1)
    for k, size in enumerate(sizes):
        name = ("KluczNasadowy_%d" if socket else "KluczPlaski_%d") % size
        children.append(wrench_in_drawer(name, size, socket, -(width - 0.12) / 2 + k * step, level))
    return obj("Szuflada%d" % index, (0, y, 0), components=None, children=children)


def cabinet(level):
    c = CABINETS[level]
    w, h = c["width"], c["height"]
    body = mat(tuple(c["body"]) + (1,), specular=0.6, smoothness=0.75)
    trim = mat(tuple(c["trim"]) + (1,), specular=0.7, smoothness=0.8)
    top1 = h - 0.08 - DRAWER_H
    top2 = top1 - DRAWER_H - 0.03
    children = [
        obj("Pivot", (2.0, 0.95, 0), (12, -90, 0)),
        obj("Pivot1", (SLIDE + 0.42, top1 + 0.9, 0), (68, -90, 0)),
        obj("Pivot2", (SLIDE + 0.42, top2 + 0.9, 0), (68, -90, 0)),
        shape("Korpus", box(DEPTH, h - 0.06, w), body, (-0.01, h / 2 + 0.03, 0)),
        shape("Blat", box(DEPTH + 0.04, 0.04, w + 0.04), trim, (0, h + 0.02, 0)),
        shape("Cokol", box(DEPTH - 0.06, 0.06, w - 0.06), trim, (0, 0.03, 0)),
        shape("Front", box(0.01, h - 0.5 - 2 * DRAWER_H, w - 0.06), trim, (DEPTH / 2 - 0.01, (top2 - 0.03) / 2 + 0.06, 0)),
    ]
    if level >= 2:
        for side in (-1, 1):
            children.append(shape("Listwa%d" % (side + 1), box(DEPTH + 0.01, h - 0.1, 0.03), trim,
                                  (0, h / 2 + 0.02, side * (w / 2 + 0.005))))
    if level == 3:
        children.append(shape("Lampa", box(0.04, 0.03, w - 0.1), mat((1, 0.95, 0.8, 1), unlit=True,
                                                                    emission=vec(0.9, 0.85, 0.7, 1)),
                              (DEPTH / 2 + 0.03, h + 0.06, 0)))
        for side in (-1, 1):
            children.append(shape("Kolko%d" % (side + 1), cyl(0.035, 0.03, 20), BLACK_GRIP,
                                  (DEPTH / 2 - 0.08, 0.015, side * (w / 2 - 0.08)), (90, 0, 0)))
    children.append(drawer(1, top1, c, level))
    children.append(drawer(2, top2, c, level))
    return obj("Narzedzia%d" % level, components=[{"type": "Toolbox"}], children=children)


def dump(o):
    return (json.dumps(o, indent=1, ensure_ascii=False) + "\n").encode("utf-8")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--out", required=True)
    a = ap.parse_args()
    for n in FLAT:
        write_if_changed(os.path.join(a.out, "Textures/Wrench/KluczPlaski_%02d.png" % n), size_sign(n, False))
    for n in SOCKET:
        write_if_changed(os.path.join(a.out, "Textures/Wrench/KluczNasadowy_%d.png" % n), size_sign(n, True))
    write_if_changed(os.path.join(a.out, "Prefabs/MiniGames/ToolScrew.prefab.json"), dump(tool_screw()))
    for level in (1, 2, 3):
        write_if_changed(os.path.join(a.out, "Prefabs/Tools/Narzedzia%d.prefab.json" % level), dump(cabinet(level)))


if __name__ == "__main__":
    main()
