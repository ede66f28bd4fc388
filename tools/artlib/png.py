"""Writes 8-bit RGBA PNG files with zlib and struct only."""

import struct
import zlib

_SIGNATURE = b"\x89PNG\r\n\x1a\n"


def _chunk(tag, data):
    crc = zlib.crc32(tag + data) & 0xFFFFFFFF
    return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", crc)


def _paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def _filter_candidates(row, prev):
    """Yields (filter type, filtered bytes) for the five PNG row filters."""
    bpp = 4
    left = bytes(bpp) + row[:-bpp]
    up_left = bytes(bpp) + prev[:-bpp]
    yield 0, row
    yield 1, bytes((x - a) & 0xFF for x, a in zip(row, left))
    yield 2, bytes((x - b) & 0xFF for x, b in zip(row, prev))
    yield 3, bytes((x - ((a + b) >> 1)) & 0xFF for x, a, b in zip(row, left, prev))
    yield 4, bytes(
        (x - _paeth(a, b, c)) & 0xFF for x, a, b, c in zip(row, left, prev, up_left)
    )


def _cost(data):
    # The usual heuristic: small signed residuals compress best.
    return sum(v if v < 128 else 256 - v for v in data)


def _filtered_rows(width, height, rgba):
    stride = width * 4
    prev = bytes(stride)
    out = bytearray()
    for y in range(height):
        row = bytes(rgba[y * stride:(y + 1) * stride])
        kind, data = min(_filter_candidates(row, prev), key=lambda c: _cost(c[1]))
        out.append(kind)
        out += data
        prev = row
    return bytes(out)


def write_png(path, width, height, rgba):
    """rgba: width*height*4 bytes, straight (not premultiplied) alpha."""
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    body = zlib.compress(_filtered_rows(width, height, rgba), 9)
    with open(path, "wb") as f:
        f.write(_SIGNATURE)
        f.write(_chunk(b"IHDR", header))
        f.write(_chunk(b"IDAT", body))
        f.write(_chunk(b"IEND", b""))
