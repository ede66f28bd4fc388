"""The title logo: the word KISAH in rounded pen-stroke letters."""

from artlib import sprite, shapes
from artlib.canvas import Canvas, vgradient
from artlib.palette import (
    CORAL, PLUM, ROSE, ROSE_DARK, ROSE_LIGHT, WHITE, GOLD, GOLD_LIGHT, GOLD_DARK,
    lighten, with_alpha,
)

PEN = 36.0          # stroke width of a letter
CAP = 126.0         # height of a letter's centre line
TOP = 70.0          # y of the centre line's top


def _letter_k(w):
    return [[(0, 0), (0, 1)], [(w * 0.95, 0), (w * 0.1, 0.56)], [(w * 0.38, 0.4), (w, 1)]]


def _letter_i(w):
    # Shorter than the others: the heart sits on top of it.
    return [[(0, 0.34), (0, 1)]]


def _letter_s(w):
    upper = shapes.arc_points(w * 0.5, 0.25, w * 0.5, 0.25, -25, -270, 14)
    lower = shapes.arc_points(w * 0.5, 0.75, w * 0.5, 0.25, -90, 155, 14)
    return [upper + lower[1:]]


def _letter_a(w):
    return [[(0, 1), (w * 0.5, 0), (w, 1)], [(w * 0.22, 0.7), (w * 0.78, 0.7)]]


def _letter_h(w):
    return [[(0, 0), (0, 1)], [(w, 0), (w, 1)], [(0, 0.52), (w, 0.52)]]


# (letter, width of its centre lines, x of its left centre line, tilt, lift)
LETTERS = [
    (_letter_k, 74, 49, -5.0, 4),
    (_letter_i, 0, 169, 3.0, -4),
    (_letter_s, 74, 229, -3.0, 2),
    (_letter_a, 112, 345, 3.0, -4),
    (_letter_h, 68, 495, -4.0, 4),
]

HEART = (171, 68, 68)  # centre x, centre y, width


def _letter_shape(build, width, left, tilt, lift):
    strokes = []
    for line in build(width):
        pts = [(left + x, TOP - lift + y * CAP) for x, y in line]
        strokes.append(shapes.stroke(pts, PEN))
    shape = shapes.union(*strokes)
    cx = left + width / 2.0
    return shape.rotate(tilt, cx, TOP + CAP / 2.0)


def _layer(cv, letters, grow, paint, dy=0.0, soft=1.0, opacity=1.0):
    for shape in letters:
        cv.fill(shape.grow(grow).shift(0, dy), paint, opacity=opacity, soft=soft)


@sprite("logo/title")
def title():
    cv = Canvas(600, 260)
    letters = [_letter_shape(*blueprint) for blueprint in LETTERS]
    hx, hy, hw = HEART
    heart = shapes.heart(hx, hy, hw).rotate(-12, hx, hy)
    shapes_all = letters + [heart]

    _layer(cv, shapes_all, 19.0, with_alpha(PLUM, 0.4), dy=10.0, soft=12.0)
    _layer(cv, shapes_all, 17.0, WHITE)
    _layer(cv, shapes_all, 10.0, PLUM)
    _layer(cv, letters, 4.0, ROSE_DARK, dy=5.0)
    face = vgradient(TOP - 30, TOP + CAP + 20, [(0.0, lighten(ROSE_LIGHT, 0.35)),
                                                (0.45, ROSE), (1.0, CORAL)])
    _layer(cv, letters, 0.0, face)
    for shape in letters:
        sheen = shape.grow(-9.0).shift(-2.0, -4.0) & shapes.rect(0, 0, 600, TOP + CAP * 0.42)
        cv.fill(sheen, with_alpha(WHITE, 0.45))

    cv.fill(heart.shift(0, 5), GOLD_DARK)
    cv.fill(heart, vgradient(hy - hw / 2, hy + hw / 2, [(0.0, GOLD_LIGHT), (1.0, GOLD)]))
    cv.fill(shapes.ellipse(hx - 14, hy - 12, 9, 6).rotate(-40, hx - 14, hy - 12),
            with_alpha(WHITE, 0.75))
    return cv
