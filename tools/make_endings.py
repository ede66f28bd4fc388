#!/usr/bin/python3
"""Draws the ending pictures, each in Indonesian and English, into content/sprites/endings/.

    /usr/bin/python3 tools/make_endings.py           # all of them
    /usr/bin/python3 tools/make_endings.py jomblo    # only names containing "jomblo"

The scenes are drawn with the shape kit of tools/artlib (like every other sprite); the
caption in the picture's language is set with Pillow and the DejaVu font, so this one
generator needs Debian's python3-pil and fonts-dejavu-core (the PNGs are committed: building
and playing the game needs neither). Output is deterministic.
"""

import multiprocessing
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from PIL import Image, ImageDraw, ImageFont  # noqa: E402

from art import ending_scenes  # noqa: E402

OUT_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "sprites",
                       "endings")
FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
PLUM = (74, 37, 69, 255)
WHITE = (255, 255, 255, 255)


def _caption(image, text, color):
    """The caption on a ribbon across the lower part of the picture."""
    draw = ImageDraw.Draw(image)
    w, h = image.size
    size = 58
    while size > 20:
        font = ImageFont.truetype(FONT, size)
        box = draw.textbbox((0, 0), text, font=font, stroke_width=6)
        if box[2] - box[0] <= w - 140:
            break
        size -= 2
    tw, th = box[2] - box[0], box[3] - box[1]
    x = (w - tw) / 2 - box[0]
    y = h - 62 - th / 2 - box[1]
    draw.text((x, y), text, font=font, fill=color, stroke_width=6, stroke_fill=PLUM)


def render(job):
    name, scene, captions, ink = job
    canvas = scene()
    base = Image.frombytes("RGBA", (canvas.w, canvas.h), canvas.rgba_bytes())
    written = []
    for lang, text in captions.items():
        image = base.copy()
        _caption(image, text, ink)
        path = os.path.join(OUT_DIR, f"{name}_{lang}.png")
        image.save(path, optimize=True)
        written.append(f"endings/{name}_{lang}.png {image.size[0]}x{image.size[1]}")
    return written


def main(filters):
    os.makedirs(OUT_DIR, exist_ok=True)
    jobs = [job for job in ending_scenes.PICTURES if not filters or any(f in job[0] for f in filters)]
    with multiprocessing.Pool(min(8, max(1, len(jobs)))) as pool:
        for lines in pool.imap(render, jobs):
            for line in lines:
                print(line)


if __name__ == "__main__":
    main(sys.argv[1:])
