"""Pictures of the ride: road surfaces that tile along the road, skies, ground, and the interface's
own icons. Every picture depends only on its arguments (fixed seeds)."""
import math
import random

from .. import glyphs as G
from .. import icons
from .. import palette as P
from ..raster import (Canvas, Circle, Polygon, Ring, RoundRect, Solid, Subtract, Union, encode_png, shade,
                      vertical)


def _png(w, h, pixel):
    data = bytearray(w * h * 4)
    for y in range(h):
        for x in range(w):
            r, g, b, a = pixel(x, y)
            i = (y * w + x) * 4
            data[i] = max(0, min(255, int(r * 255 + 0.5)))
            data[i + 1] = max(0, min(255, int(g * 255 + 0.5)))
            data[i + 2] = max(0, min(255, int(b * 255 + 0.5)))
            data[i + 3] = max(0, min(255, int(a * 255 + 0.5)))
    return encode_png(w, h, bytes(data))


# The road texture: u runs along the road (one tile = TILE metres), v across its 16 m.
TILE = 6.0
ROAD_W, ROAD_H = 128, 512
PX = ROAD_H / 16.0  # pixels a metre across the road


def road(style):
    """style "village": two lanes each way, a double yellow centre line; "highway": four lanes one way."""
    rnd = random.Random(7 if style == "village" else 11)
    base = (0.30, 0.30, 0.31) if style == "village" else (0.22, 0.225, 0.235)
    noise = [rnd.uniform(-0.022, 0.022) for _ in range(ROAD_W * ROAD_H)]
    patch = [rnd.uniform(-0.012, 0.012) for _ in range(16)]
    white = (0.93, 0.93, 0.9)
    yellow = (0.98, 0.78, 0.18)

    def across(z):
        return (z + 8.0) * PX

    def band(v, z, w):
        return abs(v - across(z)) <= w * PX / 2

    def pixel(x, y):
        v = y + 0.5
        dash = (x + 0.5) < ROAD_W * 0.5
        n = noise[y * ROAD_W + x] + patch[(x // 32 + (y // 128) * 4) % 16]
        c = tuple(b + n for b in base)
        # worn tyre tracks in the middle of every lane
        for lane in (-6, -2, 2, 6):
            for off in (-0.8, 0.8):
                if band(v, lane + off, 0.45):
                    c = tuple(ch - 0.025 for ch in c)
        paint = None
        if band(v, -7.55, 0.2) or band(v, 7.55, 0.2):
            paint = white
        if dash and (band(v, -4, 0.15) or band(v, 4, 0.15)):
            paint = white
        if style == "village":
            if band(v, -0.13, 0.12) or band(v, 0.13, 0.12):
                paint = yellow
        elif dash and band(v, 0, 0.15):
            paint = white
        if v < 0.6 * PX or v > ROAD_H - 0.6 * PX:  # the kerb strip at each edge
            c = (0.55 + n, 0.55 + n, 0.53 + n)
        if paint:
            k = 0.9 + n
            c = tuple(p * k for p in paint)
        return c + (1.0,)

    return _png(ROAD_W, ROAD_H, pixel)


def noise_tile(seed, base, spread, size=64, blades=0.0):
    rnd = random.Random(seed)
    vals = [rnd.uniform(-spread, spread) for _ in range(size * size)]
    coarse = [rnd.uniform(-spread, spread) * 0.5 for _ in range(16)]

    def smooth(x, y):
        # bilinear between a 4 x 4 grid of values, wrapping so the tile repeats
        gx, gy = x * 4.0 / size, y * 4.0 / size
        i, j = int(gx), int(gy)
        fx, fy = gx - i, gy - j
        at = lambda a, b: coarse[(a % 4) + 4 * (b % 4)]
        top = at(i, j) * (1 - fx) + at(i + 1, j) * fx
        bot = at(i, j + 1) * (1 - fx) + at(i + 1, j + 1) * fx
        return top * (1 - fy) + bot * fy

    def pixel(x, y):
        n = vals[y * size + x] * 0.7 + smooth(x, y)
        if blades and (x * 7 + y * 3) % 11 == 0:
            n += blades
        return (base[0] + n, base[1] + n * 1.2, base[2] + n * 0.6, 1.0)

    return _png(size, size, pixel)


def crop_rows(seed, base, stripe):
    """A ploughed field or crop: rows along u."""
    rnd = random.Random(seed)
    size = 64
    vals = [rnd.uniform(-0.03, 0.03) for _ in range(size * size)]

    def pixel(x, y):
        n = vals[y * size + x]
        k = 0.5 + 0.5 * math.cos(2 * math.pi * y / 8.0)
        c = tuple(base[i] * (1 - k) + stripe[i] * k + n for i in range(3))
        return c + (1.0,)

    return _png(size, size, pixel)


def water():
    rnd = random.Random(5)
    size = 64
    vals = [rnd.uniform(-0.02, 0.02) for _ in range(size * size)]

    def pixel(x, y):
        w = 0.5 + 0.5 * math.sin(2 * math.pi * (x / 16.0 + 0.3 * math.sin(2 * math.pi * y / 32.0)))
        n = vals[y * size + x] + w * 0.06
        return (0.16 + n, 0.36 + n, 0.46 + n, 1.0)

    return _png(size, size, pixel)


def windows(wall, glass, lit=False):
    """A facade tile: one storey, two windows wide; lit windows glow warm."""
    w, h = 64, 64

    def pixel(x, y):
        inside = (8 <= x % 32 < 24) and (14 <= y < 46)
        frame = (6 <= x % 32 < 26) and (12 <= y < 48)
        if inside:
            c = glass
            if y < 22:
                c = shade(c + (1.0,), 0.15)[:3]
            return tuple(c) + (1.0,)
        if frame:
            return (0.92, 0.92, 0.9, 1.0)
        return tuple(wall) + (1.0,)

    return _png(w, h, pixel)


SKIES = {
    # zenith, horizon, below the horizon
    "Day": ((0.22, 0.48, 0.9), (0.74, 0.87, 0.98), (0.7, 0.8, 0.88)),
    "Dusk": ((0.2, 0.2, 0.45), (1.0, 0.58, 0.3), (0.55, 0.36, 0.3)),
    "Night": ((0.01, 0.02, 0.07), (0.07, 0.11, 0.24), (0.04, 0.05, 0.09)),
    "Storm": ((0.2, 0.22, 0.26), (0.5, 0.53, 0.56), (0.35, 0.37, 0.4)),
    "Fog": ((0.62, 0.65, 0.68), (0.82, 0.84, 0.85), (0.78, 0.8, 0.81)),
}


def sky(name):
    top, hor, low = SKIES[name]
    w, h = (1024, 256) if name == "Night" else (256, 128)
    rnd = random.Random(3)
    stars = set()
    if name == "Night":
        for _ in range(700):
            stars.add((rnd.randrange(w), rnd.randrange(int(h * 0.46))))
    clouds = name in ("Day", "Dusk", "Storm")
    cl = [[rnd.random() for _ in range(17)] for _ in range(9)]

    def smooth(u, v):
        x, y = u * 16, v * 8
        i, j = int(x) % 16, min(int(y), 7)
        fx, fy = x - int(x), y - int(y)
        a = cl[j][i] * (1 - fx) + cl[j][i + 1] * fx
        b = cl[j + 1][i] * (1 - fx) + cl[j + 1][i + 1] * fx
        return a * (1 - fy) + b * fy

    def pixel(x, y):
        v = (y + 0.5) / h
        if v < 0.5:
            t = (v / 0.5) ** 1.6
            c = [top[i] * (1 - t) + hor[i] * t for i in range(3)]
            if clouds and 0.2 < v < 0.48:
                k = max(0.0, smooth(x / w, (v - 0.2) / 0.28) - 0.55) * 1.8
                k *= min(1.0, (v - 0.2) / 0.08)
                cc = {"Day": (0.97, 0.98, 1.0), "Dusk": (1.0, 0.72, 0.55), "Storm": (0.3, 0.32, 0.35)}[name]
                c = [c[i] * (1 - k) + cc[i] * k for i in range(3)]
        else:
            t = min(1.0, (v - 0.5) / 0.12)
            c = [hor[i] * (1 - t) + low[i] * t for i in range(3)]
        if (x, y) in stars:
            b = 0.35 + 0.45 * ((x * 13 + y * 7) % 10) / 10.0
            c = [max(ch, b) for ch in c]
        return (c[0], c[1], c[2], 1.0)

    return _png(w, h, pixel)


# ---------------------------------------------------------------- interface pictures

def _phone(b):
    body = Subtract(b.rect(32, 14, 36, 72, 8), b.rect(37, 22, 26, 52, 3))
    dot = b.circle(50, 79, 3)
    left = G.curved_arrow(b, 50, 50, 44, 200, 150, 7)
    right = G.curved_arrow(b, 50, 50, 44, -20, 30, 7)
    return Union(body, dot, left, right)


def tilt_badge():
    c = Canvas(128, 128)
    icons._disc(c, 64, 61, 56, P.TEAL)
    icons._stamp(c, _phone(G.Box(64, 61, 70)), P.WHITE, 0.25, 2)
    return c.png()


def badge(glyph, colour):
    return icons.badge(glyph, colour).png()


def half_arrow(left):
    """A big translucent chevron in a ring: where to press to steer."""
    c = Canvas(256, 256)
    c.fill(Circle(128, 128, 120), Solid((0.0, 0.0, 0.0, 1.0)), 0.28)
    c.fill(Ring(128, 128, 112, 120), Solid(P.WHITE), 0.8)
    pts = [(150, 60), (86, 128), (150, 196), (172, 174), (130, 128), (172, 82)]
    if not left:
        pts = [(256 - x, y) for x, y in pts]
    c.fill(Polygon(pts), Solid(P.WHITE), 0.95)
    return c.png()


def ring(size=256, width=22):
    c = Canvas(size, size)
    c.fill(Ring(size / 2, size / 2, size / 2 - width - 2, size / 2 - 2), Solid(P.WHITE))
    return c.png()


def disc(size=128):
    c = Canvas(size, size)
    c.fill(Circle(size / 2, size / 2, size / 2 - 2), Solid(P.WHITE))
    return c.png()


def soft_glow(size=128):
    c = Canvas(size, size)
    c.fill(Circle(size / 2, size / 2, size * 0.18), Solid(P.WHITE), 1.0, soft=size * 0.28)
    return c.png()


def banner(colours, w=512, h=128):
    c = Canvas(w, h)
    r = RoundRect(6, 6, w - 12, h - 16, 30)
    c.shadow(r, 0, 5, 6, 0.4)
    c.fill(r, vertical(6, h - 10, colours[0], colours[1]))
    c.fill(Subtract(r, RoundRect(10, 10, w - 20, h - 24, 26)), Solid(shade(colours[1], -0.3)), 0.4)
    return c.png()


def pictures():
    """{resource path without extension: png bytes, sprite border or None}."""
    out = {}
    T = "Ride/Textures/"
    out[T + "Road_Village"] = (road("village"), None)
    out[T + "Road_Highway"] = (road("highway"), None)
    out[T + "Grass"] = (noise_tile(21, (0.30, 0.52, 0.2), 0.05, blades=0.05), None)
    out[T + "GrassDry"] = (noise_tile(22, (0.55, 0.55, 0.28), 0.05), None)
    out[T + "Gravel"] = (noise_tile(23, (0.5, 0.48, 0.44), 0.07), None)
    out[T + "Pavement"] = (noise_tile(24, (0.62, 0.61, 0.58), 0.03), None)
    out[T + "Concrete"] = (noise_tile(25, (0.56, 0.56, 0.55), 0.04), None)
    out[T + "Wheat"] = (crop_rows(26, (0.86, 0.7, 0.3), (0.7, 0.55, 0.2)), None)
    out[T + "Plough"] = (crop_rows(27, (0.42, 0.3, 0.2), (0.3, 0.2, 0.13)), None)
    out[T + "Crop"] = (crop_rows(28, (0.38, 0.6, 0.2), (0.25, 0.42, 0.15)), None)
    out[T + "Water"] = (water(), None)
    out[T + "WindowsWhite"] = (windows((0.9, 0.86, 0.78), (0.32, 0.45, 0.58)), None)
    out[T + "WindowsBrick"] = (windows((0.62, 0.3, 0.22), (0.32, 0.45, 0.58)), None)
    out[T + "WindowsYellow"] = (windows((0.93, 0.8, 0.5), (0.32, 0.45, 0.58)), None)
    out[T + "WindowsGrey"] = (windows((0.6, 0.62, 0.64), (0.3, 0.42, 0.52)), None)
    for name in SKIES:
        out[T + "Sky" + name] = (sky(name), None)
    U = "Ride/UI/"
    out[U + "Tilt"] = (tilt_badge(), None)
    out[U + "Touch"] = (badge("touch", "blue"), None)
    out[U + "Restart"] = (badge("rotate_cw", "green"), None)
    out[U + "Garage"] = (badge("garage", "orange"), None)
    out[U + "Watch"] = (badge("play", "purple"), None)
    out[U + "Warning"] = (badge("exclamation", "red"), None)
    out[U + "Coin"] = (badge("coin", "gold"), None)
    out[U + "Flag"] = (badge("flag", "green"), None)
    out[U + "ArrowLeft"] = (half_arrow(True), None)
    out[U + "ArrowRight"] = (half_arrow(False), None)
    out[U + "Ring"] = (ring(), None)
    out[U + "Disc"] = (disc(), None)
    out[U + "Glow"] = (soft_glow(), None)
    out[U + "BannerRed"] = (banner(P.RED), (40, 40, 40, 40))
    out[U + "BannerBlue"] = (banner(P.BLUE), (40, 40, 40, 40))
    out[U + "BannerGold"] = (banner(P.GOLD), (40, 40, 40, 40))
    out[U + "BannerDark"] = (banner((P.SLATE_700, P.SLATE_900)), (40, 40, 40, 40))
    return out
