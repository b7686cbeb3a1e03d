"""Traffic: cars, vans, pickups, lorries, buses and wide farm and load vehicles in several
colours, and the boost pad.

Every vehicle is modelled with its front towards local -x (at yaw 0 it is carried towards +x
slower than the ground streams, so it drives away from the rider along -x); its driver's left
is -z."""
from ..bikes.geom import Mesh
from .common import add_to, obj, prim, r3, renderer
from .materials import M
from .shapes import blk, cyl_z, prism

MAT_ORDER = ["paint", "glass", "trim", "chrome", "head", "tail", "cargo", "marker"]
MAT_PATH = {"glass": M + "CarGlass", "trim": M + "CarTrim", "chrome": M + "CarChrome", "head": M + "HeadLamp",
            "tail": M + "TailLamp", "cargo": M + "CargoBox", "marker": M + "Indicator"}

# kind: length, width, height, wheel radius, axle positions (x), may change lanes, colours
KINDS = {
    "Hatchback": dict(L=3.9, W=1.75, H=1.5, r=0.32, axles=(-1.25, 1.2), switch=True,
                      colours=["Red", "Yellow", "Blue"]),
    "Sedan": dict(L=4.6, W=1.8, H=1.45, r=0.33, axles=(-1.45, 1.4), switch=True,
                  colours=["White", "Black", "Silver"]),
    "Van": dict(L=5.0, W=1.95, H=2.15, r=0.36, axles=(-1.55, 1.6), switch=True, colours=["White", "Blue"]),
    "Pickup": dict(L=5.2, W=1.9, H=1.8, r=0.4, axles=(-1.7, 1.6), switch=True, colours=["Red", "Green"]),
    "Lorry": dict(L=9.0, W=2.5, H=3.5, r=0.52, axles=(-3.1, 1.9, 3.3), switch=False, colours=["Blue", "Orange"]),
    "Bus": dict(L=11.0, W=2.55, H=3.1, r=0.5, axles=(-3.6, 3.4), switch=False, colours=["Yellow", "Red"]),
    # Wider than a lane's half-spacing less the bike: a vehicle of these on a lane next to a gap
    # reaches into the gap, so no place between the lanes stays clear for good.
    "Harvester": dict(L=8.0, W=3.6, H=4.2, r=0.75, axles=(-1.6, 2.6), switch=False, track=3.6,
                      colours=["Green", "Red", "Yellow"], scene="Village"),
    "WideLoad": dict(L=12.0, W=3.6, H=3.6, r=0.52, axles=(-4.3, 2.6, 4.2), switch=False, track=2.5,
                     colours=["Orange", "White", "Blue"], scene="Highway"),
}


def for_scene(names, scene):
    """The traffic of one ride scene: the wide vehicles belong to one road each."""
    out = []
    for n in names:
        kind = n.rsplit("/", 1)[1].split("_")[0]
        if KINDS.get(kind, {}).get("scene", scene) == scene:
            out.append(n)
    return out


def _lamps(p, L, W, y, front_h=0.14):
    hx = -L / 2
    for s in (-1, 1):
        add_to(p, "head", blk((0.06, front_h, 0.3), (hx - 0.01, y, s * (W / 2 - 0.25))))
        add_to(p, "tail", blk((0.06, 0.18, 0.26), (L / 2 + 0.01, y + 0.05, s * (W / 2 - 0.2))))
    add_to(p, "trim", blk((0.14, 0.22, W - 0.05), (hx + 0.02, 0.42 + 0.0, 0)))
    add_to(p, "trim", blk((0.14, 0.22, W - 0.05), (L / 2 - 0.02, 0.42, 0)))


def body(kind):
    k = KINDS[kind]
    L, W, H, r = k["L"], k["W"], k["H"], k["r"]
    p = {}
    hw = W / 2
    if kind in ("Hatchback", "Sedan"):
        belt = 0.95 if kind == "Sedan" else 1.0
        hood = -L / 2 + (1.2 if kind == "Sedan" else 0.85)
        rear = L / 2 - (0.95 if kind == "Sedan" else 0.25)
        add_to(p, "paint", prism([(-L / 2, 0.3), (L / 2, 0.3), (L / 2, belt - 0.05), (L / 2 - 0.15, belt),
                                  (-L / 2 + 0.1, belt - 0.08), (-L / 2, belt - 0.2)], -hw, hw))
        cab = [(hood, belt), (rear, belt), (rear - 0.35, H), (hood + 0.75, H)]
        if kind == "Hatchback":
            cab = [(hood, belt), (L / 2 - 0.05, belt), (L / 2 - 0.2, H - 0.05), (L / 2 - 0.4, H), (hood + 0.8, H)]
        add_to(p, "glass", prism(cab, -hw + 0.14, hw - 0.14))
        add_to(p, "paint", prism([(cab[-1][0] + 0.05, H - 0.04), (cab[-2][0] - 0.05, H - 0.04),
                                  (cab[-2][0] - 0.08, H + 0.02), (cab[-1][0] + 0.08, H + 0.02)], -hw + 0.12, hw - 0.12))
        _lamps(p, L, W, 0.75)
        add_to(p, "chrome", blk((0.04, 0.16, 0.6), (-L / 2 - 0.01, 0.62, 0)))
    elif kind == "Van":
        add_to(p, "paint", prism([(-L / 2, 0.32), (L / 2, 0.32), (L / 2, H), (-L / 2 + 1.25, H),
                                  (-L / 2 + 0.45, 1.15), (-L / 2, 1.0)], -hw, hw))
        add_to(p, "glass", prism([(-L / 2 + 0.44, 1.17), (-L / 2 + 1.22, H - 0.08), (-L / 2 + 1.5, H - 0.08),
                                  (-L / 2 + 1.5, 1.17)], -hw - 0.01, hw + 0.01))
        add_to(p, "glass", blk((1.6, 0.5, W + 0.02), (0.3, 1.55, 0)))
        _lamps(p, L, W, 0.82)
    elif kind == "Pickup":
        cab_x = -L / 2 + 2.6
        add_to(p, "paint", prism([(-L / 2, 0.35), (L / 2, 0.35), (L / 2, 1.05), (-L / 2 + 0.1, 1.05),
                                  (-L / 2, 0.95)], -hw, hw))
        add_to(p, "glass", prism([(-L / 2 + 1.2, 1.05), (cab_x, 1.05), (cab_x, H), (-L / 2 + 1.75, H)],
                                 -hw + 0.1, hw - 0.1))
        add_to(p, "paint", blk((cab_x + L / 2 - 1.75 - 0.1, 0.06, W - 0.2), ((-L / 2 + 1.75 + cab_x) / 2, H + 0.02, 0)))
        # the open bed: walls round a dark floor
        for s in (-1, 1):
            add_to(p, "paint", blk((L / 2 - cab_x, 0.45, 0.08), ((cab_x + L / 2) / 2, 1.27, s * (hw - 0.04))))
        add_to(p, "paint", blk((0.08, 0.45, W), (L / 2 - 0.04, 1.27, 0)))
        add_to(p, "trim", blk((L / 2 - cab_x - 0.1, 0.04, W - 0.2), ((cab_x + L / 2) / 2, 1.07, 0)))
        _lamps(p, L, W, 0.85)
        add_to(p, "chrome", blk((0.05, 0.3, 1.0), (-L / 2 - 0.02, 0.7, 0)))
    elif kind == "Lorry":
        cab_l = 2.3
        add_to(p, "paint", prism([(-L / 2, 0.5), (-L / 2 + cab_l, 0.5), (-L / 2 + cab_l, H - 0.4),
                                  (-L / 2 + 0.2, H - 0.4), (-L / 2, 2.2)], -hw, hw))
        add_to(p, "glass", blk((0.05, 0.9, W - 0.3), (-L / 2 - 0.01, 1.95, 0)))
        for s in (-1, 1):
            add_to(p, "glass", blk((0.8, 0.7, 0.04), (-L / 2 + 0.9, 2.0, s * (hw + 0.01))))
        add_to(p, "cargo", blk((L - cab_l - 0.15, H - 0.7, W + 0.04), (cab_l / 2 + 0.075, 0.75 + (H - 0.7) / 2, 0)))
        add_to(p, "trim", blk((L - 0.2, 0.35, 1.0), (0.0, 0.65, 0)))
        add_to(p, "trim", blk((0.25, 0.3, W), (-L / 2 + 0.05, 0.55, 0)))
        _lamps(p, L, W, 0.85, 0.2)
        add_to(p, "paint", blk((L - cab_l - 0.2, 0.5, W + 0.06), (cab_l / 2 + 0.1, H - 0.25, 0)))
    elif kind == "Harvester":
        # a combine: the cutter header across the whole width in front, the cab above it
        add_to(p, "paint", blk((1.3, 0.9, W), (-L / 2 + 0.65, 0.75, 0)))
        add_to(p, "trim", cyl_z((-L / 2 + 0.55, 1.35, 0), 0.42, W - 0.2, 10))
        add_to(p, "paint", blk((5.8, 2.3, 2.9), (0.9, 2.0, 0)))
        add_to(p, "paint", blk((2.8, 0.9, 2.7), (1.5, 3.6, 0)))
        add_to(p, "glass", blk((1.5, 1.0, 1.7), (-1.3, 3.65, 0)))
        add_to(p, "paint", blk((1.7, 0.12, 1.9), (-1.3, H - 0.06, 0)))
        add_to(p, "trim", blk((0.3, 0.3, 2.2), (2.4, 3.5, -1.9)))
        _lamps(p, L, W - 0.6, 2.6, 0.16)
        add_to(p, "marker", blk((0.3, 0.2, 0.3), (-1.3, H + 0.1, 0)))
    elif kind == "WideLoad":
        # a low loader with a site cabin across more than its lane, boards at the corners
        cab_l, cw = 2.3, k["track"] / 2
        add_to(p, "paint", prism([(-L / 2, 0.5), (-L / 2 + cab_l, 0.5), (-L / 2 + cab_l, 3.0), (-L / 2 + 0.2, 3.0),
                                  (-L / 2, 2.2)], -cw, cw))
        add_to(p, "glass", blk((0.05, 0.9, 2 * cw - 0.3), (-L / 2 - 0.01, 1.95, 0)))
        add_to(p, "trim", blk((L - cab_l - 0.1, 0.3, 2 * cw), (cab_l / 2 + 0.05, 0.9, 0)))
        add_to(p, "cargo", blk((L - cab_l - 0.6, 2.45, W), (cab_l / 2 + 0.1, 2.3, 0)))
        add_to(p, "trim", blk((L - cab_l - 0.5, 0.1, W + 0.05), (cab_l / 2 + 0.1, H - 0.05, 0)))
        for x in (-L / 2 + cab_l + 0.3, L / 2 - 0.3):
            for s in (-1, 1):
                add_to(p, "marker", blk((0.06, 0.5, 0.5), (x, 2.3, s * (W / 2 - 0.25))))
        _lamps(p, L, 2 * cw, 0.85, 0.2)
    else:  # Bus
        add_to(p, "paint", prism([(-L / 2, 0.35), (L / 2, 0.35), (L / 2, H), (-L / 2 + 0.15, H),
                                  (-L / 2, H - 0.3)], -hw, hw))
        add_to(p, "glass", blk((L - 1.2, 0.95, W + 0.02), (0.3, 2.0, 0)))
        add_to(p, "glass", blk((0.06, 1.5, W - 0.25), (-L / 2 - 0.01, 1.9, 0)))
        add_to(p, "trim", blk((L + 0.02, 0.1, W + 0.03), (0, 1.45, 0)))
        add_to(p, "head", blk((0.05, 0.3, 1.4), (-L / 2 - 0.02, H - 0.2, 0)))
        _lamps(p, L, W, 0.8, 0.2)
    return {k: v for k, v in p.items() if v.tris}


def wheel_mesh(r):
    p = {}
    add_to(p, "tyre", cyl_z((0, 0, 0), r, 0.26, 14))
    add_to(p, "hub", cyl_z((0, 0, 0), r * 0.58, 0.28, 10))
    return p


def templates(files):
    files.json("Ride/Animations/WheelSpin.anim.json", {
        "length": 0.5, "loop": True,
        "tracks": [{"property": "localEulerAngles", "keys": [{"t": 0, "v": [0, 0, 0]}, {"t": 0.25, "v": [0, 0, 180]},
                                                              {"t": 0.5, "v": [0, 0, 360]}]}]})
    files.json("Ride/Animations/WheelSpin.controller.json", {
        "default": "Spin", "states": [{"name": "Spin", "clip": "Ride/Animations/WheelSpin"}]})
    radii = sorted({k["r"] for k in KINDS.values()})
    for r in radii:
        keys = files.mesh(f"Ride/Meshes/Wheel_{int(r * 100)}", wheel_mesh(r), ["tyre", "hub"])
        assert keys == ["tyre", "hub"]
    names = []
    for kind, k in KINDS.items():
        parts = body(kind)
        mesh = f"Ride/Meshes/Traffic_{kind}"
        keys = files.mesh(mesh, parts, MAT_ORDER)
        L, W, H, r = k["L"], k["W"], k["H"], k["r"]
        for colour in k["colours"]:
            mats = [M + "Paint_" + colour if key == "paint" else MAT_PATH[key] for key in keys]
            wheels = []
            for i, ax in enumerate(k["axles"]):
                for s, side in ((-1, "L"), (1, "R")):
                    wheels.append(obj(f"wheel {i}{side}", pos=(ax, r, s * (k.get("track", W) / 2 - 0.12)), components=[
                        renderer(f"Ride/Meshes/Wheel_{int(r * 100)}", [M + "Tyre", M + "Hub"]),
                        {"type": "SimpleCarWheel", "rotationSpeed": 360.0 / (6.2832 * r)},
                        {"type": "Animator", "controller": "Ride/Animations/WheelSpin"}]))
            lamp_y = {"Van": 0.82, "Pickup": 0.82, "Lorry": 0.82, "WideLoad": 0.82, "Harvester": 2.6}.get(kind, 0.75)
            children = [obj("body", components=[renderer(mesh, mats)])] + wheels
            for s, side in ((-1, "left"), (1, "right")):
                children.append(obj(f"headlight {side}", pos=(-L / 2 - 0.08, lamp_y, s * (W / 2 - 0.25)), components=[
                    {"type": "LensFlare", "brightness": 1.0, "size": 0.035, "color": [1.0, 0.95, 0.82, 1]}]))
            for s, side in ((-1, "left"), (1, "right")):
                lamps = []
                for x in (-L / 2 + 0.02, L / 2 - 0.02):
                    lamps.append(obj("lamp", pos=(x, lamp_y + 0.12, s * (W / 2 - 0.06)), components=[
                        renderer(prim("box", size=[0.12, 0.12, 0.14]), [M + "Indicator"], False)]))
                children.append(obj(f"light {side}", children=lamps))
            name = f"{kind}_{colour}"
            files.prefab("Prefabs/Ride/Traffic/" + name, {
                "name": name,
                "components": [
                    {"type": "MoveObject", "car": True, "switchLine": k["switch"],
                     "slowDownDistance": int(round(L + 5)), "vehicleLength": round(L + 1.0, 2)},
                    {"type": "Rigidbody", "isKinematic": True, "useGravity": False},
                    {"type": "BoxCollider", "center": r3((0, (H + 0.1) / 2 + 0.05, 0)),
                     "size": r3((L, H - 0.1, W))}],
                "children": children})
            names.append("Prefabs/Ride/Traffic/" + name)
    # the boost pickup: a glowing arrow pad carried like a slow car
    chevrons = {}
    for i in range(3):
        x = 0.8 - i * 0.8
        for s in (-1, 1):
            pts = [(x, 0.0), (x + 0.28, 0.0), (x + 0.78, 0.7), (x + 0.5, 0.7)]
            m = prism([(px, py) for px, py in pts], -0.025, 0.025)
            # lay the chevron arm flat on the road: its outline's y becomes the lateral z
            flat = Mesh()
            for (px, py, pz), (nx, ny, nz) in zip(m.pos, m.nrm):
                flat.vertex((px, 0.03 + pz, s * py), (nx, nz, s * ny))
            for a, b, c in m.tris:
                flat.tri(a, b, c)
            add_to(chevrons, "arrow", flat)
    files.mesh("Ride/Meshes/BoostArrows", chevrons, ["arrow"])
    files.prefab("Prefabs/Ride/Traffic/boost", {
        "name": "boost",
        "components": [
            {"type": "MoveObject", "car": True, "switchLine": False, "slowDownDistance": 1, "vehicleLength": 3.0},
            {"type": "Rigidbody", "isKinematic": True, "useGravity": False},
            {"type": "BoxCollider", "center": [0, 0.6, 0], "size": [3.2, 1.0, 2.2]}],
        "children": [
            obj("pad", pos=(0, 0.02, 0), components=[renderer(prim("box", size=[3.4, 0.03, 2.4]), [M + "BoostPad"], False)]),
            obj("arrows", pos=(0, 0.03, 0), components=[renderer("Ride/Meshes/BoostArrows", [M + "Boost"], False)]),
            obj("glow", pos=(0, 0.6, 0), components=[
                {"type": "Light", "kind": "point", "color": [0.2, 0.9, 1.0, 1], "intensity": 2.0, "range": 6.0}])]})
    names.append("Prefabs/Ride/Traffic/boost")
    return names
