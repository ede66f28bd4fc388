"""Episode maps and per-episode extras: tile cards, play symbols, page dots, badges."""

from artlib import sprite, shapes
from artlib.canvas import Canvas, vgradient
from artlib.palette import (
    CREAM, CREAM_DARK, GREY, GREY_DARK, GREY_LIGHT, MINT, MINT_DARK, MINT_LIGHT,
    PLUM, PLUM_SOFT, ROSE, ROSE_DARK, ROSE_LIGHT, GOLD, GOLD_DARK, GOLD_LIGHT,
    WHITE, darken, hex_color, lighten, with_alpha,
)
from artlib.style import gloss, icon_glyph, outlined, raised_circle, raised_rrect

ROSE_SET = (ROSE_LIGHT, ROSE, ROSE_DARK, PLUM)
MINT_SET = (MINT_LIGHT, MINT, MINT_DARK, PLUM)
GOLD_SET = (GOLD_LIGHT, GOLD, GOLD_DARK, PLUM)
GREY_SET = (GREY_LIGHT, GREY, GREY_DARK, PLUM_SOFT)
CREAM_SET = (lighten(CREAM, 0.5), CREAM, CREAM_DARK, PLUM)
PLUM_SET = (PLUM_SOFT, PLUM, darken(PLUM, 0.3), darken(PLUM, 0.4))

TILE = 240
SYMBOL = 112


def _card(colors, accent, pressed=False):
    cv = Canvas(TILE, TILE)
    raised_rrect(cv, (6, 6, TILE - 6, TILE - 10), 38, colors, lip=12.0, pressed=pressed)
    # A soft round window where the play symbol sits, and a stitched frame.
    cv.fill(shapes.circle(120, 104, 62), with_alpha(accent, 0.2))
    cv.fill(shapes.circle(120, 104, 62).ring(3.0), with_alpha(accent, 0.35))
    cv.fill(shapes.rrect(22, 22, TILE - 22, TILE - 34, 26).ring(2.0), with_alpha(accent, 0.25))
    return cv


def _hearts(cv, color):
    for cx, cy, size in ((40, 40, 20), (200, 40, 20), (40, 176, 15), (200, 176, 15)):
        cv.fill(shapes.heart(cx, cy, size), with_alpha(color, 0.55))


@sprite("map/tile")
def tile():
    cv = _card(CREAM_SET, ROSE)
    _hearts(cv, ROSE)
    return cv


@sprite("map/tile_pressed")
def tile_pressed():
    cv = _card((CREAM, CREAM_DARK, darken(CREAM_DARK, 0.08), PLUM), ROSE, pressed=True)
    _hearts(cv, ROSE)
    return cv


@sprite("map/tile_disabled")
def tile_disabled():
    # A locked card: grey, with diagonal hatching so it never reads as open.
    cv = _card(GREY_SET, PLUM_SOFT)
    face = shapes.rrect(14, 14, TILE - 14, TILE - 30, 30)
    hatch = None
    for i in range(-4, 10):
        x = i * 34
        band = shapes.line(x, 240, x + 240, 0, 7.0)
        hatch = band if hatch is None else hatch | band
    cv.fill(face & hatch, with_alpha(WHITE, 0.16))
    return cv


def _symbol(colors):
    cv = Canvas(SYMBOL, SYMBOL)
    cx, cy, r = raised_circle(cv, 56, 53, 50, colors, lip=7.0)
    return cv, cx, cy, r


def _triangle(cx, cy, size):
    return shapes.polygon([(cx - size * 0.55, cy - size), (cx + size, cy),
                           (cx - size * 0.55, cy + size)]).grow(2.5)


@sprite("map/play_active")
def play_active():
    cv, cx, cy, _ = _symbol(ROSE_SET)
    icon_glyph(cv, _triangle(cx + 3, cy, 19))
    return cv


def _start(flag_field):
    # The map's start control: the play symbol with the language's flag on a corner badge,
    # so the control follows the language as its label does.
    cv = Canvas(SYMBOL + 16, SYMBOL + 8)
    cx, cy, _ = raised_circle(cv, 56, 53, 50, ROSE_SET, lip=7.0)
    icon_glyph(cv, _triangle(cx + 3, cy, 19))
    badge = shapes.circle(100, 90, 20)
    cv.shadow(badge, dy=2.0, blur=3.0)
    cv.fill(badge, PLUM)
    flag_field(cv, badge.grow(-3.5))
    return cv


@sprite("map/start_id")
def start_id():
    red = hex_color("#E8404A")

    def field(cv, disc):
        cv.fill(disc, WHITE)
        cv.fill(disc & shapes.rect(0, 0, 128, 90), red)

    return _start(field)


@sprite("map/start_en")
def start_en():
    blue = hex_color("#2F5FB8")
    red = hex_color("#E8404A")

    def field(cv, disc):
        cv.fill(disc, blue)
        cv.fill(disc & (shapes.line(80, 70, 120, 110, 5.0) | shapes.line(80, 110, 120, 70, 5.0)), WHITE)
        cv.fill(disc & (shapes.rect(95, 60, 105, 120) | shapes.rect(70, 85, 130, 95)), WHITE)
        cv.fill(disc & (shapes.rect(97.5, 60, 102.5, 120) | shapes.rect(70, 87.5, 130, 92.5)), red)

    return _start(field)


@sprite("map/play_continue")
def play_continue():
    # Continue: a bookmark bar before the play triangle, on mint.
    cv, cx, cy, _ = _symbol(MINT_SET)
    glyph = shapes.rrect(cx - 24, cy - 18, cx - 14, cy + 18, 3) | _triangle(cx + 7, cy, 16)
    icon_glyph(cv, glyph)
    return cv


@sprite("map/play_locked")
def play_locked():
    cv, cx, cy, _ = _symbol(GREY_SET)
    shackle = shapes.stroke([(cx - 13, cy + 2)] + shapes.arc_points(cx, cy - 8, 13, 14, 180, 360, 20)
                            + [(cx + 13, cy + 2)], 8.0)
    body = shapes.rrect(cx - 22, cy - 2, cx + 22, cy + 26, 8)
    outlined(cv, shackle, vgradient(cy - 24, cy, [(0.0, WHITE), (1.0, GREY_LIGHT)]), width=4.0)
    outlined(cv, body, vgradient(cy - 2, cy + 26, [(0.0, GOLD_LIGHT), (0.5, GOLD), (1.0, GOLD_DARK)]),
             width=4.0)
    cv.fill(shapes.circle(cx, cy + 10, 4.5) | shapes.rrect(cx - 2.5, cy + 10, cx + 2.5, cy + 19, 2),
            PLUM)
    return cv


@sprite("map/play_loading")
def play_loading():
    # Three dots on gold: the story is on its way.
    cv, cx, cy, _ = _symbol(GOLD_SET)
    dots = shapes.circle(cx - 20, cy, 7.5) | shapes.circle(cx, cy, 7.5) | shapes.circle(cx + 20, cy, 7.5)
    icon_glyph(cv, dots)
    return cv


@sprite("map/restart")
def restart():
    cv = Canvas(80, 80)
    cx, cy, _ = raised_circle(cv, 40, 38, 34, PLUM_SET, lip=5.0)
    arc = shapes.stroke(shapes.arc_points(cx, cy, 14, 14, -60, 220, 24), 6.5)
    head = shapes.polygon([(cx + 4, cy - 24), (cx + 16, cy - 13), (cx + 2, cy - 6)])
    icon_glyph(cv, arc | head, width=3.0)
    return cv


@sprite("map/dot")
def dot():
    cv = Canvas(32, 32)
    disc = shapes.circle(16, 16, 11)
    cv.fill(disc.grow(3), with_alpha(PLUM, 0.55))
    cv.fill(disc, WHITE)
    return cv


@sprite("map/season_badge")
def season_badge():
    # A plum ribbon with folded tails and a gold star, over the cards of the next season.
    cv = Canvas(240, 72)
    tails = (shapes.polygon([(4, 20), (40, 20), (40, 64), (22, 54), (4, 64)])
             | shapes.polygon([(236, 20), (200, 20), (200, 64), (218, 54), (236, 64)]))
    cv.fill(tails, darken(PLUM, 0.2))
    band = shapes.rrect(24, 6, 216, 58, 14)
    cv.shadow(band, dy=3.0, blur=5.0)
    cv.fill(band, PLUM)
    cv.fill(band.grow(-4), vgradient(10, 54, [(0.0, PLUM_SOFT), (1.0, PLUM)]))
    gloss(cv, shapes.rrect(34, 10, 206, 28, 8), 0.25)
    cv.fill(shapes.star(46, 32, 12, 5.5), GOLD)
    cv.fill(shapes.star(194, 32, 12, 5.5), GOLD)
    return cv


@sprite("map/banner")
def banner():
    """A wide plum strip for notes across the map (9-slice)."""
    cv = Canvas(256, 96)
    outer = shapes.rrect(4, 4, 252, 88, 30)
    cv.shadow(outer, dy=4.0, blur=6.0)
    cv.fill(outer, with_alpha(PLUM, 0.92))
    cv.fill(outer.grow(-3).ring(3.0), with_alpha(GOLD, 0.8))
    gloss(cv, shapes.rrect(22, 10, 234, 40, 14), 0.15)
    return cv


def _round(colors, size=112):
    cv = Canvas(size, size)
    half = size / 2
    cx, cy, r = raised_circle(cv, half, half - 3, half - 6, colors, lip=7.0)
    return cv, cx, cy, r


def _screen(cx, cy):
    return shapes.rrect(cx - 24, cy - 16, cx + 24, cy + 18, 7)


@sprite("extras/remove_ads")
def remove_ads():
    # A video screen with a play mark, struck through.
    cv, cx, cy, _ = _round(ROSE_SET)
    icon_glyph(cv, _screen(cx, cy))
    cv.fill(_triangle(cx + 2, cy + 1, 8), ROSE)
    icon_glyph(cv, shapes.line(cx - 26, cy + 22, cx + 26, cy - 22, 6.0), width=3.0)
    return cv


@sprite("extras/remove_ads_bought")
def remove_ads_bought():
    cv, cx, cy, _ = _round(MINT_SET)
    icon_glyph(cv, _screen(cx, cy))
    tick = shapes.stroke([(cx - 12, cy + 1), (cx - 3, cy + 9), (cx + 12, cy - 8)], 6.0)
    cv.fill(tick, MINT_DARK)
    return cv


@sprite("extras/clue")
def clue():
    # A gold key over a speech bubble: the answers of the episode.
    cv, cx, cy, _ = _round(GOLD_SET)
    bubble = shapes.rrect(cx - 26, cy - 22, cx + 26, cy + 14, 12) | shapes.polygon(
        [(cx - 14, cy + 10), (cx - 2, cy + 10), (cx - 16, cy + 26)])
    icon_glyph(cv, bubble)
    ring = shapes.circle(cx - 9, cy - 4, 8).ring(3.2)
    shaft = shapes.line(cx - 2, cy - 4, cx + 17, cy - 4, 4.5)
    teeth = shapes.line(cx + 12, cy - 4, cx + 12, cy + 4, 4.0) | shapes.line(cx + 17, cy - 4, cx + 17, cy + 3, 4.0)
    cv.fill(ring | shaft | teeth, GOLD_DARK)
    return cv


@sprite("extras/clue_card")
def clue_card():
    """The clue dialog's paper (9-slice): cream with a rose margin line and a gold clip."""
    cv = Canvas(256, 256)
    outer = shapes.rrect(6, 10, 250, 248, 28)
    cv.shadow(outer, dy=6.0, blur=8.0)
    cv.fill(outer, PLUM)
    face = outer.grow(-5)
    cv.fill(face, vgradient(10, 248, [(0.0, lighten(CREAM, 0.7)), (1.0, CREAM)]))
    cv.fill(face & shapes.rect(44, 10, 47, 248), with_alpha(ROSE, 0.35))
    clip = shapes.rrect(100, 0, 156, 30, 10)
    outlined(cv, clip, vgradient(0, 30, [(0.0, GOLD_LIGHT), (1.0, GOLD_DARK)]), width=4.0)
    return cv
