"""The three tyre stations: a tyre changer with the wheel lying on its turntable and a wheel
balancer with the wheel on its shaft, a better machine pair for each set.

Station space: metres, Y up; the camera stands at +Z and looks towards -Z, so +X is on the
screen's left. The station's marker turns it to face the room.
"""
import math

from ..bikes import models
from ..bikes.geom import Mesh, box, cylinder, lathe, rot_x, rounded_box
from .meshes import dump, material_bytes, mesh_text, vec

FOLDER = "Tyre"
LAYER = 0

# Where the wheels sit, and the camera's look at them (pitch down, distance).
WHEEL_UP = (0.45, 1.04, -0.05)
WHEEL_SIDE = (-0.78, 1.02, 0.06)
PITCH = 52.0
DISTANCE = 1.5

SETS = {
    1: dict(body=(0.33, 0.44, 0.37), trim=(0.2, 0.21, 0.22), hood=False, tank=False, arm=False, screen=False),
    2: dict(body=(0.1, 0.34, 0.7), trim=(0.16, 0.17, 0.19), hood=True, tank=True, arm=False, screen=False),
    3: dict(body=(0.8, 0.1, 0.08), trim=(0.1, 0.1, 0.11), hood=True, tank=True, arm=True, screen=True),
}

MATERIALS = {
    "rubber": dict(color=[0.06, 0.06, 0.065, 1], specular=0.1, smoothness=0.25),
    "chrome": dict(color=[0.86, 0.89, 0.94, 1], specular=1.0, smoothness=0.95, emission=[0.08, 0.09, 0.11, 1]),
    "alu": dict(color=[0.72, 0.74, 0.77, 1], specular=0.7, smoothness=0.75),
    "steel": dict(color=[0.45, 0.47, 0.5, 1], specular=0.6, smoothness=0.6),
    "black": dict(color=[0.08, 0.08, 0.09, 1], specular=0.3, smoothness=0.5),
    "yellow": dict(color=[0.98, 0.78, 0.1, 1], specular=0.4, smoothness=0.6),
    "screen": dict(color=[0.1, 0.6, 0.7, 1], emission=[0.1, 0.55, 0.65, 1], specular=1.0, smoothness=0.95),
    "hood": dict(color=[0.55, 0.57, 0.6, 1], specular=0.5, smoothness=0.6, doubleSided=True),
}


def set_materials(n):
    s = SETS[n]
    return {f"body{n}": dict(color=list(s["body"]) + [1], specular=0.85, smoothness=0.85),
            f"trim{n}": dict(color=list(s["trim"]) + [1], specular=0.4, smoothness=0.6)}


def mat_path(key):
    return f"{FOLDER}/Materials/{key}"


def add(parts, key, mesh):
    parts.setdefault(key, Mesh()).add(mesh)


def renderer(files, name, parts):
    order = sorted(parts)
    text, keys = mesh_text([(k, parts[k]) for k in order])
    path = f"{FOLDER}/Meshes/{name}"
    files[path + ".mesh.json"] = text.encode()
    return {"type": "MeshRenderer", "mesh": path, "materials": [mat_path(k) for k in keys]}


# ---------------------------------------------------------------- wheels

def wheel_parts(model):
    """A model's rear wheel about its own centre, axis X: (tyre, rim and hub) material maps, outer radius."""
    b = models.Bike(model)
    parts, pivot = models.wheel(b, False)
    centred = {k: m.moved((-pivot[0], -pivot[1], -pivot[2])) for k, m in parts.items()}
    tyre = {"rubber": centred.pop("rubber")}
    return tyre, centred, b.p["rr"], b.p["tr"]


def wheel_models(files, top):
    out = []
    for model in models.MODELS:
        tyre, rim, outer, sec = wheel_parts(model)
        name = "Kolo" + model
        tag = "Up" if top else "Side"
        collider = {"type": "BoxCollider", "size": vec((max(0.16, sec * 2.6), outer * 2, outer * 2))}
        if top:
            obj = {"name": name, "layer": LAYER, "active": False,
                   "components": [renderer(files, f"{tag}_{name}_Rim", rim), collider],
                   "children": [{"name": "Tire", "layer": LAYER,
                                 "components": [renderer(files, f"{tag}_{name}_Tire", tyre)]}]}
        else:
            every = dict(rim)
            every.update(tyre)
            # a balancing weight clipped on the rim, so the spin reads on screen
            rim_r = outer - 2 * sec
            add(every, "yellow", box((0.05, 0.03, 0.06), (0.0, rim_r - 0.02, 0.0)))
            obj = {"name": name, "layer": LAYER, "active": False,
                   "components": [renderer(files, f"{tag}_{name}", every), collider]}
        out.append(obj)
    return out


# ---------------------------------------------------------------- machines

def tyre_changer(n):
    s = SETS[n]
    body, trim = f"body{n}", f"trim{n}"
    x, y, z = WHEEL_UP
    p = {}
    add(p, body, rounded_box((0.78, 0.86, 0.82), 0.06, (x, 0.43, z - 0.05)))
    add(p, trim, box((0.8, 0.04, 0.85), (x, 0.88, z - 0.05)))
    add(p, "black", box((0.82, 0.05, 0.86), (x, 0.025, z - 0.05)))
    # turntable with four jaws
    add(p, "steel", lathe([(0.001, 0.9), (0.28, 0.9), (0.29, 0.92), (0.28, 0.94), (0.001, 0.94)], 32).moved((x, 0, z)))
    for k in range(4):
        a = math.radians(45 + 90 * k)
        add(p, "chrome", box((0.07, 0.05, 0.05), (x + 0.22 * math.cos(a), 0.965, z + 0.22 * math.sin(a))))
    add(p, "chrome", cylinder((x, 0.94, z), (x, 1.16, z), 0.022, 12))
    # column and mounting head behind the wheel
    cz = z - 0.5
    add(p, trim, box((0.14, 1.05, 0.14), (x, 1.4, cz)))
    add(p, trim, box((0.1, 0.1, 0.36), (x, 1.88, cz + 0.14)))
    add(p, "chrome", cylinder((x, 1.88, cz + 0.3), (x, 1.3, cz + 0.3), 0.025, 10))
    add(p, "black", box((0.06, 0.08, 0.1), (x, 1.27, cz + 0.33)))
    # pedals
    for k in range(3):
        add(p, "black", box((0.1, 0.03, 0.16), (x - 0.16 + 0.16 * k, 0.04, z + 0.42)))
    # bead breaker on the side
    add(p, "steel", cylinder((x + 0.41, 0.3, z - 0.2), (x + 0.41, 0.8, z + 0.05), 0.03, 10))
    add(p, "black", box((0.04, 0.16, 0.12), (x + 0.43, 0.32, z + 0.12)))
    if s["tank"]:
        add(p, "steel", cylinder((x + 0.55, 0.12, z - 0.25), (x + 0.55, 0.62, z - 0.25), 0.1, 18))
        add(p, "black", cylinder((x + 0.55, 0.62, z - 0.25), (x + 0.55, 0.66, z - 0.25), 0.05, 12))
    if s["arm"]:
        ax = x - 0.46
        add(p, trim, box((0.12, 1.1, 0.12), (ax, 0.95, cz + 0.08)))
        add(p, trim, box((0.1, 0.09, 0.3), (ax, 1.45, cz + 0.2)))
        add(p, "yellow", box((0.12, 0.14, 0.08), (ax, 1.38, cz + 0.38)))
        add(p, "chrome", box((0.8, 0.015, 0.02), (x, 0.845, z + 0.365)))
    return p


def balancer(n):
    s = SETS[n]
    body, trim = f"body{n}", f"trim{n}"
    x, y, z = WHEEL_SIDE
    p = {}
    bz = z - 0.42
    add(p, body, rounded_box((0.62, 0.72, 0.55), 0.05, (x, 0.36, bz)))
    add(p, trim, box((0.64, 0.04, 0.57), (x, 0.74, bz)))
    add(p, "black", box((0.66, 0.05, 0.6), (x, 0.025, bz)))
    add(p, body, rounded_box((0.32, 0.34, 0.3), 0.04, (x, y, bz)))
    add(p, "chrome", cylinder((x, y, bz + 0.15), (x, y, z + 0.12), 0.025, 12))
    add(p, "black", cylinder((x, y, z + 0.1), (x, y, z + 0.16), 0.05, 16))
    # weight tray
    for k in range(6):
        add(p, "steel", box((0.06, 0.02, 0.05), (x - 0.17 + 0.068 * k, 0.77, bz + 0.12)))
    if s["hood"]:
        r = 0.46
        shell = lathe([(r, -0.16), (r, 0.16)], 20, arc=180).moved((0, 0, 0), rot_x(-90))
        # raised: turned back over the machine
        add(p, "hood", shell.moved((x, y + 0.02, z - 0.28), rot_x(-35)))
    if s["screen"]:
        add(p, trim, cylinder((x + 0.24, 0.76, bz - 0.1), (x + 0.24, 1.48, bz - 0.1), 0.02, 8))
        add(p, "black", box((0.36, 0.24, 0.03), (x + 0.24, 1.6, bz - 0.1)))
        add(p, "screen", box((0.32, 0.2, 0.01), (x + 0.24, 1.6, bz - 0.08)))
    return p


def station(n, files):
    up_models = wheel_models(files, True)
    side_models = wheel_models(files, False)
    look = vec((PITCH, 180.0, 0.0))
    dy = DISTANCE * math.sin(math.radians(PITCH))
    dz = DISTANCE * math.cos(math.radians(PITCH))
    changer = tyre_changer(n)
    bal = balancer(n)
    ux, uy, uz = WHEEL_UP
    sx, sy, sz = WHEEL_SIDE
    return {
        "name": f"Wulkanizacja{n}", "layer": LAYER,
        "components": [{"type": "Vulcanization", "TireMat": mat_path("rubber")}],
        "children": [
            {"name": "TyreChanger", "layer": LAYER,
             "components": [renderer(files, f"TyreChanger{n}", changer),
                            {"type": "BoxCollider", "center": vec((ux, 0.45, uz - 0.05)), "size": [0.8, 0.9, 0.85]}]},
            {"name": "Balancer", "layer": LAYER,
             "components": [renderer(files, f"Balancer{n}", bal),
                            {"type": "BoxCollider", "center": vec((sx, 0.4, sz - 0.42)), "size": [0.64, 0.8, 0.58]}]},
            {"name": "PivotUp", "layer": LAYER, "pos": vec((ux, uy + dy, uz + dz)), "rot": look},
            {"name": "PivotSide", "layer": LAYER, "pos": vec((sx, sy + dy, sz + dz)), "rot": look},
            {"name": "WheelUp", "layer": LAYER, "active": False, "pos": vec(WHEEL_UP), "rot": [0, 0, 90],
             "children": up_models},
            {"name": "WheelSide", "layer": LAYER, "active": False, "pos": vec(WHEEL_SIDE), "rot": [0, 90, 0],
             "children": side_models},
        ],
    }


def write(files):
    mats = dict(MATERIALS)
    for n in SETS:
        mats.update(set_materials(n))
    for key, m in mats.items():
        files[f"{FOLDER}/Materials/{key}.mat.json"] = material_bytes(m)
    for n in SETS:
        files[f"Prefabs/Tools/Wulkanizacja{n}.prefab.json"] = dump(station(n, files))
