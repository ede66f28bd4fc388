#!/usr/bin/env python3
"""Draws every game sprite into content/sprites/ as RGBA PNG files.

    python3 tools/make_art.py            # all sprites
    python3 tools/make_art.py ui/ icons/coin   # only names starting so

Everything is drawn from code (shapes in tools/artlib, recipes in
tools/art); the output is deterministic, so regenerating changes nothing
unless a recipe changed.
"""

import os
import sys

sys.dont_write_bytecode = True  # keep tools/ free of __pycache__ folders
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from artlib import SPRITES  # noqa: E402
from art import ui, icons, logo, backgrounds, characters, endings, wardrobe, player  # noqa: E402,F401
from art import cast, settings  # noqa: E402,F401
from art import shop  # noqa: E402,F401
from art import maps  # noqa: E402,F401

OUT_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "sprites")


def wanted(name, prefixes):
    return not prefixes or any(name.startswith(p) for p in prefixes)


def main(prefixes):
    for name in sorted(SPRITES):
        if not wanted(name, prefixes):
            continue
        canvas = SPRITES[name]()
        path = os.path.normpath(os.path.join(OUT_DIR, name + ".png"))
        os.makedirs(os.path.dirname(path), exist_ok=True)
        canvas.save(path)
        print(f"{name}.png {canvas.w}x{canvas.h} {os.path.getsize(path)} bytes")


if __name__ == "__main__":
    main(sys.argv[1:])
