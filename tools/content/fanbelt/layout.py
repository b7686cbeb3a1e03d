"""Pulley layouts of the belt drives, one per bike model.

Coordinates are on the engine's belt side as the camera sees it: x to the right, z up the
screen, in world units. Every roll has the letter its axle has; the belt runs round the
pulleys in the listed order.
"""
import math

# model -> (engine cover outline centre, cover half size, cover colour, pulleys)
# pulley: (letter, x, z, radius, what it drives)
MODELS = {
    "C_1": ((-0.06, 0.0), (0.17, 0.19), (0.62, 0.64, 0.68), [
        ("A", -0.10, -0.12, 0.055, "crank"),
        ("B", -0.02, 0.10, 0.040, "alternator"),
        ("C", 0.05, -0.015, 0.026, "tensioner"),
    ]),
    "Car_2": ((-0.06, -0.01), (0.18, 0.2), (0.55, 0.57, 0.6), [
        ("A", -0.08, -0.14, 0.050, "crank"),
        ("B", -0.17, 0.02, 0.034, "pump"),
        ("C", 0.0, 0.12, 0.042, "alternator"),
        ("D", 0.04, -0.055, 0.022, "tensioner"),
    ]),
    "Car_3": ((-0.05, 0.0), (0.16, 0.19), (0.7, 0.66, 0.58), [
        ("A", -0.12, -0.11, 0.060, "crank"),
        ("B", -0.02, 0.12, 0.034, "alternator"),
        ("C", 0.04, 0.0, 0.030, "pump"),
    ]),
    "Car_4": ((-0.07, -0.01), (0.19, 0.21), (0.5, 0.52, 0.56), [
        ("A", -0.09, -0.16, 0.050, "crank"),
        ("B", -0.20, -0.015, 0.030, "pump"),
        ("C", -0.10, 0.145, 0.040, "camshaft"),
        ("D", 0.03, 0.06, 0.035, "alternator"),
        ("E", 0.04, -0.075, 0.020, "tensioner"),
    ]),
    "Car_5": ((-0.06, 0.0), (0.18, 0.2), (0.6, 0.6, 0.62), [
        ("A", -0.11, -0.13, 0.055, "crank"),
        ("B", -0.14, 0.13, 0.040, "camshaft"),
        ("C", 0.02, 0.04, 0.030, "alternator"),
        ("D", 0.05, -0.035, 0.025, "tensioner"),
    ]),
    "Car_6": ((-0.065, -0.01), (0.19, 0.21), (0.46, 0.48, 0.52), [
        ("A", -0.05, -0.16, 0.050, "crank"),
        ("B", -0.19, -0.01, 0.030, "pump"),
        ("C", -0.12, 0.15, 0.040, "camshaft"),
        ("D", 0.0, 0.065, 0.035, "alternator"),
        ("E", 0.055, -0.072, 0.022, "tensioner"),
    ]),
}

# Where the loose rolls lie: columns right of the engine.
TRAY_X = (0.175, 0.27)
# Hub colours that tell the pairs apart (never the yellow of a roll in the hand).
CODES = {
    "A": (0.86, 0.2, 0.18),
    "B": (0.18, 0.46, 0.9),
    "C": (0.2, 0.7, 0.32),
    "D": (0.95, 0.5, 0.12),
    "E": (0.6, 0.3, 0.8),
}


def check(model, pulleys):
    """Every pulley in a row of its own: a roll dragged across to its axle passes over no
    other axle, and the loose rolls fit one column."""
    for i, (a, _, za, ra, _) in enumerate(pulleys):
        for b, _, zb, rb, _ in pulleys[i + 1:]:
            if abs(za - zb) < ra + rb + 0.008:
                raise ValueError("%s: the rows of %s and %s overlap" % (model, a, b))


def loose_positions(pulleys):
    """Each roll at its axle's height (a drag moves a roll across only), in the first tray
    column where it clears the rolls already there."""
    placed = []
    out = {}
    for letter, _, z, r, _ in pulleys:
        for x in TRAY_X:
            if all(math.hypot(x - px, z - pz) > r + pr + 0.008 for px, pz, pr in placed):
                break
        placed.append((x, z, r))
        out[letter] = (x, z)
    return out


def belt_segments(pulleys):
    """The straight runs of the belt: for each pulley and the next round the loop, the
    outer common tangent as two end points."""
    n = len(pulleys)
    cx = sum(p[1] for p in pulleys) / n
    cz = sum(p[2] for p in pulleys) / n
    ring = sorted(pulleys, key=lambda p: math.atan2(p[2] - cz, p[1] - cx))
    segs = []
    for i in range(n):
        _, x1, z1, r1, _ = ring[i]
        _, x2, z2, r2, _ = ring[(i + 1) % n]
        dx, dz = x2 - x1, z2 - z1
        length = math.hypot(dx, dz)
        ux, uz = dx / length, dz / length
        ox, oz = uz, -ux  # outward for a counter-clockwise loop
        a = (r1 - r2) / length
        b = math.sqrt(max(0.0, 1.0 - a * a))
        mx, mz = a * ux + b * ox, a * uz + b * oz
        segs.append(((x1 + r1 * mx, z1 + r1 * mz), (x2 + r2 * mx, z2 + r2 * mz)))
    return segs
