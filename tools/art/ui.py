"""Interface kit: panels, buttons, round icon buttons, flags, episode tiles."""

from artlib import sprite, shapes
from artlib.canvas import Canvas, vgradient
from artlib.palette import (
    CREAM, CREAM_DARK, GREY, GREY_DARK, GREY_LIGHT, MINT, MINT_DARK, MINT_LIGHT,
    PLUM, PLUM_SOFT, ROSE, ROSE_DARK, ROSE_LIGHT, GOLD, GOLD_DARK, GOLD_LIGHT,
    SHADOW, WHITE, BLACK, darken, hex_color, lighten, with_alpha,
)
from artlib.style import OUTLINE, gloss, icon_glyph, outlined, raised_circle, raised_rrect

ROSE_SET = (ROSE_LIGHT, ROSE, ROSE_DARK, PLUM)
ROSE_PRESSED_SET = (ROSE, darken(ROSE, 0.08), ROSE_DARK, PLUM)
MINT_SET = (MINT_LIGHT, MINT, MINT_DARK, PLUM)
GREY_SET = (GREY_LIGHT, GREY, GREY_DARK, PLUM_SOFT)
CREAM_SET = (lighten(CREAM, 0.5), CREAM, CREAM_DARK, PLUM)

BUTTON_SIZE = (256, 96)
ICON = 96


@sprite("ui/panel")
def panel():
    cv = Canvas(256, 256)
    outer = shapes.rrect(6, 4, 250, 244, 36)
    cv.shadow(outer, dy=6.0, blur=8.0, color=SHADOW)
    cv.fill(outer, PLUM)
    cv.fill(outer.grow(-6), CREAM_DARK)
    face = shapes.rrect(12, 10, 244, 232, 30)
    cv.fill(face, vgradient(10, 232, [(0.0, lighten(CREAM, 0.6)), (1.0, CREAM)]))
    # A thin inner stitch line frames the content area.
    cv.fill(shapes.rrect(22, 20, 234, 222, 22).ring(2.0), with_alpha(CREAM_DARK, 0.9))
    return cv


@sprite("ui/panel_dark")
def panel_dark():
    cv = Canvas(256, 128)
    outer = shapes.rrect(4, 4, 252, 124, 40)
    cv.fill(outer, with_alpha(PLUM, 0.88))
    cv.fill(outer.grow(-2.5).ring(3.0), with_alpha(PLUM_SOFT, 0.9))
    gloss(cv, shapes.rrect(20, 9, 236, 52, 20), 0.12)
    return cv


def _button(colors, pressed=False):
    cv = Canvas(*BUTTON_SIZE)
    raised_rrect(cv, (4, 4, 252, 86), 32, colors, lip=9.0, pressed=pressed)
    return cv


@sprite("ui/button")
def button():
    return _button(ROSE_SET)


@sprite("ui/button_pressed")
def button_pressed():
    return _button(ROSE_PRESSED_SET, pressed=True)


@sprite("ui/button_disabled")
def button_disabled():
    return _button(GREY_SET)


@sprite("ui/button_secondary")
def button_secondary():
    return _button(MINT_SET)


@sprite("ui/button_round")
def button_round():
    cv = Canvas(128, 128)
    raised_circle(cv, 64, 60, 56, ROSE_SET, lip=8.0)
    return cv


def _block(color):
    cv = Canvas(8, 8)
    cv.fill_all(color)
    return cv


@sprite("ui/overlay")
def overlay():
    return _block(BLACK)


@sprite("ui/white")
def white():
    return _block(WHITE)


def _round_icon(colors=ROSE_SET):
    cv = Canvas(ICON, ICON)
    cx, cy, r = raised_circle(cv, 48, 45, 42, colors, lip=6.0)
    return cv, cx, cy, r


@sprite("ui/close")
def close():
    cv, cx, cy, _ = _round_icon()
    d = 13.0
    cross = (shapes.line(cx - d, cy - d, cx + d, cy + d, 11.0)
             | shapes.line(cx - d, cy + d, cx + d, cy - d, 11.0))
    icon_glyph(cv, cross)
    return cv


@sprite("ui/back")
def back():
    cv, cx, cy, _ = _round_icon()
    arrow = (shapes.line(cx - 14, cy, cx + 15, cy, 11.0)
             | shapes.stroke([(cx + 1, cy - 15), (cx - 14, cy), (cx + 1, cy + 15)], 11.0))
    icon_glyph(cv, arrow)
    return cv


@sprite("ui/check")
def check():
    cv, cx, cy, _ = _round_icon(MINT_SET)
    tick = shapes.stroke([(cx - 15, cy + 1), (cx - 4, cy + 12), (cx + 16, cy - 11)], 11.0)
    icon_glyph(cv, tick)
    return cv


def _speaker(cx, cy):
    body = shapes.polygon([(cx - 20, cy - 7), (cx - 10, cy - 7), (cx + 2, cy - 17),
                           (cx + 2, cy + 17), (cx - 10, cy + 7), (cx - 20, cy + 7)])
    return body.grow(2.0)


@sprite("ui/music_on")
def music_on():
    cv, cx, cy, _ = _round_icon()
    glyph = _speaker(cx - 4, cy)
    for r in (9.0, 18.0):
        glyph = glyph | shapes.stroke(shapes.arc_points(cx - 2, cy, r, r, -45, 45, 12), 5.5)
    icon_glyph(cv, glyph)
    return cv


@sprite("ui/music_off")
def music_off():
    cv, cx, cy, _ = _round_icon(GREY_SET)
    d = 6.5
    mx = cx + 13
    cross = (shapes.line(mx - d, cy - d, mx + d, cy + d, 5.5)
             | shapes.line(mx - d, cy + d, mx + d, cy - d, 5.5))
    icon_glyph(cv, _speaker(cx - 6, cy) | cross, outline=PLUM_SOFT)
    return cv


@sprite("ui/lock")
def lock():
    cv = Canvas(ICON, ICON)
    shackle = shapes.stroke([(30, 50)] + shapes.arc_points(48, 36, 18, 20, 180, 360, 24)
                            + [(66, 50)], 11.0)
    body = shapes.rrect(16, 44, 80, 88, 13)
    cv.shadow(body | shackle, dy=3.0, blur=6.0)
    outlined(cv, shackle, vgradient(10, 50, [(0.0, WHITE), (1.0, GREY)]))
    outlined(cv, body, vgradient(44, 88, [(0.0, GOLD_LIGHT), (0.5, GOLD), (1.0, GOLD_DARK)]))
    gloss(cv, shapes.rrect(22, 48, 74, 62, 7), 0.55)
    hole = shapes.circle(48, 63, 6.5) | shapes.rrect(44.5, 64, 51.5, 78, 3.5)
    cv.fill(hole, PLUM)
    return cv


@sprite("ui/star")
def star():
    cv = Canvas(ICON, ICON)
    rounded = shapes.star(48, 50, 36, 16.5).grow(3.0)
    cv.shadow(rounded, dy=4.0, blur=6.0)
    outlined(cv, rounded, vgradient(12, 88, [(0.0, GOLD_LIGHT), (0.55, GOLD), (1.0, GOLD_DARK)]))
    gloss(cv, shapes.ellipse(42, 36, 14, 8) & rounded, 0.6)
    return cv


def _flag(draw_field):
    cv = Canvas(128, 96)
    outer = shapes.rrect(8, 8, 120, 86, 12)
    cv.shadow(outer, dy=4.0, blur=6.0)
    cv.fill(outer, PLUM)
    field = outer.grow(-OUTLINE)
    draw_field(cv, field)
    gloss(cv, shapes.rrect(16, 14, 112, 40, 10) & field, 0.3)
    return cv


@sprite("ui/flag_id")
def flag_id():
    red = hex_color("#E8404A")

    def field(cv, shape):
        cv.fill(shape, WHITE)
        cv.fill(shape & shapes.rect(0, 0, 128, 47), red)

    return _flag(field)


@sprite("ui/flag_en")
def flag_en():
    blue = hex_color("#2F5FB8")
    red = hex_color("#E8404A")

    def field(cv, shape):
        cv.fill(shape, blue)
        diagonals = shapes.line(0, 0, 128, 96, 16.0) | shapes.line(0, 96, 128, 0, 16.0)
        cv.fill(shape & diagonals, WHITE)
        cv.fill(shape & (shapes.rect(50, 0, 78, 96) | shapes.rect(0, 33, 128, 61)), WHITE)
        cv.fill(shape & (shapes.rect(56, 0, 72, 96) | shapes.rect(0, 39, 128, 55)), red)

    return _flag(field)


def _tile(colors, accent):
    cv = Canvas(200, 200)
    face = raised_rrect(cv, (6, 6, 194, 188), 34, colors, lip=10.0)
    cv.fill(shapes.circle(100, 90, 52), with_alpha(accent, 0.22))
    cv.fill(shapes.circle(100, 90, 52).ring(3.0), with_alpha(accent, 0.35))
    return cv, face


@sprite("ui/episode_tile")
def episode_tile():
    cv, _ = _tile(CREAM_SET, ROSE)
    for cx, cy, size in ((32, 34, 18), (168, 34, 18), (32, 150, 14), (168, 150, 14)):
        cv.fill(shapes.heart(cx, cy, size), with_alpha(ROSE, 0.55))
    return cv


@sprite("ui/episode_tile_locked")
def episode_tile_locked():
    cv, _ = _tile(GREY_SET, PLUM_SOFT)
    return cv
