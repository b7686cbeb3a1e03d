"""Mesh files in the loader's format: positions, normals, uvs, indices and one sub-mesh per mesh."""


def num(x, digits=4):
    s = f"{x:.{digits}f}".rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def mesh_text(meshes, pivot=(0.0, 0.0, 0.0)):
    """meshes: Mesh objects, one sub-mesh each, in order -> the mesh file's text; vertices relative
    to the pivot."""
    pos, nrm, uv, idx, subs = [], [], [], [], []
    base = 0
    for m in meshes:
        start = len(idx)
        for p in m.pos:
            pos += [num(p[0] - pivot[0]), num(p[1] - pivot[1]), num(p[2] - pivot[2])]
        for n in m.nrm:
            nrm += [num(n[0], 3), num(n[1], 3), num(n[2], 3)]
        for t in m.uv:
            uv += [num(t[0], 3), num(t[1], 3)]
        for a, b, c in m.tris:
            idx += [str(a + base), str(b + base), str(c + base)]
        base += len(m.pos)
        subs.append(f"[{start},{len(idx) - start}]")
    return ('{"positions":[' + ",".join(pos) + '],\n"normals":[' + ",".join(nrm) + '],\n"uvs":[' + ",".join(uv)
            + '],\n"indices":[' + ",".join(idx) + '],\n"submeshes":[' + ",".join(subs) + ']}\n')
