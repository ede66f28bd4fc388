"""Wardrobe choice icons: hair, outfit and jacket for each dress style.

Files are wardrobe/<slot>_<style>_<choice>.png; each style has its own cut
and each of its three choices its own colours.
"""

from artlib import SPRITES, shapes
from artlib.canvas import Canvas, vgradient
from artlib.palette import (
    GOLD, GOLD_DARK, PLUM, SKIN, SKIN_SHADE, WHITE, darken, hex_color, lighten,
    with_alpha,
)
from artlib.style import outlined

SIZE = 160
LINE = 4.0
STYLES = ["casual", "jersey", "home", "school"]
SLOTS = ["hair", "outfit", "jacket"]

# Main colour of each choice, per slot and style.
COLORS = {
    "hair": {
        "casual": ["#3B2C4A", "#B5562F", "#E8B04A"],
        "jersey": ["#2E3A5C", "#8C3B2E", "#F08AA8"],
        "home": ["#6B4430", "#9A7AD0", "#D9702E"],
        "school": ["#2B2233", "#B04A3A", "#A89BA6"],
    },
    "outfit": {
        "casual": ["#FF6F91", "#5FD6B5", "#7DB8F0"],
        "jersey": ["#FF8A6B", "#3FB8E0", "#FFC93C"],
        "home": ["#C8B5F0", "#A9F0DA", "#FFD3BA"],
        "school": ["#FFFFFF", "#D6ECFF", "#FFF3DC"],
    },
    "jacket": {
        "casual": ["#5B82C4", "#8A9A5B", "#E8849E"],
        "jersey": ["#34407A", "#D9434F", "#2FA885"],
        "home": ["#F4E6CF", "#B8A3E0", "#E6B23C"],
        "school": ["#2F3B66", "#7A2E45", "#56705E"],
    },
}

# Accent (tie, headband, stripes) per choice, where a style has one.
ACCENTS = ["#4A2545", "#E8404A", "#2FA885"]


def _shaded(color, y0=20, y1=150):
    return vgradient(y0, y1, [(0.0, lighten(color, 0.18)), (1.0, darken(color, 0.1))])


def _shadow(cv, shape):
    cv.shadow(shape, dy=5.0, blur=8.0)


# --- hair -----------------------------------------------------------------

def _head(cv):
    head = shapes.ellipse(80, 92, 40, 46)
    ears = shapes.circle(40, 96, 9) | shapes.circle(120, 96, 9)
    cv.fill((head | ears).grow(LINE), with_alpha(PLUM, 0.35))
    cv.fill(ears, SKIN_SHADE)
    cv.fill(head, vgradient(46, 138, [(0.0, SKIN), (1.0, SKIN_SHADE)]))


def _hair_mass(hairline, cy=76, rx=50, ry=54):
    return shapes.ellipse(80, cy, rx, ry) & shapes.polygon(hairline)


def _hair_casual():
    line = [(0, 0), (160, 0), (160, 96), (124, 96), (120, 70), (108, 80), (102, 60),
            (90, 76), (80, 56), (70, 76), (58, 60), (52, 80), (40, 70), (36, 96), (0, 96)]
    return _hair_mass(line)


def _hair_jersey():
    line = [(0, 0), (160, 0), (160, 90), (122, 90), (118, 66), (42, 66), (38, 90), (0, 90)]
    return _hair_mass(line, cy=74, ry=50)


def _hair_home():
    line = [(0, 0), (160, 0), (160, 112), (124, 112), (118, 72), (96, 62), (74, 66),
            (52, 74), (40, 112), (0, 112)]
    bun = shapes.circle(80, 22, 20)
    return _hair_mass(line) | bun


def _hair_school():
    line = [(0, 0), (160, 0), (160, 130), (128, 130), (122, 80), (110, 64), (90, 58),
            (66, 70), (50, 80), (38, 130), (0, 130)]
    bob = shapes.rrect(30, 70, 130, 132, 22)
    return _hair_mass(line) | (bob & shapes.polygon(line))


HAIR_CUTS = {"casual": _hair_casual, "jersey": _hair_jersey, "home": _hair_home,
             "school": _hair_school}


def draw_hair(style, choice):
    cv = Canvas(SIZE, SIZE)
    color = hex_color(COLORS["hair"][style][choice])
    hair = HAIR_CUTS[style]()
    _shadow(cv, hair | shapes.ellipse(80, 92, 40, 46))
    _head(cv)
    outlined(cv, hair, _shaded(color, 10, 130), width=LINE)
    shine = shapes.stroke(shapes.arc_points(74, 82, 40, 42, 205, 250, 10), 6.0)
    cv.fill(shine & hair.grow(-3.0), with_alpha(WHITE, 0.35))
    if style == "jersey":
        band = shapes.ellipse(80, 74, 50, 54) & shapes.rect(0, 56, 160, 68)
        outlined(cv, band, hex_color(ACCENTS[choice]) if choice else WHITE, width=3.0)
    if style == "school":
        clip = shapes.rrect(102, 66, 122, 74, 4).rotate(-20, 112, 70)
        outlined(cv, clip, GOLD, width=3.0)
    return cv


# --- tops -----------------------------------------------------------------

def _tee():
    return shapes.polygon([(60, 30), (100, 30), (128, 40), (150, 72), (130, 86), (118, 74),
                           (118, 142), (42, 142), (42, 74), (30, 86), (10, 72), (32, 40)]).grow(3.0)


def _long_sleeved():
    return shapes.polygon([(60, 28), (100, 28), (126, 38), (146, 128), (126, 134),
                           (116, 82), (116, 144), (44, 144), (44, 82), (34, 134),
                           (14, 128), (34, 38)]).grow(3.0)


def _neckline(cy=26, r=16):
    return shapes.circle(80, cy, r)


def _garment(cv, shape, paint, width=LINE):
    """The main piece of clothing: a drop shadow, then the outlined shape."""
    _shadow(cv, shape)
    outlined(cv, shape, paint, width=width)


def _stripes(cv, clip, y, color):
    for dy in (0, 10):
        cv.fill(shapes.rect(0, y + dy, 160, y + dy + 5) & clip, color)


def _outfit_casual(cv, color, choice):
    shirt = _tee() - _neckline()
    _garment(cv, shirt, _shaded(color))
    cv.fill(shapes.heart(80, 84, 34), with_alpha(WHITE, 0.85))


def _outfit_jersey(cv, color, choice):
    vneck = shapes.polygon([(64, 22), (96, 22), (80, 50)])
    shirt = _tee() - vneck
    _garment(cv, shirt, _shaded(color))
    trim = WHITE if choice != 2 else hex_color("#34407A")
    _stripes(cv, shirt & (shapes.rect(0, 0, 42, 160) | shapes.rect(118, 0, 160, 160)), 60, trim)
    number = shapes.stroke([(66, 72), (94, 72), (76, 118)], 9.0)
    outlined(cv, number, trim, width=3.0)


def _outfit_home(cv, color, choice):
    shirt = _long_sleeved() - _neckline(24, 14)
    _garment(cv, shirt, _shaded(color))
    for x, y in ((60, 60), (100, 76), (66, 104), (104, 120), (54, 132), (92, 48), (136, 110), (24, 110)):
        cv.fill(shapes.circle(x, y, 5) & shirt, with_alpha(WHITE, 0.7))
    cv.fill(shapes.rect(78, 40, 82, 144) & shirt, with_alpha(PLUM, 0.25))
    for y in (60, 88, 116):
        cv.fill(shapes.circle(80, y, 4), PLUM)


def _outfit_school(cv, color, choice):
    shirt = _tee() - _neckline(22, 12)
    _garment(cv, shirt, _shaded(color))
    collar = (shapes.polygon([(80, 34), (60, 24), (56, 44)]).grow(3.0)
              | shapes.polygon([(80, 34), (100, 24), (104, 44)]).grow(3.0))
    outlined(cv, collar, WHITE, width=3.0)
    tie = shapes.polygon([(74, 36), (86, 36), (92, 104), (80, 118), (68, 104)]).grow(1.5)
    outlined(cv, tie, _shaded(hex_color(ACCENTS[choice])), width=3.0)


# --- jackets --------------------------------------------------------------

def _open_front(cv, color, inner=WHITE, lapel=None):
    coat = _long_sleeved()
    gap = shapes.polygon([(66, 26), (94, 26), (90, 150), (70, 150)])
    _garment(cv, coat, inner)
    halves = coat - gap
    outlined(cv, halves, _shaded(color), width=3.0)
    if lapel is not None:
        lapels = (shapes.polygon([(66, 28), (52, 34), (72, 86)]).grow(2.0)
                  | shapes.polygon([(94, 28), (108, 34), (88, 86)]).grow(2.0))
        outlined(cv, lapels, lapel, width=3.0)
    return coat, halves


def _jacket_casual(cv, color, choice):
    _, halves = _open_front(cv, color, lapel=darken(color, 0.12))
    for x in (54, 106):
        pocket = shapes.rrect(x - 12, 96, x + 12, 116, 4)
        cv.fill(pocket.ring(3.0) & halves, with_alpha(PLUM, 0.35))
    for x, y in ((50, 70), (110, 70)):
        cv.fill(shapes.circle(x, y, 3.5), GOLD_DARK)


def _jacket_jersey(cv, color, choice):
    coat = _long_sleeved() - _neckline(22, 11)
    _garment(cv, coat, _shaded(color))
    stripe = WHITE
    for x in (26, 134):
        sleeve = shapes.line(x + (6 if x < 80 else -6), 44, x + (-6 if x < 80 else 6), 128, 6.0)
        cv.fill(sleeve & coat, stripe)
    cv.fill(shapes.rect(78, 32, 82, 144) & coat, with_alpha(PLUM, 0.6))
    cv.fill(shapes.rrect(76, 40, 90, 50, 3), GOLD)
    cv.fill(shapes.rect(0, 130, 160, 150) & coat.grow(-1.0), darken(color, 0.25))


def _jacket_home(cv, color, choice):
    coat, halves = _open_front(cv, color, inner=hex_color("#FFE9EF"))
    for y in range(48, 140, 12):
        cv.fill(shapes.rect(0, y, 160, y + 3) & halves, with_alpha(darken(color, 0.25), 0.25))
    for y in (64, 92, 120):
        cv.fill(shapes.circle(64, y, 4), darken(color, 0.35))


def _jacket_school(cv, color, choice):
    _, halves = _open_front(cv, color, inner=WHITE, lapel=darken(color, 0.18))
    tie = shapes.polygon([(76, 34), (84, 34), (88, 96), (80, 106), (72, 96)])
    outlined(cv, tie, hex_color(ACCENTS[(choice + 1) % 3]), width=2.5)
    badge = shapes.polygon([(100, 72), (114, 72), (114, 84), (107, 90), (100, 84)])
    outlined(cv, badge, GOLD, width=2.5)
    cv.fill(shapes.circle(60, 110, 3.5) | shapes.circle(60, 126, 3.5), GOLD)


TOPS = {
    "outfit": {"casual": _outfit_casual, "jersey": _outfit_jersey, "home": _outfit_home,
               "school": _outfit_school},
    "jacket": {"casual": _jacket_casual, "jersey": _jacket_jersey, "home": _jacket_home,
               "school": _jacket_school},
}


def draw_top(slot, style, choice):
    cv = Canvas(SIZE, SIZE)
    TOPS[slot][style](cv, hex_color(COLORS[slot][style][choice]), choice)
    return cv


def _register():
    for style in STYLES:
        for choice in range(3):
            SPRITES[f"wardrobe/hair_{style}_{choice}"] = (
                lambda s=style, c=choice: draw_hair(s, c))
            for slot in ("outfit", "jacket"):
                SPRITES[f"wardrobe/{slot}_{style}_{choice}"] = (
                    lambda sl=slot, s=style, c=choice: draw_top(sl, s, c))


_register()
