"""Raka's outfits (the shirt layer) and jackets (the "aksesoris" layer).

Four of each per dress style: tees, a sweater and a polo for going out;
football jerseys, track tops and a towel for sport; pyjamas, a flannel
overshirt and a sarung over the shoulders for home; the white school shirt
with a tie, the batik and scout shirts Indonesian schools wear on their days,
blazers and a vest for school. Every jacket leaves the middle of the shirt
open (x 124 to 176) so the shirt's print always shows.
"""

from artlib import shapes
from artlib.palette import GOLD, GOLD_DARK, PLUM, WHITE, darken, hex_color, lighten, with_alpha
from artlib.style import outlined

from art.figure import JACKET, LINE, OUTFIT, W, Layer, clip_to, shaded

SHIRT = shapes.rrect(34, 250, 266, 640, 58)
COAT = shapes.rrect(26, 246, 274, 650, 62)
FRONT_GAP = shapes.polygon([(124, 236), (176, 236), (184, 470), (116, 470)])
NAVY = hex_color("#34407A")
# The neck and a little room beside it: collars and cloth round the neck stop
# here, so they sit behind the neck instead of across it like a choker.
NECK = shapes.rrect(119, 180, 181, 262, 18)


def _collar_band(width, color, cv, ry=18, rx=42):
    band = shapes.stroke(shapes.arc_points(150, 246, rx, ry, 180, 360, 16), width)
    outlined(cv, (band - NECK) & clip_to(JACKET), color, width=3.0)


def _neck_hole(kind):
    if kind == "v":
        return shapes.polygon([(124, 240), (176, 240), (150, 294)])
    if kind == "collar":
        return shapes.polygon([(128, 240), (172, 240), (150, 272)])
    return shapes.ellipse(150, 247, 28, 18)


def _shirt(color, neck="crew"):
    cv = Layer(OUTFIT)
    shirt = (SHIRT - _neck_hole(neck)) & clip_to(OUTFIT)
    outlined(cv, shirt, shaded(color, 250, 460), width=LINE)
    return cv, shirt


def _rib(cv, shirt, color, neck="crew"):
    """A ribbed neckband round the neck hole."""
    hole = _neck_hole(neck)
    cv.fill((hole.grow(7.0) - hole.grow(1.0)) & shirt, color)


def _collar(cv, color, spread=30):
    flaps = (shapes.polygon([(150, 272), (150 - spread + 4, 244), (150 - spread - 4, 282)]).grow(3.0)
             | shapes.polygon([(150, 272), (150 + spread - 4, 244), (150 + spread + 4, 282)]).grow(3.0))
    outlined(cv, flaps, color, width=3.0)


def _buttons(cv, color, ys=(310, 350, 390, 430), x=150, r=3.2):
    for y in ys:
        cv.fill(shapes.circle(x, y, r), color)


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


def _number(cv, text, color, cy=336):
    w, h, gap = 20, 38, 11
    total = len(text) * w + (len(text) - 1) * gap
    x = 150 - total / 2.0
    glyph = None
    for ch in text:
        for s in _digit_strokes(ch, x, cy - h / 2.0, w, h):
            glyph = s if glyph is None else glyph | s
        x += w + gap
    outlined(cv, glyph, color, width=3.0)


# --- casual outfits ------------------------------------------------------------------------

def bolt_tee(color):
    cv, shirt = _shirt(color)
    _rib(cv, shirt, darken(color, 0.15))
    bolt = shapes.polygon([(156, 292), (134, 340), (150, 340), (142, 380), (168, 326), (152, 326), (162, 292)])
    outlined(cv, bolt, WHITE, width=3.0)
    return cv.cv


def striped_tee(color):
    cv, shirt = _shirt(color)
    for y in range(270, 470, 24):
        cv.fill(shapes.rect(0, y, W, y + 10) & shirt, with_alpha(WHITE, 0.9))
    _rib(cv, shirt, color)
    return cv.cv


def crew_sweater(color):
    cv, shirt = _shirt(color)
    _rib(cv, shirt, darken(color, 0.18))
    cv.fill(shapes.rect(0, 316, W, 330) & shirt, with_alpha(WHITE, 0.85))
    outlined(cv, shapes.star(150, 372, 20, 9), GOLD, width=3.0)
    for y in range(444, 460, 5):
        cv.fill(shapes.rect(0, y, W, y + 2) & shirt, with_alpha(darken(color, 0.3), 0.5))
    return cv.cv


def polo(color):
    cv, shirt = _shirt(color, "collar")
    placket = shapes.rrect(143, 266, 157, 318, 3)
    outlined(cv, placket, lighten(color, 0.1), width=2.5)
    _buttons(cv, WHITE, ys=(282, 302), r=3.0)
    _collar(cv, lighten(color, 0.2), spread=32)
    return cv.cv


# --- jerseys -------------------------------------------------------------------------------

def _jersey(number, trim):
    def draw(color):
        cv, shirt = _shirt(color, "v")
        for x0, x1 in ((34, 62), (238, 266)):
            cv.fill(shapes.rect(x0, 250, x1, 470) & shirt, trim)
        _rib(cv, shirt, trim, "v")
        _number(cv, number, trim)
        return cv.cv
    return draw


# --- home outfits --------------------------------------------------------------------------

def _pyjama(cv, shirt, piping):
    cv.fill(shapes.rect(148, 272, 152, 470) & shirt, with_alpha(PLUM, 0.3))
    for y in (300, 340, 380, 420):
        outlined(cv, shapes.circle(156, y, 4.5), piping, width=2.0)
    _collar(cv, piping, spread=30)


def check_pyjama(color):
    cv, shirt = _shirt(color, "collar")
    for x in range(38, 270, 24):
        cv.fill(shapes.rect(x, 0, x + 10, 470) & shirt, with_alpha(WHITE, 0.35))
    for y in range(258, 470, 24):
        cv.fill(shapes.rect(0, y, W, y + 10) & shirt, with_alpha(WHITE, 0.35))
    _pyjama(cv, shirt, WHITE)
    return cv.cv


def stripe_pyjama(color):
    cv, shirt = _shirt(color, "collar")
    for x in range(40, 270, 20):
        cv.fill(shapes.rect(x, 0, x + 6, 470) & shirt, with_alpha(hex_color("#2FA885"), 0.4))
    _pyjama(cv, shirt, hex_color("#2FA885"))
    return cv.cv


def game_tee(color):
    cv, shirt = _shirt(color)
    _rib(cv, shirt, darken(color, 0.15))
    pad = shapes.rrect(126, 316, 174, 348, 14)
    outlined(cv, pad, NAVY, width=3.0)
    cv.fill(shapes.rect(133, 330, 145, 334) | shapes.rect(137, 326, 141, 338), WHITE)
    cv.fill(shapes.circle(160, 328, 3.2), hex_color("#FF6F91"))
    cv.fill(shapes.circle(166, 336, 3.2), hex_color("#5FD6B5"))
    return cv.cv


def star_pyjama(color):
    cv, shirt = _shirt(color, "collar")
    for x, y in ((70, 290), (132, 318), (196, 300), (232, 360), (90, 400), (162, 420), (214, 440), (60, 350)):
        cv.fill(shapes.star(x, y, 9, 4) & shirt, hex_color("#FFEB9C"))
    _pyjama(cv, shirt, hex_color("#FFEB9C"))
    return cv.cv


# --- school shirts -------------------------------------------------------------------------

def _tie(cv, color):
    tie = shapes.polygon([(142, 272), (158, 272), (164, 382), (150, 400), (136, 382)]).grow(1.5)
    outlined(cv, tie, shaded(color, 272, 400), width=3.0)
    cv.fill(shapes.polygon([(142, 266), (158, 266), (155, 282), (145, 282)]).grow(1.0), darken(color, 0.15))
    for y in (316, 348):
        cv.fill(shapes.line(130, y, 170, y - 10, 4.0) & tie, with_alpha(WHITE, 0.45))


def _school_shirt(tie):
    def draw(color):
        cv, shirt = _shirt(color, "collar")
        _buttons(cv, with_alpha(PLUM, 0.45))
        _collar(cv, WHITE)
        _tie(cv, hex_color(tie))
        return cv.cv
    return draw


def batik_shirt(color):
    cv, shirt = _shirt(color, "collar")
    motif = lighten(color, 0.55)
    for row, y in enumerate(range(270, 470, 30)):
        for x in range(40 + (row % 2) * 15, 270, 30):
            petals = (shapes.ellipse(x - 6, y, 6, 3.5) | shapes.ellipse(x + 6, y, 6, 3.5)
                      | shapes.ellipse(x, y - 6, 3.5, 6) | shapes.ellipse(x, y + 6, 3.5, 6))
            cv.fill(petals & shirt, with_alpha(motif, 0.8))
            cv.fill(shapes.circle(x, y, 2.0) & shirt, with_alpha(GOLD, 0.9))
    cv.fill(shapes.rect(148, 272, 152, 470) & shirt, with_alpha(PLUM, 0.35))
    _buttons(cv, with_alpha(PLUM, 0.6), x=156)
    _collar(cv, darken(color, 0.1))
    return cv.cv


def scout_shirt(color):
    """The scout uniform with its red and white neckerchief through a ring."""
    cv, shirt = _shirt(color, "collar")
    _buttons(cv, with_alpha(PLUM, 0.5), ys=(350, 390, 430))
    _collar(cv, darken(color, 0.1))
    red = hex_color("#D9434F")
    scarf = (shapes.polygon([(128, 262), (172, 262), (160, 292), (140, 292)]).grow(2.0)
             | shapes.polygon([(144, 292), (134, 352), (146, 350), (150, 300)])
             | shapes.polygon([(156, 292), (166, 352), (154, 350), (150, 300)]))
    outlined(cv, scarf, red, width=3.0)
    cv.fill(shapes.stroke([(130, 264), (150, 276), (170, 264)], 4.0), WHITE)
    outlined(cv, shapes.rrect(142, 286, 158, 300, 5), hex_color("#8A5A2E"), width=2.5)
    return cv.cv


OUTFIT_CHOICES = {
    "YouOutfit": [
        ("heart_tee", "bolt tee", "#E8574F", bolt_tee),
        ("striped_tee", "striped tee", "#34407A", striped_tee),
        ("star_sweater", "star sweater", "#7DB8F0", crew_sweater),
        ("dotted_blouse", "polo shirt", "#2FA885", polo),
    ],
    "YouOutfitJersey": [
        ("jersey_7", "jersey 7", "#FF8A6B", _jersey("7", WHITE)),
        ("jersey_10", "jersey 10", "#3FB8E0", _jersey("10", WHITE)),
        ("jersey_23", "jersey 23", "#FFC93C", _jersey("23", NAVY)),
        ("jersey_1", "jersey 1", "#2FA885", _jersey("1", hex_color("#FFEB9C"))),
    ],
    "YouOutfitHome": [
        ("pyjama_dots", "check pyjama", "#8FA8D8", check_pyjama),
        ("pyjama_stripes", "stripe pyjama", "#A9F0DA", stripe_pyjama),
        ("peach_tee", "game tee", "#F2A65A", game_tee),
        ("star_pyjama", "star pyjama", "#34407A", star_pyjama),
    ],
    "YouOutfitSchool": [
        ("shirt_plum_tie", "shirt plum tie", "#FFFFFF", _school_shirt("#4A2545")),
        ("shirt_red_bow", "batik shirt", "#9A4A2A", batik_shirt),
        ("shirt_green_tie", "shirt green tie", "#D6ECFF", _school_shirt("#2FA885")),
        ("shirt_navy_bow", "scout shirt", "#C8B07A", scout_shirt),
    ],
}


# --- jackets -------------------------------------------------------------------------------

def _halves(gap=FRONT_GAP):
    return (COAT - gap - shapes.ellipse(150, 244, 34, 20)) & clip_to(JACKET)


def _coat(color):
    cv = Layer(JACKET)
    halves = _halves()
    cv.shadow(halves)
    outlined(cv, halves, shaded(color, 244, 460), width=LINE)
    return cv, halves


def _lapels(cv, color):
    lapels = (shapes.polygon([(124, 244), (98, 256), (126, 332)]).grow(2.0)
              | shapes.polygon([(176, 244), (202, 256), (174, 332)]).grow(2.0))
    outlined(cv, lapels & COAT, color, width=3.0)


def _zip_edges(cv, halves, color):
    cv.fill(shapes.rect(116, 250, 123, 460) & halves, color)
    cv.fill(shapes.rect(177, 250, 184, 460) & halves, color)


def denim(color):
    cv, halves = _coat(color)
    _lapels(cv, darken(color, 0.15))
    for x in (80, 220):
        pocket = shapes.rrect(x - 20, 330, x + 20, 364, 5)
        cv.fill(pocket.ring(2.5) & halves, with_alpha(WHITE, 0.55))
        cv.fill(shapes.circle(x, 338, 3.0), GOLD_DARK)
    cv.fill(halves.grow(-8.0).ring(2.0) & halves, with_alpha(GOLD, 0.6))
    return cv.cv


def bomber(color):
    cv, halves = _coat(color)
    rib = darken(color, 0.3)
    cv.fill(shapes.rect(0, 440, W, 460) & halves, rib)
    _collar_band(12.0, rib, cv)
    cv.fill(shapes.rrect(84, 300, 106, 306, 3), GOLD)
    _zip_edges(cv, halves, with_alpha(darken(color, 0.2), 0.8))
    return cv.cv


def hoodie(color):
    cv = Layer(JACKET)
    hood = shapes.ellipse(150, 252, 70, 26) - shapes.ellipse(150, 246, 40, 18) - NECK
    outlined(cv, hood & clip_to(JACKET), shaded(darken(color, 0.12), 230, 280), width=LINE)
    halves = _halves()
    cv.shadow(halves)
    outlined(cv, halves, shaded(color, 244, 460), width=LINE)
    _zip_edges(cv, halves, with_alpha(darken(color, 0.25), 0.8))
    for x in (112, 188):
        cv.fill(shapes.stroke([(x, 268), (x + (2 if x < 150 else -2), 322)], 3.0), WHITE)
        cv.fill(shapes.circle(x + (2 if x < 150 else -2), 324, 3.5), WHITE)
    for x0, x1 in ((60, 114), (186, 240)):
        pocket = shapes.polygon([(x0, 400), (x1, 400), (x1, 446), (x0 + 10, 446)])
        cv.fill(pocket.ring(2.5) & halves, with_alpha(darken(color, 0.35), 0.6))
    cv.fill(shapes.rect(0, 446, W, 460) & halves, darken(color, 0.15))
    return cv.cv


def leather(color):
    cv, halves = _coat(color)
    _lapels(cv, darken(color, 0.15))
    cv.fill(shapes.rect(118, 270, 121, 460) & halves, with_alpha(WHITE, 0.6))
    for x, y in ((74, 300), (226, 300)):
        cv.fill(shapes.line(x - 16, y, x + 16, y + 8, 3.0), with_alpha(WHITE, 0.6))
    cv.fill(shapes.stroke([(60, 400), (104, 408)], 3.0), with_alpha(WHITE, 0.5))
    return cv.cv


def track(color):
    cv, halves = _coat(color)
    for x in (34, 252):
        cv.fill(shapes.rect(x, 250, x + 12, 470) & halves, WHITE)
    _zip_edges(cv, halves, with_alpha(WHITE, 0.85))
    _collar_band(10.0, darken(color, 0.15), cv, ry=16, rx=40)
    cv.fill(shapes.rrect(108, 300, 116, 316, 3), GOLD)
    return cv.cv


def varsity(color):
    cv, halves = _coat(color)
    cream = hex_color("#FFF3DC")
    for y in (440, 448):
        cv.fill(shapes.rect(0, y, W, y + 4) & halves, cream)
    _zip_edges(cv, halves, cream)
    _collar_band(12.0, cream, cv)
    letter = shapes.stroke([(72, 346), (72, 302), (90, 302), (96, 312), (90, 322), (74, 322), (96, 346)], 7.0)
    cv.fill(letter.grow(5.0), PLUM)
    cv.fill(letter.grow(3.0), cream)
    cv.fill(letter, hex_color("#D9434F"))
    return cv.cv


def _drape(outer=(86, 122), hang=420, neck_ry=22):
    """Cloth round the neck, hanging down both sides of the chest."""
    x0, x1 = outer
    wrap = shapes.ellipse(150, 250, 70, neck_ry) - shapes.ellipse(150, 244, 30, 14) - NECK
    left = shapes.rrect(x0, 246, x1, hang, 8)
    right = shapes.rrect(300 - x1, 246, 300 - x0, hang, 8)
    return (wrap | left | right) & clip_to(JACKET), left, right


def towel(color):
    cv = Layer(JACKET)
    cloth, left, right = _drape((98, 122), 384, 18)
    cv.shadow(cloth)
    outlined(cv, cloth, shaded(color, 240, 390, 0.2, 0.05), width=LINE)
    for end in (left, right):
        for y in (344, 356):
            cv.fill(shapes.rect(0, y, W, y + 5) & end, WHITE)
        for x in range(100, 202, 5):
            cv.fill(shapes.line(x, 384, x, 394, 2.0) & shapes.rect(98, 380, 202, 400)
                    - shapes.rect(124, 0, 176, 500), darken(color, 0.2))
    return cv.cv


def cardigan(color):
    cv, halves = _coat(color)
    for y in range(262, 460, 12):
        cv.fill(shapes.rect(0, y, W, y + 3) & halves, with_alpha(darken(color, 0.3), 0.25))
    _zip_edges(cv, halves, darken(color, 0.08))
    for y in (300, 340, 380, 420):
        outlined(cv, shapes.circle(119, y, 4.5), hex_color("#8A5A2E"), width=2.0)
    return cv.cv


def flannel(color):
    cv, halves = _coat(color)
    dark, light = darken(color, 0.3), lighten(color, 0.35)
    for x in range(30, 280, 32):
        cv.fill(shapes.rect(x, 0, x + 12, 470) & halves, with_alpha(dark, 0.45))
        cv.fill(shapes.rect(x + 20, 0, x + 22, 470) & halves, with_alpha(light, 0.7))
    for y in range(250, 470, 32):
        cv.fill(shapes.rect(0, y, W, y + 12) & halves, with_alpha(dark, 0.45))
        cv.fill(shapes.rect(0, y + 20, W, y + 22) & halves, with_alpha(light, 0.7))
    _lapels(cv, darken(color, 0.1))
    for y in (350, 390, 430):
        cv.fill(shapes.circle(119, y, 3.5), WHITE)
    return cv.cv


def fleece(color):
    cv, halves = _coat(color)
    for y in range(270, 460, 22):
        for x in range(44, 264, 22):
            cv.fill(shapes.circle(x + (y // 22 % 2) * 11, y, 3.0) & halves, with_alpha(WHITE, 0.3))
    cv.fill(shapes.rect(0, 444, W, 460) & halves, darken(color, 0.2))
    _zip_edges(cv, halves, darken(color, 0.25))
    return cv.cv


def sarung(color):
    """A checked sarung slung round the shoulders, as at home in the evening."""
    cv = Layer(JACKET)
    cloth, left, right = _drape((84, 122), 430, 24)
    cv.shadow(cloth)
    outlined(cv, cloth, shaded(color, 240, 430), width=LINE)
    light, gold = lighten(color, 0.3), with_alpha(GOLD, 0.8)
    for x in range(84, 220, 18):
        cv.fill(shapes.rect(x, 0, x + 7, 470) & cloth, with_alpha(light, 0.45))
    for y in range(236, 440, 18):
        cv.fill(shapes.rect(0, y, W, y + 7) & cloth, with_alpha(light, 0.45))
        cv.fill(shapes.rect(0, y + 12, W, y + 13.5) & cloth, gold)
    for end in (left, right):
        cv.fill(shapes.rect(0, 404, W, 416) & end, with_alpha(darken(color, 0.35), 0.8))
    return cv.cv


def blazer(color):
    cv, halves = _coat(color)
    _lapels(cv, darken(color, 0.15))
    badge = shapes.polygon([(198, 318), (218, 318), (218, 336), (208, 344), (198, 336)])
    outlined(cv, badge, GOLD, width=2.5)
    for y in (382, 412):
        cv.fill(shapes.circle(114, y, 4.0), GOLD)
    cv.fill(shapes.rect(66, 364, 104, 368) & halves, with_alpha(darken(color, 0.3), 0.8))
    return cv.cv


def vest(color):
    cv = Layer(JACKET)
    gap = shapes.polygon([(118, 236), (182, 236), (150, 330)])
    body = (shapes.rrect(56, 262, 244, 650, 60) - gap) & clip_to(JACKET)
    cv.shadow(body)
    outlined(cv, body, shaded(color, 244, 460), width=LINE)
    cv.fill((gap.grow(7.0) - gap.grow(1.0)) & body, darken(color, 0.2))
    for y in range(440, 460, 6):
        cv.fill(shapes.rect(0, y, W, y + 3) & body, with_alpha(darken(color, 0.3), 0.5))
    for y in range(280, 440, 14):
        for x in range(60, 244, 14):
            cv.fill(shapes.circle(x + (y // 14 % 2) * 7, y, 1.6) & body, with_alpha(WHITE, 0.25))
    return cv.cv


JACKET_CHOICES = {
    "YouJacket": [
        ("denim_jacket", "denim jacket", "#5B82C4", denim),
        ("olive_bomber", "olive bomber", "#8A9A5B", bomber),
        ("pink_cardigan", "grey hoodie", "#98A0B4", hoodie),
        ("leather_jacket", "leather jacket", "#3A3040", leather),
    ],
    "YouJacketJersey": [
        ("navy_track", "navy track", "#34407A", track),
        ("red_track", "red track", "#D9434F", track),
        ("green_bomber", "green varsity", "#2FA885", varsity),
        ("sweatband_scarf", "sports towel", "#FFC93C", towel),
    ],
    "YouJacketHome": [
        ("cream_cardigan", "cream cardigan", "#F4E6CF", cardigan),
        ("lavender_robe", "flannel overshirt", "#5B7FB5", flannel),
        ("gold_fleece", "gold fleece", "#E6B23C", fleece),
        ("knit_scarf", "sarung", "#7A2E45", sarung),
    ],
    "YouJacketSchool": [
        ("navy_blazer", "navy blazer", "#2F3B66", blazer),
        ("maroon_blazer", "maroon blazer", "#7A2E45", blazer),
        ("green_blazer", "green blazer", "#56705E", blazer),
        ("grey_vest", "grey vest", "#8C808A", vest),
    ],
}
