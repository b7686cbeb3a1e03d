"""Flat one-colour pictograms, drawn in a 100 x 100 design box.

Each glyph function takes a Box (which maps design units to canvas pixels) and
returns one Shape; the caller picks the colour. Holes are cut with Subtract so a
glyph stays a single shape and reads well on any badge.
"""
import math

from .raster import (Arc, Capsule, Circle, Ellipse, Intersect, Polygon, RoundRect, Ring, Subtract,
                     Union, Offset, gear, star, rotate_points)


class Box:
    """Maps the 100 x 100 design box centred at (cx, cy) with `size` pixels."""

    def __init__(self, cx, cy, size):
        self.k = size / 100.0
        self.ox, self.oy = cx - size / 2.0, cy - size / 2.0

    def p(self, x, y):
        return (self.ox + x * self.k, self.oy + y * self.k)

    def s(self, v):
        return v * self.k

    def circle(self, x, y, r):
        X, Y = self.p(x, y)
        return Circle(X, Y, r * self.k)

    def ellipse(self, x, y, rx, ry):
        X, Y = self.p(x, y)
        return Ellipse(X, Y, rx * self.k, ry * self.k)

    def ring(self, x, y, r0, r1):
        X, Y = self.p(x, y)
        return Ring(X, Y, r0 * self.k, r1 * self.k)

    def arc(self, x, y, r, w, a0, a1):
        X, Y = self.p(x, y)
        return Arc(X, Y, r * self.k, w * self.k / 2.0, a0, a1)

    def rect(self, x, y, w, h, r=0.0):
        X, Y = self.p(x, y)
        return RoundRect(X, Y, w * self.k, h * self.k, r * self.k)

    def line(self, x0, y0, x1, y1, w):
        A, B = self.p(x0, y0), self.p(x1, y1)
        return Capsule(A[0], A[1], B[0], B[1], w * self.k / 2.0)

    def lines(self, pts, w):
        caps = [self.line(pts[i][0], pts[i][1], pts[i + 1][0], pts[i + 1][1], w) for i in range(len(pts) - 1)]
        return caps[0] if len(caps) == 1 else Union(*caps)

    def poly(self, pts, round_=0.0):
        P = Polygon([self.p(x, y) for x, y in pts])
        return Offset(P, round_ * self.k) if round_ else P

    def star(self, x, y, ro, ri, n=5, rot=-90.0):
        X, Y = self.p(x, y)
        return star(X, Y, ro * self.k, ri * self.k, n, rot)

    def gear(self, x, y, ro, ri, teeth, hole=0.0, rot=0.0):
        X, Y = self.p(x, y)
        return gear(X, Y, ro * self.k, ri * self.k, teeth, hole * self.k, rot)


def arrow_head(b, x, y, angle, size):
    """A filled triangle pointing along angle (degrees) with its tip at (x, y)."""
    a = math.radians(angle)
    dx, dy = math.cos(a), math.sin(a)
    nx, ny = -dy, dx
    bx, by = x - dx * size, y - dy * size
    return b.poly([(x, y), (bx + nx * size * 0.75, by + ny * size * 0.75), (bx - nx * size * 0.75, by - ny * size * 0.75)], 1.5)


def curved_arrow(b, cx, cy, r, a0, a1, w=10.0):
    """An arc from a0 to a1 degrees with a head at a1 (clockwise if a1 > a0)."""
    body = b.arc(cx, cy, r, w, min(a0, a1), max(a0, a1))
    ang = math.radians(a1)
    tx, ty = cx + r * math.cos(ang), cy + r * math.sin(ang)
    direction = a1 + (90.0 if a1 > a0 else -90.0)
    d = math.radians(direction)
    head = arrow_head(b, tx + math.cos(d) * w * 1.3, ty + math.sin(d) * w * 1.3, direction, w * 1.6)
    return Union(body, head)


# ---------------------------------------------------------------- tools and parts

def wrench(b, angle=-45.0, length=78.0, w=13.0):
    """An open-ended spanner through the box centre."""
    a = math.radians(angle)
    dx, dy = math.cos(a), math.sin(a)
    hx, hy = 50 + dx * length / 2, 50 + dy * length / 2
    tx, ty = 50 - dx * length / 2, 50 - dy * length / 2
    handle = b.line(tx + dx * 8, ty + dy * 8, hx - dx * 10, hy - dy * 10, w)
    head = b.circle(hx - dx * 6, hy - dy * 6, w * 1.25)
    # jaw opening: a slot along the axis cut from the head
    X, Y = hx + dx * 4, hy + dy * 4
    slot = b.line(X - dx * 10, Y - dy * 10, X + dx * 12, Y + dy * 12, w * 0.85)
    tail = b.circle(tx + dx * 8, ty + dy * 8, w * 0.95)
    ring_hole = b.circle(tx + dx * 8, ty + dy * 8, w * 0.45)
    return Subtract(Subtract(Union(handle, head, tail), slot), ring_hole)


def screwdriver(b, angle=45.0):
    a = math.radians(angle)
    dx, dy = math.cos(a), math.sin(a)
    p0 = (50 - dx * 38, 50 - dy * 38)
    p1 = (50 - dx * 8, 50 - dy * 8)
    p2 = (50 + dx * 36, 50 + dy * 36)
    grip = b.line(p0[0], p0[1], p1[0], p1[1], 17)
    shaft = b.line(p1[0], p1[1], p2[0], p2[1], 7)
    return Union(grip, shaft)


def hammer(b, angle=-35.0):
    pts_head = [(26, 20), (66, 20), (70, 24), (70, 38), (26, 38), (18, 32), (18, 26)]
    head = b.poly(rotate_points(pts_head, 50, 50, angle), 2)
    handle = b.poly(rotate_points([(43, 36), (53, 36), (53, 88), (43, 88)], 50, 50, angle), 2)
    return Union(head, handle)


def tyre(b, x=50, y=50, r=40):
    """A tyre seen from the side: tread ring, rim and hub."""
    outer = b.circle(x, y, r)
    cut = b.circle(x, y, r * 0.66)
    rim = b.ring(x, y, r * 0.42, r * 0.54)
    hub = b.circle(x, y, r * 0.17)
    spokes = [b.line(x + math.cos(math.radians(a)) * r * 0.17, y + math.sin(math.radians(a)) * r * 0.17,
                     x + math.cos(math.radians(a)) * r * 0.46, y + math.sin(math.radians(a)) * r * 0.46, r * 0.1)
              for a in range(-90, 270, 72)]
    return Union(Subtract(outer, cut), rim, hub, *spokes)


def tread(b, x=50, y=50, r=40):
    """Tyre with notched tread."""
    base = tyre(b, x, y, r)
    notches = []
    for i in range(16):
        a = math.radians(i * 22.5)
        notches.append(b.line(x + math.cos(a) * r * 0.92, y + math.sin(a) * r * 0.92,
                              x + math.cos(a) * r * 1.05, y + math.sin(a) * r * 1.05, r * 0.1))
    return Subtract(base, Union(*notches))


def brake_disc(b):
    disc = b.circle(50, 50, 40)
    holes = [b.circle(50 + math.cos(math.radians(a)) * 28, 50 + math.sin(math.radians(a)) * 28, 4)
             for a in range(0, 360, 30)]
    centre = b.circle(50, 50, 14)
    bolts = [b.circle(50 + math.cos(math.radians(a)) * 9, 50 + math.sin(math.radians(a)) * 9, 2.5)
             for a in range(-90, 270, 72)]
    inner_ring = b.ring(50, 50, 17, 19.5)
    return Union(Subtract(Subtract(disc, Union(*holes)), inner_ring), Subtract(centre, Union(*bolts)))


def brake_pads(b):
    """Two curved brake shoes with their springs."""
    left = b.arc(50, 50, 34, 13, 105, 255)
    right = b.arc(50, 50, 34, 13, -75, 75)
    lining = Union(b.arc(50, 50, 43, 4, 112, 248), b.arc(50, 50, 43, 4, -68, 68))
    springs = Union(b.line(36, 22, 64, 22, 5), b.line(36, 78, 64, 78, 5))
    return Union(left, right, lining, springs, b.circle(50, 50, 7))


def caliper(b):
    body = b.poly([(20, 30), (72, 18), (86, 36), (86, 64), (72, 82), (20, 70)], 5)
    pist = b.circle(48, 50, 14)
    bolt1 = b.circle(28, 36, 4)
    bolt2 = b.circle(28, 64, 4)
    return Union(Subtract(body, Union(pist, bolt1, bolt2)), b.circle(48, 50, 8))


def shock(b):
    spring = [b.line(34, 24 + i * 9, 66, 29 + i * 9, 6) for i in range(6)]
    rod = b.rect(44, 12, 12, 76, 5)
    eye_top = b.ring(50, 12, 5, 10)
    eye_bot = b.ring(50, 88, 5, 10)
    cap = b.rect(30, 18, 40, 7, 3)
    cap2 = b.rect(30, 78, 40, 7, 3)
    return Union(Subtract(rod, b.circle(50, 12, 5)), eye_top, eye_bot, cap, cap2, *spring)


def swing_arm(b):
    arm = b.poly([(12, 40), (80, 30), (88, 42), (84, 58), (12, 62)], 5)
    hole = b.circle(20, 51, 6)
    axle = b.circle(80, 44, 7)
    slot = b.rect(34, 44, 34, 6, 3)
    return Subtract(arm, Union(hole, axle, slot))


def chain_drive(b):
    """Sprocket with a chain loop: final drive."""
    big = b.gear(34, 50, 28, 22, 12, 8)
    small = b.gear(78, 50, 14, 10, 8, 4)
    chain_top = b.line(34, 18, 78, 32, 6)
    chain_bot = b.line(34, 82, 78, 68, 6)
    return Union(big, small, chain_top, chain_bot)


def belt(b):
    """Two pulleys and a belt: belts and rollers."""
    p1 = b.ring(30, 56, 9, 22)
    p2 = b.ring(74, 34, 6, 14)
    belt_loop = Union(b.line(24, 34, 68, 20, 6), b.line(36, 78, 82, 46, 6))
    return Union(p1, p2, b.circle(30, 56, 5), b.circle(74, 34, 3), belt_loop)


def steering_bar(b):
    bar = b.lines([(10, 44), (28, 36), (72, 36), (90, 44)], 9)
    grips = Union(b.line(10, 44, 18, 40, 13), b.line(82, 40, 90, 44, 13))
    stem = b.rect(42, 36, 16, 44, 5)
    clamp = b.rect(34, 30, 32, 12, 5)
    return Union(bar, grips, stem, clamp)


def exhaust(b):
    pipe = b.lines([(10, 30), (30, 30), (44, 52), (56, 52)], 10)
    can = b.rect(50, 40, 38, 24, 12)
    tip = b.circle(88, 52, 7)
    return Subtract(Union(pipe, can), tip)


def pipe(b):
    return Union(b.lines([(12, 24), (40, 24), (60, 76), (88, 76)], 13),
                 b.rect(8, 14, 8, 20, 3), b.rect(84, 66, 8, 20, 3))


def catalyst(b):
    body = b.rect(22, 30, 56, 40, 18)
    pipes = Union(b.line(6, 50, 24, 50, 12), b.line(76, 50, 94, 50, 12))
    cells = Union(*[b.line(36 + i * 10, 40, 36 + i * 10, 60, 4) for i in range(4)])
    return Union(Subtract(body, cells), pipes)


def fuel_pump(b):
    body = b.rect(20, 14, 40, 72, 8)
    window = b.rect(28, 22, 24, 18, 4)
    hose = b.lines([(60, 30), (80, 30), (86, 40), (86, 70)], 7)
    nozzle = b.rect(80, 62, 12, 20, 4)
    base = b.rect(14, 80, 52, 10, 4)
    return Union(Subtract(body, window), hose, nozzle, base)


def fuel_tank(b):
    tank = b.poly([(12, 58), (18, 34), (40, 22), (74, 22), (90, 38), (88, 64), (70, 76), (26, 76)], 6)
    cap = b.circle(52, 22, 9)
    line = b.line(24, 52, 80, 46, 4)
    return Subtract(Union(tank, cap), line)


def fuel_lines(b):
    a = b.lines([(10, 30), (40, 30), (56, 60), (90, 60)], 7)
    c = b.lines([(10, 50), (34, 50), (50, 80), (90, 80)], 7)
    clips = Union(b.rect(36, 22, 8, 16, 2), b.rect(60, 52, 8, 16, 2), b.rect(30, 42, 8, 16, 2))
    drop = Union(b.circle(70, 28, 10), b.poly([(61, 24), (70, 6), (79, 24)]))
    return Union(a, c, clips, drop)


def radiator(b):
    frame = b.rect(14, 16, 72, 62, 8)
    fins = Union(*[b.line(24, 26 + i * 9, 76, 26 + i * 9, 4) for i in range(6)])
    cap = b.rect(40, 6, 20, 12, 4)
    legs = Union(b.rect(20, 76, 10, 14, 3), b.rect(70, 76, 10, 14, 3))
    return Union(Subtract(frame, fins), cap, legs)


def carburettor(b):
    body = b.rect(28, 20, 44, 60, 10)
    throat = b.circle(50, 50, 13)
    intake = b.rect(8, 38, 22, 24, 5)
    outlet = b.rect(70, 40, 22, 20, 5)
    screw = b.rect(44, 6, 12, 16, 3)
    return Union(Subtract(body, throat), intake, outlet, screw, b.circle(50, 50, 5))


def oil_filter(b):
    can = b.rect(24, 24, 52, 62, 12)
    top = b.rect(20, 14, 60, 14, 5)
    ribs = Union(*[b.line(34 + i * 10, 40, 34 + i * 10, 74, 4) for i in range(4)])
    return Union(Subtract(can, ribs), top)


def air_filter(b):
    body = b.rect(10, 26, 80, 48, 24)
    pleats = Union(*[b.line(24 + i * 8, 38, 24 + i * 8, 62, 3.5) for i in range(7)])
    return Subtract(body, pleats)


def cylinder_head(b):
    block = b.rect(14, 30, 72, 50, 6)
    fins = Union(*[b.line(8, 36 + i * 9, 92, 36 + i * 9, 4) for i in range(5)])
    plug = Union(b.rect(44, 10, 12, 22, 3), b.rect(40, 4, 20, 8, 3))
    return Union(Subtract(block, fins), plug)


def valve_cover(b):
    cover = b.poly([(10, 70), (16, 40), (30, 28), (70, 28), (84, 40), (90, 70)], 4)
    bolts = Union(*[b.circle(24 + i * 17, 58, 4) for i in range(4)])
    cap = b.rect(42, 18, 16, 14, 4)
    return Union(Subtract(cover, bolts), cap, b.rect(6, 70, 88, 8, 3))


def clutch_cover(b):
    cover = b.circle(50, 50, 40)
    inner = b.ring(50, 50, 22, 26)
    bolts = Union(*[b.circle(50 + math.cos(math.radians(a)) * 33, 50 + math.sin(math.radians(a)) * 33, 3.5)
                    for a in range(0, 360, 45)])
    return Subtract(cover, Union(inner, bolts, b.circle(50, 50, 8)))


def injector(b):
    body = b.rect(36, 10, 28, 50, 8)
    nozzle = b.poly([(40, 58), (60, 58), (54, 80), (46, 80)])
    plug = b.rect(30, 18, 8, 14, 3)
    spray = Union(b.line(50, 86, 50, 94, 4), b.line(42, 84, 36, 92, 4), b.line(58, 84, 64, 92, 4))
    return Union(body, nozzle, plug, spray, b.rect(64, 18, 14, 8, 3))


def intake_pipes(b):
    a = b.lines([(12, 80), (12, 50), (30, 28), (60, 28)], 12)
    c = b.lines([(40, 80), (40, 56), (56, 44), (88, 44)], 12)
    return Union(a, c, b.rect(56, 18, 10, 20, 3), b.rect(84, 34, 10, 20, 3))


def manifold(b):
    base = b.rect(10, 60, 80, 14, 5)
    ports = Union(*[b.lines([(20 + i * 20, 62), (20 + i * 20, 30), (26 + i * 20, 20)], 10) for i in range(4)])
    return Union(base, ports)


def battery(b):
    body = b.rect(12, 28, 76, 56, 8)
    t1 = b.rect(22, 18, 14, 12, 3)
    t2 = b.rect(64, 18, 14, 12, 3)
    plus = Union(b.line(25, 54, 39, 54, 5), b.line(32, 47, 32, 61, 5))
    minus = b.line(61, 54, 75, 54, 5)
    return Union(Subtract(body, Union(plus, minus)), t1, t2)


def starter_motor(b):
    body = b.rect(14, 30, 54, 40, 18)
    gear_ = b.gear(78, 50, 16, 11, 8, 4)
    sol = b.rect(22, 14, 36, 18, 8)
    ribs = Union(*[b.line(30 + i * 10, 36, 30 + i * 10, 64, 3) for i in range(3)])
    return Union(Subtract(body, ribs), gear_, sol)


def alternator(b):
    body = b.circle(46, 52, 34)
    vents = Union(*[b.line(46 + math.cos(math.radians(a)) * 12, 52 + math.sin(math.radians(a)) * 12,
                           46 + math.cos(math.radians(a)) * 26, 52 + math.sin(math.radians(a)) * 26, 5)
                    for a in range(0, 360, 45)])
    pulley = b.circle(46, 52, 8)
    bolt = Union(b.poly([(72, 10), (60, 36), (72, 36), (64, 58), (88, 28), (76, 28), (84, 10)]))
    return Union(Subtract(body, vents), pulley, bolt)


def cables(b):
    w1 = b.lines([(10, 28), (40, 28), (60, 52), (90, 52)], 6)
    w2 = b.lines([(10, 48), (34, 48), (54, 72), (90, 72)], 6)
    plugs = Union(b.rect(84, 42, 12, 20, 3), b.rect(84, 62, 12, 20, 3), b.rect(4, 20, 12, 16, 3), b.rect(4, 40, 12, 16, 3))
    spark = b.poly([(52, 8), (40, 30), (50, 30), (42, 46), (64, 22), (54, 22), (62, 8)])
    return Union(w1, w2, plugs, spark)


def coil(b):
    body = b.rect(30, 24, 40, 56, 10)
    wind = Union(*[b.line(30, 34 + i * 8, 70, 34 + i * 8, 3) for i in range(5)])
    top = b.rect(40, 10, 20, 16, 4)
    lead = b.lines([(50, 80), (50, 88), (76, 88)], 6)
    return Union(Subtract(body, wind), top, lead)


def flow_meter(b):
    tube = b.rect(8, 38, 84, 24, 10)
    dial = b.circle(50, 38, 22)
    needle = b.line(50, 38, 62, 26, 5)
    face = b.circle(50, 38, 15)
    return Union(Subtract(Union(tube, dial), face), needle, b.circle(50, 38, 4))


def oil_pan(b):
    pan = b.poly([(8, 30), (92, 30), (80, 70), (20, 70)], 5)
    bolts = Union(*[b.circle(20 + i * 20, 38, 3.5) for i in range(4)])
    drop = Union(b.circle(50, 84, 7), b.poly([(43.5, 82), (50, 70), (56.5, 82)]))
    return Union(Subtract(pan, bolts), drop)


def gearbox(b):
    g1 = b.gear(36, 40, 26, 20, 10, 8)
    g2 = b.gear(68, 66, 20, 15, 8, 6, rot=10)
    return Union(g1, g2)


def timing(b):
    g1 = b.gear(30, 30, 20, 15, 10, 6)
    g2 = b.gear(70, 70, 20, 15, 10, 6, rot=9)
    band = Union(b.line(14, 44, 56, 84, 5), b.line(44, 16, 84, 56, 5))
    return Union(g1, g2, band)


def clutch_cable(b):
    lever = b.poly([(10, 26), (52, 18), (56, 26), (14, 36)], 3)
    cable = b.lines([(54, 22), (76, 26), (86, 46), (80, 70), (62, 84)], 5)
    end = b.rect(54, 78, 14, 12, 4)
    return Union(lever, cable, end, b.circle(12, 30, 7))


def headlight(b, kind=1):
    if kind % 2:
        lamp = b.poly([(50, 14), (22, 20), (14, 50), (22, 80), (50, 86)], 4)
        lens = Union(lamp, b.circle(50, 50, 36))
        lens = Subtract(lens, b.rect(50, 0, 50, 100))
        beams = Union(*[b.line(60, 30 + i * 13, 88, 30 + i * 13, 6) for i in range(4)])
        return Union(lens, beams)
    body = b.rect(18, 30, 50, 40, 14)
    beams = Union(*[b.line(74, 34 + i * 11, 92, 30 + i * 13.5, 5) for i in range(3)])
    return Union(Subtract(body, b.rect(28, 40, 30, 20, 6)), b.rect(34, 46, 18, 8, 3), beams)


def indicator(b):
    lamp = b.poly([(14, 50), (40, 26), (72, 26), (72, 74), (40, 74)], 5)
    arrow = b.poly([(58, 34), (40, 50), (58, 66)], 2)
    return Union(Subtract(lamp, arrow), b.rect(72, 42, 18, 16, 4))


def windscreen(b):
    glass = b.poly([(14, 84), (24, 30), (44, 12), (76, 12), (86, 30), (86, 84)], 6)
    shine = Union(b.line(36, 34, 50, 22, 5), b.line(34, 50, 62, 22, 5))
    return Subtract(glass, shine)


def chip(b):
    body = b.rect(24, 24, 52, 52, 6)
    core = b.rect(36, 36, 28, 28, 3)
    pins = []
    for i in range(4):
        p = 32 + i * 12
        pins += [b.line(p, 10, p, 24, 5), b.line(p, 76, p, 90, 5), b.line(10, p, 24, p, 5), b.line(76, p, 90, p, 5)]
    return Union(Subtract(body, core), b.rect(42, 42, 16, 16, 2), *pins)


def ac_unit(b):
    body = b.rect(8, 20, 84, 44, 10)
    grille = b.line(18, 50, 82, 50, 4)
    fan = b.ring(50, 36, 6, 10)
    flake = Union(*[b.line(50 + math.cos(math.radians(a)) * 3, 82 + math.sin(math.radians(a)) * 3,
                           50 + math.cos(math.radians(a)) * 13, 82 + math.sin(math.radians(a)) * 13, 4)
                    for a in range(0, 360, 60)])
    return Union(Subtract(body, Union(grille, fan)), flake)


def frame(b):
    """A bare bike frame between two wheel outlines: chassis."""
    wheels = Union(b.ring(18, 66, 12, 17), b.ring(82, 66, 12, 17))
    tubes = b.lines([(18, 66), (42, 40), (70, 34), (56, 66), (42, 40)], 8)
    swing = b.line(18, 66, 56, 66, 7)
    fork = b.lines([(82, 66), (70, 34), (66, 24)], 8)
    bar = b.line(60, 22, 74, 20, 7)
    return Union(wheels, tubes, swing, fork, bar)


def engine(b):
    block = b.rect(16, 34, 60, 44, 8)
    fins = Union(*[b.line(22, 44 + i * 8, 70, 44 + i * 8, 3.5) for i in range(4)])
    top = b.rect(26, 20, 40, 16, 4)
    plug = b.rect(40, 8, 12, 14, 3)
    side = b.rect(74, 44, 16, 24, 5)
    return Union(Subtract(block, fins), top, plug, side)


def bulb(b):
    glass = Union(b.circle(50, 40, 28), b.poly([(30, 56), (70, 56), (62, 72), (38, 72)]))
    base = Union(b.rect(38, 72, 24, 8, 3), b.rect(40, 82, 20, 6, 3))
    filament = b.lines([(42, 50), (46, 38), (50, 48), (54, 38), (58, 50)], 4)
    return Union(Subtract(glass, filament), base)


def gauge(b):
    face = b.circle(50, 56, 40)
    cut = b.circle(50, 56, 32)
    ticks = Union(*[b.line(50 + math.cos(math.radians(a)) * 24, 56 + math.sin(math.radians(a)) * 24,
                           50 + math.cos(math.radians(a)) * 30, 56 + math.sin(math.radians(a)) * 30, 4)
                    for a in range(180, 361, 30)])
    needle = b.line(50, 56, 70, 36, 6)
    bottom = b.rect(0, 80, 100, 20)
    return Subtract(Union(Subtract(face, cut), ticks, needle, b.circle(50, 56, 7)), bottom)


def eye_hidden(b):
    eye = Subtract(Union(b.poly([(6, 50), (28, 28), (72, 28), (94, 50), (72, 72), (28, 72)], 6)),
                   b.circle(50, 50, 17))
    pupil = b.circle(50, 50, 9)
    slash = b.line(18, 86, 82, 14, 8)
    gap = b.line(18, 86, 82, 14, 18)
    return Union(Subtract(Union(eye, pupil), gap), slash)


def question(b):
    hook = b.arc(50, 36, 17, 11, 180, 405)
    stem = b.line(50, 52, 50, 62, 11)
    dot = b.circle(50, 80, 7)
    return Union(hook, stem, dot)


# ---------------------------------------------------------------- menu pictograms

def cog(b):
    return b.gear(50, 50, 40, 30, 8, 13)


def workshop(b):
    return Union(wrench(b, -45.0, 84, 13), screwdriver(b, 45.0))


def clipboard(b):
    board = b.rect(18, 14, 64, 78, 9)
    clip = b.rect(34, 6, 32, 16, 5)
    sheet = b.rect(28, 28, 44, 56, 3)
    checks = Union(b.lines([(34, 42), (39, 47), (48, 37)], 5), b.lines([(34, 62), (39, 67), (48, 57)], 5),
                   b.line(54, 43, 66, 43, 5), b.line(54, 63, 66, 63, 5))
    return Union(Subtract(board, sheet), clip, checks)


def orders(b):
    sheet = b.poly([(20, 8), (64, 8), (82, 26), (82, 92), (20, 92)], 4)
    fold = b.poly([(62, 8), (62, 28), (82, 28)])
    lines = Union(*[b.line(32, 44 + i * 14, 70, 44 + i * 14, 6) for i in range(3)])
    return Subtract(sheet, Union(fold.grown(2.5 * b.k), lines))


def gavel(b):
    head = b.poly(rotate_points([(24, 14), (62, 14), (62, 38), (24, 38)], 43, 26, -40), 4)
    bands = b.poly(rotate_points([(34, 10), (38, 10), (38, 42), (34, 42)], 43, 26, -40))
    bands2 = b.poly(rotate_points([(48, 10), (52, 10), (52, 42), (48, 42)], 43, 26, -40))
    handle = b.line(50, 40, 82, 76, 10)
    block = b.rect(12, 80, 50, 12, 4)
    return Union(Subtract(head, Union(bands, bands2)), handle, block)


def parking(b):
    sign = b.rect(14, 10, 72, 80, 16)
    p_shape = Union(b.line(38, 28, 38, 74, 12), Subtract(b.rect(32, 22, 34, 34, 17).grown(0), b.rect(44, 34, 10, 10, 5)))
    return Subtract(sign, p_shape)


def lift(b):
    """A bike on a lift: the service of the bike on the lift."""
    bike = bike_glyph(b, 50, 42, 76)
    platform = b.rect(10, 72, 80, 8, 3)
    legs = Union(b.lines([(24, 80), (50, 92), (76, 80)], 6), b.lines([(24, 92), (50, 80), (76, 92)], 6))
    return Union(bike, platform, legs)


def garage(b):
    house = b.poly([(8, 44), (50, 12), (92, 44), (86, 44), (86, 90), (14, 90), (14, 44)], 3)
    door = b.rect(28, 52, 44, 38, 3)
    slats = Union(*[b.line(32, 60 + i * 9, 68, 60 + i * 9, 4) for i in range(4)])
    return Union(Subtract(house, door), slats)


def chart(b):
    bars = Union(b.rect(14, 52, 18, 36, 4), b.rect(41, 30, 18, 58, 4), b.rect(68, 12, 18, 76, 4))
    return bars


def trophy(b):
    cup = b.poly([(24, 10), (76, 10), (74, 40), (60, 56), (40, 56), (26, 40)], 4)
    handles = Union(b.arc(24, 28, 12, 6, 90, 270), b.arc(76, 28, 12, 6, -90, 90))
    stem = b.rect(44, 54, 12, 18, 2)
    base = Union(b.rect(30, 72, 40, 8, 3), b.rect(24, 80, 52, 10, 4))
    return Union(cup, handles, stem, base)


def banknote(b):
    note = b.rect(6, 22, 88, 56, 8)
    inner = b.ring(50, 50, 14, 19)
    corners = Union(b.circle(20, 36, 5), b.circle(80, 64, 5))
    dollar = dollar_sign(b, 50, 50, 20)
    return Union(Subtract(note, Union(inner, corners, b.circle(50, 50, 14))), Subtract(b.circle(50, 50, 14), dollar))


def dollar_sign(b, x, y, h):
    k = h / 20.0
    s_curve = Union(b.arc(x, y - 5 * k, 5.5 * k, 4 * k, 110, 360), b.arc(x, y + 5 * k, 5.5 * k, 4 * k, -70, 180))
    bar = b.line(x, y - 15 * k, x, y + 15 * k, 3 * k)
    return Union(s_curve, bar)


def coin(b):
    disc = b.circle(50, 50, 42)
    rim = b.ring(50, 50, 32, 36)
    st = b.star(50, 51, 22, 10)
    return Subtract(disc, Union(rim, st))


def level_star(b):
    return b.star(50, 53, 44, 20).grown(2 * b.k)


def points(b):
    """A chevron badge: experience points."""
    shield = b.poly([(16, 10), (84, 10), (84, 60), (50, 92), (16, 60)], 5)
    chev = Union(b.lines([(30, 34), (50, 50), (70, 34)], 9), b.lines([(30, 54), (50, 70), (70, 54)], 9))
    return Subtract(shield, chev)


def stopwatch(b):
    body = b.ring(50, 56, 28, 37)
    crown = Union(b.rect(42, 8, 16, 8, 3), b.rect(46, 14, 8, 8))
    hand = Union(b.line(50, 56, 50, 36, 6), b.line(50, 56, 62, 62, 6))
    side = b.line(76, 24, 84, 16, 7)
    return Union(body, crown, hand, side, b.circle(50, 56, 5))


def lock(b):
    shackle = b.arc(50, 40, 20, 10, 180, 360)
    legs = Union(b.line(30, 40, 30, 50, 10), b.line(70, 40, 70, 50, 10))
    body = b.rect(18, 46, 64, 48, 10)
    hole = Union(b.circle(50, 64, 7), b.rect(47, 64, 6, 16, 2))
    return Union(shackle, legs, Subtract(body, hole))


def check(b):
    return b.lines([(18, 52), (40, 74), (82, 28)], 15)


def cross(b):
    return Union(b.line(24, 24, 76, 76, 15), b.line(76, 24, 24, 76, 15))


def arrow_right(b):
    return Union(b.line(16, 50, 70, 50, 16), b.poly([(56, 20), (88, 50), (56, 80)], 3))


def arrow_left(b):
    return Union(b.line(30, 50, 84, 50, 16), b.poly([(44, 20), (12, 50), (44, 80)], 3))


def plus(b):
    return Union(b.line(50, 16, 50, 84, 16), b.line(16, 50, 84, 50, 16))


def home(b):
    return Union(Subtract(b.poly([(10, 50), (50, 14), (90, 50), (80, 50), (80, 88), (20, 88), (20, 50)], 3),
                          b.rect(42, 62, 16, 26, 3)))


def play(b):
    screen = b.rect(8, 18, 84, 64, 12)
    tri = b.poly([(40, 34), (66, 50), (40, 66)], 3)
    return Subtract(screen, tri)


def gift(b):
    box = b.rect(14, 44, 72, 46, 5)
    lid = b.rect(8, 30, 84, 16, 5)
    ribbon = b.rect(44, 30, 12, 60)
    bow = Union(b.arc(36, 22, 10, 7, 0, 360), b.arc(64, 22, 10, 7, 0, 360))
    return Union(Subtract(Union(box, lid), Union(ribbon, b.rect(0, 46, 100, 3))), bow)


def music(b):
    heads = Union(b.ellipse(28, 76, 13, 10), b.ellipse(74, 66, 13, 10))
    stems = Union(b.rect(35, 20, 8, 58), b.rect(81, 10, 8, 58))
    beam = b.poly([(35, 20), (89, 10), (89, 26), (35, 36)])
    return Union(heads, stems, beam)


def speaker(b):
    body = b.poly([(10, 36), (30, 36), (54, 14), (54, 86), (30, 64), (10, 64)], 3)
    waves = Union(b.arc(54, 50, 16, 8, -45, 45), b.arc(54, 50, 32, 8, -45, 45))
    return Union(body, waves)


def sliders(b):
    rails = Union(*[b.line(16, 24 + i * 26, 84, 24 + i * 26, 6) for i in range(3)])
    knobs = Union(b.circle(36, 24, 11), b.circle(66, 50, 11), b.circle(44, 76, 11))
    return Union(rails, knobs)


def crown(b):
    body = b.poly([(12, 30), (32, 50), (50, 18), (68, 50), (88, 30), (80, 76), (20, 76)], 3)
    base = b.rect(20, 80, 60, 10, 3)
    gems = Union(b.circle(12, 28, 6), b.circle(50, 16, 6), b.circle(88, 28, 6))
    return Union(body, base, gems)


def share(b):
    nodes = Union(b.circle(24, 50, 13), b.circle(74, 22, 13), b.circle(74, 78, 13))
    links = Union(b.line(24, 50, 74, 22, 7), b.line(24, 50, 74, 78, 7))
    return Union(nodes, links)


def info(b):
    return Union(b.circle(50, 22, 9), b.rect(41, 38, 18, 50, 6))


def exclamation(b):
    return Union(b.poly([(40, 10), (60, 10), (56, 64), (44, 64)], 4), b.circle(50, 82, 9))


def swap(b):
    a = Union(b.line(16, 34, 72, 34, 10), b.poly([(64, 16), (88, 34), (64, 52)], 2))
    c = Union(b.line(28, 66, 84, 66, 10), b.poly([(36, 48), (12, 66), (36, 84)], 2))
    return Union(a, c)


def flag(b):
    pole = b.rect(16, 8, 8, 86, 3)
    cloth = b.poly([(24, 12), (86, 12), (74, 32), (86, 52), (24, 52)], 2)
    checks = Union(b.rect(36, 12, 12, 20), b.rect(60, 12, 12, 20), b.rect(24, 32, 12, 20), b.rect(48, 32, 12, 20))
    return Union(pole, Subtract(cloth, checks))


def touch(b):
    """A finger tapping, with ripples."""
    finger = Union(b.rect(40, 30, 18, 48, 9), b.rect(40, 56, 40, 36, 12), b.rect(56, 48, 14, 24, 7))
    ripples = Union(b.arc(49, 30, 18, 5, 200, 340), b.arc(49, 30, 30, 5, 210, 330))
    return Union(finger, ripples)


def games(b):
    """A game pad: the other games."""
    pad = Union(b.rect(8, 30, 84, 42, 21), b.circle(26, 62, 16), b.circle(74, 62, 16))
    cross = Union(b.rect(20, 44, 20, 7, 2), b.rect(26.5, 37.5, 7, 20, 2))
    keys = Union(b.circle(66, 46, 5), b.circle(78, 54, 5))
    return Subtract(pad, Union(cross, keys))


def globe(b):
    """The earth with its meridian and parallels: the language."""
    disc = b.circle(50, 50, 40)
    rim = b.ring(50, 50, 33, 40)
    meridian = Subtract(b.ellipse(50, 50, 18, 40), b.ellipse(50, 50, 11, 34))
    parallels = Intersect(Union(b.rect(10, 47, 80, 6), b.rect(10, 28, 80, 5), b.rect(10, 67, 80, 5)), disc)
    return Union(rim, meridian, parallels, b.rect(47, 10, 6, 80))


def tilt(b):
    """A phone turned to one side, with the turn's arrow: steering by tilting."""
    phone = b.poly([(30, 26), (62, 14), (82, 66), (50, 78)], 5)
    screen = b.poly([(36, 30), (58, 22), (74, 62), (52, 70)], 2)
    turn = curved_arrow(b, 54, 46, 42, 100, 175, 9)
    return Union(Subtract(phone, screen), turn)


def drag(b):
    finger = Union(b.rect(40, 30, 18, 48, 9), b.rect(40, 56, 40, 36, 12), b.rect(56, 48, 14, 24, 7))
    arrows = Union(b.line(8, 22, 32, 22, 6), b.poly([(8, 12), (0, 22), (8, 32)]),
                   b.line(66, 22, 92, 22, 6), b.poly([(92, 12), (100, 22), (92, 32)]))
    return Union(finger, arrows)


def rotate_cw(b):
    return curved_arrow(b, 50, 50, 32, -200, 40, 11)


def rotate_ccw(b):
    return curved_arrow(b, 50, 50, 32, 20, -220, 11)


def spray(b):
    can = b.rect(22, 36, 36, 56, 8)
    cap = b.rect(28, 24, 24, 14, 4)
    nozzle = b.rect(34, 14, 14, 12, 3)
    label = b.rect(22, 54, 36, 14)
    mist = Union(b.circle(66, 14, 4), b.circle(78, 10, 4), b.circle(78, 24, 4), b.circle(90, 17, 4), b.circle(88, 4, 3))
    return Union(Subtract(can, label), cap, nozzle, mist)


def air_pump(b):
    """A pressure gauge with a plus: add air."""
    dial = b.ring(44, 54, 30, 38)
    ticks = Union(*[b.line(44 + math.cos(math.radians(a)) * 21, 54 + math.sin(math.radians(a)) * 21,
                           44 + math.cos(math.radians(a)) * 26, 54 + math.sin(math.radians(a)) * 26, 4)
                    for a in range(150, 391, 60)])
    needle = b.line(44, 54, 58, 36, 6)
    plus_ = Union(b.line(84, 8, 84, 34, 8), b.line(71, 21, 97, 21, 8))
    return Union(dial, ticks, needle, b.circle(44, 54, 6), plus_)


def roll_wheel(b):
    wheel = tyre(b, 56, 50, 34)
    lines = Union(b.line(4, 34, 18, 34, 6), b.line(0, 50, 14, 50, 6), b.line(4, 66, 18, 66, 6))
    return Union(wheel, lines)


def set_rolls(b):
    return belt(b)


def toolbox(b):
    body = b.rect(8, 34, 84, 54, 8)
    lid = b.rect(8, 34, 84, 16, 6)
    handle = b.arc(50, 34, 16, 7, 180, 360)
    latch = b.rect(42, 44, 16, 12, 3)
    return Union(Subtract(body, b.rect(8, 50, 84, 4)), lid, handle, latch)


def tyre_machine(b):
    base = b.rect(14, 64, 72, 28, 6)
    post = b.rect(62, 12, 12, 56, 4)
    arm = b.rect(40, 12, 34, 10, 4)
    wheel = tyre(b, 40, 52, 22)
    return Union(base, post, arm, wheel)


def bike_glyph(b, x, y, size):
    """A small side-view motorbike silhouette centred at (x, y) with `size` design units of width."""
    k = size / 100.0

    def P(px, py):
        return (x + (px - 50) * k, y + (py - 50) * k)

    def C(px, py, r):
        X, Y = P(px, py)
        return b.circle(X, Y, r * k)

    def R(px, py, r0, r1):
        X, Y = P(px, py)
        return b.ring(X, Y, r0 * k, r1 * k)

    def L(pts, w):
        return b.lines([P(*p) for p in pts], w * k)

    def G(pts, r=0.0):
        return b.poly([P(*p) for p in pts], r * k)

    wheels = Union(R(20, 66, 10, 18), R(80, 66, 10, 18), C(20, 66, 5), C(80, 66, 5))
    body = G([(26, 50), (40, 38), (62, 38), (70, 46), (58, 58), (34, 58)], 3)
    seat = G([(20, 40), (40, 36), (40, 42), (22, 46)], 2)
    fork = L([(80, 66), (68, 30)], 7)
    bar = L([(64, 28), (74, 26)], 7)
    swing = L([(20, 66), (40, 58)], 7)
    return Union(wheels, body, seat, fork, bar, swing)


def building(b, kind=1):
    if kind == 1:
        shell = b.poly([(6, 40), (50, 10), (94, 40), (94, 90), (6, 90)], 3)
        door = b.rect(24, 46, 52, 44, 3)
        slats = Union(*[b.line(28, 54 + i * 9, 72, 54 + i * 9, 4) for i in range(4)])
        return Union(Subtract(shell, door), slats)
    shell = b.poly([(4, 34), (30, 14), (70, 14), (96, 34), (96, 90), (4, 90)], 3)
    doors = Union(b.rect(12, 46, 34, 44, 3), b.rect(54, 46, 34, 44, 3))
    slats = Union(*[b.line(16 + j * 42, 54 + i * 9, 42 + j * 42, 54 + i * 9, 4) for i in range(4) for j in range(2)])
    sign = b.rect(30, 22, 40, 12, 3)
    return Union(Subtract(shell, Union(doors, sign)), slats)


def door_glyph(b, variant):
    frame_ = b.rect(12, 10, 76, 82, 6)
    inner = b.rect(20, 18, 60, 74, 3)
    if variant == 0:
        slats = Union(*[b.line(24, 28 + i * 12, 76, 28 + i * 12, 5) for i in range(6)])
    elif variant == 1:
        slats = Union(*[b.rect(24 + (i % 2) * 28, 24 + (i // 2) * 22, 24, 18, 3) for i in range(6)])
    else:
        slats = Union(b.rect(24, 24, 52, 30, 4), *[b.line(24, 62 + i * 9, 76, 62 + i * 9, 4) for i in range(3)])
    return Union(Subtract(frame_, inner), slats)


def floor_glyph(b, variant):
    tiles = []
    if variant == 0:
        for i in range(3):
            for j in range(3):
                tiles.append(b.rect(10 + i * 28, 10 + j * 28, 24, 24, 3))
    elif variant == 1:
        for i in range(4):
            for j in range(4):
                if (i + j) % 2 == 0:
                    tiles.append(b.rect(10 + i * 20, 10 + j * 20, 20, 20, 0))
        return Subtract(b.rect(10, 10, 80, 80, 6), Union(*tiles))
    else:
        for j in range(5):
            off = 0 if j % 2 == 0 else 18
            for i in range(3):
                tiles.append(b.rect(8 + off + i * 36 - (18 if off else 0), 10 + j * 16, 32, 13, 3))
        return Intersect(Union(*tiles), b.rect(8, 8, 84, 84, 6))
    return Union(*tiles)


def wall_glyph(b, variant):
    bricks = []
    rows = 5 if variant == 0 else 4 if variant == 1 else 6
    hgt = 84.0 / rows
    for j in range(rows):
        off = 0 if j % 2 == 0 else 0.5
        n = 3 if variant != 2 else 4
        wdt = 84.0 / n
        for i in range(-1, n + 1):
            x0 = 8 + (i + off) * wdt
            bricks.append(b.rect(x0 + 1.5, 8 + j * hgt + 1.5, wdt - 3, hgt - 3, 2))
    clip = b.rect(8, 8, 84, 84, 6)
    return Intersect(Union(*bricks), clip)


def ceiling_glyph(b, variant):
    board = b.rect(6, 10, 88, 16, 4)
    if variant == 0:
        lamp = Union(b.line(50, 26, 50, 42, 4), b.poly([(30, 62), (38, 42), (62, 42), (70, 62)], 2))
        light = b.arc(50, 62, 20, 5, 20, 160)
    elif variant == 1:
        lamp = Union(b.line(30, 26, 30, 40, 4), b.line(70, 26, 70, 40, 4), b.rect(16, 40, 68, 12, 5))
        light = Union(*[b.line(24 + i * 17, 62, 24 + i * 17, 76, 5) for i in range(4)])
    else:
        lamp = Union(b.circle(28, 40, 9), b.circle(72, 40, 9), b.line(28, 26, 28, 32, 4), b.line(72, 26, 72, 32, 4))
        light = Union(b.arc(28, 40, 18, 4, 30, 150), b.arc(72, 40, 18, 4, 30, 150), b.circle(50, 74, 12))
    return Union(board, lamp, light)


def cabinet_glyph(b, variant):
    body = b.rect(10, 12, 80, 80, 6)
    if variant == 0:
        cut = Union(b.rect(18, 20, 30, 64, 3), b.rect(52, 20, 30, 64, 3))
        knobs = Union(b.rect(40, 46, 4, 12, 2), b.rect(56, 46, 4, 12, 2))
    elif variant == 1:
        cut = Union(*[b.rect(18, 20 + i * 22, 64, 18, 3) for i in range(3)])
        knobs = Union(*[b.rect(42, 26 + i * 22, 16, 5, 2) for i in range(3)])
    else:
        cut = Union(b.rect(18, 20, 64, 30, 3), b.rect(18, 54, 30, 30, 3), b.rect(52, 54, 30, 30, 3))
        knobs = Union(wrench(Box_like(b, 50, 35, 34), 0, 80, 14), b.rect(40, 66, 4, 10, 2), b.rect(56, 66, 4, 10, 2))
    return Union(Subtract(body, cut), knobs)


def Box_like(parent, x, y, size):
    """A Box nested inside another Box, centred at design point (x, y) of the parent."""
    X, Y = parent.p(x, y)
    return Box(X, Y, size * parent.k)


def ventilation_glyph(b, variant):
    if variant == 0:
        grille = Subtract(b.rect(10, 10, 80, 80, 10), Union(*[b.rect(20, 20 + i * 14, 60, 7, 3) for i in range(5)]))
        return grille
    if variant == 1:
        ring_ = b.ring(50, 50, 34, 42)
        blades = Union(*[b.poly(rotate_points([(50, 50), (46, 20), (58, 18), (56, 48)], 50, 50, a), 2) for a in range(0, 360, 90)])
        return Union(ring_, blades, b.circle(50, 50, 7))
    duct = Union(b.rect(8, 30, 60, 40, 6), b.poly([(62, 30), (92, 18), (92, 82), (62, 70)], 3))
    cut = Union(*[b.line(18, 40 + i * 10, 56, 40 + i * 10, 3) for i in range(3)])
    return Subtract(duct, cut)


# ---------------------------------------------------------------- digits

def digit(b, ch, x, y, h, w):
    """A rounded stroke digit with its cell's top-left at (x, y), height h, stroke w."""
    k = h / 64.0

    def P(px, py):
        return (x + px * k, y + py * k)

    def L(*pts):
        return b.lines([P(*p) for p in pts], w)

    def A(cx, cy, r, a0, a1):
        X, Y = P(cx, cy)
        return b.arc(X, Y, r * k, w, a0, a1)

    if ch == "0":
        X, Y = P(20, 32)
        return b.ellipse(X, Y, 20 * k, 32 * k).grown(0) - b.ellipse(X, Y, 20 * k - w, 32 * k - w)
    if ch == "1":
        return L((8, 12), (22, 2), (22, 62))
    if ch == "2":
        return Union(A(20, 19, 17, 180, 360), L((37, 19), (36, 26), (3, 62), (38, 62)))
    if ch == "3":
        return Union(A(20, 17, 15, 160, 450), A(20, 46, 17, 270, 520))
    if ch == "4":
        return Union(L((28, 62), (28, 2), (2, 44), (38, 44)))
    if ch == "5":
        return Union(L((34, 2), (6, 2), (4, 28)), A(20, 42, 18, 220, 500))
    if ch == "6":
        return Union(A(20, 44, 18, 0, 360), L((4, 40), (12, 18), (24, 2)))
    if ch == "7":
        return L((2, 2), (38, 2), (14, 62))
    if ch == "8":
        return Union(A(20, 16, 14, 0, 360), A(20, 46, 17, 0, 360))
    if ch == "9":
        return Union(A(20, 20, 18, 0, 360), L((36, 24), (28, 46), (16, 62)))
    raise ValueError(ch)


def number(b, text, cx, cy, h, w):
    """A centred row of stroke digits."""
    cell = h * 40.0 / 64.0
    gap = h * 0.16
    total = len(text) * cell + (len(text) - 1) * gap
    x = cx - total / 2.0
    shapes = []
    for ch in text:
        shapes.append(digit(b, ch, x, cy - h / 2.0, h, w))
        x += cell + gap
    return Union(*shapes)
