#!/usr/bin/env python3
"""Writes the six bikes into <out>/...: per model the placeholder hierarchy
"Prefabs/CarPlaceholders/<Model>", the bike template "Prefabs/Cars/<Model>" (that hierarchy with
the assembler on its root), a part template "Parts/<Model>/<name>" for every part,
body piece and construction piece, their meshes "Parts/<Model>/Meshes/..." and materials
"Parts/<Model>/Materials/...".

    gen_content_bikes.py --out DIR [--tables CarTables.cpp]

Reproducible: the same sources give the same bytes.
"""
import argparse
import json
import os
import sys

sys.dont_write_bytecode = True  # keep the source tree clean: tools/content/ is a build input
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from content import meshfile  # noqa: E402
from content.meshfile import num  # noqa: E402
from content.output import write_owned  # noqa: E402
from content.bikes import layout, models  # noqa: E402
from content.bikes.geom import Mesh  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_TABLES = os.path.join(HERE, "..", "game", "vehicles", "CarTables.cpp")
LAYER = 8
MAT_ORDER = list(models.MATERIALS)


def materials(model):
    paint = models.MODELS[model]["paint"]
    chrome = (0.86, 0.89, 0.94, 1)
    m = {
        "paint": dict(color=list(paint) + [1], specular=0.95, smoothness=0.92),
        "frame": dict(color=[0.13, 0.13, 0.15, 1], specular=0.45, smoothness=0.7),
        "chrome": dict(color=list(chrome), specular=1.0, smoothness=0.95, emission=[0.08, 0.09, 0.11, 1]),
        "alu": dict(color=[0.72, 0.74, 0.77, 1], specular=0.7, smoothness=0.75),
        "engine": dict(color=[0.3, 0.31, 0.33, 1], specular=0.5, smoothness=0.6),
        "rubber": dict(color=[0.07, 0.07, 0.075, 1], specular=0.08, smoothness=0.2),
        "plastic": dict(color=[0.1, 0.1, 0.11, 1], specular=0.25, smoothness=0.5),
        "seat": dict(color=[0.15, 0.11, 0.09, 1] if model in ("C_1", "Car_3", "Car_4") else [0.09, 0.09, 0.1, 1],
                     specular=0.3, smoothness=0.55),
        "lamp": dict(color=[1.0, 0.97, 0.85, 1], emission=[0.85, 0.8, 0.65, 1], specular=1.0, smoothness=0.95),
        "tail": dict(color=[0.85, 0.06, 0.05, 1], emission=[0.5, 0.03, 0.02, 1], specular=0.9, smoothness=0.9),
        "amber": dict(color=[1.0, 0.6, 0.1, 1], emission=[0.45, 0.22, 0.02, 1], specular=0.9, smoothness=0.9),
        "premium": dict(color=[0.95, 0.72, 0.2, 1], specular=1.0, smoothness=0.9, emission=[0.1, 0.06, 0.0, 1]),
        "glass": dict(color=[0.75, 0.85, 0.95, 0.35], transparent=True, doubleSided=True, specular=1.0, smoothness=0.98),
        "broken": dict(color=[0.6, 0.65, 0.7, 0.7], transparent=True, doubleSided=True, specular=0.3, smoothness=0.3),
        "collision": dict(color=[0.2, 1.0, 0.3, 0.3], transparent=True, unlit=True),
        "red": dict(color=[0.75, 0.1, 0.08, 1], specular=0.3, smoothness=0.5),
    }
    return m


def mat_path(model, key):
    return f"Parts/{model}/Materials/{models.MATERIALS[key]}"


def mesh_json(meshes, pivot):
    """One mesh of sub-meshes, one per material in a fixed order; vertices relative to pivot."""
    keys = [k for k in MAT_ORDER if k in meshes]
    return meshfile.mesh_text([meshes[k] for k in keys], pivot), keys, sum(len(meshes[k].tris) for k in keys)


def bounds_of(meshes):
    all_m = Mesh()
    for m in meshes.values():
        all_m.add(m)
    return all_m.bounds()


def vec(v):
    return [float(num(c)) for c in v]


def dump(obj):
    return (json.dumps(obj, indent=1, sort_keys=False) + "\n").encode()


def renderer(model, mesh_path, keys):
    return {"type": "MeshRenderer", "mesh": mesh_path, "materials": [mat_path(model, k) for k in keys]}


def write_model(out, model, keys, files, stats):
    b, templates, placements = layout.build_model(model, keys)
    folder = f"Parts/{model}"
    for name, piece in templates.items():
        obj = {"name": name, "tag": piece.tag, "layer": LAYER}
        tris = 0
        if piece.meshes:
            text, mkeys, n = mesh_json(piece.meshes, piece.pivot)
            mp = f"{folder}/Meshes/{name}"
            files[mp + ".mesh.json"] = text.encode()
            obj["components"] = [renderer(model, mp, mkeys)]
            tris += n
        children = []
        every = dict(piece.meshes)
        for cname, ctag, cmeshes in piece.children:
            cmeshes = {k: v for k, v in cmeshes.items() if v is not None and v.tris}
            text, mkeys, n = mesh_json(cmeshes, piece.pivot)
            mp = f"{folder}/Meshes/{name}_{cname}"
            files[mp + ".mesh.json"] = text.encode()
            children.append({"name": cname, "tag": ctag, "layer": LAYER, "components": [renderer(model, mp, mkeys)]})
            tris += n
            for k, v in cmeshes.items():
                every.setdefault(k + "#" + cname, v)
        if piece.collision:
            if piece.collision_box:
                centre, size = piece.collision_box
            else:
                lo, hi = bounds_of(every)
                centre = tuple((lo[i] + hi[i]) / 2 for i in range(3))
                size = tuple(max(0.03, hi[i] - lo[i] + 0.01) for i in range(3))
            local = tuple(centre[i] - piece.pivot[i] for i in range(3))
            children.append({"name": piece.collision, "layer": LAYER, "pos": vec(local),
                             "components": [{"type": "MeshRenderer",
                                             "mesh": {"primitive": "box", "size": vec(size)},
                                             "material": mat_path(model, "collision")}]})
        if children:
            obj["children"] = children
        files[f"{folder}/{name}.prefab.json"] = dump(obj)
        stats[(model, name)] = (piece.kind, tris)
    # Each group sits at the middle of its parts, so that a group opened in the service (moved to the
    # body's origin, the middle of the whole bike) comes to the middle of the view.
    order = ["_N", "_S", "_P", "_K1", "_K2", "_R", "_O", "_W"]
    pivots = {}
    for g, _, _, pivot, _ in placements:
        pivots.setdefault(g, []).append(pivot)
    def middle(points):
        return tuple(round((min(p[i] for p in points) + max(p[i] for p in points)) / 2, 3) for i in range(3))
    every = [p for g in pivots for p in pivots[g]]
    centre = {g: middle(pts) for g, pts in pivots.items()}
    centre["_N"] = middle(every)
    groups = {}
    for g, pname, mname, pivot, scale in placements:
        local = tuple(pivot[i] - centre[g][i] for i in range(3))
        e = {"template": f"{folder}/{mname}", "name": pname, "pos": vec(local)}
        if scale:
            e["scale"] = list(scale)
        groups.setdefault(g, []).append(e)
    root = {"name": model, "layer": LAYER,
            "children": [{"name": g, "layer": LAYER, "pos": vec(centre[g]), "children": groups[g]}
                         for g in order if g in groups]}
    files[f"Prefabs/CarPlaceholders/{model}.prefab.json"] = dump(root)
    # what the workshop loads: the same hierarchy, assembled by the builder on its root
    bike = dict(root)
    bike["components"] = [{"type": "CarBuilder"}]
    files[f"Prefabs/Cars/{model}.prefab.json"] = dump(bike)
    for k, m in materials(model).items():
        files[f"{folder}/Materials/{models.MATERIALS[k]}.mat.json"] = (json.dumps(m) + "\n").encode()


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--out", required=True)
    ap.add_argument("--tables", default=DEFAULT_TABLES)
    ap.add_argument("--stats", action="store_true", help="print the triangles of every part")
    a = ap.parse_args()
    with open(a.tables, encoding="utf-8") as f:
        rows = layout.read_rows(f.read())
    files, stats = {}, {}
    for model in models.MODELS:
        if model not in rows:
            print(f"gen_content_bikes: no part table for {model}", file=sys.stderr)
            return 1
        write_model(a.out, model, rows[model], files, stats)
    owned = ["Prefabs/CarPlaceholders", "Prefabs/Cars"] + [f"Parts/{m}" for m in models.MODELS]
    write_owned(a.out, files, owned)
    if a.stats:
        per = {}
        for (model, name), (kind, tris) in sorted(stats.items()):
            print(f"{model:6} {kind:12} {name:34} {tris}")
            per[model] = per.get(model, 0) + tris
        print(per)
    return 0


if __name__ == "__main__":
    sys.exit(main())
