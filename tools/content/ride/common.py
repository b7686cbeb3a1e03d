"""Shared helpers of the ride generators: JSON and mesh files, materials, object shorthands."""
import json

from ..bikes.geom import Mesh
from .. import meshfile
from ..meshfile import num

MODELS = ["C_1", "Car_2", "Car_3", "Car_4", "Car_5", "Car_6"]


class Files(dict):
    """Relative path -> bytes of every file one run writes."""

    def json(self, rel, obj):
        self[rel] = (json.dumps(obj, indent=1) + "\n").encode()

    def prefab(self, path, obj):
        self.json(path + ".prefab.json", obj)

    def material(self, path, **fields):
        self.json(path + ".mat.json", fields)
        return path

    def mesh(self, path, parts, order=None):
        """parts: {material key: Mesh}; writes one mesh with a sub-mesh per key, returns the keys in
        sub-mesh order."""
        keys = [k for k in (order or sorted(parts)) if k in parts and parts[k].tris]
        self[path + ".mesh.json"] = meshfile.mesh_text([parts[k] for k in keys]).encode()
        return keys


def add_to(parts, key, *meshes):
    m = parts.setdefault(key, Mesh())
    for x in meshes:
        m.add(x)


def r3(v):
    return [float(num(c)) for c in v]


def obj(name, pos=None, rot=None, scale=None, components=None, children=None, active=None, tag=None):
    o = {"name": name}
    if tag:
        o["tag"] = tag
    if active is not None:
        o["active"] = active
    if pos is not None:
        o["pos"] = r3(pos)
    if rot is not None:
        o["rot"] = r3(rot)
    if scale is not None:
        o["scale"] = scale if isinstance(scale, (int, float)) else r3(scale)
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def renderer(mesh, materials, shadows=True):
    r = {"type": "MeshRenderer", "mesh": mesh, "materials": list(materials)}
    if not shadows:
        r["castShadows"] = False
    return r


def prim(kind, **kw):
    d = {"primitive": kind}
    for k, v in kw.items():
        d[k] = r3(v) if isinstance(v, (list, tuple)) else v
    return d


def colour(c, a=1.0):
    return [float(num(x, 3)) for x in c[:3]] + [a]
