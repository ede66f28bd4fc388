"""The player character: a body per expression and the twelve wardrobe parts.

Every sprite is drawn in the coordinates of the 300x460 figure canvas and cut
to its layer's rectangle (docs/art.md, "The player character"), so any choice
of any part sits on the body without moving it:

    player/<expression>            body with a face, the whole canvas
    Textures/<part>/<n>_<what>     one choice of a part, its layer's rectangle

The rectangles below are the art contract; content/templates/wardrobe/
PlayerFigure.json places the part objects at exactly these anchors.
"""

from artlib import SPRITES, shapes
from artlib.canvas import Canvas, vgradient
from artlib.palette import (
    CREAM, GOLD, GOLD_DARK, PLUM, ROSE, ROSE_DARK, ROSE_LIGHT, SKIN, SKIN_SHADE, WHITE,
    darken, hex_color, lighten, mix, with_alpha,
)
from artlib.style import outlined

W, H = 300, 460
LINE = 4.0
HEAD = (150, 150, 66, 74)  # centre x, centre y, radius x, radius y
EYE_Y = 162
EYE_DX = 27

# Layer rectangles: x, y, width, height in canvas pixels.
BODY = (0, 0, W, H)
OUTFIT = (30, 236, 240, 224)
JACKET = (20, 230, 260, 230)
HAIR = (60, 30, 180, 270)

EXPRESSIONS = ["neutral", "smile", "sad", "surprised", "blush"]


class Layer:
    """A canvas for one layer rectangle that takes figure coordinates."""

    def __init__(self, rect):
        self.x0, self.y0, w, h = rect
        self.cv = Canvas(w, h)
        self.w, self.h = w, h

    def fill(self, shape, paint, opacity=1.0, soft=1.0):
        x0, y0 = self.x0, self.y0
        if callable(paint):
            inner = paint
            paint = lambda x, y: inner(x + x0, y + y0)  # noqa: E731
        self.cv.fill(shape.shift(-x0, -y0), paint, opacity, soft)

    def shadow(self, shape, dx=0.0, dy=4.0, blur=8.0, color=with_alpha(PLUM, 0.25)):
        self.fill(shape.shift(dx, dy).grow(blur * 0.25), color, soft=blur)


def _shaded(color, y0, y1, light=0.16, dark=0.1):
    return vgradient(y0, y1, [(0.0, lighten(color, light)), (1.0, darken(color, dark))])


def _clip_to(rect):
    x, y, w, h = rect
    return shapes.rect(x + 1, y + 1, x + w - 1, y + h - 1)


# --- body -------------------------------------------------------------------

TORSO = shapes.rrect(44, 252, 256, 640, 84)


def _face(cv, expression):
    cx, cy = HEAD[0], HEAD[1]
    # Cheeks first, under the features.
    blush = 0.75 if expression == "blush" else 0.35
    for side in (-1, 1):
        cv.fill(shapes.ellipse(cx + side * 40, cy + 36, 13, 7), with_alpha(ROSE, blush), soft=4.0)
    if expression == "blush":
        for side in (-1, 1):
            for k in (-6, 0, 6):
                x = cx + side * 40 + k
                cv.fill(shapes.line(x - 2, cy + 40, x + 2, cy + 32, 2.0), with_alpha(ROSE_DARK, 0.7))
    # Brows.
    for side in (-1, 1):
        bx = cx + side * EYE_DX
        if expression == "sad":
            inner, outer = 128, 136
        elif expression == "surprised":
            inner, outer = 124, 124
        else:
            inner, outer = 134, 133
        pts = [(bx - side * 11, inner), (bx, min(inner, outer) - 3), (bx + side * 11, outer)]
        cv.fill(shapes.stroke(pts, 4.0), darken(PLUM, 0.1))
    # Eyes.
    for side in (-1, 1):
        ex = cx + side * EYE_DX
        if expression in ("smile", "blush"):
            arc = shapes.arc_points(ex, EYE_Y + 4, 10, 9, 200, 340, 12)
            cv.fill(shapes.stroke(arc, 4.5), PLUM)
            cv.fill(shapes.line(ex + side * 9, EYE_Y - 1, ex + side * 14, EYE_Y - 6, 3.0), PLUM)
            continue
        ry = 13 if expression == "surprised" else 11
        rx = 9 if expression == "surprised" else 8
        cv.fill(shapes.ellipse(ex, EYE_Y, rx, ry), PLUM)
        cv.fill(shapes.circle(ex - 2.5, EYE_Y - 4, 3.6), WHITE)
        cv.fill(shapes.circle(ex + 3, EYE_Y + 4, 1.8), with_alpha(WHITE, 0.8))
        top = EYE_Y - ry
        cv.fill(shapes.line(ex + side * (rx - 1), top + 4, ex + side * (rx + 6), top - 1, 3.0), PLUM)
        if expression == "sad":
            lid = shapes.ellipse(ex, EYE_Y - ry + 1, rx + 2, 5) & shapes.rect(0, 0, W, EYE_Y - ry + 4)
            cv.fill(lid, SKIN)
            cv.fill(shapes.circle(ex + side * 4, EYE_Y + ry + 6, 3.5), with_alpha(hex_color("#9ED8F5"), 0.9))
    # Nose.
    cv.fill(shapes.stroke([(cx - 1, cy + 24), (cx + 2, cy + 29), (cx - 2, cy + 31)], 2.8),
            with_alpha(darken(SKIN_SHADE, 0.05), 0.9))
    # Mouth.
    my = cy + 44
    if expression == "smile":
        smile = shapes.polygon(shapes.arc_points(cx, my - 3, 13, 11, 0, 180, 16))
        outlined(cv, smile, ROSE_DARK, width=2.5)
        cv.fill(shapes.ellipse(cx, my + 5, 6, 3) & smile, ROSE_LIGHT)
    elif expression == "sad":
        cv.fill(shapes.stroke(shapes.arc_points(cx, my + 6, 10, 6, 200, 340, 12), 3.6), PLUM)
    elif expression == "surprised":
        outlined(cv, shapes.ellipse(cx, my + 1, 6, 8), ROSE_DARK, width=2.5)
    elif expression == "blush":
        cv.fill(shapes.stroke(shapes.arc_points(cx, my - 4, 7, 6, 20, 160, 10), 3.4), ROSE_DARK)
    else:
        cv.fill(shapes.stroke(shapes.arc_points(cx, my - 5, 10, 6, 25, 155, 12), 3.6), ROSE_DARK)


def draw_body(expression):
    cv = Canvas(W, H)
    cv.fill(shapes.ellipse(150, 456, 130, 10), with_alpha(PLUM, 0.18), soft=8.0)
    torso = TORSO & shapes.rect(0, 0, W, H + 20)
    outlined(cv, torso, _shaded(SKIN, 250, 460, 0.05, 0.06), width=LINE)
    camisole = torso & shapes.rect(0, 300, W, H + 20)
    cv.fill(camisole, _shaded(CREAM, 300, 460))
    neck = shapes.rrect(128, 196, 172, 272, 18)
    outlined(cv, neck, SKIN, width=LINE)
    cv.fill(shapes.ellipse(150, 212, 24, 12) & neck, SKIN_SHADE)
    cx, cy, rx, ry = HEAD
    ears = shapes.circle(cx - rx + 2, cy + 10, 13) | shapes.circle(cx + rx - 2, cy + 10, 13)
    outlined(cv, ears, SKIN, width=LINE)
    for side in (-1, 1):
        cv.fill(shapes.circle(cx + side * (rx - 3), cy + 10, 6), with_alpha(SKIN_SHADE, 0.8))
    outlined(cv, shapes.ellipse(cx, cy, rx, ry), SKIN, width=LINE)
    _face(cv, expression)
    return cv


# --- hair -------------------------------------------------------------------

FACE_WINDOW = shapes.ellipse(150, 178, 57, 72)
CAP = shapes.ellipse(150, 136, 80, 84)


def _bangs(kind):
    if kind == "straight":
        pts = [(60, 30), (240, 30), (240, 120), (214, 128), (200, 136), (180, 130), (166, 138),
               (150, 131), (134, 138), (120, 130), (100, 136), (86, 128), (60, 120)]
    elif kind == "swept":
        pts = [(60, 30), (240, 30), (240, 112), (218, 140), (196, 122), (174, 126), (150, 112),
               (126, 112), (102, 126), (84, 120), (60, 112)]
    elif kind == "spiky":
        pts = [(60, 30), (240, 30), (240, 118), (220, 134), (206, 114), (190, 132), (176, 110),
               (160, 130), (146, 108), (130, 128), (116, 108), (100, 130), (88, 112), (60, 120)]
    elif kind == "parted":
        pts = [(60, 30), (240, 30), (240, 150), (214, 150), (204, 118), (182, 100), (156, 92),
               (146, 96), (120, 104), (98, 120), (86, 150), (60, 150)]
    else:  # "band": pulled back under a headband
        pts = [(60, 30), (240, 30), (240, 118), (210, 104), (150, 96), (90, 104), (60, 118)]
    return CAP & shapes.polygon(pts)


def _sides(length, width=26):
    """Hair falling beside the face down to `length` (y), left and right."""
    if length <= 0:
        return None
    left = shapes.rrect(150 - 84, 110, 150 - 84 + width + 30, length, 22)
    right = shapes.rrect(150 + 84 - width - 30, 110, 150 + 84, length, 22)
    return (left | right) - FACE_WINDOW


def _hair_shape(bangs, length, extras=()):
    shape = (CAP - FACE_WINDOW) | _bangs(bangs)
    sides = _sides(length)
    if sides is not None:
        shape = shape | sides
    for extra in extras:
        shape = shape | extra
    return shape & _clip_to(HAIR)


def _braid(x0, y0, x1, y1, r, n):
    out = None
    for i in range(n):
        t = i / float(n - 1)
        s = shapes.ellipse(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, r, r * 0.8)
        out = s if out is None else out | s
    return out


def _draw_hair(color, bangs, length, extras=(), behind=(), details=None):
    cv = Layer(HAIR)
    paint = _shaded(color, 50, 300)
    for piece in behind:
        outlined(cv, piece & _clip_to(HAIR), _shaded(darken(color, 0.1), 50, 300), width=LINE)
    hair = _hair_shape(bangs, length, extras)
    cv.shadow(hair, dy=3.0, blur=6.0)
    outlined(cv, hair, paint, width=LINE)
    shine = shapes.stroke(shapes.arc_points(146, 140, 62, 64, 212, 262, 12), 7.0)
    cv.fill(shine & hair.grow(-4.0), with_alpha(WHITE, 0.3))
    if details:
        details(cv, hair)
    return cv.cv


def _with_band(color):
    def details(cv, hair):
        band = shapes.stroke(shapes.arc_points(150, 150, 76, 66, 196, 344, 24), 12.0)
        outlined(cv, band, _shaded(color, 80, 130), width=3.0)
    return details


def _clip(color):
    def details(cv, hair):
        clip = shapes.rrect(180, 104, 212, 116, 5).rotate(-24, 196, 110)
        outlined(cv, clip, color, width=3.0)
        cv.fill(shapes.circle(190, 112, 2.5), WHITE)
    return details


def _bows(color, points):
    def details(cv, hair):
        for x, y in points:
            wings = (shapes.polygon([(x, y), (x - 16, y - 11), (x - 16, y + 10)]).grow(3.0)
                     | shapes.polygon([(x, y), (x + 16, y - 11), (x + 16, y + 10)]).grow(3.0))
            outlined(cv, wings, _shaded(color, y - 14, y + 14), width=3.0)
            outlined(cv, shapes.circle(x, y, 5), lighten(color, 0.3), width=2.5)
    return details


def _ties(color, points, r=7):
    def details(cv, hair):
        for x, y in points:
            outlined(cv, shapes.ellipse(x, y, r + 3, r - 1), color, width=3.0)
    return details


def _dots(color):
    def details(cv, hair):
        for x, y in ((110, 70), (150, 60), (190, 70), (128, 96), (172, 96), (92, 100), (208, 100)):
            cv.fill(shapes.circle(x, y, 5) & hair.grow(-3.0), color)
    return details


def _combine(*parts):
    def details(cv, hair):
        for p in parts:
            p(cv, hair)
    return details


PONY_RIGHT = shapes.stroke([(212, 104), (230, 150), (228, 210), (218, 262)], 30.0)
HIGH_PONY = shapes.stroke([(176, 64), (208, 72), (222, 120), (218, 200)], 28.0)
BUNS = shapes.circle(98, 72, 26) | shapes.circle(202, 72, 26)
TOP_BUN = shapes.circle(150, 58, 27)
MESSY_BUN = shapes.circle(150, 60, 25) | shapes.circle(132, 52, 13) | shapes.circle(170, 50, 12)
TWIN_TAILS = (shapes.stroke([(80, 124), (68, 170), (70, 228), (84, 282)], 22.0)
              | shapes.stroke([(220, 124), (232, 170), (230, 228), (216, 282)], 22.0))
SIDE_PONY = shapes.stroke([(90, 180), (78, 230), (84, 284)], 30.0)

HAIR_CHOICES = {
    "YouHair": [
        ("bob", "#3B2C4A", dict(bangs="straight", length=236)),
        ("ponytail", "#B5562F", dict(bangs="swept", length=188, behind=[PONY_RIGHT],
                                     details=_ties(ROSE, [(214, 112)]))),
        ("waves", "#E8B04A", dict(bangs="parted", length=296,
                                  extras=[shapes.circle(82, 284, 16), shapes.circle(218, 284, 16)])),
        ("pixie", "#F08AA8", dict(bangs="spiky", length=172)),
    ],
    "YouHairJersey": [
        ("headband", "#2E3A5C", dict(bangs="band", length=200, details=_with_band(WHITE))),
        ("high_pony", "#8C3B2E", dict(bangs="band", length=180, behind=[HIGH_PONY],
                                      details=_combine(_with_band(hex_color("#E8404A")),
                                                       _ties(GOLD, [(190, 66)])))),
        ("space_buns", "#F08AA8", dict(bangs="swept", length=186, extras=[BUNS],
                                       details=_ties(hex_color("#3FD2F2"), [(112, 92), (188, 92)], 6))),
        ("braid", "#6B4430", dict(bangs="straight", length=196,
                                  extras=[_braid(210, 190, 214, 290, 15, 6)],
                                  details=_ties(hex_color("#5FD6B5"), [(214, 290)], 6))),
    ],
    "YouHairHome": [
        ("top_bun", "#6B4430", dict(bangs="parted", length=176, extras=[TOP_BUN],
                                    details=_ties(hex_color("#FF8A6B"), [(150, 82)], 8))),
        ("messy_bun", "#9A7AD0", dict(bangs="swept", length=190, extras=[MESSY_BUN],
                                      details=_ties(hex_color("#FFC93C"), [(150, 84)], 8))),
        ("side_pony", "#D9702E", dict(bangs="parted", length=170, extras=[SIDE_PONY],
                                      details=_ties(hex_color("#FF6F91"), [(88, 190)], 9))),
        ("bandana", "#3B2C4A", dict(bangs="band", length=214,
                                    details=_combine(_with_band(hex_color("#5FD6B5")),
                                                     _dots(WHITE)))),
    ],
    "YouHairSchool": [
        ("neat_bob", "#2B2233", dict(bangs="straight", length=222, details=_clip(GOLD))),
        ("twin_tails", "#B04A3A", dict(bangs="straight", length=150, extras=[TWIN_TAILS],
                                       details=_bows(ROSE, [(80, 126), (220, 126)]))),
        ("long_straight", "#A89BA6", dict(bangs="band", length=296,
                                          details=_with_band(hex_color("#2F3B66")))),
        ("twin_braids", "#4A3A2A", dict(bangs="parted", length=170,
                                        extras=[_braid(88, 190, 84, 290, 14, 6),
                                                _braid(212, 190, 216, 290, 14, 6)],
                                        details=_ties(hex_color("#2F3B66"), [(84, 290), (216, 290)], 6))),
    ],
}

# --- outfits ----------------------------------------------------------------

SHIRT = shapes.rrect(40, 248, 260, 640, 86)


def _neck_hole(kind):
    if kind == "v":
        return shapes.polygon([(126, 240), (174, 240), (150, 292)])
    if kind == "collar":
        return shapes.polygon([(130, 240), (170, 240), (150, 270)])
    return shapes.ellipse(150, 246, 28, 18)


def _digit_strokes(ch, x, y, w, h):
    """Blocky stroke digits for jersey numbers."""
    L, R, T, M, B = x, x + w, y, y + h / 2.0, y + h
    table = {
        "0": [[(L, T), (R, T), (R, B), (L, B), (L, T)]],
        "1": [[(L + w * 0.3, T + h * 0.15), (L + w * 0.6, T), (L + w * 0.6, B)]],
        "2": [[(L, T), (R, T), (R, M), (L, M), (L, B), (R, B)]],
        "3": [[(L, T), (R, T), (R, B), (L, B)], [(L + w * 0.3, M), (R, M)]],
        "7": [[(L, T), (R, T), (L + w * 0.35, B)]],
    }
    return [shapes.stroke(path, 8.0) for path in table[ch]]


def _number(cv, text, color, cy=330):
    w, h, gap = 22, 40, 10
    total = len(text) * w + (len(text) - 1) * gap
    x = 150 - total / 2.0
    glyph = None
    for ch in text:
        for s in _digit_strokes(ch, x, cy - h / 2.0, w, h):
            glyph = s if glyph is None else glyph | s
        x += w + gap
    outlined(cv, glyph, color, width=3.0)


def _pattern_stripes(cv, shirt, color, step=22, width=9, start=262):
    for y in range(start, 470, step):
        cv.fill(shapes.rect(0, y, W, y + width) & shirt, color)


def _pattern_dots(cv, shirt, color, step=26, r=5):
    for row, y in enumerate(range(262, 470, step)):
        for x in range(36 + (row % 2) * (step // 2), 270, step):
            cv.fill(shapes.circle(x, y, r) & shirt, color)


def _draw_outfit(color, neck="crew", pattern=None, emblem=None):
    cv = Layer(OUTFIT)
    shirt = (SHIRT - _neck_hole(neck)) & _clip_to(OUTFIT)
    outlined(cv, shirt, _shaded(color, 250, 460), width=LINE)
    if pattern:
        pattern(cv, shirt)
    if emblem:
        emblem(cv, shirt)
    return cv.cv


def _heart_emblem(color):
    return lambda cv, shirt: outlined(cv, shapes.heart(150, 336, 44), color, width=3.0)


def _star_emblem(color):
    return lambda cv, shirt: outlined(cv, shapes.star(150, 334, 26, 11), color, width=3.0)


def _jersey(color, trim, number):
    def pattern(cv, shirt):
        for x0, x1 in ((40, 66), (234, 260)):
            cv.fill(shapes.rect(x0, 250, x1, 470) & shirt, trim)
        cv.fill(_neck_hole("v").grow(6.0) - _neck_hole("v").grow(1.0), trim)
        _number(cv, number, trim)
    return pattern


def _pyjama(piping):
    def emblem(cv, shirt):
        cv.fill(shapes.rect(148, 280, 152, 470) & shirt, with_alpha(PLUM, 0.3))
        for y in (300, 340, 380, 420):
            outlined(cv, shapes.circle(150, y, 5), piping, width=2.0)
        cv.fill((_neck_hole("crew").grow(6.0) - _neck_hole("crew").grow(1.0)) & shirt, piping)
    return emblem


def _school_shirt(tie_color, bow=False):
    def emblem(cv, shirt):
        collar = (shapes.polygon([(150, 270), (122, 246), (116, 280)]).grow(3.0)
                  | shapes.polygon([(150, 270), (178, 246), (184, 280)]).grow(3.0))
        outlined(cv, collar, WHITE, width=3.0)
        for y in (310, 350, 390, 430):
            cv.fill(shapes.circle(150, y, 3.0), with_alpha(PLUM, 0.45))
        if bow:
            wings = (shapes.polygon([(150, 276), (126, 262), (126, 292)]).grow(3.0)
                     | shapes.polygon([(150, 276), (174, 262), (174, 292)]).grow(3.0))
            outlined(cv, wings, _shaded(tie_color, 260, 294), width=3.0)
            outlined(cv, shapes.circle(150, 277, 7), lighten(tie_color, 0.2), width=2.5)
        else:
            tie = shapes.polygon([(142, 272), (158, 272), (164, 380), (150, 398), (136, 380)]).grow(1.5)
            outlined(cv, tie, _shaded(tie_color, 272, 398), width=3.0)
            cv.fill(shapes.rect(130, 320, 170, 326) & tie, with_alpha(WHITE, 0.5))
    return emblem


OUTFIT_CHOICES = {
    "YouOutfit": [
        ("heart_tee", "#FF6F91", dict(emblem=_heart_emblem(WHITE))),
        ("striped_tee", "#5FD6B5", dict(pattern=lambda cv, s: _pattern_stripes(cv, s, with_alpha(WHITE, 0.8)))),
        ("star_sweater", "#7DB8F0", dict(neck="v", emblem=_star_emblem(hex_color("#FFC93C")))),
        ("dotted_blouse", "#C8B5F0", dict(pattern=lambda cv, s: _pattern_dots(cv, s, with_alpha(WHITE, 0.85)))),
    ],
    "YouOutfitJersey": [
        ("jersey_7", "#FF8A6B", dict(neck="v", pattern=_jersey(WHITE, WHITE, "7"))),
        ("jersey_10", "#3FB8E0", dict(neck="v", pattern=_jersey(WHITE, WHITE, "10"))),
        ("jersey_23", "#FFC93C", dict(neck="v", pattern=_jersey(hex_color("#34407A"), hex_color("#34407A"), "23"))),
        ("jersey_1", "#2FA885", dict(neck="v", pattern=_jersey(hex_color("#FFEB9C"), hex_color("#FFEB9C"), "1"))),
    ],
    "YouOutfitHome": [
        ("pyjama_dots", "#C8B5F0", dict(pattern=lambda cv, s: _pattern_dots(cv, s, with_alpha(WHITE, 0.75)),
                                        emblem=_pyjama(WHITE))),
        ("pyjama_stripes", "#A9F0DA", dict(pattern=lambda cv, s: _pattern_stripes(cv, s, with_alpha(hex_color("#2FA885"), 0.35), 18, 6),
                                           emblem=_pyjama(hex_color("#2FA885")))),
        ("peach_tee", "#FFD3BA", dict(emblem=_heart_emblem(hex_color("#FF6F91")))),
        ("star_pyjama", "#34407A", dict(pattern=lambda cv, s: [cv.fill(shapes.star(x, y, 9, 4) & s, hex_color("#FFEB9C"))
                                                               for x, y in ((70, 290), (120, 330), (190, 300), (230, 360), (90, 400), (160, 420), (210, 440), (60, 350))],
                                        emblem=_pyjama(hex_color("#FFEB9C")))),
    ],
    "YouOutfitSchool": [
        ("shirt_plum_tie", "#FFFFFF", dict(neck="collar", emblem=_school_shirt(PLUM))),
        ("shirt_red_bow", "#FFF3DC", dict(neck="collar", emblem=_school_shirt(hex_color("#E8404A"), bow=True))),
        ("shirt_green_tie", "#D6ECFF", dict(neck="collar", emblem=_school_shirt(hex_color("#2FA885")))),
        ("shirt_navy_bow", "#FFFFFF", dict(neck="collar", emblem=_school_shirt(hex_color("#2F3B66"), bow=True))),
    ],
}


# --- jackets ----------------------------------------------------------------

COAT = shapes.rrect(34, 244, 266, 650, 92)
FRONT_GAP = shapes.polygon([(124, 236), (176, 236), (184, 470), (116, 470)])


def _coat_halves(gap=FRONT_GAP):
    return (COAT - gap - shapes.ellipse(150, 244, 34, 20)) & _clip_to(JACKET)


def _lapels(color):
    left = shapes.polygon([(124, 244), (100, 254), (126, 330)]).grow(2.0)
    right = shapes.polygon([(176, 244), (200, 254), (174, 330)]).grow(2.0)
    return left | right, color


def _draw_jacket(color, kind):
    cv = Layer(JACKET)
    c = hex_color(color) if isinstance(color, str) else color
    paint = _shaded(c, 244, 460)
    if kind == "vest":
        gap = shapes.polygon([(118, 236), (182, 236), (150, 330)])
        vest = (shapes.rrect(56, 262, 244, 650, 70) - gap) & _clip_to(JACKET)
        cv.shadow(vest)
        outlined(cv, vest, paint, width=LINE)
        cv.fill((gap.grow(7.0) - gap.grow(1.0)) & vest, darken(c, 0.2))
        for y in range(440, 460, 6):
            cv.fill(shapes.rect(0, y, W, y + 3) & vest, with_alpha(darken(c, 0.3), 0.5))
        for y in range(280, 440, 14):
            for x in range(60, 244, 14):
                cv.fill(shapes.circle(x + (y // 14 % 2) * 7, y, 1.6) & vest, with_alpha(WHITE, 0.25))
        return cv.cv
    if kind == "scarf":
        wrap = shapes.ellipse(150, 254, 56, 24)
        tail = shapes.rrect(170, 256, 200, 380, 10).rotate(-8, 185, 260)
        scarf = (wrap | tail) & _clip_to(JACKET)
        cv.shadow(scarf)
        outlined(cv, scarf, paint, width=LINE)
        for y in range(300, 380, 16):
            cv.fill(shapes.rect(0, y, W, y + 6) & tail, with_alpha(WHITE, 0.5))
        for x in range(172, 202, 7):
            cv.fill(shapes.line(x, 378, x + 2, 392, 3.0).rotate(-8, 185, 260), darken(c, 0.15))
        return cv.cv
    halves = _coat_halves()
    cv.shadow(halves)
    outlined(cv, halves, paint, width=LINE)
    if kind in ("denim", "blazer", "leather"):
        lapels, lc = _lapels(darken(c, 0.15))
        outlined(cv, lapels & COAT, lc, width=3.0)
    if kind == "denim":
        for x in (78, 222):
            pocket = shapes.rrect(x - 18, 330, x + 18, 362, 5)
            cv.fill(pocket.ring(2.5) & halves, with_alpha(WHITE, 0.55))
            cv.fill(shapes.circle(x, 338, 3.0), GOLD_DARK)
        cv.fill(halves.grow(-8.0).ring(2.0) & halves, with_alpha(GOLD, 0.6))
    elif kind == "bomber":
        rib = darken(c, 0.3)
        cv.fill(shapes.rect(0, 440, W, 460) & halves, rib)
        collar = shapes.stroke(shapes.arc_points(150, 246, 40, 18, 180, 360, 16), 12.0)
        outlined(cv, collar & _clip_to(JACKET), rib, width=3.0)
        cv.fill(shapes.rrect(90, 300, 110, 306, 3), GOLD)
    elif kind == "cardigan":
        for y in range(262, 460, 12):
            cv.fill(shapes.rect(0, y, W, y + 3) & halves, with_alpha(darken(c, 0.3), 0.25))
        for y in (300, 340, 380, 420):
            outlined(cv, shapes.circle(118, y, 4.5), lighten(c, 0.4), width=2.0)
    elif kind == "leather":
        cv.fill(shapes.rect(120, 270, 123, 460) & halves, with_alpha(WHITE, 0.6))
        for x, y in ((72, 300), (228, 300)):
            cv.fill(shapes.line(x - 14, y, x + 14, y + 8, 3.0), with_alpha(WHITE, 0.6))
    elif kind == "track":
        for x in (40, 250):
            cv.fill(shapes.rect(x, 250, x + 10, 470) & halves, WHITE)
        cv.fill(shapes.rect(114, 250, 118, 460) & halves, with_alpha(WHITE, 0.8))
        cv.fill(shapes.rect(182, 250, 186, 460) & halves, with_alpha(WHITE, 0.8))
        cv.fill(shapes.rrect(112, 300, 122, 316, 3), GOLD)
    elif kind == "robe":
        belt = shapes.rect(30, 396, 270, 412) & COAT
        outlined(cv, belt, darken(c, 0.2), width=3.0)
        cv.fill(shapes.stroke([(120, 404), (108, 444)], 9.0), darken(c, 0.2))
        collar = (shapes.polygon([(124, 240), (110, 250), (130, 400)]) | shapes.polygon([(176, 240), (190, 250), (170, 400)]))
        cv.fill(collar & halves, lighten(c, 0.35))
    elif kind == "blazer":
        badge = shapes.polygon([(196, 318), (216, 318), (216, 336), (206, 344), (196, 336)])
        outlined(cv, badge, GOLD, width=2.5)
        for y in (380, 410):
            cv.fill(shapes.circle(114, y, 4.0), GOLD)
        cv.fill(shapes.rect(70, 360, 106, 364) & halves, with_alpha(darken(c, 0.3), 0.8))
    elif kind == "fleece":
        for y in range(270, 460, 22):
            for x in range(44, 264, 22):
                cv.fill(shapes.circle(x + (y // 22 % 2) * 11, y, 3.0) & halves, with_alpha(WHITE, 0.3))
        cv.fill(shapes.rect(0, 444, W, 460) & halves, darken(c, 0.2))
    return cv.cv


JACKET_CHOICES = {
    "YouJacket": [
        ("denim_jacket", "#5B82C4", "denim"),
        ("olive_bomber", "#8A9A5B", "bomber"),
        ("pink_cardigan", "#E8849E", "cardigan"),
        ("leather_jacket", "#4A2545", "leather"),
    ],
    "YouJacketJersey": [
        ("navy_track", "#34407A", "track"),
        ("red_track", "#D9434F", "track"),
        ("green_bomber", "#2FA885", "bomber"),
        ("sweatband_scarf", "#FFC93C", "scarf"),
    ],
    "YouJacketHome": [
        ("cream_cardigan", "#F4E6CF", "cardigan"),
        ("lavender_robe", "#B8A3E0", "robe"),
        ("gold_fleece", "#E6B23C", "fleece"),
        ("knit_scarf", "#FF6F91", "scarf"),
    ],
    "YouJacketSchool": [
        ("navy_blazer", "#2F3B66", "blazer"),
        ("maroon_blazer", "#7A2E45", "blazer"),
        ("green_blazer", "#56705E", "blazer"),
        ("grey_vest", "#8C808A", "vest"),
    ],
}


def describe():
    """Rows of the choices table in docs/art.md."""
    rows = []
    for table in (HAIR_CHOICES, OUTFIT_CHOICES, JACKET_CHOICES):
        for part, choices in table.items():
            cells = [f"{name.replace('_', ' ')} `{color}`" for name, color, *_ in choices]
            rows.append(f"| `{part}` | " + " | ".join(cells) + " |")
    return rows


def _register():
    for expression in EXPRESSIONS:
        SPRITES[f"player/{expression}"] = lambda e=expression: draw_body(e)
    for part, choices in HAIR_CHOICES.items():
        for n, (name, color, opts) in enumerate(choices):
            SPRITES[f"Textures/{part}/{n}_{name}"] = (
                lambda c=color, o=opts: _draw_hair(hex_color(c), **o))
    for part, choices in OUTFIT_CHOICES.items():
        for n, (name, color, opts) in enumerate(choices):
            SPRITES[f"Textures/{part}/{n}_{name}"] = (
                lambda c=color, o=opts: _draw_outfit(hex_color(c), **o))
    for part, choices in JACKET_CHOICES.items():
        for n, (name, color, kind) in enumerate(choices):
            SPRITES[f"Textures/{part}/{n}_{name}"] = (
                lambda c=color, k=kind: _draw_jacket(c, k))


_register()
