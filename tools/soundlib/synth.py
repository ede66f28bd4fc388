"""Voices, envelopes and a circular mix buffer.

Every voice returns a list of floats that starts and ends at silence, so
notes never click. A Track mixes voices into a fixed-length buffer; in a
looping track anything that runs past the end wraps round to the start,
which makes the loop point seamless.
"""

import math
import random

from .wav import RATE

TWO_PI = 2.0 * math.pi
NOTE_INDEX = {"C": 0, "C#": 1, "Db": 1, "D": 2, "D#": 3, "Eb": 3, "E": 4, "F": 5,
              "F#": 6, "Gb": 6, "G": 7, "G#": 8, "Ab": 8, "A": 9, "A#": 10, "Bb": 10, "B": 11}


def midi(name):
    """'A4' -> 69, 'C#5' -> 73."""
    pitch, octave = name[:-1], int(name[-1])
    return 12 * (octave + 1) + NOTE_INDEX[pitch]


def freq(note):
    m = midi(note) if isinstance(note, str) else note
    return 440.0 * 2.0 ** ((m - 69) / 12.0)


def seconds(n):
    return int(round(n * RATE))


# --- envelopes ------------------------------------------------------------

def envelope(n, attack, release, decay=0.0):
    """Linear attack, exponential decay (time constant `decay` s, 0 = none),
    and a linear release that ends exactly at zero on the last sample."""
    a, r = max(1, seconds(attack)), max(1, seconds(release))
    out = []
    for i in range(n):
        g = min(1.0, i / a)
        if decay > 0.0:
            g *= math.exp(-i / (decay * RATE))
        left = n - 1 - i
        if left < r:
            g *= left / r
        out.append(g)
    return out


# --- voices ---------------------------------------------------------------

def _partials(f, n, partials, env, vibrato=0.0):
    """Sum of sines at f*ratio; vibrato is the relative pitch wobble at 5 Hz."""
    out = [0.0] * n
    step = TWO_PI / RATE
    for ratio, amp in partials:
        w = f * ratio * step
        depth = vibrato * f * ratio / 5.0
        for i in range(n):
            wobble = depth * math.sin(i * step * 5.0) if depth else 0.0
            out[i] += amp * math.sin(w * i + wobble)
    return [s * e for s, e in zip(out, env)]


def epiano(note, dur, vol=0.3):
    """A soft electric-piano tone: sine with a fading bell overtone."""
    n = seconds(dur)
    f = freq(note)
    body = _partials(f, n, [(1.0, 1.0), (2.0, 0.18)], envelope(n, 0.004, 0.08, decay=0.7))
    bell = _partials(f, n, [(4.0, 0.12)], envelope(n, 0.002, 0.05, decay=0.08))
    return [vol * (a + b) for a, b in zip(body, bell)]


def bell(note, dur, vol=0.3):
    """A bright chime for jingles and the melody's top line."""
    n = seconds(dur)
    f = freq(note)
    env = envelope(n, 0.002, 0.05, decay=dur * 0.35)
    tone = _partials(f, n, [(1.0, 1.0), (2.0, 0.35), (3.01, 0.12), (5.4, 0.05)], env)
    return [vol * s for s in tone]


def flute(note, dur, vol=0.25):
    """A breathy sustained lead with a gentle vibrato."""
    n = seconds(dur)
    env = envelope(n, 0.04, min(0.12, dur * 0.4))
    return [vol * s for s in _partials(freq(note), n, [(1.0, 1.0), (2.0, 0.12), (3.0, 0.05)],
                                       env, vibrato=0.003)]


def pad(note, dur, vol=0.08):
    """A warm chord pad: slightly detuned soft-saw partials, slow swell."""
    n = seconds(dur)
    f = freq(note)
    env = envelope(n, min(0.4, dur * 0.3), min(0.5, dur * 0.4))
    out = [0.0] * n
    for detune in (0.997, 1.003):
        voice = _partials(f * detune, n, [(1.0, 1.0), (2.0, 0.3), (3.0, 0.12)], env)
        out = [a + b for a, b in zip(out, voice)]
    return [vol * s for s in out]


def bass(note, dur, vol=0.35):
    n = seconds(dur)
    env = envelope(n, 0.01, 0.06, decay=0.5)
    return [vol * s for s in _partials(freq(note), n, [(1.0, 1.0), (2.0, 0.25)], env)]


def pluck(note, dur, vol=0.3, seed=1):
    """Karplus-Strong string: a noise burst circulating through a soft filter."""
    n = seconds(dur)
    period = max(2, int(round(RATE / freq(note))))
    rng = random.Random(seed)
    ring = [rng.uniform(-1.0, 1.0) for _ in range(period)]
    for _ in range(3):  # a mellower burst gives a harp-like, not a twangy, attack
        ring = [(ring[k - 1] + 2.0 * ring[k] + ring[(k + 1) % period]) / 4.0
                for k in range(period)]
    out = []
    for i in range(n):
        j = i % period
        s = ring[j]
        ring[j] = 0.497 * (s + ring[(j + 1) % period])
        out.append(s)
    env = envelope(n, 0.004, 0.05)
    return [vol * 1.8 * s * e for s, e in zip(out, env)]


def shaker(dur=0.06, vol=0.05, seed=3):
    """A hushed high noise tick for the off-beats."""
    n = seconds(dur)
    rng = random.Random(seed)
    env = envelope(n, 0.003, 0.02, decay=dur * 0.3)
    prev, out = 0.0, []
    for e in env:
        white = rng.uniform(-1.0, 1.0)
        out.append(vol * e * (white - prev))  # differencing keeps only the hiss
        prev = white
    return out


def soft_kick(dur=0.18, vol=0.35):
    n = seconds(dur)
    env = envelope(n, 0.002, 0.03, decay=0.06)
    phase, out = 0.0, []
    for i, e in enumerate(env):
        f = 48.0 + 90.0 * math.exp(-i / (0.025 * RATE))
        phase += TWO_PI * f / RATE
        out.append(vol * e * math.sin(phase))
    return out


def sweep(f0, f1, dur, vol=0.4, decay=0.03):
    """A sine gliding from f0 to f1: the body of pops and clicks."""
    n = seconds(dur)
    env = envelope(n, 0.001, 0.01, decay=decay)
    phase, out = 0.0, []
    for i, e in enumerate(env):
        t = i / max(1, n - 1)
        phase += TWO_PI * (f0 + (f1 - f0) * t) / RATE
        out.append(vol * e * math.sin(phase))
    return out


# --- mixing ---------------------------------------------------------------

class Track:
    def __init__(self, length, loop=False):
        self.buf = [0.0] * length
        self.loop = loop

    def add(self, voice, at):
        """Mixes a voice in at sample `at`; a loop wraps, a one-shot cuts."""
        buf, size = self.buf, len(self.buf)
        for i, s in enumerate(voice):
            j = at + i
            if j >= size:
                if not self.loop:
                    break
                j %= size
            buf[j] += s

    def echo(self, delay, feedback, wet, laps=4):
        """A feedback echo; on a loop it runs round the ring a few times so
        the tail of the end rings on into the start."""
        dry = self.buf
        size = len(dry)
        wet_buf = [0.0] * size
        for _ in range(laps if self.loop else 1):
            for i in range(size):
                j = i - delay  # a negative index wraps to the end of the ring
                if j < 0 and not self.loop:
                    continue
                wet_buf[i] = dry[j] + feedback * wet_buf[j]
        self.buf = [d + wet * w for d, w in zip(dry, wet_buf)]

    def normalized(self, peak=0.7):
        top = max(abs(s) for s in self.buf) or 1.0
        return [s * peak / top for s in self.buf]
