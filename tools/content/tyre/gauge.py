"""Pictures of the pressure gauge: the dial with its green window, the needle, plus and minus.

A needle angle is degrees counter-clockwise from straight up (the UI's z rotation); the needle
sweeps from 135 (empty) clockwise over the top to -135. The window counts between -45 and -25.
"""
import math

from ..raster import Canvas, Circle, Linear, Polygon, Radial, Ring, RoundRect, Solid

DIAL = 512
WINDOW = (-45.0, -25.0)
SCALE = (135.0, -135.0)


def _dir(angle, r, c):
    """Canvas point (y down) at needle angle `angle`, radius r from the centre c."""
    a = math.radians(angle)
    return (c - r * math.sin(a), c - r * math.cos(a))


def _sector(c, r0, r1, a0, a1, steps=24):
    pts = [_dir(a0 + (a1 - a0) * k / steps, r1, c) for k in range(steps + 1)]
    pts += [_dir(a1 + (a0 - a1) * k / steps, r0, c) for k in range(steps + 1)]
    return Polygon(pts)


def dial():
    s = DIAL
    c = s / 2
    cv = Canvas(s, s)
    cv.shadow(Circle(c, c + 4, 248), dy=0, soft=6, opacity=0.35)
    cv.fill(Circle(c, c, 250), Linear((0, 0), (0, s), [(0.0, (0.93, 0.94, 0.96, 1)), (1.0, (0.55, 0.57, 0.62, 1))]))
    cv.fill(Circle(c, c, 232), Radial((c, c * 0.8), 260, [(0.0, (0.2, 0.23, 0.3, 1)), (1.0, (0.07, 0.08, 0.11, 1))]))
    # the scale band, then the green window over it
    cv.fill(_sector(c, 176, 204, SCALE[1], SCALE[0], 72), Solid((0.24, 0.27, 0.33, 1)))
    cv.fill(_sector(c, 176, 204, -135.0, -90.0, 18), Solid((0.85, 0.2, 0.16, 1)))
    cv.fill(_sector(c, 170, 214, WINDOW[0], WINDOW[1], 12), Solid((0.2, 0.82, 0.3, 1)))
    for k in range(21):
        a = SCALE[0] + (SCALE[1] - SCALE[0]) * k / 20
        major = k % 5 == 0
        r0 = 150 if major else 162
        p0, p1 = _dir(a, r0, c), _dir(a, 172, c)
        w = 5 if major else 2.5
        dx, dy = p1[0] - p0[0], p1[1] - p0[1]
        ln = math.hypot(dx, dy)
        nx, ny = -dy / ln * w, dx / ln * w
        cv.fill(Polygon([(p0[0] + nx, p0[1] + ny), (p1[0] + nx, p1[1] + ny),
                         (p1[0] - nx, p1[1] - ny), (p0[0] - nx, p0[1] - ny)]), Solid((0.95, 0.96, 0.98, 1)))
    # a tyre pictogram in the lower half
    cv.fill(Ring(c, c + 118, 26, 42), Solid((0.55, 0.6, 0.68, 1)))
    cv.fill(Ring(c, c + 118, 10, 18), Solid((0.55, 0.6, 0.68, 1)))
    return cv.png()


def needle():
    """Pointing up; it turns about its hub, 40 pixels above the bottom (the rect's pivot)."""
    w, h = 64, 320
    hub = 280
    cv = Canvas(w, h)
    cv.shadow(Polygon([(w / 2 - 9, hub), (w / 2, 12), (w / 2 + 9, hub)]), dx=2, dy=3, soft=3, opacity=0.4)
    cv.fill(Polygon([(w / 2 - 9, hub), (w / 2 - 2, 14), (w / 2, 8), (w / 2 + 2, 14), (w / 2 + 9, hub)]),
            Linear((0, 0), (w, 0), [(0.0, (1.0, 0.3, 0.22, 1)), (1.0, (0.78, 0.08, 0.06, 1))]))
    cv.fill(Circle(w / 2, hub, 26), Linear((0, hub - 26), (0, hub + 26),
                                             [(0.0, (0.9, 0.91, 0.94, 1)), (1.0, (0.45, 0.47, 0.52, 1))]))
    cv.fill(Circle(w / 2, hub, 12), Solid((0.12, 0.13, 0.16, 1)))
    return cv.png()


def sign(plus):
    s = 128
    cv = Canvas(s, s)
    bar = RoundRect(24, 54, 80, 20, 10)
    cv.shadow(bar, dy=3, soft=3, opacity=0.3)
    cv.fill(bar, Solid((1, 1, 1, 1)))
    if plus:
        up = RoundRect(54, 24, 20, 80, 10)
        cv.shadow(up, dy=3, soft=3, opacity=0.3)
        cv.fill(up, Solid((1, 1, 1, 1)))
    return cv.png()


def write(files):
    files["Textures/Tyre/GaugeDial.png"] = dial()
    files["Textures/Tyre/GaugeNeedle.png"] = needle()
    files["Textures/Tyre/GaugePlus.png"] = sign(True)
    files["Textures/Tyre/GaugeMinus.png"] = sign(False)

