#!/usr/bin/env python3
"""Makes the map data files of data/Map Data/ from the inputs beside this file
and the borders of 1938 (world_1938.geojson). Standard library only; the same
inputs give byte-identical files. See tools/README.md."""

import argparse
import csv
import heapq
import json
import math
import os
import struct
import sys
import zlib
from collections import deque

HERE = os.path.dirname(os.path.abspath(__file__))
INPUTS = os.path.join(HERE, 'inputs')
COLS, ROWS = 360, 195

# Terrain ordinals of the terrain file.
SEA, LAKE, CLEAR, FOREST, JUNGLE, MOUNTAIN, SWAMP, DESERT, DESERTMTN, TUNDRA, ICE, QATTARA = range(12)
# Weather zones.
ARCTIC, NTEMP, MED, NMONSOON, SMONSOON, STEMP = range(6)


def read_csv(name):
    with open(os.path.join(INPUTS, name), encoding='utf-8') as f:
        lines = [l for l in f.read().split('\n') if l.strip() and not l.startswith('#')]
    return lines[0].split(','), lines[1:]


def rows_of(name):
    head, lines = read_csv(name)
    return [dict(zip(head, next(csv.reader([l])))) for l in lines]


def parse_area(text):
    text = text.strip()
    if not text:
        return None
    return [tuple(float(v) for v in p.split()) for p in text.split(';')]


def in_poly(x, y, poly):
    inside = False
    n = len(poly)
    j = n - 1
    for i in range(n):
        xi, yi = poly[i]
        xj, yj = poly[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            inside = not inside
        j = i
    return inside


# ---------------------------------------------------------------- projection

def merc(lat):
    lat = max(-85.0, min(85.0, lat))
    return math.log(math.tan(math.radians(45 + lat / 2)))


def inv_merc(y):
    return math.degrees(2 * math.atan(math.exp(y))) - 90


def hex_xy(c, r):
    """Plane position of a hex centre: odd rows lie half a hex east."""
    return c + 0.5 * (r & 1), float(r)


class Projection:
    """Mercator at about one column a degree, fitted to the anchors, plus a
    correction that fades out over a few hexes so each anchor lands exactly."""

    SIGMA = 7.0

    def __init__(self, anchors):
        xs, lons, ys, rows = [], [], [], []
        for a in anchors:
            x, y = hex_xy(a['col'], a['row'])
            lon = a['lon'] if a['lon'] > -30 else a['lon'] + 360
            xs.append(x), lons.append(lon), ys.append(merc(a['lat'])), rows.append(y)
        self.a, self.b = self._fit(lons, xs)
        self.k, self.r0 = self._fit(ys, rows)
        self.points = []
        for a, x, y in zip(anchors, xs, rows):
            lon0, lat0 = self.base(x, y)
            dlon = (a['lon'] - lon0 + 540) % 360 - 180
            self.points.append((x, y, dlon, a['lat'] - lat0))

    @staticmethod
    def _fit(u, v):
        n = len(u)
        mu, mv = sum(u) / n, sum(v) / n
        s = sum((p - mu) * (q - mv) for p, q in zip(u, v)) / sum((p - mu) ** 2 for p in u)
        return s, mv - s * mu

    def base(self, x, y):
        lon = (x - self.b) / self.a
        lat = inv_merc((y - self.r0) / self.k)
        return (lon + 180) % 360 - 180, lat

    def lonlat(self, x, y):
        lon, lat = self.base(x, y)
        wsum, dlon, dlat = 0.0, 0.0, 0.0
        for (px, py, plon, plat) in self.points:
            dx = abs(x - px)
            dx = min(dx, COLS - dx)
            d2 = dx * dx + (y - py) ** 2
            if d2 > 16 * self.SIGMA ** 2:
                continue
            w = math.exp(-d2 / self.SIGMA ** 2) / (d2 + 1e-6)
            wsum += w
            dlon += w * plon
            dlat += w * plat
        if wsum > 0:
            falloff = 1.0 / self.SIGMA ** 2
            lon += dlon / (wsum + falloff)
            lat += dlat / (wsum + falloff)
        return (lon + 180) % 360 - 180, lat


# ------------------------------------------------------------- the geography

class Raster:
    """The 1938 features burnt into a lon/lat raster (scanline fill) so that a
    hex centre is looked up in constant time."""

    STEP = 0.1

    def __init__(self, features):
        self.w = int(360 / self.STEP)
        self.h = int(180 / self.STEP)
        self.names = ['']
        self.cells = bytearray(self.w * self.h * 2)
        for f in features:
            idx = len(self.names)
            self.names.append(f['properties']['NAME'] or 'None')
            for poly in f['geometry']['coordinates']:
                self._fill(poly, idx)

    def _fill(self, rings, idx):
        edges = []
        for ring in rings:
            for i in range(len(ring) - 1):
                (x1, y1), (x2, y2) = ring[i][:2], ring[i + 1][:2]
                if y1 != y2:
                    edges.append((x1, y1, x2, y2))
        if not edges:
            return
        ymin = min(min(e[1], e[3]) for e in edges)
        ymax = max(max(e[1], e[3]) for e in edges)
        j0 = max(0, int((ymin + 90) / self.STEP))
        j1 = min(self.h - 1, int((ymax + 90) / self.STEP) + 1)
        for j in range(j0, j1 + 1):
            yc = -90 + (j + 0.5) * self.STEP
            xs = []
            for x1, y1, x2, y2 in edges:
                if (y1 > yc) != (y2 > yc):
                    xs.append(x1 + (yc - y1) * (x2 - x1) / (y2 - y1))
            xs.sort()
            for k in range(0, len(xs) - 1, 2):
                i0 = max(0, int(math.ceil((xs[k] + 180) / self.STEP - 0.5)))
                i1 = min(self.w - 1, int(math.floor((xs[k + 1] + 180) / self.STEP - 0.5)))
                base = j * self.w
                for i in range(i0, i1 + 1):
                    struct.pack_into('<H', self.cells, 2 * (base + i), idx)

    def at(self, lon, lat):
        i = int((lon + 180) / self.STEP) % self.w
        j = int((lat + 90) / self.STEP)
        if j < 0 or j >= self.h:
            return ''
        return self.names[struct.unpack_from('<H', self.cells, 2 * (j * self.w + i))[0]]


def neighbours(c, r):
    odd = r & 1
    for side, (dc, dr) in enumerate(((-1, 0), (-1 + odd, -1), (odd, -1), (1, 0), (odd, 1), (-1 + odd, 1))):
        rr = r + dr
        if 0 <= rr < ROWS:
            yield side, (c + dc) % COLS, rr


def hex_distance(a, b):
    (c1, r1), (c2, r2) = a, b
    if c1 == c2:
        return abs(r1 - r2)
    if r1 == r2:
        d = abs(c1 - c2)
        return min(d, COLS - d)
    if c1 > c2:
        (c1, r1), (c2, r2) = (c2, r2), (c1, r1)
    dx = c2 - c1
    if 2 * dx > COLS:
        dx = COLS - dx
        (c1, r1), (c2, r2) = (c2, r2), (c1, r1)
    dy = abs(r1 - r2)
    free = (dy + 1) // 2 if r1 & 1 else dy // 2
    return dy + max(0, dx - free)


# ----------------------------------------------------------------- terrain

TERRAIN_NAMES = {'mountain': MOUNTAIN, 'desert mountain': DESERTMTN, 'swamp': SWAMP,
                 'qattara': QATTARA, 'desert': DESERT, 'forest': FOREST, 'jungle': JUNGLE,
                 'clear': CLEAR, 'tundra': TUNDRA}
# Classes of land_cover.png (see extract_land_cover.py).
COVER_WATER, COVER_OPEN, COVER_WOODS, COVER_ARID, COVER_SNOW, COVER_GREEN = range(6)


def read_png_grey(path):
    """The rows of an 8-bit grey PNG without filters, as extract_land_cover.py
    writes it."""
    with open(path, 'rb') as f:
        data = f.read()
    pos, idat, width, height = 8, b'', 0, 0
    while pos < len(data):
        n, = struct.unpack('>I', data[pos:pos + 4])
        kind, body = data[pos + 4:pos + 8], data[pos + 8:pos + 8 + n]
        if kind == b'IHDR':
            width, height = struct.unpack('>II', body[:8])
            assert body[8:10] == b'\x08\x00', 'an 8-bit grey picture'
        elif kind == b'IDAT':
            idat += body
        pos += 12 + n
    raw = zlib.decompress(idat)
    rows = []
    for y in range(height):
        line = raw[y * (width + 1):(y + 1) * (width + 1)]
        assert line[0] == 0, 'rows without filters'
        rows.append(line[1:])
    return rows


class Terrain:
    """The terrain of a land hex: the polygons of terrain.csv first, then the
    land cover, then latitude."""

    def __init__(self):
        self.polygons = [(TERRAIN_NAMES[t['terrain']], parse_area(t['area']))
                         for t in rows_of('terrain.csv')]
        self.cover = read_png_grey(os.path.join(INPUTS, 'land_cover.png'))
        self.cover_rows, self.cover_cols = len(self.cover), len(self.cover[0])

    def cover_at(self, lon, lat):
        """The land cover most of five points around the place show."""
        votes = {}
        for dlon, dlat in ((0, 0), (-0.4, 0), (0.4, 0), (0, -0.3), (0, 0.3)):
            x = int(((lon + dlon + 180) % 360) * self.cover_cols / 360)
            y = min(self.cover_rows - 1, max(0, int((90 - lat - dlat) * self.cover_rows / 180)))
            k = self.cover[y][x]
            if k != COVER_WATER:
                votes[k] = votes.get(k, 0) + 1
        if not votes:
            return COVER_OPEN
        return min(votes, key=lambda k: (-votes[k], k))

    def at(self, lon, lat, country):
        if country == 'Greenland':
            return ICE
        for t, poly in self.polygons:
            if in_poly(lon, lat, poly):
                return t
        if country == 'Tibet':
            return MOUNTAIN
        cover = self.cover_at(lon, lat)
        if cover == COVER_SNOW:
            return ICE if abs(lat) >= 66 else MOUNTAIN
        if lat >= 70 or lat <= -52:
            return TUNDRA
        tropics = abs(lat) <= 23.5
        if cover == COVER_WOODS or (cover == COVER_GREEN and tropics):
            return JUNGLE if tropics else FOREST
        if lat >= 60:
            return TUNDRA
        return DESERT if cover == COVER_ARID else CLEAR


def weather_at(lon, lat):
    if lat >= 62:
        return ARCTIC
    if 30 <= lat < 46 and -12 <= lon <= 62:
        return MED
    if lat >= 30:
        return NTEMP
    if lat >= 3:
        return NMONSOON
    if lat >= -25:
        return SMONSOON
    return STEMP


# ------------------------------------------------------------------ rivers

MIN_RIVER_LENGTH = 1.5  # degrees of a river line (its own course and what joins it below)
#
# Rivers run along hexsides. A river line is carried into the plane of the
# grid (column, row; odd rows half a column east), each point snapped to the
# nearest hex corner, and consecutive corners joined along the hexsides
# between them.

def corner_neighbours(k):
    """Corners are keyed by (2 x mod 720, 3 y); y3 = 3r - 2 is the top corner
    of the hexes of row r, 3r - 1 their upper side corners."""
    x2, y3 = k
    if y3 % 3 == 1:
        return [((x2 - 1) % 720, y3 + 1), ((x2 + 1) % 720, y3 + 1), (x2, y3 - 2)]
    return [((x2 - 1) % 720, y3 - 1), ((x2 + 1) % 720, y3 - 1), (x2, y3 + 2)]


def nearest_corner(x, y):
    r = round(y)
    best = None
    for rr in (r - 1, r, r + 1):
        cx = round(x - 0.5 * (rr & 1)) + 0.5 * (rr & 1)
        for dx, dy3 in ((0, -2), (0.5, -1), (0.5, 1), (0, 2), (-0.5, 1), (-0.5, -1)):
            px, py = cx + dx, rr + dy3 / 3
            d = (px - x) ** 2 + ((py - y) * 0.866) ** 2
            if best is None or d < best[0]:
                best = (d, (round(2 * px) % 720, 3 * rr + dy3))
    return best[1]


def corner_path(a, b, limit=6):
    """The corners from a to b along hexsides (breadth first, a few steps)."""
    prev, todo = {a: None}, deque([a])
    while todo:
        k = todo.popleft()
        if k == b:
            path = [k]
            while prev[path[-1]] is not None:
                path.append(prev[path[-1]])
            return path[::-1]
        depth, q = 0, k
        while prev[q] is not None:
            q, depth = prev[q], depth + 1
        if depth >= limit:
            continue
        for n in corner_neighbours(k):
            if n not in prev:
                prev[n] = k
                todo.append(n)
    return None


def hexside_of_edge(a, b):
    """The hex and its hexside (0..5) that lie along the edge between two
    neighbouring corners."""
    (ax2, ay3), (bx2, by3) = a, b
    if ax2 == bx2:  # a vertical edge: the east side of the hex west of it
        y3 = min(ay3, by3) + 1
        r = y3 // 3
        x = ((ax2 - 1) % 720) / 2
        return int(x - 0.5 * (r & 1)) % COLS, r, 3
    top, low = (a, b) if ay3 < by3 else (b, a)
    if top[1] % 3 == 1:  # from the top corner of a hex down to its side corner
        r = (top[1] + 2) // 3
        c = int(top[0] / 2 - 0.5 * (r & 1)) % COLS
        return c, r, 1 if (low[0] - top[0]) % 720 == 719 else 2
    raise ValueError(f'corners {a} and {b} are not neighbours')


# --------------------------------------------------------------- the world

class World:
    def __init__(self, geodata):
        self.anchors = [dict(col=int(a['column']), row=int(a['row']), lon=float(a['lon']),
                             lat=float(a['lat']), place=a['place']) for a in rows_of('anchors.csv')]
        self.proj = Projection(self.anchors)
        with open(geodata, encoding='utf-8') as f:
            self.geo = json.load(f)
        self.raster = Raster(self.geo['features'])
        self.terrain_of = Terrain()
        self.report = []
        self.load_countries()
        self.load_regions()

    def load_countries(self):
        rows = rows_of('countries.csv')
        fixed = {int(r['id']) for r in rows if r['id']}
        nxt = 0
        self.countries = []
        for r in rows:
            if r['id']:
                cid = int(r['id'])
            else:
                while nxt in fixed:
                    nxt += 1
                cid, nxt = nxt, nxt + 1
            r = dict(r)
            r['id'] = cid
            self.countries.append(r)
        ids = sorted(c['id'] for c in self.countries)
        assert ids == list(range(len(ids))), 'country ids must run 0..N-1 without gaps'
        self.by_name = {c['name']: c for c in self.countries}
        assert len(self.by_name) == len(self.countries), 'country names must be unique'

    def load_regions(self):
        with open(os.path.join(INPUTS, 'regions.csv'), encoding='utf-8') as f:
            lines = [l for l in f.read().split('\n') if l.strip() and not l.startswith('#')][1:]
        self.regions = []
        for l in lines:
            country, rest = l.split(',', 1)
            features, area = rest.rsplit(',', 1)
            assert country in self.by_name, country
            self.regions.append((country, set(features.split('|')), parse_area(area)))

    def country_of(self, feature, lon, lat):
        for country, features, area in self.regions:
            if feature in features and (area is None or in_poly(lon, lat, area)):
                return country
        return None

    # ---- the grid
    def build(self):
        self.lonlat = [[self.proj.lonlat(*hex_xy(c, r)) for c in range(COLS)] for r in range(ROWS)]
        self.country = [[None] * COLS for _ in range(ROWS)]
        for r in range(ROWS):
            for c in range(COLS):
                lon, lat = self.lonlat[r][c]
                if lat < -60:
                    continue
                feat = self.raster.at(lon, lat)
                if feat:
                    self.country[r][c] = self.country_of(feat, lon, lat)
        self.load_fixed()
        self.place_cities()
        self.apply_fixed()
        self.move_inland_ports()
        self.terrain = [[SEA] * COLS for _ in range(ROWS)]
        self.weather = [[weather_at(*self.lonlat[r][c]) for c in range(COLS)] for r in range(ROWS)]
        for r in range(ROWS):
            for c in range(COLS):
                if self.country[r][c]:
                    self.terrain[r][c] = self.terrain_of.at(*self.lonlat[r][c], self.country[r][c])
        self.part_land_masses()
        self.open_ports()
        self.grow_sea_areas()
        self.place_rivers()
        self.coasts()
        self.lay_railways()
        self.mark_straits()
        self.regions_of_land()
        by_name = {site['name']: h for h, site in self.sites.items() if site['name']}
        self.forts = {(c, r) for c, r, kind, _, _ in self.fixed if kind == 'fort'} | \
            {by_name[city] for city in self.fixed_forts if city in by_name}

    def hex_of(self, lon, lat):
        """The hex whose centre lies nearest the place (search near the base guess)."""
        x = self.proj.a * (lon if lon > -30 else lon + 360) + self.proj.b
        y = self.proj.k * merc(lat) + self.proj.r0
        best, bd = None, None
        for r in range(max(0, int(y) - 6), min(ROWS, int(y) + 7)):
            for dc in range(-7, 8):
                c = (int(x) + dc) % COLS
                hlon, hlat = self.lonlat[r][c]
                dlon = (hlon - lon + 540) % 360 - 180
                d = (dlon * math.cos(math.radians(lat))) ** 2 + (hlat - lat) ** 2
                if bd is None or d < bd:
                    best, bd = (c, r), d
        return best

    def load_fixed(self):
        self.fixed = []
        self.fixed_forts = []  # cities whose hexes hold permanent forts
        for f in rows_of('fixed_hexes.csv'):
            if not f['column']:
                assert f['kind'] == 'fort', f
                self.fixed_forts.append(f['value'])
                continue
            self.fixed.append((int(f['column']), int(f['row']), f['kind'], f['value'], f['note']))

    def force_land(self, c, r, country, why):
        have = self.country[r][c]
        if country and have != country:
            self.report.append(f'({c},{r}) {why}: {have or "sea"} -> {country}')
            self.country[r][c] = country
        elif not have:
            near = self.nearest_land(c, r)
            self.report.append(f'({c},{r}) {why}: sea -> {near}')
            self.country[r][c] = near

    def nearest_land(self, c, r):
        seen, todo = {(c, r)}, deque([(c, r)])
        while todo:
            h = todo.popleft()
            for _, nc, nr in neighbours(*h):
                if (nc, nr) in seen:
                    continue
                if self.country[nr][nc]:
                    return self.country[nr][nc]
                seen.add((nc, nr))
                todo.append((nc, nr))
        return None

    def apply_fixed(self):
        for c, r, kind, value, note in self.fixed:
            if kind in ('land', 'factory', 'oil', 'mines', 'fort'):
                self.force_land(c, r, value, note)
            elif kind in ('objective', 'coast'):
                self.force_land(c, r, '', note)
            elif kind == 'burma':
                self.force_land(c, r, '', note)
                for side, nc, nr in neighbours(c, r):
                    if side == int(value):
                        self.force_land(nc, nr, '', note)
        sites = self.sites
        for c, r, kind, value, note in self.fixed:
            s = sites.setdefault((c, r), dict(name='', city=0, port=0, objective=0, factory=0,
                                               oil=0, mines=0, seas=[]))
            if kind == 'objective':
                s['objective'] = 1
            elif kind == 'factory' and not s['factory']:
                s['factory'] = 1
            elif kind == 'oil' and not s['oil']:
                s['oil'] = 1
            elif kind == 'mines' and not s['mines']:
                s['mines'] = 1

    def place_cities(self):
        self.sites = {}
        self.city_rows = rows_of('cities.csv')
        for p in self.city_rows:
            lon, lat = float(p['lon']), float(p['lat'])
            if p['column']:
                h = (int(p['column']), int(p['row']))
            else:
                h = self.hex_of(lon, lat)
                if h in self.sites:
                    h = self.free_hex_near(h, p['country'])
                if h in self.sites:
                    h = self.free_hex_near(h, '')
            if h in self.sites:
                raise SystemExit(f'{p["name"]}: hex {h} already holds {self.sites[h]["name"]}')
            c, r = h
            self.force_land(c, r, p['country'], p['name'])
            self.sites[h] = dict(name=p['name'], city=int(p['city']), port=int(p['port']),
                                 objective=int(p['objective']), factory=int(p['factory']),
                                 oil=int(p['oil']), mines=int(p['mines']),
                                 seas=[s for s in p['seas'].split('|') if s], country=p['country'])

    def coastal(self, c, r):
        return any(not self.country[nr][nc] for _, nc, nr in neighbours(c, r))

    def move_inland_ports(self):
        fixed_hexes = {(int(p['column']), int(p['row'])) for p in self.city_rows if p['column']}
        for h in sorted(self.sites, key=lambda h: (h[1], h[0])):
            s = self.sites[h]
            if not s['port'] or s['seas'] or h in fixed_hexes or self.coastal(*h):
                continue
            seen, todo, to = {h}, deque([h]), None
            while todo and to is None:
                x = todo.popleft()
                for _, nc, nr in neighbours(*x):
                    if (nc, nr) in seen:
                        continue
                    seen.add((nc, nr))
                    if self.country[nr][nc] and (nc, nr) not in self.sites and \
                            self.country[nr][nc] == (s.get('country') or self.country[nr][nc]) and \
                            (nc, nr) not in fixed_hexes and self.coastal(nc, nr):
                        to = (nc, nr)
                        break
                    todo.append((nc, nr))
            if to:
                self.report.append(f'port {s["name"]} moved from {h} to the coast at {to}')
                self.sites[to] = self.sites.pop(h)

    def land_path(self, a, b):
        """A shortest way over land from hex a to hex b, or None."""
        prev, todo = {a: None}, deque([a])
        while todo:
            h = todo.popleft()
            if h == b:
                path = [h]
                while prev[path[-1]] is not None:
                    path.append(prev[path[-1]])
                return path[::-1]
            for _, nc, nr in neighbours(*h):
                if (nc, nr) not in prev and self.terrain[nr][nc] not in (SEA, LAKE):
                    prev[(nc, nr)] = h
                    todo.append((nc, nr))
        return None

    def part_land_masses(self):
        """Land masses that the grid joins across narrow water are parted
        there (Britain and France at the Strait of Dover)."""
        keep = set(self.sites) | {(c, r) for c, r, _, _, _ in self.fixed}
        by_name = {site['name']: h for h, site in self.sites.items() if site['name']}
        for row in rows_of('straits.csv'):
            if row['kind'] != 'apart':
                continue
            lon, lat = (float(v) for v in row['water'].split())
            water = self.hex_of(lon, lat)
            while (path := self.land_path(by_name[row['first']], by_name[row['second']])):
                cut = min((h for h in path if h not in keep),
                          key=lambda h: (hex_distance(h, water), h[1], h[0]), default=None)
                if cut is None:
                    break
                self.terrain[cut[1]][cut[0]] = SEA
                self.country[cut[1]][cut[0]] = None
                self.report.append(f'{row["name"]}: ({cut[0]},{cut[1]}) becomes sea')

    def mark_straits(self):
        self.straits = set()
        for row in rows_of('straits.csv'):
            if row['kind'] != 'straits':
                continue
            a = self.hex_of(*(float(v) for v in row['first'].split()))
            b = self.hex_of(*(float(v) for v in row['second'].split()))
            side = next((sd for sd, nc, nr in neighbours(*a) if (nc, nr) == b), None)
            if side is None or self.terrain[a[1]][a[0]] in (SEA, LAKE) or \
                    self.terrain[b[1]][b[0]] in (SEA, LAKE):
                self.report.append(f'straits {row["name"]}: {a} and {b} are no neighbouring land')
                continue
            self.straits.add(self.side_key(a[0], a[1], side))

    def open_ports(self):
        """A port that the grid leaves without water beside it (a river mouth,
        the head of a gulf) gets a channel of sea hexes to the nearest sea."""
        keep = set(self.sites) | {(c, r) for c, r, _, _, _ in self.fixed}
        for h in sorted(self.sites, key=lambda h: (h[1], h[0])):
            if not self.sites[h]['port']:
                continue
            if any(self.terrain[nr][nc] == SEA for _, nc, nr in neighbours(*h)):
                continue
            prev, todo, end = {h: None}, deque([h]), None
            while todo and end is None:
                x = todo.popleft()
                for _, nc, nr in neighbours(*x):
                    n = (nc, nr)
                    if n in prev:
                        continue
                    prev[n] = x
                    if self.terrain[nr][nc] == SEA:
                        end = n
                        break
                    if n not in keep and hex_distance(h, n) < 4:
                        todo.append(n)
            if end is None:
                continue
            x = prev[end]
            while x != h:
                self.terrain[x[1]][x[0]] = SEA
                self.country[x[1]][x[0]] = None
                x = prev[x]
            self.report.append(f'port {self.sites[h]["name"]} at {h} opened to the sea')

    def free_hex_near(self, h, country):
        seen, todo = {h}, deque([h])
        while todo:
            x = todo.popleft()
            for _, nc, nr in neighbours(*x):
                if (nc, nr) in seen:
                    continue
                seen.add((nc, nr))
                if (nc, nr) not in self.sites and self.country[nr][nc] and (
                        not country or self.country[nr][nc] == country):
                    return (nc, nr)
                todo.append((nc, nr))
        return h

    # ---- the sea
    def grow_sea_areas(self):
        self.seas = rows_of('sea_areas.csv')
        for s in self.seas:
            s['id'] = int(s['id'])
        self.area = [[None] * COLS for _ in range(ROWS)]
        todo = deque()
        for i, s in enumerate(self.seas):
            for p in s['seeds'].split(';'):
                lon, lat = (float(v) for v in p.split())
                c, r = self.hex_of(lon, lat)
                if self.terrain[r][c] != SEA:
                    self.report.append(f'seed {p} of {s["name"]} lies on land at ({c},{r})')
                    continue
                if self.area[r][c] is None:
                    self.area[r][c] = i
                    todo.append((c, r))
        while todo:
            c, r = todo.popleft()
            for _, nc, nr in neighbours(c, r):
                if self.terrain[nr][nc] == SEA and self.area[nr][nc] is None:
                    self.area[nr][nc] = self.area[r][c]
                    todo.append((nc, nr))
        # Inland water at a port that no sea reaches (a sound or an estuary the
        # grid closes) joins the sea area nearest to it.
        for h in sorted(self.sites, key=lambda h: (h[1], h[0])):
            if not self.sites[h]['port']:
                continue
            for _, nc, nr in neighbours(*h):
                if self.terrain[nr][nc] == SEA and self.area[nr][nc] is None:
                    self.join_water(nc, nr)
        # Water that no sea reaches is a lake of the land around it.
        for r in range(ROWS):
            for c in range(COLS):
                if self.terrain[r][c] == SEA and self.area[r][c] is None:
                    self.terrain[r][c] = LAKE
                    self.country[r][c] = self.nearest_land(c, r)
        self.cells_of = [[] for _ in self.seas]
        for r in range(ROWS):
            for c in range(COLS):
                if self.area[r][c] is not None:
                    self.cells_of[self.area[r][c]].append((c, r))
        self.adjacent = [set() for _ in self.seas]
        for r in range(ROWS):
            for c in range(COLS):
                a = self.area[r][c]
                if a is None:
                    continue
                for _, nc, nr in neighbours(c, r):
                    b = self.area[nr][nc]
                    if b is not None and b != a:
                        self.adjacent[a].add(b)
        # Canals and straits that the grid closes.
        index = {s['name']: i for i, s in enumerate(self.seas)}
        for i, s in enumerate(self.seas):
            for other in filter(None, s.get('joins', '').split('|')):
                self.adjacent[i].add(index[other])
                self.adjacent[index[other]].add(i)
        for i, s in enumerate(self.seas):
            lats = [self.lonlat[r][c][1] for c, r in self.cells_of[i]]
            s['weather'] = weather_at(0, sorted(lats)[len(lats) // 2]) if lats else NTEMP
            self.place_boxes(i, s)

    def join_water(self, c, r):
        body, todo = {(c, r)}, deque([(c, r)])
        while todo:
            x = todo.popleft()
            for _, nc, nr in neighbours(*x):
                if (nc, nr) not in body and self.terrain[nr][nc] == SEA and self.area[nr][nc] is None:
                    body.add((nc, nr))
                    todo.append((nc, nr))
        seen, todo, area = set(body), deque(sorted(body, key=lambda h: (h[1], h[0]))), None
        while todo and area is None:
            x = todo.popleft()
            for _, nc, nr in neighbours(*x):
                if (nc, nr) in seen:
                    continue
                seen.add((nc, nr))
                if self.area[nr][nc] is not None:
                    area = self.area[nr][nc]
                    break
                todo.append((nc, nr))
        for bc, br in body:
            self.area[br][bc] = area
        self.report.append(f'water at ({c},{r}) joins {self.seas[area]["name"]}')

    def place_boxes(self, i, s):
        cells = self.cells_of[i]
        own = set(cells)
        # The centre: the hex of the area nearest the mean of its hexes.
        mx = sum(hex_xy(c, r)[0] for c, r in cells) / len(cells)
        my = sum(r for c, r in cells) / len(cells)
        centre = min(cells, key=lambda h: ((hex_xy(*h)[0] - mx) ** 2 + (h[1] - my) ** 2, h[1], h[0]))
        s['centre'] = centre
        best = None
        for c, r in cells:
            p = r & 1
            block = [((c + k) % COLS, r) for k in range(5)] + \
                    [((c + k + p) % COLS, r + 1) for k in range(5)] + [((c + 1) % COLS, r + 2)]
            if all(h in own for h in block):
                d = hex_distance((c, r), centre)
                if best is None or (d, r, c) < best[0]:
                    best = ((d, r, c), block)
        if best:
            block = best[1]
        else:
            near = sorted(cells, key=lambda h: (hex_distance(h, centre), h[1], h[0]))
            block = (near * 11)[:11]
        s['allied'] = block[0:5]
        s['axis'] = block[5:10]
        s['nameloc'] = block[10]

    def coasts(self):
        self.coast = {}
        for r in range(ROWS):
            for c in range(COLS):
                if self.terrain[r][c] in (SEA, LAKE):
                    continue
                count = {}
                for _, nc, nr in neighbours(c, r):
                    a = self.area[nr][nc]
                    if a is not None:
                        count[a] = count.get(a, 0) + 1
                if count:
                    ids = sorted(count, key=lambda a: (-count[a], self.seas[a]['id']))[:3]
                    self.coast[(c, r)] = sorted(ids, key=lambda a: self.seas[a]['id'])
        index = {s['name']: i for i, s in enumerate(self.seas)}
        for h, site in self.sites.items():
            if not site['seas']:
                continue
            # The seas the port reaches, then those beside it, three at most.
            ids = [index[n] for n in site['seas']]
            ids += [a for a in self.coast.get(h, []) if a not in ids]
            self.coast[h] = sorted(ids[:3], key=lambda a: self.seas[a]['id'])
        for h, site in self.sites.items():
            if site['port'] and h not in self.coast:
                self.report.append(f'port {site["name"]} at {h} reaches no sea: no port')
                site['port'] = 0

    # ---- rivers
    def plane_of(self, lon, lat):
        """The point of the grid's plane that shows the place, or None off the
        grid: from the nearest hex centre by the local slope of the projection."""
        if not hasattr(self, 'buckets'):
            self.buckets = {}
            for r in range(ROWS):
                for c in range(COLS):
                    hlon, hlat = self.lonlat[r][c]
                    self.buckets.setdefault((math.floor(hlon), math.floor(hlat)), []).append((c, r))
        best = None
        for dl in (-2, -1, 0, 1, 2):
            for dt in (-1, 0, 1):
                k = ((math.floor(lon) + dl + 180) % 360 - 180, math.floor(lat) + dt)
                for c, r in self.buckets.get(k, ()):
                    hlon, hlat = self.lonlat[r][c]
                    d = (((hlon - lon + 540) % 360 - 180) * math.cos(math.radians(lat))) ** 2 + \
                        (hlat - lat) ** 2
                    if best is None or d < best[0]:
                        best = (d, c, r)
        if best is None:
            return None
        _, c, r = best
        if not 0 < r < ROWS - 1:
            return None
        x0, y0 = hex_xy(c, r)
        lon0, lat0 = self.lonlat[r][c]
        (elon, elat), (slon, slat) = self.lonlat[r][(c + 1) % COLS], \
            self.lonlat[r + 1][(c + (r & 1)) % COLS]
        a1, b1 = (elon - lon0 + 540) % 360 - 180, elat - lat0     # one column east
        a2, b2 = (slon - lon0 + 540) % 360 - 180, slat - lat0     # south-east
        dlon, dlat = (lon - lon0 + 540) % 360 - 180, lat - lat0
        det = a1 * b2 - a2 * b1
        if abs(det) < 1e-9:
            return None
        u = (dlon * b2 - a2 * dlat) / det
        v = (a1 * dlat - dlon * b1) / det
        return x0 + u + 0.5 * v, y0 + v

    def place_rivers(self):
        """Hexsides of land along the rivers of inputs/rivers.txt."""
        self.rivers = set()
        with open(os.path.join(INPUTS, 'rivers.txt'), encoding='utf-8') as f:
            lines = [l for l in f.read().split('\n') if l and not l.startswith('#')]
        for line in lines:
            points = [tuple(float(v) for v in p.split()) for p in line.split(';')]
            if sum(math.hypot((b[0] - a[0]) * math.cos(math.radians(a[1])), b[1] - a[1])
                   for a, b in zip(points, points[1:])) < MIN_RIVER_LENGTH:
                continue
            corners = []
            for (lon0, lat0), (lon1, lat1) in zip(points, points[1:]):
                steps = max(1, int(math.hypot(lon1 - lon0, lat1 - lat0) / 0.1))
                for i in range(steps + 1):
                    t = i / steps
                    q = self.plane_of(lon0 + (lon1 - lon0) * t, lat0 + (lat1 - lat0) * t)
                    k = nearest_corner(*q) if q else None
                    if k and (not corners or corners[-1] != k):
                        corners.append(k)
            for a, b in zip(corners, corners[1:]):
                path = corner_path(a, b)
                if not path:
                    continue
                for p, q in zip(path, path[1:]):
                    c, r, side = hexside_of_edge(p, q)
                    if not 0 <= r < ROWS:
                        continue
                    n = [(nc, nr) for s_, nc, nr in neighbours(c, r) if s_ == side]
                    if not n or self.terrain[r][c] in (SEA, LAKE) or \
                            self.terrain[n[0][1]][n[0][0]] in (SEA, LAKE):
                        continue
                    # Stored on the hex whose hexside 0..2 it is.
                    if side >= 3:
                        c, r, side = n[0][0], n[0][1], side - 3
                    self.rivers.add((c, r, side))

    # ---- railways
    STEP_COST = {CLEAR: 2, FOREST: 3, JUNGLE: 6, MOUNTAIN: 6, SWAMP: 6, DESERT: 4, DESERTMTN: 8,
                 TUNDRA: 4, ICE: 12, QATTARA: 12}

    def lay_railways(self):
        """Rail hexsides along the stretches of railways.csv."""
        self.rails = set()
        burma = set()
        for c, r, kind, value, _ in self.fixed:
            if kind == 'burma':
                burma.add(self.side_key(c, r, int(value)))
        by_name = {site['name']: h for h, site in self.sites.items() if site['name']}
        for line in rows_of('railways.csv'):
            places = line['places'].split('|')
            for a, b in zip(places, places[1:]):
                path = self.rail_path(by_name[a], by_name[b])
                if path is None:
                    self.report.append(f'railway {line["name"]}: no way over land from {a} to {b}')
                    continue
                for h, n in zip(path, path[1:]):
                    side = next(sd for sd, nc, nr in neighbours(*h) if (nc, nr) == n)
                    key = self.side_key(h[0], h[1], side)
                    if key not in burma:
                        self.rails.add(key)

    @staticmethod
    def side_key(c, r, side):
        """A hexside as the hex whose hexside 0..2 it is."""
        if side < 3:
            return c, r, side
        n = next((nc, nr) for sd, nc, nr in neighbours(c, r) if sd == side)
        return n[0], n[1], side - 3

    def rail_path(self, a, b):
        """The cheapest way over land from hex a to hex b, rails already laid
        costing least; None when there is none or it wanders too far."""
        limit = 3 * hex_distance(a, b) + 8
        best, todo, prev = {a: 0}, [(0, 0, a)], {a: None}
        count = 0
        while todo:
            cost, _, h = heapq.heappop(todo)
            if h == b:
                path = [h]
                while prev[path[-1]] is not None:
                    path.append(prev[path[-1]])
                return path[::-1]
            if cost > best[h]:
                continue
            for side, nc, nr in neighbours(*h):
                n = (nc, nr)
                t = self.terrain[nr][nc]
                if t in (SEA, LAKE) or hex_distance(a, n) + hex_distance(n, b) > limit:
                    continue
                step = 1 if self.side_key(h[0], h[1], side) in self.rails else self.STEP_COST[t]
                if cost + step < best.get(n, 1 << 30):
                    best[n] = cost + step
                    prev[n] = h
                    count += 1
                    heapq.heappush(todo, (cost + step, count, n))
        return None

    # ---- theatres, areas of operation, land regions
    def regions_of_land(self):
        theatres = [('Europe', 'EU'), ('Mediterranean', 'MD'), ('Africa', 'AF'), ('Asia', 'AS'),
                    ('Pacific', 'PA'), ('America', 'AM')]
        self.theatres = theatres
        self.aos = []
        self.lrs = []
        self.sags = [('North Atlantic', 1), ('Northern Waters', 1), ('Mediterranean', 2),
                     ('Atlantic', 6), ('South Atlantic', 3), ('Indian Ocean', 3),
                     ('Eastern Indian Ocean', 4), ('Asian Waters', 5), ('North Pacific', 5),
                     ('American Pacific', 6), ('South-east Pacific', 5), ('Central Pacific', 5),
                     ('South-west Pacific', 5), ('Southern Pacific', 5)]
        ao_of_country = {}
        for c in self.countries:
            name, cont = c['name'], c['continents']
            t = 1 if cont.startswith('E') else 3 if cont.startswith('F') else \
                4 if cont.startswith('A') else 5 if cont.startswith('P') else 6
            ao_of_country[name] = t
        # One area of operation per theatre, one land region per country with hexes.
        for i, (tname, _) in enumerate(theatres, 1):
            self.aos.append((tname, i))
        present = sorted({self.country[r][c] for r in range(ROWS) for c in range(COLS)
                          if self.country[r][c]}, key=lambda n: self.by_name[n]['id'])
        self.lr_index = {}
        # Vichy France's zone stays in France's land region.
        shared = {'Vichy France': 'France'}
        for name in present:
            if name in shared:
                continue
            self.lrs.append((name, ao_of_country[name]))
            self.lr_index[name] = len(self.lrs)
        for name, region in shared.items():
            if name in present:
                self.lr_index[name] = self.lr_index[region]

    # ------------------------------------------------------------ checks
    def check(self):
        problems = []
        named = {s['name'] for s in self.sites.values()}
        by_name = {site['name']: h for h, site in self.sites.items() if site['name']}
        for row in rows_of('straits.csv'):
            if row['kind'] == 'apart' and self.land_path(by_name[row['first']],
                                                         by_name[row['second']]):
                problems.append(f'{row["name"]}: {row["first"]} and {row["second"]} still joined')
        for city in self.fixed_forts:
            if city not in named:
                problems.append(f'fortress {city} missing')
        for c, r, kind, value, note in self.fixed:
            if self.terrain[r][c] in (SEA, LAKE):
                problems.append(f'({c},{r}) {note}: not land')
            if value and kind not in ('burma', 'objective') and self.country[r][c] != value:
                problems.append(f'({c},{r}) {note}: {self.country[r][c]} not {value}')
            if kind == 'coast' and not any(self.terrain[nr][nc] == SEA
                                           for _, nc, nr in neighbours(c, r)):
                problems.append(f'({c},{r}) {note}: not beside the sea')
            if kind == 'bare' and (self.sites.get((c, r), {}).get('oil') or
                                   self.sites.get((c, r), {}).get('mines')):
                problems.append(f'({c},{r}) {note}: holds resources')
            if kind == 'objective' and not self.sites.get((c, r), {}).get('name'):
                problems.append(f'({c},{r}) {note}: no city')
        for h, site in self.sites.items():
            if site['port'] and not any(self.terrain[nr][nc] == SEA for _, nc, nr in neighbours(*h)):
                problems.append(f'port {site["name"]} at {h}: not beside the sea')
        names = open(os.path.join(INPUTS, 'named_places.txt'), encoding='utf-8').read().split('\n')
        have = {s['name'] for s in self.sites.values()}
        for n in names:
            if n and n not in have:
                problems.append(f'named place {n} missing')
        for c in self.countries:
            if c['capital'] and c['capital'] not in have:
                problems.append(f'capital {c["capital"]} of {c["name"]} missing')
        return problems

    # ---------------------------------------------------------- writing
    def write(self, out):
        os.makedirs(out, exist_ok=True)
        stem = os.path.join(out, 'Standard Map ')
        labels = []
        label_of = {}
        for (c, r) in sorted(self.sites, key=lambda h: (h[1], h[0])):
            s = self.sites[(c, r)]
            if not s['name']:
                continue
            size = 12 if s['city'] == 3 else 10 if s['city'] == 2 or s['port'] == 2 else 8
            short = s['name'][:8] if s['port'] else ''
            label_of[(c, r)] = len(labels)
            labels.append(f'{len(labels)},{c},{r},2,14,,,,,0,{size},{s["name"]},{short}')
        lines = []
        for r in range(ROWS):
            for c in range(COLS):
                t = self.terrain[r][c]
                w = self.weather[r][c]
                if t == SEA:
                    lines.append(f'{r},{c},{t},{w},{self.seas[self.area[r][c]]["id"]}')
                    continue
                cid = self.by_name[self.country[r][c]]['id']
                s = self.sites.get((c, r))
                oil = mines = obj = city = port = iced = fac = 0
                if s:
                    oil, mines, obj, city, port, fac = (s['oil'], s['mines'], s['objective'],
                                                       s['city'], s['port'], s['factory'])
                    iced = int(bool(port) and self.iced(c, r))
                lab = label_of.get((c, r), -1)
                lr = self.lr_index[self.country[r][c]]
                lines.append(f'{r},{c},{t},{w},,{cid},{oil or ""},{mines or ""},{obj},{city},'
                             f'{port},{iced},{fac},{lab},{lr}')
        write_lines(stem + 'TER.CSV', lines)
        write_lines(stem + 'HST.CSV', self.hexside_lines())
        write_lines(stem + 'NAM.CSV', labels)
        self.write_countries(stem)
        self.write_seas(stem)
        write_lines(stem + 'ALT.CSV', self.alternate_control_lines())
        coa = []
        for (c, r) in sorted(self.coast):
            ids = [str(self.seas[a]['id']) for a in self.coast[(c, r)]]
            coa.append(f'{c},{r},{len(ids)},' + ','.join(ids))
        write_lines(stem + 'COA.CSV', coa)
        write_lines(stem + 'RLS.CSV', [])
        write_lines(os.path.join(out, 'TO.CSV'),
                    [f'{i},{n},{a}' for i, (n, a) in enumerate(self.theatres, 1)])
        write_lines(os.path.join(out, 'AO.CSV'),
                    [f'{i},{n},{t}' for i, (n, t) in enumerate(self.aos, 1)])
        write_lines(os.path.join(out, 'LR.CSV'),
                    [f'{i},{n},{a}' for i, (n, a) in enumerate(self.lrs, 1)])
        write_lines(os.path.join(out, 'SAG.CSV'),
                    [f'{i},{n},{t}' for i, (n, t) in enumerate(self.sags, 1)])

    def alternate_control_lines(self):
        """Column, row, ten flags for 1936 to 1945 ("X" or empty) and the
        country that holds the hex in the flagged years."""
        rules = []
        for row in rows_of('alternate_control.csv'):
            assert row['controller'] in self.by_name, row['controller']
            countries = set(row['countries'].split('|'))
            assert countries <= set(self.by_name), countries - set(self.by_name)
            rules.append((row, countries, parse_area(row['area'])))
        lines = []
        for c in range(COLS):
            for r in range(ROWS):
                if self.terrain[r][c] in (SEA, LAKE):
                    continue
                lon, lat = self.lonlat[r][c]
                for row, countries, area in rules:
                    if self.country[r][c] in countries and (area is None or in_poly(lon, lat, area)):
                        years = ['X' if int(row['first']) <= y <= int(row['last']) else ''
                                 for y in range(1936, 1946)]
                        lines.append(f'{c},{r},' + ','.join(years) +
                                     f',{self.by_name[row["controller"]]["id"]}')
                        break
        return lines

    def iced(self, c, r):
        """Ports of the far north freeze, but for those the Gulf Stream keeps
        open: the Norwegian coast and Murmansk."""
        lon, lat = self.lonlat[r][c]
        return lat >= 59 and not (lon < 34 and self.weather[r][c] == ARCTIC and lon > 4 and lat > 62)

    def hexside_lines(self):
        out = []
        for r in range(ROWS):
            for c in range(COLS):
                if self.terrain[r][c] in (SEA, LAKE):
                    continue
                co = la = 0
                for side, nc, nr in neighbours(c, r):
                    if self.terrain[nr][nc] == SEA:
                        co |= 1 << side
                    elif self.terrain[nr][nc] == LAKE:
                        la |= 1 << side
                # A straits hexside is water along a hexside between two shores.
                st = sum(1 << side for side in range(3) if (c, r, side) in self.straits)
                co |= st
                if co:
                    out.append(f'{r},{c},Co,{co}')
                if la:
                    out.append(f'{r},{c},La,{la}')
                ri = sum(1 << side for side in range(3) if (c, r, side) in self.rivers)
                if ri:
                    out.append(f'{r},{c},Ri,{ri}')
                if st:
                    out.append(f'{r},{c},St,{st}')
                ra = sum(1 << side for side in range(3) if (c, r, side) in self.rails)
                if ra:
                    out.append(f'{r},{c},Ra,{ra}')
                for fc, fr, kind, value, note in self.fixed:
                    if kind == 'burma' and (fc, fr) == (c, r):
                        out.append(f'{r},{c},BR,{1 << int(value)}')
                if (c, r) in self.forts:
                    # Both halves of a fort on one hexside read as the Burma
                    # road: a fort beside another keeps only its east half.
                    paired = any((nc, nr) in self.forts for _, nc, nr in neighbours(c, r))
                    out.append(f'{r},{c},F3,{28 if paired else 63}')
        return out

    def write_countries(self, stem):
        files = {'territory': [], 'sub': [], 'minor': [], 'major': []}
        sites_by_name = {s['name']: h for h, s in self.sites.items()}
        hexes = {}
        for r in range(ROWS):
            for c in range(COLS):
                n = self.country[r][c]
                if n and self.terrain[r][c] != LAKE:
                    hexes.setdefault(n, []).append((c, r))
        for k in self.countries:
            idof = lambda n: str(self.by_name[n]['id']) if n else ''
            own = hexes.get(k['name'], [])
            if k['capital']:
                centre = sites_by_name[k['capital']]
            elif own:
                mx = sum(h[0] for h in own) / len(own)
                my = sum(h[1] for h in own) / len(own)
                centre = min(own, key=lambda h: ((h[0] - mx) ** 2 + (h[1] - my) ** 2, h))
            else:
                centre = (0, 0)
            ports = sum(1 for h in own if self.sites.get(h, {}).get('city') or
                        self.sites.get(h, {}).get('port'))
            cont = k['continents']
            flags = ','.join('1' if x in cont else '0' for x in 'EFAPM')
            parent = k['parent'] or k['name']
            # A minor country of its own that a major power already holds was
            # conquered by it (Austria in 1938, Ethiopia in 1936); a colony that
            # is a minor country is its parent's, not conquered.
            conqueror = (k['control'] if k['kind'] == 'minor' and k['control'] and
                         parent == k['name'] else '')
            row = [str(k['id']), k['name'], idof(parent), idof(k['control']),
                   str(centre[0]), str(centre[1]), flags, str(ports), idof(conqueror)]
            if k['kind'] != 'territory':
                colour = k['colour'] or '$00A0C0C0'
                force_pool = k['control'] if k['control'] in self.majors() else ''
                row += ['', '', '', k['abbrev'], '', idof(force_pool), colour, colour,
                        'clBlack', 'clWhite', 'clBlack', 'clWhite', 'clBlack', 'False',
                        'False', 'False', '0', '0', 'False', '0',
                        'True' if k.get('contested') == '1' else 'False', '0', '0']
            if k['kind'] in ('minor', 'major'):
                # A colony without a city of its own governs from its centre.
                cap = sites_by_name[k['capital']] if k['capital'] else centre
                row += [str(cap[0]), str(cap[1]), 'False', k['neutral'] or '0']
            files[k['kind']].append(','.join(row))
        for kind, name in (('territory', 'CGA'), ('sub', 'CSu'), ('minor', 'CMi'), ('major', 'CMa')):
            write_lines(stem + name + '.CSV', files[kind])

    def majors(self):
        return {c['name'] for c in self.countries if c['kind'] == 'major'}

    def write_seas(self, stem):
        sea, adj = [], []
        index = {i: s['id'] for i, s in enumerate(self.seas)}
        for i, s in enumerate(self.seas):
            cc, cr = s['centre']
            f = [str(s['id']), s['name'], s['short'], s['gmap'], str(s['weather']), str(cc), str(cr), '']
            nl = s['nameloc']
            f += [str(nl[1]), str(nl[0])]
            for h in s['allied'] + s['axis']:
                f += [str(h[1]), str(h[0])]
            f.append(s['group'])
            sea.append(','.join(f))
            ids = sorted(index[a] for a in self.adjacent[i])
            adj.append(','.join([s['name'], str(len(ids))] + [str(x) for x in ids]))
        write_lines(stem + 'SEA.CSV', sea)
        write_lines(stem + 'ADJ.CSV', adj)

    # ------------------------------------------------------------- picture
    def picture(self, path, scale):
        colours = {SEA: (0x38, 0x84, 0x8D), LAKE: (0xA9, 0xCA, 0xD7), CLEAR: (0xC8, 0xCF, 0x46),
                   FOREST: (0x00, 0xA7, 0x3E), JUNGLE: (0x10, 0x70, 0x32),
                   MOUNTAIN: (0x72, 0x70, 0x70), SWAMP: (0xB7, 0xDD, 0xC8),
                   DESERT: (0xEA, 0xD0, 0x65), DESERTMTN: (0xB1, 0x91, 0x50),
                   TUNDRA: (0xDF, 0xDF, 0xDE), ICE: (0xFF, 0xFF, 0xFF), QATTARA: (0x78, 0x3C, 0x3C)}
        w, h = COLS * scale + scale // 2, ROWS * scale
        px = [bytearray(w * 3) for _ in range(h)]

        def put(x, y, rgb):
            if 0 <= x < w and 0 <= y < h:
                px[y][3 * x:3 * x + 3] = bytes(rgb)

        for r in range(ROWS):
            for c in range(COLS):
                x0 = c * scale + (scale // 2 if r & 1 else 0)
                y0 = r * scale
                col = colours[self.terrain[r][c]]
                if self.terrain[r][c] == SEA and (c, r) in [h for h in []]:
                    pass
                for dy in range(scale):
                    for dx in range(scale):
                        put(x0 + dx, y0 + dy, col)
                me = self.country[r][c] if self.terrain[r][c] != SEA else None
                for side, nc, nr in neighbours(c, r):
                    other = self.country[nr][nc] if self.terrain[nr][nc] != SEA else None
                    if me and other and me != other and side in (0, 1, 2):
                        if side == 0:
                            for dy in range(scale):
                                put(x0, y0 + dy, (0x20, 0x20, 0x20))
                        else:
                            for dx in range(scale // 2 + 1):
                                put(x0 + dx + (scale // 2 if side == 2 else 0), y0, (0x20, 0x20, 0x20))
        for c, r, side in sorted(self.rivers):
            x0 = c * scale + (scale // 2 if r & 1 else 0)
            y0 = r * scale
            if side == 0:
                for dy in range(scale):
                    put(x0, y0 + dy, (0x20, 0x50, 0xE0))
            else:
                for dx in range(scale // 2 + 1):
                    put(x0 + dx + (scale // 2 if side == 2 else 0), y0, (0x20, 0x50, 0xE0))
        for c, r, side in sorted(self.rails if scale >= 4 else ()):
            # A rail joins the centres of its two hexes (too fine to show at
            # two pixels a hex, where it would read as a border).
            n = next((nc, nr) for sd, nc, nr in neighbours(c, r) if sd == side)
            x0 = c * scale + (scale // 2 if r & 1 else 0) + scale // 2
            y0 = r * scale + scale // 2
            dx = -scale if side == 0 else -(scale // 2) if side == 1 else scale // 2
            dy = 0 if side == 0 else -scale
            for k in range(scale + 1):
                put(x0 + dx * k // scale, y0 + dy * k // scale, (0x60, 0x30, 0x10))
        for (c, r), s in self.sites.items():
            if not (s['city'] or s['port']):
                continue
            x0 = c * scale + (scale // 2 if r & 1 else 0)
            y0 = r * scale
            rgb = (0xE0, 0, 0) if s['city'] >= 2 else (0x90, 0, 0x90) if s['port'] and not s['city'] else (0xC0, 0x20, 0x20)
            m = max(1, scale // 3)
            for dy in range(m, scale - m):
                for dx in range(m, scale - m):
                    put(x0 + dx, y0 + dy, rgb)
        write_png(path, w, h, px)


def write_lines(path, lines):
    with open(path, 'w', encoding='utf-8', newline='') as f:
        for l in lines:
            f.write(l + '\r\n')


def write_png(path, w, h, rows):
    raw = b''.join(b'\x00' + bytes(r) for r in rows)

    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data))

    png = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 2, 0, 0, 0)) + \
        chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b'')
    with open(path, 'wb') as f:
        f.write(png)


def main():
    root = os.path.dirname(os.path.dirname(HERE))
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument('--geodata', default=os.path.join(root, '..', '..', 'shared', 'geodata',
                                                      'world_1938.geojson'))
    ap.add_argument('--out', default=os.path.join(root, 'data', 'Map Data'))
    ap.add_argument('--picture', default=os.path.join(root, 'docs', 'world_map.png'))
    ap.add_argument('--big-picture', default='', help='also draw the map at 4 pixels a hex here')
    args = ap.parse_args()
    if not os.path.exists(args.geodata):
        alt = '/work/shared/geodata/world_1938.geojson'
        args.geodata = alt if os.path.exists(alt) else args.geodata
    world = World(args.geodata)
    world.build()
    problems = world.check()
    for line in world.report:
        print('forced', line)
    if problems:
        for p in problems:
            print('PROBLEM', p, file=sys.stderr)
        return 1
    world.write(args.out)
    world.picture(args.picture, 2)
    if args.big_picture:
        world.picture(args.big_picture, 4)
    return 0


if __name__ == '__main__':
    sys.exit(main())
