"""Mesh and material files in the loader's format."""
import json


def num(x, digits=4):
    s = f"{x:.{digits}f}".rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def mesh_text(parts):
    """parts: [(material key, Mesh)] -> (mesh file text, material keys in sub-mesh order)."""
    pos, nrm, uv, idx, subs, keys = [], [], [], [], [], []
    base = 0
    for key, m in parts:
        if not m.tris:
            continue
        start = len(idx)
        for p in m.pos:
            pos += [num(p[0]), num(p[1]), num(p[2])]
        for n in m.nrm:
            nrm += [num(n[0], 3), num(n[1], 3), num(n[2], 3)]
        for t in m.uv:
            uv += [num(t[0], 3), num(t[1], 3)]
        for a, b, c in m.tris:
            idx += [str(a + base), str(b + base), str(c + base)]
        base += len(m.pos)
        subs.append(f"[{start},{len(idx) - start}]")
        keys.append(key)
    text = ('{"positions":[' + ",".join(pos) + '],\n"normals":[' + ",".join(nrm) + '],\n"uvs":[' + ",".join(uv)
            + '],\n"indices":[' + ",".join(idx) + '],\n"submeshes":[' + ",".join(subs) + ']}\n')
    return text, keys


def material_bytes(m):
    return (json.dumps(m) + "\n").encode()


def dump(obj):
    return (json.dumps(obj, indent=1) + "\n").encode()


def vec(v):
    return [float(num(c)) for c in v]
