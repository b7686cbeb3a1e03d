"""Flat-shaded low-poly solids for the ride's models (metres, Y up)."""
import math

from ..bikes.geom import Mesh, box, cylinder, lathe, rot_x, rot_y, rot_z, v_cross, v_norm, v_sub  # noqa: F401


def face(m, pts, n=None, uvs=None):
    """A convex flat polygon; its normal from the winding when n is None."""
    if n is None:
        n = v_norm(v_cross(v_sub(pts[1], pts[0]), v_sub(pts[2], pts[0])))
    ids = [m.vertex(p, n, uvs[i] if uvs else (0.0, 0.0)) for i, p in enumerate(pts)]
    for i in range(1, len(ids) - 1):
        m.tri(ids[0], ids[i], ids[i + 1])
    return m


def prism(outline, z0, z1):
    """A side silhouette (convex, points (x, y) in order around it) extruded across z0..z1."""
    m = Mesh()
    cx = sum(p[0] for p in outline) / len(outline)
    cy = sum(p[1] for p in outline) / len(outline)
    n = len(outline)
    for i in range(n):
        a, b = outline[i], outline[(i + 1) % n]
        ex, ey = b[0] - a[0], b[1] - a[1]
        nx, ny = ey, -ex
        mx, my = (a[0] + b[0]) / 2 - cx, (a[1] + b[1]) / 2 - cy
        if nx * mx + ny * my < 0:
            nx, ny = -nx, -ny
        ln = math.hypot(nx, ny) or 1.0
        nn = (nx / ln, ny / ln, 0.0)
        face(m, [(a[0], a[1], z0), (b[0], b[1], z0), (b[0], b[1], z1), (a[0], a[1], z1)], nn)
    face(m, [(x, y, z1) for x, y in outline], (0.0, 0.0, 1.0))
    face(m, [(x, y, z0) for x, y in outline], (0.0, 0.0, -1.0))
    return m


def blk(size, center):
    return box(size, center)


def cyl_z(center, radius, width, sides=16):
    """A cylinder whose axis runs along z (wheels)."""
    x, y, z = center
    return cylinder((x, y, z - width / 2), (x, y, z + width / 2), radius, sides)


def cyl_y(center, radius, height, sides=12, caps=True):
    x, y, z = center
    return cylinder((x, y, z), (x, y + height, z), radius, sides, caps)


def cone_y(center, radius, height, sides=10):
    x, y, z = center
    return lathe([(radius, 0.0), (0.0005, height)], sides, cap_start=True).moved((x, y, z))


def ball(center, radius, sides=10, rings=6):
    prof = [(radius * math.sin(math.pi * k / rings) + 1e-4, -radius * math.cos(math.pi * k / rings))
            for k in range(rings + 1)]
    return lathe(prof, sides).moved(center)


def plane_y(x0, x1, z0, z1, y, u=1.0, v=1.0):
    m = Mesh()
    face(m, [(x0, y, z0), (x1, y, z0), (x1, y, z1), (x0, y, z1)], (0.0, 1.0, 0.0),
         [(0, 0), (u, 0), (u, v), (0, v)])
    return m


def wall_x(x0, x1, y0, y1, z, n, u=1.0, v=1.0):
    """A vertical rectangle along x at depth z, facing +z (n = 1) or -z (n = -1)."""
    m = Mesh()
    face(m, [(x0, y0, z), (x1, y0, z), (x1, y1, z), (x0, y1, z)], (0.0, 0.0, float(n)),
         [(0, 0), (u, 0), (u, v), (0, v)])
    return m


def boxu(size, center, tile=(3.0, 3.0)):
    """A box whose faces repeat their texture every tile metres (u along the face, v up)."""
    m = box(size, center)
    sx, sy, sz = size
    out = Mesh()
    out.pos, out.nrm, out.tris = m.pos, m.nrm, m.tris
    uv = []
    for i, (u, v) in enumerate(m.uv):
        n = m.nrm[i]
        if abs(n[0]) > 0.5:
            w, h = sz, sy
        elif abs(n[2]) > 0.5:
            w, h = sx, sy
        else:
            w, h = sx, sz
        uv.append((u * w / tile[0], v * h / tile[1]))
    out.uv = uv
    return out
