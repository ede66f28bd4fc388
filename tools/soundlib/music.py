"""Renders a short looping tune from chords, a bass line and a melody."""

from dataclasses import dataclass

from . import synth
from .wav import RATE

ARPEGGIO = [0, 1, 2, 1, 0, 2, 1, 2]  # chord-tone order for the eighth notes


@dataclass
class Song:
    bpm: float
    beats_per_bar: int
    chords: list          # per bar: three pad notes, low to high
    bass: list            # per bar: the root
    melody: list          # (beat, length in beats, note)
    lead: str = "bell"    # voice of the melody
    comp: str = "arp"     # "arp" (plucked eighths) or "waltz" (piano on 2 and 3)
    drums: bool = False
    lead_volume: float = 0.25


def _up(note, octaves=1):
    return note[:-1] + str(int(note[-1]) + octaves)


def render(song):
    spb = int(round(RATE * 60.0 / song.bpm))  # whole samples per beat keep bars exact
    bar = spb * song.beats_per_bar
    track = synth.Track(bar * len(song.chords), loop=True)
    beat_s = spb / RATE
    for i, (chord, root) in enumerate(zip(song.chords, song.bass)):
        start = i * bar
        _pad(track, chord, start, bar / RATE)
        _bass(track, song, root, start, spb, beat_s)
        _comp(track, song, chord, start, spb, beat_s)
        if song.drums:
            _drums(track, song, start, spb)
    lead = getattr(synth, song.lead)
    for beat, length, note in song.melody:
        track.add(lead(note, length * beat_s + 0.25, song.lead_volume), int(beat * spb))
    track.echo(delay=int(spb * 0.75), feedback=0.3, wet=0.22)
    return track.normalized(0.6)


def _pad(track, chord, start, bar_s):
    # Each chord swells slightly into the next bar so the change is legato.
    for note in chord:
        track.add(synth.pad(note, bar_s + 0.35), start)


def _bass(track, song, root, start, spb, beat_s):
    if song.beats_per_bar == 3:
        track.add(synth.bass(root, beat_s * 2.5), start)
        return
    fifth = synth.midi(root) + 7
    track.add(synth.bass(root, beat_s * 1.8), start)
    track.add(synth.bass(fifth, beat_s * 0.9, 0.25), start + 2 * spb)
    track.add(synth.bass(root, beat_s * 0.9, 0.28), start + 3 * spb)


def _comp(track, song, chord, start, spb, beat_s):
    high = [_up(n) for n in chord]
    if song.comp == "waltz":
        for beat in (1, 2):
            for note in high:
                track.add(synth.epiano(note, beat_s * 0.9, 0.1), start + beat * spb)
        return
    half = spb // 2
    for k in range(song.beats_per_bar * 2):
        note = high[ARPEGGIO[k % len(ARPEGGIO)]]
        track.add(synth.pluck(note, beat_s * 1.5, 0.16, seed=k + 1), start + k * half)


def _drums(track, song, start, spb):
    for beat in range(song.beats_per_bar):
        if beat % 2 == 0:
            track.add(synth.soft_kick(), start + beat * spb)
        track.add(synth.shaker(seed=beat + 1), start + beat * spb + spb // 2)
