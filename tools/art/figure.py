"""The player figure's canvas: its size, the layer rectangles and a layer canvas.

Every player sprite is drawn in the coordinates of the 300x460 figure canvas and
cut to its layer's rectangle (docs/art.md, "The player character"), so any
choice of any part sits on the body without moving it. The rectangles are the
art contract; content/templates/wardrobe/PlayerFigure.json places the part
objects at exactly these anchors.
"""

from artlib import shapes
from artlib.canvas import Canvas, vgradient
from artlib.palette import PLUM, darken, lighten, with_alpha

W, H = 300, 460
LINE = 4.0
HEAD = (150, 150, 66, 74)  # centre x, centre y, radius x, radius y
EYE_Y = 162
EYE_DX = 27

# Layer rectangles: x, y, width, height in canvas pixels.
BODY = (0, 0, W, H)
OUTFIT = (30, 236, 240, 224)
JACKET = (20, 230, 260, 230)
HAIR = (60, 30, 180, 270)


class Layer:
    """A canvas for one layer rectangle that takes figure coordinates."""

    def __init__(self, rect):
        self.x0, self.y0, w, h = rect
        self.cv = Canvas(w, h)
        self.w, self.h = w, h

    def fill(self, shape, paint, opacity=1.0, soft=1.0):
        x0, y0 = self.x0, self.y0
        if callable(paint):
            inner = paint
            paint = lambda x, y: inner(x + x0, y + y0)  # noqa: E731
        self.cv.fill(shape.shift(-x0, -y0), paint, opacity, soft)

    def shadow(self, shape, dx=0.0, dy=4.0, blur=8.0, color=with_alpha(PLUM, 0.25)):
        self.fill(shape.shift(dx, dy).grow(blur * 0.25), color, soft=blur)


def shaded(color, y0, y1, light=0.16, dark=0.1):
    return vgradient(y0, y1, [(0.0, lighten(color, light)), (1.0, darken(color, dark))])


def clip_to(rect):
    x, y, w, h = rect
    return shapes.rect(x + 1, y + 1, x + w - 1, y + h - 1)
