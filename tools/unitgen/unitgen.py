#!/usr/bin/env python3
"""Makes the unit data files of data/Unit Data/ from the hand-kept tables in
tools/unitgen/source/. Standard library only; the same tables give
byte-identical files. See tools/unitgen/README.md.

    python3 tools/unitgen/unitgen.py            # rewrite data/Unit Data/
    python3 tools/unitgen/unitgen.py --out DIR  # write elsewhere
    python3 tools/unitgen/unitgen.py --check    # fail when the shipped files differ
"""

import argparse
import os
import re
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
SOURCE = os.path.join(HERE, 'source')
MAP_DATA = os.path.join(ROOT, 'data', 'Map Data')
UNIT_DATA = os.path.join(ROOT, 'data', 'Unit Data')

# The unit types in the order of their ordinals in the files.
UNIT_TYPES = [
    'Infantry', 'Cavalry', 'Paratroop', 'AirLanding', 'AirCav', 'Marine', 'Mountain', 'Ski',
    'Engineer', 'MotorizedEngineer', 'MarineEngineer', 'InfantryHQ', 'ArmorHQ', 'PartisanHQ',
    'Militia', 'Partisan', 'Warlord', 'CityBasedVolunteer', 'Territorial', 'Garrison',
    'Motorized', 'Mechanized', 'Armor', 'ArmoredMarine', 'ArmoredParatroop', 'Artillery',
    'MotorizedArtillery', 'Rocket', 'RailwayGun', 'SelfPropelled', 'TankDestroyer', 'AntiTank',
    'MotorizedAntiTank', 'LightAntiAir', 'MotorizedLightAntiAir', 'HeavyAntiAir',
    'MotorizedHeavyAntiAir', 'Supply', 'Leader', 'Carrier', 'LightCarrier', 'Battleship',
    'Cruiser', 'LightCruiser', 'AuxiliaryCruiser', 'ASWEscort', 'ASWCarrier', 'Amphibious',
    'NavalTransport', 'NavalSupply', 'Liner', 'Convoy', 'Submarine', 'Frogmen', 'Fighter',
    'CarrierAir', 'NavalAir', 'LandAir', 'AirTransport', 'VWeapon', 'ABomb', 'SynthOil',
]
ORD = {name: i for i, name in enumerate(UNIT_TYPES)}
LAND = set(UNIT_TYPES[:ORD['Leader'] + 1])
NAVAL = set(UNIT_TYPES[ORD['Carrier']:ORD['Frogmen'] + 1])
AIR = set(UNIT_TYPES[ORD['Fighter']:ORD['ABomb'] + 1])
# Land types whose row holds an anti-tank value in place of Elite and Heavy.
ANTI_TANK_ROW = set(UNIT_TYPES[ORD['TankDestroyer']:ORD['MotorizedHeavyAntiAir'] + 1])
CARRIERS = {'Carrier', 'LightCarrier', 'ASWCarrier'}
RESERVES = {'none': 0, 'reserve': 1, 'city': 2, 'war': 3, 'cbv': 4, 'banner': 5}
SUB_TYPES = {'normal': 0, 'milchow': 1, 'supply': 2, 'snorkel': 3, 'walther': 4, 'flying': 5}
# Construction times of the ship types, written beside the ships (the
# program takes a ship's own time only with OverrideTime).
SHIP_TIME = {'Carrier': 6, 'LightCarrier': 6, 'Battleship': 6, 'Cruiser': 5, 'LightCruiser': 5,
             'AuxiliaryCruiser': 5, 'ASWEscort': 2, 'ASWCarrier': 2, 'Amphibious': 4,
             'NavalTransport': 3, 'NavalSupply': 3, 'Liner': 3, 'Convoy': 4, 'Submarine': 3,
             'Frogmen': 3}
AIR_COSTS = {'Fighter': (2, 3), 'LandAir': (2, 5), 'NavalAir': (2, 4), 'AirTransport': (2, 4),
             'CarrierAir': (0, 2)}
# Reorganisation cost when a row gives none.
REORG = {'Motorized': 2, 'Mechanized': 2, 'Armor': 2, 'ArmorHQ': 2, 'InfantryHQ': 2,
         'ArmoredMarine': 2, 'MotorizedArtillery': 2, 'SelfPropelled': 2, 'TankDestroyer': 2,
         'MotorizedAntiTank': 2, 'MotorizedLightAntiAir': 2, 'MotorizedHeavyAntiAir': 2,
         'MotorizedEngineer': 2, 'Rocket': 2}

WORDS = {
    'Infantry': 'infantry', 'Cavalry': 'cavalry', 'Paratroop': 'parachute',
    'AirLanding': 'air-landing', 'Marine': 'marine', 'Mountain': 'mountain', 'Ski': 'ski',
    'Engineer': 'engineer', 'MotorizedEngineer': 'motorised engineer',
    'MarineEngineer': 'amphibious engineer', 'InfantryHQ': 'headquarters',
    'ArmorHQ': 'armoured headquarters', 'PartisanHQ': 'partisan headquarters',
    'Militia': 'militia', 'Warlord': 'provincial army', 'Territorial': 'territorial',
    'Garrison': 'garrison', 'Motorized': 'motorised', 'Mechanized': 'mechanised',
    'Armor': 'armoured', 'ArmoredMarine': 'amphibious armoured', 'Artillery': 'artillery',
    'MotorizedArtillery': 'motorised artillery', 'Rocket': 'rocket artillery',
    'RailwayGun': 'railway artillery', 'SelfPropelled': 'self-propelled gun',
    'TankDestroyer': 'tank destroyer', 'AntiTank': 'anti-tank', 'MotorizedAntiTank':
    'motorised anti-tank', 'LightAntiAir': 'light anti-aircraft', 'MotorizedLightAntiAir':
    'motorised light anti-aircraft', 'HeavyAntiAir': 'heavy anti-aircraft',
    'MotorizedHeavyAntiAir': 'motorised heavy anti-aircraft', 'Supply': 'supply',
    'Leader': 'command', 'Carrier': 'fleet carrier', 'LightCarrier': 'light carrier',
    'Battleship': 'battleship', 'Cruiser': 'cruiser', 'LightCruiser': 'light cruiser',
    'AuxiliaryCruiser': 'auxiliary cruiser', 'ASWEscort': 'escort group',
    'ASWCarrier': 'escort carrier', 'Amphibious': 'assault shipping', 'NavalTransport':
    'transport squadron', 'NavalSupply': 'fleet train', 'Liner': 'troopship liner',
    'Submarine': 'submarine flotilla', 'Frogmen': 'assault swimmer unit', 'Fighter': 'fighter',
    'CarrierAir': 'carrier air group', 'NavalAir': 'maritime air', 'LandAir': 'bomber',
    'AirTransport': 'air transport', 'VWeapon': 'long-range weapon', 'ABomb': 'atomic weapon',
}


class SourceError(Exception):
    pass


# ------------------------------------------------------------------ the world

def read_lines(path):
    with open(path, encoding='utf-8') as f:
        return [l.rstrip('\r') for l in f.read().split('\n') if l.strip()]


def countries():
    """Display name -> id of every country of the three country files."""
    result = {}
    for suffix in ('CMa', 'CMi', 'CSu'):
        for line in read_lines(os.path.join(MAP_DATA, 'Standard Map %s.CSV' % suffix)):
            fields = line.split(',')
            result[fields[1]] = int(fields[0])
    return result


def city_hexes():
    """Place name -> (column, row), the first hex of that name in the name file."""
    result = {}
    for line in read_lines(os.path.join(MAP_DATA, 'Standard Map NAM.CSV')):
        fields = line.split(',')
        name = fields[-2]
        if name and name not in result:
            result[name] = (int(fields[1]), int(fields[2]))
    return result


# ------------------------------------------------------------------ expansion

def roman(n):
    digits = [(1000, 'M'), (900, 'CM'), (500, 'D'), (400, 'CD'), (100, 'C'), (90, 'XC'),
              (50, 'L'), (40, 'XL'), (10, 'X'), (9, 'IX'), (5, 'V'), (4, 'IV'), (1, 'I')]
    text = ''
    for value, letters in digits:
        while n >= value:
            text += letters
            n -= value
    return text


def ordinal(n):
    suffix = 'th' if 10 <= n % 100 <= 20 else {1: 'st', 2: 'nd', 3: 'rd'}.get(n % 10, 'th')
    return '%d%s' % (n, suffix)


def numbers(text):
    """'1-5,8,10-11' -> [1, 2, 3, 4, 5, 8, 10, 11]."""
    result = []
    for item in text.split(','):
        if '-' in item:
            low, high = item.split('-')
            result.extend(range(int(low), int(high) + 1))
        else:
            result.append(int(item))
    return result


def fill(template, n):
    if n is None:
        return template
    return (template.replace('{r}', roman(n)).replace('{o}', ordinal(n))
            .replace('{n}', str(n)))


# ------------------------------------------------------------------ reading

class Unit:
    def __init__(self, **kw):
        self.__dict__.update(kw)


FLAGS = {
    'land': {'x', 'elite', 'reorg', 'at', 'reserve', 'city', 'war'},
    'air': {'x', 'notbuilt', 'seatype', 'atr', 'noattack', 'nointercept', 'ext', 'twin', 'night',
            'tankbuster', 'flyingboat', 'flyingbomb', 'ohka', 'class', 'class2', 'class3', 'll'},
    'naval': {'x', 'notbuilt', 'atype', 'sub', 'convoy', 'supply', 'active', 'time', 'cost2',
              'replacement', 'sunk'},
}


def parse_flags(text, section):
    flags = {}
    for word in text.split():
        key, _, value = word.partition('=')
        if key not in FLAGS[section]:
            raise SourceError('unknown flag "%s"' % key)
        flags[key] = value if _ else True
    return flags


def split_pair(text, count, what):
    parts = text.split('-')
    if len(parts) != count:
        raise SourceError('%s: "%s" needs %d numbers joined by "-"' % (what, text, count))
    return [int(p) for p in parts]


def read_source(path, country_ids, cities):
    units = []
    section = None
    country = None
    block = None
    next_id = None
    for number, raw in enumerate(read_lines(path), 1):
        line = raw.split('#', 1)[0].strip() if not raw.lstrip().startswith('#') else ''
        if not line:
            continue
        where = '%s:%d' % (os.path.basename(path), number)
        try:
            words = line.split()
            if words[0] == 'country' and '|' not in line:
                name = line[len('country'):].strip()
                if name not in country_ids:
                    raise SourceError('no country named "%s" in the country files' % name)
                country = name
                continue
            if words[0] == 'ids' and '|' not in line:
                block = (int(words[1]), int(words[2]))
                next_id = block[0]
                continue
            if words[0] in ('land', 'air', 'naval', 'synth') and len(words) == 1:
                section = words[0]
                continue
            if country is None or block is None or section is None:
                raise SourceError('a unit before its country, ids and section')
            fields = [f.strip() for f in line.split('|')]
            made = parse_row(section, fields, cities)
            for unit in made:
                if next_id > block[1]:
                    raise SourceError('the id block %d-%d is full' % block)
                unit.id = next_id
                next_id += 1
                unit.country = country
                unit.country_id = country_ids[country]
                unit.where = where
                units.append(unit)
        except (SourceError, ValueError, IndexError, KeyError) as error:
            raise SourceError('%s: %s' % (where, error))
    return units


def series(flags):
    return numbers(flags['x']) if 'x' in flags else [None]


def check_text(text, what, forbidden=(',', '[', ']')):
    for bad in forbidden:
        if bad in text:
            raise SourceError('%s "%s" holds "%s"' % (what, text, bad))


def common(fields, flags, n, type_name, year):
    name = fill(fields[0], n)
    abbr = fill(fields[1], n) if len(fields) > 1 and fields[1] else name
    history = fill(fields[2], n) if len(fields) > 2 else ''
    check_text(name, 'name')
    check_text(abbr, 'abbreviation')
    check_text(history, 'history', ('[',))
    if not name:
        raise SourceError('a unit without a name')
    if type_name not in ORD:
        raise SourceError('unknown unit type "%s"' % type_name)
    if not 1900 <= year <= 1950:
        raise SourceError('year %d' % year)
    return dict(type=type_name, name=name, abbr=abbr, history=history, year=year, flags=flags)


def in_range(value, low, high, what):
    if not low <= value <= high:
        raise SourceError('%s %d is not within %d to %d' % (what, value, low, high))
    return value


def parse_row(section, fields, cities):
    made = []
    if section == 'land':
        # type | size | year | combat-move | flags | name | abbr | history
        type_name, size, year, factors, flag_text = fields[:5]
        flags = parse_flags(flag_text, 'land')
        combat, move = split_pair(factors, 2, 'combat-move')
        for n in series(flags):
            unit = Unit(**common(fields[5:], flags, n, type_name, int(year)))
            if type_name not in LAND:
                raise SourceError('"%s" is not a land type' % type_name)
            if size not in ('C', 'D'):
                raise SourceError('size "%s" is neither C nor D' % size)
            unit.kind = 'land'
            unit.small = size == 'D'
            unit.combat = in_range(combat, 0, 15, 'combat')
            unit.move = in_range(move, 0, 7, 'movement')
            unit.reorg = in_range(int(flags.get('reorg', REORG.get(type_name, 1))), 0, 7, 'reorg')
            unit.elite = 'elite' in flags
            unit.anti_tank = in_range(int(flags.get('at', 0)), 0, 2, 'anti-tank')
            if unit.anti_tank and type_name not in ANTI_TANK_ROW:
                raise SourceError('an anti-tank value on a %s' % type_name)
            reserve = flags.get('reserve', 'none')
            unit.reserve = RESERVES[reserve]
            unit.city = None
            if reserve == 'cbv' or type_name == 'Warlord':
                city = flags.get('city', '').replace('_', ' ')
                if city not in cities:
                    raise SourceError('no city "%s" on the map' % city)
                unit.city = cities[city]
            unit.reserve_country = flags.get('war', '').replace('_', ' ')
            if reserve == 'war' and not unit.reserve_country:
                raise SourceError('a war reserve without war=COUNTRY')
            made.append(unit)
    elif section == 'air':
        # type | year | cost | aa-as-tac-strat | range | flags | name | abbr | history
        type_name, year, cost, factors, air_range, flag_text = fields[:6]
        flags = parse_flags(flag_text, 'air')
        aa, sea, tac, strat = split_pair(factors, 4, 'air factors')
        for n in series(flags):
            unit = Unit(**common(fields[6:], flags, n, type_name, int(year)))
            if type_name not in AIR:
                raise SourceError('"%s" is not an air type' % type_name)
            unit.kind = 'air'
            # The cost picks the force pool of the kind: fighters of cost 2 and
            # 3, bombers 2 to 5, maritime air and transports 2 to 4, carrier
            # planes 0 to 2.
            low, high = AIR_COSTS.get(type_name, (0, 7))
            unit.cost = in_range(int(cost), low, high, 'cost of a %s' % type_name)
            unit.aa = in_range(aa, 0, 15, 'air-to-air')
            unit.sea = in_range(sea, 0, 15, 'air-to-sea')
            unit.tac = in_range(tac, 0, 15, 'tactical')
            unit.strat = in_range(strat, 0, 31, 'strategic')
            unit.range = in_range(int(air_range), 0, 63, 'range')
            made.append(unit)
    elif section == 'naval':
        # type | year | att-def-aa-bomb | move-range | flags | name | abbr | history
        type_name, year, factors, motion, flag_text = fields[:5]
        flags = parse_flags(flag_text, 'naval')
        att, dfn, aa, bomb = split_pair(factors, 4, 'naval factors')
        move, sea_range = split_pair(motion, 2, 'move-range')
        for n in series(flags):
            unit = Unit(**common(fields[5:], flags, n, type_name, int(year)))
            if type_name not in NAVAL:
                raise SourceError('"%s" is not a naval type' % type_name)
            unit.kind = 'naval'
            unit.att = in_range(att, 0, 15, 'attack')
            unit.dfn = in_range(dfn, 0, 15, 'defence')
            unit.aa = in_range(aa, 0, 15, 'anti-air')
            unit.bomb = in_range(bomb, 0, 15, 'bombardment or air capacity')
            unit.move = in_range(move, 0, 15, 'movement')
            unit.range = in_range(sea_range, 0, 15, 'range')
            made.append(unit)
    elif section == 'synth':
        # year | cost | city | name | abbr | history
        year, cost, city = fields[:3]
        flags = {}
        unit = Unit(**common(fields[3:], flags, None, 'SynthOil', int(year)))
        unit.kind = 'synth'
        unit.cost = in_range(int(cost), 0, 255, 'build cost')
        if city not in cities:
            raise SourceError('no city "%s" on the map' % city)
        unit.city = cities[city]
        made.append(unit)
    return made


# ------------------------------------------------------------------ writing

def b(value):
    return '1' if value else '0'


def land_row(u, country_ids):
    cols = [u.id, ORD[u.type], u.country_id, u.name, u.abbr, u.year, b(u.small), u.combat,
            u.move, u.reorg]
    if u.type in ANTI_TANK_ROW:
        cols += ['', '', u.anti_tank]
    else:
        cols += [b(u.elite), '0', '']
    cols.append(u.reserve)
    cols += list(u.city) if u.city else ['', '']
    cols.append(country_ids[u.reserve_country] if u.reserve_country else '')
    return cols


def air_row(u, country_ids):
    f = u.flags
    lend = f.get('ll', '').replace('_', ' ')
    move = int(f.get('class', 0))
    changes = []
    for key in ('class2', 'class3'):
        if key in f:
            year, value = f[key].split(':')
            changes.append((int(year), int(value)))
    while len(changes) < 2:
        changes.append((0, 0))
    cols = [u.id, ORD[u.type], u.country_id, u.name, u.abbr, u.year, b('notbuilt' in f),
            u.aa, u.sea, int(f.get('seatype', 0)), u.tac, u.strat, u.range,
            int(f.get('atr', 0)), b('noattack' in f), b('nointercept' in f), b('ext' in f),
            b('twin' in f), b('night' in f), b('tankbuster' in f), b('flyingboat' in f),
            int(f.get('flyingbomb', 0)), b('ohka' in f),
            0 if u.type == 'CarrierAir' else move, move,
            sum(1 for y, _ in changes if y), changes[0][0], changes[0][1], changes[1][0],
            changes[1][1], u.cost, country_ids[lend] if lend else '']
    for value, low, high, what in ((cols[13], 0, 4, 'air transport'), (cols[21], 0, 2,
                                   'flying bomb'), (move, 0, 7, 'class')):
        in_range(value, low, high, what)
    return cols


def naval_row(u):
    f = u.flags
    sunk = f.get('sunk')
    day = month = year = 0
    if sunk:
        year, month, day = (int(v) for v in sunk.split('-'))
    sub = SUB_TYPES[f.get('sub', 'normal')]
    override = 'time' in f
    time = int(f.get('time', SHIP_TIME[u.type]))
    cols = [u.id, ORD[u.type], u.country_id, u.name, u.abbr, u.year, b('notbuilt' in f),
            u.att, int(f.get('atype', 0)), u.dfn, u.move, u.range, u.aa, u.bomb, u.bomb, u.bomb,
            sub, int(f.get('convoy', 0)), int(f.get('supply', 0)), b('active' in f),
            in_range(time, 0, 7, 'time'), '0', in_range(int(f.get('cost2', 0)), 0, 7, 'cost2'),
            b(override), b('replacement' in f), '0', b(sunk), day, month, year]
    return cols


def synth_row(u):
    return [u.id, ORD['SynthOil'], u.country_id, u.name, u.abbr, u.year, u.cost, u.city[0],
            u.city[1]]


def history_of(u):
    if u.history:
        return u.history
    word = WORDS.get(u.type, u.type.lower())
    if u.kind == 'land' and u.type not in ANTI_TANK_ROW and u.type in (
            'Infantry', 'Cavalry', 'Paratroop', 'Marine', 'Mountain', 'Militia', 'Garrison',
            'Territorial', 'Motorized', 'Mechanized', 'Armor'):
        word += ' division' if u.small else ' corps'
    elif u.kind == 'synth':
        word = 'synthetic fuel plant'
    text = '%s of %s, in service from %d.' % (word, u.country, u.year)
    return text[0].upper() + text[1:]


def validate(units):
    seen = {}
    for u in units:
        if not 1 <= u.id <= 8050:
            raise SourceError('%s: id %d outside 1..8050' % (u.where, u.id))
        if u.id in seen:
            raise SourceError('%s: id %d given twice (also %s)' % (u.where, u.id, seen[u.id]))
        seen[u.id] = u.where
        if u.name == 'Notional':
            raise SourceError('%s: the game makes its notional unit itself' % u.where)
    # A named ship or headquarters is found by its name within its country.
    named = {}
    for u in units:
        named_kind = u.kind == 'naval' and u.type not in ('Submarine', 'NavalTransport',
                                                           'Amphibious', 'NavalSupply',
                                                           'ASWEscort', 'Frogmen')
        if (named_kind and 'replacement' not in u.flags) or u.type in (
                'InfantryHQ', 'ArmorHQ', 'PartisanHQ'):
            key = (u.country, u.name)
            if key in named:
                raise SourceError('%s: %s has two units named "%s" (also %s)' %
                                  (u.where, u.country, u.name, named[key]))
            named[key] = u.where


# The program's first eight lend-lease groups: an aircraft under its two
# names (the counterpart may carry either).
LEND_LEASE_PAIRS = [
    ('Bf 109E-2', 'Bf 109E-2 Emil'), ('FW 190D-2 Dora', 'FW 190D'),
    ('C-47 Skytrain', 'C-47 Dakota'), ('A-20A Boston I', 'DB-7 Boston I'),
    ('P-36A Mohawk', 'P-36A Hawk 75A'), ('P-40C Tomahawk', 'P-40C Hawk 81A'),
    ('P-40E Kittyhawk', 'P-40E Hawk 87C'), ('P-40F Kittyhawk', 'P-40F Hawk 87D'),
]


def lend_lease_names(name):
    for pair in LEND_LEASE_PAIRS:
        if name in pair:
            return set(pair)
    return {name}


def validate_lend_lease(units):
    """A lend-lease counterpart carries the name of an aircraft of its lender
    (the same sea-type flag), so the lender has a unit to give in exchange."""
    lendable = [u for u in units if u.kind == 'air' and u.type != 'CarrierAir']
    own = {(u.country, u.name, int(u.flags.get('seatype', 0)) != 0)
           for u in lendable if 'll' not in u.flags}
    for u in lendable:
        if 'll' not in u.flags:
            continue
        lender = u.flags['ll'].replace('_', ' ')
        naval = int(u.flags.get('seatype', 0)) != 0
        if not any((lender, name, naval) in own for name in lend_lease_names(u.name)):
            raise SourceError('%s: the lend-lease aircraft "%s" is named after no aircraft of %s'
                              % (u.where, u.name, lender))


def text_of(rows):
    return ''.join(','.join(str(c) for c in row) + '\r\n' for row in rows)


def generate():
    country_ids = countries()
    cities = city_hexes()
    units = []
    for name in sorted(os.listdir(SOURCE)):
        if name.endswith('.txt'):
            units += read_source(os.path.join(SOURCE, name), country_ids, cities)
    validate(units)
    validate_lend_lease(units)
    units.sort(key=lambda u: u.id)
    files = {}
    files['Standard Units LND.CSV'] = text_of(
        land_row(u, country_ids) for u in units if u.kind == 'land')
    files['Standard Units AIR.CSV'] = text_of(
        air_row(u, country_ids) for u in units if u.kind == 'air')
    files['Standard Units NAV.CSV'] = text_of(naval_row(u) for u in units if u.kind == 'naval')
    files['Standard Units SPC.CSV'] = text_of(synth_row(u) for u in units if u.kind == 'synth')
    files['KROV Land.txt'] = ''.join(
        '[%d] %s] %s\r\n' % (u.id, u.name, history_of(u)) for u in units if u.kind == 'land')
    files['KROV Air.txt'] = ''.join(
        '[%d] [%s]%s\r\n' % (u.id, u.name, history_of(u)) for u in units if u.kind == 'air')
    files['KROV Naval.txt'] = ''.join(
        '[%d %s]%s\r\n' % (u.id, u.name, history_of(u)) for u in units if u.kind == 'naval')
    return files, units


def write(files, folder):
    os.makedirs(folder, exist_ok=True)
    for name, text in sorted(files.items()):
        with open(os.path.join(folder, name), 'w', encoding='utf-8', newline='') as f:
            f.write(text)


def summary(units):
    counts = {}
    for u in units:
        key = (u.country, u.kind)
        counts[key] = counts.get(key, 0) + 1
    lines = []
    for country in sorted({u.country for u in units}):
        kinds = ['%s %d' % (k, counts[(country, k)]) for k in ('land', 'air', 'naval', 'synth')
                 if (country, k) in counts]
        lines.append('%-22s %s' % (country, ', '.join(kinds)))
    lines.append('%d units' % len(units))
    return '\n'.join(lines)


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    parser.add_argument('--out', help='the folder to write (default: data/Unit Data)')
    parser.add_argument('--check', action='store_true',
                        help='compare the shipped files with a fresh run; write nothing')
    parser.add_argument('--summary', action='store_true', help='print the units per country')
    args = parser.parse_args(argv)
    try:
        files, units = generate()
    except SourceError as error:
        print('unitgen: %s' % error, file=sys.stderr)
        return 2
    if args.summary:
        print(summary(units))
    if args.check:
        different = []
        for name, text in sorted(files.items()):
            path = os.path.join(UNIT_DATA, name)
            try:
                with open(path, 'rb') as f:
                    shipped = f.read()
            except OSError:
                shipped = None
            if shipped != text.encode('utf-8'):
                different.append(name)
        with tempfile.TemporaryDirectory() as folder:
            # A second run into a fresh folder gives the same bytes.
            write(generate()[0], folder)
            for name, text in sorted(files.items()):
                with open(os.path.join(folder, name), 'rb') as f:
                    if f.read() != text.encode('utf-8'):
                        different.append(name + ' (not reproducible)')
        for name in different:
            print('unitgen: "%s" differs from the tables; rerun tools/unitgen/unitgen.py' % name,
                  file=sys.stderr)
        return 1 if different else 0
    write(files, args.out or UNIT_DATA)
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
