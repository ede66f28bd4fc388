"""Currency and reward icons: coin, diamond, video, heart."""

from artlib import sprite, shapes
from artlib.canvas import Canvas, vgradient
from artlib.palette import (
    CYAN, CYAN_DARK, CYAN_LIGHT, CORAL, GOLD, GOLD_DARK, GOLD_LIGHT, PLUM,
    ROSE, ROSE_DARK, ROSE_LIGHT, WHITE, lighten, with_alpha,
)
from artlib.style import gloss, outlined

SIZE = 96


def sparkle(cv, cx, cy, r, color=WHITE):
    """A four-pointed twinkle."""
    pts = shapes.star_points(cx, cy, r, r * 0.28, n=4, rot=-90.0)
    cv.fill(shapes.polygon(pts), color)


@sprite("icons/coin")
def coin():
    cv = Canvas(SIZE, SIZE)
    rim = shapes.circle(48, 49, 40)
    cv.shadow(rim, dy=4.0, blur=6.0)
    outlined(cv, rim, GOLD_DARK)
    face = shapes.circle(48, 45, 36)
    cv.fill(face, vgradient(9, 81, [(0.0, GOLD_LIGHT), (0.6, GOLD), (1.0, GOLD)]))
    cv.fill(shapes.circle(48, 45, 27).ring(3.0), with_alpha(GOLD_DARK, 0.7))
    emblem = shapes.heart(48, 46, 26)
    cv.fill(emblem.shift(0, 1.5), with_alpha(lighten(GOLD_LIGHT, 0.4), 0.9))
    cv.fill(emblem, GOLD_DARK)
    gloss(cv, shapes.ellipse(40, 26, 20, 10) & face, 0.6)
    sparkle(cv, 70, 24, 11)
    return cv


def _gem_facets():
    """The gem as (polygon, colour) facets, lit from the top left."""
    girdle_y, top_y, tip = 38, 18, (48, 84)
    left, right = (12, girdle_y), (84, girdle_y)
    tl, tr = (30, top_y), (66, top_y)
    ml, mr = (38, girdle_y), (58, girdle_y)
    mid = (48, top_y)
    return [
        ([tl, mid, ml], lighten(CYAN, 0.55)),
        ([mid, tr, mr], lighten(CYAN, 0.3)),
        ([mid, mr, ml], CYAN_LIGHT),
        ([tl, ml, left], lighten(CYAN, 0.2)),
        ([tr, right, mr], CYAN),
        ([left, ml, tip], CYAN),
        ([ml, mr, tip], lighten(CYAN, 0.35)),
        ([mr, right, tip], CYAN_DARK),
    ]


@sprite("icons/diamond")
def diamond():
    cv = Canvas(SIZE, SIZE)
    outline = shapes.polygon([(12, 38), (30, 18), (66, 18), (84, 38), (48, 84)])
    cv.shadow(outline, dy=4.0, blur=6.0)
    cv.fill(outline.grow(5.0), PLUM)
    for pts, color in _gem_facets():
        cv.fill(shapes.polygon(pts).grow(0.6) & outline, color)
    sparkle(cv, 30, 30, 9)
    sparkle(cv, 70, 58, 6, with_alpha(WHITE, 0.8))
    return cv


@sprite("icons/video")
def video():
    cv = Canvas(SIZE, SIZE)
    body = shapes.rrect(10, 16, 86, 80, 18)
    cv.shadow(body, dy=4.0, blur=6.0)
    outlined(cv, body, vgradient(16, 80, [(0.0, lighten(CORAL, 0.2)), (1.0, ROSE_DARK)]))
    gloss(cv, shapes.rrect(18, 20, 78, 42, 10), 0.45)
    play = shapes.polygon([(40, 34), (62, 48), (40, 62)]).grow(4.0)
    cv.fill(play.shift(0, 2), with_alpha(PLUM, 0.35), soft=2.0)
    cv.fill(play, WHITE)
    return cv


@sprite("icons/heart")
def heart():
    cv = Canvas(SIZE, SIZE)
    shape = shapes.heart(48, 50, 78)
    cv.shadow(shape, dy=4.0, blur=6.0)
    outlined(cv, shape, vgradient(14, 86, [(0.0, ROSE_LIGHT), (0.5, ROSE), (1.0, ROSE_DARK)]))
    gloss(cv, shapes.ellipse(32, 30, 12, 8).rotate(-30, 32, 30), 0.7)
    sparkle(cv, 66, 28, 7)
    return cv
