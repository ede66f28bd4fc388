"""House style: thick plum outlines, a darker bottom lip, a top gloss."""

from .canvas import vgradient
from .palette import PLUM, SHADOW, WHITE, with_alpha
from . import shapes

OUTLINE = 5.0


def outlined(cv, shape, paint, outline=PLUM, width=OUTLINE):
    """Fills a shape inside an outline of the given width."""
    cv.fill(shape.grow(width), outline)
    cv.fill(shape, paint)


def gloss(cv, shape, strength=0.45):
    """A white sheen fading downwards over the top of a shape."""
    y0, y1 = shape.bbox[1], shape.bbox[3]
    cv.fill(shape, vgradient(y0, y1, [(0.0, with_alpha(WHITE, strength)),
                                      (1.0, with_alpha(WHITE, 0.0))]))


def raised_rrect(cv, box, radius, colors, lip=8.0, pressed=False, shadow=True):
    """A rounded slab with an outline, a coloured face and a darker lip.

    colors: (top, bottom, lip, outline). box is the outer edge of the outline.
    """
    top, bottom, lip_color, outline = colors
    x0, y0, x1, y1 = box
    if pressed:
        y0 += lip * 0.6
        lip *= 0.4
    outer = shapes.rrect(x0, y0, x1, y1, radius)
    if shadow:
        cv.shadow(outer, dy=3.0 if pressed else 5.0, blur=6.0, color=SHADOW)
    cv.fill(outer, outline)
    body = outer.grow(-OUTLINE)
    cv.fill(body, lip_color)
    fx0, fy0, fx1, fy1 = x0 + OUTLINE, y0 + OUTLINE, x1 - OUTLINE, y1 - OUTLINE - lip
    face = shapes.rrect(fx0, fy0, fx1, fy1, radius - OUTLINE)
    cv.fill(face, vgradient(fy0, fy1, [(0.0, top), (1.0, bottom)]))
    inset = radius * 0.4
    sheen = shapes.rrect(fx0 + inset, fy0 + 4.0, fx1 - inset, fy0 + (fy1 - fy0) * 0.45,
                         (fy1 - fy0) * 0.2)
    gloss(cv, sheen, 0.5 if not pressed else 0.25)
    return face


def raised_circle(cv, cx, cy, r, colors, lip=6.0, shadow=True):
    """A round button: outline, lip, gradient face and a gloss crescent."""
    top, bottom, lip_color, outline = colors
    outer = shapes.circle(cx, cy, r)
    if shadow:
        cv.shadow(outer, dy=4.0, blur=6.0, color=SHADOW)
    cv.fill(outer, outline)
    cv.fill(outer.grow(-OUTLINE), lip_color)
    fr = r - OUTLINE - lip / 2.0
    face = shapes.circle(cx, cy - lip / 2.0, fr)
    cv.fill(face, vgradient(cy - fr, cy + fr, [(0.0, top), (1.0, bottom)]))
    sheen = shapes.ellipse(cx, cy - fr * 0.55, fr * 0.62, fr * 0.3)
    gloss(cv, sheen, 0.55)
    return cx, cy - lip / 2.0, fr


def icon_glyph(cv, shape, fill=WHITE, outline=PLUM, width=4.0):
    """A white glyph with a plum outline and a small drop, for icon buttons."""
    cv.fill(shape.grow(width).shift(0, 2.0), with_alpha(PLUM, 0.35), soft=2.0)
    outlined(cv, shape, fill, outline, width)
