"""Ending pictures: one per success kind and one for game over."""

import math
import random

from artlib import sprite, shapes
from artlib.canvas import Canvas, radial, vgradient
from artlib.palette import (
    CREAM, CREAM_DARK, CORAL, GOLD, GREY_LIGHT, LAVENDER, MINT, PLUM, PLUM_SOFT, ROSE,
    ROSE_DARK, ROSE_LIGHT, SKY, WHITE, darken, hex_color, lighten, with_alpha,
)
from artlib.style import gloss, outlined

W, H = 400, 300
FRAME = shapes.rrect(6, 6, W - 6, H - 6, 28)


def _picture(top, bottom):
    """A rounded card with a gradient sky; returns the canvas and its inside."""
    cv = Canvas(W, H)
    cv.fill(FRAME, PLUM)
    inside = FRAME.grow(-5.0)
    cv.fill(inside, vgradient(0, H, [(0.0, top), (1.0, bottom)]))
    return cv, inside


def _rays(cv, inside, cx, cy, color, count=14):
    for i in range(count):
        a0 = 2 * math.pi * i / count
        a1 = a0 + math.pi / count
        ray = shapes.polygon([(cx, cy), (cx + 500 * math.cos(a0), cy + 500 * math.sin(a0)),
                              (cx + 500 * math.cos(a1), cy + 500 * math.sin(a1))])
        cv.fill(ray & inside, color)


def _sparkles(cv, inside, rng, count, color=WHITE):
    for _ in range(count):
        x, y, r = rng.uniform(20, W - 20), rng.uniform(20, H - 20), rng.uniform(4, 9)
        cv.fill(shapes.star(x, y, r, r * 0.3, n=4) & inside, with_alpha(color, rng.uniform(0.5, 0.9)))


def _glossy_heart(cv, cx, cy, size, colors=(ROSE_LIGHT, ROSE, ROSE_DARK), tilt=0.0):
    shape = shapes.heart(cx, cy, size).rotate(tilt, cx, cy)
    cv.shadow(shape, dy=6.0, blur=10.0)
    top, mid, bottom = colors
    outlined(cv, shape, vgradient(cy - size / 2, cy + size / 2,
                                  [(0.0, top), (0.5, mid), (1.0, bottom)]))
    hx, hy = cx - size * 0.22, cy - size * 0.22
    cv.fill(shapes.ellipse(hx, hy, size * 0.12, size * 0.07).rotate(-35 + tilt, hx, hy),
            with_alpha(WHITE, 0.7))
    return shape


@sprite("endings/success_close")
def success_close():
    rng = random.Random(21)
    cv, inside = _picture(hex_color("#FFE1E8"), hex_color("#FFC2D1"))
    _rays(cv, inside, W / 2, H / 2, with_alpha(WHITE, 0.35))
    _sparkles(cv, inside, rng, 12)
    _glossy_heart(cv, 160, 150, 150, (lighten(CORAL, 0.3), CORAL, darken(CORAL, 0.15)), -14)
    _glossy_heart(cv, 246, 160, 130, tilt=12)
    return cv


def _cup(cv, x, y, color):
    cup = shapes.rrect(x - 22, y - 26, x + 22, y + 8, 10)
    handle = shapes.circle(x + 24, y - 10, 10).ring(6.0)
    outlined(cv, handle, color, width=4.0)
    outlined(cv, cup, color, width=4.0)
    cv.fill(shapes.ellipse(x, y - 24, 18, 4), hex_color("#8A5A44"))
    for dx in (-8, 6):
        steam = shapes.stroke([(x + dx, y - 36), (x + dx + 5, y - 48), (x + dx - 2, y - 60),
                               (x + dx + 4, y - 72)], 4.0)
        cv.fill(steam, with_alpha(WHITE, 0.8))


def _window(cv):
    frame = shapes.rrect(120, 34, 280, 150, 16)
    outlined(cv, frame, vgradient(34, 150, [(0.0, SKY), (1.0, lighten(SKY, 0.5))]), width=4.0)
    cv.fill(shapes.rect(197, 34, 203, 150) | shapes.rect(120, 89, 280, 95), PLUM)
    gloss(cv, shapes.polygon([(130, 44), (170, 44), (130, 84)]), 0.6)


def _bunting(cv, inside):
    pts = shapes.arc_points(W / 2, -40, 230, 90, 25, 155, 20)
    cv.fill(shapes.stroke(pts, 2.5) & inside, PLUM_SOFT)
    colors = [ROSE, MINT, GOLD, LAVENDER]
    for i, (x, y) in enumerate(pts[1:-1:2]):
        flag = shapes.polygon([(x - 9, y), (x + 9, y), (x, y + 18)])
        cv.fill(flag & inside, colors[i % len(colors)])


@sprite("endings/success_date")
def success_date():
    cv, inside = _picture(hex_color("#FFF1DC"), hex_color("#FFD9C0"))
    cv.fill(shapes.rect(0, 205, W, H) & inside, hex_color("#F2C7A5"))
    _window(cv)
    _bunting(cv, inside)
    cv.fill(shapes.rrect(192, 210, 208, 282, 4), PLUM)
    cv.fill(shapes.ellipse(200, 282, 44, 9), PLUM)
    top = shapes.ellipse(200, 206, 130, 26)
    cv.shadow(top, dy=5.0, blur=8.0)
    outlined(cv, top, vgradient(180, 232, [(0.0, CREAM), (1.0, CREAM_DARK)]), width=4.0)
    _cup(cv, 150, 204, WHITE)
    _cup(cv, 246, 204, ROSE_LIGHT)
    _glossy_heart(cv, 200, 150, 40)
    return cv


@sprite("endings/success_couple")
def success_couple():
    rng = random.Random(33)
    cv, inside = _picture(hex_color("#FFD6E2"), hex_color("#FFB0C4"))
    _rays(cv, inside, W / 2, 150, with_alpha(WHITE, 0.4), count=18)
    cv.fill(shapes.circle(W / 2, 150, 140) & inside,
            radial(W / 2, 150, 140, [(0.0, with_alpha(WHITE, 0.6)), (1.0, with_alpha(WHITE, 0.0))]))
    _sparkles(cv, inside, rng, 16)
    for x, y, s, t in ((70, 80, 34, -20), (334, 90, 30, 18), (92, 230, 24, 10), (318, 226, 28, -12)):
        _glossy_heart(cv, x, y, s, tilt=t)
    _glossy_heart(cv, W / 2, 156, 190)
    ring = shapes.circle(W / 2, 60, 16).ring(6.0)
    outlined(cv, ring, GOLD, width=3.0)
    gem = shapes.polygon(shapes.regular_points(W / 2, 38, 9, 4))
    outlined(cv, gem, lighten(hex_color("#3FD2F2"), 0.3), width=3.0)
    return cv


def _crack(side):
    """The left (side < 0) or right part of the picture, cut along a zigzag."""
    zig = [(200, 58), (186, 96), (212, 128), (190, 166), (208, 196), (200, 250)]
    if side < 0:
        return shapes.polygon([(0, 0)] + zig + [(0, H)])
    return shapes.polygon([(W, 0), (W, H)] + zig[::-1])


@sprite("endings/gameover")
def gameover():
    rng = random.Random(9)
    cv, inside = _picture(hex_color("#8E8AB5"), hex_color("#5E5A86"))
    for _ in range(40):
        x, y = rng.uniform(0, W), rng.uniform(0, H)
        drop = shapes.line(x, y, x - 4, y + 16, 2.5)
        cv.fill(drop & inside, with_alpha(SKY, rng.uniform(0.25, 0.5)))
    cv.fill(shapes.ellipse(200, 262, 110, 14), with_alpha(PLUM, 0.35), soft=8.0)
    heart = shapes.heart(200, 150, 190)
    colors = vgradient(60, 250, [(0.0, GREY_LIGHT), (0.5, hex_color("#C98FA4")), (1.0, PLUM_SOFT)])
    for side, dx, tilt in ((-1, -16, -9.0), (1, 16, 9.0)):
        half = (heart & _crack(side)).rotate(tilt, 200, 250).shift(dx, 0)
        outlined(cv, half, colors)
    cv.fill(shapes.ellipse(140, 104, 20, 11).rotate(-35, 140, 104), with_alpha(WHITE, 0.45))
    for x, y in ((200, 60), (214, 40), (188, 32)):
        cv.fill(shapes.circle(x, y, 4.0), with_alpha(GREY_LIGHT, 0.8))
    return cv
