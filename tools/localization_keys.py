#!/usr/bin/env python3
"""Lists the LocalizedText keys of every scene and template with their authored texts.

    python3 tools/localization_keys.py            # key<TAB>authored text<TAB>file
    python3 tools/localization_keys.py --missing  # keys absent from either localization file
    python3 tools/localization_keys.py --set KEY "Indonesian" "English"   # add or change a key

A helper for whoever adds labels; `kisah --check` reports the same gaps when content loads.
"""

import json
import os
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")


def walk(node, path, found):
    if isinstance(node, dict):
        comps = node.get("components", [])
        text = next((c.get("text") for c in comps if isinstance(c, dict) and c.get("type") == "Text"), None)
        for c in comps:
            if isinstance(c, dict) and c.get("type") == "LocalizedText":
                found.append((c.get("key", ""), text or "", path))
        for value in node.values():
            walk(value, path, found)
    elif isinstance(node, list):
        for value in node:
            walk(value, path, found)


def keys():
    found = []
    for folder in ("scenes", "templates"):
        for base, _, files in os.walk(os.path.join(ROOT, folder)):
            for name in sorted(files):
                if name.endswith(".json"):
                    full = os.path.join(base, name)
                    with open(full, encoding="utf-8") as f:
                        walk(json.load(f), os.path.relpath(full, ROOT), found)
    return found


def table(lang):
    with open(os.path.join(ROOT, "streaming", f"localizedText_{lang}.json"), encoding="utf-8") as f:
        return {item["key"]: item["value"] for item in json.load(f)["items"]}


def set_key(key, indonesian, english):
    for lang, value in (("id", indonesian), ("en", english)):
        path = os.path.join(ROOT, "streaming", f"localizedText_{lang}.json")
        with open(path, encoding="utf-8") as f:
            items = json.load(f)["items"]
        entries = {item["key"]: item["value"] for item in items}
        entries[key] = value
        with open(path, "w", encoding="utf-8") as f:
            json.dump({"items": [{"key": k, "value": v} for k, v in sorted(entries.items())]},
                      f, ensure_ascii=False, indent=1)
            f.write("\n")


def main(args):
    if args[:1] == ["--set"] and len(args) == 4:
        set_key(*args[1:])
        return 0
    found = keys()
    if "--missing" in args:
        tables = {lang: table(lang) for lang in ("id", "en")}
        bad = 0
        for key, text, path in found:
            for lang, entries in tables.items():
                if key not in entries:
                    print(f"{path}: key \"{key}\" ({text}) is missing from localizedText_{lang}.json")
                    bad += 1
        return 1 if bad else 0
    for key, text, path in found:
        print(f"{key}\t{text}\t{path}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
