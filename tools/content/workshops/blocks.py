"""The building blocks of the two workshops, as scene templates of primitive meshes.

A building is a box room: x from -hx to hx, z from -hz to hz, floor at 0, ceiling at h; the door
in the back wall (+z), the office side at -z, the lift at the origin. The second building is the
bigger one and lifts the bike on its floors 2 and 3.
"""

import math

ROOMS = {
    1: dict(hx=8.0, hz=6.0, h=4.5, door=4.6, lamps=(-4.0, 0.0, 4.0)),
    2: dict(hx=11.0, hz=8.0, h=5.5, door=6.0, lamps=(-6.0, -2.0, 2.0, 6.0)),
}

# Places of the wrench cabinet and the tyre station; the stations are modelled for these.
MARKERS = {
    1: dict(tools=(-6.9, 0.0, 2.8), tyres=(6.0, 0.0, 0.4)),
    2: dict(tools=(-9.9, 0.0, 3.2), tyres=(9.0, 0.0, 0.8)),
}

# Height of the lift deck per floor selection of the second building (the scene's bike slots).
LIFT_HEIGHTS = {1: 0.0, 2: 0.3, 3: 0.6}


def n(x):
    """Numbers as short as they can be written, the same on every run."""
    r = round(float(x), 4)
    if r == int(r):
        return int(r)
    return r


def vec(v):
    return [n(x) for x in v]


def mat(color, shine=None, smooth=None, emission=None, unlit=False, double=False):
    m = {"color": vec(list(color) + [1] if len(color) == 3 else color)}
    if shine is not None:
        m["specular"] = n(shine)
    if smooth is not None:
        m["smoothness"] = n(smooth)
    if emission is not None:
        m["emission"] = vec(list(emission) + [1])
    if unlit:
        m["unlit"] = True
    if double:
        m["doubleSided"] = True
    return m


def obj(name, pos=(0, 0, 0), rot=None, mesh=None, material=None, children=None, shadows=True):
    o = {"name": name}
    if any(pos):
        o["pos"] = vec(pos)
    if rot and any(rot):
        o["rot"] = vec(rot)
    if mesh is not None:
        c = {"type": "MeshRenderer", "mesh": mesh, "material": material}
        if not shadows:
            c["castShadows"] = False
        o["components"] = [c]
    if children:
        o["children"] = children
    return o


def box(name, pos, size, material, rot=None, shadows=True):
    return obj(name, pos, rot, {"primitive": "box", "size": vec(size)}, material, shadows=shadows)


def cyl(name, pos, radius, height, material, rot=None, seg=24, shadows=True):
    return obj(name, pos, rot, {"primitive": "cylinder", "radius": n(radius), "height": n(height), "segments": seg},
               material, shadows=shadows)


def torus(name, pos, radius, tube, material, rot=None):
    return obj(name, pos, rot, {"primitive": "torus", "radius": n(radius), "tube": n(tube), "segments": 32, "sides": 14},
               material)


def sphere(name, pos, radius, material):
    return obj(name, pos, None, {"primitive": "sphere", "radius": n(radius), "segments": 16, "rings": 10}, material,
               shadows=False)


def plane(name, pos, size, material, segments=4):
    return obj(name, pos, None, {"primitive": "plane", "size": vec(size), "segments": segments}, material)


def piece(name, children):
    return {"name": name, "children": children}


# Shared looks.
DARK = mat((0.16, 0.17, 0.19))
STEEL = mat((0.62, 0.64, 0.68), 0.7, 0.7)
CHROME = mat((0.86, 0.89, 0.94), 1.0, 0.95)
RUBBER = mat((0.08, 0.08, 0.09), 0.1)
GLASS = mat((0.55, 0.7, 0.85), 0.9, 0.9, emission=(0.08, 0.1, 0.13))
LAMP = mat((1, 1, 1), emission=(1.0, 0.97, 0.9), unlit=True)
YELLOW = mat((0.95, 0.78, 0.1), 0.1)


# ---------------------------------------------------------------- floors


def bay_lines(colour, y=0.005):
    m = mat(colour, 0.1)
    return [box("BayLine0", (0, y, -1.6), (4.2, 0.01, 0.12), m), box("BayLine1", (0, y, 1.6), (4.2, 0.01, 0.12), m),
            box("BayLine2", (-2.1, y, 0), (0.12, 0.01, 3.3), m), box("BayLine3", (2.1, y, 0), (0.12, 0.01, 3.3), m)]


def flush_lift(plate, rails, console):
    """A lift deck flush with the floor in its pit, and its control post."""
    return obj("Lift", children=[
        box("Pit", (0, -0.038, 0), (1.3, 0.08, 2.9), DARK),
        box("Plate", (0, -0.004, 0), (1.0, 0.02, 2.6), plate),
        box("RailL", (-0.55, 0.008, 0), (0.06, 0.02, 2.6), rails),
        box("RailR", (0.55, 0.008, 0), (0.06, 0.02, 2.6), rails),
        box("WheelChock", (0, 0.06, 1.18), (0.22, 0.12, 0.1), DARK),
        box("Console", (0.9, 0.4, 1.55), (0.3, 0.8, 0.2), console),
        box("ConsolePanel", (0.9, 0.7, 1.448), (0.22, 0.16, 0.02), mat((0.1, 0.6, 0.3), emission=(0.05, 0.3, 0.12))),
    ])


def raised_lift(top, plate, frame):
    """A lift standing on the floor with its deck at `top`: a low platform or a scissor lift."""
    ramp_run = top / 0.4
    ramp_len = (ramp_run ** 2 + top ** 2) ** 0.5
    ramp_tilt = math.degrees(math.atan2(top, ramp_run))  # the outer end down on the floor
    ch = [box("Plate", (0, top - 0.03, 0), (1.1, 0.06, 2.7), plate),
          box("EdgeL", (-0.57, top - 0.02, 0), (0.04, 0.08, 2.7), YELLOW),
          box("EdgeR", (0.57, top - 0.02, 0), (0.04, 0.08, 2.7), YELLOW),
          box("WheelChock", (0, top + 0.06, 1.2), (0.22, 0.12, 0.1), DARK),
          box("RampFront", (0, top / 2 - 0.01, -1.35 - ramp_run / 2), (1.0, 0.04, ramp_len), frame,
              rot=(ramp_tilt, 0, 0)),
          box("Console", (1.0, 0.45, 1.6), (0.3, 0.9, 0.2), frame),
          box("ConsolePanel", (1.0, 0.75, 1.498), (0.22, 0.16, 0.02), mat((0.1, 0.6, 0.3), emission=(0.05, 0.3, 0.12)))]
    if top < 0.45:
        ch.append(box("Base", (0, (top - 0.06) / 2, 0), (1.0, top - 0.06, 2.5), frame))
    else:
        ch.append(box("Base", (0, 0.04, 0), (1.2, 0.08, 2.6), DARK))
        arm = ((top - 0.14) ** 2 + 2.2 ** 2) ** 0.5
        tilt = math.degrees(math.atan2(top - 0.14, 2.2))
        for side, x in (("L", -0.45), ("R", 0.45)):
            ch.append(box("Arm" + side + "0", (x, top / 2 + 0.02, 0), (0.08, 0.1, arm), frame, rot=(tilt, 0, 0)))
            ch.append(box("Arm" + side + "1", (x, top / 2 + 0.02, 0), (0.08, 0.1, arm), frame, rot=(-tilt, 0, 0)))
        ch.append(cyl("Ram", (0, top / 2, 0.3), 0.07, top - 0.1, CHROME))
    return obj("Lift", children=ch)


def floor(b, v):
    r = ROOMS[b]
    hx, hz = r["hx"], r["hz"]
    size = (2 * hx, 2 * hz)
    ch = []
    if v == 1:
        # Concrete with its expansion joints and yellow bay lines.
        ch.append(plane("Floor", (0, 0, 0), size, mat((0.46, 0.47, 0.49), 0.15, 0.3)))
        joint = mat((0.36, 0.37, 0.39))
        for i, x in enumerate(range(int(-hx) + 4, int(hx), 4)):
            ch.append(box(f"JointX{i}", (x, 0.002, 0), (0.03, 0.004, 2 * hz), joint))
        for i, z in enumerate(range(int(-hz) + 4, int(hz), 4)):
            ch.append(box(f"JointZ{i}", (0, 0.002, z), (2 * hx, 0.004, 0.03), joint))
        ch += bay_lines((0.95, 0.78, 0.1))
        lift_plate, rails, console = mat((0.95, 0.5, 0.12), 0.4), mat((0.75, 0.77, 0.8), 0.8), mat((0.2, 0.42, 0.7))
    elif v == 2:
        # Glossy epoxy with a light walkway along the walls.
        ch.append(plane("Floor", (0, 0, 0), size, mat((0.26, 0.34, 0.44), 0.6, 0.85)))
        walk = mat((0.62, 0.65, 0.68), 0.4, 0.6)
        ch += [box("WalkBack", (0, 0.003, hz - 0.6), (2 * hx, 0.006, 1.2), walk),
               box("WalkFront", (0, 0.003, -hz + 0.6), (2 * hx, 0.006, 1.2), walk),
               box("WalkLeft", (-hx + 0.6, 0.003, 0), (1.2, 0.006, 2 * hz - 2.4), walk),
               box("WalkRight", (hx - 0.6, 0.003, 0), (1.2, 0.006, 2 * hz - 2.4), walk)]
        ch += bay_lines((0.95, 0.95, 0.95))
        lift_plate, rails, console = mat((0.3, 0.32, 0.36), 0.8, 0.8), mat((0.95, 0.78, 0.1), 0.3), mat((0.8, 0.1, 0.1))
    else:
        # Terracotta tiles with light grout.
        ch.append(plane("Floor", (0, 0, 0), size, mat((0.66, 0.33, 0.22), 0.3, 0.5)))
        grout = mat((0.82, 0.78, 0.7))
        for i, x in enumerate(range(int(-hx) + 1, int(hx))):
            ch.append(box(f"GroutX{i}", (x, 0.002, 0), (0.03, 0.004, 2 * hz), grout))
        for i, z in enumerate(range(int(-hz) + 1, int(hz))):
            ch.append(box(f"GroutZ{i}", (0, 0.002, z), (2 * hx, 0.004, 0.03), grout))
        ch += bay_lines((0.12, 0.12, 0.14), 0.006)
        lift_plate, rails, console = mat((0.78, 0.12, 0.1), 0.5, 0.6), mat((0.86, 0.89, 0.94), 1.0), mat((0.15, 0.15, 0.17))
    if b == 1 or LIFT_HEIGHTS[v] == 0:
        ch.append(flush_lift(lift_plate, rails, console))
    else:
        ch.append(raised_lift(LIFT_HEIGHTS[v], lift_plate, console))
    return piece(f"W{b}_Podloga{v}", ch)


# ---------------------------------------------------------------- walls


def wall_boxes(b, upper, lower, lower_h, prefix="Wall"):
    """The four walls as an upper and a lower band."""
    r = ROOMS[b]
    hx, hz, h = r["hx"], r["hz"], r["h"]
    up_h = h - lower_h
    yu, yl = lower_h + up_h / 2, lower_h / 2
    return [
        box(prefix + "Back", (0, yu, hz), (2 * hx, up_h, 0.2), upper, shadows=False),
        box(prefix + "BackLow", (0, yl, hz - 0.02), (2 * hx, lower_h, 0.2), lower, shadows=False),
        box(prefix + "Front", (0, yu, -hz), (2 * hx, up_h, 0.2), upper, shadows=False),
        box(prefix + "FrontLow", (0, yl, -hz + 0.02), (2 * hx, lower_h, 0.2), lower, shadows=False),
        box(prefix + "Left", (-hx, yu, 0), (0.2, up_h, 2 * hz), upper, shadows=False),
        box(prefix + "LeftLow", (-hx + 0.02, yl, 0), (0.2, lower_h, 2 * hz), lower, shadows=False),
        box(prefix + "Right", (hx, yu, 0), (0.2, up_h, 2 * hz), upper, shadows=False),
        box(prefix + "RightLow", (hx - 0.02, yl, 0), (0.2, lower_h, 2 * hz), lower, shadows=False),
    ]


def office(b, frame, door):
    """The office window and door in the front wall."""
    hz = ROOMS[b]["hz"]
    x = 3.5 if b == 1 else 5.0
    return [box("OfficeWindowFrame", (x, 2.1, -hz + 0.11), (3.2, 1.5, 0.03), frame),
            box("OfficeWindow", (x, 2.1, -hz + 0.13), (3.0, 1.3, 0.02), GLASS),
            box("OfficeSill", (x, 1.33, -hz + 0.17), (3.3, 0.06, 0.12), frame),
            box("OfficeDoorFrame", (-x, 1.1, -hz + 0.11), (1.2, 2.2, 0.03), frame),
            box("OfficeDoor", (-x, 1.05, -hz + 0.13), (1.0, 2.1, 0.03), door),
            cyl("OfficeDoorKnob", (-x + 0.38, 1.05, -hz + 0.17), 0.04, 0.06, CHROME, rot=(90, 0, 0))]


def high_windows(b, frame):
    """A row of high windows in the side walls of the bigger building."""
    r = ROOMS[b]
    hx, h = r["hx"], r["h"]
    ch = []
    for i, z in enumerate((-4.5, -1.5, 1.5, 4.5)):
        for side, x, s in (("L", -hx + 0.11, 1), ("R", hx - 0.11, -1)):
            ch.append(box(f"Window{side}{i}Frame", (x, h - 1.2, z), (0.03, 1.0, 2.2), frame))
            ch.append(box(f"Window{side}{i}", (x + 0.02 * s, h - 1.2, z), (0.02, 0.85, 2.05), GLASS))
    return ch


def walls(b, v):
    r = ROOMS[b]
    hx, hz, h = r["hx"], r["hz"], r["h"]
    ch = []
    if v == 1:
        # Warm cream paint over a blue-grey skirting, an orange band round the room.
        ch += wall_boxes(b, mat((0.78, 0.76, 0.72)), mat((0.3, 0.34, 0.4)), 1.0)
        band = mat((0.95, 0.5, 0.12))
        ch += [box("BandBack", (0, 3.4, hz - 0.11), (2 * hx, 0.18, 0.02), band),
               box("BandLeft", (-hx + 0.11, 3.4, 0), (0.02, 0.18, 2 * hz), band),
               box("BandRight", (hx - 0.11, 3.4, 0), (0.02, 0.18, 2 * hz), band)]
        ch += office(b, DARK, mat((0.3, 0.45, 0.6)))
    elif v == 2:
        # Steel-clad hall: light grey panels on dark steel columns, white lower panels.
        ch += wall_boxes(b, mat((0.66, 0.7, 0.74), 0.3, 0.4), mat((0.9, 0.9, 0.88)), 1.4)
        col = mat((0.2, 0.24, 0.3), 0.5, 0.6)
        i = 0
        for x in range(int(-hx) + 2, int(hx) - 1, 4):
            if abs(x) < r["door"] / 2 + 0.4:
                continue
            ch.append(box(f"ColumnBack{i}", (x, h / 2, hz - 0.2), (0.3, h, 0.2), col))
            i += 1
        for z in range(int(-hz) + 2, int(hz) - 1, 4):
            ch.append(box(f"ColumnLeft{i}", (-hx + 0.2, h / 2, z), (0.2, h, 0.3), col))
            ch.append(box(f"ColumnRight{i}", (hx - 0.2, h / 2, z), (0.2, h, 0.3), col))
            i += 1
        for x in range(int(-hx) + 2, int(hx) - 1, 4):
            ch.append(box(f"ColumnFront{i}", (x, h / 2, -hz + 0.2), (0.3, h, 0.2), col))
            i += 1
        ch += office(b, col, mat((0.85, 0.2, 0.15)))
    else:
        # Red brick with white mortar courses over a white-tiled wainscot and a green band.
        ch += wall_boxes(b, mat((0.6, 0.27, 0.19), 0.05, 0.2), mat((0.92, 0.92, 0.9), 0.5, 0.7), 1.2)
        mortar = mat((0.85, 0.8, 0.74))
        y, i = 1.6, 0
        while y < h - 0.1:
            ch += [box(f"CourseBack{i}", (0, y, hz - 0.105), (2 * hx, 0.03, 0.01), mortar),
                   box(f"CourseFront{i}", (0, y, -hz + 0.105), (2 * hx, 0.03, 0.01), mortar),
                   box(f"CourseLeft{i}", (-hx + 0.105, y, 0), (0.01, 0.03, 2 * hz), mortar),
                   box(f"CourseRight{i}", (hx - 0.105, y, 0), (0.01, 0.03, 2 * hz), mortar)]
            y, i = y + 0.4, i + 1
        green = mat((0.1, 0.45, 0.3), 0.3)
        ch += [box("BandBack", (0, 1.25, hz - 0.13), (2 * hx, 0.1, 0.04), green),
               box("BandFront", (0, 1.25, -hz + 0.13), (2 * hx, 0.1, 0.04), green),
               box("BandLeft", (-hx + 0.13, 1.25, 0), (0.04, 0.1, 2 * hz), green),
               box("BandRight", (hx - 0.13, 1.25, 0), (0.04, 0.1, 2 * hz), green)]
        ch += office(b, mat((0.95, 0.95, 0.95)), mat((0.1, 0.4, 0.28)))
    if b == 2:
        ch += high_windows(b, DARK if v != 3 else mat((0.95, 0.95, 0.95)))
    return piece(f"W{b}_Sciana{v}", ch)


# ---------------------------------------------------------------- doors


def door(b, v):
    r = ROOMS[b]
    hz, w = r["hz"], r["door"]
    dh = 3.5 if b == 1 else 4.2
    z = hz - 0.15
    ch = []
    if v == 1:
        # Roller door: grey slats in a dark frame.
        slat = mat((0.7, 0.72, 0.75), 0.4)
        count = int(dh / 0.38)
        for i in range(count):
            ch.append(box(f"Slat{i}", (0, 0.2 + i * 0.38, 0), (w, 0.34, 0.08), slat))
        ch.append(box("Box", (0, dh + 0.2, -0.1), (w + 0.4, 0.45, 0.35), mat((0.55, 0.57, 0.6), 0.4)))
        frame = DARK
    elif v == 2:
        # Sectional door: white panels, a row of windows, hazard posts either side.
        panel = mat((0.93, 0.93, 0.92), 0.5, 0.6)
        rows = 4
        ph = dh / rows
        for i in range(rows):
            y = ph * (i + 0.5)
            if i == rows - 2:
                for k in range(4):
                    wx = -w / 2 + w / 8 + k * w / 4
                    ch.append(box(f"Window{k}", (wx, y, -0.045), (w / 4 - 0.3, ph * 0.55, 0.02), GLASS))
            ch.append(box(f"Panel{i}", (0, y, 0), (w, ph - 0.04, 0.08), panel))
            ch.append(box(f"Groove{i}", (0, ph * i + 0.01, -0.04), (w, 0.03, 0.01), mat((0.7, 0.7, 0.72))))
        hazard = [mat((0.95, 0.78, 0.1)), mat((0.1, 0.1, 0.1))]
        for side, x in (("L", -w / 2 - 0.45), ("R", w / 2 + 0.45)):
            for k in range(6):
                ch.append(cyl(f"Post{side}{k}", (x, 0.1 + k * 0.2, -0.4), 0.09, 0.2, hazard[k % 2], seg=16))
        frame = mat((0.2, 0.22, 0.25), 0.5)
    else:
        # Barn doors: dark green boards with white cross braces, a lamp above.
        wood = mat((0.1, 0.36, 0.24), 0.2, 0.4)
        brace = mat((0.92, 0.9, 0.85))
        half = w / 2
        ang = math.degrees(math.atan2(dh - 0.2, half - 0.2))
        diag = ((dh - 0.2) ** 2 + (half - 0.2) ** 2) ** 0.5
        for side, s in (("L", -1), ("R", 1)):
            cx = s * half / 2
            ch.append(box(f"Leaf{side}", (cx, dh / 2, 0), (half - 0.03, dh, 0.1), wood))
            for k in range(1, 6):
                ch.append(box(f"Board{side}{k}", (cx - half / 2 + k * half / 6, dh / 2, -0.052), (0.02, dh - 0.1, 0.01),
                              mat((0.06, 0.25, 0.16))))
            ch.append(box(f"BraceTop{side}", (cx, dh - 0.1, -0.07), (half - 0.05, 0.14, 0.04), brace))
            ch.append(box(f"BraceBottom{side}", (cx, 0.1, -0.07), (half - 0.05, 0.14, 0.04), brace))
            ch.append(box(f"BraceMid{side}", (cx, dh / 2, -0.07), (half - 0.05, 0.12, 0.04), brace))
            ch.append(box(f"BraceDiag{side}", (cx, dh / 2, -0.075), (diag * 0.98, 0.12, 0.03), brace,
                          rot=(0, 0, s * ang)))
            ch.append(cyl(f"Handle{side}", (-s * 0.15, dh / 2, -0.12), 0.025, 0.5, CHROME, seg=12))
        ch.append(cyl("LampShade", (0, dh + 0.45, -0.25), 0.22, 0.16, mat((0.1, 0.36, 0.24), 0.6), seg=20))
        ch.append(sphere("LampBulb", (0, dh + 0.34, -0.25), 0.1, LAMP))
        frame = mat((0.92, 0.9, 0.85))
    ch += [box("FrameL", (-w / 2 - 0.1, dh / 2 + 0.1, 0.02), (0.2, dh + 0.2, 0.14), frame),
           box("FrameR", (w / 2 + 0.1, dh / 2 + 0.1, 0.02), (0.2, dh + 0.2, 0.14), frame),
           box("FrameTop", (0, dh + 0.05 + (0.45 if v == 1 else 0.05), 0.02), (w + 0.4, 0.2, 0.14), frame)]
    return piece(f"W{b}_Brama{v}", [obj("Door", (0, 0, z), children=ch)])


# ---------------------------------------------------------------- ceilings


def ceiling(b, v):
    r = ROOMS[b]
    hx, hz, h = r["hx"], r["hz"], r["h"]
    ch = []
    if v == 1:
        # Plain slab with flat panel lamps.
        ch.append(box("Ceiling", (0, h, 0), (2 * hx, 0.2, 2 * hz), mat((0.55, 0.56, 0.58)), shadows=False))
        for i, x in enumerate(r["lamps"]):
            ch.append(box(f"Lamp{i}", (x, h - 0.15, 0.5), (0.5, 0.08, 2.2), LAMP, shadows=False))
            ch.append(box(f"LampFrame{i}", (x, h - 0.1, 0.5), (0.6, 0.04, 2.3), DARK, shadows=False))
    elif v == 2:
        # White deck on steel trusses, long tube lamps between them.
        ch.append(box("Ceiling", (0, h, 0), (2 * hx, 0.2, 2 * hz), mat((0.86, 0.87, 0.88)), shadows=False))
        beam = mat((0.22, 0.3, 0.42), 0.5, 0.5)
        zs = [z / 2 for z in range(int(-hz * 2) + 4, int(hz * 2) - 3, 6)]
        for i, z in enumerate(zs):
            ch.append(box(f"Truss{i}", (0, h - 0.3, z), (2 * hx, 0.4, 0.16), beam, shadows=False))
            ch.append(box(f"TrussFlange{i}", (0, h - 0.5, z), (2 * hx, 0.04, 0.3), beam, shadows=False))
        for i, x in enumerate(r["lamps"]):
            for k, dz in enumerate((-1.0, 2.0)):
                ch.append(cyl(f"Tube{i}_{k}", (x, h - 0.5, 0.5 + dz), 0.05, 2.4, LAMP, rot=(90, 0, 0), seg=10, shadows=False))
                ch.append(box(f"TubeHolder{i}_{k}", (x, h - 0.42, 0.5 + dz), (0.16, 0.06, 2.5), STEEL, shadows=False))
    else:
        # Wooden boards on dark beams, skylights and round pendant lamps.
        ch.append(box("Ceiling", (0, h, 0), (2 * hx, 0.2, 2 * hz), mat((0.6, 0.44, 0.28), 0.1, 0.3), shadows=False))
        beam = mat((0.3, 0.2, 0.12), 0.1, 0.3)
        i = 0
        x = -hx + 1.0
        while x < hx:
            ch.append(box(f"Beam{i}", (x, h - 0.18, 0), (0.22, 0.3, 2 * hz), beam, shadows=False))
            x, i = x + 2.0, i + 1
        sky = mat((0.8, 0.9, 1.0), emission=(0.6, 0.7, 0.85), unlit=True)
        for k, z in enumerate((-hz / 2, hz / 2)):
            ch.append(box(f"Skylight{k}", (0, h - 0.09, z), (2.4, 0.02, 1.6), sky, shadows=False))
            ch.append(box(f"SkylightFrame{k}", (0, h - 0.08, z), (2.6, 0.02, 1.8), DARK, shadows=False))
        shade = mat((0.85, 0.18, 0.12), 0.7, 0.7)
        for i, x in enumerate(r["lamps"]):
            for k, dz in enumerate((-1.0, 1.5)):
                cable = 1.0
                ch.append(box(f"Cable{i}_{k}", (x, h - cable / 2, 0.5 + dz), (0.015, cable, 0.015), DARK, shadows=False))
                ch.append(obj(f"Pendant{i}_{k}", (x, h - cable - 0.15, 0.5 + dz), None,
                              {"primitive": "cone", "radius": 0.3, "height": 0.28, "segments": 24}, shade, shadows=False))
                ch.append(sphere(f"Bulb{i}_{k}", (x, h - cable - 0.17, 0.5 + dz), 0.09, LAMP))
    return piece(f"W{b}_Sufit{v}", ch)


# ---------------------------------------------------------------- cabinets


def cabinets(b, v):
    r = ROOMS[b]
    hx = r["hx"]
    z0 = -1.9 if b == 1 else -2.6  # centre of the run along the right wall, clear of the tyre station
    ch = []
    if v == 1:
        # Open shelving with boxes.
        x = hx - 0.7
        wood = mat((0.55, 0.5, 0.42))
        post = mat((0.2, 0.4, 0.65), 0.4)
        for k in range(4):
            ch.append(box(f"Board{k}", (x, 0.3 + k * 0.8, z0), (0.8, 0.05, 3.0), wood))
        for k, (dx, dz) in enumerate(((0.35, -1.45), (-0.35, -1.45), (0.35, 1.45), (-0.35, 1.45))):
            ch.append(box(f"Post{k}", (x + dx, 1.5, z0 + dz), (0.06, 3.0, 0.06), post))
        colours = [(0.75, 0.55, 0.3), (0.85, 0.2, 0.15), (0.25, 0.5, 0.8), (0.3, 0.6, 0.3)]
        for k in range(4):
            for j in range(3):
                c = colours[(k + j) % 4]
                ch.append(box(f"Box{k}_{j}", (x, 0.5 + k * 0.8, z0 - 1.0 + j), (0.6, 0.35, 0.7), mat(c, 0.2)))
    elif v == 2:
        # Tall red lockers with a rolling tool chest.
        x = hx - 0.4
        red = mat((0.78, 0.1, 0.08), 0.6, 0.7)
        for k in range(5):
            z = z0 - 1.3 + k * 0.65
            ch.append(box(f"Locker{k}", (x, 1.0, z), (0.55, 2.0, 0.62), red))
            ch.append(box(f"LockerDoor{k}", (x - 0.28, 1.0, z), (0.02, 1.85, 0.54), mat((0.7, 0.08, 0.07), 0.6, 0.7)))
            ch.append(box(f"LockerHandle{k}", (x - 0.3, 1.0, z + 0.2), (0.03, 0.2, 0.03), CHROME))
            for s in range(3):
                ch.append(box(f"LockerVent{k}_{s}", (x - 0.295, 1.7 - s * 0.06, z), (0.005, 0.025, 0.3), DARK))
        chest = obj("ToolChest", (x - 1.6, 0, z0 + 1.7), (0, 90, 0), children=[
            box("Body", (0, 0.55, 0), (1.0, 0.9, 0.5), red),
            box("Top", (0, 1.02, 0), (1.04, 0.04, 0.54), DARK),
        ] + [box(f"Drawer{k}", (0, 0.25 + k * 0.18, -0.255), (0.92, 0.14, 0.02), mat((0.7, 0.08, 0.07), 0.6)) for k in range(5)]
          + [box(f"Pull{k}", (0, 0.25 + k * 0.18, -0.27), (0.5, 0.025, 0.02), CHROME) for k in range(5)]
          + [cyl(f"Caster{k}", (dx, 0.05, dz), 0.05, 0.04, RUBBER, rot=(0, 0, 90), seg=12)
             for k, (dx, dz) in enumerate(((-0.42, -0.18), (0.42, -0.18), (-0.42, 0.18), (0.42, 0.18)))])
        ch.append(chest)
    else:
        # Blue drawer cabinets with a steel worktop and wall cupboards above.
        x = hx - 0.4
        blue = mat((0.12, 0.3, 0.62), 0.6, 0.7)
        for k in range(4):
            z = z0 - 1.35 + k * 0.9
            ch.append(box(f"Cabinet{k}", (x, 0.45, z), (0.6, 0.9, 0.88), blue))
            for d in range(4):
                ch.append(box(f"Drawer{k}_{d}", (x - 0.305, 0.15 + d * 0.2, z), (0.01, 0.16, 0.8), mat((0.18, 0.38, 0.72), 0.6)))
                ch.append(box(f"Pull{k}_{d}", (x - 0.32, 0.15 + d * 0.2, z), (0.02, 0.025, 0.4), CHROME))
            ch.append(box(f"Cupboard{k}", (x + 0.1, 2.2, z), (0.4, 0.7, 0.86), blue))
            ch.append(box(f"CupboardDoor{k}", (x - 0.105, 2.2, z), (0.01, 0.64, 0.8), mat((0.18, 0.38, 0.72), 0.6)))
        ch.append(box("Worktop", (x, 0.93, z0), (0.66, 0.06, 3.62), STEEL))
        ch.append(box("Backsplash", (hx - 0.12, 1.35, z0), (0.02, 0.8, 3.62), mat((0.8, 0.82, 0.85), 0.6)))
        ch.append(box("StripLamp", (x + 0.05, 1.84, z0), (0.1, 0.04, 3.4), LAMP, shadows=False))
    return piece(f"W{b}_Szafy{v}", ch)


# ---------------------------------------------------------------- ventilation


def fan(name, pos, rot, housing, blades):
    return obj(name, pos, rot, children=[
        box("Housing", (0, 0, 0), (0.9, 0.9, 0.25), housing),
        torus("Ring", (0, 0, -0.13), 0.36, 0.03, STEEL, rot=(90, 0, 0)),
        cyl("Hub", (0, 0, -0.14), 0.07, 0.06, DARK, rot=(90, 0, 0), seg=12),
        box("BladeA", (0, 0, -0.14), (0.66, 0.12, 0.02), blades, rot=(0, 0, 20)),
        box("BladeB", (0, 0, -0.14), (0.66, 0.12, 0.02), blades, rot=(0, 0, 80)),
        box("BladeC", (0, 0, -0.14), (0.66, 0.12, 0.02), blades, rot=(0, 0, 140)),
        box("GrilleH", (0, 0, -0.16), (0.74, 0.02, 0.01), DARK),
        box("GrilleV", (0, 0, -0.16), (0.02, 0.74, 0.01), DARK),
    ])


def ventilation(b, v):
    r = ROOMS[b]
    hx, hz, h = r["hx"], r["hz"], r["h"]
    ch = []
    if v == 1:
        # Wall fans in grey housings.
        housing = mat((0.5, 0.52, 0.55), 0.4)
        ch.append(fan("FanLeft", (-hx + 0.22, h - 1.0, -hz / 2), (0, -90, 0), housing, STEEL))
        ch.append(fan("FanBack", (hx - 2.0, h - 1.0, hz - 0.22), (0, 180, 0), housing, STEEL))
        ch.append(fan("FanFront", (0, h - 1.0, -hz + 0.22), (0, 0, 0), housing, STEEL))
    elif v == 2:
        # A round galvanised duct under the ceiling with drop vents.
        duct = mat((0.8, 0.82, 0.85), 0.9, 0.8)
        z = -hz / 2 + 0.5
        ch.append(cyl("Duct", (0, h - 0.6, z), 0.3, 2 * hx - 0.4, duct, rot=(0, 0, 90), seg=24))
        for i, x in enumerate(range(int(-hx) + 2, int(hx) - 1, 3)):
            ch.append(torus(f"Seam{i}", (x + 1.5, h - 0.6, z), 0.3, 0.025, duct, rot=(0, 0, 90)))
            ch.append(cyl(f"Drop{i}", (x, h - 1.0, z), 0.14, 0.5, duct, seg=16))
            ch.append(obj(f"Diffuser{i}", (x, h - 1.3, z), (180, 0, 0),
                          {"primitive": "cone", "radius": 0.26, "height": 0.14, "segments": 20}, duct))
        ch.append(cyl("Riser", (hx - 0.5, (h - 0.6) / 2 + 0.5, z), 0.3, h - 0.9, duct, seg=24))
        ch.append(box("Unit", (hx - 0.6, 0.45, z), (0.9, 0.9, 1.2), mat((0.72, 0.74, 0.77), 0.5)))
    else:
        # Yellow square ducts and an exhaust hose reel over the lift.
        duct = mat((0.95, 0.72, 0.12), 0.5, 0.6)
        ch.append(box("DuctMain", (0, h - 0.55, hz - 1.2), (2 * hx - 0.6, 0.5, 0.6), duct))
        ch.append(box("DuctBranch", (-2.0, h - 0.55, hz / 2 - 0.9), (0.5, 0.4, hz - 0.6), duct))
        for i, x in enumerate(range(int(-hx) + 2, int(hx) - 1, 3)):
            ch.append(box(f"Grille{i}", (x, h - 0.805, hz - 1.2), (0.5, 0.01, 0.4), DARK))
        ch.append(cyl("Reel", (-2.0, h - 0.55, 1.0), 0.35, 0.3, mat((0.8, 0.1, 0.08), 0.5), rot=(0, 0, 90)))
        ch.append(cyl("Hose", (-2.0, h - 1.6, 1.15), 0.06, 1.9, RUBBER, seg=12))
        ch.append(obj("Nozzle", (-2.0, h - 2.6, 1.15), (180, 0, 0),
                      {"primitive": "cone", "radius": 0.14, "height": 0.2, "segments": 16}, duct))
    return piece(f"W{b}_Wentylacja{v}", ch)


# ---------------------------------------------------------------- decoration and markers


def tyre_stack(name, pos, count):
    return obj(name, pos, children=[torus(f"Tyre{k}", (0, 0.12 + k * 0.24, 0), 0.36, 0.12, RUBBER) for k in range(count)])


def drum(name, pos, colour):
    m = mat(colour, 0.5, 0.6)
    return obj(name, pos, children=[cyl("Body", (0, 0.45, 0), 0.3, 0.9, m),
                                    torus("Rib0", (0, 0.3, 0), 0.3, 0.015, m),
                                    torus("Rib1", (0, 0.6, 0), 0.3, 0.015, m),
                                    cyl("Cap", (0.12, 0.905, 0.1), 0.04, 0.02, DARK, seg=10)])


def pegboard(name, pos):
    board = mat((0.72, 0.58, 0.4))
    return obj(name, pos, children=[
        box("Board", (0, 0, 0), (0.04, 1.1, 2.6), board),
        box("Wrench1", (0.04, 0.2, -0.8), (0.02, 0.5, 0.05), CHROME),
        box("Wrench2", (0.04, 0.12, -0.5), (0.02, 0.42, 0.05), CHROME),
        box("Wrench3", (0.04, 0.05, -0.2), (0.02, 0.34, 0.05), CHROME),
        box("Handle", (0.04, -0.1, 0.4), (0.03, 0.45, 0.05), mat((0.55, 0.35, 0.2))),
        box("HammerHead", (0.05, 0.15, 0.4), (0.06, 0.08, 0.2), DARK),
        box("Saw", (0.04, 0.0, 0.9), (0.01, 0.15, 0.5), STEEL),
    ])


def compressor(name, pos, rot):
    red = mat((0.8, 0.12, 0.08), 0.6, 0.7)
    return obj(name, pos, rot, children=[
        cyl("Tank", (0, 0.35, 0), 0.25, 0.9, red, rot=(0, 0, 90)),
        box("Motor", (0, 0.7, 0), (0.4, 0.25, 0.3), DARK),
        cyl("Gauge", (0.2, 0.75, -0.16), 0.06, 0.02, mat((0.95, 0.95, 0.9)), rot=(90, 0, 0), seg=16),
        cyl("WheelL", (-0.35, 0.1, 0.2), 0.1, 0.06, RUBBER, rot=(90, 0, 0), seg=14),
        cyl("WheelR", (-0.35, 0.1, -0.2), 0.1, 0.06, RUBBER, rot=(90, 0, 0), seg=14),
    ])


def extinguisher(name, pos):
    return obj(name, pos, children=[cyl("Body", (0, 0, 0), 0.09, 0.5, mat((0.85, 0.08, 0.06), 0.7, 0.8), seg=16),
                                    cyl("Head", (0, 0.3, 0), 0.04, 0.1, DARK, seg=10)])


def poster(name, pos, rot, colours):
    return obj(name, pos, rot, children=[box("Sheet", (0, 0, 0), (0.9, 1.2, 0.01), mat((0.95, 0.93, 0.88)))] +
               [box(f"Stripe{k}", (0, 0.35 - k * 0.3, -0.01), (0.75, 0.2, 0.01), mat(c)) for k, c in enumerate(colours)])


def cone(name, pos):
    return obj(name, pos, children=[
        box("Base", (0, 0.015, 0), (0.36, 0.03, 0.36), mat((0.95, 0.4, 0.05))),
        obj("Body", (0, 0.3, 0), None, {"primitive": "cone", "radius": 0.14, "height": 0.56, "segments": 16},
            mat((0.95, 0.4, 0.05), 0.3)),
        cyl("Band", (0, 0.3, 0), 0.085, 0.08, mat((0.95, 0.95, 0.95)), seg=16)])


def details(b):
    r = ROOMS[b]
    hx, hz = r["hx"], r["hz"]
    ch = [pegboard("Pegboard", (-7.88 if b == 1 else -hx + 0.12, 2.0, -1.0)),
          tyre_stack("Tyres", (hx - 1.5, 0, hz - 2.2), 4),
          obj("TyreLeaning", (hx - 0.42, 0.47, hz - 3.4), (0, 0, 78),
              children=[torus("Tyre", (0, 0, 0), 0.36, 0.12, RUBBER)]),
          drum("OilDrum", (hx - 2.4, 0, hz - 1.0), (0.15, 0.35, 0.6)),
          drum("OilDrum2", (hx - 3.1, 0, hz - 0.9), (0.75, 0.13, 0.12)),
          compressor("Compressor", (-hx + 1.0, 0, -hz + 1.2), (0, 30, 0)),
          extinguisher("Extinguisher", (-hx + 0.25, 1.2, hz - 2.6)),
          poster("Poster", (0.8, 2.4, -hz + 0.12), (0, 0, 0), [(0.9, 0.3, 0.1), (0.2, 0.4, 0.75), (0.95, 0.75, 0.1)]),
          obj("Clock", (-1.5, 3.2, -hz + 0.12), (90, 0, 0), children=[
              cyl("Face", (0, 0, 0), 0.25, 0.04, mat((0.95, 0.95, 0.93)), seg=24),
              torus("Rim", (0, 0, 0), 0.25, 0.025, DARK),
              box("Hand", (0, -0.025, 0.06), (0.02, 0.01, 0.14), DARK)]),
          cone("Cone0", (2.6, 0, 2.4)),
          cone("Cone1", (-2.6, 0, 2.4))]
    if b == 2:
        ch += [tyre_stack("Tyres2", (hx - 2.4, 0, hz - 2.3), 5),
               tyre_stack("Tyres3", (-hx + 1.0, 0, hz - 1.0), 3),
               drum("OilDrum3", (-hx + 2.0, 0, hz - 0.8), (0.2, 0.55, 0.3)),
               poster("Poster2", (-5.0, 2.4, -hz + 0.12), (0, 0, 0), [(0.1, 0.5, 0.35), (0.85, 0.15, 0.1), (0.2, 0.2, 0.25)]),
               obj("Sofa", (-hx + 3.5, 0, -hz + 1.0), children=[
                   box("Seat", (0, 0.25, 0), (2.0, 0.3, 0.8), mat((0.55, 0.25, 0.15), 0.3)),
                   box("Back", (0, 0.65, -0.3), (2.0, 0.6, 0.2), mat((0.55, 0.25, 0.15), 0.3)),
                   box("ArmL", (-0.95, 0.4, 0), (0.15, 0.45, 0.8), mat((0.48, 0.2, 0.12), 0.3)),
                   box("ArmR", (0.95, 0.4, 0), (0.15, 0.45, 0.8), mat((0.48, 0.2, 0.12), 0.3))]),
               obj("Vending", (hx - 0.6, 0, -hz + 1.0), (0, -90, 0), children=[
                   box("Body", (0, 0.95, 0), (0.9, 1.9, 0.8), mat((0.15, 0.4, 0.8), 0.6)),
                   box("Front", (0, 1.15, -0.405), (0.7, 1.1, 0.01), mat((0.9, 0.95, 1.0), emission=(0.4, 0.45, 0.5)))])]
    return piece(f"W{b}_Detale1", ch)


def markers(b):
    m = MARKERS[b]
    return {"name": f"W{b}_Marker_poz", "children": [
        {"name": "Narzedzia_poz", "pos": vec(m["tools"])},
        {"name": "Wulkanizacja_poz", "pos": vec(m["tyres"]), "rot": [0, -90, 0]},
    ]}


def building(b):
    out = []
    for v in (1, 2, 3):
        out += [door(b, v), floor(b, v), walls(b, v), ceiling(b, v), cabinets(b, v), ventilation(b, v)]
    out += [details(b), markers(b)]
    return out
