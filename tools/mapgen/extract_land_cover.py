#!/usr/bin/env python3
"""Writes inputs/land_cover.png: what covers the land, in cells of half a
degree, read from the colours of NASA's Blue Marble picture of the Earth
(public domain) as Debian's xplanet-images package carries it
(/usr/share/xplanet/images/earth.jpg, 2048 x 1024, plate carree). Needs
Debian's python3-pil to read the picture; run with /usr/bin/python3. Run only
when that source or the thresholds below change; mapgen.py reads the file it
writes (an 8-bit grey PNG whose values are the classes below)."""

import os
import struct
import sys
import zlib

from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = '/usr/share/xplanet/images/earth.jpg'
COLS, ROWS = 720, 360  # half a degree a cell, from 180 degrees west and 90 north

# Classes, as mapgen.py reads them.
WATER, OPEN, WOODS, ARID, SNOW, GREEN = 0, 1, 2, 3, 4, 5  # GREEN: open land, lush


def classify(pixels, lat):
    """The class of a cell from the colours of its pixels: water when most
    are water, else by the mean colour of its land pixels. The taiga of the
    north shows lighter than the woods further south."""
    land = [p for p in pixels if not (p[2] > p[0] + 10 and p[2] > p[1])]
    if len(land) * 2 < len(pixels):
        return WATER
    r = sum(p[0] for p in land) / len(land)
    g = sum(p[1] for p in land) / len(land)
    b = sum(p[2] for p in land) / len(land)
    if min(r, g, b) > 190 and max(r, g, b) - min(r, g, b) < 40:
        return SNOW
    if (r > 170 and (r + g + b) / 3 > 140) or (r > 135 and r - g > 30):
        return ARID
    if g > r and (r + g + b) / 3 < (55 if lat >= 57 else 45):
        return WOODS
    if g - r >= 15 and (r + g + b) / 3 < 70:
        return GREEN
    return OPEN


def main():
    im = Image.open(sys.argv[1] if len(sys.argv) > 1 else SOURCE).convert('RGB')
    w, h = im.size
    px = im.load()
    rows = []
    for y in range(ROWS):
        row = bytearray()
        y0, y1 = y * h // ROWS, max(y * h // ROWS + 1, (y + 1) * h // ROWS)
        for x in range(COLS):
            x0, x1 = x * w // COLS, max(x * w // COLS + 1, (x + 1) * w // COLS)
            row.append(classify([px[i, j] for j in range(y0, y1) for i in range(x0, x1)],
                                90 - (y + 0.5) * 180 / ROWS))
        rows.append(bytes(row))
    raw = b''.join(b'\x00' + r for r in rows)

    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data))

    png = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', COLS, ROWS, 8, 0, 0, 0, 0)) + \
        chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b'')
    with open(os.path.join(HERE, 'inputs', 'land_cover.png'), 'wb') as f:
        f.write(png)


if __name__ == '__main__':
    main()
