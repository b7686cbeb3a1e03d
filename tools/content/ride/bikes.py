"""The drivable bikes: per model the root with the ride component, body and sounds, the workshop's
placeholder hierarchy as the visible bike (turned so its front points to local -x), the rider,
the handlebar pivot with the dashboard gauges, the wheel pivots, the camera rig and the headlight.
Also the limp rider, the sparks and the near-miss coin."""
import math

from ..bikes import models as BM
from ..bikes.geom import Mesh, cylinder, v_add, v_lerp, v_sub, v_len
from .common import MODELS, add_to, obj, prim, r3, renderer
from .materials import M
from .shapes import ball, blk

# per model: top speed (the ride speed), sideways speed factor, steering follow rate, engine sound
RIDE = {
    "C_1": dict(highSpeed=4, movespeed=1.6, steer=60.0, engine="Engine_Twin", jacket="RiderJacket"),
    "Car_2": dict(highSpeed=5, movespeed=1.9, steer=70.0, engine="Engine_Single", jacket="Paint_Orange"),
    "Car_3": dict(highSpeed=5, movespeed=1.6, steer=55.0, engine="Engine_Twin", jacket="RiderSuit"),
    "Car_4": dict(highSpeed=6, movespeed=1.7, steer=55.0, engine="Engine_Twin", jacket="RiderSuit"),
    "Car_5": dict(highSpeed=7, movespeed=2.2, steer=80.0, engine="Engine_Four", jacket="Paint_Blue"),
    "Car_6": dict(highSpeed=6, movespeed=2.0, steer=75.0, engine="Engine_Single", jacket="Paint_Yellow"),
}
BLACK_BARS = {"Car_5", "Car_6"}


def ride_point(p):
    """Bike space (z forward, x right) to the ride root's frame (forward -x, right +z)."""
    return (-p[2], p[1], p[0])


def limb(a, b, r, sides=8):
    return cylinder(a, b, r, sides)


def rider_mesh(b):
    """The rider in bike space, sitting on the seat with hands on the grips and feet on the pegs."""
    bar, grips, _, _, _ = BM.handlebar(b)
    glo, ghi = grips.bounds()
    grip_y = (glo[1] + ghi[1]) / 2
    grip_z = (glo[2] + ghi[2]) / 2
    grip_x = max(abs(glo[0]), abs(ghi[0])) - 0.05
    feet, _ = BM.footrests(b)
    fm = Mesh()
    for m in feet.values():
        fm.add(m)
    flo, fhi = fm.bounds()
    foot_y = (flo[1] + fhi[1]) / 2 + 0.05
    foot_z = (flo[2] + fhi[2]) / 2
    foot_x = max(0.17, max(abs(flo[0]), abs(fhi[0])) - 0.02)
    seat_z = b.seat_front - (b.seat_front - b.seat_rear) * 0.35
    hip = (0.0, b.seat_h + 0.1, seat_z)
    lean = {"sport": 0.62, "dirt": 0.3, "enduro": 0.25, "chopper": -0.05, "cruiser": 0.0}.get(b.kind, 0.18)
    up = (0.0, math.cos(lean), math.sin(lean))
    shoulder = v_add(hip, (0.0, 0.52 * up[1], 0.52 * up[2]))
    head = v_add(shoulder, (0.0, 0.24 * up[1] + 0.03, 0.24 * up[2] + 0.05))
    p = {}
    suit, jacket = "suit", "jacket"
    add_to(p, suit, blk((0.34, 0.18, 0.3), v_add(hip, (0, 0.0, 0))))
    add_to(p, jacket, limb(v_add(hip, (0, 0.05, 0)), shoulder, 0.16, 10))
    add_to(p, jacket, ball(shoulder, 0.17, 10, 6))
    add_to(p, "helmet", ball(head, 0.15, 12, 8))
    add_to(p, "visor", blk((0.2, 0.07, 0.06), v_add(head, (0.0, 0.01, 0.13))))
    for s in (-1, 1):
        sh = v_add(shoulder, (s * 0.2, -0.02, 0))
        grip = (s * grip_x, grip_y, grip_z)
        elbow = v_add(v_lerp(sh, grip, 0.5), (s * 0.1, -0.05, -0.03))
        add_to(p, jacket, limb(sh, elbow, 0.055))
        add_to(p, jacket, limb(elbow, grip, 0.05))
        add_to(p, "glove", ball(grip, 0.055, 8, 5))
        h = v_add(hip, (s * 0.12, -0.02, 0))
        foot = (s * foot_x, foot_y, foot_z)
        knee = (s * (foot_x + 0.06), max(foot_y + 0.3, (hip[1] + foot_y) / 2 + 0.12),
                max(hip[2], foot_z) + 0.2)
        add_to(p, suit, limb(h, knee, 0.075))
        add_to(p, suit, limb(knee, foot, 0.065))
        add_to(p, "glove", blk((0.1, 0.12, 0.24), v_add(foot, (0, 0.0, 0.06))))
    return p, (hip, head)


def ragdoll_mesh():
    """A rider lying slumped on the road, head towards +z."""
    p = {}
    hip = (0.0, 0.16, 0.0)
    chest = (0.12, 0.2, 0.55)
    head = (0.25, 0.17, 0.86)
    add_to(p, "suit", blk((0.34, 0.2, 0.3), hip))
    add_to(p, "jacket", limb(hip, chest, 0.16, 10))
    add_to(p, "jacket", ball(chest, 0.17, 10, 6))
    add_to(p, "helmet", ball(head, 0.15, 12, 8))
    add_to(p, "visor", blk((0.06, 0.07, 0.2), v_add(head, (0.13, 0.0, 0.02))))
    for s, a in ((-1, 0.5), (1, -0.3)):
        sh = v_add(chest, (s * 0.2, 0, 0))
        hand = v_add(sh, (s * 0.45, -0.1, a))
        add_to(p, "jacket", limb(sh, hand, 0.055))
        add_to(p, "glove", ball(hand, 0.055, 8, 5))
        h = v_add(hip, (s * 0.12, 0, 0))
        knee = v_add(h, (s * 0.12, 0.12, -0.42))
        foot = v_add(knee, (s * 0.05 + 0.1, -0.15, -0.42))
        add_to(p, "suit", limb(h, knee, 0.075))
        add_to(p, "suit", limb(knee, foot, 0.065))
        add_to(p, "glove", blk((0.1, 0.12, 0.24), v_add(foot, (0, 0.0, -0.06))))
    return p


RIDER_ORDER = ["suit", "jacket", "helmet", "visor", "glove"]


def rider_materials(model, keys):
    m = {"suit": M + "RiderSuit", "jacket": M + RIDE[model]["jacket"], "helmet": M + "Helmet",
         "visor": M + "Visor", "glove": M + "Glove"}
    return [m[k] for k in keys]


def dashboard(b, model):
    """The gauges under the handlebar pivot, in the pivot's frame: z along the steering axis
    (towards the rider and up), y forward, x to the rider's left. Faces look along +z."""
    # The pod sits up on the right of the bar, where the ride camera sees it past the rider's arm.
    kind = b.kind
    up = 0.3 if kind != "chopper" else 0.22
    side = -0.3
    out = [
        obj("dash stalk", pos=(side * 0.6, 0.02, up / 2), rot=(90, 0, 0), components=[
            renderer(prim("cylinder", radius=0.012, height=up, segments=8), [M + "GaugeRim"])]),
        obj("dash panel", pos=(side, 0.045, up - 0.02), rot=(90, 0, 0), components=[
            renderer(prim("box", size=[0.36, 0.02, 0.13]), [M + "GaugeFace"])]),
        obj("tacho", pos=(side + 0.09, 0.05, up), rot=(90, 0, 0), components=[
            renderer(prim("cylinder", radius=0.06, height=0.03, segments=20), [M + "GaugeRim"])]),
        obj("tacho face", pos=(side + 0.09, 0.05, up + 0.016), rot=(90, 0, 0), components=[
            renderer(prim("cylinder", radius=0.052, height=0.004, segments=20), [M + "GaugeFace"])]),
        obj("needle", pos=(side + 0.09, 0.05, up + 0.02), rot=(0, 0, 40), components=[
            {"type": "KeepNeerAngel", "KeepNear": 40.0}],
            children=[obj("needle mesh", pos=(0, 0.022, 0), components=[
                renderer(prim("box", size=[0.006, 0.044, 0.004]), [M + "Needle"], False)])]),
        obj("speed text", pos=(side - 0.09, 0.06, up + 0.012), rot=(0, 180, 0), components=[
            {"type": "TextMesh", "text": "88.8", "size": 0.045, "color": [0.5, 1.0, 0.85, 1]},
            {"type": "KeepNeerAngel", "KeepNear": float(RIDE[model]["highSpeed"] * 20),
             "tex": "car mesh/PivotKierownicy/speed text", "showSpeed": True}]),
        obj("clock text", pos=(side - 0.09, 0.02, up + 0.012), rot=(0, 180, 0), components=[
            {"type": "TextMesh", "text": "12:0", "size": 0.03, "color": [1.0, 0.85, 0.5, 1]},
            {"type": "KeepNeerAngel", "KeepNear": 0.0, "tex": "car mesh/PivotKierownicy/clock text",
             "showSpeed": False}]),
    ]
    return out


def bike_template(model):
    b = BM.Bike(model)
    p = RIDE[model]
    code = b.code
    a = BM.MODELS[model]["rake"]
    rider, (hip, head) = rider_mesh(b)
    lamp_parts, lamp = BM.headlamp(b)
    H = ride_point(b.H)
    F = ride_point(b.F)
    R = ride_point(b.R)
    L = b.p["wb"] + b.p["rf"] + b.p["rr"]
    top = max(head[1] + 0.15, b.p["head"] + 0.1)
    root = f"{model}"
    exhaust = ride_point((-0.2, b.E[1], b.R[2] - 0.1))
    return {
        "name": root,
        "components": [
            {"type": "CarControls",
             "PivotKierownicy": "car mesh/PivotKierownicy", "Kamerka": "Kamerka",
             "ToDisable": [], "ToEnable": ["Kamerka/Camera", "headlight"],
             "movespeed": p["movespeed"], "moveRange": 6.5, "highSpeed": p["highSpeed"], "boostLength": 3.0,
             "sparks": "Prefabs/Ride/Sparks", "boostParticles": "boost particles", "vibrateOnHit": True,
             "steerRotationSpeed": p["steer"], "nearMissDistance": 2.6,
             "nearMissCoinEffect": "Prefabs/Ride/CoinEffect", "motorRider": "car mesh/rider",
             "motorRiderRagdoll": "Prefabs/Ride/RiderRagdoll",
             "Kierownica": f"car mesh/{model}/_N/{code}_N_Kierownica/Chrom", "MaterialID": 0,
             "nMat": f"car mesh/{model}/_N/{code}_N_Bak/Lakier"},
            {"type": "Rigidbody", "isKinematic": False, "useGravity": False, "constraints": ["FreezeAll"]},
            {"type": "BoxCollider", "center": r3((0, 0.1 + (top - 0.1) / 2, 0)), "size": r3((L, top - 0.1, 0.8))},
            {"type": "AudioSource", "clip": "Sounds/Ride/" + p["engine"], "loop": True, "playOnAwake": True,
             "volume": 0.5},
            {"type": "AudioSource", "clip": "Sounds/Ride/Boost", "loop": True, "playOnAwake": False, "volume": 0.6},
            {"type": "AudioSource", "clip": "Sounds/Ride/Hit", "loop": False, "playOnAwake": False},
        ],
        "children": [
            obj("car mesh", children=[
                {"template": f"Prefabs/CarPlaceholders/{model}", "rot": [0, 270, 0]},
                obj("rider", rot=(0, 270, 0), components=[
                    renderer(f"Ride/Meshes/Rider_{model}", rider_materials(model, [k for k in RIDER_ORDER if k in rider]))]),
                obj("PivotKierownicy", pos=H, rot=(a - 90, 90, 0), children=dashboard(b, model)),
                obj("headlamp glow", pos=ride_point(v_add(lamp, (0, 0, 0.06))), components=[
                    {"type": "LensFlare", "brightness": 1.0, "size": 0.05, "color": [1.0, 0.95, 0.8, 1]}]),
            ]),
            obj("front wheel", pos=F, components=[
                {"type": "Wheel", "frontWheel": True, "rotationSpeed": 360.0 / (2 * math.pi * b.p["rf"]),
                 "maxSteerRotation": 20, "steerRotationSpeed": 60.0}]),
            obj("rear wheel", pos=R, components=[
                {"type": "Wheel", "frontWheel": False, "rotationSpeed": 360.0 / (2 * math.pi * b.p["rr"]),
                 "maxSteerRotation": 0, "steerRotationSpeed": 0.0}]),
            obj("Kamerka", rot=(0, 270, 0), children=[
                obj("Camera", tag="MainCamera", active=False, pos=(0, 2.15, -3.7), rot=(13, 0, 0), components=[
                    {"type": "Camera", "fieldOfView": 58, "nearClipPlane": 0.2, "farClipPlane": 520,
                     "clearFlags": "skybox", "depth": 0},
                    {"type": "AudioListener"},
                    {"type": "PostProcessing", "enabled": False, "vignette": 0.3, "saturation": 1.12,
                     "contrast": 1.06}])]),
            obj("headlight", active=False, pos=ride_point(v_add(lamp, (0, 0.05, 0.1))), rot=(10, 270, 0), components=[
                {"type": "Light", "kind": "spot", "color": [1.0, 0.95, 0.82, 1], "intensity": 1.6, "range": 45.0,
                 "spotAngle": 50.0}]),
            obj("boost particles", pos=exhaust, rot=(0, 0, -90), components=[
                {"type": "ParticleSystem", "playOnAwake": False, "loop": True, "lifetime": [0.25, 0.45],
                 "speed": [5, 8], "size": [0.12, 0.22], "endSize": 2.5, "startColor": [0.4, 0.9, 1.0, 0.9],
                 "endColor": [0.1, 0.4, 1.0, 0], "rate": 60, "shape": "cone", "angle": 12, "additive": True}]),
        ],
    }


def templates(files):
    paths = []
    for model in MODELS:
        b = BM.Bike(model)
        rider, _ = rider_mesh(b)
        files.mesh(f"Ride/Meshes/Rider_{model}", rider, RIDER_ORDER)
        files.prefab(f"Prefabs/Ride/Bikes/{model}", bike_template(model))
        paths.append(f"Prefabs/Ride/Bikes/{model}")
    rag = ragdoll_mesh()
    keys = files.mesh("Ride/Meshes/RiderRagdoll", rag, RIDER_ORDER)
    mats = {"suit": M + "RiderSuit", "jacket": M + "RiderJacket", "helmet": M + "Helmet", "visor": M + "Visor",
            "glove": M + "Glove"}
    files.prefab("Prefabs/Ride/RiderRagdoll", {"name": "RiderRagdoll", "children": [
        obj("figure", rot=(0, 270, 0), components=[renderer("Ride/Meshes/RiderRagdoll", [mats[k] for k in keys])])]})
    files.prefab("Prefabs/Ride/Sparks", {"name": "Sparks", "components": [
        {"type": "ParticleSystem", "duration": 0.6, "loop": False, "playOnAwake": True, "lifetime": [0.25, 0.6],
         "speed": [3, 8], "size": [0.05, 0.1], "endSize": 0.3, "startColor": [1.0, 0.85, 0.4, 1],
         "endColor": [1.0, 0.3, 0.05, 0], "rate": 0, "burst": 40, "gravity": 0.8, "shape": "sphere",
         "radius": 0.1, "additive": True}]})
    files.json("Ride/Animations/CoinSpin.anim.json", {
        "length": 0.6, "loop": True,
        "tracks": [{"property": "localEulerAngles", "keys": [{"t": 0, "v": [0, 0, 0]}, {"t": 0.3, "v": [0, 180, 0]},
                                                              {"t": 0.6, "v": [0, 360, 0]}]}]})
    files.json("Ride/Animations/CoinSpin.controller.json", {
        "default": "Spin", "states": [{"name": "Spin", "clip": "Ride/Animations/CoinSpin"}]})
    files.prefab("Prefabs/Ride/CoinEffect", {
        "name": "CoinEffect", "components": [{"type": "CoinEffect", "lifetime": 1.0, "movespeed": 3.0}],
        "children": [obj("coin", pos=(0, 1.4, 0), components=[{"type": "Animator", "controller": "Ride/Animations/CoinSpin"}],
                         children=[obj("disc", rot=(90, 0, 0), components=[
                             renderer(prim("cylinder", radius=0.32, height=0.06, segments=24), [M + "Coin"], False)]),
                             obj("glow", components=[{"type": "LensFlare", "brightness": 1.5, "size": 0.06,
                                                      "color": [1.0, 0.85, 0.3, 1]}])])]})
    return paths
