"""Mesh and material files in the loader's format."""
import json

from .. import meshfile
from ..meshfile import num


def mesh_text(parts):
    """parts: [(material key, Mesh)] -> (mesh file text, material keys in sub-mesh order)."""
    kept = [(key, m) for key, m in parts if m.tris]
    return meshfile.mesh_text([m for _, m in kept]), [key for key, _ in kept]


def material_bytes(m):
    return (json.dumps(m) + "\n").encode()


def dump(obj):
    return (json.dumps(obj, indent=1) + "\n").encode()


def vec(v):
    return [float(num(c)) for c in v]
