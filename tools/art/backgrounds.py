"""Screen backgrounds at half the 720x1280 canvas (the engine scales them up)."""

import math
import random

from artlib import sprite, shapes
from artlib.canvas import Canvas, radial, vgradient
from artlib.palette import (
    CREAM, GOLD, GOLD_LIGHT, MINT, MINT_DARK, MINT_LIGHT, PLUM, PLUM_SOFT, ROSE,
    ROSE_LIGHT, WHITE, hex_color, lighten, mix, with_alpha,
)

W, H = 360, 640


def _base(stops):
    cv = Canvas(W, H)
    cv.fill_all(vgradient(0, H, stops))
    return cv


def _glow(cv, cx, cy, r, color, strength):
    cv.fill(shapes.circle(cx, cy, r), radial(cx, cy, r, [(0.0, with_alpha(color, strength)),
                                                          (1.0, with_alpha(color, 0.0))]))


def _bokeh(cv, rng, count, color, y_range=(0, H), sizes=(8, 34), alpha=(0.08, 0.22)):
    """Out-of-focus light discs: soft-edged circles of varied size."""
    for _ in range(count):
        r = rng.uniform(*sizes)
        x, y = rng.uniform(0, W), rng.uniform(*y_range)
        disc = shapes.circle(x, y, r)
        a = rng.uniform(*alpha)
        cv.fill(disc, with_alpha(color, a), soft=max(2.0, r * 0.35))
        cv.fill(disc.grow(-1.0).ring(1.5), with_alpha(color, a * 0.8), soft=1.5)


def _floating_hearts(cv, rng, count, color, alpha=(0.18, 0.4), sizes=(10, 26)):
    for _ in range(count):
        x, y, size = rng.uniform(10, W - 10), rng.uniform(10, H - 10), rng.uniform(*sizes)
        tilt = rng.uniform(-25, 25)
        cv.fill(shapes.heart(x, y, size).rotate(tilt, x, y),
                with_alpha(color, rng.uniform(*alpha)), soft=1.2)


def _sparkles(cv, rng, count, color, y_range=(0, H)):
    for _ in range(count):
        x, y, r = rng.uniform(0, W), rng.uniform(*y_range), rng.uniform(3, 7)
        cv.fill(shapes.star(x, y, r, r * 0.3, n=4), with_alpha(color, rng.uniform(0.4, 0.8)))


def _cloud(x, y, s):
    return shapes.union(shapes.ellipse(x, y, 34 * s, 16 * s),
                        shapes.circle(x - 14 * s, y - 8 * s, 16 * s),
                        shapes.circle(x + 10 * s, y - 12 * s, 20 * s))


@sprite("backgrounds/splash")
def splash():
    rng = random.Random(11)
    cv = _base([(0.0, hex_color("#FF9BB3")), (0.55, ROSE), (1.0, hex_color("#FF8A6B"))])
    _glow(cv, W / 2, H * 0.42, 250, WHITE, 0.45)
    _bokeh(cv, rng, 22, WHITE)
    _floating_hearts(cv, rng, 10, WHITE, alpha=(0.15, 0.3))
    _sparkles(cv, rng, 14, WHITE)
    return cv


@sprite("backgrounds/menu")
def menu():
    rng = random.Random(7)
    cv = _base([(0.0, hex_color("#FFC7D3")), (0.5, hex_color("#FFD9CF")),
                (1.0, hex_color("#D4C2F5"))])
    _glow(cv, W / 2, H * 0.3, 240, WHITE, 0.5)
    _bokeh(cv, rng, 18, WHITE)
    _floating_hearts(cv, rng, 12, ROSE, alpha=(0.15, 0.35))
    _sparkles(cv, rng, 10, WHITE)
    for x, y, s, a in ((60, 560, 1.6, 0.7), (300, 585, 1.8, 0.75), (180, 620, 2.2, 0.9)):
        cv.fill(_cloud(x, y, s), with_alpha(WHITE, a), soft=1.5)
    return cv


def _path_points():
    """A winding road from the bottom of the map to its top."""
    pts = []
    for i in range(41):
        t = i / 40.0
        y = H + 20 - t * (H + 40)
        x = W / 2 + math.sin(t * math.pi * 3.2 + 0.4) * 95 * (0.75 + 0.25 * t)
        pts.append((x, y))
    return pts


def _hills(cv):
    layers = [
        (hex_color("#C9F2DD"), [(40, 260, 170, 60), (300, 250, 150, 70)]),
        (MINT_LIGHT, [(330, 400, 190, 70), (10, 430, 170, 80)]),
        (lighten(MINT, 0.35), [(60, 600, 220, 90), (330, 630, 200, 110)]),
    ]
    for color, hills in layers:
        for x, y, rx, ry in hills:
            cv.fill(shapes.ellipse(x, y, rx, ry), color, soft=1.5)


def _tree(cv, x, y, s):
    cv.fill(shapes.rrect(x - 3 * s, y, x + 3 * s, y + 14 * s, 2 * s), hex_color("#B98A6E"))
    crown = shapes.union(shapes.circle(x, y - 4 * s, 11 * s),
                         shapes.circle(x - 8 * s, y + 2 * s, 8 * s),
                         shapes.circle(x + 8 * s, y + 2 * s, 8 * s))
    cv.fill(crown, MINT_DARK)
    cv.fill(shapes.circle(x - 3 * s, y - 7 * s, 5 * s), with_alpha(WHITE, 0.25))


@sprite("backgrounds/map")
def map_():
    rng = random.Random(3)
    cv = _base([(0.0, hex_color("#BFE9FF")), (0.35, hex_color("#E3F7F0")),
                (1.0, hex_color("#B8EDD3"))])
    for x, y, s in ((70, 70, 1.0), (280, 120, 1.3), (170, 30, 0.7)):
        cv.fill(_cloud(x, y, s), with_alpha(WHITE, 0.85), soft=1.5)
    _hills(cv)
    road = _path_points()
    cv.fill(shapes.stroke(road, 46), with_alpha(MINT_DARK, 0.25), soft=3.0)
    cv.fill(shapes.stroke(road, 38), CREAM)
    for i in range(1, len(road) - 1, 2):
        x, y = road[i]
        cv.fill(shapes.circle(x, y, 4.0), with_alpha(ROSE, 0.75))
    for x, y, s in ((40, 300, 1.0), (320, 350, 1.2), (30, 520, 1.3), (335, 560, 1.0),
                    (300, 210, 0.8), (60, 170, 0.8)):
        _tree(cv, x, y, s)
    for _ in range(26):
        x, y = rng.uniform(10, W - 10), rng.uniform(240, H - 10)
        petal = rng.choice([ROSE_LIGHT, WHITE, GOLD_LIGHT])
        cv.fill(shapes.circle(x, y, rng.uniform(2.0, 3.5)), petal)
    return cv


def _skyline(rng, lift=0.0):
    """Buildings as (x0, top, x1, roof) across the width, taller at the sides."""
    blocks, x = [], -10.0
    while x < W + 10:
        width = rng.uniform(34, 62)
        edge = abs((x + width / 2) - W / 2) / (W / 2)
        height = rng.uniform(45, 95) + edge * 70 + lift
        roof = rng.choice(["flat", "flat", "step", "antenna"])
        blocks.append((x, H - 70 - height, x + width, roof))
        x += width + rng.uniform(-6, 4)
    return blocks


def _building(x0, top, x1, roof):
    body = shapes.rect(x0, top, x1, H)
    if roof == "step":
        inset = (x1 - x0) * 0.22
        body = body | shapes.rect(x0 + inset, top - 14, x1 - inset, top + 1)
    elif roof == "antenna":
        mid = (x0 + x1) / 2
        body = body | shapes.rect(mid - 1.5, top - 22, mid + 1.5, top + 1)
        body = body | shapes.circle(mid, top - 22, 3)
    return body


def _windows(cv, rng, x0, top, x1, color):
    for wy in range(int(top) + 14, H - 20, 18):
        for wx in range(int(x0) + 8, int(x1) - 10, 14):
            if rng.random() < 0.45:
                cv.fill(shapes.rect(wx, wy, wx + 6, wy + 9),
                        with_alpha(color, rng.uniform(0.45, 0.95)))


@sprite("backgrounds/story")
def story():
    rng = random.Random(5)
    cv = _base([(0.0, hex_color("#6D4D94")), (0.45, hex_color("#D98CB0")),
                (0.72, hex_color("#FFC4A8")), (1.0, hex_color("#FFD9B8"))])
    for _ in range(40):
        x, y = rng.uniform(0, W), rng.uniform(0, H * 0.4)
        cv.fill(shapes.circle(x, y, rng.uniform(0.6, 1.6)), with_alpha(WHITE, rng.uniform(0.4, 0.9)))
    moon = shapes.circle(280, 110, 30) - shapes.circle(294, 100, 26)
    _glow(cv, 275, 112, 90, hex_color("#FFF2D6"), 0.35)
    cv.fill(moon, hex_color("#FFF3D9"))
    _bokeh(cv, rng, 10, WHITE, y_range=(120, 420), alpha=(0.05, 0.14))
    far = mix(PLUM_SOFT, hex_color("#D98CB0"), 0.45)
    for x0, top, x1, roof in _skyline(random.Random(8), lift=40.0):
        cv.fill(_building(x0, top, x1, roof), with_alpha(far, 0.8))
    for x0, top, x1, roof in _skyline(rng):
        cv.fill(_building(x0, top, x1, roof), PLUM)
        _windows(cv, rng, x0, top, x1, GOLD)
    cv.fill(shapes.rect(0, H - 24, W, H), vgradient(H - 24, H, [(0.0, PLUM), (1.0, hex_color("#331830"))]))
    return cv
