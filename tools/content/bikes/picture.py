"""Pictures of the bikes made from their own meshes: the assembled bike of a model (every part the
workshop places) drawn by a small software rasteriser, seen from its right side and a little from
the front and above. Gives the full-colour picture and the paint alone (grey, for tinting by the
job's colour), both with a light rim so that they read on dark panels and light cards alike."""
import math
import os

from ..raster import Canvas, Ellipse, Solid
from . import layout, models

HERE = os.path.dirname(os.path.abspath(__file__))
TABLES = os.path.join(HERE, "..", "..", "..", "game", "vehicles", "CarTables.cpp")

SS = 3  # supersampling per axis
YAW, PITCH = 28.0, 12.0  # degrees: the bike turned towards the viewer, seen from a little above
LIGHT = (0.45, 0.75, 0.5)  # towards the light, in view space (x right, y up, z towards the viewer)

SKIP = ("collision", "glass", "broken")

_rows = None


def _table_rows():
    global _rows
    if _rows is None:
        with open(TABLES, encoding="utf-8") as f:
            _rows = layout.read_rows(f.read())
    return _rows


def _norm(v):
    n = math.sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2])
    return (0.0, 0.0, 1.0) if n < 1e-12 else (v[0] / n, v[1] / n, v[2] / n)


def _colours(model):
    paint = models.MODELS[model]["paint"]
    return {
        "paint": (paint, 0.9, 40.0), "frame": ((0.16, 0.16, 0.18), 0.35, 20.0),
        "chrome": ((0.78, 0.81, 0.86), 1.0, 30.0), "alu": ((0.66, 0.68, 0.71), 0.6, 20.0),
        "engine": ((0.34, 0.35, 0.38), 0.4, 16.0), "rubber": ((0.08, 0.08, 0.085), 0.1, 8.0),
        "plastic": ((0.12, 0.12, 0.13), 0.3, 16.0),
        "seat": (((0.24, 0.16, 0.11) if model in ("C_1", "Car_3", "Car_4") else (0.11, 0.11, 0.12)), 0.3, 12.0),
        "lamp": ((1.0, 0.97, 0.85), 0.8, 30.0), "tail": ((0.85, 0.08, 0.06), 0.8, 30.0),
        "amber": ((1.0, 0.6, 0.1), 0.8, 30.0), "premium": ((0.95, 0.72, 0.2), 1.0, 30.0),
        "red": ((0.75, 0.1, 0.08), 0.3, 12.0),
    }


def bike_triangles(model):
    """[(material, (p0, p1, p2), (n0, n1, n2))] of the assembled bike, in bike space."""
    _, templates, placements = layout.build_model(model, _table_rows()[model])
    out = []
    for _g, _pname, mname, _pivot, scale in placements:
        piece = templates[mname]
        meshes = list(piece.meshes.items())
        for _cname, _ctag, cmeshes in piece.children:
            meshes += [(k, v) for k, v in cmeshes.items() if v is not None]
        mirror = bool(scale) and scale[0] < 0
        for key, mesh in meshes:
            if key in SKIP or not mesh.tris:
                continue
            m = mesh.mirrored_x() if mirror else mesh
            for a, b, c in m.tris:
                out.append((key, (m.pos[a], m.pos[b], m.pos[c]), (m.nrm[a], m.nrm[b], m.nrm[c])))
    return out


def _view(p):
    """Bike space to view space: the bike's front to the right, its right side towards the viewer."""
    cy, sy = math.cos(math.radians(YAW)), math.sin(math.radians(YAW))
    cp, sp = math.cos(math.radians(PITCH)), math.sin(math.radians(PITCH))
    # side view: x_view = z, z_view (towards the viewer) = x; then turned and tilted
    x, y, z = p[2], p[1], p[0]
    x, z = x * cy - z * sy, x * sy + z * cy
    y, z = y * cp - z * sp, y * sp + z * cp
    return x, y, z


def _shade(n, base, spec, power):
    l = _norm(LIGHT)
    d = max(0.0, n[0] * l[0] + n[1] * l[1] + n[2] * l[2])
    h = _norm((l[0], l[1], l[2] + 1.0))
    s = max(0.0, n[0] * h[0] + n[1] * h[1] + n[2] * h[2]) ** power * spec
    k = 0.38 + 0.72 * d
    return tuple(min(1.0, c * k + s * 0.85) for c in base)


def render(model, w, h, margin=6):
    """(full colour, paint only) canvases of w x h; the bike fills the width less the margins."""
    tris = bike_triangles(model)
    colours = _colours(model)
    grey = ((0.82, 0.82, 0.84), 0.9, 40.0)
    view = []
    lo = [1e9, 1e9]
    hi = [-1e9, -1e9]
    for key, ps, ns in tris:
        vs = [_view(p) for p in ps]
        vn = [_norm(_view(n)) for n in ns]
        view.append((key, vs, vn))
        for v in vs:
            lo[0], lo[1] = min(lo[0], v[0]), min(lo[1], v[1])
            hi[0], hi[1] = max(hi[0], v[0]), max(hi[1], v[1])
    W, H = w * SS, h * SS
    m = (margin + 3) * SS
    scale = min((W - 2 * m) / (hi[0] - lo[0]), (H - 2 * m - 6 * SS) / (hi[1] - lo[1]))
    ox = (W - (hi[0] - lo[0]) * scale) / 2 - lo[0] * scale
    oy = H - m - 6 * SS - (0.0 - lo[1]) * scale  # ground (y = 0 in bike space after the pitch: near lo)
    oy = (H - (hi[1] - lo[1]) * scale) / 2 + hi[1] * scale - 3 * SS
    n = W * H
    depth = [-1e9] * n
    col = [None] * n
    paint = [False] * n
    for key, vs, vn in view:
        base, spec, power = colours.get(key, colours["frame"])
        is_paint = key == "paint"
        # screen points, y down
        sx = [v[0] * scale + ox for v in vs]
        sy = [oy - v[1] * scale for v in vs]
        sz = [v[2] for v in vs]
        area = (sx[1] - sx[0]) * (sy[2] - sy[0]) - (sx[2] - sx[0]) * (sy[1] - sy[0])
        if abs(area) < 1e-9:
            continue
        c0 = _shade(vn[0], base, spec, power)
        c1 = _shade(vn[1], base, spec, power)
        c2 = _shade(vn[2], base, spec, power)
        g0 = _shade(vn[0], grey[0], grey[1], grey[2]) if is_paint else None
        g1 = _shade(vn[1], grey[0], grey[1], grey[2]) if is_paint else None
        g2 = _shade(vn[2], grey[0], grey[1], grey[2]) if is_paint else None
        x0 = max(0, int(math.floor(min(sx))))
        x1 = min(W - 1, int(math.ceil(max(sx))))
        y0 = max(0, int(math.floor(min(sy))))
        y1 = min(H - 1, int(math.ceil(max(sy))))
        inv = 1.0 / area
        for py in range(y0, y1 + 1):
            yc = py + 0.5
            row = py * W
            for px in range(x0, x1 + 1):
                xc = px + 0.5
                w0 = ((sx[1] - xc) * (sy[2] - yc) - (sx[2] - xc) * (sy[1] - yc)) * inv
                w1 = ((sx[2] - xc) * (sy[0] - yc) - (sx[0] - xc) * (sy[2] - yc)) * inv
                w2 = 1.0 - w0 - w1
                if w0 < 0 or w1 < 0 or w2 < 0:
                    continue
                z = w0 * sz[0] + w1 * sz[1] + w2 * sz[2]
                i = row + px
                if z <= depth[i]:
                    continue
                depth[i] = z
                if is_paint:
                    col[i] = (tuple(w0 * c0[k] + w1 * c1[k] + w2 * c2[k] for k in range(3)),
                              tuple(w0 * g0[k] + w1 * g1[k] + w2 * g2[k] for k in range(3)))
                    paint[i] = True
                else:
                    col[i] = (tuple(w0 * c0[k] + w1 * c1[k] + w2 * c2[k] for k in range(3)), None)
                    paint[i] = False
    full, only = Canvas(w, h), Canvas(w, h)
    # a light rim around the silhouette, then a soft shadow on the ground
    cover = [0.0] * (w * h)
    rim = [0.0] * (w * h)
    r = 2 * SS
    solid = [c is not None for c in col]
    grown = _dilate(solid, W, H, r)
    k = 1.0 / (SS * SS)
    for y in range(h):
        for x in range(w):
            R = G = B = A = 0.0
            pR = pG = pB = pA = 0.0
            rim_n = 0
            for sy_ in range(SS):
                base_i = (y * SS + sy_) * W + x * SS
                for sx_ in range(SS):
                    i = base_i + sx_
                    c = col[i]
                    if c is not None:
                        R += c[0][0]
                        G += c[0][1]
                        B += c[0][2]
                        A += 1.0
                        if paint[i]:
                            pR += c[1][0]
                            pG += c[1][1]
                            pB += c[1][2]
                            pA += 1.0
                    elif grown[i]:
                        rim_n += 1
            j = y * w + x
            full.R[j], full.G[j], full.B[j], full.A[j] = R * k, G * k, B * k, A * k
            only.R[j], only.G[j], only.B[j], only.A[j] = pR * k, pG * k, pB * k, pA * k
            cover[j] = A * k
            rim[j] = rim_n * k
    out = Canvas(w, h)
    ground_y = (oy - 0.0) / SS
    out.fill(Ellipse(w / 2, min(h - 4, ground_y), w * 0.4, 5), Solid((0, 0, 0, 1)), 0.35, 4)
    rc = (0.93, 0.95, 0.98)
    for j in range(w * h):
        a = rim[j] * 0.85
        if a > 0:
            kk = 1.0 - a
            out.R[j] = rc[0] * a + out.R[j] * kk
            out.G[j] = rc[1] * a + out.G[j] * kk
            out.B[j] = rc[2] * a + out.B[j] * kk
            out.A[j] = a + out.A[j] * kk
    out.draw(full)
    return out, only


def _dilate(mask, W, H, r):
    """The mask grown by r pixels (a square, then its corners cut)."""
    rows = []
    for y in range(H):
        row = mask[y * W:(y + 1) * W]
        acc = [False] * W
        last = -10 ** 9
        for x in range(W):
            if row[x]:
                last = x
            acc[x] = x - last <= r
        last = 10 ** 9
        for x in range(W - 1, -1, -1):
            if row[x]:
                last = x
            acc[x] = acc[x] or last - x <= r
        rows.append(acc)
    out = [False] * (W * H)
    for x in range(W):
        last = -10 ** 9
        for y in range(H):
            if rows[y][x]:
                last = y
            out[y * W + x] = y - last <= r
        last = 10 ** 9
        for y in range(H - 1, -1, -1):
            if rows[y][x]:
                last = y
            out[y * W + x] = out[y * W + x] or last - y <= r
    return out
