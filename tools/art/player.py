"""The player character, Raka: a body per expression and the twelve wardrobe parts.

    player/<expression>            body with a face, the whole canvas
    Textures/<part>/<n>_<what>     one choice of a part, its layer's rectangle

Raka is a boy in eleventh grade at a Jakarta high school, drawn like the boys
of the cast (tools/art/cast.py): plain eyes without lashes, straight thick
brows, a plum mouth, square shoulders. The canvas and the layer rectangles
are in figure.py; the hair choices in player_hair.py, the clothes in
player_clothes.py. File names of the choices stay as the wardrobe first named
them: saved choices are numbers, and content refers to the names.
"""

from artlib import SPRITES, shapes
from artlib.canvas import Canvas
from artlib.palette import (
    PLUM, ROSE, ROSE_DARK, ROSE_LIGHT, SKIN, SKIN_SHADE, WHITE, darken, hex_color, with_alpha,
)
from artlib.style import outlined

from art.figure import EYE_DX, EYE_Y, HEAD, H, LINE, W, shaded
from art.player_clothes import JACKET_CHOICES, OUTFIT_CHOICES
from art.player_hair import HAIR_CHOICES

EXPRESSIONS = ["neutral", "smile", "sad", "surprised", "blush"]

# Square, broad shoulders: a boy's build, wider than the old figure's.
TORSO = shapes.rrect(36, 256, 264, 640, 60)
BROW = darken(PLUM, 0.15)


def _brows(cv, expression):
    for side in (-1, 1):
        bx = HEAD[0] + side * EYE_DX
        inner, outer = {"sad": (132, 140), "surprised": (127, 129)}.get(expression, (138, 136))
        pts = [(bx - side * 12, inner), (bx + side * 12, outer)]
        cv.fill(shapes.stroke(pts, 5.5), BROW)


def _eyes(cv, expression):
    for side in (-1, 1):
        ex = HEAD[0] + side * EYE_DX
        if expression == "smile":
            arc = shapes.arc_points(ex, EYE_Y + 5, 10, 9, 200, 340, 12)
            cv.fill(shapes.stroke(arc, 4.5), PLUM)
            continue
        if expression == "blush":  # looking away, shy
            cv.fill(shapes.ellipse(ex + 3, EYE_Y + 1, 7.5, 10), PLUM)
            cv.fill(shapes.circle(ex + 1, EYE_Y - 3, 3.2), WHITE)
            continue
        rx, ry = (9, 12.5) if expression == "surprised" else (8, 11)
        if expression == "surprised":
            outlined(cv, shapes.ellipse(ex, EYE_Y, rx + 4, ry + 4), WHITE, width=2.5)
        cv.fill(shapes.ellipse(ex, EYE_Y, rx, ry), PLUM)
        cv.fill(shapes.circle(ex - 2.5, EYE_Y - 4, 3.6), WHITE)
        cv.fill(shapes.circle(ex + 3, EYE_Y + 4, 1.8), with_alpha(WHITE, 0.8))
        if expression == "sad":
            lid = shapes.ellipse(ex, EYE_Y - ry + 1, rx + 2, 5) & shapes.rect(0, 0, W, EYE_Y - ry + 4)
            cv.fill(lid, SKIN)


def _mouth(cv, expression):
    cx, my = HEAD[0], HEAD[1] + 44
    if expression == "smile":  # a wide open grin
        grin = shapes.polygon(shapes.arc_points(cx, my - 4, 15, 12, 0, 180, 16))
        outlined(cv, grin, ROSE_DARK, outline=PLUM, width=2.5)
        cv.fill(shapes.rect(cx - 12, my - 4, cx + 12, my) & grin, WHITE)
        cv.fill(shapes.ellipse(cx, my + 6, 6, 3) & grin, ROSE_LIGHT)
    elif expression == "sad":
        cv.fill(shapes.stroke(shapes.arc_points(cx, my + 6, 10, 6, 200, 340, 12), 4.0), PLUM)
    elif expression == "surprised":
        outlined(cv, shapes.ellipse(cx, my + 1, 7, 8), ROSE_DARK, outline=PLUM, width=2.5)
    elif expression == "blush":  # a crooked, embarrassed smile
        cv.fill(shapes.stroke([(cx - 9, my - 1), (cx, my + 1), (cx + 10, my - 4)], 3.8), PLUM)
    else:  # a small lopsided smile
        cv.fill(shapes.stroke(shapes.arc_points(cx + 2, my - 6, 11, 6, 25, 150, 12), 4.0), PLUM)


def _face(cv, expression):
    cx, cy = HEAD[0], HEAD[1]
    blush = 0.7 if expression == "blush" else 0.22
    for side in (-1, 1):
        cv.fill(shapes.ellipse(cx + side * 40, cy + 36, 12, 6), with_alpha(ROSE, blush), soft=4.0)
    if expression == "blush":
        for side in (-1, 1):
            for k in (-6, 0, 6):
                x = cx + side * 40 + k
                cv.fill(shapes.line(x - 2, cy + 40, x + 2, cy + 32, 2.0), with_alpha(ROSE_DARK, 0.7))
    _brows(cv, expression)
    _eyes(cv, expression)
    if expression == "sad":
        cv.fill(shapes.circle(cx + EYE_DX + 4, EYE_Y + 17, 3.5), with_alpha(hex_color("#9ED8F5"), 0.9))
    if expression == "surprised":  # a drop of sweat beside the eye
        x, y = cx + 50, cy + 30
        drop = shapes.circle(x, y + 6, 6) | shapes.polygon([(x - 5, y + 3), (x + 5, y + 3), (x, y - 10)])
        outlined(cv, drop, hex_color("#D8F1FF"), outline=hex_color("#4E8FB8"), width=2.0)
    cv.fill(shapes.stroke([(cx - 1, cy + 22), (cx + 3, cy + 29), (cx - 2, cy + 31)], 3.0),
            with_alpha(darken(SKIN_SHADE, 0.08), 0.9))
    _mouth(cv, expression)


def draw_body(expression):
    cv = Canvas(W, H)
    cv.fill(shapes.ellipse(150, 456, 136, 10), with_alpha(PLUM, 0.18), soft=8.0)
    torso = TORSO & shapes.rect(0, 0, W, H + 20)
    outlined(cv, torso, shaded(SKIN, 250, 460, 0.05, 0.06), width=LINE)
    # A white undershirt; every outfit covers it.
    cv.fill(torso & shapes.rect(0, 268, W, H + 20), shaded(WHITE, 268, 460, 0.0, 0.06))
    neck = shapes.rrect(125, 194, 175, 274, 16)
    outlined(cv, neck, SKIN, width=LINE)
    cv.fill(shapes.ellipse(150, 212, 26, 13) & neck, SKIN_SHADE)
    cx, cy, rx, ry = HEAD
    ears = shapes.circle(cx - rx + 1, cy + 12, 13) | shapes.circle(cx + rx - 1, cy + 12, 13)
    outlined(cv, ears, SKIN, width=LINE)
    for side in (-1, 1):
        cv.fill(shapes.circle(cx + side * (rx - 3), cy + 12, 6), with_alpha(SKIN_SHADE, 0.8))
    # A touch squarer at the jaw than a round face.
    head = shapes.ellipse(cx, cy, rx, ry) | shapes.rrect(cx - 56, cy + 10, cx + 56, cy + 70, 34)
    outlined(cv, head, SKIN, width=LINE)
    _face(cv, expression)
    return cv


def describe():
    """Rows of the choices table in docs/art.md."""
    rows = []
    for table in (HAIR_CHOICES, OUTFIT_CHOICES, JACKET_CHOICES):
        for part, choices in table.items():
            cells = [f"{what} `{color}`" for _, what, color, _ in choices]
            rows.append(f"| `{part}` | " + " | ".join(cells) + " |")
    return rows


def _register():
    for expression in EXPRESSIONS:
        SPRITES[f"player/{expression}"] = lambda e=expression: draw_body(e)
    for table in (HAIR_CHOICES, OUTFIT_CHOICES, JACKET_CHOICES):
        for part, choices in table.items():
            for n, (name, _, color, draw) in enumerate(choices):
                SPRITES[f"Textures/{part}/{n}_{name}"] = lambda c=color, d=draw: d(hex_color(c))


_register()
