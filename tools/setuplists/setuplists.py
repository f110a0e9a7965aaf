#!/usr/bin/env python3
"""Make the scenario set-up lists table from the hand-kept lists and check them.

Reads tools/setuplists/source/*.txt, writes src/setup/scenario_setup_lists_data.h
and src/setup/scenario_setup_lists_data.cpp, and with --check compares those
files with a fresh run and validates every list against the shipped world
(data/Map Data) and the unit tables of tools/unitgen. Python 3, standard
library only; the same lists give byte-identical files.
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
OUT_H = os.path.join(ROOT, 'src', 'setup', 'scenario_setup_lists_data.h')
OUT_CPP = os.path.join(ROOT, 'src', 'setup', 'scenario_setup_lists_data.cpp')

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(ROOT, 'tools', 'unitgen'))
import unitgen  # noqa: E402

SCENARIOS = ['scBarbarossa', 'scGuadalcanal', 'scFascistTide', 'scDayOfInfamy', 'scMissedTheBus',
             'scLebensraum', 'scWakingGiant', 'scBruteForce', 'scDarkness', 'scDeclineAndFall',
             'scGlobalWar']
# The turn and year each scenario starts in.
STARTS = {'scBarbarossa': (1941, 2), 'scGuadalcanal': (1942, 2), 'scFascistTide': (1939, 4),
          'scDayOfInfamy': (1941, 5), 'scMissedTheBus': (1940, 3), 'scLebensraum': (1941, 2),
          'scWakingGiant': (1941, 5), 'scBruteForce': (1942, 2), 'scDarkness': (1943, 3),
          'scDeclineAndFall': (1944, 2), 'scGlobalWar': (1939, 4)}
POWERS = ['mcGermany', 'mcItaly', 'mcJapan', 'mcVichyFrance', 'mcChina', 'mcCommonwealth',
          'mcFrance', 'mcUnitedStates', 'mcUSSR']
POWER_COUNTRY = {'mcGermany': 'Germany', 'mcItaly': 'Italy', 'mcJapan': 'Japan',
                 'mcVichyFrance': 'Vichy France', 'mcChina': 'China',
                 'mcCommonwealth': 'Commonwealth', 'mcFrance': 'France',
                 'mcUnitedStates': 'United States', 'mcUSSR': 'USSR'}
TURNS = ['Jan/Feb', 'Mar/Apr', 'May/Jun', 'Jul/Aug', 'Sep/Oct', 'Nov/Dec']
TURN_NAMES = ['tJanFeb', 'tMarApr', 'tMayJun', 'tJulAug', 'tSepOct', 'tNovDec']
# The location kinds in the order of their values.
KINDS = ['lAny', 'lAnyControlledNotEnemyZOC', 'lAligned', 'lEurope', 'lEuropeAsia', 'lEuropeNoMed',
         'lEuropeMed', 'lEuropeUSAEastCoast', 'lPacific', 'lAmerica', 'lPacificAmerica',
         'lPacificAsia', 'lPacificUSA', 'lPacificUSAChina', 'lPacificUSAWestCoast', 'lAfrica',
         'lUSAEuropePacific', 'lUSAWestCoast', 'lUSAEastCoast', 'lCountryCity', 'lPorts',
         'lConstructionPool', 'lRepairPool', 'lProduction', 'lReplacement', 'lPartisan',
         'lCommunist', 'lSpecificHex', 'lWarlordHex', 'lTransferPool', 'lEuropeNotRumania',
         'lFascistTide']
BUILDERS = ['countries', 'city', 'ports', 'production', 'construction', 'repair', 'transfer',
            'kind']
BUILDER_NAMES = ['sbCountries', 'sbCity', 'sbPorts', 'sbProduction', 'sbConstructionPool',
                 'sbRepairPool', 'sbTransferPool', 'sbKind']
BRANCHES = ['none', 'nationalist', 'communist', 'partisan']
BRANCH_NAMES = ['sbrNone', 'sbrNationalist', 'sbrCommunist', 'sbrPartisan']
POOL_KIND = {'construction': 'lConstructionPool', 'repair': 'lRepairPool',
             'transfer': 'lTransferPool', 'production': 'lProduction'}
# A display name some lists use that the country files give another way:
# France is called Free France once Vichy France exists.
COUNTRY_ALIASES = {'Free France': 'France'}
# Names some lists give that the shipped world does not hold as countries yet;
# the check reports them as notes, not failures, until the world has them.
WORLD_GAPS = {'Gibraltar': 'the world has the port of Gibraltar but no country of that name'}

# Counted codes: code -> (unit types, how the units are obtained).
LAND_CODES = {'AR': 'Armor', 'ME': 'Mechanized', 'MO': 'Motorized', 'MA': 'Marine',
              'MI': 'Militia', 'GA': 'Garrison', 'CA': 'Cavalry', 'MT': 'Mountain',
              'PA': 'Paratroop', 'IN': 'Infantry', 'SK': 'Ski', 'SP': 'Supply'}
DIVISION_SKIPPED = {'IN', 'CA', 'PA', 'MA', 'MT', 'MO', 'ME', 'AR', 'SP'}
AIR_CODES = {'F2': ('Fighter', 2), 'F3': ('Fighter', 3), 'L2': ('LandAir', 2),
             'L3': ('LandAir', 3), 'L4': ('LandAir', 4), 'N2': ('NavalAir', 2),
             'N3': ('NavalAir', 3), 'N4': ('NavalAir', 4), 'A2': ('AirTransport', 2),
             'A3': ('AirTransport', 3), 'A4': ('AirTransport', 4)}
NAVAL_CODES = {'SU': 'Submarine', 'NT': 'NavalTransport', 'FR': 'Frogmen'}
CREATED = {'PT', 'PI', 'CN', 'FC', 'FM', 'OI', 'FT', 'OF'}
# Codes that need an optional rule; with the rules off they yield nothing.
RULED = {'TE', 'AT', 'EN', 'SK', 'VW', 'SP', 'CP', 'PI', 'ASW', 'FR', 'OI', 'SY', 'FT', 'OF'}
NAMED = {'CS', 'CL', 'CX', 'CSR', 'HQ'}
ARTILLERY = set(unitgen.UNIT_TYPES[unitgen.ORD['Artillery']:
                                   unitgen.ORD['MotorizedHeavyAntiAir'] + 1])
ENGINEERS = {'Engineer', 'MotorizedEngineer', 'MarineEngineer'}
HQS = {'InfantryHQ', 'ArmorHQ', 'PartisanHQ'}
SHIPS = {'Carrier', 'LightCarrier', 'Battleship', 'Cruiser', 'LightCruiser', 'AuxiliaryCruiser',
         'ASWCarrier'}

LATE = ['scLebensraum', 'scWakingGiant', 'scBruteForce', 'scDarkness', 'scDeclineAndFall']

# Ships that change hands when a scenario starts, as far as the lists name
# them: scenarios -> name -> (giving country, receiving country). The giving
# country no longer finds them.
VICHY_FLEET = ['Strasbourg', 'Algérie', 'Marseillaise', 'Gloire', 'Gascogne', 'Provence',
               'Dunkerque', 'Richelieu', 'Jean Bart', 'Colbert', 'Dupleix', 'Foch', 'Suffren',
               'Duquesne', 'Tourville', 'La Galissonnière', 'Jean de Vienne', 'Georges Leygues',
               'Montcalm', 'Émile Bertin', 'Primauguet']
BEARN = {'Béarn': ('France', 'United States')}
TRANSFERS = {
    **{scenario: {**BEARN, **{name: ('France', 'Vichy France') for name in VICHY_FLEET}}
       for scenario in ('scMissedTheBus', 'scLebensraum', 'scWakingGiant', 'scBruteForce')},
    'scDarkness': {**BEARN, 'Gascogne': ('France', 'Germany'), 'Dupleix': ('France', 'Germany'),
                   'Strasbourg': ('France', 'Italy'), 'La Galissonnière': ('France', 'Italy'),
                   'Jean de Vienne': ('France', 'Italy')},
    'scDeclineAndFall': {**BEARN, 'Impero': ('Italy', 'Germany'), 'Taranto': ('Italy', 'Germany'),
                         'Conte di Cavour': ('Italy', 'Germany'),
                         'Gascogne': ('France', 'Germany'),
                         'La Galissonnière': ('France', 'Germany'),
                         'Jean de Vienne': ('France', 'Germany')},
}


NOTES = set()

SCENARIO_TABLE = os.path.join(ROOT, 'src', 'game', 'scenario_data.cpp')


def read_reserves():
    """Scenario -> the major powers (names) that start with their reserves,
    read from the scenario table (the row after the partisan set-up order)."""
    text = open(SCENARIO_TABLE, encoding='utf-8').read()
    rows = re.split(r'\n    \{"', text[text.index('kScenarios{{'):])[1:]
    reserves = {}
    for scenario, row in zip(SCENARIOS, rows):
        lines = [line.strip() for line in row.split('\n')]
        for i, line in enumerate(lines):
            if line == 'kNoPartisans,' or re.fullmatch(r'\{\d+, \d+, \d+\},', line):
                value = lines[i + 1].rstrip(',')
                break
        else:
            raise ListError('%s: no reserves in the scenario table' % scenario)
        flags = ([0] * 9 if value == 'kNone' else [1] * 9 if value == 'kAll1' else
                 [int(v) for v in value.strip('{}').split(',')])
        reserves[scenario] = {POWER_COUNTRY[p] for p, f in zip(POWERS, flags) if f}
    return reserves


class ListError(Exception):
    pass


# ------------------------------------------------------------------ reading

class Group:
    def __init__(self, **kw):
        self.__dict__.update(kw)
        self.designators = []


class Pair:
    def __init__(self, scenario, power, where):
        self.scenario = scenario
        self.power = power
        self.where = where
        self.militia = False
        self.polish = False
        self.groups = []


def parse_production(args, where):
    words = args.split()
    if len(words) not in (2, 3) or words[0] not in TURNS or not words[1].isdigit():
        raise ListError('%s: production needs "Turn Year [down]", not "%s"' % (where, args))
    if len(words) == 3 and words[2] != 'down':
        raise ListError('%s: "%s" is not "down"' % (where, words[2]))
    return TURNS.index(words[0]), int(words[1]), len(words) == 3


def parse_group(text, where):
    head, _, options = text.partition(';')
    options = options.split()
    builder, _, args = head.strip().partition(' ')
    args = args.strip()
    if builder not in BUILDERS:
        raise ListError('%s: unknown builder "%s"' % (where, builder))
    g = Group(builder=builder, where=where, names=[], kind='lCountryCity', turn=0, year=0,
              face_down=False, branch='none', formosa=False)
    for option in options:
        if option in BRANCHES:
            g.branch = option
        elif option == 'formosa':
            g.formosa = True
        else:
            raise ListError('%s: unknown group option "%s"' % (where, option))
    if builder == 'countries':
        g.names = [n.strip() for n in args.split(',')]
        if not all(g.names):
            raise ListError('%s: an empty country name' % where)
    elif builder == 'city':
        city, _, country = args.partition(' in ')
        g.names = [city.strip(), country.strip()]
    elif builder == 'ports':
        g.kind = 'lPorts'
        g.names = [args]
    elif builder == 'production':
        g.kind = 'lProduction'
        g.turn, g.year, g.face_down = parse_production(args, where)
    elif builder == 'kind':
        if args not in KINDS:
            raise ListError('%s: unknown location kind "%s"' % (where, args))
        g.kind = args
    else:
        g.kind = POOL_KIND[builder]
    if builder in ('construction', 'repair', 'transfer') and args:
        raise ListError('%s: a pool takes no location' % where)
    return g


def read_source(path):
    pairs = []
    pair = None
    group = None
    scenario = None
    with open(path, encoding='utf-8') as f:
        lines = f.read().split('\n')
    for number, raw in enumerate(lines, 1):
        where = '%s:%d' % (os.path.basename(path), number)
        if not raw.strip() or raw.lstrip().startswith('#'):
            continue
        if raw[0] in ' \t':
            if group is None:
                raise ListError('%s: designators before their group' % where)
            # A long list goes on over several lines, each but the last ending in ",".
            text = raw.strip()
            if text.endswith(','):
                text = text[:-1]
            for d in text.split(','):
                d = d.strip()
                if not d:
                    raise ListError('%s: an empty designator' % where)
                group.designators.append(d)
            continue
        word, _, rest = raw.strip().partition(' ')
        rest = rest.strip()
        if word == 'scenario':
            if rest not in SCENARIOS:
                raise ListError('%s: unknown scenario "%s"' % (where, rest))
            scenario = rest
            pair = group = None
        elif word == 'power':
            if scenario is None or rest not in POWERS:
                raise ListError('%s: unknown power "%s" or no scenario' % (where, rest))
            pair = Pair(scenario, rest, where)
            pairs.append(pair)
            group = None
        elif word == 'setting':
            if pair is None or pair.groups or rest not in ('japanese-militia', 'polish-units'):
                raise ListError('%s: "setting %s" belongs before the groups of a power' %
                                (where, rest))
            if rest == 'japanese-militia':
                pair.militia = True
            else:
                pair.polish = True
        elif word == 'group':
            if pair is None:
                raise ListError('%s: a group before its power' % where)
            group = parse_group(rest, where)
            pair.groups.append(group)
        else:
            raise ListError('%s: cannot read "%s"' % (where, raw.strip()))
    return pairs


def read_all():
    pairs = []
    for name in sorted(os.listdir(SOURCE)):
        if name.endswith('.txt'):
            pairs += read_source(os.path.join(SOURCE, name))
    seen = set()
    for p in pairs:
        key = (p.scenario, p.power)
        if key in seen:
            raise ListError('%s: a second list for %s, %s' % (p.where, p.scenario, p.power))
        seen.add(key)
        if not p.groups:
            raise ListError('%s: a list without groups' % p.where)
    pairs.sort(key=lambda p: (SCENARIOS.index(p.scenario), POWERS.index(p.power)))
    return pairs


# ------------------------------------------------------------------ writing

def c_string(text):
    out = []
    for byte in text.encode('utf-8'):
        ch = chr(byte)
        if ch in '"\\':
            out.append('\\' + ch)
        elif 32 <= byte < 127:
            out.append(ch)
        else:
            out.append('\\%03o' % byte)
    return '"%s"' % ''.join(out)


HEADER = '''#pragma once
// The opening forces of every scenario: for each scenario and major power
// that sets up through the tray, its set-up groups in order, each with the
// builder and location it is made with and its unit designators.
//
// Generated by tools/setuplists/setuplists.py from tools/setuplists/source/;
// edit the lists there and rerun the generator.

#include <cstdint>

#include "countries/country_types.h"
#include "game/scenario_data.h"
#include "tables/game_date.h"

namespace veltrana {

// The builder that makes a group's location.
enum class TSetupListBuilder : std::uint8_t {
  sbCountries,   // Texts: the country names, "NOT " before an excluded one
  sbCity,        // Texts: the city, then its country ("" for none)
  sbPorts,       // Texts: the sea area
  sbProduction,  // Turn, Year, FaceDown
  sbConstructionPool,
  sbRepairPool,
  sbTransferPool,
  sbKind,  // Kind alone
};

// Which run of a major power's set-up makes the group.
enum class TSetupListBranch : std::uint8_t {
  sbrNone,         // every run (but the partisans sub-phase when the list has a
                   // partisan group)
  sbrNationalist,  // China while the Nationalists set up
  sbrCommunist,    // China while the Communists set up
  sbrPartisan,     // only in the partisans sub-phase, with the rule Partisans on
};

struct TSetupListGroup {
  TSetupListBranch Branch;
  TSetupListBuilder Builder;
  // The location kind, as the ordinal of the set-up location kinds (0 lAny,
  // 3 lEurope, 19 lCountryCity, 20 lPorts, 21 lConstructionPool,
  // 22 lRepairPool, 23 lProduction, 25 lPartisan, 26 lCommunist,
  // 29 lTransferPool, 30 lEuropeNotRumania ...).
  std::uint8_t Kind;
  TTurn Turn;
  std::uint16_t Year;
  bool FaceDown;
  // Japanese militia of this group come from Formosa only.
  bool MilitiaFromFormosaOnly;
  std::uint8_t TextCount;
  std::uint16_t TextFirst;  // into kSetupListTexts
  std::uint16_t DesignatorCount;
  std::uint16_t DesignatorFirst;  // into kSetupListDesignators
};

struct TSetupList {
  TScenarioType Scenario;
  TMajorCountries MajorPower;
  // Set JapaneseMilitiaAnyCountry before the first group.
  bool JapaneseMilitiaAnyCountry;
  // Add the Polish units to the force pool before the first group.
  bool PolishUnits;
  std::uint16_t GroupCount;
  std::uint16_t GroupFirst;  // into kSetupListGroups
};

extern const TSetupList kSetupLists[];
extern const int kSetupListCount;
extern const TSetupListGroup kSetupListGroups[];
extern const int kSetupListGroupCount;
extern const char* const kSetupListTexts[];
extern const char* const kSetupListDesignators[];
extern const int kSetupListDesignatorCount;

// The list of a scenario and major power; nullptr when it has none.
const TSetupList* FindSetupList(TScenarioType Scenario, TMajorCountries MajorPower);

}  // namespace veltrana
'''


def generate(pairs):
    texts = []
    designators = []
    groups = []
    lists = []
    for p in pairs:
        first = len(groups)
        for g in p.groups:
            text_first = len(texts)
            texts += g.names
            d_first = len(designators)
            designators += g.designators
            groups.append('    {TSetupListBranch::%s, TSetupListBuilder::%s, %d, TTurn::%s, %d, %s, %s, '
                          '%d, %d, %d, %d},' % (
                              BRANCH_NAMES[BRANCHES.index(g.branch)],
                              BUILDER_NAMES[BUILDERS.index(g.builder)], KINDS.index(g.kind),
                              TURN_NAMES[g.turn], g.year, str(g.face_down).lower(),
                              str(g.formosa).lower(), len(g.names), text_first,
                              len(g.designators), d_first))
        lists.append('    {TScenarioType::%s, TMajorCountries::%s, %s, %s, %d, %d},' % (
            p.scenario, p.power, str(p.militia).lower(), str(p.polish).lower(),
            len(p.groups), first))
    cpp = ['// Generated by tools/setuplists/setuplists.py from tools/setuplists/source/;',
           '// do not edit.', '', '#include "setup/scenario_setup_lists_data.h"', '',
           'namespace veltrana {', '', '// clang-format off',
           'const TSetupList kSetupLists[] = {'] + lists + [
        '};', 'const int kSetupListCount = %d;' % len(lists), '',
        'const TSetupListGroup kSetupListGroups[] = {'] + groups + [
        '};', 'const int kSetupListGroupCount = %d;' % len(groups), '',
        'const char* const kSetupListTexts[] = {'] + [
        '    %s,' % c_string(t) for t in texts] + [
        '};', '', 'const char* const kSetupListDesignators[] = {'] + [
        '    %s,' % c_string(d) for d in designators] + [
        '};', 'const int kSetupListDesignatorCount = %d;' % len(designators),
        '// clang-format on', '',
        'const TSetupList* FindSetupList(TScenarioType Scenario, TMajorCountries MajorPower) {',
        '  for (int i = 0; i < kSetupListCount; ++i) {',
        '    if (kSetupLists[i].Scenario == Scenario && kSetupLists[i].MajorPower == MajorPower) {',
        '      return &kSetupLists[i];', '    }', '  }', '  return nullptr;', '}', '',
        '}  // namespace veltrana', '']
    return {OUT_H: HEADER, OUT_CPP: '\n'.join(cpp)}


# ------------------------------------------------------------------ checking

class World:
    def __init__(self):
        self.countries = {}  # name -> id
        self.major_of = {}   # sub-country name -> major power name
        self.areas = set()   # governed areas: countries that hold no units
        majors = {}
        for suffix in ('CMa', 'CMi', 'CSu', 'CGA'):
            for line in unitgen.read_lines(os.path.join(MAP_DATA, 'Standard Map %s.CSV' % suffix)):
                fields = line.split(',')
                self.countries[fields[1]] = int(fields[0])
                if suffix == 'CMa':
                    majors[int(fields[0])] = fields[1]
                if suffix == 'CGA':
                    self.areas.add(fields[1])
                # A sub-country of a major power, or a colony that is a minor
                # country of its own (Libya).
                if suffix in ('CSu', 'CMi') and fields[2].isdigit() and int(fields[2]) in majors:
                    self.major_of[fields[1]] = majors[int(fields[2])]
        self.cities = set()
        for line in unitgen.read_lines(os.path.join(MAP_DATA, 'Standard Map NAM.CSV')):
            name = line.split(',')[-2]
            if name:
                self.cities.add(name)
        self.seas = set()
        for line in unitgen.read_lines(os.path.join(MAP_DATA, 'Standard Map SEA.CSV')):
            self.seas.add(line.split(',')[1])
        # The hexes of each country, and the countries a named country admits
        # with it: its sub-countries and governed areas.
        self.hexes = {}
        for line in unitgen.read_lines(os.path.join(MAP_DATA, 'Standard Map TER.CSV')):
            fields = line.split(',')
            field = fields[5] if len(fields) > 5 else ''
            if field.isdigit():
                self.hexes[int(field)] = self.hexes.get(int(field), 0) + 1
        self.dependents = {}
        for suffix in ('CSu', 'CGA'):
            for line in unitgen.read_lines(os.path.join(MAP_DATA, 'Standard Map %s.CSV' % suffix)):
                fields = line.split(',')
                if fields[2].isdigit() and int(fields[2]) != int(fields[0]):
                    self.dependents.setdefault(int(fields[2]), []).append(fields[1])

    def country(self, name):
        return COUNTRY_ALIASES.get(name, name) in self.countries

    def country_holds_units(self, name):
        return name not in self.areas

    def hexes_of(self, names):
        """The hexes of the countries a group's list admits: each named one
        with its dependent countries, but those it names with "NOT "."""
        excluded = {n[4:] for n in names if n.startswith('NOT ')}
        admitted = set()
        for name in names:
            name = COUNTRY_ALIASES.get(name, name)
            if name.startswith('NOT ') or name not in self.countries:
                continue
            admitted.add(name)
            admitted |= set(self.dependents.get(self.countries[name], []))
        return sum(self.hexes.get(self.countries[n], 0) for n in admitted - excluded)

    def family(self, power):
        """A major power's country and its sub-countries."""
        return [power] + sorted(c for c, m in self.major_of.items() if m == power)


def territorial_countries(p, g, world):
    """The countries of the power setting up whose territorials a "TE" of the
    group may take: those its country list names, else all of them."""
    family = world.family(POWER_COUNTRY[p.power])
    if g.builder != 'countries':
        return family
    listed = [COUNTRY_ALIASES.get(n, n) for n in g.names if not n.startswith('NOT ')]
    return [n for n in listed if n in family]


def lost(unit, start):
    """Whether a ship was lost before the turn a scenario starts in."""
    sunk = unit.flags.get('sunk')
    return bool(sunk) and (int(sunk[:4]), (int(sunk[5:7]) - 1) // 2) < start


# The major powers at war with no other power of the scenario when it
# starts (the starting relations): their militia wait in the future force
# pool until they go to war.
NEUTRAL = {
    'scBarbarossa': {'USSR'},
    'scGuadalcanal': set(),
    'scFascistTide': {'Germany', 'Italy', 'Commonwealth', 'France', 'United States', 'USSR'},
    'scDayOfInfamy': {'United States'},
    'scMissedTheBus': {'United States', 'USSR'},
    'scLebensraum': {'United States', 'USSR'},
    'scWakingGiant': {'United States'},
    'scBruteForce': set(), 'scDarkness': set(), 'scDeclineAndFall': set(),
    'scGlobalWar': {'Germany', 'Italy', 'Commonwealth', 'France', 'United States', 'USSR'},
}
# Minor countries whose forces stand under a major power from the start.
MINOR_POWERS = {'Mongolia': 'USSR'}
# Countries whose units a scenario leaves out: Austria, Czechoslovakia, the
# Ukraine and the Spanish Republic in every scenario; Australia, New Zealand
# and India in Fascist Tide.
LEFT_OUT = {'Austria', 'Czechoslovakia', 'Ukraine', 'Spanish Republic'}
LEFT_OUT_IN = {'scFascistTide': {'Australia', 'New Zealand', 'India'}}
# Codes whose rule no game can choose (its box is disabled on the start
# form): "ASW" (Seawrack), "FR" (Frogmen), "VW" (V-weapons). They never
# yield a unit; "NS" always yields a transport and "CX" nothing.
NEVER_CHOSEN_CODES = {'ASW', 'FR', 'VW'}


def refused_at_start(unit, scenario, world):
    """The rule that keeps a unit out of every force pool when the scenario
    starts, whatever the optional rules; None when none does."""
    if unit.country in LEFT_OUT | LEFT_OUT_IN.get(scenario, set()):
        return 'the scenario leaves the units of %s out' % unit.country
    if unit.kind == 'air' and unit.flags.get('ll'):
        return 'lend-lease aircraft start in the lend-lease pool'
    if unit.kind == 'air' and unit.type in ('Fighter', 'NavalAir', 'LandAir'):
        if int(unit.flags.get('seatype', 0) or 0):
            return 'sub-hunting aircraft need the rule Seawrack, which no game chooses'
        if unit.flags.get('flyingbomb'):
            return 'flying bombs need the rule Flying bombs, which no game chooses'
    if unit.kind == 'naval' and unit.type == 'Submarine':
        sub = unit.flags.get('sub', 'normal')
        legal = (unit.bomb == 0 and
                 ((sub == 'normal' and unit.att < 6) or
                  (sub == 'walther' and unit.year < 1946 and unit.range > 2)))
        if not legal:
            return 'this kind of submarine needs the rule Seawrack, which no game chooses'
    if unit.kind == 'land' and unit.type == 'Militia':
        if scenario == 'scDayOfInfamy' and unit.country in ('United Kingdom', 'Canada'):
            return 'Day of Infamy leaves the British and Canadian militia out'
        power = (unit.country if unit.country in POWER_COUNTRY.values() else
                 world.major_of.get(unit.country, MINOR_POWERS.get(unit.country)))
        if power in NEUTRAL[scenario]:
            return 'a neutral power\'s militia wait in the future force pool'
    return None


def available(unit, start, reserves=None, world=None):
    """Whether a unit can be in a force pool when a scenario starts. With the
    powers that start with their reserves (and the world), a land unit of a
    reserve kind is there only when it is a reserve of such a power; the
    others wait in the reserve pool."""
    # A militia of a power at war is there whatever its year.
    militia = unit.kind == 'land' and unit.type == 'Militia'
    if ((unit.year > start[0] and not militia) or unit.flags.get('notbuilt') or
            lost(unit, start)):
        return False
    if reserves is None or unit.kind != 'land' or not unit.reserve:
        return True
    power = unit.country if unit.country in POWER_COUNTRY.values() else world.major_of.get(
        unit.country)
    return unit.reserve == unitgen.RESERVES['reserve'] and power in reserves


class Demand:
    """What every list of one scenario asks of each country, by kind of pick."""

    def __init__(self):
        self.counts = {}  # (country, pick key) -> [number, first where]
        self.named = {}   # (name) -> where
        self.order = []   # (country, pick key, number, where, group, index) as the picks run
        self.cursor = (None, None)  # the group and designator being read
        self.supply = {}  # the units at the start, as supply_of counts them

    def add(self, country, key, n, where):
        entry = self.counts.setdefault((country, key), [0, where])
        entry[0] += n
        self.order.append((country, key, n, where) + self.cursor)


def pick_key(unit):
    if unit.kind == 'land':
        keys = [('land', unit.type, unit.small)] if unit.reserve != unitgen.RESERVES['cbv'] else []
        if unit.type in ARTILLERY:
            keys.append(('artillery',))
        if unit.type in ENGINEERS:
            keys.append(('engineer',))
        if unit.type == 'Territorial':
            keys.append(('territorial',))
        return keys
    if unit.kind == 'air':
        if unit.type in ('CarrierAir', 'VWeapon'):
            return [('air', unit.type, None)]
        return [('air', unit.type, unit.cost)]
    if unit.kind == 'naval':
        keys = [('naval', unit.type)]
        if unit.type in ('ASWEscort', 'ASWCarrier'):
            keys.append(('asw',))
        return keys
    return [('synth',)]


def plane_class(unit, year):
    """A carrier plane's air class in a year."""
    value = int(unit.flags.get('class', 0))
    for key in ('class2', 'class3'):
        if unit.flags.get(key):
            since, _, later = unit.flags[key].partition(':')
            if year >= int(since):
                value = int(later)
    return value


def supply_of(units, start, reserves, world, scenario):
    """The units at the start by (country, pick key), the units by name, and
    by (country, pick key) the rules that keep units out ({rule: count})."""
    supply = {}
    names = {}
    refused = {}
    for u in units:
        if u.kind == 'naval' or u.type in HQS:
            names.setdefault(u.name, []).append(u)
        if not available(u, start, reserves, world):
            continue
        rule = refused_at_start(u, scenario, world)
        if rule:
            for key in pick_key(u):
                counts = refused.setdefault((u.country, key), {})
                counts[rule] = counts.get(rule, 0) + 1
            continue
        # The carrier planes an ASW carrier of each air capacity can take, and
        # the smallest capacity of a country's ASW carriers.
        if u.type == 'CarrierAir':
            for capacity in (1, 2, 3):
                if plane_class(u, start[0]) <= capacity:
                    key = (u.country, ('plane', capacity))
                    supply[key] = supply.get(key, 0) + 1
        if u.type == 'ASWCarrier':
            supply[(u.country, ('aswcarriers',))] = supply.get((u.country, ('aswcarriers',)), 0) + 1
            smallest = supply.get((u.country, ('aswcapacity',)), u.bomb)
            supply[(u.country, ('aswcapacity',))] = min(smallest, u.bomb)
        for key in pick_key(u):
            supply[(u.country, key)] = supply.get((u.country, key), 0) + 1
    return supply, names, refused


def refusals(refused, countries, key):
    """The rules that keep units of the kind out of the countries' pools, as
    text for a shortfall's message."""
    counts = {}
    for country in countries:
        for rule, n in refused.get((country, key), {}).items():
            counts[rule] = counts.get(rule, 0) + n
    if not counts:
        return ''
    return ' (kept out: %s)' % '; '.join('%d by "%s"' % (n, rule)
                                         for rule, n in sorted(counts.items()))


# The scenarios that start after France's fall: before the first list runs,
# Vichy France takes French units (infantry corps, a mountain corps, a
# transport, two submarines), Italy a French submarine (the first two), and
# of each unit type of France's the plain divisions come back to France's
# force pool and half of the rest (rounded up) with them.
FALLEN_FRANCE = {'scMissedTheBus': {'Infantry': 3, 'Mountain': 1, 'NavalTransport': 1,
                                    'Submarine': 3},
                 'scLebensraum': {'Infantry': 3, 'Mountain': 1, 'NavalTransport': 1,
                                  'Submarine': 3},
                 'scWakingGiant': {'Infantry': 2, 'Mountain': 1, 'NavalTransport': 1,
                                   'Submarine': 2},
                 'scBruteForce': {'Infantry': 2, 'Mountain': 1, 'NavalTransport': 1,
                                  'Submarine': 2},
                 # France conquered again, with no Vichy France to take units.
                 'scDarkness': {}, 'scDeclineAndFall': {}}


def split_french_units(units, start, scenario, world, supply):
    """France's supply after Vichy France's start units and the split."""
    taken = FALLEN_FRANCE.get(scenario)
    if taken is None:
        return supply
    supply = {k: v for k, v in supply.items() if k[0] != 'France'}
    by_type = {}
    for u in units:
        if (u.country != 'France' or not available(u, start) or
                refused_at_start(u, scenario, world)):
            continue
        plain_division = u.kind == 'land' and u.small and u.type not in ARTILLERY | ENGINEERS
        if u.type == 'Militia':
            # A conquered country's militia have left the game: none come back.
            continue
        if plain_division:
            for key in pick_key(u):
                supply[('France', key)] = supply.get(('France', key), 0) + 1
        else:
            by_type.setdefault(u.type, []).append(u)
    for unit_type, rest in by_type.items():
        # Vichy France and Italy take corps and ships first.
        left = len(rest) - taken.get(unit_type, 0)
        back = max(0, (left + 1) // 2)
        # The split picks at random among what is left, so a key (corps or
        # divisions of a type, a cost of aircraft) is sure of what comes back
        # only beyond the units of the type that it does not take.
        for key in {k for u in rest for k in pick_key(u)}:
            others = sum(1 for u in rest if key not in pick_key(u))
            supply[('France', key)] = supply.get(('France', key), 0) + max(0, back - others)
    return supply


def check_designators(p, g, world, names, demand, rules_on, errors):
    # The land units the group sets up, and how many of them are divisions.
    land = [0, 0]
    check_group(p, g, world, names, demand, rules_on, errors, land)
    hexes = 1 if g.builder == 'city' else world.hexes_of(g.names) if g.builder == 'countries' else 0
    if hexes and overstacked(land[0], land[1], hexes):
        errors.append('%s (%s, %s): %d land units, %d of them divisions, are more than %s can '
                      'stack%s' % (g.where, p.scenario, p.power, land[0], land[1],
                                   'the city' if g.builder == 'city' else 'its %d hexes' % hexes,
                                   '' if rules_on else ' (optional rules off)'))


def overstacked(units, divisions, hexes):
    """A hex holds three land units when one of them is a division, else
    two: the group's units overstack its hexes when they hold more than two
    corps or armies, or more than three units, a hex."""
    return units - divisions > 2 * hexes or units > 3 * hexes


def check_group(p, g, world, names, demand, rules_on, errors, land):
    power_country = POWER_COUNTRY[p.power]
    country = power_country
    division = False
    french = False
    for index, d in enumerate(g.designators):
        demand.cursor = (g, index)
        where = '%s (%s, %s, "%s")' % (g.where, p.scenario, p.power, d)
        if d.startswith('['):
            word = d[1:d.index(']')] if ']' in d else None
            if word is None:
                errors.append('%s: a qualifier without "]"' % where)
                return
            if word in ('Up', 'Down'):
                if g.builder != 'production':
                    errors.append('%s: "[%s]" outside a production group' % (where, word))
            elif word == 'Div':
                division = True
            elif word == 'Corps':
                division = False
            elif word == 'French':
                french = True
            elif world.country(word):
                country = COUNTRY_ALIASES.get(word, word)
            else:
                errors.append('%s: no country "%s"' % (where, word))
                return
            continue
        code, blank, arg = d.partition(' ')
        if not blank or not arg:
            errors.append('%s: a designator without its strength or name' % where)
            continue
        if code in NAMED:
            if code == 'CSR':
                errors.append('%s: the lists take no replacement by name' % where)
                continue
            if code == 'CX':
                # Auxiliary cruisers need Seawrack, which no game chooses.
                continue
            ok = check_named(p, code, arg, country, names, world, demand, where, errors)
            if code == 'HQ':
                land[0] += 1
            continue
        a_text, _, b_text = arg.partition('/')
        if not a_text.isdigit() or (b_text and not b_text.isdigit()):
            errors.append('%s: the strength "%s" is not a number' % (where, arg))
            continue
        a, b = int(a_text), int(b_text or 0)
        if (not rules_on and code in RULED) or code in NEVER_CHOSEN_CODES:
            continue
        if code in CREATED:
            if code == 'CN' and not 1 <= a <= 255:
                errors.append('%s: a convoy of %d points' % (where, a))
            if code == 'PT' and g.kind != 'lPartisan':
                errors.append('%s: partisans outside a partisan group' % where)
            continue
        if code in LAND_CODES:
            if code == 'IN' and country == 'Siberia' and not rules_on:
                continue
            if not rules_on and division and code in DIVISION_SKIPPED:
                continue
            small = division
            picked = country
            if code == 'MI' and country == 'Japan' and (g.formosa or not p.militia):
                # Without JapaneseMilitiaAnyCountry Japan's militia come from Formosa.
                picked = 'Formosa'
                if not world.country_holds_units('Formosa'):
                    errors.append('%s: Japanese militia from Formosa alone, which holds no units'
                                  % where)
                    continue
            demand.add(picked, ('land', LAND_CODES[code], small), a, where)
            land[0] += a
            land[1] += a if small else 0
        elif code == 'TE':
            # The territorials of the power's own countries that the group's
            # location admits; the kinds of location that name no country
            # admit them all (their regions are not checked here).
            fits = territorial_countries(p, g, world)
            if not fits:
                if g.names and g.names[0] in WORLD_GAPS:
                    NOTES.add('"%s": %s' % (g.names[0], WORLD_GAPS[g.names[0]]))
                else:
                    errors.append('%s: no country of %s with territorials fits the group' %
                                  (where, power_country))
                continue
            demand.add(fits[0] if len(fits) == 1 else power_country, ('territorial',), a, where)
            land[0] += a
        elif code in ('AT', 'EN'):
            # Artillery and engineers are divisions.
            demand.add(country, ('artillery',) if code == 'AT' else ('engineer',), a, where)
            land[0] += a
            land[1] += a
        elif code in AIR_CODES:
            kind, cost = AIR_CODES[code]
            demand.add(country, ('air', kind, cost), a + b, where)
        elif code == 'CP':
            demand.add(country, ('air', 'CarrierAir', None), a, where)
        elif code == 'VW':
            demand.add(country, ('air', 'VWeapon', None), a, where)
        elif code in NAVAL_CODES or code in ('AM', 'NS', 'ASW'):
            if code == 'ASW':
                key = ('asw',)
            elif code == 'AM':
                key = ('naval', 'Amphibious' if rules_on else 'NavalTransport')
            elif code == 'NS':
                # Naval supply units need a rule no game chooses.
                key = ('naval', 'NavalTransport')
            else:
                key = ('naval', NAVAL_CODES[code])
            demand.add('France' if french else country, key, a, where)
            if code == 'ASW' and not french and g.kind != 'lConstructionPool':
                asw_carrier_planes(country, a, world, demand, where)
        elif code == 'SY':
            demand.add(country, ('synth',), a, where)
        else:
            errors.append('%s: unknown code "%s"' % (where, code))


def asw_carrier_planes(country, n, world, demand, where):
    """An ASW pick that yields an ASW carrier also sets up a carrier plane
    whose class fits the carrier, from the country (the United Kingdom for
    the Commonwealth): as many as the pick could yield carriers."""
    searched = world.family(country) if country in POWER_COUNTRY.values() else [country]
    carriers = sum(demand.supply.get((c, ('aswcarriers',)), 0) for c in searched)
    if not carriers:
        return
    capacity = min(demand.supply[(c, ('aswcapacity',))] for c in searched
                   if (c, ('aswcapacity',)) in demand.supply)
    owner = 'United Kingdom' if country == 'Commonwealth' else country
    demand.add(owner, ('plane', capacity), min(n, carriers), where)


def check_named(p, code, name, country, names, world, demand, where, errors):
    # A headquarters comes from the force pool, so it must exist at the start;
    # a major power takes a named ship from its force pool too, a minor
    # country finds its ship wherever it is, but not once it is lost.
    start = STARTS[p.scenario]
    wanted = {country}
    if country in POWER_COUNTRY.values():
        wanted |= {c for c, m in world.major_of.items() if m == country}
    moved = TRANSFERS.get(p.scenario, {}).get(name)
    if moved and moved[1] in wanted:
        wanted.add(moved[0])
    elif moved and moved[0] in wanted:
        # The ship has left the country that would name it.
        wanted.discard(moved[0])
    found = [u for u in names.get(name, []) if u.country in wanted]
    if code == 'HQ':
        found = [u for u in found if u.type in HQS and available(u, start)]
    else:
        found = [u for u in found if u.type in SHIPS and 'replacement' not in u.flags and
                 not u.flags.get('notbuilt') and not lost(u, start)]
        if country in POWER_COUNTRY.values():
            found = [u for u in found if available(u, start)]
        if code == 'CL':
            found = [u for u in found if u.type == 'LightCruiser']
        if code == 'CX':
            found = [u for u in found if u.type == 'AuxiliaryCruiser']
    kept = {refused_at_start(u, p.scenario, world) for u in found} - {None}
    found = [u for u in found if refused_at_start(u, p.scenario, world) is None]
    if not found:
        errors.append('%s: no unit "%s" of %s at the start%s' % (
            where, name, country, ' (kept out by "%s")' % '; '.join(sorted(kept)) if kept else ''))
        return False
    key = (found[0].country, name)
    if key in demand.named:
        errors.append('%s: "%s" is named twice (also %s)' % (where, name, demand.named[key]))
        return False
    demand.named[key] = where
    return True


def check_location(p, g, world, errors):
    where = '%s (%s, %s)' % (g.where, p.scenario, p.power)
    if g.builder == 'countries':
        for name in g.names:
            bare = name[4:] if name.startswith('NOT ') else name
            if bare in WORLD_GAPS:
                NOTES.add('"%s": %s' % (bare, WORLD_GAPS[bare]))
            elif not world.country(bare):
                errors.append('%s: no country "%s" in the world' % (where, bare))
    elif g.builder == 'city':
        if g.names[0] not in world.cities:
            errors.append('%s: no city "%s" on the map' % (where, g.names[0]))
        if g.names[1] and not world.country(g.names[1]):
            errors.append('%s: no country "%s" in the world' % (where, g.names[1]))
    elif g.builder == 'ports':
        if g.names[0] not in world.seas:
            errors.append('%s: no sea area "%s"' % (where, g.names[0]))
    elif g.builder == 'production':
        if (g.year, g.turn) < STARTS[p.scenario]:
            errors.append('%s: production %s %d comes before the scenario starts' %
                          (where, TURNS[g.turn], g.year))
    if g.branch == 'partisan' and (g.kind != 'lPartisan' or g.designators != ['PT 1']):
        errors.append('%s: a partisan group is an lPartisan group with "PT 1" alone' % where)
    if g.formosa and p.power != 'mcJapan':
        errors.append('%s: only Japanese groups take militia from Formosa' % where)
    if not g.designators:
        errors.append('%s: a group without designators' % where)


def validate(pairs, units):
    world = World()
    errors = []
    for p in pairs:
        branches = {g.branch for g in p.groups}
        if p.power == 'mcChina' and not {'nationalist', 'communist'} <= branches:
            errors.append('%s: China sets up Nationalists and Communists' % p.where)
        if p.power != 'mcChina' and branches & {'nationalist', 'communist'}:
            errors.append('%s: only China has Nationalist and Communist groups' % p.where)
        for g in p.groups:
            check_location(p, g, world, errors)
    reserves = read_reserves()
    for scenario in SCENARIOS:
        start = STARTS[scenario]
        supply, names, refused = supply_of(units, start, reserves[scenario], world, scenario)
        supply = split_french_units(units, start, scenario, world, supply)
        for rules_on in (True, False):
            demand = Demand()
            demand.supply = supply
            for p in pairs:
                if p.scenario != scenario:
                    continue
                for g in groups_as_run(p):
                    check_designators(p, g, world, names, demand,
                                      rules_on, errors if rules_on else [])
            check_order(demand, supply, world, scenario, rules_on, errors)
            # A major power picks among its own units and its sub-countries';
            # a sub-country only among its own.
            for (country, key), (n, where) in sorted(demand.counts.items()):
                have = supply.get((country, key), 0)
                searched = [country]
                if country in POWER_COUNTRY.values():
                    subs = [c for c, m in world.major_of.items() if m == country]
                    searched += subs
                    have += sum(supply.get((c, key), 0) for c in subs)
                    n += sum(demand.counts.get((c, key), [0])[0] for c in subs)
                if n > have:
                    errors.append('%s: %s asks %d of %s %s, %d at the start%s%s' % (
                        where, scenario, n, country, describe(key), have,
                        refusals(refused, searched, key),
                        '' if rules_on else ' (optional rules off)'))
    return errors


def groups_as_run(p):
    """The groups in the order a power's set-up makes them: China sets up
    twice, its Nationalists then its Communists, and makes the groups of
    neither branch each time; the partisan groups come in a sub-phase of
    their own, with no pick."""
    if p.power != 'mcChina':
        return [g for g in p.groups if g.branch != 'partisan']
    return ([g for g in p.groups if g.branch in ('none', 'nationalist')] +
            [g for g in p.groups if g.branch in ('none', 'communist')])


def order_shortfalls(demand, supply, world):
    """A major power's pick chooses at random among its own units and its
    sub-countries'; a pick qualified by a sub-country only among that
    country's. So a power's picks that run before a sub-country's may take
    that country's units first: every sub-country must have its own picks
    and all the power's picks before its last one. Yields (power, sub-country,
    key, own picks, the power's picks before, units, the sub-country's picks
    in order as (where, group, index))."""
    for power in POWER_COUNTRY.values():
        subs = world.family(power)[1:]
        if not subs:
            continue
        keys = sorted({entry[1] for entry in demand.order if entry[0] in subs})
        for key in keys:
            for sub in subs:
                runs = [(c, n, (where, g, i)) for c, k, n, where, g, i in demand.order
                        if k == key and c in (power, sub)]
                last = max((i for i, (c, _, _) in enumerate(runs) if c == sub), default=None)
                if last is None:
                    continue
                own = sum(n for c, n, _ in runs if c == sub)
                before = sum(n for c, n, _ in runs[:last] if c == power)
                have = supply.get((sub, key), 0)
                if own + before > have:
                    yield power, sub, key, own, before, have, [r for c, _, r in runs if c == sub]


def check_order(demand, supply, world, scenario, rules_on, errors):
    for power, sub, key, own, before, have, picks in order_shortfalls(demand, supply, world):
        errors.append('%s: %s asks %d of %s %s and %s picks %d of them before, %d at the start%s' % (
            picks[-1][0], scenario, own, sub, describe(key), power, before, have,
            '' if rules_on else ' (optional rules off)'))


def describe(key):
    if key[0] == 'land':
        return '%s %s' % (key[1], 'divisions' if key[2] else 'corps')
    if key[0] == 'air':
        return '%s%s' % (key[1], '' if key[2] is None else ' of cost %d' % key[2])
    if key[0] == 'naval':
        return key[1]
    if key[0] == 'plane':
        return 'carrier planes of class up to %d for its ASW carriers' % key[1]
    return key[0]


# Lists the check must refuse, each with a word its message holds.
FAULTY_LISTS = [
    ('group countries Atlantis\n  IN 1', 'no country "Atlantis"'),
    ('group city El Dorado\n  IN 1', 'no city "El Dorado"'),
    ('group ports Sea of Tranquility\n  SU 1', 'no sea area'),
    ('group production Jan/Feb 1940\n  IN 1', 'comes before the scenario starts'),
    ('group countries Germany\n  IN 500', 'asks'),
    ('group countries Germany\n  CN 300', 'a convoy of 300 points'),
    # Three corps, or four units of any kind, overstack a city.
    ('group city Berlin\n  IN 3', 'more than the city can stack'),
    ('group city Berlin\n  IN 2, [Div], IN 1, AR 1', 'more than the city can stack'),
    # Crete's two hexes hold four corps, or six units with two divisions.
    ('group countries Crete\n  IN 5', 'its 2 hexes'),
    ('group countries Crete\n  IN 3, [Div], IN 2, AR 2', 'its 2 hexes'),
    ('group countries Germany\n  [Down], IN 1', 'outside a production group'),
    ('group countries Germany\n  CS Nowhere', 'no unit "Nowhere"'),
    ('group countries Germany\n  [Narnia], IN 1', 'no country "Narnia"'),
    # The SS's one infantry corps of 1941 after the power's own picks.
    ('group countries Germany\n  IN 3, [German SS], IN 1', 'picks 3 of them before'),
    # A ship of the French fleet that Vichy France takes over when the
    # scenario starts, named by France.
    ('scenario scMissedTheBus\npower mcFrance\ngroup construction\n  CS Dunkerque',
     'no unit "Dunkerque"'),
    # France's one mountain corps, which Vichy France takes when the
    # scenario starts after France's fall.
    ('scenario scMissedTheBus\npower mcFrance\ngroup countries Gabon\n  MT 1', 'Mountain corps'),
    # Australia's Kittyhawks of 1942 come by lend-lease, into the lend-lease
    # pool, not into a set-up group.
    ('scenario scGuadalcanal\npower mcCommonwealth\ngroup countries Australia\n'
     '  [Australia], F2 1', 'by "lend-lease aircraft'),
    # The United States' maritime patrol bombers of 1942 are sub-hunters.
    ('scenario scGuadalcanal\npower mcUnitedStates\ngroup countries United States\n  N3 1',
     'by "sub-hunting aircraft'),
    # Italy is at war with no power when Fascist Tide starts.
    ('scenario scFascistTide\npower mcItaly\ngroup countries Italy\n  MI 1',
     'by "a neutral power\'s militia'),
    ('scenario scFascistTide\npower mcCommonwealth\ngroup construction\n  CS Australia',
     'leaves the units of Australia out'),
]


def self_test(units):
    """False, with the reason printed, when the check lets a faulty list pass."""
    ok = True
    for text, expected in FAULTY_LISTS:
        with tempfile.NamedTemporaryFile('w', suffix='.txt', delete=False,
                                         encoding='utf-8') as f:
            header = '' if text.startswith('scenario') else 'scenario scBarbarossa\npower mcGermany\n'
            f.write('%s%s\n' % (header, text))
            path = f.name
        try:
            errors = validate(read_source(path), units)
        except ListError as error:
            errors = [str(error)]
        finally:
            os.remove(path)
        if not any(expected in e for e in errors):
            print('setuplists: the check lets this list pass: %s' % text.replace('\n', ' / '),
                  file=sys.stderr)
            ok = False
    NOTES.clear()
    return ok


def summary(pairs):
    lines = []
    for p in pairs:
        lines.append('%-18s %-16s %3d/%d' % (p.scenario, p.power, len(
            [g for g in p.groups if g.branch != 'partisan']),
            sum(len(g.designators) for g in p.groups if g.branch != 'partisan')))
    normal = [g for p in pairs for g in p.groups if g.branch != 'partisan']
    lines.append('%d lists, %d groups, %d designators' % (
        len(pairs), len(normal), sum(len(g.designators) for g in normal)))
    return '\n'.join(lines)


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    parser.add_argument('--check', action='store_true',
                        help='validate the lists and compare the generated files; write nothing')
    parser.add_argument('--summary', action='store_true', help='print groups/designators per list')
    args = parser.parse_args(argv)
    try:
        pairs = read_all()
        _, units = unitgen.generate()
    except (ListError, unitgen.SourceError) as error:
        print('setuplists: %s' % error, file=sys.stderr)
        return 2
    files = generate(pairs)
    if args.summary:
        print(summary(pairs))
    if args.check:
        failed = not self_test(units)
        for message in validate(pairs, units):
            print('setuplists: %s' % message, file=sys.stderr)
            failed = True
        for note in sorted(NOTES):
            print('setuplists: note: %s' % note)
        again = generate(read_all())
        for path, text in sorted(files.items()):
            try:
                with open(path, 'rb') as f:
                    shipped = f.read()
            except OSError:
                shipped = None
            if shipped != text.encode('utf-8') or again[path] != text:
                print('setuplists: "%s" differs from the lists; rerun '
                      'tools/setuplists/setuplists.py' % os.path.relpath(path, ROOT),
                      file=sys.stderr)
                failed = True
        return 1 if failed else 0
    for path, text in sorted(files.items()):
        with open(path, 'w', encoding='utf-8', newline='') as f:
            f.write(text)
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
