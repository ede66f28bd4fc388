#!/usr/bin/env python3
"""Writes a copy of the content folder with ten times the stories, story scenes and sprites,
for measuring how the start and the memory grow with the content.

    python3 tools/make_tenfold_content.py /tmp/kisah-tenfold [--times 10]
    KISAH_CONTENT=/tmp/kisah-tenfold build/release/kisah      (or --content DIR)

Every story scene NAME gets copies NAME_x1 .. NAME_x9 (its scene file, its story, and a
place at the end of the build list); every sprite gets copies under sprites/copyK/, with
its nine-slice border where it has one. The copies of pictures and sounds are hard links where the
file system allows (a copy otherwise), so the folder costs little disk. The copies are
never reached by playing: nothing links to them; they are there to be indexed and checked.
The output folder is replaced.
"""

import argparse
import json
import os
import shutil

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")


def link_or_copy(src, dst):
    """Pictures and sounds are linked; every other file (the JSON this script rewrites) is
    copied, so that writing the copy can never write the original."""
    os.makedirs(os.path.dirname(dst), exist_ok=True)
    if not src.endswith(".json"):
        try:
            os.link(src, dst)
            return
        except OSError:
            pass
    shutil.copy2(src, dst)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("out", help="the folder to write (replaced)")
    parser.add_argument("--times", type=int, default=10, help="how many of each (default 10)")
    args = parser.parse_args()
    if args.times < 1:
        parser.error("--times is at least 1")
    out = os.path.abspath(args.out)
    if os.path.commonpath([out, os.path.abspath(ROOT)]) == os.path.abspath(ROOT):
        parser.error("the output folder may not lie inside content/")

    shutil.rmtree(out, ignore_errors=True)
    shutil.copytree(ROOT, out, copy_function=link_or_copy)

    with open(os.path.join(ROOT, "build.json"), encoding="utf-8") as f:
        build = json.load(f)
    stories = sorted(name[:-5] for name in os.listdir(os.path.join(ROOT, "stories"))
                     if name.endswith(".json"))
    added = []
    for name in stories:
        if name not in build["scenes"]:
            continue
        for k in range(1, args.times):
            copy = f"{name}_x{k}"
            for folder in ("scenes", "stories"):
                shutil.copyfile(os.path.join(ROOT, folder, name + ".json"),
                                os.path.join(out, folder, copy + ".json"))
            added.append(copy)
    build["scenes"] += added
    with open(os.path.join(out, "build.json"), "w", encoding="utf-8") as f:
        json.dump(build, f, indent=2)
        f.write("\n")

    sprites_dir = os.path.join(ROOT, "sprites")
    with open(os.path.join(sprites_dir, "sprites.json"), encoding="utf-8") as f:
        borders = json.load(f)
    pictures = []
    for folder, _, files in os.walk(sprites_dir):
        for file in files:
            if file.endswith(".png"):
                pictures.append(os.path.relpath(os.path.join(folder, file), sprites_dir))
    for k in range(1, args.times):
        for picture in pictures:
            link_or_copy(os.path.join(sprites_dir, picture),
                         os.path.join(out, "sprites", f"copy{k}", picture))
        for name, border in list(borders.items()):
            if not name.startswith("copy"):
                borders[f"copy{k}/{name}"] = border
    with open(os.path.join(out, "sprites", "sprites.json"), "w", encoding="utf-8") as f:
        json.dump(borders, f, indent=2)
        f.write("\n")

    print(f"{out}: {len(stories) * args.times} stories, {len(build['scenes'])} scenes, "
          f"{len(pictures) * args.times} sprites")


if __name__ == "__main__":
    main()
