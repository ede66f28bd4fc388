"""Shop product pictures: growing piles of coins and diamonds, one per pack."""

from artlib import sprite, shapes
from artlib.canvas import Canvas, vgradient
from artlib.palette import (
    CYAN, CYAN_DARK, CYAN_LIGHT, GOLD, GOLD_DARK, GOLD_LIGHT, PLUM, WHITE, lighten, with_alpha,
)
from artlib.style import gloss, outlined

SIZE = 128


def sparkle(cv, cx, cy, r, color=WHITE):
    pts = shapes.star_points(cx, cy, r, r * 0.28, n=4, rot=-90.0)
    cv.fill(shapes.polygon(pts), color)


def coin(cv, cx, cy, r):
    """A coin seen face on: rim, face, inner ring and an embossed heart."""
    rim = shapes.circle(cx, cy + r * 0.1, r)
    outlined(cv, rim, GOLD_DARK, width=max(2.5, r * 0.12))
    face = shapes.circle(cx, cy, r * 0.9)
    cv.fill(face, vgradient(cy - r, cy + r, [(0.0, GOLD_LIGHT), (0.6, GOLD), (1.0, GOLD)]))
    cv.fill(shapes.circle(cx, cy, r * 0.68).ring(max(1.2, r * 0.07)), with_alpha(GOLD_DARK, 0.7))
    cv.fill(shapes.heart(cx, cy + r * 0.03, r * 0.62), GOLD_DARK)
    gloss(cv, shapes.ellipse(cx - r * 0.2, cy - r * 0.48, r * 0.5, r * 0.25) & face, 0.55)


def coin_edge(cv, cx, cy, r):
    """A coin lying flat, seen from the side: a thick gold ellipse."""
    body = shapes.ellipse(cx, cy, r, r * 0.34) | shapes.ellipse(cx, cy + r * 0.16, r, r * 0.34)
    outlined(cv, body, GOLD_DARK, width=3.0)
    cv.fill(shapes.ellipse(cx, cy, r * 0.92, r * 0.28), vgradient(
        cy - r * 0.3, cy + r * 0.3, [(0.0, GOLD_LIGHT), (1.0, GOLD)]))


def gem(cv, cx, cy, s):
    """A faceted gem of width 2*s centred on (cx, cy)."""
    def p(x, y):
        return (cx + (x - 48) / 36.0 * s, cy + (y - 51) / 36.0 * s)
    outline = shapes.polygon([p(12, 38), p(30, 18), p(66, 18), p(84, 38), p(48, 84)])
    cv.fill(outline.grow(max(2.5, s * 0.13)), PLUM)
    tl, tr, mid = p(30, 18), p(66, 18), p(48, 18)
    left, right, tip = p(12, 38), p(84, 38), p(48, 84)
    ml, mr = p(38, 38), p(58, 38)
    for pts, color in [
        ([tl, mid, ml], lighten(CYAN, 0.55)), ([mid, tr, mr], lighten(CYAN, 0.3)),
        ([mid, mr, ml], CYAN_LIGHT), ([tl, ml, left], lighten(CYAN, 0.2)),
        ([tr, right, mr], CYAN), ([left, ml, tip], CYAN),
        ([ml, mr, tip], lighten(CYAN, 0.35)), ([mr, right, tip], CYAN_DARK),
    ]:
        cv.fill(shapes.polygon(pts).grow(0.6) & outline, color)


def ground_shadow(cv, cx, cy, rx):
    cv.fill(shapes.ellipse(cx, cy, rx, rx * 0.18), with_alpha(PLUM, 0.22), soft=4.0)


# Each pack: (kind, size, x, y) pieces drawn back to front.
COIN_PACKS = [
    [("face", 34, 64, 66)],
    [("edge", 30, 64, 96), ("edge", 30, 64, 84), ("face", 30, 64, 52)],
    [("edge", 28, 40, 100), ("edge", 28, 40, 88), ("edge", 28, 88, 100),
     ("face", 26, 88, 64), ("face", 30, 52, 56)],
    [("edge", 26, 30, 104), ("edge", 26, 30, 92), ("edge", 26, 30, 80),
     ("edge", 26, 98, 104), ("edge", 26, 98, 92), ("edge", 28, 64, 106),
     ("face", 26, 98, 58), ("face", 28, 34, 46), ("face", 32, 66, 62)],
]

GEM_PACKS = [
    [(34, 64, 62)],
    [(24, 40, 74), (24, 88, 74), (28, 64, 52)],
    [(22, 32, 84), (22, 96, 84), (24, 64, 90), (24, 44, 52), (24, 84, 52)],
    [(20, 24, 92), (20, 104, 92), (22, 64, 98), (22, 44, 74), (22, 84, 74),
     (22, 30, 48), (22, 98, 48), (28, 64, 44)],
]


def coin_pack(index):
    def draw():
        cv = Canvas(SIZE, SIZE)
        pieces = COIN_PACKS[index]
        ground_shadow(cv, 64, 116, 30 + 12 * index)
        for kind, r, x, y in pieces:
            (coin if kind == "face" else coin_edge)(cv, x, y, r)
        sparkle(cv, 100, 22, 8 + 2 * index)
        if index >= 2:
            sparkle(cv, 22, 30, 7)
        return cv
    return draw


def gem_pack(index):
    def draw():
        cv = Canvas(SIZE, SIZE)
        ground_shadow(cv, 64, 118, 30 + 12 * index)
        for s, x, y in GEM_PACKS[index]:
            gem(cv, x, y, s)
        sparkle(cv, 102, 20, 8 + 2 * index)
        if index >= 2:
            sparkle(cv, 24, 26, 7)
        return cv
    return draw


for _i in range(4):
    sprite(f"shop/coin_pack_{_i}")(coin_pack(_i))
    sprite(f"shop/diamond_pack_{_i}")(gem_pack(_i))
