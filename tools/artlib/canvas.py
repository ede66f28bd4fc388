"""An RGBA pixel canvas that shapes are painted onto.

Pixels are kept as premultiplied floats so that layering is plain
source-over; saving converts back to straight-alpha bytes.
"""

from . import png


def vgradient(y0, y1, stops):
    """Paint varying from top (y0) to bottom (y1); stops: [(t, color), ...]."""
    return _gradient(lambda x, y: (y - y0) / float(y1 - y0), stops)


def hgradient(x0, x1, stops):
    return _gradient(lambda x, y: (x - x0) / float(x1 - x0), stops)


def radial(cx, cy, r, stops):
    return _gradient(lambda x, y: ((x - cx) ** 2 + (y - cy) ** 2) ** 0.5 / r, stops)


def _gradient(position, stops):
    def paint(x, y):
        t = position(x, y)
        if t <= stops[0][0]:
            return stops[0][1]
        for (t0, c0), (t1, c1) in zip(stops, stops[1:]):
            if t <= t1:
                f = (t - t0) / (t1 - t0) if t1 > t0 else 0.0
                f = f * f * (3.0 - 2.0 * f)  # smoothstep keeps the bands soft
                return tuple(c0[i] + (c1[i] - c0[i]) * f for i in range(4))
        return stops[-1][1]

    return paint


class Canvas:
    def __init__(self, width, height):
        self.w = width
        self.h = height
        self.px = [0.0] * (width * height * 4)

    def fill(self, shape, paint, opacity=1.0, soft=1.0):
        """Paints a shape; soft > 1 feathers its edge over that many pixels."""
        x0, y0, x1, y1 = self._pixel_box(shape.bbox, soft)
        sdf = shape.sdf
        solid = not callable(paint)
        px, w = self.px, self.w
        for y in range(y0, y1):
            fy = y + 0.5
            for x in range(x0, x1):
                fx = x + 0.5
                cov = 0.5 - sdf(fx, fy) / soft
                if cov <= 0.0:
                    continue
                if cov > 1.0:
                    cov = 1.0
                r, g, b, a = paint if solid else paint(fx, fy)
                a *= cov * opacity
                if a <= 0.0:
                    continue
                i = (y * w + x) * 4
                keep = 1.0 - a
                px[i] = r * a + px[i] * keep
                px[i + 1] = g * a + px[i + 1] * keep
                px[i + 2] = b * a + px[i + 2] * keep
                px[i + 3] = a + px[i + 3] * keep

    def fill_all(self, paint):
        from .shapes import rect
        self.fill(rect(0, 0, self.w, self.h), paint)

    def shadow(self, shape, dx=0.0, dy=6.0, blur=10.0, color=(0.29, 0.145, 0.27, 0.35)):
        """A soft drop shadow: the shape moved and feathered."""
        self.fill(shape.shift(dx, dy).grow(blur * 0.25), color, soft=blur)

    def _pixel_box(self, bbox, soft):
        pad = soft + 1.0
        x0 = max(0, int(bbox[0] - pad))
        y0 = max(0, int(bbox[1] - pad))
        x1 = min(self.w, int(bbox[2] + pad) + 1)
        y1 = min(self.h, int(bbox[3] + pad) + 1)
        return x0, y0, x1, y1

    def rgba_bytes(self):
        out = bytearray(self.w * self.h * 4)
        px = self.px
        for i in range(0, len(px), 4):
            a = px[i + 3]
            if a < 0.5 / 255.0:
                continue
            a = min(a, 1.0)
            out[i] = _byte(px[i] / a)
            out[i + 1] = _byte(px[i + 1] / a)
            out[i + 2] = _byte(px[i + 2] / a)
            out[i + 3] = _byte(a)
        _bleed_edges(out, self.w, self.h)
        return bytes(out)

    def save(self, path):
        png.write_png(path, self.w, self.h, self.rgba_bytes())


def _bleed_edges(out, w, h, passes=2):
    """Gives fully transparent pixels next to visible ones their neighbour's
    colour, so that filtered scaling shows no dark fringes."""
    for _ in range(passes):
        fills = []
        for y in range(h):
            for x in range(w):
                i = (y * w + x) * 4
                if out[i + 3] or out[i] or out[i + 1] or out[i + 2]:
                    continue
                for nx, ny in ((x - 1, y), (x + 1, y), (x, y - 1), (x, y + 1)):
                    if 0 <= nx < w and 0 <= ny < h:
                        j = (ny * w + nx) * 4
                        if out[j + 3] or out[j] or out[j + 1] or out[j + 2]:
                            fills.append((i, out[j], out[j + 1], out[j + 2]))
                            break
        for i, r, g, b in fills:
            out[i], out[i + 1], out[i + 2] = r, g, b


def _byte(v):
    v = int(v * 255.0 + 0.5)
    return 0 if v < 0 else (255 if v > 255 else v)
