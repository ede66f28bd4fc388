"""The scenes of the ending pictures: eleven success milestones and three game overs.

Drawn in a 400x300 design space and rendered at 1.5x (600x450) through ScaledCanvas; the
caption ribbon is part of the scene, its words are set by tools/make_endings.py.
"""

import math
import random

from artlib import shapes
from artlib.canvas import Canvas, radial, vgradient
from artlib.palette import (
    CREAM, CREAM_DARK, CORAL, CYAN, GOLD, GOLD_DARK, GOLD_LIGHT, GREY, GREY_LIGHT, LAVENDER,
    MINT, MINT_DARK, MINT_LIGHT, PLUM, PLUM_SOFT, ROSE, ROSE_DARK, ROSE_LIGHT, SKY, WHITE,
    darken, hex_color, lighten, with_alpha,
)
from artlib.style import gloss, outlined

W, H = 400, 300
SCALE = 1.5


class ScaledCanvas(Canvas):
    """A canvas SCALE times the design size; shapes and paints keep design coordinates."""

    def __init__(self):
        super().__init__(int(W * SCALE), int(H * SCALE))

    def fill(self, shape, paint, opacity=1.0, soft=1.0):
        s = SCALE
        f = shape.sdf
        x0, y0, x1, y1 = shape.bbox
        big = shapes.Shape(lambda x, y: f(x / s, y / s) * s, (x0 * s, y0 * s, x1 * s, y1 * s))
        if callable(paint):
            p = paint
            paint = lambda x, y: p(x / s, y / s)  # noqa: E731
        super().fill(big, paint, opacity, soft * s)

    def shadow(self, shape, dx=0.0, dy=6.0, blur=10.0, color=(0.29, 0.145, 0.27, 0.35)):
        self.fill(shape.shift(dx, dy).grow(blur * 0.25), color, soft=blur)


FRAME = shapes.rrect(6, 6, W - 6, H - 6, 28)
INSIDE = FRAME.grow(-5.0)


def _picture(top, bottom):
    cv = ScaledCanvas()
    cv.fill(FRAME, PLUM)
    cv.fill(INSIDE, vgradient(0, H, [(0.0, top), (1.0, bottom)]))
    return cv


def _ribbon(cv, color):
    band = shapes.polygon([(18, 236), (382, 236), (370, 259), (382, 282), (18, 282), (30, 259)])
    cv.shadow(band, dy=4.0, blur=6.0)
    outlined(cv, band, vgradient(236, 282, [(0.0, lighten(color, 0.25)), (1.0, color)]), width=4.0)


def _rays(cv, cx, cy, color, count=14):
    for i in range(count):
        a0 = 2 * math.pi * i / count
        a1 = a0 + math.pi / count
        ray = shapes.polygon([(cx, cy), (cx + 500 * math.cos(a0), cy + 500 * math.sin(a0)),
                              (cx + 500 * math.cos(a1), cy + 500 * math.sin(a1))])
        cv.fill(ray & INSIDE, color)


def _sparkles(cv, seed, count, color=WHITE, top=20, bottom=220):
    rng = random.Random(seed)
    for _ in range(count):
        x, y, r = rng.uniform(24, W - 24), rng.uniform(top, bottom), rng.uniform(4, 9)
        cv.fill(shapes.star(x, y, r, r * 0.3, n=4) & INSIDE, with_alpha(color, rng.uniform(0.5, 0.9)))


def _heart(cv, cx, cy, size, colors=(ROSE_LIGHT, ROSE, ROSE_DARK), tilt=0.0, shape=None):
    shape = shape or shapes.heart(cx, cy, size).rotate(tilt, cx, cy)
    cv.shadow(shape, dy=6.0, blur=10.0)
    top, mid, bottom = colors
    outlined(cv, shape, vgradient(cy - size / 2, cy + size / 2, [(0.0, top), (0.5, mid), (1.0, bottom)]))
    hx, hy = cx - size * 0.22, cy - size * 0.22
    cv.fill(shapes.ellipse(hx, hy, size * 0.12, size * 0.07).rotate(-35 + tilt, hx, hy),
            with_alpha(WHITE, 0.7))
    return shape


def _face(cv, cx, cy, size, mood):
    """Eyes and a mouth on a heart: happy, sad, shy or shocked."""
    ex = size * 0.16
    ey = cy - size * 0.02
    if mood == "happy":
        for side in (-1, 1):
            pts = shapes.arc_points(cx + side * ex, ey + 4, 7, 6, 200, 340, 8)
            cv.fill(shapes.stroke(pts, 3.5), PLUM)
        cv.fill(shapes.stroke(shapes.arc_points(cx, ey + 12, 12, 10, 20, 160, 10), 4.0), PLUM)
    elif mood == "sad":
        for side in (-1, 1):
            cv.fill(shapes.circle(cx + side * ex, ey, 4.5), PLUM)
        cv.fill(shapes.stroke(shapes.arc_points(cx, ey + 26, 12, 9, 200, 340, 10), 4.0), PLUM)
        cv.fill(shapes.ellipse(cx + ex + 4, ey + 12, 3.5, 6), CYAN)
    elif mood == "shy":
        for side in (-1, 1):
            cv.fill(shapes.stroke([(cx + side * ex - 6, ey), (cx + side * ex + 6, ey)], 3.5), PLUM)
            cv.fill(shapes.ellipse(cx + side * (ex + 10), ey + 12, 9, 5), with_alpha(ROSE_DARK, 0.45))
        cv.fill(shapes.stroke(shapes.arc_points(cx, ey + 10, 7, 6, 20, 160, 8), 3.5), PLUM)
    else:  # shocked
        for side in (-1, 1):
            cv.fill(shapes.circle(cx + side * ex, ey, 5.5), PLUM)
        cv.fill(shapes.ellipse(cx, ey + 18, 6, 8), PLUM)


def _crack(side, cx=200):
    zig = [(cx, 40), (cx - 14, 78), (cx + 12, 110), (cx - 10, 148), (cx + 8, 178), (cx, 240)]
    if side < 0:
        return shapes.polygon([(0, 0)] + zig + [(0, H)])
    return shapes.polygon([(W, 0), (W, H)] + zig[::-1])


def _broken_heart(cv, cx, cy, size, colors):
    heart = shapes.heart(cx, cy, size)
    for side, dx, tilt in ((-1, -14, -9.0), (1, 14, 9.0)):
        half = (heart & _crack(side, cx)).rotate(tilt, cx, cy + size * 0.5).shift(dx, 0)
        outlined(cv, half, colors)


def _cup(cv, x, y, color, tipped=False):
    cup = shapes.rrect(x - 22, y - 26, x + 22, y + 8, 10)
    handle = shapes.circle(x + 24, y - 10, 10).ring(6.0)
    if tipped:
        cup, handle = cup.rotate(100, x, y), handle.rotate(100, x, y)
    outlined(cv, handle, color, width=4.0)
    outlined(cv, cup, color, width=4.0)
    if not tipped:
        cv.fill(shapes.ellipse(x, y - 24, 18, 4), hex_color("#8A5A44"))
        for dx in (-8, 6):
            steam = shapes.stroke([(x + dx, y - 36), (x + dx + 5, y - 48), (x + dx - 2, y - 60)], 4.0)
            cv.fill(steam, with_alpha(WHITE, 0.8))


def _table(cv):
    cv.fill(shapes.rrect(192, 200, 208, 232, 4), PLUM)
    top = shapes.ellipse(200, 196, 130, 24)
    cv.shadow(top, dy=5.0, blur=8.0)
    outlined(cv, top, vgradient(172, 220, [(0.0, CREAM), (1.0, CREAM_DARK)]), width=4.0)


def _rain(cv, seed, color=SKY, count=40):
    rng = random.Random(seed)
    for _ in range(count):
        x, y = rng.uniform(0, W), rng.uniform(0, 230)
        cv.fill(shapes.line(x, y, x - 4, y + 16, 2.5) & INSIDE, with_alpha(color, rng.uniform(0.25, 0.5)))


def _cloud(cv, cx, cy, s, color):
    blob = shapes.union(shapes.circle(cx - s * 0.9, cy + s * 0.2, s * 0.6), shapes.circle(cx, cy, s * 0.85),
                        shapes.circle(cx + s * 0.95, cy + s * 0.25, s * 0.55),
                        shapes.rrect(cx - s * 1.4, cy + s * 0.1, cx + s * 1.4, cy + s * 0.8, s * 0.35))
    outlined(cv, blob, color, width=4.0)


# ---- success pictures ------------------------------------------------------------------

def pdkt():
    cv = _picture(hex_color("#FFE6EE"), hex_color("#FFC6D6"))
    _rays(cv, 200, 120, with_alpha(WHITE, 0.35))
    _sparkles(cv, 3, 12)
    _heart(cv, 145, 130, 120, (lighten(CORAL, 0.3), CORAL, darken(CORAL, 0.15)), tilt=-10)
    _face(cv, 145, 130, 120, "shy")
    _heart(cv, 262, 136, 110, tilt=12)
    _face(cv, 262, 136, 110, "shy")
    for i in range(3):
        cv.fill(shapes.heart(203, 58 + i * 26, 16 - i * 3), with_alpha(ROSE_DARK, 0.8))
    _ribbon(cv, ROSE)
    return cv


def first_date():
    cv = _picture(hex_color("#FFF1DC"), hex_color("#FFD9C0"))
    cv.fill(shapes.rect(0, 190, W, H) & INSIDE, hex_color("#F2C7A5"))
    frame = shapes.rrect(120, 30, 280, 130, 16)
    outlined(cv, frame, vgradient(30, 130, [(0.0, SKY), (1.0, lighten(SKY, 0.5))]), width=4.0)
    cv.fill(shapes.rect(197, 30, 203, 130) | shapes.rect(120, 77, 280, 83), PLUM)
    gloss(cv, shapes.polygon([(130, 40), (170, 40), (130, 76)]), 0.6)
    _table(cv)
    _cup(cv, 152, 192, WHITE)
    _cup(cv, 246, 192, ROSE_LIGHT)
    _heart(cv, 200, 150, 40)
    _ribbon(cv, CORAL)
    return cv


def valentine():
    cv = _picture(hex_color("#FFD0DC"), hex_color("#F58FAE"))
    _sparkles(cv, 14, 18)
    box = shapes.heart(200, 132, 180)
    cv.shadow(box, dy=8.0, blur=12.0)
    outlined(cv, box, vgradient(40, 220, [(0.0, hex_color("#A0524D")), (1.0, hex_color("#6E3030"))]))
    inner = shapes.heart(200, 136, 140)
    cv.fill(inner, hex_color("#8A4040"))
    rng = random.Random(5)
    for x, y in ((170, 105), (230, 105), (200, 140), (160, 140), (240, 140), (200, 175)):
        choc = shapes.circle(x, y, 13 + rng.uniform(-1, 1))
        outlined(cv, choc, hex_color("#5A2A22"), width=2.5)
        cv.fill(shapes.ellipse(x - 4, y - 5, 5, 3), with_alpha(WHITE, 0.35))
    bow = shapes.union(shapes.polygon([(200, 52), (160, 30), (158, 70)]), shapes.polygon([(200, 52), (240, 30), (242, 70)]))
    outlined(cv, bow, GOLD, width=4.0)
    outlined(cv, shapes.circle(200, 52, 10), GOLD_DARK, width=4.0)
    _ribbon(cv, ROSE_DARK)
    return cv


def standard():
    cv = _picture(hex_color("#FFF3D6"), hex_color("#FFD98A"))
    _rays(cv, 200, 125, with_alpha(WHITE, 0.45), count=18)
    _sparkles(cv, 8, 14)
    star = shapes.star(200, 128, 92, 42)
    cv.shadow(star, dy=6.0, blur=10.0)
    outlined(cv, star, vgradient(40, 210, [(0.0, GOLD_LIGHT), (0.6, GOLD), (1.0, GOLD_DARK)]))
    _heart(cv, 200, 132, 54)
    _ribbon(cv, GOLD_DARK)
    return cv


def putus():
    cv = _picture(hex_color("#E6E1F5"), hex_color("#C3B6E6"))
    _sparkles(cv, 21, 10)
    colors = vgradient(40, 230, [(0.0, ROSE_LIGHT), (0.6, ROSE), (1.0, ROSE_DARK)])
    _broken_heart(cv, 200, 130, 170, colors)
    cv.fill(shapes.stroke([(92, 60), (110, 74)], 4.0) | shapes.stroke([(300, 60), (284, 76)], 4.0), PLUM_SOFT)
    _face(cv, 150, 130, 110, "sad")
    _face(cv, 250, 130, 110, "sad")
    _ribbon(cv, PLUM_SOFT)
    return cv


def jomblo():
    cv = _picture(hex_color("#DDF3FF"), hex_color("#A9DDF5"))
    cv.fill(shapes.rect(0, 200, W, H) & INSIDE, hex_color("#B8E3B0"))
    seat = shapes.rrect(110, 176, 290, 190, 5)
    back = shapes.rrect(110, 140, 290, 152, 5)
    for leg in (124, 276):
        cv.fill(shapes.rect(leg - 4, 186, leg + 4, 214), PLUM)
    outlined(cv, back, hex_color("#C98B5A"), width=3.5)
    outlined(cv, seat, hex_color("#C98B5A"), width=3.5)
    _heart(cv, 160, 150, 64)
    _face(cv, 160, 150, 64, "sad")
    cv.fill(shapes.heart(250, 160, 56).ring(3.0), with_alpha(PLUM_SOFT, 0.55))
    _cloud(cv, 300, 60, 26, WHITE)
    _ribbon(cv, CYAN)
    return cv


def to_be_continued():
    cv = _picture(hex_color("#E9F9F2"), hex_color("#B5EBD6"))
    path = shapes.stroke(shapes.arc_points(200, 250, 160, 140, 200, 340, 30), 14.0)
    cv.fill(path & INSIDE, with_alpha(WHITE, 0.8))
    for i, x in enumerate((90, 150, 210, 270)):
        cv.fill(shapes.circle(x, 120 - (i % 2) * 10, 9), with_alpha(MINT_DARK, 0.6 + i * 0.1))
    arrow = shapes.polygon([(300, 92), (345, 122), (300, 152), (300, 134), (250, 134), (250, 110), (300, 110)])
    cv.shadow(arrow, dy=5.0, blur=8.0)
    outlined(cv, arrow, vgradient(92, 152, [(0.0, MINT_LIGHT), (1.0, MINT)]))
    _heart(cv, 120, 160, 60)
    _face(cv, 120, 160, 60, "happy")
    _ribbon(cv, MINT_DARK)
    return cv


def _couple(cv, seed):
    _sparkles(cv, seed, 16)
    for x, y, s, t in ((70, 70, 30, -20), (334, 80, 28, 18), (86, 200, 22, 10), (320, 196, 26, -12)):
        _heart(cv, x, y, s, tilt=t)
    _heart(cv, 168, 136, 120, (lighten(CORAL, 0.3), CORAL, darken(CORAL, 0.15)), tilt=-8)
    _face(cv, 168, 136, 120, "happy")
    _heart(cv, 240, 140, 110, tilt=8)
    _face(cv, 240, 140, 110, "shy")


def jadian_rini():
    cv = _picture(hex_color("#FFD6E2"), hex_color("#FFB0C4"))
    _rays(cv, 200, 130, with_alpha(WHITE, 0.4), count=18)
    _couple(cv, 33)
    ring = shapes.circle(204, 50, 15).ring(6.0)
    outlined(cv, ring, GOLD, width=3.0)
    outlined(cv, shapes.polygon(shapes.regular_points(204, 29, 9, 4)), lighten(CYAN, 0.3), width=3.0)
    _ribbon(cv, ROSE)
    return cv


def smooth_days():
    cv = _picture(hex_color("#FFF5CC"), hex_color("#FFE08A"))
    sun = shapes.circle(322, 62, 30)
    for i in range(10):
        a = 2 * math.pi * i / 10
        cv.fill(shapes.line(322 + 38 * math.cos(a), 62 + 38 * math.sin(a), 322 + 50 * math.cos(a),
                            62 + 50 * math.sin(a), 5.0), GOLD_DARK)
    outlined(cv, sun, GOLD, width=4.0)
    page = shapes.rrect(64, 52, 196, 196, 14)
    cv.shadow(page, dy=5.0, blur=8.0)
    outlined(cv, page, WHITE, width=4.0)
    cv.fill(shapes.rrect(64, 52, 196, 92, 14) & page, ROSE)
    for r in range(3):
        for c in range(4):
            x, y = 86 + c * 29, 114 + r * 26
            if (r, c) in ((1, 2), (2, 0)):
                cv.fill(shapes.heart(x, y, 18), ROSE)
            else:
                cv.fill(shapes.stroke([(x - 7, y), (x - 2, y + 6), (x + 8, y - 6)], 3.5), MINT_DARK)
    _heart(cv, 282, 156, 86)
    _face(cv, 282, 156, 86, "happy")
    _ribbon(cv, GOLD_DARK)
    return cv


def _ketupat(cv, cx, cy, s):
    diamond = shapes.polygon([(cx, cy - s), (cx + s, cy), (cx, cy + s), (cx - s, cy)])
    cv.shadow(diamond, dy=5.0, blur=8.0)
    outlined(cv, diamond, vgradient(cy - s, cy + s, [(0.0, MINT_LIGHT), (1.0, MINT_DARK)]), width=4.0)
    for t in (-0.5, 0.0, 0.5):
        cv.fill(shapes.line(cx - s / 2 + t * s, cy - s / 2 - t * s, cx + s / 2 + t * s, cy + s / 2 - t * s, 3.0) & diamond,
                with_alpha(GOLD_LIGHT, 0.8))
        cv.fill(shapes.line(cx + s / 2 + t * s, cy - s / 2 + t * s, cx - s / 2 + t * s, cy + s / 2 + t * s, 3.0) & diamond,
                with_alpha(GOLD_LIGHT, 0.8))
    cv.fill(shapes.stroke([(cx, cy - s), (cx - 8, cy - s - 26), (cx + 6, cy - s - 40)], 4.0), MINT_DARK)


def lebaran():
    cv = _picture(hex_color("#1F3B5C"), hex_color("#3E6E8E"))
    _sparkles(cv, 41, 22, GOLD_LIGHT, bottom=200)
    moon = shapes.circle(320, 64, 34) - shapes.circle(336, 54, 30)
    outlined(cv, moon, GOLD, width=3.0)
    _ketupat(cv, 90, 120, 40)
    _couple(cv, 42)
    _ribbon(cv, MINT_DARK)
    return cv


def season_two():
    cv = _picture(hex_color("#2C2240"), hex_color("#5A3F7A"))
    _rays(cv, 200, 120, with_alpha(LAVENDER, 0.18), count=16)
    _sparkles(cv, 55, 18, GOLD_LIGHT)
    board = shapes.rrect(110, 86, 290, 206, 12)
    cv.shadow(board, dy=6.0, blur=10.0)
    outlined(cv, board, hex_color("#3A3A48"))
    top = shapes.rrect(106, 56, 294, 84, 8).rotate(-10, 110, 84)
    outlined(cv, top, WHITE)
    for i in range(5):
        x = 124 + i * 36
        cv.fill((shapes.polygon([(x, 56), (x + 18, 56), (x + 8, 84), (x - 10, 84)]).rotate(-10, 110, 84)) & top, hex_color("#3A3A48"))
    cv.fill(shapes.circle(200, 146, 42), GOLD)
    cv.fill(shapes.circle(200, 146, 42).ring(5.0), PLUM)
    two = shapes.stroke([(184, 132), (192, 122), (208, 122), (214, 134), (186, 166), (216, 166)], 8.0)
    cv.fill(two, PLUM)
    _heart(cv, 306, 176, 50, tilt=14)
    _ribbon(cv, LAVENDER)
    return cv


# ---- game-over pictures ----------------------------------------------------------------

def _gloom(cv, seed):
    _rain(cv, seed)
    cv.fill(shapes.ellipse(200, 222, 110, 12), with_alpha(PLUM, 0.35), soft=8.0)


GREY_HEART = vgradient(40, 230, [(0.0, GREY_LIGHT), (0.5, hex_color("#C98FA4")), (1.0, PLUM_SOFT)])


def over_school():
    cv = _picture(hex_color("#8E8AB5"), hex_color("#5E5A86"))
    school = shapes.rect(60, 96, 200, 200)
    outlined(cv, school, hex_color("#E9DCC6"), width=4.0)
    outlined(cv, shapes.polygon([(50, 100), (130, 50), (210, 100)]), ROSE_DARK, width=4.0)
    for r in range(2):
        for c in range(3):
            cv.fill(shapes.rect(74 + c * 42, 112 + r * 40, 100 + c * 42, 136 + r * 40), SKY)
    outlined(cv, shapes.circle(130, 78, 10), WHITE, width=3.0)
    _gloom(cv, 9)
    _broken_heart(cv, 290, 128, 120, GREY_HEART)
    _ribbon(cv, PLUM_SOFT)
    return cv


def over_first_date():
    cv = _picture(hex_color("#9A8AA8"), hex_color("#6B5B7E"))
    _gloom(cv, 12)
    _table(cv)
    _cup(cv, 152, 192, WHITE, tipped=True)
    cv.fill(shapes.ellipse(118, 205, 36, 8), with_alpha(hex_color("#8A5A44"), 0.8))
    _cup(cv, 246, 192, ROSE_LIGHT)
    _broken_heart(cv, 200, 100, 90, GREY_HEART)
    _ribbon(cv, PLUM_SOFT)
    return cv


def over_tees():
    cv = _picture(hex_color("#8B97B8"), hex_color("#596585"))
    _cloud(cv, 200, 52, 34, GREY_LIGHT)
    _gloom(cv, 17)
    shirt = shapes.polygon([(150, 96), (176, 86), (224, 86), (250, 96), (286, 126), (264, 150),
                            (246, 138), (246, 214), (154, 214), (154, 138), (136, 150), (114, 126)])
    cv.shadow(shirt, dy=6.0, blur=8.0)
    outlined(cv, shirt, vgradient(86, 214, [(0.0, ROSE_LIGHT), (1.0, ROSE)]))
    cv.fill(shapes.stroke(shapes.arc_points(200, 86, 18, 12, 20, 160, 10), 4.0), PLUM)
    cv.fill(shapes.ellipse(212, 170, 26, 16).rotate(20, 212, 170), with_alpha(hex_color("#8A5A44"), 0.75))
    cv.fill(shapes.heart(184, 130, 34).ring(4.0), with_alpha(WHITE, 0.8))
    _ribbon(cv, PLUM_SOFT)
    return cv


WHITE_INK = (255, 255, 255, 255)

# (sprite name without language, scene, caption per language, caption colour)
PICTURES = [
    ("success_pdkt", pdkt, {"id": "PDKT", "en": "GETTING CLOSE"}, WHITE_INK),
    ("success_firstdate", first_date, {"id": "KENCAN PERTAMA", "en": "FIRST DATE"}, WHITE_INK),
    ("success_valentine", valentine, {"id": "HARI VALENTINE", "en": "VALENTINE'S DAY"}, WHITE_INK),
    ("success_standard", standard, {"id": "BERHASIL!", "en": "WELL DONE!"}, WHITE_INK),
    ("success_putus", putus, {"id": "PUTUS", "en": "BROKEN UP"}, WHITE_INK),
    ("success_jomblo", jomblo, {"id": "JOMBLO", "en": "SINGLE"}, WHITE_INK),
    ("success_continue", to_be_continued, {"id": "LANJUT TERUS!", "en": "KEEP GOING!"}, WHITE_INK),
    ("success_jadianrini", jadian_rini, {"id": "JADIAN SAMA RINI!", "en": "DATING RINI!"}, WHITE_INK),
    ("success_harilancarrini", smooth_days, {"id": "HARI-HARI LANCAR", "en": "SMOOTH DAYS"}, WHITE_INK),
    ("success_lebaran", lebaran, {"id": "LEBARAN BERSAMA", "en": "EID TOGETHER"}, WHITE_INK),
    ("success_season2", season_two, {"id": "BERSAMBUNG SEASON 2", "en": "CONTINUED IN SEASON 2"}, WHITE_INK),
    ("gameover_sma", over_school, {"id": "GAGAL TOTAL", "en": "EPIC FAIL"}, WHITE_INK),
    ("gameover_firstdate", over_first_date, {"id": "KENCAN GAGAL", "en": "DATE GONE WRONG"}, WHITE_INK),
    ("gameover_tees", over_tees, {"id": "KAMU DITOLAK", "en": "TURNED DOWN"}, WHITE_INK),
]
