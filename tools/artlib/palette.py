"""The game's colours and small colour helpers.

Colours are (r, g, b, a) tuples of floats in 0..1 with straight alpha.
docs/art.md lists the same hex values; keep the two in step.
"""


def hex_color(code, alpha=1.0):
    code = code.lstrip("#")
    r, g, b = (int(code[i:i + 2], 16) / 255.0 for i in (0, 2, 4))
    return (r, g, b, alpha)


def with_alpha(color, alpha):
    return (color[0], color[1], color[2], alpha)


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(4))


def lighten(color, t):
    return mix(color, (1.0, 1.0, 1.0, color[3]), t)


def darken(color, t):
    return mix(color, (0.0, 0.0, 0.0, color[3]), t)


ROSE = hex_color("#FF6F91")
ROSE_LIGHT = hex_color("#FFA3BA")
ROSE_DARK = hex_color("#D9466D")
CORAL = hex_color("#FF8A6B")
PEACH = hex_color("#FFD3BA")
PLUM = hex_color("#4A2545")
PLUM_SOFT = hex_color("#7C4C74")
CREAM = hex_color("#FFF6E9")
CREAM_DARK = hex_color("#F2DEC6")
MINT = hex_color("#5FD6B5")
MINT_LIGHT = hex_color("#A9F0DA")
MINT_DARK = hex_color("#2FA885")
GOLD = hex_color("#FFC93C")
GOLD_LIGHT = hex_color("#FFEB9C")
GOLD_DARK = hex_color("#E0951A")
CYAN = hex_color("#3FD2F2")
CYAN_LIGHT = hex_color("#BDF5FF")
CYAN_DARK = hex_color("#1690C4")
LAVENDER = hex_color("#C8B5F0")
SKY = hex_color("#9ED8F5")
GREY = hex_color("#BDB3BB")
GREY_DARK = hex_color("#8C808A")
GREY_LIGHT = hex_color("#DCD5DA")
WHITE = hex_color("#FFFFFF")
BLACK = hex_color("#000000")
SKIN = hex_color("#F7CDAE")
SKIN_SHADE = hex_color("#E8A987")

SHADOW = with_alpha(PLUM, 0.35)
