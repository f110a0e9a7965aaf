#!/usr/bin/env python3
"""Writes inputs/rivers.txt: the major permanent rivers of the World Data
Bank II as the GSHHG package of the Generic Mapping Tools carries them
(Debian packages gmt and gmt-gshhg-low; licence LGPL 3 or later). Points are
kept a fifth of a degree apart at least, which is finer than a hex, and
lines shorter than a degree are left out. Run only
when that source changes; mapgen.py reads the file it writes."""

import math
import os
import subprocess
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
MIN_STEP = 0.2  # degrees
MIN_LENGTH = 1.0  # degrees: shorter lines vanish at the scale of a hex


def length(points):
    return sum(math.hypot((b[0] - a[0]) * math.cos(math.radians(a[1])), b[1] - a[1])
               for a, b in zip(points, points[1:]))


def join_pieces(pieces):
    """The source cuts rivers at the edges of its bins, and the two ends of a
    cut may differ by a few thousandths of a degree: pieces whose ends meet
    become one line again, in the order of the source."""
    cell = lambda p: (round(p[0] * 100), round(p[1] * 100))
    pieces = [p for p in pieces if len(p) > 1 and cell(p[0]) != cell(p[-1])]
    starts, ends = {}, {}
    for i, p in enumerate(pieces):
        starts.setdefault(cell(p[0]), []).append(i)
        ends.setdefault(cell(p[-1]), []).append(i)
    used = [False] * len(pieces)

    def piece_at(index, point):
        x, y = cell(point)
        for dx in (0, -1, 1):
            for dy in (0, -1, 1):
                for j in index.get((x + dx, y + dy), []):
                    if not used[j]:
                        return j
        return None

    lines = []
    for i, p in enumerate(pieces):
        if used[i]:
            continue
        used[i] = True
        line = list(p)
        while (j := piece_at(starts, line[-1])) is not None:
            used[j] = True
            line += pieces[j][1:]
        while (j := piece_at(ends, line[0])) is not None:
            used[j] = True
            line = pieces[j][:-1] + line
        lines.append(line)
    return lines


def main():
    with tempfile.TemporaryDirectory() as scratch:  # gmt leaves its history there
        text = subprocess.run(['gmt', 'coast', '-R-180/180/-90/90', '-Dl', '-I1', '-M'],
                              check=True, capture_output=True, text=True, cwd=scratch).stdout
    raw, cur = [], []
    for line in text.splitlines():
        if line.startswith('>'):
            raw.append(cur)
            cur = []
        else:
            cur.append(tuple(float(v) for v in line.split()))
    raw.append(cur)
    raw = join_pieces(raw)
    segments = []
    for points in raw:
        if len(points) < 2:
            continue
        # Thin the points out, keeping both ends so that segments still meet.
        kept = [points[0]]
        for lon, lat in points[1:-1]:
            plon, plat = kept[-1]
            if math.hypot((lon - plon) * math.cos(math.radians(lat)), lat - plat) >= MIN_STEP:
                kept.append((lon, lat))
        kept.append(points[-1])
        if length(kept) >= MIN_LENGTH:
            segments.append(kept)
    out = ['# Major permanent rivers of the World Data Bank II, from GSHHG 2.3.7 (low',
           '# resolution) as Debian\'s gmt-gshhg-low carries it; LGPL 3 or later.',
           '# One segment a line: longitude latitude pairs, ; between them.',
           '# Made by extract_rivers.py; do not edit.']
    for seg in segments:
        out.append(';'.join(f'{lon:.2f} {lat:.2f}' for lon, lat in seg))
    with open(os.path.join(HERE, 'inputs', 'rivers.txt'), 'w', encoding='utf-8', newline='\n') as f:
        f.write('\n'.join(out) + '\n')


if __name__ == '__main__':
    main()
