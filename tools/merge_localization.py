#!/usr/bin/env python3
"""Resolves a merge conflict in a localization file by keeping every key of both sides.

    python3 tools/merge_localization.py content/streaming/localizedText_en.json

Where both sides give a key different values, ours (the upstream side, HEAD) wins and the
clash is printed.
"""

import json
import subprocess
import sys


def side(path, stage):
    text = subprocess.run(["git", "show", f":{stage}:{path}"], capture_output=True, text=True,
                          check=True).stdout
    return {item["key"]: item["value"] for item in json.loads(text)["items"]}


def main(paths):
    for path in paths:
        ours, theirs = side(path, 2), side(path, 3)
        merged = dict(theirs)
        for key, value in ours.items():
            if key in theirs and theirs[key] != value:
                print(f"{path}: {key}: keeping {value!r} over {theirs[key]!r}")
            merged[key] = value
        with open(path, "w", encoding="utf-8") as f:
            json.dump({"items": [{"key": k, "value": v} for k, v in sorted(merged.items())]}, f,
                      ensure_ascii=False, indent=1)
            f.write("\n")
        subprocess.run(["git", "add", path], check=True)


if __name__ == "__main__":
    main(sys.argv[1:])
