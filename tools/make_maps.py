#!/usr/bin/env python3
"""Writes the three episode-map scenes into content/scenes/.

    python3 tools/make_maps.py

The tiles' episode index is their group's place in the strip, so the order of the groups
written here is part of the game's data. Output is deterministic: running it without a
change leaves the files as they are.
"""

import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "scenes")

PAGE = 720
COLUMNS, ROWS = 2, 3
CELL_W, CELL_H = 330, 290
LOCKABLE = 25          # episodes 0 to 24 open by progress or for coins
EPISODES = 32          # 25 to 31 come with the next season
STORE_TILE = 5         # the Zevan map's tile that opens the store page


def controller():
    return {"name": "Controller", "components": [
        {"type": "SelectEpisodeManager", "gameMaster": "GameMaster", "music": 1},
        {"type": "BackKey", "backScene": "mainMenu"},
        # The progress is recounted before the tiles start (they start after the controller).
        {"type": "CallOnStart", "calls": [{"call": "Music.PlayKind", "args": ["Menu"]},
                                          {"call": "SetScore.RecountProgress", "args": []}]}]}


def header(title, key="map_title"):
    # Each map names its title's localization key: the template's is the episode map's.
    copy = {"template": "map/MapHeader", "set": {"TitlePanel/Title@Text.text": title}}
    if key != "map_title":
        copy["set"]["TitlePanel/Title@LocalizedText.key"] = key
    return copy


def dots(count, y, x=0):
    size, gap = 30, 16
    width = count * size + (count - 1) * gap
    return {"name": "Dots", "rect": {"anchor": [0.5, 0], "position": [x, y], "size": [width, size]},
            "children": [{"name": f"Dot{i + 1}",
                          "rect": {"anchor": [0, 0.5], "pivot": [0, 0.5],
                                   "position": [i * (size + gap), 0], "size": [size, size]},
                          "components": [{"type": "Image", "sprite": "map/dot", "raycastTarget": False}]}
                         for i in range(count)]}


def hint(text, key, y, font=24):
    return {"name": "Hint", "rect": {"anchor": [0.5, 0], "position": [0, y], "size": [640, 36]},
            "components": [{"type": "Text", "text": text, "fontSize": font, "color": "#4A2545"},
                           {"type": "LocalizedText", "key": key}]}


def start_button(x, y):
    # The start control: the play image and the start label follow the language
    # (MultiLangSelectEpisode); a press plays the newest episode open on the map.
    return {"name": "StartButton",
            "rect": {"anchor": [0.5, 0], "position": [x, y], "size": [300, 58]},
            "components": [{"type": "Image", "sprite": "ui/button"},
                           {"type": "Button", "onClick": [{"target": ".", "call": "StartNewestEpisode.OnClick"}]},
                           {"type": "StartNewestEpisode"}],
            "children": [
                {"name": "Play", "rect": {"anchor": [0, 0.5], "position": [48, -2], "size": [50, 47]},
                 "components": [{"type": "Image", "sprite": "map/start_id", "raycastTarget": False}]},
                {"name": "Label", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "position": [34, -3],
                                           "size": [-84, 0]},
                 "components": [{"type": "Text", "text": "MULAI BRO", "fontSize": 28, "bold": True,
                                 "color": "#FFFFFF"},
                                {"type": "FilledByCode"}]}]}


def language_switcher():
    return {"name": "Language", "components": [
        {"type": "MultiLangSelectEpisode", "imagePlay": "Canvas/StartButton/Play",
         "spritePlayID": "map/start_id", "spritePlayEN": "map/start_en",
         "textStartLabel": "Canvas/StartButton/Label"}]}


def mute_button():
    # Top right, under the header's coin counter.
    return {"template": "audio/MuteButton",
            "rect": {"anchor": [1, 0], "position": [-58, 172], "size": [84, 84]}}


def viewport(children, pages, page_width, strip, scale_items=False, top=250, height=880):
    view = {"type": "PagingScrollView", "content": "Canvas/Viewport/Content",
            "indicator": "Canvas/Dots", "pageWidth": page_width, "pageCount": pages,
            "dotColor": "#FFFFFF73", "activeDotColor": "#FF6F91"}
    if scale_items:
        view.update({"scaleItems": True, "minItemScale": 0.8})
    return {"name": "Viewport",
            "rect": {"anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0],
                     "position": [0, top], "size": [0, height]},
            "components": [{"type": "Image", "color": "#FFFFFF00"}, view],
            "children": [dict(strip, name="Content", children=children)]}


def episode_tiles():
    tiles = []
    for episode in range(EPISODES):
        page, slot = divmod(episode, COLUMNS * ROWS)
        row, column = divmod(slot, COLUMNS)
        x = page * PAGE + (PAGE - COLUMNS * CELL_W) // 2 + column * CELL_W
        y = row * CELL_H
        template = "map/EpisodeTile" if episode < LOCKABLE else "map/NextSeasonTile"
        tiles.append({"template": template, "name": f"Episode{episode + 1:02d}",
                      "rect": {"anchor": [0, 0], "pivot": [0, 0], "position": [x, y],
                               "size": [CELL_W, CELL_H]},
                      "set": {"Row/Tile/Title@Text.text": f"Episode {episode + 1}"}})
    return tiles


def season_note(pages):
    # On the last page, under its two tiles: what the locked cards of the new season mean.
    last = pages - 1
    return {"name": "NextSeason",
            "rect": {"anchor": [0, 0], "pivot": [0.5, 0],
                     "position": [last * PAGE + PAGE // 2, CELL_H + 60], "size": [620, 200]},
            "components": [{"type": "Image", "sprite": "map/banner"}],
            "children": [{"name": "Label", "rect": {"stretch": True, "size": [-60, -20]},
                          "components": [{"type": "Text",
                                          "text": "Episode 26 sampai 32 hadir di musim berikutnya. Nantikan ya!",
                                          "fontSize": 32, "bold": True, "color": "#FFFFFF"},
                                         {"type": "LocalizedText", "key": "map_next_season_note"}]}]}


def select_episode():
    pages = -(-EPISODES // (COLUMNS * ROWS))
    strip = {"rect": {"anchorMin": [0, 0], "anchorMax": [0, 1], "pivot": [0, 0.5],
                      "size": [pages * PAGE, 0]}}
    children = episode_tiles() + [season_note(pages)]
    return {"objects": [
        controller(),
        {"name": "Canvas", "rect": {"stretch": True}, "children": [
            {"name": "Background", "rect": {"stretch": True},
             "components": [{"type": "Image", "sprite": "backgrounds/map"}]},
            viewport(children, pages, PAGE, strip),
            header("Pilih Episode"),
            # The band under the title says how the pages turn; the band under the tiles
            # holds the page dots and the start control side by side, above the banner.
            hint("Geser untuk melihat episode lain", "map_swipe_hint", 234, font=22),
            dots(pages, 1151, x=-170),
            start_button(180, 1151)]},
        mute_button(),
        language_switcher(),
        {"template": "ui/DialogRoot"}]}


def open_map(title, key, tiles, store_tile=None):
    spacing = 440
    strip = {"rect": {"anchorMin": [0.5, 0], "anchorMax": [0.5, 1], "pivot": [0, 0.5],
                      "position": [-spacing // 2, 0], "size": [spacing * len(tiles), 0]}}
    children = []
    for index, (tile_key, name, caption) in enumerate(tiles):
        # The words are the scene's, so each label names its own key (the template's would
        # show the template's English).
        copy = {"template": "map/OpenTile", "name": f"Episode{index + 1:02d}",
                "rect": {"anchor": [0, 0.5], "position": [spacing // 2 + index * spacing, 0],
                         "size": [400, 600]},
                "set": {"Row/Tile/Title@Text.text": name, "Row/Tile/Title@LocalizedText.key": tile_key,
                        "Row/Tile/Caption@Text.text": caption,
                        "Row/Tile/Caption@LocalizedText.key": tile_key + "_caption"}}
        if index == store_tile:
            copy["set"]["Row/Tile/Card/Play@Image.sprite"] = "ui/star"
        children.append(copy)
    return {"objects": [
        controller(),
        {"name": "Canvas", "rect": {"stretch": True}, "children": [
            {"name": "Background", "rect": {"stretch": True},
             "components": [{"type": "Image", "sprite": "backgrounds/map"}]},
            viewport(children, len(tiles), spacing, strip, scale_items=True, top=300, height=760),
            header(title, key),
            dots(len(tiles), 1072),
            hint("Geser ke kiri atau kanan", "map_swipe_sideways", 1106),
            start_button(0, 1148)]},
        mute_button(),
        language_switcher(),
        {"template": "ui/DialogRoot"}]}


def write(name, scene):
    path = os.path.normpath(os.path.join(ROOT, name + ".json"))
    with open(path, "w", encoding="utf-8") as out:
        json.dump(scene, out, indent=1, ensure_ascii=False)
        out.write("\n")
    print(path)


def main():
    write("selectEpisode", select_episode())
    write("selectEpisodeProlog", open_map("Prolog", "map_title_prolog", [
        ("map_prolog_1", "Prolog", "Awal mula kisah Zevan"),
        ("map_prolog_2", "Kenalan", "Hari pertama di kota baru"),
        ("map_prolog_3", "Janji", "Sebuah janji di bawah hujan")]))
    write("selectEpisodeZevan", open_map("Kisah Zevan", "map_title_zevan", [
        ("map_zevan_1", "Zevan 1", "Pagi yang kacau"),
        ("map_zevan_2", "Zevan 2", "Salah kirim pesan"),
        ("map_zevan_3", "Zevan 3", "Kencan yang tertunda"),
        ("map_zevan_4", "Zevan 4", "Rahasia Rini"),
        ("map_zevan_5", "Zevan 5", "Akhir yang manis"),
        ("map_zevan_rate", "Beri Nilai", "Suka ceritanya? Beri kami bintang di toko aplikasi")],
        store_tile=STORE_TILE))


if __name__ == "__main__":
    main()
