"""Roadside scenery pieces and the boats on the lake.

A piece stands on the right of the road (its origin at the spawn point, +z away from the road,
about 80 m long around its origin); on the left the game turns it round. Variants are its
children: a "90" variant is compact and may be turned any way, a "2" variant is long (the
next spawn waits one interval more), and pieces named "Industri" are mirrored along the road.
What lights up at night (lit windows, the pools of lamp light) is a child "night lights" of its
variant, which the game shows only under a look with the street lights on."""
import math
import random

from ..bikes.geom import Mesh
from .common import add_to, obj, renderer
from .materials import M
from .shapes import ball, blk, boxu, cone_y, cyl_y, face, plane_y, prism, wall_x

ORDER = ["Bark", "Birch", "Leaves", "LeavesLight", "LeavesDark", "LeavesAutumn", "Hay", "Wood", "WoodLight",
         "WallWhite", "WallBrick", "WallYellow", "WallGrey", "Plaster", "BarnRed", "Door", "RoofRed", "RoofGrey",
         "RoofBrown", "Silo", "Cladding", "CladdingBlue", "Brick", "ConcreteGrey", "LampPost", "LampGlass",
         "SignGreen", "SignWhite", "Paint_Red", "Paint_Blue", "Paint_Yellow", "Paint_White", "Paint_Green",
         "Paint_Orange", "Paint_Teal", "Wheat", "Plough",
         "Crop", "Grass", "Steel", "SteelDark", "Hull", "HullBlue", "Sail", "Deck"]
NIGHT_ORDER = ["WindowLit", "LightPool"]

# What the variant being drawn shows at night; filled by the drawing helpers.
_night = {}


# ---------------------------------------------------------------- pieces of pieces

def tree(p, x, z, h, kind, rnd):
    if kind == "oak":
        add_to(p, "Bark", cyl_y((x, 0, z), 0.22 * h / 6, h * 0.45, 7))
        leaves = rnd.choice(["Leaves", "LeavesLight", "LeavesDark"])
        for dx, dy, dz, r in ((0, 0.62, 0, 0.3), (0.18, 0.5, 0.12, 0.22), (-0.16, 0.52, -0.1, 0.22),
                              (0.05, 0.78, -0.05, 0.2)):
            add_to(p, leaves, ball((x + dx * h, dy * h, z + dz * h), r * h, 9, 6))
    elif kind == "birch":
        add_to(p, "Birch", cyl_y((x, 0, z), 0.12 * h / 6, h * 0.7, 6))
        add_to(p, "LeavesLight" if rnd.random() < 0.7 else "LeavesAutumn",
               ball((x, h * 0.72, z), h * 0.2, 8, 6), ball((x + 0.1 * h, h * 0.55, z), h * 0.14, 8, 5))
    else:  # pine
        add_to(p, "Bark", cyl_y((x, 0, z), 0.16 * h / 6, h * 0.3, 6))
        for i, (y, r) in enumerate(((0.22, 0.3), (0.45, 0.23), (0.66, 0.16))):
            add_to(p, "LeavesDark", cone_y((x, y * h, z), r * h, h * 0.38, 9))


def bush(p, x, z, r, mat="Leaves"):
    add_to(p, mat, ball((x, r * 0.6, z), r, 8, 5))


def fence(p, x0, x1, z, mat="Wood", step=2.5, h=1.1):
    n = max(1, int(abs(x1 - x0) / step))
    for i in range(n + 1):
        x = x0 + (x1 - x0) * i / n
        add_to(p, mat, blk((0.12, h, 0.12), (x, h / 2, z)))
    for y in (h * 0.45, h * 0.85):
        add_to(p, mat, blk((abs(x1 - x0), 0.08, 0.05), ((x0 + x1) / 2, y, z)))


def gable_house(p, x, z, w, d, h, wall, roof, roof_h=None):
    """A house of w along the road, d deep, walls h high, with a gable roof along x."""
    roof_h = roof_h or d * 0.45
    add_to(p, wall, boxu((w, h, d), (x, h / 2, z + d / 2), (5.0, 3.0)))
    add_to(p, roof, prism([(-d / 2 - 0.4, h - 0.1), (d / 2 + 0.4, h - 0.1), (0, h + roof_h)], x - w / 2 - 0.3,
                          x + w / 2 + 0.3).moved((0, 0, 0), ((0, 0, 1), (0, 1, 0), (-1, 0, 0))).moved((0, 0, z + d / 2)))
    # gable ends
    for s in (-1, 1):
        m = Mesh()
        face(m, [(x + s * w / 2, h, z), (x + s * w / 2, h, z + d), (x + s * w / 2, h + roof_h - 0.2, z + d / 2)],
             (float(s), 0.0, 0.0))
        add_to(p, "Plaster", m)
    add_to(p, "Door", blk((1.1, 2.1, 0.1), (x, 1.05, z - 0.03)))
    lit_windows(x, z, w, h)


def lit_windows(x, z, w, h, tile=(5.0, 3.0)):
    """Night glass over some of the facade's windows, where the wall texture draws them: two a
    tile wide (from the wall's +x edge), one a storey high; none over the door."""
    rnd = random.Random(hash_name(f"{x:.1f},{z:.1f},{w:.1f}"))
    right = x + w / 2
    for j in range(int(h / tile[1] + 1e-6)):
        y0, y1 = (j + 0.3) * tile[1], (j + 0.7) * tile[1]
        if y1 > h - 0.2:
            break
        i = 0
        while True:
            done = False
            for f0, f1 in ((0.14, 0.36), (0.64, 0.86)):
                x0, x1 = right - (i + f1) * tile[0], right - (i + f0) * tile[0]
                if x0 < x - w / 2:
                    done = True
                    break
                if j == 0 and x1 > x - 0.8 and x0 < x + 0.8:
                    continue
                if rnd.random() < 0.65:
                    add_to(_night, "WindowLit", wall_x(x0, x1, y0, y1, z - 0.02, -1))
            if done:
                break
            i += 1


def lamp_post(p, x, z, h=7.0, arm=1.8):
    add_to(p, "LampPost", cyl_y((x, 0, z), 0.1, h, 8), cyl_y((x, 0, z), 0.18, 0.6, 8))
    add_to(p, "LampPost", blk((0.12, 0.12, arm), (x, h - 0.05, z - arm / 2)))
    add_to(p, "LampPost", blk((0.5, 0.2, 0.9), (x, h - 0.08, z - arm)))
    add_to(p, "LampGlass", blk((0.4, 0.06, 0.75), (x, h - 0.2, z - arm)))
    r = h * 0.75
    add_to(_night, "LightPool", plane_y(x - r, x + r, z - arm - r, z - arm + r, 0.17))


def field(p, x0, x1, z0, z1, crop):
    m = plane_y(x0, x1, z0, z1, 0.03, (x1 - x0) / 8.0, (z1 - z0) / 8.0)
    add_to(p, crop, m)


# ---------------------------------------------------------------- the pieces

def backdrop(p, rnd, kinds=("oak", "birch", "pine"), z0=16.0, z1=34.0, n=5):
    """Trees further off, so that a piece fills its stretch of roadside."""
    for i in range(n):
        x = -42 + (84.0 / n) * (i + 0.5) + rnd.uniform(-5, 5)
        tree(p, x, rnd.uniform(z0, z1), rnd.uniform(8, 12), rnd.choice(kinds), rnd)


def v_oaks(p, rnd):
    for i in range(7):
        x = -36 + i * 12 + rnd.uniform(-2, 2)
        tree(p, x, rnd.uniform(3, 9), rnd.uniform(7, 10), "oak", rnd)
    for i in range(6):
        bush(p, -30 + i * 12 + rnd.uniform(-2, 2), rnd.uniform(1.5, 3), rnd.uniform(0.8, 1.3))


def v_birches(p, rnd):
    for i in range(10):
        tree(p, -38 + i * 8.5 + rnd.uniform(-1.5, 1.5), rnd.uniform(2.5, 10), rnd.uniform(8, 11), "birch", rnd)


def v_pines(p, rnd):
    for i in range(12):
        tree(p, -40 + i * 7 + rnd.uniform(-1, 1), 3 + (i % 3) * 4 + rnd.uniform(-1, 1), rnd.uniform(8, 13), "pine", rnd)


# "90" variants turn about their origin, 13 m from the road's middle: they stay within 2.5 m of it.

def v_tree90(p, rnd):
    tree(p, 0, 0, 11, "oak", rnd)
    for a in range(5):
        ang = a * 1.3
        bush(p, 1.8 * math.cos(ang), 1.8 * math.sin(ang), 0.7)


def v_field(crop):
    def draw(p, rnd):
        field(p, -38, 38, 2, 60, crop)
        fence(p, -38, 38, 1.2)
        tree(p, 30, 64, 9, "oak", rnd)
        bush(p, -35, 62, 1.5)
    return draw


def v_field_long(p, rnd):
    field(p, -80, 80, 2, 70, "Crop")
    fence(p, -80, 80, 1.2)
    for i in range(6):
        x = -60 + i * 24
        add_to(p, "Hay", cyl_y((x, 0, 20 + (i % 2) * 10), 0.8, 1.4, 10))
    tree(p, 70, 75, 10, "oak", rnd)


def v_farmhouse(p, rnd):
    gable_house(p, -14, 6, 10, 8, 3.2, "WallWhite", "RoofRed")
    add_to(p, "BarnRed", blk((14, 5, 10), (14, 2.5, 14)))
    add_to(p, "RoofGrey", prism([(-5.6, 5), (5.6, 5), (0, 8)], 6.8, 21.2).moved((0, 0, 0), ((0, 0, 1), (0, 1, 0), (-1, 0, 0))).moved((0, 0, 14)))
    add_to(p, "Door", blk((4, 3.6, 0.1), (14, 1.8, 8.96)))
    fence(p, -30, 30, 1.2)
    tree(p, -28, 10, 9, "oak", rnd)
    tree(p, 30, 6, 8, "oak", rnd)


def v_barn(p, rnd):
    add_to(p, "BarnRed", blk((18, 6, 11), (-6, 3, 12)))
    add_to(p, "RoofBrown", prism([(-6.1, 6), (6.1, 6), (0, 9.5)], -15.6, 3.6).moved((0, 0, 0), ((0, 0, 1), (0, 1, 0), (-1, 0, 0))).moved((0, 0, 12)))
    add_to(p, "Silo", cyl_y((10, 0, 12), 3, 12, 16))
    add_to(p, "RoofGrey", cone_y((10, 12, 12), 3.2, 2.2, 16))
    for i in range(4):
        add_to(p, "Hay", cyl_y((22 + (i % 2) * 3, 0, 4 + i * 2.5), 0.8, 1.4, 10))
    fence(p, -20, 34, 1.2)


def v_haystacks90(p, rnd):
    for a in range(5):
        ang = a * 2 * math.pi / 5
        add_to(p, "Hay", cyl_y((1.5 * math.cos(ang), 0, 1.5 * math.sin(ang)), 0.7, 1.3, 10))
    add_to(p, "Hay", cyl_y((0, 1.3, 0), 0.7, 1.3, 10))


def v_houses(colours):
    def draw(p, rnd):
        for i, (wall, roof) in enumerate(colours):
            x = -27 + i * 27
            gable_house(p, x, 5, 11, 8, 5.8, wall, roof)
            fence(p, x - 8, x + 8, 1.5, "WoodLight", 1.6, 0.9)
            bush(p, x + 7, 3, 1.0, "LeavesLight")
            tree(p, x - 9, 10, 8, "oak", rnd)
    return draw


def v_terrace(p, rnd):
    walls = ["WallYellow", "WallWhite", "WallBrick", "WallGrey", "WallWhite", "WallYellow", "WallBrick", "WallGrey"]
    for i, wall in enumerate(walls):
        x = -70 + i * 20
        gable_house(p, x, 3, 19.6, 10, 8.8, wall, "RoofGrey" if i % 2 else "RoofRed", 3.5)


def v_meadow_long(p, rnd):
    fence(p, -80, 80, 1.2)
    for i in range(9):
        tree(p, -76 + i * 19 + rnd.uniform(-3, 3), rnd.uniform(8, 30), rnd.uniform(8, 12), rnd.choice(["oak", "birch"]), rnd)
    for i in range(8):
        bush(p, -70 + i * 20 + rnd.uniform(-3, 3), 3, rnd.uniform(0.9, 1.4))


def v_shops_long(p, rnd):
    walls = ["WallWhite", "WallYellow", "WallGrey", "WallBrick", "WallYellow", "WallWhite", "WallGrey", "WallBrick"]
    awnings = ["Paint_Red", "Paint_Blue", "Paint_Yellow", "Paint_Red", "Paint_White", "Paint_Blue", "Paint_Yellow", "Paint_Red"]
    for i, wall in enumerate(walls):
        x = -70 + i * 20
        gable_house(p, x, 3, 19.6, 10, 7.0, wall, "RoofGrey" if i % 2 else "RoofBrown", 3.0)
        add_to(p, awnings[i], prism([(0, 3.2), (1.6, 2.6), (1.6, 2.5), (0, 3.1)], x - 9, x + 9)
               .moved((0, 0, 0), ((0, 0, 1), (0, 1, 0), (-1, 0, 0))).moved((0, 0, 3.0)))


def v_depot_long(p, rnd):
    add_to(p, "Cladding", blk((120, 8, 24), (0, 4, 26)))
    add_to(p, "RoofGrey", blk((121, 0.5, 25), (0, 8.25, 26)))
    colours = ["Paint_Red", "Paint_Blue", "Paint_Green", "Paint_Orange", "Paint_White", "Paint_Teal"]
    for i in range(12):
        c = colours[(i * 5) % len(colours)]
        add_to(p, c, blk((12, 2.6, 2.4), (-66 + i * 12, 1.3, 8 + (i % 3) * 2.8)))
        if i % 2 == 0:
            add_to(p, colours[(i * 7 + 1) % len(colours)], blk((12, 2.6, 2.4), (-66 + i * 12, 3.9, 8 + (i % 3) * 2.8)))
    fence(p, -75, 75, 1.0, "Steel", 3.0, 2.0)


def v_lamps(p, rnd):
    for i in range(3):
        lamp_post(p, -30 + i * 30, -1.7)
    backdrop(p, rnd, ("oak", "birch"), 6.0, 14.0, 6)


def v_lamps_bench(p, rnd):
    for i in range(3):
        lamp_post(p, -30 + i * 30, -1.7)
    for x in (-15, 15):
        add_to(p, "Wood", blk((2.0, 0.08, 0.5), (x, 0.6, -0.6)), blk((2.0, 0.5, 0.08), (x, 0.9, -0.35)))
        add_to(p, "LampPost", blk((0.1, 0.6, 0.5), (x - 0.9, 0.3, -0.6)), blk((0.1, 0.6, 0.5), (x + 0.9, 0.3, -0.6)))
    add_to(p, "LeavesDark", blk((80, 1.2, 1.2), (0, 0.6, 1.2)))
    backdrop(p, rnd, ("oak",), 6.0, 16.0, 5)


def v_bridge_lamps(p, rnd):
    """Lamps on the bridge's walkway and nothing else: beside the lake there is only water."""
    for i in range(3):
        lamp_post(p, -30 + i * 30, -2.5)


def v_fence(p, rnd):
    fence(p, -40, 40, 1.0)
    for i in range(4):
        bush(p, -30 + i * 20, 3, 1.2)
    backdrop(p, rnd, ("oak", "pine"), 8.0, 30.0, 6)


def v_hedge(p, rnd):
    add_to(p, "LeavesDark", blk((78, 1.6, 1.4), (0, 0.8, 2.0)))
    tree(p, -25, 5, 8, "birch", rnd)
    tree(p, 20, 6, 9, "oak", rnd)


def v_hall(p, rnd):
    add_to(p, "Cladding", blk((50, 10, 26), (0, 5, 18)))
    add_to(p, "RoofGrey", blk((51, 0.6, 27), (0, 10.3, 18)))
    add_to(p, "CladdingBlue", blk((50.2, 1.2, 26.2), (0, 8.8, 18)))
    for i in range(4):
        add_to(p, "SteelDark", blk((5, 5.5, 0.1), (-18 + i * 12, 2.75, 4.96)))
    fence(p, -35, 35, 1.0, "Steel", 3.0, 2.0)


def v_warehouse_long(p, rnd):
    add_to(p, "WallGrey", boxu((140, 12, 30), (0, 6, 22), (5, 3)))
    add_to(p, "RoofGrey", blk((141, 0.6, 31), (0, 12.3, 22)))
    for i in range(9):
        add_to(p, "SteelDark", blk((6, 6, 0.1), (-60 + i * 15, 3, 6.96)))
    add_to(p, "CladdingBlue", blk((30, 3, 0.2), (-40, 9.5, 6.9)))
    fence(p, -70, 70, 1.0, "Steel", 3.0, 2.0)


def v_tanks90(p, rnd):
    add_to(p, "Silo", cyl_y((0, 0, 0), 1.2, 7, 14))
    add_to(p, "SteelDark", cyl_y((0, 7, 0), 1.25, 0.3, 14), blk((0.1, 7.3, 0.1), (1.2, 3.65, 0)))


def v_factory(p, rnd):
    add_to(p, "WallBrick", boxu((40, 11, 20), (-6, 5.5, 16), (5, 3)))
    add_to(p, "RoofBrown", prism([(-10.5, 11), (10.5, 11), (0, 15)], -26.5, 14.5)
           .moved((0, 0, 0), ((0, 0, 1), (0, 1, 0), (-1, 0, 0))).moved((0, 0, 16)))
    add_to(p, "Brick", cyl_y((24, 0, 18), 1.8, 34, 14))
    add_to(p, "Paint_White", cyl_y((24, 28, 18), 1.85, 1.5, 14))
    add_to(p, "Paint_Red", cyl_y((24, 31, 18), 1.85, 1.5, 14))
    fence(p, -30, 34, 1.0, "Steel", 3.0, 2.0)


def v_silos(p, rnd):
    for i in range(4):
        add_to(p, "Silo", cyl_y((-18 + i * 8, 0, 16), 3.4, 16, 16))
        add_to(p, "RoofGrey", cone_y((-18 + i * 8, 16, 16), 3.5, 2, 16))
    add_to(p, "SteelDark", blk((34, 1.0, 1.0), (-6, 17, 16)))
    add_to(p, "Cladding", blk((12, 7, 10), (22, 3.5, 14)))


def v_highway_lamps(p, rnd):
    for i in range(3):
        lamp_post(p, -30 + i * 30, -1.6, 9.0, 3.0)
    backdrop(p, rnd, ("pine", "birch"), 10.0, 30.0, 5)


def v_billboard(colour):
    def draw(p, rnd):
        backdrop(p, rnd, ("pine", "oak"), 14.0, 34.0, 4)
        add_to(p, "SteelDark", cyl_y((-4, 0, 6), 0.3, 6, 8), cyl_y((4, 0, 6), 0.3, 6, 8))
        add_to(p, "SteelDark", blk((13, 5.4, 0.3), (0, 8.5, 6.2)))
        add_to(p, colour, blk((12.4, 4.8, 0.1), (0, 8.5, 6.0)))
        add_to(p, "SignWhite", blk((8, 1.2, 0.1), (0, 9.3, 5.92)), blk((5, 0.6, 0.1), (-1.5, 7.6, 5.92)))
        tree(p, 22, 8, 8, "pine", rnd)
        tree(p, -25, 10, 10, "pine", rnd)
    return draw


def v_sign(p, rnd):
    backdrop(p, rnd, ("pine", "birch"), 8.0, 30.0, 6)
    add_to(p, "SteelDark", cyl_y((-2.5, 0, 0), 0.12, 4, 8), cyl_y((2.5, 0, 0), 0.12, 4, 8))
    add_to(p, "SignGreen", blk((6.4, 2.4, 0.1), (0, 4.2, -0.1)))
    add_to(p, "SignWhite", blk((5.4, 0.35, 0.1), (0, 4.7, -0.16)), blk((3.4, 0.35, 0.1), (-0.9, 3.9, -0.16)))
    tree(p, 15, 6, 9, "pine", rnd)


# The long ("2") variants have pieces of their own: the game mirrors a piece by its scale only when
# a "2" variant shows, so a piece mixing them with others would keep a mirror into a later use.
PIECES = {
    "TreeRow": [("Oaks", v_oaks), ("Birches", v_birches), ("Pines", v_pines), ("Tree90", v_tree90)],
    "Field": [("Wheat", v_field("Wheat")), ("Plough", v_field("Plough")), ("Crop", v_field("Crop"))],
    "Farm": [("Farmhouse", v_farmhouse), ("Barn", v_barn), ("Haystacks90", v_haystacks90)],
    "LongField": [("Crop2", v_field_long), ("Meadow2", v_meadow_long)],
    "Houses": [("HousesA", v_houses([("WallWhite", "RoofRed"), ("WallYellow", "RoofGrey"), ("WallBrick", "RoofRed")])),
               ("HousesB", v_houses([("WallGrey", "RoofBrown"), ("WallWhite", "RoofGrey"), ("WallYellow", "RoofRed")]))],
    "Terrace": [("Terrace2", v_terrace), ("Shops2", v_shops_long)],
    "StreetLamps": [("Lamps", v_lamps), ("LampsBench", v_lamps_bench)],
    "Fence": [("FencePosts", v_fence), ("Hedge", v_hedge)],
    "Industri_Hall": [("Hall", v_hall), ("Tank90", v_tanks90)],
    "Industri_Warehouse": [("Warehouse2", v_warehouse_long), ("Depot2", v_depot_long)],
    "Industri_Works": [("Factory", v_factory), ("Silos", v_silos)],
    "HighwayLamps": [("Lamps", v_highway_lamps)],
    "BridgeLamps": [("Lamps", v_bridge_lamps)],
    "Billboard": [("BillboardRed", v_billboard("Paint_Red")), ("BillboardBlue", v_billboard("Paint_Blue")),
                  ("Sign", v_sign)],
}


def boat(kind):
    p = {}
    if kind == "Sailboat":
        add_to(p, "Hull", prism([(-1.2, 0.3), (1.2, 0.3), (0.8, -0.4), (-0.8, -0.4)], -3.5, 3.0))
        add_to(p, "Hull", prism([(-1.2, 0.3), (1.2, 0.3), (0, -0.4)], 3.0, 4.6))
        add_to(p, "Deck", blk((2.2, 0.1, 6.3), (0, 0.32, -0.2)))
        add_to(p, "Steel", cyl_y((0, 0.3, 0.8), 0.07, 7.0, 6))
        m = Mesh()
        face(m, [(0, 0.9, 0.6), (0, 7.0, 0.75), (0, 0.9, -3.0)], (1.0, 0.0, 0.0))
        face(m, [(0, 1.0, 1.0), (0, 6.5, 0.9), (0, 0.6, 4.3)], (1.0, 0.0, 0.0))
        add_to(p, "Sail", m)
    elif kind == "Motorboat":
        add_to(p, "HullBlue", prism([(-1.1, 0.5), (1.1, 0.5), (0.7, -0.3), (-0.7, -0.3)], -3.0, 2.2))
        add_to(p, "HullBlue", prism([(-1.1, 0.5), (1.1, 0.5), (0, -0.3)], 2.2, 3.6))
        add_to(p, "Hull", blk((1.8, 0.9, 2.2), (0, 0.95, -0.6)))
        add_to(p, "Deck", blk((2.0, 0.08, 5.4), (0, 0.52, -0.1)))
    else:  # barge
        add_to(p, "SteelDark", blk((4.5, 1.4, 22), (0, 0.2, 0)))
        add_to(p, "Paint_Red", blk((4.6, 0.3, 22.1), (0, 0.95, 0)))
        add_to(p, "Hull", blk((3.6, 2.6, 3.5), (0, 2.2, -8.5)))
        add_to(p, "Wheat", blk((3.8, 1.0, 14), (0, 1.3, 2.0)))
    return p


def templates(files):
    """{piece name: template path}"""
    out = {}
    for name, variants in PIECES.items():
        children, refs = [], []
        for i, (vname, draw) in enumerate(variants):
            rnd = random.Random(hash_name(name + vname))
            p = {}
            _night.clear()
            draw(p, rnd)
            mesh = f"Ride/Meshes/Scenery_{name}_{vname}"
            keys = files.mesh(mesh, p, ORDER)
            night = []
            if _night:
                nkeys = files.mesh(mesh + "_Night", dict(_night), NIGHT_ORDER)
                night = [obj("night lights", active=False,
                             components=[renderer(mesh + "_Night", [M + k for k in nkeys], False)])]
            children.append(obj(vname, active=(i == 0), components=[renderer(mesh, [M + k for k in keys])],
                                children=night or None))
            refs.append(vname)
        files.prefab("Prefabs/Ride/Scenery/" + name, {
            "name": name,
            "components": [{"type": "MoveObject", "car": False, "prefsIn": refs, "prefToShow": 0}],
            "children": children})
        out[name] = "Prefabs/Ride/Scenery/" + name
    for kind in ("Sailboat", "Motorboat", "Barge"):
        p = boat(kind)
        keys = files.mesh("Ride/Meshes/Boat_" + kind, p, ORDER)
        files.prefab("Prefabs/Ride/Boats/" + kind, {"name": kind, "components": [
            renderer("Ride/Meshes/Boat_" + kind, [M + k for k in keys])]})
        out["boat:" + kind] = "Prefabs/Ride/Boats/" + kind
    return out


def hash_name(s):
    h = 0
    for ch in s:
        h = (h * 131 + ord(ch)) % 1000003
    return h
