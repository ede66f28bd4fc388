"""Vector shapes as signed distance functions.

A Shape knows the signed distance from any point to its edge (negative
inside) and a bounding box. Distances give anti-aliased edges, outlines
(grow) and soft shadows (a wide feather) without any supersampling.
"""

import math


class Shape:
    def __init__(self, sdf, bbox):
        self.sdf = sdf
        self.bbox = bbox  # (x0, y0, x1, y1)

    def __or__(self, other):
        a, b = self.sdf, other.sdf
        return Shape(lambda x, y: min(a(x, y), b(x, y)), _bbox_union(self.bbox, other.bbox))

    def __and__(self, other):
        a, b = self.sdf, other.sdf
        return Shape(lambda x, y: max(a(x, y), b(x, y)), _bbox_meet(self.bbox, other.bbox))

    def __sub__(self, other):
        a, b = self.sdf, other.sdf
        return Shape(lambda x, y: max(a(x, y), -b(x, y)), self.bbox)

    def grow(self, r):
        """Expands (r > 0) or shrinks (r < 0) the shape, rounding its corners."""
        f = self.sdf
        x0, y0, x1, y1 = self.bbox
        return Shape(lambda x, y: f(x, y) - r, (x0 - r, y0 - r, x1 + r, y1 + r))

    def ring(self, width):
        """A band of the given width centred on the edge."""
        f = self.sdf
        h = width / 2.0
        x0, y0, x1, y1 = self.bbox
        return Shape(lambda x, y: abs(f(x, y)) - h, (x0 - h, y0 - h, x1 + h, y1 + h))

    def shift(self, dx, dy):
        f = self.sdf
        x0, y0, x1, y1 = self.bbox
        return Shape(lambda x, y: f(x - dx, y - dy), (x0 + dx, y0 + dy, x1 + dx, y1 + dy))

    def rotate(self, degrees, cx, cy):
        a = math.radians(degrees)
        c, s = math.cos(a), math.sin(a)
        f = self.sdf

        def sdf(x, y):
            dx, dy = x - cx, y - cy
            return f(cx + c * dx + s * dy, cy - s * dx + c * dy)

        x0, y0, x1, y1 = self.bbox
        corners = [(x0, y0), (x1, y0), (x0, y1), (x1, y1)]
        turned = [(cx + c * (px - cx) - s * (py - cy), cy + s * (px - cx) + c * (py - cy))
                  for px, py in corners]
        return Shape(sdf, _points_bbox(turned))


def _bbox_union(a, b):
    return (min(a[0], b[0]), min(a[1], b[1]), max(a[2], b[2]), max(a[3], b[3]))


def _bbox_meet(a, b):
    return (max(a[0], b[0]), max(a[1], b[1]), min(a[2], b[2]), min(a[3], b[3]))


def _points_bbox(points):
    xs = [p[0] for p in points]
    ys = [p[1] for p in points]
    return (min(xs), min(ys), max(xs), max(ys))


def union(*shapes):
    out = shapes[0]
    for s in shapes[1:]:
        out = out | s
    return out


def circle(cx, cy, r):
    return Shape(lambda x, y: math.hypot(x - cx, y - cy) - r, (cx - r, cy - r, cx + r, cy + r))


def ellipse(cx, cy, rx, ry):
    def sdf(x, y):
        px, py = (x - cx), (y - cy)
        k0 = math.hypot(px / rx, py / ry)
        k1 = math.hypot(px / (rx * rx), py / (ry * ry))
        if k1 == 0.0:
            return -min(rx, ry)
        return k0 * (k0 - 1.0) / k1

    return Shape(sdf, (cx - rx, cy - ry, cx + rx, cy + ry))


def rrect(x0, y0, x1, y1, r):
    """Rounded rectangle from corner to corner with corner radius r."""
    cx, cy = (x0 + x1) / 2.0, (y0 + y1) / 2.0
    hx, hy = (x1 - x0) / 2.0 - r, (y1 - y0) / 2.0 - r

    def sdf(x, y):
        qx = abs(x - cx) - hx
        qy = abs(y - cy) - hy
        outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
        return outside + min(max(qx, qy), 0.0) - r

    return Shape(sdf, (x0, y0, x1, y1))


def rect(x0, y0, x1, y1):
    return rrect(x0, y0, x1, y1, 0.0)


def polygon(points):
    """Any simple polygon (convex or not), points in order."""
    pts = [(float(x), float(y)) for x, y in points]
    n = len(pts)
    edges = []
    for i in range(n):
        vx, vy = pts[i]
        wx, wy = pts[i - 1]
        ex, ey = wx - vx, wy - vy
        edges.append((vx, vy, wx, wy, ex, ey, ex * ex + ey * ey or 1e-12))

    def sdf(x, y):
        best = float("inf")
        sign = 1.0
        for vx, vy, wx, wy, ex, ey, ee in edges:
            px, py = x - vx, y - vy
            t = (px * ex + py * ey) / ee
            t = 0.0 if t < 0.0 else (1.0 if t > 1.0 else t)
            bx, by = px - ex * t, py - ey * t
            d = bx * bx + by * by
            if d < best:
                best = d
            up = y >= vy
            down = y < wy
            left = ex * py > ey * px
            if (up and down and left) or (not up and not down and not left):
                sign = -sign
        return sign * math.sqrt(best)

    return Shape(sdf, _points_bbox(pts))


def stroke(points, width):
    """A polyline drawn with a round pen of the given width."""
    pts = [(float(x), float(y)) for x, y in points]
    segs = []
    for (ax, ay), (bx, by) in zip(pts, pts[1:]):
        ex, ey = bx - ax, by - ay
        segs.append((ax, ay, ex, ey, ex * ex + ey * ey or 1e-12))
    h = width / 2.0

    def sdf(x, y):
        best = float("inf")
        for ax, ay, ex, ey, ee in segs:
            px, py = x - ax, y - ay
            t = (px * ex + py * ey) / ee
            t = 0.0 if t < 0.0 else (1.0 if t > 1.0 else t)
            dx, dy = px - ex * t, py - ey * t
            d = dx * dx + dy * dy
            if d < best:
                best = d
        return math.sqrt(best) - h

    x0, y0, x1, y1 = _points_bbox(pts)
    return Shape(sdf, (x0 - h, y0 - h, x1 + h, y1 + h))


def line(x0, y0, x1, y1, width):
    return stroke([(x0, y0), (x1, y1)], width)


def arc_points(cx, cy, rx, ry, deg0, deg1, steps=24):
    """Points along an elliptical arc; 0 degrees points right, 90 down."""
    out = []
    for i in range(steps + 1):
        a = math.radians(deg0 + (deg1 - deg0) * i / steps)
        out.append((cx + rx * math.cos(a), cy + ry * math.sin(a)))
    return out


def heart_points(cx, cy, size, steps=72):
    """A classic heart curve, about `size` wide, centred on (cx, cy)."""
    k = size / 34.0
    out = []
    for i in range(steps):
        t = 2.0 * math.pi * i / steps
        x = 16.0 * math.sin(t) ** 3
        y = 13.0 * math.cos(t) - 5.0 * math.cos(2 * t) - 2.0 * math.cos(3 * t) - math.cos(4 * t)
        out.append((cx + x * k, cy - (y + 2.5) * k))
    return out


def heart(cx, cy, size):
    return polygon(heart_points(cx, cy, size))


def star_points(cx, cy, r_out, r_in, n=5, rot=-90.0):
    out = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + 180.0 * i / n)
        out.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return out


def star(cx, cy, r_out, r_in, n=5, rot=-90.0):
    return polygon(star_points(cx, cy, r_out, r_in, n, rot))


def regular_points(cx, cy, r, n, rot=-90.0):
    return [(cx + r * math.cos(math.radians(rot + 360.0 * i / n)),
             cy + r * math.sin(math.radians(rot + 360.0 * i / n))) for i in range(n)]
