"""Raka's sixteen haircuts, four per dress style, drawn in the hair layer.

A cut is a dome over the head cut off by a hairline: the sides stop above the
ears in short sideburns, the fringe ends above the brows (the eyes, y 148 to
176, are never covered). Strands, spikes, a cap, a beanie, a band or
headphones make the choices differ; the school cuts stay short and neat, as
a Jakarta high school wants them.
"""

import random

from artlib import shapes
from artlib.palette import GOLD, MINT, PLUM, WHITE, darken, hex_color, lighten, with_alpha
from artlib.style import outlined

from art.figure import HAIR, LINE, Layer, clip_to, shaded

CLIP = clip_to(HAIR)

# The sides of a short cut, left of the fringe: above the ear, then a sideburn.
SIDE_LEFT = [(56, 136), (76, 138), (86, 144), (90, 166), (98, 166), (100, 132)]


def _mirror(points):
    return [(300 - x, y) for x, y in reversed(points)]


def _above(fringe, sides=SIDE_LEFT):
    """Everything above a hairline: the sides, then the fringe from left to right."""
    edge = sides + fringe + _mirror(sides)
    return shapes.polygon([(40, 0), (260, 0)] + edge[::-1])


def _dome(top, cy=132, rx=76):
    return shapes.ellipse(150, cy, rx, cy - top)


def _cut(fringe, top=56, rx=76, sides=SIDE_LEFT, extra=()):
    shape = _dome(top, rx=rx) & _above(fringe, sides)
    for piece in extra:
        shape = shape | piece
    return shape & CLIP


def _strands(cv, hair, color, paths, width=3.0, alpha=0.55):
    inside = hair.grow(-3.0)
    for path in paths:
        cv.fill(shapes.stroke(path, width) & inside, with_alpha(darken(color, 0.3), alpha))


def _shine(cv, hair, cx=146, cy=132, rx=58, ry=60):
    arc = shapes.stroke(shapes.arc_points(cx, cy, rx, ry, 214, 258, 12), 7.0)
    cv.fill(arc & hair.grow(-4.0), with_alpha(WHITE, 0.3))


def _draw(color, hair, strands=(), paint=None, outline=LINE, shine=True):
    cv = Layer(HAIR)
    cv.shadow(hair, dy=3.0, blur=6.0)
    outlined(cv, hair, paint or shaded(color, 40, 170), width=outline)
    if strands:
        _strands(cv, hair, color, strands)
    if shine:
        _shine(cv, hair)
    return cv, hair


def _band(top_y, width, cy_offset=60):
    """A band around the head whose middle crosses the forehead at top_y."""
    ry = cy_offset
    return shapes.stroke(shapes.arc_points(150, top_y + ry, 76, ry, 194, 346, 24), width)


def _tufts(points, w=9):
    """Pointed tufts: (base x, base y, tip x, tip y) each."""
    out = None
    for bx, by, tx, ty in points:
        t = shapes.polygon([(bx - w, by), (tx, ty), (bx + w, by)])
        out = t if out is None else out | t
    return out


# --- casual --------------------------------------------------------------------------------

def crop(color):
    """Raka's own: a short textured crop, the fringe swept a little to the right."""
    fringe = [(106, 118), (112, 128), (120, 112), (130, 127), (138, 108), (148, 124), (156, 106),
              (166, 122), (174, 106), (184, 122), (192, 110), (200, 130)]
    spikes = _tufts([(112, 66, 104, 48), (136, 58, 132, 40), (160, 58, 164, 40), (184, 64, 194, 48)])
    hair = _cut(fringe, extra=[spikes & _dome(36, rx=80)])
    strands = [[(120, 66), (124, 90), (120, 112)], [(150, 60), (148, 84), (138, 106)],
               [(176, 64), (172, 88), (166, 106)], [(200, 80), (196, 100), (192, 110)]]
    return _draw(color, hair, strands)[0].cv


def curtains(color):
    """A middle part with curtain bangs falling to both sides."""
    fringe = [(100, 134), (106, 120), (114, 110), (126, 101), (140, 96), (150, 104), (160, 96),
              (174, 101), (186, 110), (194, 120), (200, 134)]
    hair = _cut(fringe, top=54)
    strands = [[(148, 64), (128, 78), (112, 104), (104, 124)], [(146, 78), (130, 88), (120, 104)],
               [(152, 64), (172, 78), (188, 104), (196, 124)], [(154, 78), (170, 88), (180, 104)]]
    cv, hair = _draw(color, hair, strands)
    cv.fill(shapes.stroke([(150, 62), (150, 100)], 3.0) & hair.grow(-2.0), darken(color, 0.35))
    return cv.cv


def curly(color):
    """Thick curls on top, short at the sides."""
    bumps = [shapes.circle(x, y, 14) for x, y in shapes.arc_points(150, 126, 70, 64, 196, 344, 9)]
    fringe_bumps = [shapes.circle(x, 116, 12) for x in range(108, 196, 17)]
    fringe = [(104, 118), (196, 118)]
    hair = _cut(fringe, top=54, extra=bumps + fringe_bumps)
    cv, hair = _draw(color, hair)
    rng = random.Random(7)
    curl = darken(color, 0.35)
    for _ in range(16):
        x, y = rng.uniform(92, 208), rng.uniform(58, 116)
        a = rng.uniform(0, 360)
        arc = shapes.stroke(shapes.arc_points(x, y, 7, 6, a, a + 220, 8), 2.8)
        cv.fill(arc & hair.grow(-3.0), with_alpha(curl, 0.6))
    return cv.cv


def faux_hawk(color):
    """Spiked up along the middle, the tips dyed lighter than the roots."""
    fringe = [(108, 114), (120, 106), (134, 104), (144, 110), (154, 100), (168, 104), (182, 104),
              (192, 114), (200, 130)]
    spikes = shapes.polygon([(114, 80), (122, 46), (136, 66), (146, 36), (156, 62), (168, 38),
                             (176, 66), (188, 50), (190, 84)])
    hair = _cut(fringe, top=64, extra=[spikes])
    paint = shaded(color, 40, 130, light=0.2, dark=0.0)
    roots = darken(color, 0.45)

    def dyed(x, y):
        t = min(1.0, max(0.0, (y - 70) / 60.0))
        top = paint(x, y)
        return tuple(top[i] + (roots[i] - top[i]) * t for i in range(4))

    strands = [[(130, 100), (134, 70)], [(150, 100), (146, 50)], [(168, 100), (166, 56)]]
    return _draw(color, hair, strands, paint=dyed)[0].cv


# --- jersey --------------------------------------------------------------------------------

def sweatband(color):
    """A sporty crop under a white sweatband with a red stripe."""
    fringe = [(108, 116), (192, 116)]
    tufts = _tufts([(118, 112, 112, 124), (140, 110, 136, 124), (162, 110, 166, 124)], 8)
    hair = _cut(fringe, top=58, extra=[tufts])
    cv, hair = _draw(color, hair, [[(126, 66), (128, 100)], [(150, 60), (148, 98)], [(174, 66), (172, 100)]])
    band = _band(102, 18.0) & CLIP
    outlined(cv, band, shaded(WHITE, 96, 150, 0.0, 0.08), width=3.0)
    cv.fill(_band(102, 5.0) & CLIP, hex_color("#E8404A"))
    return cv.cv


def buzz(color):
    """A buzz cut: a thin, even layer that shows the shape of the head."""
    sides = [(56, 136), (78, 138), (86, 144), (89, 156), (97, 156), (100, 126)]
    fringe = [(110, 110), (128, 104), (150, 107), (172, 104), (190, 110)]
    hair = shapes.ellipse(150, 148, 71, 77) & _above(fringe, sides) & CLIP
    cv, hair = _draw(color, hair, outline=3.0, shine=False)
    rng = random.Random(3)
    for _ in range(140):
        x, y = rng.uniform(84, 216), rng.uniform(72, 150)
        cv.fill(shapes.circle(x, y, 1.4) & hair.grow(-2.0), with_alpha(darken(color, 0.4), 0.5))
    _shine(cv, hair, cy=146, rx=62, ry=66)
    return cv.cv


def cap(color):
    """A red baseball cap worn forward, hair showing at the sides."""
    cap_red = color
    cv = Layer(HAIR)
    sides = _cut([(100, 122), (200, 122)], top=70)
    outlined(cv, sides, shaded(hex_color("#3B2C4A"), 100, 170), width=LINE)
    crown = shapes.ellipse(150, 116, 78, 62) & shapes.rect(0, 0, 300, 118)
    cv.shadow(crown, dy=3.0, blur=6.0)
    outlined(cv, crown, shaded(cap_red, 54, 118), width=LINE)
    for a in (0.5, -0.5):
        seam = shapes.arc_points(150, 118, 30 * abs(a) * 2, 64, 270 - 90 * (a > 0), 270, 10)
        cv.fill(shapes.stroke(seam, 2.0) & crown.grow(-3.0), with_alpha(darken(cap_red, 0.35), 0.7))
    cv.fill(shapes.stroke([(150, 56), (150, 116)], 2.0) & crown.grow(-3.0),
            with_alpha(darken(cap_red, 0.35), 0.7))
    outlined(cv, shapes.circle(150, 88, 13), WHITE, width=2.5)
    cv.fill(shapes.star(150, 89, 9, 4), GOLD)
    outlined(cv, shapes.circle(150, 55, 5), cap_red, width=2.5)
    brim = shapes.ellipse(150, 114, 84, 15) & shapes.rect(0, 112, 300, 200)
    cv.fill(shapes.ellipse(150, 122, 70, 10), with_alpha(PLUM, 0.22), soft=6.0)
    outlined(cv, brim, shaded(darken(cap_red, 0.15), 112, 130, 0.0, 0.1), width=LINE)
    _shine(cv, crown, cy=116, rx=62, ry=50)
    return cv.cv


def gel_spikes(color):
    """Gelled up into spikes all over, ready for the match."""
    fringe = [(104, 118), (112, 110), (120, 122), (130, 106), (142, 118), (152, 104), (164, 116),
              (176, 104), (188, 116), (196, 108), (200, 130)]
    tufts = _tufts([(96, 96, 74, 70), (110, 76, 98, 44), (132, 66, 128, 34), (156, 62, 160, 32),
                    (178, 68, 190, 38), (198, 84, 222, 56), (206, 108, 236, 96)], 12)
    hair = _cut(fringe, top=60, extra=[tufts & CLIP])
    strands = [[(112, 96), (104, 62)], [(134, 90), (130, 48)], [(158, 88), (158, 46)],
               [(180, 92), (188, 54)], [(198, 104), (214, 76)]]
    return _draw(color, hair, strands)[0].cv


# --- home ----------------------------------------------------------------------------------

def bed_hair(color):
    """Just out of bed: tufts sticking out every way."""
    fringe = [(104, 124), (114, 114), (122, 130), (134, 112), (146, 126), (158, 110), (168, 128),
              (180, 112), (192, 124), (200, 130)]
    tufts = _tufts([(100, 84, 72, 66), (124, 64, 112, 38), (156, 60, 162, 34), (186, 70, 212, 50),
                    (208, 100, 236, 92), (92, 112, 66, 116)], 11)
    hair = _cut(fringe, top=58, extra=[tufts & CLIP])
    strands = [[(112, 80), (120, 100), (116, 122)], [(150, 66), (150, 96), (146, 120)],
               [(186, 76), (180, 100), (184, 120)]]
    cv, hair = _draw(color, hair, strands)
    cowlick = shapes.stroke(shapes.arc_points(170, 46, 10, 9, 180, 420, 12), 4.5)
    outlined(cv, cowlick & CLIP, color, width=2.5)
    return cv.cv


def beanie(color):
    """A mustard knit beanie over the hair, the fringe peeking out."""
    hair_color = hex_color("#3B2C4A")
    knit = color
    cv = Layer(HAIR)
    sides = _cut([(100, 124), (108, 132), (118, 124), (126, 134), (136, 124)] + [(190, 124), (200, 130)],
                 top=80)
    outlined(cv, sides, shaded(hair_color, 100, 170), width=LINE)
    crown = shapes.ellipse(150, 120, 80, 70) & shapes.rect(0, 0, 300, 110)
    cv.shadow(crown, dy=3.0, blur=6.0)
    outlined(cv, crown, shaded(knit, 50, 110), width=LINE)
    for x in range(86, 220, 16):
        rib = shapes.stroke([(x, 110), (150 + (x - 150) * 0.55, 52)], 3.0)
        cv.fill(rib & crown.grow(-3.0), with_alpha(darken(knit, 0.25), 0.5))
    band = shapes.ellipse(150, 112, 84, 66) & shapes.rect(0, 96, 300, 128)
    outlined(cv, band & CLIP, shaded(darken(knit, 0.06), 96, 128), width=LINE)
    for x in range(74, 230, 9):
        cv.fill(shapes.line(x, 100, x, 124, 2.6) & band.grow(-3.0), with_alpha(darken(knit, 0.3), 0.45))
    label = shapes.rrect(172, 104, 196, 118, 3)
    outlined(cv, label, WHITE, width=2.0)
    _shine(cv, crown, cy=120, rx=60, ry=58)
    return cv.cv


def headphones(color):
    """Messy hair with big headphones over it, for games at home."""
    fringe = [(104, 122), (114, 112), (120, 128), (132, 110), (140, 126), (152, 108), (162, 122),
              (176, 108), (186, 120), (196, 112), (200, 130)]
    hair = _cut(fringe, top=58)
    cv, hair = _draw(color, hair, [[(120, 70), (118, 100), (112, 118)], [(160, 62), (154, 92), (150, 108)]])
    phones = hex_color("#34407A")
    band = shapes.stroke(shapes.arc_points(150, 150, 84, 98, 196, 344, 24), 11.0) & CLIP
    outlined(cv, band, shaded(phones, 50, 150), width=3.0)
    for side in (-1, 1):
        x = 150 + side * 70
        cup = shapes.rrect(x - 14, 136, x + 14, 188, 12)
        outlined(cv, cup, shaded(MINT, 136, 188), width=3.5)
        cv.fill(shapes.rrect(x - 6, 148, x + 6, 176, 5), with_alpha(darken(MINT, 0.3), 0.6))
    return cv.cv


def bandana(color):
    """A rose bandana tied round the head, knotted at the side."""
    hair_color = hex_color("#2B2233")
    cv = Layer(HAIR)
    tufts = _tufts([(114, 70, 106, 50), (140, 62, 138, 42), (166, 62, 170, 42), (190, 70, 198, 52)])
    hair = _cut([(104, 116), (196, 116)], top=58, extra=[tufts & _dome(36, rx=80)])
    cv.shadow(hair, dy=3.0, blur=6.0)
    outlined(cv, hair, shaded(hair_color, 40, 170), width=LINE)
    _strands(cv, hair, hair_color, [[(126, 70), (128, 100)], [(150, 62), (150, 100)], [(174, 70), (172, 100)]])
    _shine(cv, hair)
    tails = (shapes.polygon([(212, 136), (236, 168), (222, 174)]).grow(2.0)
             | shapes.polygon([(214, 142), (230, 188), (216, 188)]).grow(2.0))
    outlined(cv, tails & CLIP, shaded(darken(color, 0.1), 136, 190), width=3.0)
    band = _band(100, 22.0) & CLIP
    outlined(cv, band, shaded(color, 96, 160), width=3.0)
    for x, y in ((100, 132), (124, 112), (150, 106), (176, 112), (200, 130)):
        cv.fill(shapes.circle(x, y, 3.2) & band.grow(-2.0), WHITE)
    outlined(cv, shapes.circle(214, 140, 8) & CLIP, color, width=3.0)
    return cv.cv


# --- school --------------------------------------------------------------------------------

def side_part(color):
    """Neat for school: parted on the left, combed over to the right."""
    fringe = [(102, 124), (108, 110), (116, 100), (122, 102), (136, 108), (152, 112), (168, 116),
              (184, 118), (196, 122), (200, 132)]
    hair = _cut(fringe, top=58)
    strands = [[(126, 70), (146, 80), (172, 96), (192, 112)], [(124, 86), (150, 96), (180, 110)],
               [(112, 76), (110, 96)]]
    cv, hair = _draw(color, hair, strands)
    cv.fill(shapes.stroke([(118, 100), (121, 80)], 2.5) & hair.grow(-2.0), with_alpha(darken(color, 0.4), 0.8))
    return cv.cv


def quiff(color):
    """The front brushed up and back into a quiff, the forehead free."""
    fringe = [(102, 122), (106, 108), (116, 98), (132, 92), (152, 92), (172, 94), (188, 102),
              (196, 116), (200, 130)]
    lift = shapes.polygon([(104, 112), (106, 80), (118, 56), (140, 42), (168, 40), (194, 50),
                           (208, 70), (214, 100)]).grow(4.0)
    hair = _cut(fringe, top=62, extra=[lift & _above(fringe)])
    strands = [[(112, 100), (118, 70), (142, 52), (170, 48)], [(132, 92), (138, 68), (160, 56), (190, 58)],
               [(160, 92), (168, 72), (198, 66)]]
    return _draw(color, hair, strands)[0].cv


def straight_fringe(color):
    """A straight, neat fringe just above the brows."""
    fringe = [(102, 124), (112, 122), (118, 126), (130, 120), (140, 124), (152, 120), (162, 124),
              (174, 120), (184, 124), (194, 120), (200, 130)]
    hair = _cut(fringe, top=58)
    strands = [[(122, 70), (122, 114)], [(150, 64), (148, 112)], [(178, 70), (180, 114)],
               [(104, 90), (104, 118)], [(196, 90), (196, 118)]]
    return _draw(color, hair, strands)[0].cv


def crew_cut(color):
    """Short all over, a little longer at the front."""
    sides = [(56, 136), (78, 138), (86, 144), (89, 158), (97, 158), (100, 126)]
    fringe = [(110, 112), (118, 104), (126, 112), (136, 102), (146, 110), (156, 100), (166, 108),
              (176, 100), (186, 108), (192, 112)]
    hair = shapes.ellipse(150, 144, 72, 80) & _above(fringe, sides) & CLIP
    strands = [[(130, 72), (132, 100)], [(152, 68), (152, 98)], [(172, 72), (170, 98)]]
    return _draw(color, hair, strands, outline=3.5)[0].cv


# Name (kept from the wardrobe's first files), what it shows, colour, recipe.
HAIR_CHOICES = {
    "YouHair": [
        ("bob", "textured crop", "#3B2C4A", crop),
        ("ponytail", "middle part", "#6B4430", curtains),
        ("waves", "curly top", "#3A2A22", curly),
        ("pixie", "faux hawk", "#D9A04A", faux_hawk),
    ],
    "YouHairJersey": [
        ("headband", "sweatband crop", "#2E3A5C", sweatband),
        ("high_pony", "buzz cut", "#2B2233", buzz),
        ("space_buns", "red cap", "#E8404A", cap),
        ("braid", "gel spikes", "#5A3B2A", gel_spikes),
    ],
    "YouHairHome": [
        ("top_bun", "bed hair", "#6B4430", bed_hair),
        ("messy_bun", "knit beanie", "#E6B23C", beanie),
        ("side_pony", "headphones", "#3A2A22", headphones),
        ("bandana", "rose bandana", "#E8506E", bandana),
    ],
    "YouHairSchool": [
        ("neat_bob", "side part", "#2B2233", side_part),
        ("twin_tails", "quiff", "#3A2A22", quiff),
        ("long_straight", "straight fringe", "#4A3A2A", straight_fringe),
        ("twin_braids", "crew cut", "#3B2C4A", crew_cut),
    ],
}
