"""Writes mono 16-bit PCM WAV files."""

import struct
import wave

RATE = 22050


def write_wav(path, samples, rate=RATE):
    """samples: floats in -1..1 (clipped)."""
    frames = bytearray()
    for s in samples:
        v = int(round(max(-1.0, min(1.0, s)) * 32767.0))
        frames += struct.pack("<h", v)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(bytes(frames))
