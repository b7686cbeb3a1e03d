"""Triangle meshes built in Python: surfaces of revolution, sweeps along paths, lofts, boxes.

Metres, Y up, Z forward. A triangle's corners are ordered so that cross(b - a, c - a) points
along its normals, the engine's convention."""
import math


def v_add(a, b):
    return (a[0] + b[0], a[1] + b[1], a[2] + b[2])


def v_sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def v_mul(a, s):
    return (a[0] * s, a[1] * s, a[2] * s)


def v_dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def v_cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def v_len(a):
    return math.sqrt(v_dot(a, a))


def v_norm(a):
    n = v_len(a)
    return (0.0, 1.0, 0.0) if n < 1e-12 else (a[0] / n, a[1] / n, a[2] / n)


def v_lerp(a, b, t):
    return (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t, a[2] + (b[2] - a[2]) * t)


# 3x3 rotations (row-major), degrees
def rot_x(deg):
    c, s = math.cos(math.radians(deg)), math.sin(math.radians(deg))
    return ((1, 0, 0), (0, c, -s), (0, s, c))


def rot_y(deg):
    c, s = math.cos(math.radians(deg)), math.sin(math.radians(deg))
    return ((c, 0, s), (0, 1, 0), (-s, 0, c))


def rot_z(deg):
    c, s = math.cos(math.radians(deg)), math.sin(math.radians(deg))
    return ((c, -s, 0), (s, c, 0), (0, 0, 1))


def m_mul(a, b):
    return tuple(tuple(sum(a[i][k] * b[k][j] for k in range(3)) for j in range(3)) for i in range(3))


def m_apply(m, v):
    return (m[0][0] * v[0] + m[0][1] * v[1] + m[0][2] * v[2],
            m[1][0] * v[0] + m[1][1] * v[1] + m[1][2] * v[2],
            m[2][0] * v[0] + m[2][1] * v[1] + m[2][2] * v[2])


IDENTITY = ((1, 0, 0), (0, 1, 0), (0, 0, 1))


class Mesh:
    def __init__(self):
        self.pos = []
        self.nrm = []
        self.uv = []
        self.tris = []

    def vertex(self, p, n, uv=(0.0, 0.0)):
        self.pos.append(p)
        self.nrm.append(n)
        self.uv.append(uv)
        return len(self.pos) - 1

    def tri(self, a, b, c):
        p = self.pos
        fn = v_cross(v_sub(p[b], p[a]), v_sub(p[c], p[a]))
        if v_len(fn) < 1e-14:
            return
        want = v_add(v_add(self.nrm[a], self.nrm[b]), self.nrm[c])
        if v_dot(fn, want) < 0:
            b, c = c, b
        self.tris.append((a, b, c))

    def add(self, other):
        base = len(self.pos)
        self.pos += other.pos
        self.nrm += other.nrm
        self.uv += other.uv
        self.tris += [(a + base, b + base, c + base) for a, b, c in other.tris]
        return self

    def moved(self, offset=(0, 0, 0), rot=IDENTITY):
        out = Mesh()
        out.pos = [v_add(m_apply(rot, p), offset) for p in self.pos]
        out.nrm = [m_apply(rot, n) for n in self.nrm]
        out.uv = list(self.uv)
        out.tris = list(self.tris)
        return out

    def mirrored_x(self):
        out = Mesh()
        out.pos = [(-p[0], p[1], p[2]) for p in self.pos]
        out.nrm = [(-n[0], n[1], n[2]) for n in self.nrm]
        out.uv = list(self.uv)
        out.tris = [(a, c, b) for a, b, c in self.tris]
        return out

    def bounds(self):
        if not self.pos:
            return (0, 0, 0), (0, 0, 0)
        lo = tuple(min(p[i] for p in self.pos) for i in range(3))
        hi = tuple(max(p[i] for p in self.pos) for i in range(3))
        return lo, hi


def merge(*meshes):
    out = Mesh()
    for m in meshes:
        out.add(m)
    return out


def grid(rows, closed=True, cap_start=False, cap_end=False):
    """Rows of points (each row a ring or an open strip) joined into quads, normals averaged
    over the faces around each point; optional flat caps close the first and last ring."""
    m = Mesh()
    nr, nc = len(rows), len(rows[0])
    acc = [[(0.0, 0.0, 0.0)] * nc for _ in range(nr)]
    cols = nc if closed else nc - 1
    for i in range(nr - 1):
        for j in range(cols):
            j2 = (j + 1) % nc
            a, b, c, d = rows[i][j], rows[i][j2], rows[i + 1][j2], rows[i + 1][j]
            fn = v_cross(v_sub(c, a), v_sub(d, b))
            for (ii, jj) in ((i, j), (i, j2), (i + 1, j2), (i + 1, j)):
                acc[ii][jj] = v_add(acc[ii][jj], fn)
    if closed:
        # rings: make the normals point away from each ring's centre
        s = 0.0
        for i in range(nr):
            c = centroid(rows[i])
            for j in range(nc):
                s += v_dot(acc[i][j], v_sub(rows[i][j], c))
        if s < 0:
            acc = [[v_mul(n, -1.0) for n in row] for row in acc]
    idx = []
    for i in range(nr):
        row = []
        for j in range(nc):
            row.append(m.vertex(rows[i][j], v_norm(acc[i][j]), (j / max(1, nc - 1), i / max(1, nr - 1))))
        idx.append(row)
    for i in range(nr - 1):
        for j in range(cols):
            j2 = (j + 1) % nc
            a, b, c, d = idx[i][j], idx[i][j2], idx[i + 1][j2], idx[i + 1][j]
            m.tri(a, b, c)
            m.tri(a, c, d)
    if cap_start:
        m.add(cap(rows[0], outward=v_sub(centroid(rows[0]), centroid(rows[1]))))
    if cap_end:
        m.add(cap(rows[-1], outward=v_sub(centroid(rows[-1]), centroid(rows[-2]))))
    return m


def centroid(pts):
    s = (0.0, 0.0, 0.0)
    for p in pts:
        s = v_add(s, p)
    return v_mul(s, 1.0 / len(pts))


def cap(ring, outward):
    m = Mesh()
    c = centroid(ring)
    n = v_norm(outward)
    ci = m.vertex(c, n, (0.5, 0.5))
    ids = [m.vertex(p, n) for p in ring]
    for j in range(len(ids)):
        m.tri(ci, ids[j], ids[(j + 1) % len(ids)])
    return m


def lathe(profile, segments=24, cap_start=False, cap_end=False, arc=360.0):
    """Surface of revolution about Y: profile is [(radius, y), ...]."""
    closed = arc >= 360.0
    n = segments if closed else segments + 1
    rows = []
    for r, y in profile:
        row = []
        for j in range(n):
            a = math.radians(arc * j / segments)
            row.append((max(r, 1e-5) * math.cos(a), y, max(r, 1e-5) * math.sin(a)))
        rows.append(row)
    return grid(rows, closed=closed, cap_start=cap_start, cap_end=cap_end)


def frames_along(path, up_hint=(0.0, 1.0, 0.0)):
    """Parallel-transported (tangent, normal, binormal) frames at each point of a path."""
    n = len(path)
    tang = []
    for i in range(n):
        a = path[max(0, i - 1)]
        b = path[min(n - 1, i + 1)]
        tang.append(v_norm(v_sub(b, a)))
    t0 = tang[0]
    nrm = v_sub(up_hint, v_mul(t0, v_dot(up_hint, t0)))
    if v_len(nrm) < 1e-6:
        nrm = v_cross(t0, (1.0, 0.0, 0.0))
    nrm = v_norm(nrm)
    out = []
    for i in range(n):
        t = tang[i]
        nrm = v_norm(v_sub(nrm, v_mul(t, v_dot(nrm, t))))
        out.append((t, nrm, v_cross(t, nrm)))
    return out


def sweep(path, section, up_hint=(0.0, 1.0, 0.0), closed=True, caps=True):
    """Sweeps a 2-D section along a path. `section(i, t)` gives [(u, v), ...] in the plane of
    the path's normal (u) and binormal (v) at point i (t = 0..1 along the path)."""
    fr = frames_along(path, up_hint)
    rows = []
    for i, p in enumerate(path):
        t, nn, bb = fr[i]
        sec = section(i, i / max(1, len(path) - 1))
        rows.append([v_add(p, v_add(v_mul(nn, u), v_mul(bb, v))) for u, v in sec])
    return grid(rows, closed=closed, cap_start=caps and closed, cap_end=caps and closed)


def circle(r, n=12):
    return [(r * math.cos(2 * math.pi * j / n), r * math.sin(2 * math.pi * j / n)) for j in range(n)]


def superellipse(w, h, n=16, p=2.6):
    pts = []
    for j in range(n):
        a = 2 * math.pi * j / n
        c, s = math.cos(a), math.sin(a)
        pts.append((w * math.copysign(abs(c) ** (2 / p), c), h * math.copysign(abs(s) ** (2 / p), s)))
    return pts


def tube(path, radius, sides=10, caps=True, up_hint=(0.0, 1.0, 0.0)):
    ring = circle(radius, sides)
    if callable(radius):
        return sweep(path, lambda i, t: circle(radius(t), sides), up_hint, True, caps)
    return sweep(path, lambda i, t: ring, up_hint, True, caps)


def cylinder(p0, p1, radius, sides=16, caps=True):
    return tube([p0, p1], radius, sides, caps)


def polyline_smooth(points, per=6):
    """Catmull-Rom through the points, `per` steps a span."""
    if len(points) < 3:
        return list(points)
    pts = [points[0]] + list(points) + [points[-1]]
    out = []
    for i in range(1, len(pts) - 2):
        p0, p1, p2, p3 = pts[i - 1], pts[i], pts[i + 1], pts[i + 2]
        for k in range(per):
            t = k / per
            t2, t3 = t * t, t * t * t
            out.append(tuple(0.5 * ((2 * p1[c]) + (-p0[c] + p2[c]) * t + (2 * p0[c] - 5 * p1[c] + 4 * p2[c] - p3[c]) * t2
                                    + (-p0[c] + 3 * p1[c] - 3 * p2[c] + p3[c]) * t3) for c in range(3)))
    out.append(points[-1])
    return out


def arc_path(center, radius, a0, a1, n=12, plane="yz"):
    """Points on a circular arc in the YZ plane (angles in degrees from +Z towards +Y)."""
    out = []
    for k in range(n + 1):
        a = math.radians(a0 + (a1 - a0) * k / n)
        out.append((center[0], center[1] + radius * math.sin(a), center[2] + radius * math.cos(a)))
    return out


def box(size, center=(0, 0, 0), rot=IDENTITY):
    m = Mesh()
    hx, hy, hz = size[0] / 2, size[1] / 2, size[2] / 2
    faces = [((1, 0, 0), (0, 1, 0)), ((-1, 0, 0), (0, 1, 0)), ((0, 1, 0), (0, 0, 1)),
             ((0, -1, 0), (0, 0, 1)), ((0, 0, 1), (0, 1, 0)), ((0, 0, -1), (0, 1, 0))]
    for n, up in faces:
        right = v_cross(up, n)
        ids = []
        for su, sv in ((-1, -1), (1, -1), (1, 1), (-1, 1)):
            p = v_add(n, v_add(v_mul(right, su), v_mul(up, sv)))
            ids.append(m.vertex((p[0] * hx, p[1] * hy, p[2] * hz), n, ((su + 1) / 2, (sv + 1) / 2)))
        m.tri(ids[0], ids[1], ids[2])
        m.tri(ids[0], ids[2], ids[3])
    return m.moved(center, rot)


def rounded_box(size, radius, center=(0, 0, 0), rot=IDENTITY, n=20):
    """A box with rounded vertical edges and bevelled top and bottom: superellipse sections
    stacked along Y, capped."""
    w, h, d = size
    n = max(n, 20)
    p = 2.0 + 8.0 * (1.0 - min(1.0, 2 * radius / max(1e-6, min(w, d))))
    rb = min(radius, h / 3, w / 3, d / 3)
    rows = []
    for k, a in enumerate((90, 60, 30, 0, 0, 30, 60, 90)):
        ca, sa = math.cos(math.radians(a)), math.sin(math.radians(a))
        inset = rb * (1 - ca)
        y = (-h / 2 + rb * (1 - sa)) if k < 4 else (h / 2 - rb * (1 - sa))
        sec = superellipse(max(1e-4, w / 2 - inset), max(1e-4, d / 2 - inset), n, p)
        rows.append([(u, y, v) for u, v in sec])
    return grid(rows, True, True, True).moved(center, rot)


def loft_z(stations, n=16, p=2.6, caps=True):
    """Lofted body along Z: stations [(z, y_centre, half_width, half_height), ...]."""
    rows = []
    for z, yc, hw, hh in stations:
        rows.append([(u, yc + v, z) for u, v in superellipse(max(hw, 1e-4), max(hh, 1e-4), n, p)])
    return grid(rows, True, caps, caps)


def torus(radius, tube_r, segments=32, sides=12, bumps=0, bump_depth=0.0):
    """Ring in the YZ plane (axis X), like a tyre. `bumps` knobs around the tread."""
    rows = []
    for i in range(segments + 1):
        a = 2 * math.pi * i / segments
        ca, sa = math.cos(a), math.sin(a)
        row = []
        for j in range(sides):
            b = 2 * math.pi * j / sides
            cb, sb = math.cos(b), math.sin(b)
            r = tube_r
            if bumps and cb > 0.3:
                r += bump_depth * (1.0 if (i % 2 == 0) else 0.0) * (cb - 0.3) / 0.7
            rr = radius + r * cb
            row.append((r * sb * 1.15, rr * sa, rr * ca))
        rows.append(row)
    rows[-1] = rows[0]
    return grid(rows, closed=True)


def helix(radius, length, turns, wire, sides=6, per_turn=14):
    """A coil spring along Y from 0 to length."""
    n = int(turns * per_turn)
    path = []
    for k in range(n + 1):
        a = 2 * math.pi * turns * k / n
        path.append((radius * math.cos(a), length * k / n, radius * math.sin(a)))
    return tube(path, wire, sides, caps=True)


def ring_disc(r_in, r_out, thickness, segments=32):
    """A flat annulus with thickness along X (a brake disc or a sprocket blank)."""
    h = thickness / 2
    prof = [(r_in, -h), (r_out, -h), (r_out, -h), (r_out, h), (r_out, h), (r_in, h), (r_in, h), (r_in, -h)]
    return lathe(prof, segments).moved((0, 0, 0), rot_z(90))


def tri_count(m):
    return len(m.tris)
