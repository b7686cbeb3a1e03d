"""Icon pictures: badges, tiles, part pictures, avatars, bikes, buildings.

Every function here returns a Canvas and depends only on its arguments, so the
generator can render them in any order or in parallel.
"""
import math
import random

from . import glyphs as G
from . import palette as P
from .raster import (Canvas, Circle, Ellipse, Intersect, Linear, Ring, RoundRect, Solid, Subtract,
                     Union, Polygon, Capsule, hex_colour, shade, vertical)

SIZE = 128

BADGE_COLOURS = {
    "orange": P.ORANGE, "green": P.GREEN, "gold": P.GOLD, "red": P.RED, "blue": P.BLUE,
    "purple": P.PURPLE, "teal": P.TEAL, "grey": P.GREY, "slate": P.SLATE, "pink": P.PINK,
    "bronze": P.BRONZE, "silver": P.SILVER, "golden": P.GOLDEN,
}


def _stamp(c, shape, paint=P.WHITE, shadow=0.25, dy=2):
    """Fills shape with a small drop shadow; the shape is rasterised once."""
    m = Canvas(c.w, c.h)
    m.fill(shape, Solid(paint) if isinstance(paint, tuple) else paint)
    box = shape.bbox()
    box = (box[0] - 2, box[1] - 2, box[2] + 2, box[3] + 2)
    if shadow:
        sh = m.copy()
        sh.tint_alpha_only(P.BLACK)
        c.draw(sh, 0, int(round(dy)), shadow, box)
    c.draw(m, box=box)


def _glyph(c, glyph, cx, cy, size, colour=P.WHITE, shadow=0.25):
    shape = getattr(G, glyph)(G.Box(cx, cy, size))
    _stamp(c, shape, colour, shadow, size * 0.035)


def _disc(c, cx, cy, r, colours, rim=True):
    top, bottom = colours
    disc = Circle(cx, cy, r)
    c.shadow(disc, 0, r * 0.07, r * 0.08, 0.35)
    c.fill(disc, vertical(cy - r, cy + r, top, bottom))
    if rim:
        c.fill(Ring(cx, cy, r - r * 0.06, r), Solid(shade(bottom, -0.25)), 0.35)
    c.fill(Intersect(Ellipse(cx, cy - r * 0.42, r * 0.78, r * 0.5), Circle(cx, cy, r * 0.94)),
           Solid(P.WHITE), 0.16)
    return c


def _tile(c, x, y, w, h, radius, colours):
    top, bottom = colours
    t = RoundRect(x, y, w, h, radius)
    c.shadow(t, 0, h * 0.035, h * 0.045, 0.35)
    c.fill(t, vertical(y, y + h, top, bottom))
    inner = RoundRect(x + 3, y + 3, w - 6, h - 6, radius - 3)
    c.fill(Subtract(t, inner), Solid(shade(bottom, -0.3)), 0.3)
    c.fill(Intersect(RoundRect(x + 3, y + 3, w - 6, h * 0.46, radius - 3), t), Solid(P.WHITE), 0.12)
    return c


def badge(glyph, colour):
    """A round coloured badge with a white pictogram: menu and counter icons."""
    c = _cached(("disc", colour), lambda: _disc(Canvas(SIZE, SIZE), 64, 61, 56, BADGE_COLOURS[colour]))
    _glyph(c, glyph, 64, 61, 66)
    return c


def tile(glyph, colour, size=SIZE):
    """A rounded square coloured tile with a white pictogram."""
    m = size * 0.06
    c = _cached(("tile", colour, size), lambda: _tile(Canvas(size, size), m, m, size - 2 * m,
                                                       size - 2 * m - size * 0.03, size * 0.2, BADGE_COLOURS[colour]))
    _glyph(c, glyph, size / 2, size / 2 - size * 0.015, size * 0.56)
    return c


def grey(canvas):
    """The grey, faded copy of a picture: things not owned or locked."""
    return canvas.desaturated(0.9, 0.1, 0.85)


def disabled(inner_fn, *args):
    return grey(globals()[inner_fn](*args))


_backgrounds = {}


def _cached(key, draw):
    """A fresh copy of a background drawn once per process."""
    c = _backgrounds.get(key)
    if c is None:
        c = _backgrounds[key] = draw()
    return c.copy()


# ---------------------------------------------------------------- part pictures

PART_GLYPHS = [
    ("RuryDolotowe", "intake_pipes"), ("PrzewodyPaliwowe", "fuel_lines"), ("Opona", "tread"), ("Kolo", "tread"),
    ("Tarcza", "brake_disc"), ("tarcza", "brake_disc"), ("Szczeki", "brake_pads"),
    ("Tlokhamulcowy", "caliper"), ("PrzeniesienieNapedu", "chain_drive"), ("Amor", "shock"),
    ("Wahacz", "swing_arm"), ("DrazekKierowniczy", "steering_bar"), ("Pasek", "belt"), ("Rolki", "belt"),
    ("Swiatla", "headlight"), ("Tlumik", "exhaust"), ("Rura", "pipe"), ("Rury", "pipe"),
    ("Katalizator", "catalyst"), ("PompaPaliwa", "fuel_pump"), ("Zbiornik", "fuel_tank"),
    ("Chlodnica", "radiator"), ("Gaznik", "carburettor"), ("FiltrOleju", "oil_filter"),
    ("FiltrPowietrza", "air_filter"), ("Glowica", "cylinder_head"), ("PokrywaZaworow", "valve_cover"),
    ("PokrywaSprzegla", "clutch_cover"), ("Wtrysk", "injector"), ("Kolektor", "manifold"),
    ("Akumulator", "battery"), ("Rozrusznik", "starter_motor"), ("Alternator", "alternator"),
    ("Kable", "cables"), ("Cewka", "coil"), ("Przeplywomierz", "flow_meter"), ("MiskaOlejowa", "oil_pan"),
    ("Skrzynia", "gearbox"), ("Rozrzad", "timing"), ("LinkaWysprzeglika", "clutch_cable"),
    ("Szyba", "windscreen"), ("Komputer", "chip"), ("Klimatyzator", "ac_unit"), ("Pas", "belt"),
    ("Pokrywa", "valve_cover"),
]

GROUP_COLOURS = {"K": "blue", "S": "orange", "P": "teal", "R": "gold", "O": "purple", "W": "pink", "C": "slate"}


def part_style(name):
    """(glyph, colour, premium, variant) for a part picture name."""
    glyph = None
    for key, g in PART_GLYPHS:
        if key in name:
            glyph = g
            break
    if glyph is None:
        raise ValueError("no pictogram for part picture " + name)
    pieces = name.split("_")
    group = pieces[1][0] if len(pieces) > 2 and pieces[1] else "C"
    colour = GROUP_COLOURS.get(group, "slate")
    if "Komputer" in name:
        colour = "purple"
    elif "Klimatyzator" in name:
        colour = "teal"
    premium = any(k in name for k in ("KORVEX", "PREMIUM", "PERMIUM"))
    variant = 0
    if glyph == "headlight":
        digits = [ch for ch in name.split("Swiatla")[-1] if ch.isdigit()]
        n = int(digits[0]) if digits else 1
        glyph = "headlight" if n <= 2 else "indicator"
        variant = n
    return glyph, colour, premium, variant


def part_picture(glyph, colour, premium, variant):
    def back():
        c = _tile(Canvas(SIZE, SIZE), 8, 8, 112, 108, 26, BADGE_COLOURS[colour])
        if premium:
            c.fill(Subtract(RoundRect(8, 8, 112, 108, 26), RoundRect(13, 13, 102, 98, 21)),
                   Linear((8, 8), (120, 116), [P.GOLDEN[0], P.GOLDEN[1], P.GOLDEN[0]]))
        return c
    c = _cached(("part", colour, premium), back)
    box = G.Box(64, 62, 72)
    if glyph == "headlight":
        shape = G.headlight(box, variant)
    else:
        shape = getattr(G, glyph)(box)
    _stamp(c, shape, P.WHITE, 0.25, 2.5)
    if premium:
        s = G.Box(102, 24, 34).star(50, 52, 46, 21).grown(1.0)
        c.fill(s.moved(0, 1.5), Solid(P.BLACK), 0.3, 1.5)
        c.fill(s, vertical(8, 40, P.GOLDEN[0], P.GOLDEN[1]))
        c.fill(Subtract(s, s.grown(-2.2)), Solid(shade(P.GOLDEN[1], -0.35)), 0.8)
    return c


# ---------------------------------------------------------------- avatars

SKIN = [hex_colour(x) for x in ("f3d2b5", "e8b98f", "d19a6a", "a8714a", "7a4e32", "f6dcc8")]
HAIR = [hex_colour(x) for x in ("2b2220", "5a3a22", "8c5a2b", "d9a441", "b8b8b8", "a33a1f", "1c1c28")]
SHIRT = [hex_colour(x) for x in ("3b82f6", "ef4444", "22c55e", "f59e0b", "8b5cf6", "14b8a6", "ec4899", "64748b")]
BACK = ["blue", "teal", "purple", "orange", "green", "pink", "slate", "gold", "red"]


def avatar(index, bidder=False):
    rnd = random.Random(1000 + index * 7919 + (500 if bidder else 0))
    back = BADGE_COLOURS["slate" if bidder else BACK[index % len(BACK)]]
    c = _cached(("avatar", back), lambda: _disc(Canvas(SIZE, SIZE), 64, 62, 58, back, rim=True))
    clip = Circle(64, 62, 55)
    skin = SKIN[rnd.randrange(len(SKIN))]
    hair = HAIR[rnd.randrange(len(HAIR))]
    shirt = SHIRT[rnd.randrange(len(SHIRT))]
    style = rnd.randrange(5)
    # shoulders
    body = Intersect(Ellipse(64, 124, 46, 34), clip)
    if bidder:
        suit = [hex_colour("2d3440"), hex_colour("3c2f2a"), hex_colour("1f3350"), hex_colour("4a4f57")][index % 4]
        c.fill(body, vertical(90, 124, shade(suit, 0.1), suit))
        collar = Intersect(Polygon([(48, 92), (64, 118), (80, 92)]), clip)
        c.fill(collar, Solid(P.WHITE))
        tie = [hex_colour("d23a3a"), hex_colour("e3a21a"), hex_colour("2f8fd8"), hex_colour("3bb273")][(index + 1) % 4]
        c.fill(Polygon([(60, 96), (68, 96), (70, 114), (64, 122), (58, 114)]), Solid(tie))
    else:
        c.fill(body, vertical(90, 124, shade(shirt, 0.15), shade(shirt, -0.1)))
        c.fill(Intersect(Ellipse(64, 93, 13, 7), clip), Solid(shade(skin, -0.12)))
    # neck and head
    c.fill(RoundRect(55, 74, 18, 22, 7), Solid(shade(skin, -0.15)))
    head = Ellipse(64, 58, 25, 29)
    ears = Union(Circle(39, 60, 6), Circle(89, 60, 6))
    c.fill(ears, Solid(shade(skin, -0.08)))
    c.fill(head, vertical(30, 88, shade(skin, 0.05), shade(skin, -0.05)))
    # hair
    if style == 0:      # short
        c.fill(Intersect(Ellipse(64, 46, 27, 22), Subtract(RoundRect(30, 20, 68, 28, 0), Ellipse(64, 58, 22, 16))),
               Solid(hair))
        c.fill(Intersect(Ellipse(64, 42, 26, 16), RoundRect(30, 20, 68, 26, 0)), Solid(hair))
    elif style == 1:    # long
        c.fill(Intersect(Union(Ellipse(64, 50, 30, 26), RoundRect(34, 48, 60, 40, 14)), clip) - Ellipse(64, 64, 22, 24),
               Solid(hair))
        c.fill(Intersect(Ellipse(64, 42, 26, 16), RoundRect(30, 20, 68, 26, 0)), Solid(hair))
    elif style == 2:    # cap
        cap = [hex_colour("e8641c"), hex_colour("2767d6"), hex_colour("2e9f3e"), hex_colour("c92f2a")][index % 4]
        c.fill(Intersect(Ellipse(64, 44, 27, 20), RoundRect(30, 20, 68, 26, 0)), Solid(cap))
        c.fill(RoundRect(58, 38, 40, 8, 4), Solid(shade(cap, -0.2)))
    elif style == 3:    # bald with beard
        c.fill(Intersect(Ellipse(64, 70, 25, 20), RoundRect(30, 66, 68, 30, 0)) - Ellipse(64, 72, 9, 5),
               Solid(hair))
    else:               # curly
        for i in range(7):
            a = math.radians(180 + i * 30)
            c.fill(Circle(64 + math.cos(a) * 22, 46 + math.sin(a) * 16, 10), Solid(hair))
    # face
    eye_y = 58
    for ex in (54, 74):
        c.fill(Circle(ex, eye_y, 3.6), Solid(hex_colour("2a2a33")))
        c.fill(Circle(ex + 1.2, eye_y - 1.2, 1.1), Solid(P.WHITE), 0.9)
    brow = shade(hair, 0.0)
    c.fill(Union(Capsule(49, 50, 58, 49, 1.6), Capsule(70, 49, 79, 50, 1.6)), Solid(brow), 0.85)
    mouth_kind = rnd.randrange(3)
    if mouth_kind == 0:
        c.fill(G.Box(64, 72, 20).arc(50, 30, 30, 10, 30, 150), Solid(hex_colour("7a2f2a")))
    elif mouth_kind == 1:
        c.fill(Intersect(Ellipse(64, 71, 8, 6), RoundRect(50, 71, 28, 10, 0)), Solid(hex_colour("7a2f2a")))
    else:
        c.fill(Capsule(58, 73, 70, 73, 1.8), Solid(hex_colour("7a2f2a")))
    c.fill(Union(Circle(48, 68, 4.5), Circle(80, 68, 4.5)), Solid(hex_colour("ff7a7a")), 0.18)
    if bidder:
        if index % 2 == 1:   # sunglasses
            glasses = Union(RoundRect(45, 53, 17, 10, 4), RoundRect(66, 53, 17, 10, 4), Capsule(60, 56, 68, 56, 1.5))
            c.fill(glasses, Solid(hex_colour("15181d")))
        if index >= 3:       # hat
            c.fill(RoundRect(36, 36, 56, 6, 3), Solid(hex_colour("1d2128")))
            c.fill(RoundRect(44, 16, 40, 24, 8), Solid(hex_colour("1d2128")))
            c.fill(RoundRect(44, 32, 40, 5, 0), Solid(hex_colour("8a2f2f")))
    elif rnd.randrange(4) == 0:
        glasses = Union(G.Box(54, 58, 20).ring(50, 50, 30, 38), G.Box(74, 58, 20).ring(50, 50, 30, 38),
                        Capsule(61, 57, 67, 57, 1.0))
        c.fill(glasses, Solid(hex_colour("222831")))
    return c


# ---------------------------------------------------------------- tools, buildings, statistics

TIER = ["bronze", "silver", "golden"]


def tool_card(kind, tier):
    c = _cached(("tool", tier), lambda: _tile(Canvas(SIZE, SIZE), 8, 8, 112, 108, 26, BADGE_COLOURS[TIER[tier]]))
    shape = (G.toolbox if kind == "Toolbox" else G.tyre_machine)(G.Box(64, 60, 74))
    _stamp(c, shape, hex_colour("2a3443"), 0.25, 2.5)
    for i in range(tier + 1):
        s = G.Box(64 + (i - tier / 2.0) * 22, 104, 20).star(50, 52, 48, 22)
        c.fill(s, Solid(P.WHITE))
    return c


def building_picture(kind, size=SIZE):
    c = Canvas(size, size)
    k = size / 128.0
    colours = (hex_colour("7cc4ff"), hex_colour("3a7fd0")) if kind == 1 else (hex_colour("ffc27a"), hex_colour("d0702a"))
    _tile(c, 8 * k, 8 * k, 112 * k, 108 * k, 26 * k, colours)
    shape = G.building(G.Box(64 * k, 62 * k, 84 * k), kind)
    _stamp(c, shape, P.WHITE, 0.25, 2.5 * k)
    return c


ELEMENT_GLYPHS = {"Door": "door_glyph", "Floor": "floor_glyph", "Wall": "wall_glyph", "Ceiling": "ceiling_glyph",
                  "Cabinets": "cabinet_glyph", "Ventilation": "ventilation_glyph"}


def element_picture(building, group, variant):
    base = BADGE_COLOURS[["slate", "teal", "purple"][variant]]
    if building == 2:
        base = (shade(base[0], 0.1), shade(base[1], -0.1))
    c = _cached(("element", building, variant), lambda: _tile(Canvas(SIZE, SIZE), 8, 8, 112, 108, 26, base))
    shape = getattr(G, ELEMENT_GLYPHS[group])(G.Box(64, 56, 66), variant)
    _stamp(c, shape, P.WHITE, 0.25, 2.5)
    for i in range(3):
        on = i <= variant
        c.fill(Circle(64 + (i - 1) * 16, 102, 5), Solid(P.GOLD[0] if on else P.WHITE), 1.0 if on else 0.3)
    return c


STAT_STYLE = {
    "Highscore": ("flag", "green"), "WorkshopRank": ("crown", "gold"), "Tasks": ("clipboard", "teal"),
    "Cash": ("banknote", "green"), "Coins": ("coin", "gold"), "PlayerPoints": ("points", "purple"),
    "Services": ("workshop", "orange"), "Auction": ("gavel", "purple"), "Replaced": ("swap", "blue"),
    "Repaired": ("hammer", "orange"), "Vulcanized": ("tread", "blue"), "ComputerRepaired": ("chip", "purple"),
    "AirRepaired": ("spray", "teal"), "RollsRepaired": ("belt", "teal"),
}


def statistic(name):
    if name.startswith("ServicesCar"):
        glyph, colour = "bike_glyph", ["red", "blue", "orange", "slate", "green", "teal", "pink", "purple"][
            (int(name[len("ServicesCar"):]) - 1) % 8]
    else:
        glyph, colour = STAT_STYLE[name]
    def medal():
        # a gold ring around a coloured disc
        c = Canvas(SIZE, SIZE)
        c.shadow(Circle(64, 62, 58), 0, 4, 5, 0.35)
        c.fill(Circle(64, 62, 58), Linear((20, 8), (108, 120), [P.GOLDEN[0], P.GOLDEN[1], P.GOLDEN[0]]))
        _disc(c, 64, 62, 48, BADGE_COLOURS[colour], rim=False)
        c.fill(Ring(64, 62, 47, 49), Solid(shade(P.GOLDEN[1], -0.3)), 0.5)
        return c
    c = _cached(("medal", colour), medal)
    box = G.Box(64, 62, 56)
    if glyph == "bike_glyph":
        shape = G.bike_glyph(box, 50, 44, 96)
        n = name[len("ServicesCar"):]
        shape = Union(shape, G.number(box, n, 50, 84, 22, 7))
    else:
        shape = getattr(G, glyph)(box)
    _stamp(c, shape, P.WHITE, 0.25, 2)
    return c


# ---------------------------------------------------------------- big buttons (card backgrounds)

def card(style):
    """Card backgrounds, nine-sliced by the interface: 160 x 160, border 44."""
    c = Canvas(160, 160)
    if style == "simple":
        r = RoundRect(6, 6, 148, 148, 30)
        c.fill(r, Solid(P.WHITE), 0.10)
        c.fill(Subtract(r, RoundRect(8, 8, 144, 144, 28)), Solid(P.WHITE), 0.22)
        return c
    pressed = style.endswith("Pressed")
    disabled_ = style.startswith("Disabled")
    if disabled_:
        top, bottom = hex_colour("59626e"), hex_colour("3d444e")
    else:
        top, bottom = hex_colour("ffffff"), hex_colour("d9e1ea")
    if pressed:
        top, bottom = shade(top, -0.12), shade(bottom, -0.12)
    dy = 4 if pressed else 0
    outer = RoundRect(6, 6 + dy, 148, 142 - dy, 30)
    if not pressed:
        c.fill(RoundRect(6, 12, 148, 142, 30), Solid(shade(bottom, -0.35)))
    c.shadow(outer, 0, 3, 4, 0.3)
    c.fill(outer, vertical(6 + dy, 148, top, bottom))
    c.fill(Subtract(outer, RoundRect(9, 9 + dy, 142, 136 - dy, 27)), Solid(P.WHITE if not disabled_ else P.BLACK), 0.25)
    return c
