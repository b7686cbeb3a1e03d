"""The six bikes: proportions per model and the geometry of every part, in bike space
(metres, Y up, Z forward, X to the rider's right; wheels stand on y = 0)."""
import math

from .geom import (Mesh, box, circle, cylinder, grid, helix, lathe, loft_z, merge, polyline_smooth,
                   ring_disc, rot_x, rot_y, rot_z, m_mul, rounded_box, superellipse, sweep, torus, tube,
                   v_add, v_len, v_lerp, v_mul, v_norm, v_sub, IDENTITY, arc_path)

# Materials every model has, by short key -> file name under Parts/<Model>/Materials/
MATERIALS = {
    "paint": "Lakier_mat", "frame": "Rama_mat", "chrome": "Chrom_Metal_mat", "alu": "Aluminium_Metal_mat",
    "rubber": "Guma_mat", "plastic": "Plastik_mat", "seat": "Siedzenie_mat", "lamp": "SwiatloPrzod_Szklo_mat",
    "tail": "SwiatloTyl_Szklo_mat", "amber": "Kierunek_Szklo_mat", "premium": "Premium_Metal_mat",
    "engine": "Silnik_Metal_mat", "glass": "SzkloSzyba_Metal_mat", "broken": "SzybaRozbita1_Plastik_mat",
    "collision": "Kolizja_mat", "red": "Kable_Plastik_mat",
}

MODELS = {
    # wheelbase, seat height, outer radius front/rear, tyre section front/rear, fork rake, head height
    "C_1": dict(code="C1", kind="classic", wb=1.40, seat=0.80, rf=0.325, rr=0.325, tf=0.048, tr=0.056,
                rake=26, head=0.96, knobs=False, spokes=True, fork_w=0.085, paint=(0.66, 0.06, 0.07)),
    "Car_2": dict(code="C2", kind="enduro", wb=1.48, seat=0.92, rf=0.36, rr=0.34, tf=0.045, tr=0.058,
                  rake=27, head=1.06, knobs=True, spokes=True, fork_w=0.09, paint=(0.95, 0.45, 0.05)),
    "Car_3": dict(code="C3", kind="cruiser", wb=1.65, seat=0.70, rf=0.33, rr=0.33, tf=0.055, tr=0.085,
                  rake=32, head=0.92, knobs=False, spokes=False, fork_w=0.10, paint=(0.08, 0.15, 0.42)),
    "Car_4": dict(code="C4", kind="chopper", wb=1.80, seat=0.68, rf=0.35, rr=0.32, tf=0.035, tr=0.09,
                  rake=40, head=1.00, knobs=False, spokes=True, fork_w=0.085, paint=(0.42, 0.05, 0.30)),
    "Car_5": dict(code="C5", kind="sport", wb=1.40, seat=0.83, rf=0.30, rr=0.31, tf=0.06, tr=0.078,
                  rake=24, head=0.90, knobs=False, spokes=False, fork_w=0.10, paint=(0.05, 0.32, 0.85)),
    "Car_6": dict(code="C6", kind="dirt", wb=1.48, seat=0.95, rf=0.37, rr=0.35, tf=0.045, tr=0.055,
                  rake=27, head=1.10, knobs=True, spokes=True, fork_w=0.09, paint=(0.98, 0.80, 0.05)),
}


def _x(p, x):
    return (x, p[1], p[2])


class Bike:
    """Key points of one model."""

    def __init__(self, model):
        self.model = model
        p = MODELS[model]
        self.p = p
        self.code = p["code"]
        self.kind = p["kind"]
        wb = p["wb"]
        self.F = (0.0, p["rf"], wb / 2)
        self.R = (0.0, p["rr"], -wb / 2)
        a = math.radians(p["rake"])
        self.fdir = (0.0, math.cos(a), -math.sin(a))  # up along the fork
        t = (p["head"] - p["rf"]) / math.cos(a)
        self.H = v_add(self.F, v_mul(self.fdir, t))          # top of the steering head
        self.Hb = v_add(self.H, v_mul(self.fdir, -0.17))     # its lower end
        self.fork_len = t
        low = {"cruiser": 0.33, "chopper": 0.33, "sport": 0.40, "dirt": 0.45, "enduro": 0.43}.get(self.kind, 0.38)
        self.SP = (0.0, low + 0.02, -wb / 2 + {"chopper": 0.55, "cruiser": 0.55}.get(self.kind, 0.5))  # swingarm pivot
        ez = self.SP[2] + {"chopper": 0.34, "cruiser": 0.32, "sport": 0.30}.get(self.kind, 0.26)
        self.E = (0.0, low, ez)  # crankcase centre
        self.seat_front = self.SP[2] + {"chopper": -0.02, "cruiser": 0.02, "dirt": 0.20, "enduro": 0.14}.get(self.kind, 0.06)
        self.seat_rear = self.seat_front - {"dirt": 0.70, "enduro": 0.62, "cruiser": 0.48, "chopper": 0.34,
                                             "sport": 0.42}.get(self.kind, 0.58)
        self.seat_h = p["seat"]
        self.fw = p["fork_w"]

    def rim_r(self, front):
        p = self.p
        return (p["rf"] - 2 * p["tf"]) if front else (p["rr"] - 2 * p["tr"])

    def axle(self, front):
        return self.F if front else self.R


# ---------------------------------------------------------------- wheels

def wheel(b, front, premium=False):
    p = b.p
    outer = p["rf"] if front else p["rr"]
    sec = p["tf"] if front else p["tr"]
    knobs = p["knobs"]
    tyre = torus(outer - sec, sec, segments=40 if knobs else 36, sides=10, bumps=1 if knobs else 0,
                 bump_depth=0.012 if knobs else 0.0)
    rim_r = outer - 2 * sec
    w = sec * 1.5
    rim = lathe([(rim_r - 0.025, -w * 0.55), (rim_r + 0.004, -w * 0.62), (rim_r + 0.006, -w * 0.5),
                 (rim_r - 0.004, -w * 0.35), (rim_r - 0.004, w * 0.35), (rim_r + 0.006, w * 0.5),
                 (rim_r + 0.004, w * 0.62), (rim_r - 0.025, w * 0.55), (rim_r - 0.025, -w * 0.55)],
                32).moved((0, 0, 0), rot_z(90))
    hub = lathe([(0.012, -0.09), (0.045, -0.085), (0.06, -0.06), (0.05, 0.0), (0.06, 0.06), (0.045, 0.085),
                 (0.012, 0.09)], 18).moved((0, 0, 0), rot_z(90))
    metal = Mesh()
    if p["spokes"]:
        n = 24 if b.kind != "chopper" else 32
        for k in range(n):
            a = 2 * math.pi * (k + 0.5 * (k % 2)) / n
            side = -0.05 if k % 2 == 0 else 0.05
            inner = (side, 0.05 * math.sin(a), 0.05 * math.cos(a))
            a2 = a + (0.35 if k % 4 < 2 else -0.35)
            outer_p = (side * 0.3, (rim_r - 0.02) * math.sin(a2), (rim_r - 0.02) * math.cos(a2))
            metal.add(cylinder(inner, outer_p, 0.0035, 4, caps=False))
    else:
        arms = 5 if b.kind == "sport" else 9
        for k in range(arms):
            a = 2 * math.pi * k / arms
            path = [(0.0, 0.05 * math.sin(a), 0.05 * math.cos(a)),
                    (0.0, (rim_r * 0.55) * math.sin(a + 0.08), (rim_r * 0.55) * math.cos(a + 0.08)),
                    (0.0, (rim_r - 0.02) * math.sin(a + 0.16), (rim_r - 0.02) * math.cos(a + 0.16))]
            metal.add(sweep(polyline_smooth(path, 3), lambda i, t: superellipse(0.012, 0.016 - 0.006 * t, 6, 2.2),
                            up_hint=(1.0, 0.0, 0.0)))
    rim_mat = "premium" if premium else ("chrome" if p["spokes"] else "alu")
    return offset({"rubber": tyre, rim_mat: merge(rim, metal), "alu": hub}, b.axle(front))


def disc(b, front, premium=False):
    r = (b.rim_r(front) - 0.04) if b.kind != "chopper" or front else b.rim_r(front) - 0.05
    r = min(r, 0.16 if b.kind in ("classic", "chopper") else 0.15)
    side = b.fw if front else -0.075
    d = ring_disc(r * 0.62, r, 0.006, 40)
    carrier = ring_disc(0.05, r * 0.64, 0.01, 24)
    bolts = Mesh()
    for k in range(6):
        a = 2 * math.pi * k / 6
        c = (0.0, r * 0.63 * math.sin(a), r * 0.63 * math.cos(a))
        bolts.add(cylinder(v_add(c, (-0.008, 0, 0)), v_add(c, (0.008, 0, 0)), 0.008, 8))
    out = {"chrome": d, ("premium" if premium else "alu"): merge(carrier, bolts)}
    if premium:
        ring = ring_disc(r * 0.9, r * 0.95, 0.008, 40)
        out["premium"].add(ring)
    return offset(out, v_add(b.axle(front), (side, 0, 0)))


def calliper(b, front):
    r = min(b.rim_r(front) - 0.04, 0.16 if b.kind in ("classic", "chopper") else 0.15)
    side = b.fw if front else -0.075
    a = math.radians(125 if front else 235)
    c = v_add(b.axle(front), (side, r * 0.8 * math.sin(a), r * 0.8 * math.cos(a)))
    body = rounded_box((0.05, 0.12, 0.07), 0.02, c, rot_x(-math.degrees(a) + 90), 12)
    piston = cylinder(v_add(c, (0.025, 0, 0)), v_add(c, (0.04, 0, 0)), 0.018, 16)
    hose = tube(polyline_smooth([v_add(c, (0.03, 0.05, 0)), v_add(c, (0.06, 0.16, -0.03 if front else 0.05)),
                                 v_add(c, (0.05, 0.26, -0.02 if front else 0.1))], 4), 0.006, 6)
    return {"engine": body, "chrome": piston, "rubber": hose}, c


def chain(b, premium=False):
    x = -0.11
    rs, fs = 0.1, 0.045
    rear = v_add(b.R, (x, 0, 0))
    front = (x, b.E[1] - 0.02, b.E[2] - 0.06)
    sprocket = ring_disc(0.035, rs, 0.006, 36).moved(rear)
    teeth = Mesh()
    for k in range(18):
        a = 2 * math.pi * k / 18
        teeth.add(box((0.006, 0.016, 0.016), v_add(rear, (0, (rs + 0.006) * math.sin(a), (rs + 0.006) * math.cos(a))),
                      rot_x(-math.degrees(a))))
    small = ring_disc(0.015, fs, 0.008, 20).moved(front)
    d = v_sub(front, rear)
    ang = math.atan2(d[1], d[2])
    loop = []
    for k in range(13):  # around the rear sprocket (back half)
        a = ang + math.pi / 2 + math.pi * k / 12
        loop.append(v_add(rear, (0, (rs + 0.008) * math.sin(a), (rs + 0.008) * math.cos(a))))
    for k in range(13):
        a = ang - math.pi / 2 + math.pi * k / 12
        loop.append(v_add(front, (0, (fs + 0.008) * math.sin(a), (fs + 0.008) * math.cos(a))))
    loop = [loop[i] for i in range(len(loop))]
    links = sweep(loop + [loop[0]], lambda i, t: superellipse(0.008, 0.006, 6, 2.0), up_hint=(1, 0, 0), caps=False)
    guard = sweep(polyline_smooth([v_add(rear, (0, rs + 0.03, 0.02)), v_lerp(v_add(rear, (0, rs + 0.03, 0)),
                                   v_add(front, (0, fs + 0.03, 0)), 0.5), v_add(front, (0, fs + 0.04, -0.02))], 4),
                  lambda i, t: [(0.0, -0.02), (0.006, -0.02), (0.006, 0.02), (0.0, 0.02)], up_hint=(0, 1, 0))
    out = {("premium" if premium else "chrome"): merge(sprocket, teeth, small), "plastic": merge(links, guard)}
    return out, rear


def shock(b, side):
    """side: -1 left, 1 right, 0 a single centre shock."""
    if side == 0:
        lo = v_add(b.SP, (0.0, 0.05, -0.12))
        hi = (0.0, b.seat_h - 0.12, b.SP[2] + 0.05)
    else:
        x = side * 0.12
        lo = v_add(b.R, (x, 0.05, 0.07))
        hi = (x, b.seat_h - 0.08, b.R[2] + 0.30)
    d = v_sub(hi, lo)
    L = v_len(d)
    spring = helix(0.03, L * 0.62, 7, 0.005, 6, 12).moved((0, L * 0.18, 0))
    body = lathe([(0.001, 0.0), (0.018, 0.0), (0.018, L * 0.5), (0.024, L * 0.52), (0.024, L), (0.001, L)], 16)
    eyes = merge(cylinder((-0.015, 0.0, 0.0), (0.015, 0.0, 0.0), 0.014, 10),
                 cylinder((-0.015, L, 0.0), (0.015, L, 0.0), 0.014, 10))
    ang = math.degrees(math.atan2(d[2], d[1]))
    rot = rot_x(ang)
    return {"paint" if b.kind in ("dirt", "enduro", "sport") else "chrome": spring.moved(lo, rot),
            "alu": merge(body, eyes).moved(lo, rot)}, lo


def swingarm(b):
    out = Mesh()
    for x in (-0.09, 0.09):
        path = [(x * 0.8, b.SP[1], b.SP[2]), (x, b.SP[1] - 0.01, (b.SP[2] + b.R[2]) / 2), (x, b.R[1], b.R[2] - 0.02)]
        out.add(sweep(polyline_smooth(path, 4), lambda i, t: superellipse(0.018, 0.03 - 0.008 * t, 10, 3.0),
                      up_hint=(1, 0, 0)))
    out.add(cylinder((-0.09, b.SP[1], b.SP[2]), (0.09, b.SP[1], b.SP[2]), 0.025, 16))
    out.add(cylinder((-0.09, b.R[1], b.R[2] - 0.02), (0.09, b.R[1], b.R[2] - 0.02), 0.012, 10))
    return {"frame": out}, b.SP


def link_rod(b):
    a = v_add(b.SP, (0.0, -0.06, -0.10))
    c = v_add(b.SP, (0.0, -0.09, 0.05))
    rod = cylinder(a, c, 0.012, 12)
    ends = merge(cylinder(v_add(a, (-0.03, 0, 0)), v_add(a, (0.03, 0, 0)), 0.02, 14),
                 cylinder(v_add(c, (-0.03, 0, 0)), v_add(c, (0.03, 0, 0)), 0.02, 14))
    plate = rounded_box((0.05, 0.03, 0.08), 0.01, v_lerp(a, c, 0.5), IDENTITY, 12)
    return {"alu": merge(rod, ends), "frame": plate}, a


def brake_master(b, premium=False):
    c = (0.16, b.SP[1] - 0.02, b.SP[2] + 0.06)
    body = lathe([(0.001, -0.05), (0.016, -0.05), (0.018, -0.02), (0.018, 0.04), (0.024, 0.045),
                  (0.024, 0.07), (0.001, 0.07)], 24).moved(c, rot_x(-30))
    res = rounded_box((0.03, 0.04, 0.03), 0.01, v_add(c, (0.01, 0.08, -0.02)), IDENTITY, 12)
    lever = tube([v_add(c, (0.0, -0.03, 0.0)), v_add(c, (0.02, -0.06, 0.12)), v_add(c, (0.03, -0.05, 0.18))], 0.008, 8)
    return {("premium" if premium else "alu"): body, "plastic": res, "chrome": lever}, c


# ---------------------------------------------------------------- lights

def headlamp(b):
    k = b.kind
    z = b.Hb[2] + {"sport": 0.26}.get(k, 0.16)
    y = b.Hb[1] - 0.02 if k != "sport" else b.Hb[1] - 0.06
    c = (0.0, y, z)
    if k in ("enduro", "dirt"):
        shell = rounded_box((0.16, 0.13, 0.07), 0.03, c, rot_x(-8), 14)
        lens = rounded_box((0.12, 0.09, 0.02), 0.02, v_add(c, (0, 0, 0.04)), rot_x(-8), 14)
        return {"plastic": shell, "lamp": lens}, c
    if k == "sport":  # twin lamps in the fairing's nose
        c = (0.0, b.H[1] - 0.1, b.H[2] + 0.25)
        out = {"plastic": Mesh(), "lamp": Mesh()}
        for x in (-0.05, 0.05):
            cc = v_add(c, (x, 0, 0))
            out["plastic"].add(rounded_box((0.1, 0.06, 0.05), 0.02, cc, rot_y(-12 if x < 0 else 12), 14))
            out["lamp"].add(rounded_box((0.085, 0.045, 0.02), 0.015, v_add(cc, (0, 0, 0.03)), rot_y(-12 if x < 0 else 12), 14))
        return out, c
    r = {"cruiser": 0.11, "chopper": 0.085}.get(k, 0.095)
    shell = lathe([(0.001, -0.11), (r * 0.5, -0.10), (r * 0.85, -0.07), (r, -0.02), (r, 0.0), (r * 0.95, 0.01)],
                  28).moved(c, rot_x(90))
    lens = lathe([(r * 0.92, 0.0), (r * 0.7, 0.012), (0.001, 0.018)], 28).moved(v_add(c, (0, 0, 0.01)), rot_x(90))
    bracket = merge(cylinder(v_add(c, (-b.fw - 0.01, 0, -0.05)), v_add(c, (b.fw + 0.01, 0, -0.05)), 0.01, 8))
    return {"chrome": merge(shell, bracket), "lamp": lens}, c


def indicators(b, front):
    out = {"plastic": Mesh(), "amber": Mesh()}
    if front:
        base = v_add(b.Hb, (0.0, 0.03, 0.06))
        xs = 0.14
    else:
        base = (0.0, b.seat_h - 0.12, b.seat_rear - 0.14)
        xs = 0.12
    for s in (-1, 1):
        stem0 = v_add(base, (s * 0.05, 0, 0))
        stem1 = v_add(base, (s * xs, 0, 0))
        out["plastic"].add(cylinder(stem0, stem1, 0.008, 10))
        out["amber"].add(lathe([(0.001, 0.0), (0.02, 0.005), (0.024, 0.03), (0.018, 0.05), (0.001, 0.055)], 16)
                         .moved(v_add(stem1, (0, 0, 0.0)), rot_x(90 if front else -90)))
    return out, base


def taillamp(b):
    k = b.kind
    c = (0.0, b.seat_h - 0.05 - (0.02 if k == "sport" else 0.06), b.seat_rear - 0.06)
    if k in ("dirt", "enduro"):
        c = (0.0, b.seat_h - 0.02, b.seat_rear - 0.1)
    lens = rounded_box((0.12, 0.05, 0.04), 0.02, v_add(c, (0, 0, -0.025)), IDENTITY, 16)
    body = rounded_box((0.13, 0.06, 0.05), 0.02, c, IDENTITY, 16)
    plate = box((0.17, 0.11, 0.008), v_add(c, (0, -0.1, -0.04)), rot_x(-10))
    return {"tail": lens, "plastic": merge(body, plate)}, c


# ---------------------------------------------------------------- exhaust

def exhaust_layout(b):
    """Named header pipes and silencers: {name: ("pipe", path, r) or ("can", p0, p1, r)}."""
    E, k = b.E, b.kind
    cyl = v_add(E, (0.0, 0.22, 0.10))  # front of the cylinders
    L = {}
    if k == "classic":
        for name, x in (("RuraA", 0.07), ("RuraB", -0.07)):
            s = 1 if x > 0 else -1
            L[name] = ("pipe", [(x, cyl[1], cyl[2] + 0.05), (x * 1.6, cyl[1] - 0.12, cyl[2] + 0.12),
                                (s * 0.15, E[1] - 0.16, E[2] + 0.05), (s * 0.16, E[1] - 0.17, E[2] - 0.2)], 0.02)
        L["RuraC"] = ("pipe", [(-0.15, E[1] - 0.16, E[2] + 0.0), (0.0, E[1] - 0.19, E[2] - 0.02),
                               (0.15, E[1] - 0.16, E[2] + 0.0)], 0.012)
        L["TlumikA1"] = ("can", (0.16, E[1] - 0.17, E[2] - 0.2), (0.17, E[1] - 0.12, b.R[2] - 0.05), 0.04)
        L["TlumikA2"] = ("can", (-0.16, E[1] - 0.17, E[2] - 0.2), (-0.17, E[1] - 0.12, b.R[2] - 0.05), 0.04)
    elif k == "enduro":
        L["RuraA"] = ("pipe", [(0.04, cyl[1], cyl[2] + 0.05), (0.10, cyl[1] - 0.12, cyl[2] + 0.08),
                               (0.14, E[1] - 0.10, E[2] - 0.05), (0.15, b.seat_h - 0.30, b.SP[2] - 0.05)], 0.022)
        L["TlumikA1"] = ("can", (0.15, b.seat_h - 0.30, b.SP[2] - 0.05), (0.15, b.seat_h - 0.14, b.seat_rear + 0.02), 0.045)
    elif k in ("cruiser", "chopper"):
        for name, dz, dy in (("RuraA", 0.12, 0.0), ("RuraB", -0.12, 0.05)):
            start = v_add(E, (0.05, 0.26 + dy, dz))
            L[name] = ("pipe", [start, v_add(start, (0.08, -0.1, 0.06 if dz > 0 else 0.0)),
                                (0.15, E[1] - 0.12 + dy * 0.8, E[2] - 0.05), (0.16, E[1] - 0.12 + dy * 0.8, E[2] - 0.32)],
                       0.022)
        tail = b.R[2] - (0.10 if k == "cruiser" else 0.2)
        nameB = "TlumikB"
        nameA = "TlumikA" if k == "cruiser" else "TlumikA1"
        L[nameA] = ("can", (0.16, E[1] - 0.12, E[2] - 0.32), (0.17, E[1] - 0.10, tail), 0.042 if k == "cruiser" else 0.03)
        L[nameB] = ("can", (0.16, E[1] - 0.08, E[2] - 0.32), (0.17, E[1] - 0.02, tail + 0.06), 0.042 if k == "cruiser" else 0.03)
        if k == "cruiser":
            L["Katalizator"] = ("can", (0.0, E[1] - 0.2, E[2] + 0.12), (0.0, E[1] - 0.2, E[2] - 0.10), 0.05)
    elif k == "sport":
        L["RuraA"] = ("pipe", [(0.0, cyl[1] - 0.05, cyl[2] + 0.10), (0.0, E[1] - 0.08, cyl[2] + 0.14),
                               (0.04, E[1] - 0.2, E[2] + 0.02), (0.12, E[1] - 0.16, E[2] - 0.16)], 0.026)
        L["TlumikA"] = ("can", (0.12, E[1] - 0.16, E[2] - 0.16), (0.16, E[1] - 0.06, E[2] - 0.40), 0.05)
    elif k == "dirt":
        L["RuraA"] = ("pipe", [(0.03, cyl[1] + 0.02, cyl[2] + 0.05), (0.08, cyl[1] - 0.12, cyl[2] + 0.10),
                               (0.12, E[1] - 0.08, E[2] - 0.02), (0.14, b.seat_h - 0.36, b.SP[2] - 0.02)], 0.024)
        L["RuraB"] = ("pipe", [(0.14, b.seat_h - 0.36, b.SP[2] - 0.02), (0.146, b.seat_h - 0.34, b.SP[2] - 0.07),
                               (0.15, b.seat_h - 0.30, b.SP[2] - 0.12)], 0.03)
        L["TlumikA"] = ("can", (0.15, b.seat_h - 0.30, b.SP[2] - 0.12), (0.15, b.seat_h - 0.18, b.seat_rear + 0.12), 0.05)
        L["TlumikB"] = ("can", (0.15, b.seat_h - 0.18, b.seat_rear + 0.12), (0.15, b.seat_h - 0.14, b.seat_rear + 0.02), 0.03)
    return L


def exhaust_piece(b, shape, inset=1.0):
    if shape[0] == "pipe":
        path = polyline_smooth(shape[1], 6)
        return {"chrome": tube(path, shape[2] * inset, 12)}, shape[1][0]
    _, p0, p1, r = shape
    d = v_sub(p1, p0)
    L = v_len(d)
    prof = [(0.001, 0.0), (r * 0.55, 0.0), (r * 0.6, 0.03), (r, 0.1 * L), (r, 0.85 * L), (r * 0.9, 0.97 * L),
            (r * 0.5, L), (r * 0.45, L + 0.015), (0.001, L + 0.015)]
    prof = [(q[0] * inset, q[1]) for q in prof]
    can = lathe(prof, 24)
    yaw = math.degrees(math.atan2(d[0], d[2]))
    pitch = math.degrees(math.atan2(-d[1], math.hypot(d[0], d[2])))
    rot = m_mul(rot_y(yaw), m_mul(rot_x(90 + pitch), IDENTITY))
    band = lathe([(r * 1.05 * inset, 0.12 * L), (r * 1.05 * inset, 0.18 * L)], 24)
    mat = "alu" if b.kind in ("sport", "dirt", "enduro") and shape[3] >= 0.045 else "chrome"
    return {mat: can.moved(p0, rot), "engine": band.moved(p0, rot)}, p0


# ---------------------------------------------------------------- engine pieces

def cylinders(b):
    """(base, axis) of each cylinder of the engine."""
    E, k = b.E, b.kind
    if k in ("cruiser", "chopper"):
        return [(v_add(E, (0, 0.08, 0.06)), v_norm((0, 1, 0.7))), (v_add(E, (0, 0.08, -0.06)), v_norm((0, 1, -0.7)))]
    if k == "classic":
        return [(v_add(E, (x, 0.08, 0.02)), v_norm((0, 1, 0.15))) for x in (-0.045, 0.045)]
    if k == "sport":
        return [(v_add(E, (x, 0.09, 0.06)), v_norm((0, 1, 0.5))) for x in (-0.09, -0.03, 0.03, 0.09)]
    return [(v_add(E, (0, 0.08, 0.03)), v_norm((0, 1, 0.25)))]


def _aim(axis):
    """Rotation that takes +Y to the axis (the axis has no X part)."""
    return rot_x(math.degrees(math.atan2(axis[2], axis[1])))


def engine_block(b):
    E, k = b.E, b.kind
    w = {"sport": 0.30, "cruiser": 0.24, "chopper": 0.24}.get(k, 0.2)
    case = rounded_box((w, 0.2, 0.36 if k in ("cruiser", "chopper") else 0.3), 0.06, E, IDENTITY, 16)
    fins = Mesh()
    for base, axis in cylinders(b):
        h = 0.2 if k in ("cruiser", "chopper") else 0.16
        r = 0.05 if k != "sport" else 0.032
        prof = []
        n = 8 if k != "sport" else 4
        for i in range(n):
            y0 = h * i / n
            prof += [(r, y0), (r + 0.02, y0 + 0.004), (r + 0.02, y0 + 0.012), (r, y0 + h / n)]
        prof = [(0.001, 0.0)] + prof + [(0.001, h)]
        fins.add(lathe(prof, 12).moved(base, _aim(axis)))
    side = lathe([(0.001, 0.0), (0.075, 0.0), (0.085, 0.01), (0.085, 0.02), (0.06, 0.03), (0.001, 0.03)], 20)
    cover = side.moved(v_add(E, (-w / 2 - 0.0, -0.02, -0.04)), rot_z(90))
    sump = rounded_box((w * 0.8, 0.06, 0.2), 0.03, v_add(E, (0, -0.12, 0.0)), IDENTITY, 12)
    mat = "engine"
    return {mat: merge(case, sump), "alu": merge(fins, cover)}, E


def head_fins(b):
    out = Mesh()
    E, k = b.E, b.kind
    for base, axis in cylinders(b):
        h = 0.2 if k in ("cruiser", "chopper") else 0.16
        r = 0.05 if k != "sport" else 0.032
        top = v_add(base, v_mul(axis, h))
        prof = [(0.001, 0.0)]
        for i in range(4):
            y0 = 0.016 * i
            prof += [(r + 0.01, y0), (r + 0.03, y0 + 0.004), (r + 0.03, y0 + 0.01), (r + 0.01, y0 + 0.016)]
        prof += [(0.001, 0.064)]
        out.add(lathe(prof, 16).moved(top, _aim(axis)))
    return {"alu": out}, v_add(cylinders(b)[0][0], (0, 0.2, 0))


def valve_cover(b):
    out = Mesh()
    k = b.kind
    for base, axis in cylinders(b):
        h = (0.2 if k in ("cruiser", "chopper") else 0.16) + 0.064
        top = v_add(base, v_mul(axis, h))
        r = 0.06 if k != "sport" else 0.036
        out.add(lathe([(r + 0.01, 0.0), (r + 0.012, 0.01), (r * 0.9, 0.035), (r * 0.5, 0.05), (0.001, 0.052)], 20)
                .moved(top, _aim(axis)))
    return {"chrome": out}, v_add(cylinders(b)[0][0], (0, 0.28, 0))


def part_cyl(c, axis_rot, r, L, mat, ribs=0):
    prof = [(0.001, -L / 2), (r * 0.8, -L / 2), (r, -L / 2 + 0.008)]
    if ribs:
        for i in range(ribs):
            y = -L / 2 + 0.01 + (L - 0.02) * (i + 0.5) / ribs
            prof += [(r, y - 0.004), (r * 1.12, y - 0.002), (r * 1.12, y + 0.002), (r, y + 0.004)]
    prof += [(r, L / 2 - 0.008), (r * 0.8, L / 2), (0.001, L / 2)]
    return {mat: lathe(prof, 20).moved(c, axis_rot)}, c


def part_box(c, size, mat, rot=IDENTITY, detail=None):
    m = rounded_box(size, min(size) * 0.3, c, rot, 16)
    out = {mat: m}
    if detail:
        out[detail] = merge(rounded_box((size[0] * 0.5, size[1] * 0.2, size[2] * 0.5), 0.005,
                                        v_add(c, (0, size[1] * 0.55, 0)), rot, 12))
    return out, c


def radiator(b):
    E = b.E
    c = (0.0, E[1] + 0.16, E[2] + 0.24)
    core = rounded_box((0.26, 0.18, 0.04), 0.01, c, rot_x(-15), 8)
    fins = Mesh()
    for i in range(9):
        fins.add(box((0.24, 0.006, 0.046), v_add(c, (0, -0.08 + 0.02 * i, 0.0)), rot_x(-15)))
    return {"frame": core, "alu": fins}, c


def carburettor(b, inlet_side=1):
    base, axis = cylinders(b)[0]
    c = (0.06 * inlet_side if b.kind in ("classic", "sport") else 0.09, base[1] + 0.1, base[2] - 0.12)
    if b.kind in ("cruiser", "chopper"):
        c = (0.1, b.E[1] + 0.22, b.E[2])
    body = lathe([(0.001, -0.05), (0.028, -0.05), (0.03, -0.02), (0.03, 0.03), (0.022, 0.05), (0.001, 0.05)], 18) \
        .moved(c, rot_x(90))
    bowl = lathe([(0.001, 0.0), (0.03, 0.0), (0.032, 0.03), (0.02, 0.045), (0.001, 0.045)], 16).moved(v_add(c, (0, -0.07, 0)))
    bell = lathe([(0.026, 0.0), (0.036, 0.02), (0.038, 0.03)], 18).moved(v_add(c, (0, 0, -0.05)), rot_x(-90))
    return {"alu": merge(body, bowl), "chrome": bell}, c


def air_filter(b):
    E, k = b.E, b.kind
    if k in ("classic", "cruiser", "chopper"):
        c = (0.16, E[1] + 0.22, E[2] - 0.01)
        f = lathe([(0.001, -0.03), (0.07, -0.03), (0.085, -0.02), (0.09, 0.0), (0.085, 0.02), (0.06, 0.035),
                   (0.001, 0.04)], 28).moved(c, rot_z(-90))
        return {"chrome": f}, c
    c = (0.0, b.seat_h - 0.18, b.seat_front - 0.02)
    return part_box(c, (0.16, 0.12, 0.16), "plastic", IDENTITY, "alu")


def fuel_tank_body(b, inset=1.0):
    k = b.kind
    H = b.H
    z0 = H[2] - 0.04
    z1 = b.seat_front + 0.02
    top = b.p["head"] + (0.05 if k not in ("chopper", "cruiser") else 0.02)
    st = []
    n = 9
    for i in range(n + 1):
        t = i / n
        z = z0 + (z1 - z0) * t
        if k == "chopper":  # peanut
            hw = 0.055 + 0.035 * math.sin(math.pi * min(1, t * 1.1))
            hh = 0.06 + 0.03 * math.sin(math.pi * t)
        elif k == "classic":  # teardrop
            hw = 0.06 + 0.09 * math.sin(math.pi * (0.25 + 0.75 * t)) * (1 - 0.4 * t)
            hh = 0.05 + 0.07 * math.sin(math.pi * (0.2 + 0.8 * t))
        elif k in ("dirt", "enduro"):
            hw = 0.06 + 0.08 * math.sin(math.pi * t)
            hh = 0.05 + 0.06 * math.sin(math.pi * (0.3 + 0.7 * t))
        elif k == "sport":
            hw = 0.08 + 0.08 * math.sin(math.pi * (0.3 + 0.7 * t))
            hh = 0.05 + 0.07 * math.sin(math.pi * (0.15 + 0.85 * t))
        else:
            hw = 0.08 + 0.09 * math.sin(math.pi * (0.2 + 0.8 * t))
            hh = 0.05 + 0.07 * math.sin(math.pi * (0.2 + 0.8 * t))
        yc = top - hh - (top - b.seat_h) * 0.6 * t * t
        st.append((z, yc, hw * inset, hh * inset))
    st = [(st[0][0] + 0.01, st[0][1], 0.02, 0.02)] + st + [(st[-1][0] - 0.01, st[-1][1], 0.02, 0.02)]
    shell = loft_z(st, 24, 2.4)
    cap_c = (0.0, top + 0.005, z0 + (z1 - z0) * 0.35)
    cap = lathe([(0.001, 0.0), (0.03, 0.0), (0.03, 0.01), (0.025, 0.016), (0.001, 0.016)], 20).moved(cap_c)
    return shell, cap, (0.0, top, (z0 + z1) / 2)


def fuel_tank_part(b, premium=False):
    shell, cap, c = fuel_tank_body(b)
    out = {"paint": shell, ("premium" if premium else "chrome"): cap}
    return out, c


def cables(b, colour="red"):
    H, E = b.H, b.E
    out = Mesh()
    for dx, dz in ((0.03, 0.0), (-0.03, 0.02), (0.0, -0.03)):
        path = [v_add(H, (dx, -0.05, 0.03)), v_add(H, (dx * 2, -0.2, -0.05)), v_add(E, (dx + 0.05, 0.25, 0.12 + dz)),
                v_add(E, (dx + 0.08, 0.12, 0.05 + dz))]
        out.add(tube(polyline_smooth(path, 5), 0.006, 6))
    plug = Mesh()
    for base, axis in cylinders(b)[:2]:
        plug.add(lathe([(0.001, 0.0), (0.012, 0.0), (0.012, 0.04), (0.008, 0.05), (0.001, 0.05)], 12)
                 .moved(v_add(base, (0.06, 0.14, 0)), rot_z(-90)))
    return {colour: out, "plastic": plug}, v_add(E, (0.08, 0.12, 0.05))


def belt(b, pulleys=False):
    E = b.E
    a = v_add(E, (0.16, 0.02, 0.10))
    c = v_add(E, (0.16, -0.04, -0.10))
    if pulleys:
        out = Mesh()
        for p, r in ((a, 0.06), (c, 0.045), (v_add(E, (0.16, 0.10, -0.02)), 0.03)):
            out.add(lathe([(0.001, -0.015), (r, -0.015), (r * 0.9, 0.0), (r, 0.015), (0.001, 0.015)], 24).moved(p, rot_z(90)))
        return {"alu": out}, a
    loop = []
    for k in range(14):
        t = math.pi / 2 + math.pi * k / 13
        loop.append(v_add(a, (0, 0.068 * math.sin(-t + math.pi), 0.068 * math.cos(-t + math.pi))))
    for k in range(14):
        t = -math.pi / 2 + math.pi * k / 13
        loop.append(v_add(c, (0, 0.053 * math.sin(-t + math.pi), 0.053 * math.cos(-t + math.pi))))
    m = sweep(loop + [loop[0]], lambda i, t: superellipse(0.012, 0.004, 6, 2.0), up_hint=(1, 0, 0), caps=False)
    return {"rubber": m}, a


def intake(b, premium=False):
    out = Mesh()
    for base, axis in cylinders(b)[:2]:
        top = v_add(base, v_mul(axis, 0.18))
        path = [v_add(top, (0.0, 0.0, -0.02)), v_add(top, (0.05, 0.02, -0.08)), v_add(top, (0.1, 0.0, -0.12))]
        out.add(tube(polyline_smooth(path, 6), 0.018, 12))
    return {("premium" if premium else "alu"): out}, cylinders(b)[0][0]


def clutch_cable(b):
    H, E = b.H, b.E
    path = [v_add(H, (-0.2, 0.08, 0.0)), v_add(H, (-0.12, -0.05, 0.08)), v_add(H, (-0.08, -0.2, 0.0)),
            v_add(E, (-0.14, 0.2, 0.0)), v_add(E, (-0.14, 0.05, 0.05))]
    m = tube(polyline_smooth(path, 8), 0.006, 8)
    ends = merge(cylinder(path[0], v_add(path[0], (0.0, -0.03, 0.02)), 0.01, 10),
                 cylinder(path[-1], v_add(path[-1], (0.0, 0.03, 0.0)), 0.01, 10))
    return {"plastic": m, "alu": ends}, path[-1]


def windscreen(b, broken=False):
    c = v_add(b.H, (0.0, 0.2, 0.1))
    rows = []
    for i in range(7):
        t = i / 6
        y = -0.12 + 0.3 * t
        zb = 0.04 * t * t
        row = []
        for j in range(11):
            s = -1 + 2 * j / 10
            w = 0.26 - 0.06 * t
            row.append((s * w, y, zb - 0.07 * (1 - s * s)))
        rows.append(row)
    m = grid(rows, closed=False)
    back = grid([list(reversed([(p[0], p[1], p[2] - 0.006) for p in r])) for r in rows], closed=False)
    rot = rot_x(-18)
    out = {"glass": merge(m, back).moved(c, rot)}
    posts = merge(cylinder(v_add(c, (-0.16, -0.16, -0.02)), v_add(b.H, (-0.08, 0.0, 0.0)), 0.008, 8),
                  cylinder(v_add(c, (0.16, -0.16, -0.02)), v_add(b.H, (0.08, 0.0, 0.0)), 0.008, 8))
    out["chrome"] = posts
    return out, c


# which engine-part words are which shapes: (builder, material)
def engine_part(b, word, premium=False):
    E, k = b.E, b.kind
    side = lambda x, y, z: v_add(E, (x, y, z))  # noqa: E731
    mat = "premium" if premium else None
    if word == "Glowica":
        return head_fins(b)
    if word == "PokrywaZaworow":
        return valve_cover(b)
    if word == "Chlodnica":
        return radiator(b)
    if word == "Gaznik":
        return carburettor(b)
    if word == "FiltrPowietrza":
        return air_filter(b)
    if word == "Kable":
        return cables(b)
    if word in ("Pas",):
        return belt(b)
    if word == "Rolki":
        return belt(b, pulleys=True)
    if word in ("RuryDolotowe", "Kolektor"):
        return intake(b, premium)
    if word == "LinkaWysprzeglika":
        return clutch_cable(b)
    if word == "ZbiornikPaliwa":
        return fuel_tank_part(b, premium)
    if word == "PompaPaliwa":
        return part_cyl(side(-0.13, 0.18, -0.14), rot_z(90), 0.028, 0.08, mat or "alu", ribs=3)
    if word == "FiltrOleju":
        return part_cyl(side(0.05, -0.06, 0.2), rot_x(60), 0.035, 0.08, "frame", ribs=4)
    if word == "Akumulator":
        return part_box((0.0, b.seat_h - 0.22, b.seat_front - 0.14), (0.14, 0.11, 0.09), "plastic", IDENTITY, "red")
    if word == "Rozrusznik":
        return part_cyl(side(-0.03, 0.12, -0.16), rot_z(90), 0.035, 0.14, "engine", ribs=2)
    if word == "PokrywaSprzegla":
        c = side(0.13, -0.01, -0.03)
        m = lathe([(0.001, 0.0), (0.1, 0.0), (0.105, 0.008), (0.1, 0.02), (0.07, 0.035), (0.001, 0.04)], 40)
        return {"chrome": m.moved(c, rot_z(-90))}, c
    if word in ("Alternator", "Pokrywa"):
        c = side(-0.13, -0.01, 0.05)
        m = lathe([(0.001, 0.0), (0.085, 0.0), (0.09, 0.01), (0.08, 0.028), (0.04, 0.038), (0.001, 0.04)], 40)
        return {"chrome" if k in ("classic", "cruiser", "chopper") else "alu": m.moved(c, rot_z(90))}, c
    if word in ("Wtryskiwacz", "Wtrysk"):
        return part_cyl(side(0.07, 0.30, -0.06), rot_x(40), 0.016, 0.08, "alu", ribs=2)
    if word == "Przeplywomierz":
        return part_cyl(side(0.1, 0.34 if k != "dirt" else 0.3, -0.16), rot_x(90), 0.03, 0.1, mat or "plastic", ribs=2)
    if word == "Cewka":
        return part_box(side(0.0, 0.34, -0.04), (0.08, 0.05, 0.06), "plastic", IDENTITY, "red")
    if word == "Skrzynia":
        return part_box(side(0.0, 0.0, -0.17), (0.26, 0.16, 0.12), "engine", IDENTITY, "alu")
    if word in ("TurboRuraA", "TurboRuraB"):
        dz = 0.0 if word.endswith("A") else -0.06
        path = [side(0.1, 0.2, 0.12 + dz), side(0.16, 0.26, 0.0 + dz), side(0.12, 0.32, -0.16 + dz)]
        return {"alu": tube(polyline_smooth(path, 6), 0.02, 12)}, path[0]
    # any other word: a small cover
    return part_box(side(0.0, 0.3, 0.0), (0.08, 0.06, 0.08), "alu")


def offset(parts, pivot):
    """Parts built around the origin, moved to where they bolt on."""
    return {k: m.moved(pivot) for k, m in parts.items()}, pivot


# ---------------------------------------------------------------- neutral body pieces

def frame(b):
    H, Hb, E, SP, R = b.H, b.Hb, b.E, b.SP, b.R
    k = b.kind
    rail_z = b.seat_rear - 0.05
    sh = b.seat_h - 0.06
    tubes = []
    # backbone: head to seat
    tubes.append(([v_add(H, (0, -0.09, -0.03)), v_add(v_lerp(H, (0.0, sh, b.seat_front), 0.5), (0, -0.1, 0)),
                   (0.0, sh - 0.04, b.seat_front - 0.05)], 0.022))
    for s in (-1, 1):
        x = 0.08 * s
        # seat rails and stays
        tubes.append(([(x * 0.6, sh, b.seat_front - 0.05), (x, sh - 0.01, (b.seat_front + rail_z) / 2), (x, sh + 0.01, rail_z)], 0.014))
        tubes.append(([(x, SP[1] + 0.04, SP[2] - 0.02), (x, (SP[1] + sh) / 2, (SP[2] + rail_z) / 2 + 0.05),
                       (x, sh, (b.seat_front + rail_z) / 2)], 0.013))
        # down tubes: head, in front of the engine, under it, up to the pivot
        if k != "sport":
            tubes.append(([v_add(Hb, (x * 0.3, 0.02, 0.0)), v_add(E, (x * 0.8, 0.12, 0.22)), v_add(E, (x, -0.13, 0.16)),
                           v_add(E, (x, -0.16, -0.08)), (x, SP[1] - 0.02, SP[2] + 0.02), (x, SP[1] + 0.08, SP[2] + 0.03),
                           (x * 0.6, sh, b.seat_front - 0.05)], 0.018))
    if k == "sport":  # twin aluminium beams
        beams = Mesh()
        for s in (-1, 1):
            path = polyline_smooth([v_add(Hb, (0.05 * s, 0.08, -0.02)), v_add(E, (0.14 * s, 0.24, 0.08)),
                                    (0.12 * s, SP[1] + 0.08, SP[2] + 0.04), (0.1 * s, SP[1] - 0.02, SP[2])], 6)
            beams.add(sweep(path, lambda i, t: superellipse(0.02, 0.05, 10, 3.0), up_hint=(1, 0, 0)))
        frame_mesh = beams
    else:
        frame_mesh = Mesh()
    for path, r in tubes:
        frame_mesh.add(tube(polyline_smooth(path, 5), r, 10))
    headtube = lathe([(0.001, -0.19), (0.03, -0.19), (0.03, 0.0), (0.001, 0.0)], 16).moved(H, _aim(b.fdir))
    frame_mesh.add(headtube)
    return frame_mesh, H


def fork(b):
    F, H, fdir = b.F, b.H, b.fdir
    fw = b.fw
    upper, lower, clamps = Mesh(), Mesh(), Mesh()
    L = b.fork_len
    rot = _aim(fdir)
    for s in (-1, 1):
        base = (s * fw, F[1], F[2])
        lower.add(lathe([(0.001, -0.03), (0.028, -0.03), (0.03, 0.0), (0.028, L * 0.42), (0.001, L * 0.42)], 14)
                  .moved(base, rot))
        upper.add(lathe([(0.019, L * 0.38), (0.019, L + 0.04), (0.001, L + 0.05)], 14).moved(base, rot))
        if b.kind in ("dirt", "enduro"):
            upper.add(lathe([(0.026, L * 0.42), (0.024, L * 0.55)], 14).moved(base, rot))
    for t in (L - 0.17, L - 0.01):
        c = v_add(F, v_mul(fdir, t))
        clamps.add(rounded_box((2 * fw + 0.07, 0.03, 0.07), 0.02, v_add(c, (0, 0, -0.01)), rot, 14))
    axle = cylinder((-fw - 0.02, F[1], F[2]), (fw + 0.02, F[1], F[2]), 0.012, 10)
    return merge(lower, clamps, axle), upper, H


def handlebar(b):
    H, k = b.H, b.kind
    top = v_add(H, (0.0, 0.02, 0.0))
    if k == "chopper":  # ape hangers
        pts = [(0.34, top[1] + 0.42, top[2] - 0.16), (0.30, top[1] + 0.42, top[2] - 0.14), (0.12, top[1] + 0.40, top[2] - 0.06),
               (0.08, top[1] + 0.05, top[2]), (0.0, top[1] + 0.03, top[2])]
    elif k == "cruiser":
        pts = [(0.40, top[1] + 0.14, top[2] - 0.26), (0.36, top[1] + 0.14, top[2] - 0.24), (0.14, top[1] + 0.12, top[2] - 0.06),
               (0.0, top[1] + 0.08, top[2])]
    elif k == "sport":  # clip-ons
        pts = [(0.30, top[1] - 0.04, top[2] - 0.10), (0.26, top[1] - 0.03, top[2] - 0.08), (0.13, top[1] - 0.01, top[2] - 0.02)]
    elif k in ("dirt", "enduro"):
        pts = [(0.40, top[1] + 0.10, top[2] - 0.06), (0.36, top[1] + 0.10, top[2] - 0.05), (0.16, top[1] + 0.07, top[2]),
               (0.0, top[1] + 0.06, top[2] + 0.01)]
    else:
        pts = [(0.36, top[1] + 0.12, top[2] - 0.14), (0.32, top[1] + 0.12, top[2] - 0.12), (0.14, top[1] + 0.10, top[2] - 0.03),
               (0.0, top[1] + 0.08, top[2])]
    full = [(-p[0], p[1], p[2]) for p in pts] + list(reversed(pts[:-1] if pts[-1][0] == 0 else pts))
    if k == "sport":
        bar = Mesh()
        for s in (-1, 1):
            bar.add(tube(polyline_smooth([(s * p[0], p[1], p[2]) for p in pts], 4), 0.011, 10))
    else:
        bar = tube(polyline_smooth(full, 5), 0.012, 10)
    grips = Mesh()
    levers = Mesh()
    for s in (-1, 1):
        a = (s * pts[0][0], pts[0][1], pts[0][2])
        c = (s * pts[1][0], pts[1][1], pts[1][2])
        d = v_norm(v_sub(a, c))
        g0 = v_add(a, v_mul(d, 0.01))
        g1 = v_sub(g0, v_mul(d, 0.13))
        grips.add(lathe([(0.001, 0.0), (0.018, 0.0), (0.018, 0.13), (0.02, 0.135), (0.001, 0.14)], 14)
                  .moved(g1, m_mul(rot_y(math.degrees(math.atan2(d[0], d[2]))), rot_x(90))))
        root = v_sub(g1, v_mul(d, 0.02))
        levers.add(tube([root, v_add(root, (0.0, -0.01, 0.06)), v_add(root, (s * 0.12, -0.015, 0.08))], 0.006, 6))
        levers.add(rounded_box((0.04, 0.03, 0.04), 0.01, root, IDENTITY, 10))
    return bar, grips, levers, top, (pts[1][0], pts[1][1], pts[1][2])


def mirror(b):
    _, _, _, top, mount = handlebar(b)
    m = (mount[0] - 0.02, mount[1] + 0.01, mount[2] + 0.02)
    stem_top = v_add(m, (0.06, 0.13, -0.03))
    stem = tube([m, v_add(m, (0.02, 0.07, 0.0)), stem_top], 0.006, 8)
    head = lathe([(0.001, -0.012), (0.045, -0.012), (0.05, 0.0), (0.042, 0.012), (0.001, 0.014)], 36).moved(
        stem_top, m_mul(rot_x(90), rot_z(0)))
    glass = lathe([(0.042, 0.0), (0.001, 0.001)], 36).moved(v_add(stem_top, (0, 0, -0.0125)), rot_x(-90))
    return {"chrome": merge(stem, glass), "plastic": head}, m


def seat(b):
    k = b.kind
    z0, z1 = b.seat_front, b.seat_rear
    h = b.seat_h
    st = []
    n = 8
    for i in range(n + 1):
        t = i / n
        z = z0 + (z1 - z0) * t
        if k in ("dirt", "enduro"):
            hw = 0.07 + 0.04 * min(1, t * 3) - 0.02 * t
            rise = 0.0
        elif k == "chopper":
            hw = 0.08 + 0.06 * math.sin(math.pi * min(1, t * 1.3))
            rise = 0.05 * t * t
        elif k == "cruiser":
            hw = 0.1 + 0.07 * min(1, t * 2.5)
            rise = 0.06 * max(0, t - 0.6) * 2.5
        elif k == "sport":
            hw = 0.09 + 0.05 * math.sin(math.pi * min(1, t * 1.6)) - 0.05 * t
            rise = 0.1 * max(0, t - 0.55)
        else:
            hw = 0.12 + 0.02 * math.sin(math.pi * t)
            rise = 0.0
        st.append((z, h - 0.035 + rise, hw, 0.045))
    st = [(st[0][0] + 0.015, st[0][1], st[0][2] * 0.7, 0.03)] + st + [(st[-1][0] - 0.01, st[-1][1], st[-1][2] * 0.7, 0.03)]
    pad = loft_z(st, 20, 3.2)
    base = loft_z([(z0 + 0.01, h - 0.085, 0.08, 0.012), (z1 - 0.0, h - 0.085, 0.08, 0.012)], 10, 2.5)
    return {"seat": pad, "plastic": base}, (0.0, h, (z0 + z1) / 2)


def fender(b, front):
    k = b.kind
    ax = b.axle(front)
    outer = b.p["rf"] if front else b.p["rr"]
    sec = b.p["tf"] if front else b.p["tr"]
    high = k in ("dirt", "enduro")
    if front and high:
        # high front fender under the lower clamp
        c = v_add(b.Hb, (0.0, -0.04, 0.02))
        z0, z1 = c[2] + 0.28, c[2] - 0.16
        st = [(z, c[1] - 0.07 * abs((z - c[2]) / 0.25) ** 2, sec + 0.04, 0.016) for z in
              [z0 + (z1 - z0) * i / 12 for i in range(13)]]
        return {"paint": loft_z(st, 16, 4.0)}, c
    r = outer + (0.025 if not (k == "chopper" and front) else 0.02)
    w = sec + 0.03
    if front:
        a0, a1 = (20, 150) if k in ("classic", "cruiser") else (35, 140)
    else:
        a0, a1 = (50, 185) if k in ("classic", "cruiser") else (60, 150)
    if not front and high:
        # rear mudguard as a rising tail
        path = polyline_smooth([(0.0, b.seat_h - 0.07, b.seat_rear + 0.15), (0.0, b.seat_h - 0.04, b.seat_rear - 0.05),
                                (0.0, b.seat_h + 0.0, b.seat_rear - 0.28)], 6)
        m = sweep(path, lambda i, t: [(0.0 - 0.01 * abs(s) ** 2, s * (0.07 - 0.02 * t)) for s in
                                      [-1 + 2 * j / 8 for j in range(9)]], up_hint=(0, 1, 0), closed=False, caps=False)
        back = sweep(path, lambda i, t: [(-0.006 - 0.01 * abs(s) ** 2, -s * (0.07 - 0.02 * t)) for s in
                                         [-1 + 2 * j / 8 for j in range(9)]], up_hint=(0, 1, 0), closed=False, caps=False)
        return {"paint": merge(m, back)}, path[0]
    if k == "cruiser":
        r += 0.01
        w += 0.02
    path = arc_path(ax, r, a0, a1, 18)

    def sec_fn(i, t):
        return [(-0.03 * (s * s), s * w) for s in [-1 + 2 * j / 10 for j in range(11)]]
    outer_s = sweep(path, sec_fn, up_hint=(0, 0, 0), closed=False, caps=False) if False else None
    rows_o, rows_i = [], []
    for p in path:
        rel = v_norm(v_sub(p, ax))
        ro, ri = [], []
        for j in range(11):
            s = -1 + 2 * j / 10
            drop = 0.035 * s * s
            q = v_add(ax, v_mul(rel, r - drop))
            ro.append((s * w, q[1], q[2]))
            q2 = v_add(ax, v_mul(rel, r - drop - 0.006))
            ri.append((s * w, q2[1], q2[2]))
        rows_o.append(ro)
        rows_i.append(list(reversed(ri)))
    m = merge(grid(rows_o, closed=False), grid(rows_i, closed=False))
    # a bead along both edges
    stays = Mesh()
    for s in (-1, 1):
        edge = [v_add(ax, v_mul(v_norm(v_sub(p, ax)), r - 0.035)) for p in path]
        stays.add(tube([(s * w, q[1], q[2]) for q in edge], 0.005, 6))
    mat = "plastic" if k in ("sport",) and not front else "paint"
    return {mat: m, "chrome": stays}, ax


def side_stand(b):
    a = (-0.12, b.SP[1] - 0.06, b.SP[2] + 0.12)
    foot = (-0.34, 0.012, a[2] + 0.05)
    leg = tube(polyline_smooth([a, v_add(v_lerp(a, foot, 0.5), (0, 0, 0.02)), foot], 6), 0.012, 12)
    pad = rounded_box((0.06, 0.012, 0.04), 0.01, foot, IDENTITY, 10)
    return {"frame": merge(leg, pad)}, a


def footrests(b):
    k = b.kind
    out = {"rubber": Mesh(), "alu": Mesh()}
    if k == "cruiser":  # floorboards
        for s in (-1, 1):
            c = (s * 0.24, b.E[1] - 0.1, b.E[2] + 0.22)
            out["rubber"].add(rounded_box((0.12, 0.02, 0.26), 0.03, c, IDENTITY, 14))
            out["alu"].add(cylinder((s * 0.1, c[1], c[2]), (s * 0.2, c[1], c[2]), 0.012, 16))
        return out, (0.0, b.E[1] - 0.1, b.E[2] + 0.22)
    z = b.SP[2] + (0.30 if k == "chopper" else 0.05)
    y = b.SP[1] - (0.02 if k != "sport" else -0.08)
    if k == "chopper":
        z = b.E[2] + 0.36
        y = b.E[1] - 0.04
    for s in (-1, 1):
        if k == "chopper":  # forward controls on a bracket from the frame
            out["alu"].add(tube([(s * 0.08, b.E[1] - 0.13, b.E[2] + 0.16), (s * 0.1, y - 0.02, z - 0.08), (s * 0.1, y, z)],
                                0.012, 10))
        out["alu"].add(cylinder((s * 0.1, y, z), (s * 0.2, y, z), 0.012, 16))
        out["rubber"].add(lathe([(0.001, 0.0), (0.018, 0.0), (0.02, 0.04), (0.018, 0.09), (0.001, 0.1)], 20)
                          .moved((s * 0.19, y, z), rot_z(-90 * s)))
    return out, (0.0, y, z)


def gauge(b):
    c = v_add(b.H, (0.0, 0.07, 0.02))
    if b.kind in ("dirt",):
        return {"plastic": rounded_box((0.08, 0.03, 0.06), 0.01, c, IDENTITY, 12),
                "alu": rounded_box((0.06, 0.032, 0.02), 0.005, v_add(c, (0, 0.005, 0.0)), IDENTITY, 8)}, c
    body = lathe([(0.001, -0.04), (0.045, -0.04), (0.05, 0.0), (0.048, 0.006), (0.001, 0.006)], 36).moved(c, rot_x(-60))
    face = lathe([(0.042, 0.0), (0.001, 0.0005)], 36).moved(v_add(c, (0, 0.004, -0.002)), rot_x(-60))
    return {"chrome": body, "lamp": face}, c


def hand_guards(b):
    _, _, _, top, mount = handlebar(b)
    out = Mesh()
    for s in (-1, 1):
        p0 = (s * 0.2, mount[1] + 0.005, mount[2] + 0.02)
        path = polyline_smooth([p0, (s * 0.33, mount[1] + 0.02, mount[2] + 0.12), (s * 0.43, mount[1] + 0.0, mount[2] + 0.0)], 6)
        out.add(sweep(path, lambda i, t: superellipse(0.012, 0.05 - 0.02 * abs(t - 0.5), 10, 3.0), up_hint=(0, 1, 0)))
    return {"plastic": out}, top


def sissy_bar(b):
    z = b.seat_rear - 0.02
    y0 = b.seat_h - 0.05
    path = [(-0.09, y0, z + 0.06), (-0.09, y0 + 0.02, z), (-0.08, y0 + 0.42, z - 0.05), (0.0, y0 + 0.5, z - 0.06),
            (0.08, y0 + 0.42, z - 0.05), (0.09, y0 + 0.02, z), (0.09, y0, z + 0.06)]
    bar = tube(polyline_smooth(path, 5), 0.012, 10)
    pad = rounded_box((0.16, 0.16, 0.05), 0.03, (0.0, y0 + 0.32, z - 0.02), rot_x(-8), 16)
    return {"chrome": bar, "seat": pad}, (0.0, y0, z)


def fairing(b):
    H = b.H
    z0 = H[2] + 0.30
    z1 = b.E[2] + 0.05
    st = []
    n = 10
    for i in range(n + 1):
        t = i / n
        z = z0 + (z1 - z0) * t
        hw = 0.05 + 0.17 * math.sin(math.pi * min(1, t * 1.4) / 2) - 0.05 * max(0, t - 0.7)
        hh = 0.05 + 0.2 * math.sin(math.pi * min(1, t * 1.2) / 2)
        yc = H[1] - 0.05 - 0.22 * t
        st.append((z, yc, hw, hh))
    shell = loft_z(st, 24, 2.2, caps=False)
    screen_rows = []
    for i in range(5):
        t = i / 4
        row = []
        for j in range(9):
            s = -1 + 2 * j / 8
            row.append((s * (0.14 - 0.05 * t), H[1] + 0.06 + 0.12 * t, H[2] + 0.17 - 0.14 * t - 0.03 * s * s))
        screen_rows.append(row)
    screen = grid(screen_rows, closed=False)
    screen.add(grid([list(reversed([(p[0], p[1], p[2] - 0.005) for p in r])) for r in screen_rows], closed=False))
    belly = loft_z([(b.E[2] + 0.25, b.E[1] - 0.14, 0.02, 0.02), (b.E[2] + 0.2, b.E[1] - 0.15, 0.14, 0.05),
                    (b.E[2] - 0.1, b.E[1] - 0.14, 0.15, 0.06), (b.E[2] - 0.2, b.E[1] - 0.1, 0.1, 0.05),
                    (b.E[2] - 0.22, b.E[1] - 0.09, 0.02, 0.02)], 16, 2.6)
    tail = loft_z([(b.seat_front - 0.1, b.seat_h - 0.1, 0.12, 0.05), (b.seat_rear + 0.1, b.seat_h - 0.06, 0.1, 0.06),
                   (b.seat_rear - 0.08, b.seat_h - 0.01, 0.05, 0.04), (b.seat_rear - 0.12, b.seat_h - 0.01, 0.02, 0.02)], 16, 2.4)
    return shell, merge(belly, tail), screen, H


def number_plate(b):
    c = v_add(b.Hb, (0.0, 0.02, 0.1))
    plate = rounded_box((0.2, 0.2, 0.02), 0.04, c, rot_x(-20), 16)
    digits = merge(box((0.02, 0.1, 0.005), v_add(c, (-0.03, 0.0, 0.012)), rot_x(-20)),
                   box((0.02, 0.1, 0.005), v_add(c, (0.03, 0.0, 0.012)), rot_x(-20)))
    return plate, digits, c


def brackets(b):
    """Engine mounting plates (a construction piece)."""
    E = b.E
    out = Mesh()
    for s in (-1, 1):
        out.add(rounded_box((0.012, 0.08, 0.1), 0.02, v_add(E, (s * 0.12, -0.1, -0.12)), IDENTITY, 12))
        out.add(rounded_box((0.012, 0.07, 0.08), 0.02, v_add(E, (s * 0.1, 0.12, 0.2)), IDENTITY, 12))
    return {"frame": out}, E


def rear_subframe(b):
    z = b.seat_rear - 0.08
    out = Mesh()
    for s in (-1, 1):
        out.add(tube([(s * 0.08, b.seat_h - 0.08, b.seat_front - 0.2), (s * 0.09, b.seat_h - 0.1, z)], 0.01, 8))
    out.add(rounded_box((0.18, 0.02, 0.1), 0.02, (0.0, b.seat_h - 0.1, z + 0.03), IDENTITY, 12))
    return {"frame": out}, (0.0, b.seat_h - 0.1, z)
