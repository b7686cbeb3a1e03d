"""The shared interface skin: panels, buttons, bars, markers, loading emblem.

Sized for a 1920 x 1080 reference canvas. Pieces that stretch are drawn with
uniform corners; NINE_SLICE gives their borders (left, bottom, right, top).
"""
import math

from . import glyphs as G
from . import palette as P
from .raster import (Canvas, Capsule, Circle, Ellipse, Intersect, Radial, Ring, RoundRect, Solid,
                     Subtract, Union, hex_colour, shade, vertical, with_alpha)

NINE_SLICE = {
    "PanelBack": (56, 56, 56, 56),
    "PanelShadow": (72, 72, 72, 72),
    "PanelTitle": (40, 40, 40, 40),
    "PanelInner": (32, 32, 32, 32),
    "ItemBack": (36, 36, 36, 36),
    "TopBar": (16, 40, 16, 16),
    "BottomBar": (16, 16, 16, 40),
    "CounterPill": (32, 31, 32, 31),
    "ProgressBack": (18, 17, 18, 17),
    "ProgressFill": (18, 17, 18, 17),
    "SliderBack": (14, 13, 14, 13),
    "SliderFill": (14, 13, 14, 13),
}
for _c in ("Orange", "Green", "Red", "Grey"):
    for _s in ("", "Pressed", "Disabled"):
        NINE_SLICE["Button" + _c + _s] = (44, 44, 44, 44)

BUTTON_COLOURS = {"Orange": P.ORANGE, "Green": P.GREEN, "Red": P.RED, "Grey": P.GREY}


def panel_back():
    c = Canvas(160, 160)
    r = RoundRect(4, 4, 152, 152, 36)
    c.fill(r, vertical(4, 156, P.SLATE_700, P.SLATE_800))
    c.fill(Subtract(r, RoundRect(7, 7, 146, 146, 33)), Solid(P.SLATE_500), 0.9)
    c.fill(Subtract(RoundRect(7, 7, 146, 146, 33), RoundRect(7, 9, 146, 144, 33)), Solid(P.WHITE), 0.10)
    return c


def panel_shadow():
    c = Canvas(192, 192)
    c.fill(RoundRect(28, 30, 136, 136, 40), Solid(P.BLACK), 0.55, 14)
    return c


def panel_title():
    c = Canvas(128, 128)
    r = RoundRect(4, 4, 120, 118, 30)
    c.fill(RoundRect(4, 10, 120, 114, 30), Solid(shade(P.ORANGE[1], -0.35)))
    c.fill(r, vertical(4, 122, P.ORANGE[0], P.ORANGE[1]))
    c.fill(Intersect(RoundRect(8, 8, 112, 52, 26), r), Solid(P.WHITE), 0.14)
    return c


def panel_inner():
    c = Canvas(96, 96)
    r = RoundRect(2, 2, 92, 92, 26)
    c.fill(r, Solid(P.SLATE_900), 0.75)
    c.fill(Subtract(RoundRect(2, 2, 92, 92, 26), RoundRect(2, 5, 92, 89, 26)), Solid(P.BLACK), 0.35)
    c.fill(Subtract(r, RoundRect(2, 2, 92, 90, 26)), Solid(P.WHITE), 0.10)
    return c


def item_back():
    c = Canvas(112, 112)
    r = RoundRect(4, 4, 104, 102, 28)
    c.fill(RoundRect(4, 8, 104, 102, 28), Solid(P.BLACK), 0.3, 2)
    c.fill(r, vertical(4, 106, hex_colour("ffffff"), hex_colour("e3e9f0")))
    c.fill(Subtract(r, RoundRect(6, 6, 100, 98, 26)), Solid(hex_colour("b9c4d2")), 0.8)
    return c


def button(colour, state):
    """Pill-ish button with a darker base; pressed sinks onto the base."""
    c = Canvas(128, 128)
    top, bottom = BUTTON_COLOURS[colour]
    if state == "Disabled":
        top, bottom = hex_colour("7d8590"), hex_colour("5b626b")
    base = RoundRect(6, 14, 116, 106, 34)
    pressed = state == "Pressed"
    if pressed:
        top, bottom = shade(top, -0.12), shade(bottom, -0.12)
    c.fill(RoundRect(6, 18, 116, 104, 34), Solid(P.BLACK), 0.35, 3)
    c.fill(base, Solid(shade(bottom, -0.4)))
    y = 12 if pressed else 6
    face = RoundRect(6, y, 116, 106 - (y - 6) - 2, 34)
    c.fill(face, vertical(y, y + 100, top, bottom))
    c.fill(Intersect(RoundRect(12, y + 4, 104, 42, 28), face), Solid(P.WHITE), 0.18)
    c.fill(Subtract(face, RoundRect(8, y + 2, 112, 100 - (y - 6) - 2, 32)), Solid(P.WHITE), 0.18)
    return c


def top_bar():
    c = Canvas(64, 120)
    body = RoundRect(-40, -40, 144, 140, 0)
    c.fill(body, vertical(0, 100, with_alpha(P.SLATE_800, 0.97), with_alpha(P.SLATE_700, 0.97)))
    c.fill(RoundRect(-40, 97, 144, 3, 0), Solid(P.ORANGE[0]), 0.9)
    c.fill(RoundRect(-40, 100, 144, 10, 0), Solid(P.BLACK), 0.25, 4)
    return c


def bottom_bar():
    c = Canvas(64, 120)
    c.fill(RoundRect(-40, 10, 144, 20, 0), Solid(P.BLACK), 0.25, 4)
    c.fill(RoundRect(-40, 20, 144, 140, 0), vertical(20, 120, with_alpha(P.SLATE_700, 0.97), with_alpha(P.SLATE_800, 0.97)))
    c.fill(RoundRect(-40, 20, 144, 3, 0), Solid(P.WHITE), 0.12)
    return c


def counter_pill():
    c = Canvas(128, 64)
    r = RoundRect(2, 2, 124, 60, 30)
    c.fill(r, Solid(P.SLATE_900), 0.85)
    c.fill(Subtract(r, RoundRect(4, 4, 120, 56, 28)), Solid(P.SLATE_500), 0.9)
    return c


def plain(colour, alpha):
    c = Canvas(16, 16)
    c.fill(RoundRect(-4, -4, 24, 24, 0), Solid(with_alpha(colour, alpha)))
    return c


def bar_back(h):
    c = Canvas(96, h)
    r = RoundRect(1, 1, 94, h - 2, (h - 2) / 2)
    c.fill(r, Solid(P.SLATE_900), 0.9)
    c.fill(Subtract(r, RoundRect(1, 3, 94, h - 4, (h - 2) / 2)), Solid(P.BLACK), 0.4)
    c.fill(Subtract(r, RoundRect(1, 1, 94, h - 3, (h - 2) / 2)), Solid(P.WHITE), 0.12)
    return c


def bar_fill(h, colours):
    c = Canvas(96, h)
    top, bottom = colours
    r = RoundRect(3, 3, 90, h - 6, (h - 6) / 2)
    c.fill(r, vertical(3, h - 3, top, bottom))
    c.fill(Intersect(RoundRect(6, 5, 84, (h - 6) * 0.4, (h - 6) * 0.2), r), Solid(P.WHITE), 0.3)
    return c


def slider_handle():
    c = Canvas(64, 64)
    k = Circle(32, 30, 24)
    c.shadow(k, 0, 3, 3, 0.4)
    c.fill(k, vertical(6, 54, hex_colour("ffffff"), hex_colour("d5dde6")))
    c.fill(Ring(32, 30, 22.5, 24), Solid(hex_colour("9aa6b4")))
    c.fill(Circle(32, 30, 8), Solid(P.ORANGE[1]))
    return c


def symbol(glyph, colour, size=96, badge=None):
    c = Canvas(size, size)
    cx = cy = size / 2.0
    if badge:
        top, bottom = badge
        d = Circle(cx, cy - 1, size * 0.44)
        c.shadow(d, 0, 3, 3, 0.35)
        c.fill(d, vertical(cy - size * 0.44, cy + size * 0.44, top, bottom))
        c.fill(Ring(cx, cy - 1, size * 0.44 - 3, size * 0.44), Solid(P.WHITE), 0.85)
        shape = getattr(G, glyph)(G.Box(cx, cy - 1, size * 0.5))
    else:
        shape = getattr(G, glyph)(G.Box(cx, cy, size * 0.84))
        c.fill(shape.moved(0, size * 0.03), Solid(P.BLACK), 0.3, size * 0.02)
    if isinstance(colour, tuple) and len(colour) == 2 and isinstance(colour[0], tuple):
        b = shape.bbox()
        c.fill(shape, vertical(b[1], b[3], colour[0], colour[1]))
    else:
        c.fill(shape, Solid(colour))
    return c


def star_sprite():
    c = Canvas(96, 96)
    s = G.Box(48, 48, 88).star(50, 53, 46, 21).grown(2)
    c.fill(s.moved(0, 3), Solid(P.BLACK), 0.3, 2)
    c.fill(s, vertical(6, 90, P.GOLD[0], P.GOLD[1]))
    c.fill(Subtract(s, s.grown(-3)), Solid(shade(P.GOLD[1], -0.3)), 0.7)
    c.fill(Intersect(s.grown(-3), Ellipse(48, 30, 40, 16)), Solid(P.WHITE), 0.25)
    return c


def new_dot():
    c = Canvas(48, 48)
    d = Circle(24, 23, 18)
    c.shadow(d, 0, 2, 2, 0.4)
    c.fill(d, Solid(P.WHITE))
    c.fill(Circle(24, 23, 14.5), vertical(8, 38, P.RED[0], P.RED[1]))
    c.fill(Circle(20, 18, 4), Solid(P.WHITE), 0.35)
    return c


def glow():
    c = Canvas(128, 128)
    c.fill(Circle(64, 64, 64), Radial((64, 64), 64, [(0.0, (1, 1, 1, 0.9)), (0.35, (1, 1, 1, 0.45)),
                                                       (1.0, (1, 1, 1, 0.0))]))
    return c


def spinner():
    c = Canvas(128, 128)
    n = 12
    for i in range(n):
        a = math.radians(-90 + i * 360.0 / n)
        x0, y0 = 64 + math.cos(a) * 32, 64 + math.sin(a) * 32
        x1, y1 = 64 + math.cos(a) * 52, 64 + math.sin(a) * 52
        c.fill(Capsule(x0, y0, x1, y1, 6.5), Solid(P.ORANGE[0]), 0.15 + 0.85 * (i + 1) / n)
    return c


def logo(size=512):
    """Text-free emblem: a shield with a wheel and crossed spanners."""
    c = Canvas(size, size)
    k = size / 512.0
    b = G.Box(256 * k, 256 * k, 512 * k)
    shield = b.poly([(50, 8), (88, 20), (88, 52), (50, 94), (12, 52), (12, 20)], 2)
    c.fill(shield.moved(0, 6 * k), Solid(P.BLACK), 0.45, 10 * k)
    c.fill(shield, vertical(30 * k, 490 * k, P.SLATE_600, P.SLATE_900))
    inner = b.poly([(50, 13), (83, 24), (83, 51), (50, 88), (17, 51), (17, 24)], 1)
    c.fill(Subtract(shield, inner), vertical(30 * k, 490 * k, P.ORANGE[0], P.ORANGE[1]))
    c.fill(Intersect(inner, b.rect(0, 0, 100, 40)), Solid(P.WHITE), 0.07)
    wheel_box = G.Box(256 * k, 236 * k, 300 * k)
    spanners = Union(G.wrench(wheel_box, -45.0, 96, 12), G.wrench(wheel_box, -135.0, 96, 12))
    c.fill(spanners.moved(0, 4 * k), Solid(P.BLACK), 0.35, 3 * k)
    c.fill(spanners, vertical(100 * k, 380 * k, P.STEEL, P.STEEL_DARK))
    wheel = G.tyre(wheel_box, 50, 50, 30)
    c.fill(wheel.moved(0, 4 * k), Solid(P.BLACK), 0.35, 3 * k)
    c.fill(wheel, Solid(P.WHITE))
    c.fill(wheel_box.circle(50, 50, 4.2), Solid(P.ORANGE[1]))
    sb = G.Box(256 * k, 400 * k, 180 * k)
    stars = Union(*[sb.star(20 + i * 30, 50, 11, 5) for i in range(3)])
    c.fill(stars, vertical(380 * k, 420 * k, P.GOLD[0], P.GOLD[1]))
    return c


def loading_background():
    c = Canvas(64, 256)
    c.fill(RoundRect(-10, -10, 84, 276, 0), vertical(0, 256, hex_colour("2a3648"), hex_colour("10151d")))
    return c


# ---------------------------------------------------------------- textures

def bacteria(red):
    c = Canvas(128, 128)
    col = (hex_colour("ff5a6a"), hex_colour("b3182e")) if red else (hex_colour("5ab8ff"), hex_colour("1b4fb3"))
    spikes = []
    for i in range(14):
        a = math.radians(i * 360.0 / 14 + (7 if red else 0))
        r = 46 + (6 if i % 2 else 0)
        spikes.append(Capsule(64 + math.cos(a) * 30, 64 + math.sin(a) * 30,
                              64 + math.cos(a) * r, 64 + math.sin(a) * r, 3.5))
        spikes.append(Circle(64 + math.cos(a) * r, 64 + math.sin(a) * r, 5.5))
    blob = Union(Circle(64, 64, 36), *spikes)
    c.fill(blob, Solid(shade(col[1], -0.3)), 0.5, 3)
    c.fill(blob, Radial((56, 54), 60, [col[0], col[1]]))
    for (x, y, r) in ((52, 54, 8), (74, 60, 6), (62, 78, 7), (78, 44, 4), (46, 72, 4)):
        c.fill(Circle(x, y, r), Solid(shade(col[1], -0.35)), 0.55)
    c.fill(Ellipse(54, 48, 14, 9), Solid(P.WHITE), 0.3)
    return c


def wrench_sign(size_text, socket):
    """Size sign of a wrench placeholder: a plate with the size in millimetres."""
    c = Canvas(128, 128)
    plate = RoundRect(6, 6, 116, 116, 24)
    rim = (hex_colour("2f8fe0"), hex_colour("1b5aa6")) if socket else (P.ORANGE[0], P.ORANGE[1])
    c.fill(plate, vertical(6, 122, rim[0], rim[1]))
    c.fill(RoundRect(14, 14, 100, 100, 17), vertical(14, 114, hex_colour("ffffff"), hex_colour("e6ebf1")))
    b = G.Box(64, 64, 100)
    digits = G.number(b, size_text, 50, 50, 52 if len(size_text) == 1 else 46, 10)
    c.fill(digits, Solid(P.SLATE_800))
    return c
