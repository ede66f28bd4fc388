"""The wardrobe screen's own art: the choice arrows, the diamond-shop plus and the
dressing-room background. The clothes themselves are the player's parts
(tools/art/player.py); the screen's thumbnails show those same sprites.
"""

import math
import random

from artlib import sprite, shapes
from artlib.canvas import Canvas, radial, vgradient
from artlib.palette import (
    CREAM, CREAM_DARK, GOLD, GOLD_LIGHT, LAVENDER, MINT, MINT_DARK, MINT_LIGHT, PEACH, PLUM,
    PLUM_SOFT, ROSE, ROSE_LIGHT, WHITE, darken, hex_color, lighten, mix, with_alpha,
)
from artlib.style import icon_glyph, outlined, raised_circle

ICON = 96
MINT_SET = (MINT_LIGHT, MINT, MINT_DARK, PLUM)
CYAN_SET = (hex_color("#BDF5FF"), hex_color("#3FD2F2"), hex_color("#1690C4"), PLUM)


def _arrow(direction):
    cv = Canvas(ICON, ICON)
    cx, cy, _ = raised_circle(cv, 48, 45, 42, MINT_SET, lip=6.0)
    d = direction
    chevron = shapes.stroke([(cx - 6 * d, cy - 16), (cx + 9 * d, cy), (cx - 6 * d, cy + 16)], 12.0)
    icon_glyph(cv, chevron)
    return cv


@sprite("wardrobe/arrow_left")
def arrow_left():
    return _arrow(-1)


@sprite("wardrobe/arrow_right")
def arrow_right():
    return _arrow(1)


@sprite("wardrobe/plus")
def plus():
    cv = Canvas(ICON, ICON)
    cx, cy, _ = raised_circle(cv, 48, 45, 42, CYAN_SET, lip=6.0)
    cross = shapes.line(cx - 15, cy, cx + 15, cy, 11.0) | shapes.line(cx, cy - 15, cx, cy + 15, 11.0)
    icon_glyph(cv, cross)
    return cv


W, H = 360, 640


@sprite("backgrounds/wardrobe")
def background():
    """A dressing room: striped wallpaper, a round mirror with bulbs, a clothes rail, a rug."""
    rng = random.Random(14)
    cv = Canvas(W, H)
    cv.fill_all(vgradient(0, H, [(0.0, lighten(LAVENDER, 0.35)), (0.6, lighten(PEACH, 0.2)),
                                 (1.0, PEACH)]))
    for x in range(0, W, 36):
        cv.fill(shapes.rect(x, 0, x + 14, 400), with_alpha(WHITE, 0.25))
    # Floor and rug.
    cv.fill(shapes.rect(0, 400, W, H), vgradient(400, H, [(0.0, hex_color("#E9C7A5")),
                                                          (1.0, hex_color("#D9AE86"))]))
    cv.fill(shapes.rect(0, 396, W, 404), with_alpha(PLUM, 0.25))
    rug = shapes.ellipse(180, 520, 160, 40)
    cv.fill(rug, with_alpha(ROSE, 0.55))
    cv.fill(rug.grow(-12.0).ring(4.0), with_alpha(WHITE, 0.5))
    # Mirror with bulbs behind the character.
    cx, cy = 180, 200
    frame = shapes.ellipse(cx, cy, 108, 150)
    cv.fill(frame.grow(6.0), with_alpha(PLUM, 0.5))
    cv.fill(frame, GOLD)
    glass = frame.grow(-12.0)
    cv.fill(glass, radial(cx - 30, cy - 60, 190, [(0.0, hex_color("#F4FBFF")),
                                                  (1.0, hex_color("#BFDDF0"))]))
    cv.fill(shapes.line(cx - 60, cy - 70, cx - 20, cy - 110, 10.0) & glass, with_alpha(WHITE, 0.6))
    cv.fill(shapes.line(cx - 62, cy - 36, cx - 4, cy - 100, 5.0) & glass, with_alpha(WHITE, 0.5))
    for i in range(14):
        a = i / 14.0
        bx = cx + 116 * math.cos(a * 2 * math.pi)
        by = cy + 158 * math.sin(a * 2 * math.pi)
        cv.fill(shapes.circle(bx, by, 12), with_alpha(GOLD_LIGHT, 0.35), soft=6.0)
        outlined(cv, shapes.circle(bx, by, 6), GOLD_LIGHT, PLUM_SOFT, 2.0)
    # Clothes rails on both sides.
    for side in (-1, 1):
        rx = 180 + side * 150
        cv.fill(shapes.line(rx - 40, 70, rx + 40, 70, 5.0), PLUM_SOFT)
        for k, color in enumerate([ROSE, MINT, GOLD, hex_color("#7DB8F0")]):
            x = rx - 30 + k * 20
            cv.fill(shapes.stroke([(x, 70), (x, 78)], 3.0), PLUM_SOFT)
            body = shapes.polygon([(x - 12, 80), (x + 12, 80), (x + 16, 160), (x - 16, 160)])
            outlined(cv, body, with_alpha(color, 0.9), with_alpha(PLUM, 0.6), 2.5)
    for _ in range(18):
        x, y, r = rng.uniform(0, W), rng.uniform(0, 390), rng.uniform(2, 5)
        cv.fill(shapes.star(x, y, r, r * 0.3, n=4), with_alpha(WHITE, rng.uniform(0.4, 0.8)))
    return cv
