"""A small RGBA canvas with anti-aliased filled shapes and a PNG writer.

Shapes are signed distance fields (negative inside) that can also tell, for one
row, the x intervals where the distance is below a bound. The canvas fills the
interior of a shape row by row with list slices and evaluates the distance only
in the thin anti-aliased band around the edge, which keeps pure Python fast.

Colours are (r, g, b, a) floats in 0..1. The canvas keeps premultiplied
channels; PNG output is straight-alpha RGBA8.
"""
import math
import struct
import zlib

_INF = float("inf")


def clamp(v, lo=0.0, hi=1.0):
    return lo if v < lo else hi if v > hi else v


def _merge(iv):
    """Sorted union of intervals."""
    iv = sorted(i for i in iv if i[1] > i[0])
    out = []
    for a, b in iv:
        if out and a <= out[-1][1]:
            if b > out[-1][1]:
                out[-1] = (out[-1][0], b)
        else:
            out.append((a, b))
    return out


def _intersect(ia, ib):
    out = []
    for a0, a1 in ia:
        for b0, b1 in ib:
            lo, hi = max(a0, b0), min(a1, b1)
            if hi > lo:
                out.append((lo, hi))
    return _merge(out)


def _subtract(ia, ib):
    out = []
    for a0, a1 in ia:
        pieces = [(a0, a1)]
        for b0, b1 in ib:
            nxt = []
            for p0, p1 in pieces:
                if b1 <= p0 or b0 >= p1:
                    nxt.append((p0, p1))
                    continue
                if b0 > p0:
                    nxt.append((p0, b0))
                if b1 < p1:
                    nxt.append((b1, p1))
            pieces = nxt
        out.extend(pieces)
    return _merge(out)


# ---------------------------------------------------------------- shapes

class Shape:
    """Base: subclasses give sdf(x, y), spans(y, d) and bbox()."""

    def bbox(self):
        raise NotImplementedError

    def sdf(self, x, y):
        raise NotImplementedError

    def spans(self, y, d):
        """x intervals on row y where sdf <= d. May over-cover for d > 0 and
        under-cover for d < 0."""
        x0, y0, x1, y1 = self.bbox()
        if d >= 0 and y0 - d <= y <= y1 + d:
            return [(x0 - d, x1 + d)]
        return []

    def __or__(self, o):
        return Union(self, o)

    def __sub__(self, o):
        return Subtract(self, o)

    def __and__(self, o):
        return Intersect(self, o)

    def moved(self, dx, dy):
        return Translate(self, dx, dy)

    def grown(self, r):
        return Offset(self, r)


class Circle(Shape):
    def __init__(self, cx, cy, r):
        self.cx, self.cy, self.r = cx, cy, r

    def bbox(self):
        return (self.cx - self.r, self.cy - self.r, self.cx + self.r, self.cy + self.r)

    def sdf(self, x, y):
        return math.hypot(x - self.cx, y - self.cy) - self.r

    def spans(self, y, d):
        r = self.r + d
        if r <= 0:
            return []
        dy = y - self.cy
        q = r * r - dy * dy
        if q <= 0:
            return []
        h = math.sqrt(q)
        return [(self.cx - h, self.cx + h)]


class Ellipse(Shape):
    def __init__(self, cx, cy, rx, ry):
        self.cx, self.cy, self.rx, self.ry = cx, cy, rx, ry

    def bbox(self):
        return (self.cx - self.rx, self.cy - self.ry, self.cx + self.rx, self.cy + self.ry)

    def sdf(self, x, y):
        dx, dy = (x - self.cx) / self.rx, (y - self.cy) / self.ry
        k = math.hypot(dx, dy)
        if k == 0:
            return -min(self.rx, self.ry)
        # first-order distance estimate
        gx, gy = dx / (self.rx * k), dy / (self.ry * k)
        g = math.hypot(gx, gy)
        return (k - 1.0) / g if g > 0 else 0.0

    def spans(self, y, d):
        rx, ry = self.rx + d, self.ry + d
        if rx <= 0 or ry <= 0:
            return []
        t = (y - self.cy) / ry
        if abs(t) >= 1:
            return []
        h = rx * math.sqrt(1 - t * t)
        return [(self.cx - h, self.cx + h)]


class RoundRect(Shape):
    """Axis-aligned rectangle (x, y, w, h) with corner radius."""

    def __init__(self, x, y, w, h, radius=0.0):
        self.cx, self.cy = x + w / 2.0, y + h / 2.0
        self.hx, self.hy = w / 2.0, h / 2.0
        self.rr = max(0.0, min(radius, self.hx, self.hy))

    def bbox(self):
        return (self.cx - self.hx, self.cy - self.hy, self.cx + self.hx, self.cy + self.hy)

    def sdf(self, x, y):
        qx = abs(x - self.cx) - (self.hx - self.rr)
        qy = abs(y - self.cy) - (self.hy - self.rr)
        ox, oy = max(qx, 0.0), max(qy, 0.0)
        return math.hypot(ox, oy) + min(max(qx, qy), 0.0) - self.rr

    def spans(self, y, d):
        hx, hy = self.hx + d, self.hy + d
        if hx <= 0 or hy <= 0:
            return []
        r = max(self.rr + d, 0.0)
        r = min(r, hx, hy)
        dy = abs(y - self.cy)
        if dy >= hy:
            return []
        if dy <= hy - r:
            h = hx
        else:
            e = dy - (hy - r)
            h = hx - r + math.sqrt(max(r * r - e * e, 0.0))
        return [(self.cx - h, self.cx + h)]


class Capsule(Shape):
    """A line segment with round ends, radius r (half the line width)."""

    def __init__(self, x0, y0, x1, y1, r):
        self.ax, self.ay, self.bx, self.by, self.r = x0, y0, x1, y1, r
        dx, dy = x1 - x0, y1 - y0
        self.len2 = dx * dx + dy * dy
        self.dx, self.dy = dx, dy

    def bbox(self):
        r = self.r
        return (min(self.ax, self.bx) - r, min(self.ay, self.by) - r,
                max(self.ax, self.bx) + r, max(self.ay, self.by) + r)

    def sdf(self, x, y):
        px, py = x - self.ax, y - self.ay
        if self.len2 > 0:
            t = clamp((px * self.dx + py * self.dy) / self.len2)
        else:
            t = 0.0
        return math.hypot(px - self.dx * t, py - self.dy * t) - self.r

    def spans(self, y, d):
        R = self.r + d
        if R <= 0:
            return []
        parts = []
        for cx, cy in ((self.ax, self.ay), (self.bx, self.by)):
            q = R * R - (y - cy) ** 2
            if q > 0:
                h = math.sqrt(q)
                parts.append((cx - h, cx + h))
        if self.len2 > 0:
            L = math.sqrt(self.len2)
            ux, uy = self.dx / L, self.dy / L
            nx, ny = -uy, ux
            lo, hi = -_INF, _INF
            ok = True
            # |n.(p-a)| <= R and 0 <= u.(p-a) <= L, with p = (x, y)
            for (cx, cy, a, b) in ((nx, ny, -R, R), (ux, uy, 0.0, L)):
                c0 = cy * (y - self.ay)
                if abs(cx) < 1e-12:
                    if not (a <= c0 <= b):
                        ok = False
                    continue
                t0 = (a - c0) / cx + self.ax
                t1 = (b - c0) / cx + self.ax
                if t0 > t1:
                    t0, t1 = t1, t0
                lo, hi = max(lo, t0), min(hi, t1)
            if ok and hi > lo:
                parts.append((lo, hi))
        if not parts:
            return []
        return [(min(p[0] for p in parts), max(p[1] for p in parts))]


class Polygon(Shape):
    """A closed polygon (even-odd), points [(x, y), ...]."""

    def __init__(self, pts):
        self.pts = [(float(x), float(y)) for x, y in pts]
        xs = [p[0] for p in self.pts]
        ys = [p[1] for p in self.pts]
        self.box = (min(xs), min(ys), max(xs), max(ys))
        n = len(self.pts)
        self.edges = [(self.pts[i], self.pts[(i + 1) % n]) for i in range(n)]
        self.fast = []
        for (ax, ay), (bx, by) in self.edges:
            ex, ey = bx - ax, by - ay
            l2 = ex * ex + ey * ey
            self.fast.append((ax, ay, ex, ey, 1.0 / l2 if l2 > 0 else 0.0, ay > 0, by))

    def bbox(self):
        return self.box

    def sdf(self, x, y):
        best = _INF
        inside = False
        for ax, ay, ex, ey, il2, _, by in self.fast:
            wx, wy = x - ax, y - ay
            t = (wx * ex + wy * ey) * il2
            if t < 0.0:
                t = 0.0
            elif t > 1.0:
                t = 1.0
            dx, dy = wx - ex * t, wy - ey * t
            dd = dx * dx + dy * dy
            if dd < best:
                best = dd
            if (ay > y) != (by > y):
                if x < ax + wy * ex / ey:
                    inside = not inside
        d = math.sqrt(best)
        return -d if inside else d

    def _row(self, y):
        xs = []
        for (ax, ay), (bx, by) in self.edges:
            if (ay > y) != (by > y):
                xs.append(ax + (y - ay) * (bx - ax) / (by - ay))
        xs.sort()
        return [(xs[i], xs[i + 1]) for i in range(0, len(xs) - 1, 2)]

    def spans(self, y, d):
        x0, y0, x1, y1 = self.box
        if y < y0 - abs(d) - 1 or y > y1 + abs(d) + 1:
            return []
        a = abs(d)
        verts = [(px - a, px + a) for px, py in self.pts if abs(py - y) <= a]
        if d >= 0:
            rows = []
            for t in (-a, -a / 2, 0.0, a / 2, a):
                rows.extend((s0 - a, s1 + a) for s0, s1 in self._row(y + t))
            return _merge(rows + verts)
        cur = [(s0 + a, s1 - a) for s0, s1 in self._row(y)]
        for t in (-a, a):
            cur = _intersect(cur, [(s0 + a, s1 - a) for s0, s1 in self._row(y + t)])
        return _subtract(_merge(cur), verts)


class Ring(Shape):
    """Annulus between radii r0 < r1."""

    def __init__(self, cx, cy, r0, r1):
        self.cx, self.cy = cx, cy
        self.rm, self.hw = (r0 + r1) / 2.0, (r1 - r0) / 2.0

    def bbox(self):
        r = self.rm + self.hw
        return (self.cx - r, self.cy - r, self.cx + r, self.cy + r)

    def sdf(self, x, y):
        return abs(math.hypot(x - self.cx, y - self.cy) - self.rm) - self.hw

    def spans(self, y, d):
        ro, ri = self.rm + self.hw + d, self.rm - self.hw - d
        dy = y - self.cy
        qo = ro * ro - dy * dy if ro > 0 else -1
        if qo <= 0:
            return []
        ho = math.sqrt(qo)
        qi = ri * ri - dy * dy if ri > 0 else -1
        if qi <= 0:
            return [(self.cx - ho, self.cx + ho)]
        hi = math.sqrt(qi)
        return [(self.cx - ho, self.cx - hi), (self.cx + hi, self.cx + ho)]


class Arc(Shape):
    """A ring segment with round caps: centre, radius, half width, start and
    end angles in degrees (clockwise on screen, 0 = +x)."""

    def __init__(self, cx, cy, r, hw, a0, a1):
        self.cx, self.cy, self.r, self.hw = cx, cy, r, hw
        if a1 < a0:
            a0, a1 = a1, a0
        self.a0, self.a1 = math.radians(a0), math.radians(a1)
        self.p0 = (cx + r * math.cos(self.a0), cy + r * math.sin(self.a0))
        self.p1 = (cx + r * math.cos(self.a1), cy + r * math.sin(self.a1))
        self.ring = Ring(cx, cy, r - hw, r + hw)

    def bbox(self):
        return self.ring.bbox()

    def sdf(self, x, y):
        dx, dy = x - self.cx, y - self.cy
        a = math.atan2(dy, dx)
        while a < self.a0:
            a += 2 * math.pi
        if a <= self.a1:
            return abs(math.hypot(dx, dy) - self.r) - self.hw
        return min(math.hypot(x - self.p0[0], y - self.p0[1]),
                   math.hypot(x - self.p1[0], y - self.p1[1])) - self.hw

    def spans(self, y, d):
        if d < 0:
            return []
        return self.ring.spans(y, d)


class Union(Shape):
    def __init__(self, *shapes):
        flat = []
        for s in shapes:
            flat.extend(s.shapes if isinstance(s, Union) else [s])
        self.shapes = flat

    def bbox(self):
        bs = [s.bbox() for s in self.shapes]
        return (min(b[0] for b in bs), min(b[1] for b in bs), max(b[2] for b in bs), max(b[3] for b in bs))

    def sdf(self, x, y):
        # children whose box is farther than the best distance so far cannot win
        best = _INF
        for s, (x0, y0, x1, y1) in self._boxed():
            dx = x0 - x if x < x0 else x - x1 if x > x1 else 0.0
            dy = y0 - y if y < y0 else y - y1 if y > y1 else 0.0
            if dx > best or dy > best:
                continue
            v = s.sdf(x, y)
            if v < best:
                best = v
        return best

    def _boxed(self):
        b = getattr(self, "_boxes", None)
        if b is None:
            b = self._boxes = [(s, s.bbox()) for s in self.shapes]
        return b

    def spans(self, y, d):
        out = []
        for s in self.shapes:
            out.extend(s.spans(y, d))
        return _merge(out)


class Subtract(Shape):
    def __init__(self, a, b):
        self.a, self.b = a, b

    def bbox(self):
        return self.a.bbox()

    def sdf(self, x, y):
        return max(self.a.sdf(x, y), -self.b.sdf(x, y))

    def spans(self, y, d):
        return _subtract(self.a.spans(y, d), self.b.spans(y, -d))


class Intersect(Shape):
    def __init__(self, a, b):
        self.a, self.b = a, b

    def bbox(self):
        p, q = self.a.bbox(), self.b.bbox()
        return (max(p[0], q[0]), max(p[1], q[1]), min(p[2], q[2]), min(p[3], q[3]))

    def sdf(self, x, y):
        return max(self.a.sdf(x, y), self.b.sdf(x, y))

    def spans(self, y, d):
        return _intersect(self.a.spans(y, d), self.b.spans(y, d))


class Translate(Shape):
    def __init__(self, s, dx, dy):
        self.s, self.dx, self.dy = s, dx, dy

    def bbox(self):
        b = self.s.bbox()
        return (b[0] + self.dx, b[1] + self.dy, b[2] + self.dx, b[3] + self.dy)

    def sdf(self, x, y):
        return self.s.sdf(x - self.dx, y - self.dy)

    def spans(self, y, d):
        return [(a + self.dx, b + self.dx) for a, b in self.s.spans(y - self.dy, d)]


class Offset(Shape):
    """The shape grown by r (negative shrinks); grows corners round."""

    def __init__(self, s, r):
        self.s, self.r = s, r

    def bbox(self):
        b = self.s.bbox()
        r = max(self.r, 0.0)
        return (b[0] - r, b[1] - r, b[2] + r, b[3] + r)

    def sdf(self, x, y):
        return self.s.sdf(x, y) - self.r

    def spans(self, y, d):
        return self.s.spans(y, d + self.r)


def polyline(points, width):
    """A thick polyline with round joins and caps."""
    r = width / 2.0
    caps = [Capsule(points[i][0], points[i][1], points[i + 1][0], points[i + 1][1], r)
            for i in range(len(points) - 1)]
    return caps[0] if len(caps) == 1 else Union(*caps)


def regular_polygon(cx, cy, r, n, rot=-90.0):
    return Polygon([(cx + r * math.cos(math.radians(rot + 360.0 * i / n)),
                     cy + r * math.sin(math.radians(rot + 360.0 * i / n))) for i in range(n)])


def star(cx, cy, r_out, r_in, n=5, rot=-90.0):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + 180.0 * i / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return Polygon(pts)


def rotate_points(points, cx, cy, deg):
    c, s = math.cos(math.radians(deg)), math.sin(math.radians(deg))
    return [(cx + (x - cx) * c - (y - cy) * s, cy + (x - cx) * s + (y - cy) * c) for x, y in points]


def rect_points(x, y, w, h):
    return [(x, y), (x + w, y), (x + w, y + h), (x, y + h)]


def gear(cx, cy, r_out, r_in, teeth, hole=0.0, rot=0.0):
    """A gear outline as a polygon (minus an optional hole)."""
    pts = []
    n = teeth * 4
    for i in range(n):
        a = math.radians(rot + 360.0 * (i + 0.5) / n)
        r = r_out if (i % 4) in (0, 1) else r_in
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    g = Offset(Polygon(pts), 0.0)
    if hole > 0:
        return Subtract(g, Circle(cx, cy, hole))
    return g


# ---------------------------------------------------------------- paints

def hex_colour(h, a=1.0):
    h = h.lstrip("#")
    return (int(h[0:2], 16) / 255.0, int(h[2:4], 16) / 255.0, int(h[4:6], 16) / 255.0, a)


def mix(c0, c1, t):
    return tuple(c0[i] + (c1[i] - c0[i]) * t for i in range(4))


def shade(c, k):
    """k > 0 lightens towards white, k < 0 darkens towards black."""
    if k >= 0:
        return (c[0] + (1 - c[0]) * k, c[1] + (1 - c[1]) * k, c[2] + (1 - c[2]) * k, c[3])
    k = -k
    return (c[0] * (1 - k), c[1] * (1 - k), c[2] * (1 - k), c[3])


def with_alpha(c, a):
    return (c[0], c[1], c[2], a)


class Solid:
    def __init__(self, c):
        self.c = tuple(c)

    def premul(self, opacity):
        r, g, b, a = self.c
        a *= opacity
        return (r * a, g * a, b * a, a)


class _Ramp:
    def __init__(self, stops):
        if isinstance(stops[0][0], (int, float)) and len(stops[0]) == 2:
            self.stops = [(float(t), tuple(c)) for t, c in stops]
        else:
            n = len(stops) - 1
            self.stops = [(i / n, tuple(c)) for i, c in enumerate(stops)]
        # a 256-entry premultiplied table
        self.lut = []
        for i in range(257):
            t = i / 256.0
            c = self._at(t)
            self.lut.append((c[0] * c[3], c[1] * c[3], c[2] * c[3], c[3]))

    def _at(self, t):
        st = self.stops
        if t <= st[0][0]:
            return st[0][1]
        for i in range(1, len(st)):
            if t <= st[i][0]:
                t0, c0 = st[i - 1]
                t1, c1 = st[i]
                return mix(c0, c1, (t - t0) / (t1 - t0) if t1 > t0 else 0.0)
        return st[-1][1]

    def look(self, t):
        i = int(t * 256.0 + 0.5)
        return self.lut[0 if i < 0 else 256 if i > 256 else i]


class Linear(_Ramp):
    """Gradient from point p0 to point p1 through colour stops."""

    def __init__(self, p0, p1, stops):
        _Ramp.__init__(self, stops)
        dx, dy = p1[0] - p0[0], p1[1] - p0[1]
        l2 = dx * dx + dy * dy or 1.0
        self.p0, self.kx, self.ky = p0, dx / l2, dy / l2

    def at(self, x, y):
        return self.look((x - self.p0[0]) * self.kx + (y - self.p0[1]) * self.ky)


class Radial(_Ramp):
    def __init__(self, c, r, stops):
        _Ramp.__init__(self, stops)
        self.cx, self.cy, self.ir = c[0], c[1], 1.0 / r

    def at(self, x, y):
        return self.look(math.hypot(x - self.cx, y - self.cy) * self.ir)


def vertical(y0, y1, top, bottom):
    return Linear((0, y0), (0, y1), [top, bottom])


# ---------------------------------------------------------------- canvas

class Canvas:
    def __init__(self, w, h, bg=None):
        self.w, self.h = w, h
        n = w * h
        if bg is None:
            self.R, self.G, self.B, self.A = [0.0] * n, [0.0] * n, [0.0] * n, [0.0] * n
        else:
            p = Solid(bg).premul(1.0)
            self.R, self.G, self.B, self.A = [p[0]] * n, [p[1]] * n, [p[2]] * n, [p[3]] * n

    # -- filling

    def fill(self, shape, paint, opacity=1.0, soft=0.0):
        """Composites paint inside shape. soft widens the edge to a soft
        falloff of about `soft` pixels on each side (shadows, glows)."""
        if not isinstance(paint, (Solid, Linear, Radial)):
            paint = Solid(paint)
        if opacity <= 0:
            return
        width = 1.0 + 2.0 * soft
        half = width / 2.0
        x0, y0, x1, y1 = shape.bbox()
        w, h = self.w, self.h
        py0 = max(0, int(math.floor(y0 - half)))
        py1 = min(h, int(math.ceil(y1 + half)) + 1)
        R, G, B, A = self.R, self.G, self.B, self.A
        solid = isinstance(paint, Solid)
        row_solid = isinstance(paint, Linear) and abs(paint.kx) < 1e-12
        if solid:
            sr, sg, sb, sa = paint.premul(opacity)
            k = 1.0 - sa
        smooth = soft > 0
        sdf = shape.sdf
        for py in range(py0, py1):
            yc = py + 0.5
            outer = shape.spans(yc, half + 0.01)
            if not outer:
                continue
            if row_solid:
                # a vertical gradient is one colour per row
                solid = True
                pc = paint.at(0.0, yc)
                sr, sg, sb, sa = pc[0] * opacity, pc[1] * opacity, pc[2] * opacity, pc[3] * opacity
                k = 1.0 - sa
            inner = shape.spans(yc, -half - 0.01)
            row = py * w
            # pixel index ranges of the interior
            full = []
            for a, b in inner:
                i0 = max(0, int(math.ceil(a - 0.5)))
                i1 = min(w, int(math.floor(b - 0.5)) + 1)
                if i1 > i0:
                    full.append((i0, i1))
            for i0, i1 in full:
                s, e = row + i0, row + i1
                if solid:
                    if k <= 0.0:
                        n = i1 - i0
                        R[s:e] = [sr] * n
                        G[s:e] = [sg] * n
                        B[s:e] = [sb] * n
                        A[s:e] = [sa] * n
                    else:
                        R[s:e] = [sr + v * k for v in R[s:e]]
                        G[s:e] = [sg + v * k for v in G[s:e]]
                        B[s:e] = [sb + v * k for v in B[s:e]]
                        A[s:e] = [sa + v * k for v in A[s:e]]
                else:
                    at = paint.at
                    cols = [at(x + 0.5, yc) for x in range(i0, i1)]
                    if opacity != 1.0:
                        o = opacity
                        cols = [(c[0] * o, c[1] * o, c[2] * o, c[3] * o) for c in cols]
                    R[s:e] = [c[0] + v * (1.0 - c[3]) for c, v in zip(cols, R[s:e])]
                    G[s:e] = [c[1] + v * (1.0 - c[3]) for c, v in zip(cols, G[s:e])]
                    B[s:e] = [c[2] + v * (1.0 - c[3]) for c, v in zip(cols, B[s:e])]
                    A[s:e] = [c[3] + v * (1.0 - c[3]) for c, v in zip(cols, A[s:e])]
            # edge band: outer minus interior
            edge = []
            fi = 0
            for a, b in outer:
                j0 = max(0, int(math.floor(a - 0.5)))
                j1 = min(w, int(math.ceil(b - 0.5)) + 1)
                x = j0
                while x < j1:
                    while fi < len(full) and full[fi][1] <= x:
                        fi += 1
                    if fi < len(full) and full[fi][0] <= x:
                        x = full[fi][1]
                        continue
                    stop = j1
                    if fi < len(full) and full[fi][0] < stop:
                        stop = full[fi][0]
                    edge.extend(range(x, stop))
                    x = stop
            for x in edge:
                d = sdf(x + 0.5, yc)
                c = 0.5 - d / width
                if c <= 0.0:
                    continue
                if c > 1.0:
                    c = 1.0
                if smooth:
                    c = c * c * (3.0 - 2.0 * c)
                i = row + x
                if solid:
                    a = sa * c
                    kk = 1.0 - a
                    R[i] = sr * c + R[i] * kk
                    G[i] = sg * c + G[i] * kk
                    B[i] = sb * c + B[i] * kk
                    A[i] = a + A[i] * kk
                else:
                    pc = paint.at(x + 0.5, yc)
                    f = c * opacity
                    a = pc[3] * f
                    kk = 1.0 - a
                    R[i] = pc[0] * f + R[i] * kk
                    G[i] = pc[1] * f + G[i] * kk
                    B[i] = pc[2] * f + B[i] * kk
                    A[i] = a + A[i] * kk

    def shadow(self, shape, dx=0.0, dy=3.0, soft=5.0, opacity=0.35, colour=(0.0, 0.0, 0.0, 1.0)):
        self.fill(Translate(shape, dx, dy), Solid(colour), opacity, soft)

    # -- whole-image operations

    def paint_over(self, paint, opacity=1.0):
        self.fill(RoundRect(0, 0, self.w, self.h, 0), paint, opacity)

    def tint_alpha_only(self, colour):
        """Recolours every pixel to colour, keeping coverage (a mask stamp)."""
        r, g, b, a = colour
        self.R = [r * v * a for v in self.A]
        self.G = [g * v * a for v in self.A]
        self.B = [b * v * a for v in self.A]
        self.A = [v * a for v in self.A]

    def desaturated(self, amount=1.0, lift=0.0, alpha=1.0):
        """A copy in grey (luma), mixed by amount, lightened by lift."""
        out = Canvas(self.w, self.h)
        R, G, B, A = self.R, self.G, self.B, self.A
        keep = (1.0 - amount) * (1.0 - lift) * alpha
        ya = amount * (1.0 - lift) * alpha
        la = lift * alpha
        Y = [0.3 * r + 0.59 * g + 0.11 * b for r, g, b in zip(R, G, B)]
        out.R = [r * keep + y * ya + a * la for r, y, a in zip(R, Y, A)]
        out.G = [g * keep + y * ya + a * la for g, y, a in zip(G, Y, A)]
        out.B = [b * keep + y * ya + a * la for b, y, a in zip(B, Y, A)]
        out.A = [a * alpha for a in A]
        return out

    def copy(self):
        out = Canvas(self.w, self.h)
        out.R, out.G, out.B, out.A = self.R[:], self.G[:], self.B[:], self.A[:]
        return out

    def draw(self, other, ox=0, oy=0, opacity=1.0, box=None):
        """Composites another canvas at an integer offset; box (x0, y0, x1, y1)
        limits the work to that part of `other`."""
        bx0, by0, bx1, by1 = (0, 0, other.w, other.h) if box is None else (
            max(0, int(box[0])), max(0, int(box[1])), min(other.w, int(math.ceil(box[2])) + 1),
            min(other.h, int(math.ceil(box[3])) + 1))
        o = opacity
        for y in range(by0, by1):
            ty = y + oy
            if ty < 0 or ty >= self.h:
                continue
            sx0 = max(bx0, -ox)
            sx1 = min(bx1, self.w - ox)
            if sx1 <= sx0:
                continue
            s, e = y * other.w + sx0, y * other.w + sx1
            d0 = ty * self.w + sx0 + ox
            d1 = d0 + (sx1 - sx0)
            sa = other.A[s:e] if o == 1.0 else [v * o for v in other.A[s:e]]
            k = [1.0 - a for a in sa]
            for ch_src, ch_dst in ((other.R, self.R), (other.G, self.G), (other.B, self.B)):
                if o == 1.0:
                    ch_dst[d0:d1] = [c + v * kk for c, v, kk in zip(ch_src[s:e], ch_dst[d0:d1], k)]
                else:
                    ch_dst[d0:d1] = [c * o + v * kk for c, v, kk in zip(ch_src[s:e], ch_dst[d0:d1], k)]
            self.A[d0:d1] = [a + v * kk for a, v, kk in zip(sa, self.A[d0:d1], k)]

    def blur(self, radius, passes=3):
        """Approximate Gaussian blur: repeated box blurs on premultiplied channels."""
        r = int(radius)
        if r <= 0:
            return
        w, h = self.w, self.h
        for ch in ("R", "G", "B", "A"):
            data = getattr(self, ch)
            for _ in range(passes):
                data = _box_rows(data, w, h, r)
                data = _transpose(_box_rows(_transpose(data, w, h), h, w, r), h, w)
            setattr(self, ch, data)

    # -- output

    def rgba_bytes(self):
        n = self.w * self.h
        R, G, B, A = self.R, self.G, self.B, self.A
        out = bytearray(n * 4)

        # premultiplied channels never exceed alpha, so straight values stay in 0..255
        inv = [255.0 / a if a > 1e-6 else 0.0 for a in A]
        for k, ch in enumerate((R, G, B)):
            try:
                out[k::4] = bytes([int(c * i + 0.5) for c, i in zip(ch, inv)])
            except ValueError:
                out[k::4] = bytes([0 if v <= 0.0 else 255 if v >= 255.0 else int(v + 0.5)
                                   for v in [c * i for c, i in zip(ch, inv)]])
        out[3::4] = bytes([0 if v <= 0.0 else 255 if v >= 1.0 else int(v * 255.0 + 0.5) for v in A])
        return bytes(out)

    def png(self):
        return encode_png(self.w, self.h, self.rgba_bytes())


def _box_rows(data, w, h, r):
    out = [0.0] * (w * h)
    k = 1.0 / (2 * r + 1)
    for y in range(h):
        row = data[y * w:(y + 1) * w]
        padded = [row[0]] * r + row + [row[-1]] * (r + 1)
        acc = sum(padded[0:2 * r + 1])
        base = y * w
        for x in range(w):
            out[base + x] = acc * k
            acc += padded[x + 2 * r + 1] - padded[x]
    return out


def _transpose(data, w, h):
    return [data[y * w + x] for x in range(w) for y in range(h)]


def encode_png(w, h, rgba):
    """RGBA8 PNG; fixed settings so equal pixels give equal bytes."""
    stride = w * 4
    raw = bytearray()
    for y in range(h):
        line = rgba[y * stride:(y + 1) * stride]
        raw += b"\x00" + line
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)
    ihdr = struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + chunk(b"IDAT", zlib.compress(bytes(raw), 6))
            + chunk(b"IEND", b""))
