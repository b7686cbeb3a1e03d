"""Road pieces: 400 m of road from the piece's origin towards -x, asphalt on a child "road" with a
flat collider, and beside it shoulders, pavements, barriers, ground or a bridge over the lake.
A piece is two halves; a joining piece has the old stretch's look in its front half (+x) and the
new one's behind. Between road changes a piece stands still and its textures scroll, so nothing
on it may repeat along the road except through its scrolled textures."""
from ..bikes.geom import Mesh, rot_y
from .common import add_to, obj, prim, renderer
from .materials import M, PIECE, TILES
from .shapes import face, prism

U = TILES / PIECE  # scrolled texture repeats a metre along the road
GROUND = 250.0     # how far the ground reaches to each side

SCROLLED = ["Grass", "GrassDry", "Gravel", "Pavement", "Concrete"]


def strip(x0, x1, z0, z1, y, v_tile=6.0):
    """A horizontal strip whose u runs along -x at the scrolled rate."""
    m = Mesh()
    face(m, [(x0, y, z0), (x1, y, z0), (x1, y, z1), (x0, y, z1)], (0.0, 1.0, 0.0),
         [(-x0 * U, z0 / v_tile), (-x1 * U, z0 / v_tile), (-x1 * U, z1 / v_tile), (-x0 * U, z1 / v_tile)])
    return m


def along(profile, x0, x1):
    """A cross-section (points (z, y), convex, in order) run along the road from x0 to x1."""
    return prism([(-z, y) for z, y in profile], x1, x0).moved((0, 0, 0), rot_y(90))


def both(profile):
    return [profile, [(-z, y) for z, y in reversed(profile)]]


def half(style, x0, x1, p):
    """The dressing of one half (x1 < x0) in a style."""
    if style in ("country", "open", "industrial"):
        add_to(p, "Gravel", strip(x0, x1, 8.0, 11.0, 0.0), strip(x0, x1, -11.0, -8.0, 0.0))
        ground = {"country": "Grass", "open": "GrassDry", "industrial": "Concrete"}[style]
        add_to(p, ground, strip(x0, x1, 11.0, GROUND, -0.02, 8.0), strip(x0, x1, -GROUND, -11.0, -0.02, 8.0))
        if style in ("open", "industrial"):
            for prof in both([(11.3, 0.0), (11.9, 0.0), (11.75, 0.25), (11.68, 0.85), (11.52, 0.85), (11.45, 0.25)]):
                add_to(p, "ConcreteGrey", along(prof, x0, x1))
        else:
            # a low verge kerb
            for prof in both([(8.0, 0.0), (8.25, 0.0), (8.25, 0.08), (8.0, 0.08)]):
                add_to(p, "Kerb", along(prof, x0, x1))
    elif style == "town":
        for s in (-1, 1):
            z0, z1 = sorted((s * 8.0, s * 12.0))
            add_to(p, "Pavement", strip(x0, x1, z0, z1, 0.15, 2.0))
        for prof in both([(8.0, 0.0), (8.2, 0.0), (8.2, 0.15), (8.0, 0.15)]):
            add_to(p, "Kerb", along(prof, x0, x1))
        add_to(p, "Grass", strip(x0, x1, 12.0, GROUND, -0.02, 8.0), strip(x0, x1, -GROUND, -12.0, -0.02, 8.0))
    elif style == "water":
        add_to(p, "ConcreteGrey", along([(-11.6, -0.9), (11.6, -0.9), (11.6, -0.01), (-11.6, -0.01)], x0, x1))
        add_to(p, "SteelDark", along([(-6.0, -2.4), (6.0, -2.4), (6.0, -0.9), (-6.0, -0.9)], x0, x1))
        for s in (-1, 1):
            z0, z1 = sorted((s * 8.0, s * 11.0))
            add_to(p, "Pavement", strip(x0, x1, z0, z1, 0.15, 2.0))
        for prof in both([(8.0, 0.0), (8.2, 0.0), (8.2, 0.15), (8.0, 0.15)]):
            add_to(p, "Kerb", along(prof, x0, x1))
        for prof in both([(11.0, 0.0), (11.6, 0.0), (11.6, 1.0), (11.0, 1.0)]):
            add_to(p, "RailRed", along(prof, x0, x1))
        for prof in both([(10.95, 1.0), (11.65, 1.0), (11.65, 1.12), (10.95, 1.12)]):
            add_to(p, "Steel", along(prof, x0, x1))


def bank(x, facing, p):
    """Where land meets the lake inside a joining piece: an earth bank down to the water."""
    m = Mesh()
    n = (float(facing), 0.0, 0.0)
    for z0, z1 in ((-GROUND, -11.6), (11.6, GROUND)):
        face(m, [(x, 0.0, z0), (x, 0.0, z1), (x, -10.0, z1), (x, -10.0, z0)], n)
    add_to(p, "Bank", m)


ORDER = SCROLLED + ["Kerb", "ConcreteGrey", "SteelDark", "RailRed", "Steel", "Bank"]


def piece(files, name, front, back, scene):
    p = {}
    half(front, 0.0, -PIECE / 2, p)
    half(back, -PIECE / 2, -PIECE, p)
    if (front == "water") != (back == "water"):
        bank(-PIECE / 2, -1 if back == "water" else 1, p)
    mesh = "Ride/Meshes/Road_" + name
    keys = files.mesh(mesh, p, ORDER)
    files.prefab("Prefabs/Ride/Road/" + name, {
        "name": name,
        "children": [
            obj("road", pos=(-PIECE / 2, 0, 0), rot=(0, 180, 0), components=[
                renderer(prim("plane", size=[PIECE, 16.0], segments=8), [M + "Road_" + scene]),
                {"type": "BoxCollider", "center": [0, -0.05, 0], "size": [PIECE, 0.1, 16.0]}]),
            obj("verges", components=[renderer(mesh, [M + k for k in keys])]),
        ]})
    return "Prefabs/Ride/Road/" + name


STYLES = {
    "Village": [("Country", "country"), ("Town", "town"), ("Water", "water")],
    "Highway": [("Open", "open"), ("Industrial", "industrial"), ("Water", "water")],
}


def templates(files):
    """{scene: {"pieces": {short name: path}, "joins": {(from, to): path}}}"""
    out = {}
    for scene, styles in STYLES.items():
        pieces, joins = {}, {}
        for short, style in styles:
            pieces[short] = piece(files, f"{scene}_{short}", style, style, scene)
        for i, (a, sa) in enumerate(styles):
            b, sb = styles[(i + 1) % len(styles)]
            joins[(a, b)] = piece(files, f"{scene}_{a}To{b}", sa, sb, scene)
        out[scene] = {"pieces": pieces, "joins": joins}
    return out


def behind(files, scene):
    """The stretch behind the bike (60 m towards +x from where road pieces rest): a still object
    whose textures scroll with the pieces' and join them seamlessly."""
    p = {}
    half(STYLES[scene][0][1], 60.0, 0.0, p)
    keys = files.mesh(f"Ride/Meshes/Road_{scene}_Behind", p, ORDER)
    road = Mesh()
    face(road, [(0.0, 0.0, -8.0), (60.0, 0.0, -8.0), (60.0, 0.0, 8.0), (0.0, 0.0, 8.0)], (0.0, 1.0, 0.0),
         [(0.0, 1.0), (-60.0 / PIECE, 1.0), (-60.0 / PIECE, 0.0), (0.0, 0.0)])
    files.mesh(f"Ride/Meshes/Road_{scene}_BehindAsphalt", {"road": road}, ["road"])
    return [obj("road behind", components=[renderer(f"Ride/Meshes/Road_{scene}_BehindAsphalt", [M + "Road_" + scene])]),
            obj("verges behind", components=[renderer(f"Ride/Meshes/Road_{scene}_Behind", [M + k for k in keys])])]
