"""The story cast: busts of the recurring characters, each with expressions.

Every character is one set of body, hair and clothes plus a face drawn per
expression, so an expression change swaps only the face: neutral, happy,
sad, angry, surprised and blush. Sprites are characters/<name>/<expression>,
300x400 like the other busts, cut at the chest and facing the viewer.
"""

import math

from artlib import sprite, shapes
from artlib.canvas import Canvas, vgradient
from artlib.palette import (
    CREAM, CORAL, GOLD, GOLD_DARK, LAVENDER, MINT, MINT_DARK, PLUM, PLUM_SOFT,
    ROSE, ROSE_DARK, ROSE_LIGHT, SKY, WHITE, darken, hex_color, lighten, with_alpha,
)
from artlib.style import outlined

W, H = 300, 400
LINE = 4.0
EXPRESSIONS = ("neutral", "happy", "sad", "angry", "surprised", "blush")

LIGHT_SKIN = (hex_color("#F7CDAE"), hex_color("#E8A987"))
WARM_SKIN = (hex_color("#E4AE86"), hex_color("#C98B64"))
TAN_SKIN = (hex_color("#D99C74"), hex_color("#B97A55"))


def _shaded(color, y0, y1):
    return vgradient(y0, y1, [(0.0, lighten(color, 0.15)), (1.0, darken(color, 0.08))])


class Look:
    """What sets one character apart; the face geometry follows the head."""

    def __init__(self, hair, skin=LIGHT_SKIN, head=(150, 178, 80, 90), lashes=False,
                 brow_lift=0.0, mouth=PLUM):
        self.hair = hair
        self.skin, self.skin_shade = skin
        self.cx, self.cy, self.rx, self.ry = head
        self.lashes = lashes
        self.brow_lift = brow_lift
        self.mouth = mouth

    @property
    def eye_y(self):
        return self.cy + 14

    @property
    def eye_dx(self):
        return self.rx * 0.4


# ---- body -------------------------------------------------------------------------------


def _ground_shadow(cv):
    cv.fill(shapes.ellipse(150, 396, 120, 14), with_alpha(PLUM, 0.18), soft=8.0)


def _torso(cv, color, wide=0):
    body = shapes.rrect(36 - wide, 318, 264 + wide, 470, 70)
    outlined(cv, body, _shaded(color, 318, 400), width=LINE)
    return body


def _neck(cv, look):
    outlined(cv, shapes.rrect(124, 240, 176, 330, 20), look.skin_shade, width=LINE)
    cv.fill(shapes.ellipse(150, 318, 30, 10) & shapes.rect(110, 318, 190, 330), look.skin_shade)


def _head(cv, look):
    cx, cy, rx, ry = look.cx, look.cy, look.rx, look.ry
    ears = shapes.circle(cx - rx + 2, cy + 8, 16) | shapes.circle(cx + rx - 2, cy + 8, 16)
    outlined(cv, ears, look.skin, width=LINE)
    outlined(cv, shapes.ellipse(cx, cy, rx, ry), look.skin, width=LINE)


def _hair_mass(look, hairline, grow=14, drop=28):
    return (shapes.ellipse(look.cx, look.cy - drop, look.rx + grow, look.ry + 8)
            & shapes.polygon(hairline))


def _hair_shine(cv, look, y):
    arc = shapes.arc_points(look.cx - 8, y + 70, 60, 60, 205, 250, 10)
    cv.fill(shapes.stroke(arc, 7.0), with_alpha(WHITE, 0.28))


# ---- faces ------------------------------------------------------------------------------


def _eye_open(cv, look, ex, ey, scale=1.0, look_aside=0.0):
    rx, ry = 10 * scale, 14 * scale
    if scale > 1.05:
        outlined(cv, shapes.ellipse(ex, ey, rx + 5, ry + 5), WHITE, width=3.0)
    px = ex + look_aside * 4
    cv.fill(shapes.ellipse(px, ey, rx, ry), PLUM)
    cv.fill(shapes.circle(px - 3, ey - 5, 4.2 * scale), WHITE)
    cv.fill(shapes.circle(px + 3.5, ey + 5, 2.0), with_alpha(WHITE, 0.8))


def _lashes(cv, look, ex, ey, side):
    outer = ex + side * 9
    cv.fill(shapes.line(outer, ey - 8, outer + side * 7, ey - 13, 3.5), PLUM)
    cv.fill(shapes.line(outer - side, ey - 12, outer + side * 3, ey - 19, 3.5), PLUM)


def _eyes(cv, look, kind):
    ey = look.eye_y
    for side in (-1, 1):
        ex = look.cx + side * look.eye_dx
        if kind == "smile":  # closed, curved up: ^ ^
            cv.fill(shapes.stroke(shapes.arc_points(ex, ey + 6, 12, 10, 200, 340, 12), 5.0), PLUM)
        elif kind == "squint":  # angry: the upper lid cuts the eye
            cv.fill(shapes.ellipse(ex, ey + 2, 10, 11) - shapes.polygon(
                [(ex - 14, ey - 14), (ex + 14, ey - 14), (ex + 14, ey - 2 - side * 6),
                 (ex - 14, ey - 2 + side * 6)]), PLUM)
            cv.fill(shapes.circle(ex - 2, ey + 3, 2.6), WHITE)
        elif kind == "wide":
            _eye_open(cv, look, ex, ey, scale=1.15)
        elif kind == "sad":
            _eye_open(cv, look, ex, ey + 2, scale=0.92)
            cv.fill(shapes.ellipse(ex, ey + 16, 9, 3), with_alpha(SKY, 0.7))
        elif kind == "aside":
            _eye_open(cv, look, ex, ey, look_aside=1.0)
        else:
            _eye_open(cv, look, ex, ey)
        if look.lashes and kind not in ("smile",):
            _lashes(cv, look, ex, ey, side)


def _brows(cv, look, kind):
    y = look.cy - 16
    for side in (-1, 1):
        bx = look.cx + side * look.eye_dx
        if kind == "angry":  # inner ends pulled down
            pts = [(bx - side * 14, y + 4), (bx + side * 13, y - 6)]
            cv.fill(shapes.stroke(pts, 6.0), PLUM)
        elif kind == "sad":  # inner ends raised
            pts = [(bx - side * 14, y - 6), (bx + side * 13, y + 2)]
            cv.fill(shapes.stroke(pts, 5.0), PLUM)
        elif kind == "high":
            arc = shapes.arc_points(bx, y - 2, 13, 8, 200, 340, 10)
            cv.fill(shapes.stroke(arc, 5.0), PLUM)
        else:
            arc = shapes.arc_points(bx, y + 6, 13, 6 + look.brow_lift, 200, 340, 10)
            cv.fill(shapes.stroke(arc, 5.0), PLUM)


def _nose(cv, look):
    cx, cy = look.cx, look.cy + 34
    cv.fill(shapes.stroke([(cx - 2, cy - 4), (cx + 2, cy + 1), (cx - 3, cy + 3)], 3.0),
            with_alpha(look.skin_shade, 0.9))


def _cheeks(cv, look, strength=0.4, hatch=False):
    cy = look.cy + 42
    for side in (-1, 1):
        x = look.cx + side * look.rx * 0.6
        cv.fill(shapes.ellipse(x, cy, 16, 9), with_alpha(ROSE, strength), soft=4.0)
        if hatch:
            for i in range(3):
                hx = x - 8 + i * 7
                cv.fill(shapes.line(hx + 3, cy - 5, hx - 3, cy + 5, 2.2), with_alpha(ROSE_DARK, 0.8))


def _mouth(cv, look, kind):
    cx, cy = look.cx, look.cy + 50
    if kind == "open_smile":
        smile = shapes.polygon(shapes.arc_points(cx, cy - 2, 15, 13, 0, 180, 16))
        outlined(cv, smile, ROSE_DARK, width=3.0)
        cv.fill(shapes.ellipse(cx, cy + 7, 7, 3.5) & smile, ROSE_LIGHT)
    elif kind == "frown":
        cv.fill(shapes.stroke(shapes.arc_points(cx, cy + 6, 12, 7, 200, 340, 12), 4.5), look.mouth)
    elif kind == "growl":  # a tight, toothy line
        teeth = shapes.rrect(cx - 15, cy - 4, cx + 15, cy + 7, 4)
        outlined(cv, teeth, WHITE, width=3.0)
        cv.fill(shapes.line(cx - 12, cy + 1.5, cx + 12, cy + 1.5, 1.6), with_alpha(PLUM, 0.6))
    elif kind == "o":
        outlined(cv, shapes.ellipse(cx, cy + 2, 8, 11), ROSE_DARK, width=3.0)
    elif kind == "wavy":
        pts = [(cx - 12, cy), (cx - 6, cy - 3), (cx, cy), (cx + 6, cy - 3), (cx + 12, cy)]
        cv.fill(shapes.stroke(pts, 3.5), look.mouth)
    else:
        cv.fill(shapes.stroke(shapes.arc_points(cx, cy - 6, 12, 7, 30, 150, 12), 4.5), look.mouth)


def _anger_mark(cv, look):
    """The comic cross-vein on the temple: four arcs bulging towards a centre."""
    x, y = look.cx + look.rx * 0.58, look.cy - look.ry * 0.5
    for sx, sy in ((1, 1), (1, -1), (-1, 1), (-1, -1)):
        toward = math.degrees(math.atan2(-sy, -sx))
        arc = shapes.arc_points(x + sx * 10, y + sy * 10, 8, 8, toward - 55, toward + 55, 8)
        cv.fill(shapes.stroke(arc, 4.5), ROSE_DARK)


def _sweat(cv, look):
    x, y = look.cx - look.rx * 0.78, look.cy - 20
    drop = shapes.circle(x, y + 6, 7) | shapes.polygon([(x - 6, y + 3), (x + 6, y + 3), (x, y - 12)])
    outlined(cv, drop, lighten(SKY, 0.4), outline=hex_color("#4E8FB8"), width=2.5)


def face(cv, look, expression):
    """Draws brows, eyes, nose, cheeks and mouth for one expression."""
    eyes, brows, mouth = {
        "neutral": ("open", "soft", "smile"),
        "happy": ("smile", "soft", "open_smile"),
        "sad": ("sad", "sad", "frown"),
        "angry": ("squint", "angry", "growl"),
        "surprised": ("wide", "high", "o"),
        "blush": ("aside", "sad", "wavy"),
    }[expression]
    _brows(cv, look, brows)
    _eyes(cv, look, eyes)
    _nose(cv, look)
    _cheeks(cv, look, 0.75 if expression == "blush" else 0.4, hatch=expression == "blush")
    _mouth(cv, look, mouth)
    if expression == "angry":
        _anger_mark(cv, look)
    if expression == "surprised":
        _sweat(cv, look)


# ---- the cast ---------------------------------------------------------------------------

RINI = Look(hex_color("#C65A3A"), lashes=True, brow_lift=1.5, mouth=ROSE_DARK)
SARI = Look(hex_color("#2B2233"), skin=WARM_SKIN, lashes=True, mouth=ROSE_DARK)
BIMA = Look(hex_color("#3A2A22"), skin=TAN_SKIN, head=(150, 182, 92, 88))
ZEVAN = Look(hex_color("#3B4A6B"), head=(150, 176, 76, 92))
WATI = Look(hex_color("#4A3636"), skin=WARM_SKIN, lashes=True, mouth=ROSE_DARK)


def _rini(cv, expression):
    look = RINI
    cx = look.cx
    back = shapes.union(shapes.ellipse(cx, 170, 104, 110), shapes.rrect(cx - 104, 160, cx + 104, 350, 50))
    outlined(cv, back, _shaded(darken(look.hair, 0.12), 80, 350), width=LINE)
    _torso(cv, ROSE)
    for pts in ([(150, 330), (110, 316), (104, 350)], [(150, 330), (190, 316), (196, 350)]):
        outlined(cv, shapes.polygon(pts).grow(4.0), WHITE, width=3.0)
    for y in (360, 388):
        cv.fill(shapes.circle(150, y, 4.5), WHITE)
    _neck(cv, look)
    _head(cv, look)
    hairline = [(0, 0), (300, 0), (300, 262), (244, 262), (238, 172), (226, 140), (204, 124),
                (180, 132), (156, 146), (128, 156), (104, 162), (84, 172), (72, 196), (64, 262),
                (0, 262)]
    side_l = shapes.polygon([(60, 150), (50, 268), (80, 246), (82, 176)]).grow(3.0)
    side_r = shapes.polygon([(240, 150), (250, 268), (220, 246), (218, 176)]).grow(3.0)
    hair = (shapes.ellipse(cx, 150, 94, 98) & shapes.polygon(hairline)) | side_l | side_r
    outlined(cv, hair, _shaded(look.hair, 60, 260), width=LINE)
    _hair_shine(cv, look, 72)
    x, y = 214, 86
    wings = (shapes.polygon([(x, y), (x - 26, y - 18), (x - 26, y + 16)]).grow(5.0)
             | shapes.polygon([(x, y), (x + 26, y - 18), (x + 26, y + 16)]).grow(5.0)).rotate(25, x, y)
    outlined(cv, wings, _shaded(ROSE, y - 24, y + 24), width=LINE)
    outlined(cv, shapes.circle(x, y, 8), ROSE_LIGHT, width=3.5)
    face(cv, look, expression)


def _glasses(cv, look, cat_eye=False, color=PLUM):
    ey = look.eye_y
    for side in (-1, 1):
        ex = look.cx + side * look.eye_dx
        if cat_eye:
            lens = shapes.rrect(ex - 21, ey - 17, ex + 21, ey + 17, 14)
            wing = shapes.polygon([(ex + side * 16, ey - 18), (ex + side * 30, ey - 26),
                                   (ex + side * 22, ey - 8)])
            cv.fill(lens, with_alpha(WHITE, 0.18))
            cv.fill(lens.ring(4.5) | wing, color)
        else:
            lens = shapes.circle(ex, ey, 21)
            cv.fill(lens, with_alpha(WHITE, 0.18))
            cv.fill(lens.ring(4.5), color)
        cv.fill(shapes.line(ex - 10, ey - 10, ex - 3, ey - 14, 3.0), with_alpha(WHITE, 0.7))
    cv.fill(shapes.stroke(shapes.arc_points(look.cx, ey - 2, 12, 6, 200, 340, 8), 4.0), color)


def _sari(cv, expression):
    look = SARI
    cx = look.cx
    back = shapes.rrect(cx - 100, 90, cx + 100, 272, 60)
    outlined(cv, back, _shaded(darken(look.hair, 0.1), 90, 272), width=LINE)
    _torso(cv, WHITE)
    cardigan_l = shapes.polygon([(36, 330), (128, 316), (146, 400), (36, 400)])
    cardigan_r = shapes.polygon([(264, 330), (172, 316), (154, 400), (264, 400)])
    body = shapes.rrect(36, 318, 264, 470, 70)
    for side in (cardigan_l, cardigan_r):
        outlined(cv, side.grow(3.0) & body, _shaded(MINT, 318, 400), width=LINE)
    for y in (352, 378):
        cv.fill(shapes.circle(136, y, 4.0), MINT_DARK)
    _neck(cv, look)
    _head(cv, look)
    bangs = [(0, 0), (300, 0), (300, 268), (250, 268), (242, 150), (62, 150), (58, 268), (0, 268)]
    hair = shapes.ellipse(cx, 162, 96, 104) & shapes.polygon(bangs)
    fringe = shapes.rrect(cx - 84, 80, cx + 84, 150, 30)
    outlined(cv, hair | fringe, _shaded(look.hair, 60, 268), width=LINE)
    _hair_shine(cv, look, 66)
    clip = shapes.rrect(88, 128, 118, 138, 4).rotate(-20, 103, 133)
    outlined(cv, clip, GOLD, width=3.0)
    face(cv, look, expression)
    _glasses(cv, look)


def _bima(cv, expression):
    look = BIMA
    jersey = CORAL
    _torso(cv, jersey, wide=14)
    cv.fill(shapes.rrect(22, 330, 56, 470, 16), darken(jersey, 0.12))
    cv.fill(shapes.rrect(244, 330, 278, 470, 16), darken(jersey, 0.12))
    v = shapes.polygon([(118, 318), (182, 318), (150, 352)])
    outlined(cv, v, WHITE, width=3.0)
    num = shapes.stroke([(136, 366), (162, 366), (146, 396)], 7.0)
    cv.fill(num.grow(2.5), PLUM)
    cv.fill(num, WHITE)
    _neck(cv, look)
    _head(cv, look)
    cx = look.cx
    spikes = [(0, 0), (300, 0), (300, 170), (246, 170), (236, 118)]
    for i in range(9):
        x = 232 - i * 21
        spikes += [(x - 10, 92 + (i % 2) * 6), (x - 20, 120)]
    spikes += [(54, 170), (0, 170)]
    hair = shapes.ellipse(cx, 150, 100, 92) & shapes.polygon(spikes)
    outlined(cv, hair, _shaded(look.hair, 60, 170), width=LINE)
    _hair_shine(cv, look, 60)
    band = shapes.rrect(cx - 96, 110, cx + 96, 128, 8) & shapes.ellipse(cx, 150, 102, 96)
    outlined(cv, band, MINT, width=3.0)
    face(cv, look, expression)


def _zevan(cv, expression):
    look = ZEVAN
    cx = look.cx
    _torso(cv, WHITE)
    dark = hex_color("#2E2436")
    body = shapes.rrect(36, 318, 264, 470, 70)
    left = shapes.polygon([(36, 330), (126, 318), (138, 400), (36, 400)])
    right = shapes.polygon([(264, 330), (174, 318), (162, 400), (264, 400)])
    for side in (left, right):
        outlined(cv, side.grow(3.0) & body, _shaded(dark, 318, 400), width=LINE)
    for pts in ([(126, 318), (100, 330), (132, 372)], [(174, 318), (200, 330), (168, 372)]):
        outlined(cv, shapes.polygon(pts), lighten(dark, 0.2), width=3.0)
    cv.fill(shapes.line(214, 350, 214, 396, 3.0), with_alpha(WHITE, 0.5))
    _neck(cv, look)
    _head(cv, look)
    swoop = [(0, 0), (300, 0), (300, 190), (240, 190), (232, 134), (150, 116), (96, 160),
             (80, 206), (60, 150), (0, 150)]
    hair = shapes.ellipse(cx, 150, 94, 100) & shapes.polygon(swoop)
    lock = shapes.polygon([(150, 110), (100, 150), (86, 214), (122, 150), (170, 128)]).grow(3.0)
    outlined(cv, hair | lock, _shaded(look.hair, 50, 210), width=LINE)
    _hair_shine(cv, look, 62)
    ear = look.cx + look.rx - 4
    outlined(cv, shapes.circle(ear, look.cy + 26, 4.5), lighten(SKY, 0.5), width=2.0)
    face(cv, look, expression)


def _wati(cv, expression):
    look = WATI
    cx = look.cx
    bun = shapes.circle(cx, 70, 42)
    outlined(cv, bun, _shaded(look.hair, 30, 110), width=LINE)
    blouse = LAVENDER
    body = _torso(cv, blouse)
    for i in range(18):
        x = 50 + (i * 37) % 210
        y = 340 + (i * 23) % 70
        cv.fill(shapes.circle(x, y, 6) & body, with_alpha(PLUM_SOFT, 0.35))
        cv.fill(shapes.circle(x, y, 2.5) & body, with_alpha(GOLD, 0.8))
    for pts in ([(150, 332), (116, 318), (112, 346)], [(150, 332), (184, 318), (188, 346)]):
        outlined(cv, shapes.polygon(pts).grow(3.0), CREAM, width=3.0)
    outlined(cv, shapes.star(150, 352, 11, 5), GOLD, outline=GOLD_DARK, width=2.5)
    _neck(cv, look)
    _head(cv, look)
    parted = [(0, 0), (300, 0), (300, 176), (236, 176), (222, 122), (156, 100), (150, 112),
              (142, 100), (78, 122), (64, 176), (0, 176)]
    hair = shapes.ellipse(cx, 152, 94, 96) & shapes.polygon(parted)
    outlined(cv, hair, _shaded(look.hair, 60, 176), width=LINE)
    streak = shapes.stroke(shapes.arc_points(cx + 40, 150, 50, 70, 240, 290, 8), 8.0) & hair
    cv.fill(streak, with_alpha(WHITE, 0.55))
    face(cv, look, expression)
    _glasses(cv, look, cat_eye=True, color=ROSE_DARK)


MAMA = Look(hex_color("#3A2A22"), skin=WARM_SKIN, head=(150, 180, 80, 88), lashes=True, mouth=ROSE_DARK)
AYAH_RINI = Look(hex_color("#2B2428"), head=(150, 178, 86, 94))
IBU_RINI = Look(hex_color("#A9553A"), skin=LIGHT_SKIN, head=(150, 180, 80, 90), lashes=True,
                mouth=ROSE_DARK)
TANTE_RINI = Look(hex_color("#5A2E2A"), head=(150, 180, 84, 90), lashes=True, brow_lift=2.0,
                  mouth=ROSE_DARK)


def _hijab(cv, look, color, trim):
    """A headscarf that frames the face and falls over the shoulders, ears covered."""
    cx, cy = look.cx, look.cy
    cloth = shapes.union(shapes.ellipse(cx, cy - 6, look.rx + 26, look.ry + 30),
                         shapes.polygon([(cx - look.rx - 24, cy), (cx + look.rx + 24, cy),
                                         (cx + 118, 372), (cx - 118, 372)]))
    outlined(cv, cloth, _shaded(color, cy - look.ry - 30, 372), width=LINE)
    outlined(cv, shapes.ellipse(cx, cy + 4, look.rx - 2, look.ry - 4), look.skin, width=LINE)
    opening = shapes.ellipse(cx, cy + 12, look.rx - 8, look.ry - 6)
    frame = (shapes.ellipse(cx, cy - 2, look.rx + 6, look.ry + 10) - opening)
    outlined(cv, frame, _shaded(lighten(color, 0.06), cy - look.ry, cy + look.ry), width=3.0)
    cv.fill(shapes.stroke(shapes.arc_points(cx, cy + 12, look.rx - 2, look.ry, 200, 340, 14), 3.0),
            with_alpha(trim, 0.9))


def _mama(cv, expression):
    """Raka's mum: a dotted housedress and a rose headscarf; the voice from the kitchen."""
    look = MAMA
    body = _torso(cv, MINT)
    for i in range(22):
        x = 44 + (i * 41) % 216
        y = 334 + (i * 29) % 64
        cv.fill(shapes.circle(x, y, 5) & body, with_alpha(WHITE, 0.55))
    _neck(cv, look)
    _hijab(cv, look, ROSE, GOLD)
    face(cv, look, expression)
    spoon = shapes.rrect(226, 300, 236, 392, 4) | shapes.ellipse(231, 296, 14, 20)
    outlined(cv, spoon, WOOD_SPOON, width=3.0)


def _ayah_rini(cv, expression):
    """Rini's dad: short hair, a batik shirt and the moustache he is proud of."""
    look = AYAH_RINI
    cx = look.cx
    body = _torso(cv, hex_color("#5B6FB5"), wide=10)
    for i in range(10):
        x = 40 + (i * 53) % 220
        y = 336 + (i * 31) % 60
        motif = shapes.circle(x, y, 11).ring(3.0) | shapes.circle(x, y, 3.5)
        cv.fill(motif & body, with_alpha(GOLD_LIGHT_CAST, 0.8))
    for pts in ([(150, 334), (112, 318), (116, 350)], [(150, 334), (188, 318), (184, 350)]):
        outlined(cv, shapes.polygon(pts).grow(3.0), hex_color("#3E4E8C"), width=3.0)
    _neck(cv, look)
    _head(cv, look)
    crop = [(0, 0), (300, 0), (300, 160), (240, 160), (232, 124), (150, 108), (68, 124),
            (60, 160), (0, 160)]
    hair = shapes.ellipse(cx, 160, 92, 100) & shapes.polygon(crop)
    outlined(cv, hair, _shaded(look.hair, 60, 160), width=LINE)
    grey = shapes.rect(56, 130, 80, 168) | shapes.rect(220, 130, 244, 168)
    cv.fill(grey & hair, with_alpha(WHITE, 0.45))
    face(cv, look, expression)
    my = look.cy + 40
    stache = shapes.union(shapes.ellipse(cx - 20, my, 24, 10).rotate(-12, cx - 20, my),
                          shapes.ellipse(cx + 20, my, 24, 10).rotate(12, cx + 20, my))
    outlined(cv, stache, _shaded(look.hair, my - 10, my + 10), width=3.0)
    cv.fill(shapes.stroke([(cx - 40, my + 2), (cx - 48, my - 4)], 5.0), look.hair)
    cv.fill(shapes.stroke([(cx + 40, my + 2), (cx + 48, my - 4)], 5.0), look.hair)


def _tante_rini(cv, expression):
    """Rini's aunt: a big permed hairdo, gold earrings and a loud kebaya."""
    look = TANTE_RINI
    cx = look.cx
    puff = shapes.union(shapes.ellipse(cx, 128, 122, 96), shapes.circle(cx - 96, 176, 44),
                        shapes.circle(cx + 96, 176, 44))
    outlined(cv, puff, _shaded(look.hair, 30, 220), width=LINE)
    body = _torso(cv, CORAL)
    for i in range(16):
        x = 46 + (i * 37) % 208
        y = 336 + (i * 23) % 62
        cv.fill(shapes.star(x, y, 9, 4) & body, with_alpha(GOLD_LIGHT_CAST, 0.75))
    outlined(cv, shapes.polygon([(110, 318), (150, 372), (190, 318)]).grow(3.0), ROSE_DARK, width=3.0)
    _neck(cv, look)
    _head(cv, look)
    fringe = shapes.ellipse(cx, 150, 96, 96) & shapes.rect(0, 0, 300, 128)
    outlined(cv, fringe, _shaded(look.hair, 60, 128), width=LINE)
    for k in range(5):
        cv.fill(shapes.circle(cx - 64 + k * 32, 126, 16), _shaded(look.hair, 110, 142))
    _hair_shine(cv, look, 52)
    for side in (-1, 1):
        ex = cx + side * (look.rx - 2)
        outlined(cv, shapes.circle(ex, look.cy + 34, 9), GOLD, outline=GOLD_DARK, width=2.5)
    face(cv, look, expression)


def _ibu_rini(cv, expression):
    """Rini's mum: the teacher of the house; Rini's auburn hair in a bun, an apron over her
    blouse after an afternoon of cooking, reading glasses pushed up into her hair."""
    look = IBU_RINI
    cx = look.cx
    outlined(cv, shapes.circle(cx + 6, 62, 40), _shaded(darken(look.hair, 0.08), 22, 102), width=LINE)
    body = _torso(cv, LAVENDER)
    apron = shapes.polygon([(92, 326), (208, 326), (226, 400), (74, 400)]) & body
    outlined(cv, apron, _shaded(CREAM, 326, 400), width=3.0)
    for x in (100, 200):
        cv.fill(shapes.stroke([(x, 328), (150 + (x - 150) * 0.5, 282)], 5.0), darken(CREAM, 0.18))
    outlined(cv, shapes.rrect(128, 356, 172, 386, 8), lighten(ROSE_LIGHT, 0.25), outline=ROSE_DARK, width=2.5)
    _neck(cv, look)
    _head(cv, look)
    hairline = [(0, 0), (300, 0), (300, 230), (236, 230), (230, 160), (196, 120), (150, 114),
                (104, 120), (70, 160), (64, 230), (0, 230)]
    hair = shapes.ellipse(cx, 160, 92, 98) & shapes.polygon(hairline)
    outlined(cv, hair, _shaded(look.hair, 60, 230), width=LINE)
    _hair_shine(cv, look, 70)
    for side in (-1, 1):  # the glasses, resting in her hair
        gx = cx + side * 26
        cv.fill(shapes.circle(gx, 96, 15).ring(3.5), PLUM_SOFT)
    cv.fill(shapes.stroke([(cx - 12, 96), (cx + 12, 96)], 3.0), PLUM_SOFT)
    face(cv, look, expression)


WOOD_SPOON = hex_color("#C98F63")
GOLD_LIGHT_CAST = hex_color("#FFEB9C")

CAST = {"rini": _rini, "sari": _sari, "bima": _bima, "zevan": _zevan, "wati": _wati,
        "mama": _mama, "ayah_rini": _ayah_rini, "tante_rini": _tante_rini,
        "ibu_rini": _ibu_rini}


def _register(name, draw, expression):
    @sprite(f"characters/{name}/{expression}")
    def bust():
        cv = Canvas(W, H)
        _ground_shadow(cv)
        draw(cv, expression)
        return cv

    return bust


for _name, _draw in CAST.items():
    for _expression in EXPRESSIONS:
        _register(_name, _draw, _expression)


def _sumo(cv, sleeping):
    """Sumo, Rini's fat orange cat: all belly, with a look of deep contempt (or asleep)."""
    fur, shade = hex_color("#F2A65A"), hex_color("#D9823A")
    cx = 150
    tail = shapes.stroke([(236, 370), (276, 330), (270, 280), (250, 262)], 22.0)
    outlined(cv, tail, _shaded(fur, 260, 380), width=LINE)
    body = shapes.ellipse(cx, 320, 112, 80)
    outlined(cv, body, _shaded(fur, 240, 400), width=LINE)
    cv.fill(shapes.ellipse(cx, 338, 64, 50), with_alpha(CREAM, 0.9))
    head = shapes.ellipse(cx, 206, 84, 70)
    ears = (shapes.polygon([(84, 176), (96, 108), (134, 152)]) | shapes.polygon([(216, 176), (204, 108), (166, 152)]))
    outlined(cv, ears, _shaded(fur, 100, 180), width=LINE)
    cv.fill(shapes.polygon([(98, 166), (104, 128), (124, 154)]) | shapes.polygon([(202, 166), (196, 128), (176, 154)]),
            ROSE_LIGHT)
    outlined(cv, head, _shaded(fur, 136, 276), width=LINE)
    for k in range(3):  # forehead stripes
        cv.fill(shapes.stroke([(cx - 18 + k * 18, 142), (cx - 14 + k * 14, 168)], 6.0), shade)
    for y in (300, 330):
        for side in (-1, 1):
            cv.fill(shapes.stroke([(cx + side * 110, y), (cx + side * 84, y + 8)], 7.0) & body, shade)
    ey = 204
    for side in (-1, 1):
        ex = cx + side * 32
        if sleeping:
            cv.fill(shapes.stroke(shapes.arc_points(ex, ey - 4, 14, 8, 20, 160, 10), 5.0), PLUM)
        else:  # half-closed, unimpressed
            cv.fill(shapes.ellipse(ex, ey, 14, 12) - shapes.rect(ex - 16, ey - 14, ex + 16, ey - 2), hex_color("#7FBF4F"))
            cv.fill(shapes.rect(ex - 15, ey - 3, ex + 15, ey + 1), PLUM)
            cv.fill(shapes.ellipse(ex, ey + 4, 3, 6), PLUM)
    cv.fill(shapes.polygon([(cx - 8, 226), (cx + 8, 226), (cx, 234)]), ROSE)
    cv.fill(shapes.stroke([(cx - 14, 244), (cx, 238), (cx + 14, 244)], 3.5), PLUM)
    for side in (-1, 1):
        for k in (-1, 0, 1):
            cv.fill(shapes.line(cx + side * 30, 236 + k * 6, cx + side * 78, 230 + k * 12, 2.0), with_alpha(PLUM, 0.7))
    if sleeping:
        for i, (zx, zy, s) in enumerate(((228, 150, 14), (250, 118, 18), (276, 80, 22))):
            z = shapes.stroke([(zx, zy), (zx + s, zy), (zx, zy + s), (zx + s, zy + s)], 4.0)
            cv.fill(z, with_alpha(PLUM_SOFT, 0.9))


for _mood, _sleeping in (("neutral", False), ("sleep", True)):
    def _draw_sumo(sleeping=_sleeping):
        cv = Canvas(W, H)
        _ground_shadow(cv)
        _sumo(cv, sleeping)
        return cv

    sprite(f"characters/sumo/{_mood}")(_draw_sumo)
