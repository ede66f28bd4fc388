#!/usr/bin/env python3
"""Synthesizes the game's sound effects and music loops into content/sounds/.

    python3 tools/make_sounds.py

WAV, 22050 Hz, 16-bit mono. Music loops wrap their tails round to the
start, so they repeat without a click. Output is deterministic.
"""

import os
import sys

sys.dont_write_bytecode = True  # keep tools/ free of __pycache__ folders
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from soundlib import synth  # noqa: E402
from soundlib.music import Song, render  # noqa: E402
from soundlib.wav import RATE, write_wav  # noqa: E402

OUT_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "sounds")


def _one_shot(seconds, parts):
    """parts: (start seconds, voice) pairs mixed into a clip."""
    track = synth.Track(synth.seconds(seconds))
    for at, voice in parts:
        track.add(voice, synth.seconds(at))
    return track.buf


def button():
    return _one_shot(0.08, [(0.0, synth.sweep(1100.0, 520.0, 0.075, 0.55, decay=0.02)),
                            (0.0, synth.shaker(0.02, 0.12, seed=5))])


def loading():
    notes = ["C5", "E5", "G5", "C6"]
    parts = [(i * 0.09, synth.bell(n, 0.6 - i * 0.09, 0.28)) for i, n in enumerate(notes)]
    return _one_shot(0.6, parts)


def coin():
    return _one_shot(0.45, [(0.0, synth.bell("B5", 0.12, 0.35)),
                            (0.08, synth.bell("E6", 0.37, 0.4))])


def fail():
    return _one_shot(0.7, [(0.0, synth.flute("E4", 0.3, 0.3)),
                           (0.24, synth.flute("C4", 0.46, 0.32)),
                           (0.0, synth.bass("E3", 0.3, 0.2)),
                           (0.24, synth.bass("C3", 0.46, 0.22))])


def win():
    notes = ["C5", "E5", "G5", "E5", "G5", "C6"]
    parts = [(i * 0.11, synth.bell(n, 0.5, 0.3)) for i, n in enumerate(notes)]
    parts.append((0.0, synth.bass("C3", 0.9, 0.2)))
    return _one_shot(1.2, parts)


def refuse():
    return _one_shot(0.35, [(0.0, synth.flute("A4", 0.14, 0.22)),
                            (0.14, synth.flute("F4", 0.2, 0.22))])


MENU = Song(
    bpm=120, beats_per_bar=4, lead="bell", lead_volume=0.22,
    chords=[["F3", "A3", "C4"], ["D3", "F3", "A3"], ["D3", "F3", "Bb3"], ["E3", "G3", "C4"]],
    bass=["F2", "D2", "Bb1", "C2"],
    melody=[(0, 1, "A4"), (1, 1, "C5"), (2, 1.5, "F5"), (3.5, 0.5, "E5"),
            (4, 1, "D5"), (5, 1, "C5"), (6, 2, "A4"),
            (8, 1, "Bb4"), (9, 1, "D5"), (10, 1.5, "F5"), (11.5, 0.5, "D5"),
            (12, 1, "E5"), (13, 1, "G5"), (14, 1, "E5"), (15, 1, "C5")],
)

MAIN_0 = Song(
    bpm=128, beats_per_bar=4, lead="flute", lead_volume=0.2,
    chords=[["E3", "G3", "C4"], ["E3", "A3", "C4"], ["F3", "A3", "C4"], ["D3", "G3", "B3"]],
    bass=["C2", "A1", "F1", "G1"],
    melody=[(0, 1.5, "E5"), (1.5, 0.5, "D5"), (2, 1, "C5"), (3, 1, "G4"),
            (4, 1.5, "A4"), (5.5, 0.5, "C5"), (6, 2, "E5"),
            (8, 1, "F5"), (9, 1, "E5"), (10, 1, "D5"), (11, 1, "C5"),
            (12, 2, "D5"), (14, 1, "B4"), (15, 1, "G4")],
)

MAIN_1 = Song(
    bpm=100, beats_per_bar=3, lead="epiano", lead_volume=0.3, comp="waltz",
    chords=[["G3", "B3", "D4"], ["G3", "B3", "E4"], ["G3", "C4", "E4"], ["F#3", "A3", "D4"]],
    bass=["G2", "E2", "C2", "D2"],
    melody=[(0, 1, "B4"), (1, 1, "D5"), (2, 1, "G5"),
            (3, 2, "E5"), (5, 1, "D5"),
            (6, 1, "C5"), (7, 1, "E5"), (8, 1, "G5"),
            (9, 1.5, "F#5"), (10.5, 0.5, "E5"), (11, 1, "D5")],
)

MAIN_2 = Song(
    bpm=136, beats_per_bar=4, lead="bell", lead_volume=0.2, drums=True,
    chords=[["B3", "D4", "F#4"], ["B3", "D4", "G4"], ["A3", "D4", "F#4"], ["A3", "C#4", "E4"]],
    bass=["B1", "G1", "D2", "A1"],
    melody=[(0, 1, "F#5"), (1, 0.5, "E5"), (1.5, 0.5, "D5"), (2, 2, "B4"),
            (4, 1, "D5"), (5, 1, "E5"), (6, 1.5, "G5"), (7.5, 0.5, "F#5"),
            (8, 1.5, "F#5"), (9.5, 0.5, "E5"), (10, 1, "D5"), (11, 1, "A4"),
            (12, 1, "C#5"), (13, 1, "D5"), (14, 2, "E5")],
)

SOUNDS = {
    "sfx/button": button,
    "sfx/loading": loading,
    "sfx/coin": coin,
    "sfx/fail": fail,
    "sfx/win": win,
    "sfx/refuse": refuse,
    "music/menu": lambda: render(MENU),
    "music/main_0": lambda: render(MAIN_0),
    "music/main_1": lambda: render(MAIN_1),
    "music/main_2": lambda: render(MAIN_2),
}


def main():
    for name, make in SOUNDS.items():
        samples = make()
        path = os.path.normpath(os.path.join(OUT_DIR, name + ".wav"))
        os.makedirs(os.path.dirname(path), exist_ok=True)
        write_wav(path, samples)
        print(f"{name}.wav {len(samples) / RATE:.2f} s {os.path.getsize(path)} bytes")


if __name__ == "__main__":
    main()
