"""Story settings: one background per place the episodes visit.

Half of the 720x1280 canvas like the other backgrounds. The lower third is
floor or ground, kept calm: the say panel and the character busts sit there.
"""

import math
import random

from artlib import sprite, shapes
from artlib.canvas import Canvas, radial, vgradient
from artlib.palette import (
    CORAL, CREAM, CREAM_DARK, GOLD, GOLD_DARK, GOLD_LIGHT, LAVENDER, MINT, MINT_DARK,
    MINT_LIGHT, PLUM, PLUM_SOFT, ROSE, ROSE_DARK, ROSE_LIGHT, SKY, WHITE, darken,
    hex_color, lighten, with_alpha,
)

W, H = 360, 640
WOOD = hex_color("#C98F63")
WOOD_DARK = hex_color("#9C6A47")
WOOD_LIGHT = hex_color("#E2B38A")
BOARD = hex_color("#3F7A5E")
GREY_POLE = hex_color("#9C929C")


def _canvas(stops):
    cv = Canvas(W, H)
    cv.fill_all(vgradient(0, H, stops))
    return cv


def _glow(cv, cx, cy, r, color, strength):
    cv.fill(shapes.circle(cx, cy, r), radial(cx, cy, r, [(0.0, with_alpha(color, strength)),
                                                          (1.0, with_alpha(color, 0.0))]))


def _edged(cv, shape, color, edge=None, width=2.5):
    cv.fill(shape.grow(width), edge or darken(color, 0.35))
    cv.fill(shape, color)


def _window(cv, x0, y0, x1, y1, sky_top, sky_bottom, frame=WHITE, bars=2, clouds=True):
    _edged(cv, shapes.rrect(x0 - 6, y0 - 6, x1 + 6, y1 + 6, 6), frame, darken(frame, 0.3))
    pane = shapes.rect(x0, y0, x1, y1)
    cv.fill(pane, vgradient(y0, y1, [(0.0, sky_top), (1.0, sky_bottom)]))
    if clouds:
        for cx, cy, s in ((x0 + (x1 - x0) * 0.3, y0 + (y1 - y0) * 0.35, 0.6),
                          (x0 + (x1 - x0) * 0.75, y0 + (y1 - y0) * 0.6, 0.45)):
            cloud = shapes.union(shapes.ellipse(cx, cy, 30 * s, 12 * s),
                                 shapes.circle(cx - 10 * s, cy - 7 * s, 13 * s),
                                 shapes.circle(cx + 9 * s, cy - 9 * s, 15 * s))
            cv.fill(cloud & pane, with_alpha(WHITE, 0.85))
    for i in range(1, bars):
        x = x0 + (x1 - x0) * i / bars
        cv.fill(shapes.rect(x - 2.5, y0, x + 2.5, y1), frame)
    cv.fill(shapes.rect(x0, (y0 + y1) / 2 - 2.5, x1, (y0 + y1) / 2 + 2.5), frame)
    glare = shapes.polygon([(x0 + 8, y1), (x0 + 30, y0), (x0 + 44, y0), (x0 + 22, y1)]) & pane
    cv.fill(glare, with_alpha(WHITE, 0.18))


def _floor_planks(cv, y0, color, lines=7):
    cv.fill(shapes.rect(0, y0, W, H), vgradient(y0, H, [(0.0, darken(color, 0.05)),
                                                        (1.0, lighten(color, 0.08))]))
    vanish = (W / 2, y0 - 240)
    for i in range(-lines, lines + 1):
        x = W / 2 + i * 70
        t = (y0 - vanish[1]) / (H - vanish[1])
        top_x = vanish[0] + (x - vanish[0]) * t
        cv.fill(shapes.line(top_x, y0, x, H, 1.6), with_alpha(darken(color, 0.3), 0.45))
    cv.fill(shapes.rect(0, y0 - 3, W, y0 + 3), darken(color, 0.3))


def _tiles(cv, y0, a, b, size=40):
    cv.fill(shapes.rect(0, y0, W, H), a)
    vanish_y = y0 - 260
    rows = []
    y, step = y0, 10.0
    while y < H:
        rows.append((y, y + step))
        y += step
        step *= 1.28
    for r, (ya, yb) in enumerate(rows):
        for c in range(-8, 9):
            if (r + c) % 2:
                continue
            def at(x, y):
                t = (y - vanish_y) / (H - vanish_y)
                return W / 2 + (x - W / 2) * t
            xa, xb = W / 2 + c * size * 1.6, W / 2 + (c + 1) * size * 1.6
            quad = shapes.polygon([(at(xa, ya), ya), (at(xb, ya), ya), (at(xb, yb), yb),
                                   (at(xa, yb), yb)])
            cv.fill(quad, b)


def _plant(cv, x, y, s=1.0, pot=CORAL):
    for a in (-60, -30, 0, 30, 60, -80, 80):
        ang = math.radians(a - 90)
        tip = (x + math.cos(ang) * 46 * s, y - 10 * s + math.sin(ang) * 46 * s)
        leaf = shapes.polygon([(x - 5 * s, y - 8 * s), tip, (x + 5 * s, y - 8 * s)]).grow(5 * s)
        cv.fill(leaf, MINT_DARK if a % 60 else MINT)
    _edged(cv, shapes.polygon([(x - 18 * s, y - 6 * s), (x + 18 * s, y - 6 * s),
                               (x + 13 * s, y + 24 * s), (x - 13 * s, y + 24 * s)]), pot)


# ---- school -----------------------------------------------------------------------------


def _desk(cv, x, y, s=1.0):
    top = shapes.polygon([(x - 52 * s, y), (x + 52 * s, y), (x + 62 * s, y + 20 * s),
                          (x - 62 * s, y + 20 * s)])
    for lx in (-52, 48):
        cv.fill(shapes.rect(x + lx * s, y + 18 * s, x + (lx + 6) * s, y + 70 * s), WOOD_DARK)
    _edged(cv, top, WOOD_LIGHT, WOOD_DARK)
    cv.fill(shapes.rect(x - 62 * s, y + 20 * s, x + 62 * s, y + 30 * s), WOOD)


@sprite("backgrounds/classroom")
def classroom():
    cv = _canvas([(0.0, hex_color("#FFF0D6")), (0.6, hex_color("#FFE2BF")),
                  (1.0, hex_color("#F5D2A8"))])
    cv.fill(shapes.rect(0, 300, W, 330), hex_color("#F0C99C"))
    # chalkboard with the day's doodles
    board = shapes.rrect(30, 90, 250, 250, 6)
    _edged(cv, board.grow(8), WOOD, WOOD_DARK)
    cv.fill(board, vgradient(90, 250, [(0.0, lighten(BOARD, 0.08)), (1.0, BOARD)]))
    chalk = with_alpha(WHITE, 0.85)
    cv.fill(shapes.stroke([(50, 120), (60, 112), (70, 120), (80, 112)], 3.0), chalk)
    cv.fill(shapes.stroke([(92, 110), (104, 128)], 3.0) | shapes.stroke([(104, 110), (92, 128)], 3.0), chalk)
    cv.fill(shapes.stroke([(114, 120), (130, 120)], 3.0) | shapes.stroke([(122, 112), (122, 128)], 3.0), chalk)
    cv.fill(shapes.stroke(shapes.arc_points(146, 120, 8, 9, 200, 520, 16), 3.0), chalk)
    cv.fill(shapes.stroke([(160, 115), (176, 115)], 3.0) | shapes.stroke([(160, 124), (176, 124)], 3.0), chalk)
    cv.fill(shapes.heart(200, 122, 26).ring(3.0), with_alpha(ROSE_LIGHT, 0.9))
    cv.fill(shapes.stroke([(52, 170), (100, 166), (140, 172), (190, 168)], 2.5), with_alpha(WHITE, 0.5))
    cv.fill(shapes.stroke([(52, 196), (120, 194), (160, 198)], 2.5), with_alpha(WHITE, 0.5))
    cv.fill(shapes.rect(40, 246, 240, 254), WOOD_DARK)
    cv.fill(shapes.rrect(180, 240, 200, 247, 2), WHITE)
    # clock and window
    _edged(cv, shapes.circle(300, 70, 22), WHITE, PLUM)
    cv.fill(shapes.line(300, 70, 300, 56, 3.0) | shapes.line(300, 70, 310, 74, 3.0), PLUM)
    _window(cv, 276, 120, 346, 280, hex_color("#8FD0F2"), hex_color("#D9F2FF"))
    # bunting of the class
    pts = shapes.arc_points(180, -10, 200, 60, 30, 150, 12)
    cv.fill(shapes.stroke(pts, 2.0), PLUM_SOFT)
    for i, (x, y) in enumerate(pts[1:-1]):
        flag = shapes.polygon([(x - 8, y), (x + 8, y), (x, y + 16)])
        cv.fill(flag, [ROSE, GOLD, MINT, SKY][i % 4])
    _floor_planks(cv, 330, hex_color("#D9A877"))
    _desk(cv, 80, 400, 0.8)
    _desk(cv, 280, 400, 0.8)
    _desk(cv, 60, 520, 1.2)
    _desk(cv, 300, 520, 1.2)
    cv.fill(shapes.rrect(44, 500, 84, 514, 3), ROSE_LIGHT)
    cv.fill(shapes.rrect(286, 502, 330, 512, 3), SKY)
    return cv


def _locker_row(cv, x0, x1, top, bottom, lean):
    """Lockers along a wall in perspective: lean moves the far edge inward."""
    n = 5
    for i in range(n):
        a = i / n
        b = (i + 1) / n
        xa, xb = x0 + (x1 - x0) * a, x0 + (x1 - x0) * b
        ta, tb = top + lean * a, top + lean * b
        ba, bb = bottom - lean * 0.6 * a, bottom - lean * 0.6 * b
        door = shapes.polygon([(xa, ta), (xb, tb), (xb, bb), (xa, ba)])
        color = [hex_color("#7FB7E0"), hex_color("#F29BAE"), hex_color("#7FB7E0"),
                 hex_color("#9ED8C4"), hex_color("#F29BAE")][i]
        _edged(cv, door.grow(-2.0), color, darken(color, 0.4), 2.0)
        for k in range(3):
            vy = ta + 14 + k * 6 + (tb - ta) * 0.5
            cv.fill(shapes.line(xa + (xb - xa) * 0.25, vy, xa + (xb - xa) * 0.75, vy + (tb - ta) * 0.3, 2.0),
                    with_alpha(darken(color, 0.4), 0.6))
        hy = (ta + ba) / 2
        cv.fill(shapes.circle(xb - (xb - xa) * 0.2, hy, 2.5), darken(color, 0.5))


@sprite("backgrounds/corridor")
def corridor():
    cv = _canvas([(0.0, hex_color("#FFF4E2")), (1.0, hex_color("#FBE3C6"))])
    vx, vy = W / 2, 250
    # the far wall with a door and a window
    far = shapes.rect(130, 180, 230, 320)
    cv.fill(far, hex_color("#F6D9B8"))
    _window(cv, 146, 196, 214, 250, hex_color("#9ED8F5"), hex_color("#E5F6FF"), bars=2, clouds=False)
    _edged(cv, shapes.rect(160, 262, 200, 320), WOOD, WOOD_DARK)
    # ceiling, side walls and floor
    cv.fill(shapes.polygon([(0, 0), (W, 0), (230, 180), (130, 180)]), hex_color("#FFF8EE"))
    for i in range(4):
        t = 0.25 + i * 0.2
        y = 180 * (1 - t)
        lx, rx = 130 * (1 - t), 230 + 130 * t
        cv.fill(shapes.rrect(lx + 60 * (1 - t) + 40, y - 4 - 4 * t, rx - 60 * (1 - t) - 40, y + 2, 2),
                with_alpha(WHITE, 0.95))
        _glow(cv, (lx + rx) / 2, y, 60 + 40 * t, WHITE, 0.25)
    cv.fill(shapes.polygon([(0, 0), (130, 180), (130, 320), (0, 470)]), hex_color("#F9E6CC"))
    cv.fill(shapes.polygon([(W, 0), (230, 180), (230, 320), (W, 470)]), hex_color("#F2D9BA"))
    floor = shapes.polygon([(0, 470), (130, 320), (230, 320), (W, 470), (W, H), (0, H)])
    cv.fill(floor, vgradient(320, H, [(0.0, hex_color("#D8C3B0")), (1.0, hex_color("#EBDCCD"))]))
    for i in range(-6, 7):
        x = W / 2 + i * 60
        cv.fill(shapes.line(180 + i * 8, 320, x, H, 1.5) & floor, with_alpha(PLUM_SOFT, 0.25))
    y, step = 330.0, 8.0
    while y < H:
        cv.fill(shapes.rect(0, y, W, y + 1.5) & floor, with_alpha(PLUM_SOFT, 0.22))
        step *= 1.35
        y += step
    _glow(cv, W / 2, 560, 200, WHITE, 0.25)
    _locker_row(cv, 0, 120, 120, 480, 60)
    # notice board on the right wall, leaning into the distance
    board = shapes.polygon([(262, 140), (330, 110), (330, 250), (262, 260)])
    _edged(cv, board, hex_color("#D9A877"), WOOD_DARK, 3.0)
    for (x, y, c) in ((276, 160, ROSE_LIGHT), (302, 140, GOLD_LIGHT), (280, 200, MINT_LIGHT),
                      (306, 186, WHITE)):
        cv.fill(shapes.rect(x, y, x + 18, y + 24).rotate(-8, x + 9, y + 12), c)
        cv.fill(shapes.circle(x + 9, y + 2, 2.5), ROSE_DARK)
    cv.fill(shapes.heart(316, 228, 18), ROSE)
    return cv


@sprite("backgrounds/canteen")
def canteen():
    cv = _canvas([(0.0, hex_color("#FFE9C7")), (1.0, hex_color("#FFD8A8"))])
    # tiled wall behind the stall
    for y in range(0, 300, 24):
        for x in range(0, W, 24):
            cv.fill(shapes.rect(x + 1, y + 1, x + 23, y + 23), with_alpha(WHITE, 0.35))
    # stall roof with stripes
    awning = shapes.rect(20, 60, 340, 110)
    for i in range(10):
        stripe = shapes.rect(20 + i * 32, 60, 52 + i * 32, 110) & awning
        cv.fill(stripe, ROSE if i % 2 == 0 else WHITE)
    for i in range(10):
        cv.fill(shapes.circle(36 + i * 32, 110, 16) & shapes.rect(0, 110, W, 130),
                ROSE if i % 2 == 0 else WHITE)
    cv.fill(shapes.rect(20, 56, 340, 62), ROSE_DARK)
    # sign and menu
    sign = shapes.rrect(110, 14, 250, 52, 12)
    _edged(cv, sign, GOLD, GOLD_DARK, 3.0)
    for i, x in enumerate(range(126, 236, 16)):
        cv.fill(shapes.rrect(x, 26, x + 10, 40, 3), PLUM if i % 3 else ROSE_DARK)
    menu = shapes.rrect(40, 150, 150, 270, 8)
    _edged(cv, menu, hex_color("#3E3A40"), WOOD_DARK, 4.0)
    for i in range(5):
        y = 170 + i * 20
        cv.fill(shapes.stroke([(52, y), (100, y)], 3.0), with_alpha(WHITE, 0.8))
        cv.fill(shapes.circle(132, y, 4), with_alpha(GOLD, 0.9))
    # counter with pots and bowls
    counter = shapes.rect(0, 280, W, 340)
    cv.fill(counter, vgradient(280, 340, [(0.0, WOOD_LIGHT), (1.0, WOOD)]))
    cv.fill(shapes.rect(0, 276, W, 286), WOOD_DARK)
    for x in (210, 280):
        pot = shapes.rrect(x - 30, 220, x + 30, 278, 10)
        _edged(cv, pot, hex_color("#B9C3CF"), hex_color("#6E7A88"))
        cv.fill(shapes.rect(x - 34, 216, x + 34, 226), hex_color("#8E99A6"))
        for k in range(3):
            steam = shapes.stroke([(x - 14 + k * 14, 210), (x - 8 + k * 14, 196),
                                   (x - 14 + k * 14, 180), (x - 8 + k * 14, 166)], 4.0)
            cv.fill(steam, with_alpha(WHITE, 0.55), soft=2.0)
    for x in (170, 320):
        bowl = shapes.ellipse(x, 268, 18, 10) & shapes.rect(x - 20, 266, x + 20, 280)
        _edged(cv, bowl, WHITE, PLUM_SOFT, 2.0)
        cv.fill(shapes.ellipse(x, 266, 17, 4), GOLD)
    # floor with tables and stools
    _tiles(cv, 340, hex_color("#F2E3D0"), hex_color("#E4CDB3"))
    for x, y, s in ((70, 440, 1.0), (300, 460, 1.1)):
        cv.fill(shapes.ellipse(x, y + 68 * s, 60 * s, 10 * s), with_alpha(PLUM, 0.15), soft=6)
        cv.fill(shapes.rect(x - 4 * s, y, x + 4 * s, y + 66 * s), hex_color("#8E99A6"))
        _edged(cv, shapes.ellipse(x, y, 62 * s, 16 * s), MINT, MINT_DARK)
        cv.fill(shapes.ellipse(x - 10 * s, y - 3 * s, 12 * s, 5 * s), WHITE)
        for sx in (-52, 52):
            _edged(cv, shapes.ellipse(x + sx * s, y + 44 * s, 14 * s, 6 * s), ROSE, ROSE_DARK)
            cv.fill(shapes.rect(x + sx * s - 2, y + 48 * s, x + sx * s + 2, y + 68 * s),
                    hex_color("#8E99A6"))
    return cv


# ---- outside ----------------------------------------------------------------------------


def _tree(cv, x, y, s, crown=MINT_DARK):
    _edged(cv, shapes.rrect(x - 7 * s, y - 10 * s, x + 7 * s, y + 60 * s, 4 * s), WOOD_DARK)
    blob = shapes.union(shapes.circle(x, y - 30 * s, 34 * s), shapes.circle(x - 28 * s, y - 8 * s, 26 * s),
                        shapes.circle(x + 28 * s, y - 8 * s, 26 * s), shapes.circle(x, y - 2 * s, 24 * s))
    cv.fill(blob.grow(3), darken(crown, 0.3))
    cv.fill(blob, crown)
    cv.fill(shapes.circle(x - 10 * s, y - 40 * s, 14 * s), with_alpha(WHITE, 0.2))


def _lamp_post(cv, x, y_top, y_ground, lit=False):
    cv.fill(shapes.rect(x - 3, y_top, x + 3, y_ground), PLUM)
    cv.fill(shapes.rrect(x - 9, y_ground - 8, x + 9, y_ground, 3), PLUM)
    head = shapes.rrect(x - 11, y_top - 22, x + 11, y_top + 2, 5)
    if lit:
        _glow(cv, x, y_top - 8, 90, GOLD_LIGHT, 0.5)
        cv.fill(shapes.polygon([(x - 10, y_top), (x + 10, y_top), (x + 60, y_ground), (x - 60, y_ground)]),
                with_alpha(GOLD_LIGHT, 0.12), soft=8)
    _edged(cv, head, GOLD_LIGHT if lit else CREAM, PLUM)


@sprite("backgrounds/park")
def park():
    rng = random.Random(31)
    cv = _canvas([(0.0, hex_color("#9ED8F5")), (0.45, hex_color("#DFF4FF")),
                  (0.5, hex_color("#BFEBD2")), (1.0, hex_color("#8FD6AE"))])
    _glow(cv, 70, 90, 110, WHITE, 0.6)
    cv.fill(shapes.circle(70, 90, 26), hex_color("#FFF3C4"))
    for x, y, s in ((230, 80, 1.0), (320, 150, 0.7), (130, 170, 0.6)):
        cloud = shapes.union(shapes.ellipse(x, y, 40 * s, 16 * s), shapes.circle(x - 14 * s, y - 10 * s, 18 * s),
                             shapes.circle(x + 12 * s, y - 14 * s, 22 * s))
        cv.fill(cloud, with_alpha(WHITE, 0.9))
    for x, y, rx in ((60, 330, 160), (300, 320, 150)):
        cv.fill(shapes.ellipse(x, y, rx, 50), hex_color("#A7E3C0"))
    path = shapes.polygon([(150, 300), (210, 300), (330, H), (30, H)])
    cv.fill(path, vgradient(300, H, [(0.0, hex_color("#F3DCC0")), (1.0, hex_color("#EAC9A4"))]))
    _tree(cv, 50, 250, 1.4)
    _tree(cv, 320, 230, 1.2, crown=hex_color("#47B98F"))
    _tree(cv, 250, 280, 0.6)
    # bench
    bx, by = 250, 420
    for lx in (-44, 36):
        cv.fill(shapes.rect(bx + lx, by, bx + lx + 8, by + 46), PLUM)
    for k in range(3):
        _edged(cv, shapes.rrect(bx - 56, by - 40 + k * 14, bx + 56, by - 30 + k * 14, 3), WOOD, WOOD_DARK, 2.0)
    _edged(cv, shapes.rrect(bx - 60, by, bx + 60, by + 12, 3), WOOD_LIGHT, WOOD_DARK, 2.0)
    _lamp_post(cv, 110, 250, 420)
    for _ in range(40):
        x, y = rng.uniform(0, W), rng.uniform(330, H)
        if 40 < x - (y - 300) * 0.35 < 180 + (y - 300) * 0.35:
            continue
        color = rng.choice([ROSE, GOLD, WHITE, ROSE_LIGHT, CORAL])
        for a in range(5):
            ang = a * 2 * math.pi / 5
            cv.fill(shapes.circle(x + math.cos(ang) * 3, y + math.sin(ang) * 3, 2.4), color)
        cv.fill(shapes.circle(x, y, 1.6), GOLD_DARK)
    return cv


@sprite("backgrounds/street_night")
def street_night():
    rng = random.Random(41)
    cv = _canvas([(0.0, hex_color("#1E1B3A")), (0.45, hex_color("#3A2D5C")),
                  (0.7, hex_color("#6B3F6E")), (1.0, hex_color("#2A2338"))])
    for _ in range(50):
        x, y = rng.uniform(0, W), rng.uniform(0, 200)
        cv.fill(shapes.circle(x, y, rng.uniform(0.6, 1.5)), with_alpha(WHITE, rng.uniform(0.4, 0.9)))
    moon = shapes.circle(290, 70, 24)
    _glow(cv, 290, 70, 80, hex_color("#FFF2D6"), 0.3)
    cv.fill(moon, hex_color("#FFF3D9"))
    # shop houses
    fronts = [(0, 150, 120, hex_color("#5B4A7A")), (116, 190, 236, hex_color("#4A3D66")),
              (232, 140, 360, hex_color("#5B4A7A"))]
    for x0, top, x1, color in fronts:
        _edged(cv, shapes.rect(x0, top, x1, 400), color, hex_color("#241C33"), 2.0)
        for wy in range(int(top) + 20, 300, 40):
            for wx in range(int(x0) + 14, int(x1) - 24, 34):
                lit = rng.random() < 0.6
                cv.fill(shapes.rect(wx, wy, wx + 20, wy + 24),
                        GOLD_LIGHT if lit else hex_color("#3A3050"))
                if lit:
                    _glow(cv, wx + 10, wy + 12, 26, GOLD, 0.15)
        shop = shapes.rect(x0 + 10, 320, x1 - 10, 400)
        cv.fill(shop, with_alpha(GOLD_LIGHT, 0.85))
        _glow(cv, (x0 + x1) / 2, 370, 90, GOLD, 0.25)
        awn = shapes.rect(x0 + 4, 304, x1 - 4, 322)
        for i in range(8):
            cv.fill(shapes.rect(x0 + 4 + i * 16, 304, x0 + 20 + i * 16, 322) & awn,
                    ROSE if i % 2 == 0 else CREAM)
    # a neon heart over the middle shop
    neon = shapes.heart(176, 240, 46).ring(4.0)
    _glow(cv, 176, 240, 60, ROSE, 0.45)
    cv.fill(neon, ROSE_LIGHT)
    # pavement and road
    cv.fill(shapes.rect(0, 400, W, 440), hex_color("#6E6380"))
    cv.fill(shapes.rect(0, 436, W, 444), hex_color("#8E84A0"))
    cv.fill(shapes.rect(0, 444, W, H), vgradient(444, H, [(0.0, hex_color("#2F2A40")), (1.0, hex_color("#211D2E"))]))
    for x in range(-20, W, 90):
        cv.fill(shapes.rect(x, 540, x + 50, 548), with_alpha(GOLD_LIGHT, 0.55))
    for x in (40, 320):
        _lamp_post(cv, x, 300, 440, lit=True)
    for _ in range(14):
        x, y, r = rng.uniform(0, W), rng.uniform(450, H), rng.uniform(6, 18)
        cv.fill(shapes.circle(x, y, r), with_alpha(rng.choice([GOLD_LIGHT, ROSE_LIGHT]), 0.12), soft=r * 0.5)
    return cv


@sprite("backgrounds/cafe")
def cafe():
    cv = _canvas([(0.0, hex_color("#F8DCC4")), (0.55, hex_color("#F3CDAE")), (1.0, hex_color("#E5B48E"))])
    for x in range(0, W, 30):
        cv.fill(shapes.rect(x, 0, x + 15, 300), with_alpha(WHITE, 0.12))
    _window(cv, 30, 70, 170, 250, hex_color("#FFB38A"), hex_color("#FFE2C4"), frame=hex_color("#7A4A34"))
    pts = shapes.arc_points(100, 40, 90, 30, 20, 160, 10)
    cv.fill(shapes.stroke(pts, 2.0), PLUM_SOFT)
    for i, (x, y) in enumerate(pts[1:-1]):
        cv.fill(shapes.polygon([(x - 7, y), (x + 7, y), (x, y + 14)]), [ROSE, MINT, GOLD][i % 3])
    # shelf of cups and a menu board
    for y in (110, 180):
        cv.fill(shapes.rect(200, y, 340, y + 8), WOOD_DARK)
    for i, x in enumerate((214, 248, 282, 316)):
        for y, c in ((110, [ROSE, MINT, GOLD, SKY][i]), (180, [CREAM, ROSE_LIGHT, MINT_LIGHT, LAVENDER][i])):
            cup = shapes.rrect(x - 10, y - 22, x + 10, y, 4)
            _edged(cv, cup, c, PLUM_SOFT, 2.0)
            cv.fill(shapes.circle(x + 12, y - 12, 6).ring(3.0), PLUM_SOFT)
    board = shapes.rrect(210, 210, 330, 290, 8)
    _edged(cv, board, hex_color("#3E3A40"), WOOD_DARK, 4.0)
    cv.fill(shapes.heart(270, 236, 22), with_alpha(ROSE_LIGHT, 0.9))
    for y in (258, 274):
        cv.fill(shapes.stroke([(228, y), (312, y)], 2.5), with_alpha(WHITE, 0.75))
    for x in (90, 270):
        cv.fill(shapes.line(x, 0, x, 30, 2.0), PLUM)
        lamp = shapes.polygon([(x - 18, 46), (x + 18, 46), (x + 8, 28), (x - 8, 28)])
        _glow(cv, x, 52, 70, GOLD_LIGHT, 0.45)
        _edged(cv, lamp, GOLD, GOLD_DARK, 2.0)
    cv.fill(shapes.rect(0, 300, W, 316), WOOD_DARK)
    _floor_planks(cv, 316, hex_color("#B97E57"))
    # a table for two in front
    tx, ty = 180, 470
    cv.fill(shapes.ellipse(tx, ty + 96, 90, 12), with_alpha(PLUM, 0.18), soft=8)
    cv.fill(shapes.rect(tx - 5, ty, tx + 5, ty + 92), PLUM)
    cv.fill(shapes.ellipse(tx, ty + 94, 34, 8), PLUM)
    _edged(cv, shapes.ellipse(tx, ty, 96, 22), CREAM, WOOD_DARK, 3.0)
    for cx in (tx - 40, tx + 40):
        _edged(cv, shapes.ellipse(cx, ty - 2, 18, 6), WHITE, PLUM_SOFT, 1.5)
        cup = shapes.rrect(cx - 10, ty - 24, cx + 10, ty - 2, 5)
        _edged(cv, cup, ROSE_LIGHT if cx < tx else MINT_LIGHT, PLUM_SOFT, 2.0)
        for k in (-4, 4):
            cv.fill(shapes.stroke([(cx + k, ty - 30), (cx + k + 3, ty - 40), (cx + k, ty - 50)], 3.0),
                    with_alpha(WHITE, 0.6), soft=2)
    _plant(cv, 36, 300, 1.2, pot=ROSE_DARK)
    return cv


@sprite("backgrounds/cafe_dark")
def cafe_dark():
    """The cafe in a power cut: the same room in the dark, lit by two candles on the table."""
    cv = cafe()
    cv.fill(shapes.rect(0, 0, W, H), with_alpha(hex_color("#1E1B3A"), 0.74))
    tx, ty = 180, 470
    _glow(cv, tx, ty - 40, 150, GOLD_LIGHT, 0.32)
    for cx, tall in ((tx - 14, 26), (tx + 14, 20)):
        _edged(cv, shapes.rrect(cx - 4, ty - 4 - tall, cx + 4, ty - 4, 2), CREAM, PLUM_SOFT, 1.5)
        flame = shapes.ellipse(cx, ty - 12 - tall, 3.5, 7)
        _glow(cv, cx, ty - 12 - tall, 30, GOLD, 0.5)
        cv.fill(flame, GOLD_LIGHT)
    return cv


@sprite("backgrounds/bedroom")
def bedroom():
    return _bedroom(morning=False)


@sprite("backgrounds/bedroom_morning")
def bedroom_morning():
    return _bedroom(morning=True)


def _bedroom(morning):
    """Raka's room: at night a moon in the window and the desk lamp on; in the morning sun."""
    if morning:
        cv = _canvas([(0.0, hex_color("#F6DCCB")), (0.55, hex_color("#FCEBDD")), (1.0, hex_color("#F0D2BD"))])
    else:
        cv = _canvas([(0.0, hex_color("#D9CCF5")), (0.55, hex_color("#E9DEFA")), (1.0, hex_color("#CDBBEF"))])
    for x in range(12, W, 36):
        for y in range(12, 330, 36):
            cv.fill(shapes.star(x + (y // 36 % 2) * 18, y, 4, 1.6, n=4), with_alpha(WHITE, 0.5))
    if morning:
        _glow(cv, 270, 140, 150, hex_color("#FFF3C4"), 0.55)
        _window(cv, 210, 70, 330, 210, hex_color("#7CCBF2"), hex_color("#D8F1FF"), frame=CREAM)
        cv.fill(shapes.circle(300, 96, 16), hex_color("#FFE58A"))
        for k in range(4):  # the sunbeam across the floor
            beam = shapes.polygon([(214 + k * 30, 212), (236 + k * 30, 212), (150 + k * 40, 640), (110 + k * 40, 640)])
            cv.fill(beam, with_alpha(hex_color("#FFF3C4"), 0.10))
    else:
        _window(cv, 210, 70, 330, 210, hex_color("#2E2A5C"), hex_color("#6B4F94"), frame=CREAM, clouds=False)
        cv.fill(shapes.circle(300, 100, 12) - shapes.circle(306, 96, 10), hex_color("#FFF3D9"))
        for x, y in ((230, 90), (250, 150), (280, 180), (316, 150)):
            cv.fill(shapes.star(x, y, 3, 1.2, n=4), WHITE)
    for x in (200, 340):  # curtains
        side = -1 if x < 270 else 1
        curtain = shapes.polygon([(x - 12, 56), (x + 12, 56), (x + 12 + side * 6, 230), (x - 12 + side * 6, 230)])
        _edged(cv, curtain, ROSE_LIGHT, ROSE_DARK, 2.0)
    cv.fill(shapes.rect(190, 52, 350, 58), PLUM_SOFT)
    # posters
    for x, y, c, tilt in ((40, 80, MINT, -4), (110, 110, GOLD_LIGHT, 5)):
        poster = shapes.rect(x, y, x + 56, y + 76).rotate(tilt, x + 28, y + 38)
        _edged(cv, poster, c, PLUM_SOFT, 2.0)
        cv.fill(shapes.star(x + 28, y + 34, 16, 7).rotate(tilt, x + 28, y + 38), with_alpha(WHITE, 0.8))
    cv.fill(shapes.heart(136, 140, 22).rotate(5, 138, 148), ROSE)
    # desk with a lamp and books
    cv.fill(shapes.rect(210, 250, 350, 262), WOOD)
    for lx in (216, 336):
        cv.fill(shapes.rect(lx, 262, lx + 8, 340), WOOD_DARK)
    if not morning:
        _glow(cv, 320, 220, 60, GOLD_LIGHT, 0.5)
    cv.fill(shapes.line(320, 250, 314, 222, 3.0), PLUM)
    _edged(cv, shapes.polygon([(300, 226), (330, 226), (322, 206), (308, 206)]), GOLD, GOLD_DARK, 2.0)
    for i, c in enumerate((ROSE, SKY, MINT)):
        cv.fill(shapes.rect(226 + i * 12, 220 + i * 3, 236 + i * 12, 250), c)
    # floor, rug and bed
    _floor_planks(cv, 340, hex_color("#C99C78"))
    cv.fill(shapes.ellipse(200, 520, 150, 50), with_alpha(ROSE_LIGHT, 0.85))
    cv.fill(shapes.ellipse(200, 520, 150, 50).ring(6.0), with_alpha(WHITE, 0.6))
    frame = shapes.rrect(-20, 330, 170, 470, 12)
    _edged(cv, frame, WOOD, WOOD_DARK, 3.0)
    _edged(cv, shapes.rrect(-20, 240, 40, 470, 10), WOOD_LIGHT, WOOD_DARK, 3.0)
    _edged(cv, shapes.rrect(-10, 318, 172, 420, 20), hex_color("#8FB8F0"), hex_color("#4E75B0"), 3.0)
    for x in range(10, 170, 28):
        cv.fill(shapes.circle(x, 370, 6), with_alpha(WHITE, 0.5))
    _edged(cv, shapes.ellipse(40, 316, 34, 16), WHITE, PLUM_SOFT, 2.0)
    return cv


@sprite("backgrounds/beach")
def beach():
    rng = random.Random(51)
    cv = _canvas([(0.0, hex_color("#7CCBF2")), (0.4, hex_color("#C8ECFF"))])
    _glow(cv, 260, 120, 140, hex_color("#FFF3C4"), 0.7)
    cv.fill(shapes.circle(260, 120, 34), hex_color("#FFE58A"))
    for x, y, s in ((80, 90, 0.9), (180, 60, 0.6)):
        cloud = shapes.union(shapes.ellipse(x, y, 40 * s, 14 * s), shapes.circle(x - 12 * s, y - 8 * s, 16 * s),
                             shapes.circle(x + 12 * s, y - 12 * s, 20 * s))
        cv.fill(cloud, with_alpha(WHITE, 0.9))
    sea = shapes.rect(0, 250, W, 380)
    cv.fill(sea, vgradient(250, 380, [(0.0, hex_color("#3FA9D9")), (1.0, hex_color("#7FDCE6"))]))
    for _ in range(26):
        x, y = rng.uniform(0, W), rng.uniform(260, 370)
        cv.fill(shapes.stroke(shapes.arc_points(x, y, 10, 3, 200, 340, 6), 2.0), with_alpha(WHITE, 0.6))
    cv.fill(shapes.rect(0, 250, W, 253), with_alpha(WHITE, 0.6))
    sand = shapes.polygon([(0, 370)] + [(x, 372 + 8 * math.sin(x / 40.0)) for x in range(0, W + 1, 20)]
                          + [(W, H), (0, H)])
    cv.fill(sand, vgradient(370, H, [(0.0, hex_color("#FBE7B8")), (1.0, hex_color("#F3D193"))]))
    foam = shapes.stroke([(x, 370 + 8 * math.sin(x / 40.0)) for x in range(0, W + 1, 10)], 6.0)
    cv.fill(foam, with_alpha(WHITE, 0.8))
    # palm tree
    trunk = shapes.stroke([(40, 560), (46, 460), (60, 360), (84, 270)], 18.0)
    _edged(cv, trunk, WOOD, WOOD_DARK)
    for k in range(8):
        y = 540 - k * 34
        cv.fill(shapes.line(30 + k * 5, y, 58 + k * 6, y - 6, 2.0), WOOD_DARK)
    for a in (-160, -120, -70, -30, 10):
        ang = math.radians(a)
        tip = (84 + math.cos(ang) * 90, 270 + math.sin(ang) * 50 + 40)
        leaf = shapes.stroke([(84, 270), ((84 + tip[0]) / 2, 250 + math.sin(ang) * 30), tip], 16.0)
        _edged(cv, leaf, MINT_DARK, darken(MINT_DARK, 0.3))
    for x, y in ((76, 282), (92, 284)):
        cv.fill(shapes.circle(x, y, 8), WOOD_DARK)
    # umbrella and towel
    ux, uy = 270, 390
    cv.fill(shapes.line(ux, uy, ux + 16, uy + 150, 5.0), CREAM_DARK)
    canopy = shapes.polygon(shapes.arc_points(ux, uy + 10, 80, 50, 180, 360, 20)) & shapes.rect(0, 0, W, uy + 10)
    for i in range(6):
        seg = shapes.polygon([(ux, uy - 40), (ux - 80 + i * 27, uy + 20), (ux - 53 + i * 27, uy + 20)]) & canopy
        cv.fill(seg, ROSE if i % 2 == 0 else WHITE)
    cv.fill(canopy.ring(3.0), ROSE_DARK)
    towel = shapes.rect(180, 540, 320, 590).rotate(-6, 250, 565)
    cv.fill(towel, MINT)
    for k in range(3):
        cv.fill(shapes.rect(180, 548 + k * 16, 320, 554 + k * 16).rotate(-6, 250, 565), with_alpha(WHITE, 0.7))
    for _ in range(6):
        x, y = rng.uniform(120, 340), rng.uniform(440, 620)
        cv.fill(shapes.star(x, y, 7, 3), CORAL)
    return cv


@sprite("backgrounds/beach_night")
def beach_night():
    """The same beach after dark: a moon on the water, stars, and a small bonfire on the sand."""
    rng = random.Random(52)
    cv = beach()
    cv.fill(shapes.rect(0, 0, W, H), with_alpha(hex_color("#1E1B3A"), 0.72))
    for _ in range(40):
        x, y = rng.uniform(0, W), rng.uniform(8, 235)
        cv.fill(shapes.star(x, y, rng.uniform(1.6, 3.4), 0.8, n=4), with_alpha(WHITE, rng.uniform(0.5, 0.95)))
    # the moon sits where the day's sun was, and covers it
    _glow(cv, 260, 120, 100, hex_color("#FFF3D9"), 0.30)
    cv.fill(shapes.circle(260, 120, 35), hex_color("#FFF3D9"))
    for x, y, r in ((270, 110, 6), (248, 130, 4), (266, 136, 3)):
        cv.fill(shapes.circle(x, y, r), with_alpha(hex_color("#E8DCC0"), 0.8))
    for k in range(9):  # the moon's path on the water
        y = 262 + k * 12
        half = 10 + k * 3 + rng.uniform(-3, 3)
        cv.fill(shapes.rrect(260 - half, y, 260 + half, y + 3, 1.5), with_alpha(hex_color("#FFF3D9"), 0.55 - k * 0.04))
    fx, fy = 180, 470
    _glow(cv, fx, fy - 20, 190, hex_color("#FFB070"), 0.40)
    _glow(cv, fx, fy - 10, 70, GOLD_LIGHT, 0.45)
    cv.fill(shapes.ellipse(fx, fy + 12, 46, 10), with_alpha(PLUM, 0.35), soft=6)
    for tilt in (-18, 18):
        log = shapes.rrect(fx - 38, fy - 5, fx + 38, fy + 5, 5).rotate(tilt, fx, fy)
        _edged(cv, log, WOOD_DARK, darken(WOOD_DARK, 0.4), 2.0)
    flame = shapes.polygon([(fx - 26, fy), (fx - 14, fy - 40), (fx - 4, fy - 22), (fx + 4, fy - 62),
                            (fx + 14, fy - 28), (fx + 22, fy - 44), (fx + 28, fy)])
    cv.fill(flame, CORAL)
    inner = shapes.polygon([(fx - 14, fy), (fx - 6, fy - 24), (fx + 2, fy - 14), (fx + 6, fy - 40),
                            (fx + 12, fy - 16), (fx + 16, fy)])
    cv.fill(inner, GOLD)
    cv.fill(shapes.ellipse(fx + 2, fy - 6, 8, 10), GOLD_LIGHT)
    for _ in range(10):  # sparks
        x, y = fx + rng.uniform(-40, 40), fy - rng.uniform(60, 150)
        cv.fill(shapes.circle(x, y, rng.uniform(1.2, 2.4)), with_alpha(GOLD_LIGHT, rng.uniform(0.5, 0.9)))
    return cv


@sprite("backgrounds/schoolyard")
def schoolyard():
    cv = _canvas([(0.0, hex_color("#8ED1F4")), (0.45, hex_color("#E0F5FF")), (1.0, hex_color("#E0F5FF"))])
    for x, y, s in ((60, 60, 0.8), (260, 90, 1.0)):
        cloud = shapes.union(shapes.ellipse(x, y, 40 * s, 14 * s), shapes.circle(x - 12 * s, y - 8 * s, 16 * s),
                             shapes.circle(x + 12 * s, y - 12 * s, 20 * s))
        cv.fill(cloud, with_alpha(WHITE, 0.9))
    # school building with a clock and rows of windows
    building = shapes.rect(20, 170, 340, 380)
    _edged(cv, building, hex_color("#FFF1DC"), PLUM_SOFT, 3.0)
    roof = shapes.polygon([(10, 172), (350, 172), (330, 140), (30, 140)])
    _edged(cv, roof, ROSE_DARK, PLUM, 3.0)
    tower = shapes.rect(140, 110, 220, 172)
    _edged(cv, tower, hex_color("#FFF1DC"), PLUM_SOFT, 3.0)
    _edged(cv, shapes.polygon([(130, 112), (230, 112), (180, 74)]), ROSE_DARK, PLUM, 3.0)
    _edged(cv, shapes.circle(180, 140, 16), WHITE, PLUM, 2.5)
    cv.fill(shapes.line(180, 140, 180, 129, 2.5) | shapes.line(180, 140, 188, 143, 2.5), PLUM)
    for row in (196, 256):
        for x in range(36, 330, 46):
            if 150 < x < 200 and row > 200:
                continue
            _window(cv, x, row, x + 30, row + 36, SKY, lighten(SKY, 0.6), frame=WHITE, clouds=False)
    _edged(cv, shapes.rrect(150, 300, 210, 380, 6), WOOD, WOOD_DARK, 2.5)
    cv.fill(shapes.rect(178, 300, 182, 380), WOOD_DARK)
    # flag pole
    cv.fill(shapes.rect(300, 60, 304, 380), GREY_POLE)
    cv.fill(shapes.rect(304, 62, 340, 76), hex_color("#E23B3B"))
    cv.fill(shapes.rect(304, 76, 340, 90), WHITE)
    # yard, hedge and gate
    cv.fill(shapes.rect(0, 380, W, H), vgradient(380, H, [(0.0, hex_color("#E9D7BF")), (1.0, hex_color("#DCC4A6"))]))
    for x in range(-10, W + 20, 34):
        cv.fill(shapes.circle(x, 384, 22), MINT_DARK)
        cv.fill(shapes.circle(x - 6, 378, 8), with_alpha(WHITE, 0.2))
    for x in (10, 350):
        _edged(cv, shapes.rect(x - 12, 330, x + 12, 470), hex_color("#B3A29A"), PLUM_SOFT)
        cv.fill(shapes.rect(x - 16, 324, x + 16, 334), hex_color("#CBB9AF"))
    _tree(cv, 50, 330, 0.9)
    _tree(cv, 320, 320, 0.8, crown=hex_color("#47B98F"))
    return cv



@sprite("backgrounds/cinema")
def cinema():
    """A dark cinema hall: the screen's glow above, rows of seats below."""
    rng = random.Random(61)
    cv = _canvas([(0.0, hex_color("#241C33")), (0.5, hex_color("#33264A")), (1.0, hex_color("#1B1626"))])
    # curtains either side of the screen
    for x0, x1 in ((0, 44), (316, 360)):
        curtain = shapes.rect(x0, 30, x1, 330)
        cv.fill(curtain, vgradient(30, 330, [(0.0, ROSE_DARK), (1.0, darken(ROSE_DARK, 0.4))]))
        for k in range(4):
            fx = x0 + 6 + k * 11
            cv.fill(shapes.rect(fx, 30, fx + 3, 330), with_alpha(PLUM, 0.35))
    cv.fill(shapes.rect(0, 22, W, 36), darken(ROSE_DARK, 0.3))
    # the screen: a pale glow with a ghostly shape in the film
    screen = shapes.rect(52, 50, 308, 210)
    _glow(cv, 180, 130, 230, hex_color("#BFD8FF"), 0.35)
    cv.fill(screen, vgradient(50, 210, [(0.0, hex_color("#DCE8FF")), (1.0, hex_color("#A9BCE6"))]))
    ghost = shapes.union(shapes.circle(200, 120, 30), shapes.rrect(170, 120, 230, 190, 10))
    cv.fill(ghost, with_alpha(WHITE, 0.75))
    for ex in (190, 210):
        cv.fill(shapes.ellipse(ex, 116, 5, 8), with_alpha(PLUM, 0.7))
    # light cone from the projector at the back
    cone = shapes.polygon([(176, 640), (184, 640), (300, 210), (60, 210)])
    cv.fill(cone, with_alpha(hex_color("#DCE8FF"), 0.06))
    for _ in range(30):
        x, y = rng.uniform(90, 270), rng.uniform(220, 600)
        cv.fill(shapes.circle(x, y, rng.uniform(0.6, 1.4)), with_alpha(WHITE, rng.uniform(0.15, 0.4)))
    # rows of seats, nearer rows larger
    for row, (y, s) in enumerate(((300, 0.7), (360, 0.85), (430, 1.0), (510, 1.2))):
        width = 44 * s
        x = -width / 2 + (row % 2) * width / 2
        while x < W + width:
            back = shapes.rrect(x, y, x + width - 6 * s, y + 46 * s, 10 * s)
            cv.fill(back.grow(2.0), hex_color("#140F1E"))
            cv.fill(back, vgradient(y, y + 46 * s, [(0.0, hex_color("#8E2F4C")), (1.0, hex_color("#5A1D33"))]))
            x += width
    cv.fill(shapes.rect(0, 580, W, H), hex_color("#140F1E"))
    for x in range(10, W, 40):  # the aisle lights
        cv.fill(shapes.circle(x, 600, 3), with_alpha(GOLD_LIGHT, 0.7))
    return cv


@sprite("backgrounds/rini_house")
def rini_house():
    """Rini's house on a Sunday morning: the terrace, the carport and her dad's beloved car."""
    cv = _canvas([(0.0, hex_color("#A8DDF6")), (0.4, hex_color("#E6F6FF")), (1.0, hex_color("#E6F6FF"))])
    _glow(cv, 60, 70, 120, hex_color("#FFF3C4"), 0.6)
    cv.fill(shapes.circle(60, 70, 22), hex_color("#FFE58A"))
    # the house: walls, a tiled roof, a window with curtains and the front door
    wall = shapes.rect(20, 150, 340, 390)
    _edged(cv, wall, hex_color("#FFF6E9"), PLUM_SOFT, 3.0)
    roof = shapes.polygon([(0, 156), (360, 156), (310, 96), (50, 96)])
    _edged(cv, roof, hex_color("#D9664A"), PLUM, 3.0)
    for y in (112, 128, 144):
        cv.fill(shapes.rect(10, y, 350, y + 2) & roof, with_alpha(PLUM, 0.25))
    _window(cv, 40, 190, 120, 260, SKY, lighten(SKY, 0.6), frame=WHITE, clouds=False)
    for x0 in (34, 110):
        _edged(cv, shapes.rect(x0, 184, x0 + 16, 266), ROSE_LIGHT, ROSE_DARK, 2.0)
    _edged(cv, shapes.rrect(150, 210, 200, 330, 6), WOOD, WOOD_DARK, 2.5)
    cv.fill(shapes.circle(192, 272, 3.5), GOLD)
    # the terrace: tiles, a small table and two chairs
    _tiles(cv, 330, hex_color("#EFE2CF"), hex_color("#E2D1BA"), size=30)
    for cx in (70, 130):
        _edged(cv, shapes.rrect(cx - 14, 300, cx + 14, 350, 5), WOOD_LIGHT, WOOD_DARK, 2.0)
    _edged(cv, shapes.ellipse(100, 330, 26, 8), CREAM, WOOD_DARK, 2.0)
    cv.fill(shapes.rect(97, 330, 103, 362), WOOD_DARK)
    _plant(cv, 224, 330, 0.9)
    # the carport: a roof on posts and the car, polished to a shine
    cv.fill(shapes.rect(214, 178, 352, 188), GREY_POLE)
    for px in (220, 344):
        cv.fill(shapes.rect(px - 3, 188, px + 3, 420), GREY_POLE)
    body = shapes.rrect(196, 340, 360, 414, 18)
    cabin = shapes.polygon([(226, 344), (250, 298), (330, 298), (352, 344)])
    car = hex_color("#4F7FC4")
    _edged(cv, cabin | body, car, darken(car, 0.4), 3.0)
    for pts in ([(236, 340), (254, 306), (286, 306), (286, 340)], [(294, 340), (294, 306), (326, 306), (342, 340)]):
        cv.fill(shapes.polygon(pts), lighten(SKY, 0.3))
    cv.fill(shapes.polygon([(262, 306), (272, 306), (252, 340), (242, 340)]), with_alpha(WHITE, 0.5))
    cv.fill(shapes.rrect(206, 356, 350, 362, 3), with_alpha(WHITE, 0.45))
    for wx in (236, 326):
        _edged(cv, shapes.circle(wx, 414, 20), hex_color("#2E2A38"), PLUM, 2.0)
        cv.fill(shapes.circle(wx, 414, 8), hex_color("#BDB3BB"))
    for sx, sy in ((214, 318), (300, 290), (344, 330)):
        cv.fill(shapes.star(sx, sy, 9, 3), with_alpha(WHITE, 0.9))
    # the driveway, a bucket and the hose
    cv.fill(shapes.rect(0, 420, W, H), vgradient(420, H, [(0.0, hex_color("#D8CFC6")), (1.0, hex_color("#C4B8AD"))]))
    for x in range(0, W, 60):
        cv.fill(shapes.rect(x, 420, x + 2, H), with_alpha(WHITE, 0.4))
    _edged(cv, shapes.polygon([(150, 440), (190, 440), (184, 490), (156, 490)]), MINT, MINT_DARK, 2.5)
    cv.fill(shapes.ellipse(170, 440, 20, 5), hex_color("#BDE8F7"))
    hose = shapes.stroke([(20, 470), (60, 500), (110, 480), (90, 450), (40, 455), (30, 520), (120, 540)], 6.0)
    _edged(cv, hose, hex_color("#5FBF6A"), hex_color("#2F7F3A"), 2.0)
    # the garden wall and gate at the front
    cv.fill(shapes.rect(0, 560, W, 576), hex_color("#CBB9AF"))
    for x in range(8, W, 24):
        cv.fill(shapes.rect(x, 576, x + 6, 640), hex_color("#6E6380"))
    return cv


@sprite("backgrounds/rini_dining")
def rini_dining():
    """Rini's house at dinner time: the dining room under a warm lamp, dusk in the window,
    the family photo on the wall and the table laid for five."""
    cv = _canvas([(0.0, hex_color("#F6DDC2")), (0.55, hex_color("#FBE9D6")), (1.0, hex_color("#F0D0B2"))])
    for x in range(0, W, 24):  # striped wallpaper
        cv.fill(shapes.rect(x, 0, x + 10, 300), with_alpha(WHITE, 0.16))
    cv.fill(shapes.rect(0, 292, W, 300), WOOD_DARK)
    _window(cv, 30, 80, 140, 220, hex_color("#5C4B8F"), hex_color("#FFB38A"), frame=CREAM, clouds=False)
    for x, y in ((52, 100), (96, 118), (120, 96)):
        cv.fill(shapes.star(x, y, 3, 1.2, n=4), with_alpha(WHITE, 0.9))
    for x in (22, 148):  # curtains
        _edged(cv, shapes.rect(x - 10, 70, x + 10, 232), ROSE_LIGHT, ROSE_DARK, 2.0)
    cv.fill(shapes.rect(8, 66, 162, 72), PLUM_SOFT)
    # the family photo: two grown-ups and two children, and a fat orange cat in front
    photo = shapes.rect(208, 90, 320, 170)
    _edged(cv, photo.grow(6), WOOD, WOOD_DARK, 2.5)
    cv.fill(photo, hex_color("#CDE8F5"))
    for px, py, r, c in ((236, 122, 11, hex_color("#2B2428")), (262, 120, 11, hex_color("#A9553A")),
                         (286, 132, 8, hex_color("#C65A3A")), (304, 136, 7, hex_color("#3A2A22"))):
        cv.fill(shapes.circle(px, py, r), c)
        cv.fill(shapes.rrect(px - r - 2, py + r - 2, px + r + 2, 170, 6) & photo, with_alpha(c, 0.6))
    cv.fill(shapes.ellipse(262, 162, 16, 9), hex_color("#F2A04A"))
    # a wall clock at seven
    _edged(cv, shapes.circle(264, 44, 20), WHITE, PLUM_SOFT, 2.5)
    cv.fill(shapes.line(264, 44, 264, 30, 2.5), PLUM)
    cv.fill(shapes.line(264, 44, 256, 50, 3.0), PLUM)
    # the lamp over the table
    cv.fill(shapes.line(190, 0, 190, 190, 2.0), PLUM)
    _glow(cv, 190, 240, 170, GOLD_LIGHT, 0.45)
    _edged(cv, shapes.polygon([(160, 222), (220, 222), (206, 192), (174, 192)]), GOLD, GOLD_DARK, 2.0)
    # floor and the dining table with the dinner on it
    _floor_planks(cv, 300, hex_color("#C99C78"))
    cv.fill(shapes.ellipse(190, 420, 170, 18), with_alpha(PLUM, 0.16), soft=8)
    for cx in (60, 320):  # chair backs at the ends
        _edged(cv, shapes.rrect(cx - 20, 250, cx + 20, 300, 8), WOOD_LIGHT, WOOD_DARK, 2.5)
    for lx in (44, 336):
        cv.fill(shapes.rect(lx - 5, 340, lx + 5, 420), WOOD_DARK)
    _edged(cv, shapes.rrect(20, 300, 360, 344, 10), WOOD, WOOD_DARK, 3.0)
    cv.fill(shapes.rect(40, 302, 340, 318), with_alpha(WHITE, 0.55))  # the table runner
    dishes = ((80, 300, WHITE, hex_color("#FFF6E9")),         # rice
              (150, 302, CREAM, hex_color("#D98A3A")),         # fried chicken
              (230, 300, hex_color("#8FC7A8"), hex_color("#E8B04A")),  # sayur asem
              (300, 304, WHITE, hex_color("#D9464A")))         # sambal
    for x, y, dish, food in dishes:
        _edged(cv, shapes.ellipse(x, y, 28, 9), dish, PLUM_SOFT, 2.0)
        cv.fill(shapes.ellipse(x, y - 5, 20, 9) & shapes.rect(x - 22, y - 20, x + 22, y + 2), food)
    for x in (116, 190, 264):
        for k in (-5, 5):
            cv.fill(shapes.stroke([(x + k, 282), (x + k + 3, 270), (x + k, 258)], 3.0),
                    with_alpha(WHITE, 0.55), soft=2)
    return cv


@sprite("backgrounds/stage")
def stage():
    """The school hall's stage on festival night: curtains, spotlights, a microphone, bunting."""
    rng = random.Random(71)
    cv = _canvas([(0.0, hex_color("#2A2140")), (0.6, hex_color("#3E2D5C")), (1.0, hex_color("#2A2140"))])
    back = shapes.rect(40, 60, 320, 400)
    cv.fill(back, vgradient(60, 400, [(0.0, hex_color("#4B3A78")), (1.0, hex_color("#6B4F94"))]))
    for cx, color in ((110, hex_color("#FFE9A8")), (250, hex_color("#FFC7D6"))):
        beam = shapes.polygon([(cx - 8, 0), (cx + 8, 0), (cx + 70, 400), (cx - 70, 400)])
        cv.fill(beam, with_alpha(color, 0.18))
        cv.fill(shapes.ellipse(cx, 398, 76, 16), with_alpha(color, 0.35))
    for i in range(12):  # bunting
        x = 40 + i * 24
        flag = shapes.polygon([(x, 70), (x + 22, 70), (x + 11, 92)])
        cv.fill(flag, [ROSE, GOLD, MINT, SKY][i % 4])
    cv.fill(shapes.stroke([(40, 70), (320, 70)], 2.0), CREAM)
    banner = shapes.rrect(90, 110, 270, 150, 10)
    _edged(cv, banner, CREAM, PLUM, 2.5)
    for k in range(5):
        cv.fill(shapes.star(110 + k * 35, 130, 8, 3.5), ROSE_DARK)
    for x0, x1, side in ((0, 56, 1), (304, 360, -1)):
        curtain = shapes.rect(x0, 30, x1, 420)
        cv.fill(curtain, vgradient(30, 420, [(0.0, ROSE_DARK), (1.0, darken(ROSE_DARK, 0.45))]))
        for k in range(5):
            fx = x0 + 4 + k * 11
            cv.fill(shapes.rect(fx, 30, fx + 3, 420), with_alpha(PLUM, 0.35))
    cv.fill(shapes.rect(0, 18, W, 40), darken(ROSE_DARK, 0.3))
    # microphone stand centre stage
    cv.fill(shapes.rect(178, 250, 182, 396), GREY_POLE)
    cv.fill(shapes.ellipse(180, 398, 22, 5), GREY_POLE)
    _edged(cv, shapes.rrect(172, 232, 188, 256, 7), hex_color("#3A3050"), PLUM, 2.0)
    # the stage floor and the audience's heads
    cv.fill(shapes.rect(0, 400, W, 430), vgradient(400, 430, [(0.0, WOOD), (1.0, WOOD_DARK)]))
    cv.fill(shapes.rect(0, 430, W, H), hex_color("#1B1626"))
    for row, y in enumerate((470, 530, 600)):
        r = 20 + row * 6
        x = -r + (row % 2) * r
        while x < W + r:
            cv.fill(shapes.circle(x, y, r) | shapes.ellipse(x, y + r * 1.4, r * 1.4, r), hex_color("#0F0B17"))
            x += r * 2.4
    for _ in range(16):
        x, y = rng.uniform(10, W - 10), rng.uniform(440, 620)
        cv.fill(shapes.circle(x, y, rng.uniform(2, 4)), with_alpha(GOLD_LIGHT, 0.8))  # phone lights
    return cv


def _stall(cv, x0, x1, top, stripe, lit=True):
    """A night-market stall: a striped tent roof on poles over a lit counter."""
    roof = shapes.polygon([(x0 - 8, top + 30), ((x0 + x1) / 2, top), (x1 + 8, top + 30)])
    _edged(cv, roof, CREAM, PLUM, 2.0)
    width = (x1 - x0 + 16) / 6
    for i in range(0, 6, 2):
        cv.fill(shapes.rect(x0 - 8 + i * width, top, x0 - 8 + (i + 1) * width, top + 30) & roof, stripe)
    for i in range(7):  # the scalloped valance
        cv.fill(shapes.circle(x0 - 8 + i * (x1 - x0 + 16) / 6, top + 31, 6), stripe if i % 2 else CREAM)
    for px in (x0, x1 - 5):
        cv.fill(shapes.rect(px, top + 30, px + 5, 420), WOOD_DARK)
    back = shapes.rect(x0 + 5, top + 36, x1 - 5, 380)
    cv.fill(back, hex_color("#4A3566") if not lit else with_alpha(GOLD_LIGHT, 0.75))
    if lit:
        _glow(cv, (x0 + x1) / 2, 370, (x1 - x0), GOLD, 0.3)
    _edged(cv, shapes.rect(x0 - 2, 380, x1 + 2, 420), WOOD, WOOD_DARK, 2.0)
    cv.fill(shapes.rect(x0 - 2, 380, x1 + 2, 386), WOOD_LIGHT)


def _string_lights(cv, rng, points, sag):
    """Bulbs on a drooping wire between posts, each with a small halo."""
    for (ax, ay), (bx, by) in zip(points, points[1:]):
        wire = []
        for i in range(13):
            t = i / 12
            wire.append((ax + (bx - ax) * t, ay + (by - ay) * t + sag * 4 * t * (1 - t)))
        cv.fill(shapes.stroke(wire, 1.5), hex_color("#2A2140"))
        for x, y in wire[1:-1:2]:
            color = rng.choice([GOLD_LIGHT, ROSE_LIGHT, MINT_LIGHT, hex_color("#BFE3FF")])
            _glow(cv, x, y + 4, 16, color, 0.45)
            cv.fill(shapes.ellipse(x, y + 4, 3.5, 4.5), color)


@sprite("backgrounds/night_market")
def night_market():
    """The Saturday night market on a field: a lit Ferris wheel, string lights, tented stalls."""
    rng = random.Random(83)
    cv = _canvas([(0.0, hex_color("#17142E")), (0.4, hex_color("#33295A")),
                  (0.62, hex_color("#6A3F73")), (1.0, hex_color("#2A2338"))])
    for _ in range(40):
        x, y = rng.uniform(0, W), rng.uniform(0, 160)
        cv.fill(shapes.circle(x, y, rng.uniform(0.6, 1.4)), with_alpha(WHITE, rng.uniform(0.3, 0.8)))
    # the Ferris wheel behind the stalls, right of centre
    cx, cy, r = 240, 190, 120
    for lx in (-60, 60):
        cv.fill(shapes.line(cx, cy, cx + lx, 390, 7), hex_color("#4B3D6B"))
    _glow(cv, cx, cy, r + 40, ROSE, 0.18)
    cv.fill(shapes.circle(cx, cy, r).ring(3.0), hex_color("#E9D8FF"))
    cv.fill(shapes.circle(cx, cy, r - 16).ring(1.5), with_alpha(hex_color("#E9D8FF"), 0.6))
    colors = [ROSE, GOLD, MINT, SKY, CORAL, LAVENDER]
    for k in range(12):
        a = math.radians(k * 30 + 8)
        ex, ey = cx + math.cos(a) * r, cy + math.sin(a) * r
        cv.fill(shapes.line(cx, cy, ex, ey, 1.6), with_alpha(hex_color("#E9D8FF"), 0.7))
        cv.fill(shapes.line(ex, ey, ex, ey + 8, 1.5), hex_color("#E9D8FF"))
        _edged(cv, shapes.rrect(ex - 9, ey + 8, ex + 9, ey + 24, 5), colors[k % len(colors)], PLUM, 1.5)
        cv.fill(shapes.rect(ex - 6, ey + 11, ex + 6, ey + 16), with_alpha(GOLD_LIGHT, 0.8))
    for k in range(24):
        a = math.radians(k * 15)
        x, y = cx + math.cos(a) * r, cy + math.sin(a) * r
        _glow(cv, x, y, 8, GOLD_LIGHT, 0.5)
        cv.fill(shapes.circle(x, y, 2.2), GOLD_LIGHT)
    _edged(cv, shapes.circle(cx, cy, 12), GOLD, PLUM, 2.0)
    # the field's far edge: dark trees and roofs
    for x, s in ((20, 1.0), (90, 0.8), (330, 0.9)):
        cv.fill(shapes.circle(x, 300, 40 * s) | shapes.circle(x + 30 * s, 310, 30 * s), hex_color("#221B36"))
    # stalls: corn, candyfloss, the shooting gallery
    _stall(cv, 4, 116, 250, ROSE)
    _stall(cv, 128, 232, 270, MINT)
    _stall(cv, 244, 356, 256, GOLD)
    # what each sells: corn cobs on the grill with smoke, pink candyfloss, balloons to shoot
    for i in range(4):
        _edged(cv, shapes.ellipse(30 + i * 20, 372, 7, 14), GOLD, GOLD_DARK, 1.5)
    for i in range(3):
        cv.fill(shapes.circle(50 + i * 14, 340 - i * 18, 10 + i * 3), with_alpha(WHITE, 0.18), soft=6)
    for i in range(3):
        x = 150 + i * 30
        cv.fill(shapes.rect(x - 1, 350, x + 1, 380), CREAM)
        _edged(cv, shapes.circle(x, 338, 14), ROSE_LIGHT, ROSE_DARK, 1.5)
    for row in range(3):
        for col in range(5):
            bx, by = 262 + col * 18, 320 + row * 20
            _edged(cv, shapes.ellipse(bx, by, 7, 9), colors[(row + col) % len(colors)], PLUM, 1.2)
    _string_lights(cv, rng, [(0, 40), (120, 70), (240, 40), (360, 76)], 30)
    _string_lights(cv, rng, [(0, 140), (180, 180), (360, 150)], 26)
    # the trodden field under the lights, calm where the panels sit
    cv.fill(shapes.rect(0, 420, W, H), vgradient(420, H, [(0.0, hex_color("#5B4A4F")), (1.0, hex_color("#2F2630"))]))
    for x, y in ((60, 450), (180, 470), (300, 450)):
        cv.fill(shapes.ellipse(x, y, 80, 20), with_alpha(GOLD_LIGHT, 0.12), soft=16)
    for _ in range(30):
        x, y = rng.uniform(0, W), rng.uniform(430, H)
        cv.fill(shapes.line(x, y, x + rng.uniform(-3, 3), y - 6, 1.2), with_alpha(hex_color("#7A8A5A"), 0.4))
    for _ in range(18):
        x, y, rr = rng.uniform(0, W), rng.uniform(60, 400), rng.uniform(5, 14)
        cv.fill(shapes.circle(x, y, rr), with_alpha(rng.choice([GOLD_LIGHT, ROSE_LIGHT]), 0.1), soft=rr * 0.5)
    return cv


@sprite("backgrounds/rini_house_night")
def rini_house_night():
    """Rini's house at nine in the evening: the same terrace under a moon, its lamp and window lit."""
    cv = rini_house()
    cv.fill(shapes.rect(0, 0, W, H), with_alpha(hex_color("#1E1B3A"), 0.66))
    _glow(cv, 60, 70, 70, hex_color("#FFF2D6"), 0.3)
    cv.fill(shapes.circle(60, 70, 20) - shapes.circle(70, 64, 17), hex_color("#FFF3D9"))  # not the Sunday sun
    cv.fill(shapes.rect(40, 190, 120, 260), with_alpha(GOLD_LIGHT, 0.7))
    _glow(cv, 80, 225, 70, GOLD, 0.3)
    _glow(cv, 174, 196, 110, GOLD_LIGHT, 0.35)
    _edged(cv, shapes.rrect(166, 186, 182, 204, 4), GOLD_LIGHT, PLUM, 1.5)
    cv.fill(shapes.polygon([(150, 204), (198, 204), (260, 420), (90, 420)]), with_alpha(GOLD_LIGHT, 0.1), soft=8)
    return cv


@sprite("backgrounds/rini_house_dawn")
def rini_house_dawn():
    """Rini's house at Subuh: the sun not up yet, the sky indigo over a peach rim, the
    morning star out, the terrace lamp and the window still lit for an early start."""
    cv = rini_house()
    roof = shapes.polygon([(0, 156), (360, 156), (310, 96), (50, 96)])
    # the sky over the roof and down both sides of the house, where the day's is light blue
    sky = shapes.union(shapes.rect(0, 0, W, 157) - roof, shapes.rect(0, 158, 17, 330),
                       shapes.rect(343, 158, W, 176), shapes.rect(352, 188, W, 298))
    cv.fill(sky, vgradient(0, 330, [(0.0, hex_color("#2C2C63")), (0.22, hex_color("#6E5E9E")),
                                    (0.4, hex_color("#D98E9A")), (0.5, hex_color("#F7C09A")),
                                    (1.0, hex_color("#FBD9B8"))]))
    _glow(cv, 300, 160, 110, hex_color("#FFD3A8"), 0.45)  # where the sun will come up
    rng = random.Random(21)
    for _ in range(14):
        x, y = rng.uniform(0, W), rng.uniform(0, 70)
        cv.fill(shapes.circle(x, y, rng.uniform(0.6, 1.2)) & sky, with_alpha(WHITE, rng.uniform(0.3, 0.6)))
    _glow(cv, 70, 46, 16, WHITE, 0.5)
    cv.fill(shapes.star(70, 46, 4.5, 1.4, n=4), hex_color("#FFF8E8"))  # the morning star
    # everything under the sky in the cool half-light before sunrise
    cv.fill(shapes.rect(0, 0, W, H) - sky, with_alpha(hex_color("#3B3874"), 0.42))
    cv.fill(shapes.rect(40, 190, 120, 260), with_alpha(GOLD_LIGHT, 0.6))
    _glow(cv, 80, 225, 60, GOLD, 0.25)
    _glow(cv, 174, 196, 90, GOLD_LIGHT, 0.3)
    _edged(cv, shapes.rrect(166, 186, 182, 204, 4), GOLD_LIGHT, PLUM, 1.5)
    cv.fill(shapes.polygon([(150, 204), (198, 204), (250, 420), (100, 420)]), with_alpha(GOLD_LIGHT, 0.08), soft=8)
    return cv
