"""Story character busts: the hero and Rini, built from simple shapes."""

from artlib import sprite, shapes
from artlib.canvas import Canvas, vgradient
from artlib.palette import (
    CREAM, MINT, MINT_LIGHT, PLUM, ROSE, ROSE_DARK, ROSE_LIGHT,
    SKIN, SKIN_SHADE, WHITE, darken, hex_color, lighten, with_alpha,
)
from artlib.style import outlined

W, H = 300, 400
LINE = 4.0
HEAD = (150, 178, 80, 90)  # centre x, centre y, radius x, radius y

HERO_HAIR = hex_color("#3B2C4A")
RINI_HAIR = hex_color("#C65A3A")


def _shaded(color, y0, y1):
    return vgradient(y0, y1, [(0.0, lighten(color, 0.15)), (1.0, darken(color, 0.08))])


def _torso(cv, color):
    body = shapes.rrect(36, 318, 264, 470, 70)
    outlined(cv, body, _shaded(color, 318, 400), width=LINE)
    return body


def _neck(cv):
    neck = shapes.rrect(124, 240, 176, 330, 20)
    outlined(cv, neck, SKIN_SHADE, width=LINE)


def _head(cv):
    cx, cy, rx, ry = HEAD
    ears = shapes.circle(cx - rx + 2, cy + 8, 16) | shapes.circle(cx + rx - 2, cy + 8, 16)
    outlined(cv, ears, SKIN, width=LINE)
    face = shapes.ellipse(cx, cy, rx, ry)
    outlined(cv, face, SKIN, width=LINE)
    return face


def _eyes(cv, lashes=False):
    cx, cy = HEAD[0], HEAD[1] + 14
    for side in (-1, 1):
        ex = cx + side * 32
        cv.fill(shapes.ellipse(ex, cy, 10, 14), PLUM)
        cv.fill(shapes.circle(ex - 3, cy - 5, 4.2), WHITE)
        cv.fill(shapes.circle(ex + 3.5, cy + 5, 2.0), with_alpha(WHITE, 0.8))
        if lashes:
            outer = ex + side * 9
            cv.fill(shapes.line(outer, cy - 8, outer + side * 7, cy - 13, 3.5), PLUM)
            cv.fill(shapes.line(outer - side * 1, cy - 12, outer + side * 3, cy - 19, 3.5), PLUM)


def _brows(cv, y, lift):
    """Soft arches; `lift` raises the outer ends a little for a livelier look."""
    cx = HEAD[0]
    for side in (-1, 1):
        bx = cx + side * 32
        arch = shapes.arc_points(bx, y + 6, 13, 6 + lift, 200, 340, 10)
        cv.fill(shapes.stroke(arch, 5.0), PLUM)


def _cheeks(cv):
    cx, cy = HEAD[0], HEAD[1] + 42
    for side in (-1, 1):
        cv.fill(shapes.ellipse(cx + side * 48, cy, 14, 8), with_alpha(ROSE, 0.4), soft=4.0)


def _mouth(cv, color=PLUM, width=4.5, open_smile=False):
    cx, cy = HEAD[0], HEAD[1] + 50
    if open_smile:
        smile = shapes.polygon(shapes.arc_points(cx, cy - 2, 15, 13, 0, 180, 16))
        outlined(cv, smile, ROSE_DARK, width=3.0)
        cv.fill(shapes.ellipse(cx, cy + 7, 7, 3.5) & smile, ROSE_LIGHT)
    else:
        cv.fill(shapes.stroke(shapes.arc_points(cx, cy - 6, 14, 9, 20, 160, 14), width), color)


def _nose(cv):
    cx, cy = HEAD[0], HEAD[1] + 34
    cv.fill(shapes.stroke([(cx - 2, cy - 4), (cx + 2, cy + 1), (cx - 3, cy + 3)], 3.0),
            with_alpha(SKIN_SHADE, 0.9))


def _hair_shine(cv, y):
    cx = HEAD[0]
    shine = shapes.stroke(shapes.arc_points(cx - 8, y + 70, 60, 60, 205, 250, 10), 7.0)
    cv.fill(shine, with_alpha(WHITE, 0.28))


def _hair_mass(hairline):
    """Hair over the top of the head, cut off below by a hairline polygon."""
    cx = HEAD[0]
    return shapes.ellipse(cx, 150, 94, 98) & shapes.polygon(hairline)


def _hero_hair(cv):
    hairline = [(0, 0), (300, 0), (300, 182), (240, 182), (234, 142), (216, 152),
                (206, 122), (188, 144), (172, 116), (152, 142), (132, 118), (114, 144),
                (98, 122), (86, 150), (68, 142), (60, 182), (0, 182)]
    curl = shapes.stroke(shapes.arc_points(166, 62, 14, 12, 200, 340, 10), 9.0)
    hair = _hair_mass(hairline) | curl
    outlined(cv, hair, _shaded(HERO_HAIR, 50, 180), width=LINE)
    _hair_shine(cv, 70)


def _jacket(cv):
    left = shapes.polygon([(36, 340), (126, 318), (150, 400), (36, 400)]).grow(4.0)
    right = shapes.polygon([(264, 340), (174, 318), (150, 400), (264, 400)]).grow(4.0)
    body = shapes.rrect(36, 318, 264, 470, 70)
    for side in (left, right):
        outlined(cv, side & body, _shaded(MINT, 318, 400), width=LINE)
    collar_l = shapes.polygon([(124, 310), (104, 318), (128, 356)])
    collar_r = shapes.polygon([(176, 310), (196, 318), (172, 356)])
    for collar in (collar_l, collar_r):
        outlined(cv, collar, MINT_LIGHT, width=3.0)


@sprite("characters/hero")
def hero():
    cv = Canvas(W, H)
    cv.fill(shapes.ellipse(150, 396, 120, 14), with_alpha(PLUM, 0.18), soft=8.0)
    _torso(cv, CREAM)
    _jacket(cv)
    _neck(cv)
    cv.fill(shapes.ellipse(150, 318, 30, 10) & shapes.rect(110, 318, 190, 330), SKIN_SHADE)
    _head(cv)
    _hero_hair(cv)
    _brows(cv, 162, 0.0)
    _eyes(cv)
    _nose(cv)
    _cheeks(cv)
    _mouth(cv, open_smile=True)
    return cv


def _rini_back_hair(cv):
    cx = HEAD[0]
    back = shapes.union(shapes.ellipse(cx, 170, 104, 110),
                        shapes.rrect(cx - 104, 160, cx + 104, 350, 50))
    outlined(cv, back, _shaded(darken(RINI_HAIR, 0.12), 80, 350), width=LINE)


def _rini_front_hair(cv):
    hairline = [(0, 0), (300, 0), (300, 262), (244, 262), (238, 172), (226, 140),
                (204, 124), (180, 132), (156, 146), (128, 156), (104, 162), (84, 172),
                (72, 196), (64, 262), (0, 262)]
    side_l = shapes.polygon([(60, 150), (50, 268), (80, 246), (82, 176)]).grow(3.0)
    side_r = shapes.polygon([(240, 150), (250, 268), (220, 246), (218, 176)]).grow(3.0)
    hair = _hair_mass(hairline) | side_l | side_r
    outlined(cv, hair, _shaded(RINI_HAIR, 60, 260), width=LINE)
    _hair_shine(cv, 72)


def _hair_bow(cv):
    x, y = 214, 86
    wings = (shapes.polygon([(x, y), (x - 26, y - 18), (x - 26, y + 16)]).grow(5.0)
             | shapes.polygon([(x, y), (x + 26, y - 18), (x + 26, y + 16)]).grow(5.0))
    wings = wings.rotate(25, x, y)
    outlined(cv, wings, _shaded(ROSE, y - 24, y + 24), width=LINE)
    outlined(cv, shapes.circle(x, y, 8), ROSE_LIGHT, width=3.5)


def _blouse(cv):
    _torso(cv, ROSE)
    collar_l = shapes.polygon([(150, 330), (110, 316), (104, 350)]).grow(4.0)
    collar_r = shapes.polygon([(150, 330), (190, 316), (196, 350)]).grow(4.0)
    for collar in (collar_l, collar_r):
        outlined(cv, collar, WHITE, width=3.0)
    for y in (360, 388):
        cv.fill(shapes.circle(150, y, 4.5), WHITE)


@sprite("characters/rini")
def rini():
    cv = Canvas(W, H)
    cv.fill(shapes.ellipse(150, 396, 120, 14), with_alpha(PLUM, 0.18), soft=8.0)
    _rini_back_hair(cv)
    _blouse(cv)
    _neck(cv)
    cv.fill(shapes.ellipse(150, 318, 30, 10) & shapes.rect(110, 318, 190, 330), SKIN_SHADE)
    _head(cv)
    _rini_front_hair(cv)
    _hair_bow(cv)
    _brows(cv, 164, 1.5)
    _eyes(cv, lashes=True)
    _nose(cv)
    _cheeks(cv)
    _mouth(cv, color=ROSE_DARK)
    return cv
