// Reading the map data files into a new map: one pass over each file.

#include <algorithm>
#include <array>
#include <bit>

#include "countries/country_state.h"
#include "countries/governed_area.h"
#include "game/session.h"
#include "world/map.h"
#include "world/map_csv.h"
#include "world/map_load_steps.h"

namespace veltrana {

namespace {

constexpr int kMaxColumn = kMapColumns - 1;
constexpr int kMaxRow = kMapRows - 1;

// Column comes first, then row. ReadTerrain goes row by row, so row 21 is met before row 29: if
// both hexes have mines and no oil, those of (54, 21) go to the USSR and (63, 29) puts none in the
// resource list.
bool Soviet(std::int32_t c, std::int32_t r) {
  return (c == 54 && r == 21) || (c == 63 && r == 29);
}
// Under Barbarossa these hexes keep a site with its number of wells or mines, but nothing goes
// into the resource list for them.
bool WithoutResources(std::int32_t c, std::int32_t r) {
  return (c == 88 && r == 39) || (c == 84 && r == 37);
}

// Oil wells, or else mines, as permanent resource sites and resources.
void AddResources(TMapLoad& load, std::int32_t c, std::int32_t r, std::int32_t oil,
                  std::int32_t mines, bool& sovietTaken) {
  TMap& map = *load.map;
  const bool barbarossa = load.session.setup.scenario == TScenarioType::scBarbarossa;
  // The site just added is the hex's only one: set on it, not looked up.
  const auto addSite = [&map, c, r] {
    TPermResourceList& sites = map.FPermResourceList;
    return sites.GetItem(sites.Add(TSiteClass::GameRes, c, r, nullptr))->AsResource();
  };
  // Oil is looked at first and ends the function, so a hex with both kinds gets its wells alone: 3
  // wells and 2 mines give one site with OilWells 3 and, outside the exception below, oil
  // resources numbered 1 to 3.
  if (oil > 0) {
    addSite()->OilWells = static_cast<std::uint8_t>(oil);
    if (barbarossa && WithoutResources(c, r)) return;
    for (std::int32_t i = 1; i <= oil; ++i)
      map.FResourceList.AddResource(TSiteClass::OilResource, c, r, nullptr, i, false);
    return;
  }
  if (mines <= 0) return;
  addSite()->Mines = static_cast<std::uint8_t>(mines);
  if (barbarossa && WithoutResources(c, r)) return;
  bool soviet = false;
  if (barbarossa && Soviet(c, r)) {
    // Only the first of the two read gets them, for the USSR.
    if (sovietTaken) return;
    // The flag belongs to ReadTerrain and lasts for its whole pass, which is how the second hex
    // learns that the first has been read.
    sovietTaken = true;
    soviet = true;
  }
  // The USSR owns them once the countries are read.
  for (std::int32_t i = 1; i <= mines; ++i)
    map.FResourceList.AddResource(TSiteClass::GameRes, c, r, nullptr, i, soviet);
}

}  // namespace

namespace {

// What one terrain line gives a hex.
struct TTerrainFields {
  // A sea line fills terrain, weather and seaArea and leaves the rest at these defaults.
  std::int32_t terrain = 0;
  std::int32_t weather = 0;
  std::int32_t seaArea = 0;  // sea hexes
  std::int32_t country = 0;  // the others
  std::int32_t oil = 0;
  std::int32_t mines = 0;
  bool objective = false;
  std::int32_t city = 0;
  std::int32_t port = 0;
  bool icedIn = false;
  std::int32_t factory = 0;
  std::int32_t label = -1;
  std::int32_t region = 0;
};

// A number of at most nine digits lies between -999,999,999 and 999,999,999, so this value cannot
// be mistaken for one that was read.
constexpr std::int32_t kEmptyField = INT32_MIN;

// The fields of a line made only of plain numbers (an optional minus and at
// most nine digits) and empty fields, read in one pass; false for a line with
// any other field or more than 16 fields. Text is a line of a TMapCSVFile:
// the character after it ends the line, so the scan needs no bound.
bool PlainFields(std::string_view Text, std::array<std::int32_t, 16>& Fields, int& Count) {
  // "12,,-3" gives the fields 12, kEmptyField and -3 with a Count of 3. An empty line gives one
  // empty field, and a comma at the end adds an empty field after it.
  const char* p = Text.data();
  const char* const end = p + Text.size();
  Count = 0;
  for (;;) {
    const bool negative = *p == '-';
    if (negative) ++p;
    const char* const digits = p;
    std::uint32_t value = 0;
    while (static_cast<unsigned>(*p - '0') < 10u) {
      // A long run of digits may wrap value round, which unsigned arithmetic allows; the length
      // test below then refuses the field before value is used.
      value = value * 10 + static_cast<unsigned>(*p - '0');
      ++p;
    }
    const auto length = p - digits;
    std::int32_t field = kEmptyField;
    if (length > 9 || (negative && length == 0)) return false;
    if (length > 0) {
      field = negative ? -static_cast<std::int32_t>(value) : static_cast<std::int32_t>(value);
    }
    Fields[static_cast<std::size_t>(Count++)] = field;
    if (p == end) return true;
    // With 16 fields stored, a further comma would lead to a write past the array, so the line is
    // refused here.
    if (*p != ',' || Count == static_cast<int>(Fields.size())) return false;
    ++p;
  }
}

// A terrain line of plain numbers for the hex expected, every field in its
// range; false for anything else, which the full reading then judges.
bool QuickTerrainFields(std::string_view Text, std::int32_t c, std::int32_t r, TTerrainFields& t) {
  // The array is not filled beforehand: just the first n entries hold anything, so a test of n
  // must stand before the reads that depend on it.
  std::array<std::int32_t, 16> f;
  int n;
  if (!PlainFields(Text, f, n) || n < 5 || f[0] != r || f[1] != c) return false;
  const auto in = [](std::int32_t v, std::int32_t low, std::int32_t high) {
    return v != kEmptyField && v >= low && v <= high;
  };
  const auto emptyOr = [&in](std::int32_t v, std::int32_t low, std::int32_t high) {
    return v == kEmptyField || in(v, low, high);
  };
  if (!in(f[2], 0, kTerrainTypeCount - 1) || !in(f[3], 0, kWeatherZoneCount - 1)) return false;
  // t is written before the rest of the line is judged, so on false it may hold half a line. The
  // caller then replaces all of it with the result of FullTerrainFields.
  t.terrain = f[2];
  t.weather = f[3];
  if (static_cast<TTerrainTypes>(t.terrain) == TTerrainTypes::teSea) {
    if (n != 5 || !in(f[4], 0, 255)) return false;
    t.seaArea = f[4];
    return true;
  }
  // Column 5 of a land line, f[4], is not judged, as the full reading skips it too. A line of 14
  // fields has no region, so f[14] is tested just when n is 15.
  if ((n != 14 && n != 15) || !in(f[5], 0, 254) || !emptyOr(f[6], 0, 255) ||
      !emptyOr(f[7], 0, 255) || f[8] == kEmptyField || !in(f[9], 0, 3) || !in(f[10], 0, 2) ||
      f[11] == kEmptyField || !in(f[12], 0, kFactoryTypeCount - 1) ||
      !in(f[13], -1, hexbits::kNoLabel - 1) || (n == 15 && !emptyOr(f[14], 0, 511))) {
    return false;
  }
  const auto orZero = [](std::int32_t v) { return v == kEmptyField ? 0 : v; };
  t.country = f[5];
  t.oil = orZero(f[6]);
  t.mines = orZero(f[7]);
  t.objective = f[8] != 0;
  t.city = f[9];
  t.port = f[10];
  t.icedIn = f[11] != 0;
  t.factory = f[12];
  t.label = f[13];
  t.region = n == 15 ? orZero(f[14]) : 0;
  return true;
}

// The same line read field by field, with the refusal that names the first
// field at fault.
TTerrainFields FullTerrainFields(const TMapCSVFile& file, std::string_view Text, std::int32_t c,
                                 std::int32_t r) {
  // A line that the quick reading refused is not yet at fault: letters in column 5 of a land line
  // stop PlainFields, while Skip passes over them here.
  TMapCSVLine line(file, Text, file.LineNumber());
  // Row and column are read without limits, so that a wrong number is reported as hexes out of
  // order and not as a number out of range.
  const std::int32_t row = line.Integer("row", INT32_MIN, INT32_MAX);
  const std::int32_t column = line.Integer("column", INT32_MIN, INT32_MAX);
  if (row != r || column != c)
    line.Fail("The map data file is damaged.  The rows and/or columns are out of order.");
  TTerrainFields t;
  t.terrain = line.Integer("terrain", 0, kTerrainTypeCount - 1);
  t.weather = line.Integer("weather zone", 0, kWeatherZoneCount - 1);
  if (static_cast<TTerrainTypes>(t.terrain) == TTerrainTypes::teSea) {
    t.seaArea = line.Integer("sea area id", 0, 255);
    line.End(5);
    return t;
  }
  line.Skip();
  t.country = line.Integer("country id", 0, 254);
  t.oil = line.IntegerOrEmpty("oil wells", 0, 255);
  t.mines = line.IntegerOrEmpty("mines", 0, 255);
  t.objective = line.Boolean("objective");
  t.city = line.Integer("city", 0, 3);
  t.port = line.Integer("port", 0, 2);
  t.icedIn = line.Boolean("iced in");
  t.factory = line.Integer("factory type", 0, kFactoryTypeCount - 1);
  t.label = line.Integer("label index", -1, hexbits::kNoLabel - 1);
  t.region = line.IntegerOrEmpty("land region", 0, 511);
  line.End(15);
  return t;
}

// Writes value into the bits of mask and leaves the other bits of word alone. The shift is the
// position of the lowest set bit: with the mask 0x0FF0 and the value 5 the shift is 4 and the bits
// become 0x0050. Bits of value that do not fit the mask are dropped without notice, so ranges must
// be checked when the line is read.
template <class Word>
void Put(Word& word, Word mask, std::uint32_t value) {
  const auto shift = static_cast<unsigned>(std::countr_zero(mask));
  word = static_cast<Word>((word & ~mask) | ((value << shift) & mask));
}

}  // namespace

void ReadTerrain(TMapLoad& load) {
  TMap& map = *load.map;
  TMapCSVFile file(load.files[kTER]);
  bool sovietTaken = false;
  std::string_view text;
  for (std::int32_t r = 0; r < kMapRows; ++r) {
    if (r % 4 == 0) load.Status("Loading Hex Terrain Data", 2, r * 100 / kMapRows);
    // The hexes of a row lie side by side.
    THexData* const rowHexes = map.GetHexData(0, r);
    for (std::int32_t c = 0; c < kMapColumns; ++c) {
      if (!file.NextLine(text)) {
        file.Fail(file.LineNumber() + 1, "the file ends before row " + std::to_string(r) +
                                             ", column " + std::to_string(c));
      }
      TTerrainFields t;
      if (!QuickTerrainFields(text, c, r, t)) t = FullTerrainFields(file, text, c, r);

      THexData hex;
      // A sea hex leaves the loop before a label is put in, so the mark for no label has to be set
      // at the start.
      hex.Data2 = hexbits::kNoLabel;
      const auto terrain = static_cast<TTerrainTypes>(t.terrain);
      Put<std::uint16_t>(hex.Data0, hexbits::kTerrain, static_cast<std::uint32_t>(t.terrain));
      Put<std::uint16_t>(hex.Data0, hexbits::kWeatherZone, static_cast<std::uint32_t>(t.weather));
      if (terrain == TTerrainTypes::teQattaraDepression) map.Qattara.Add(c, r);
      if (terrain == TTerrainTypes::teSea) {
        // The id of the sea-area file, in the bits of the id and the sea-box
        // bit alike, until the sea areas are renumbered.
        Put<std::uint16_t>(hex.Data0, hexbits::kCountry, static_cast<std::uint32_t>(t.seaArea));
        rowHexes[c] = hex;
        continue;
      }
      Put<std::uint16_t>(hex.Data0, hexbits::kCountry, static_cast<std::uint32_t>(t.country));
      AddResources(load, c, r, t.oil, t.mines, sovietTaken);
      Put<std::uint32_t>(hex.Data1, hexbits::kObjective, t.objective ? 1 : 0);
      Put<std::uint32_t>(hex.Data1, hexbits::kCity, static_cast<std::uint32_t>(t.city));
      Put<std::uint32_t>(hex.Data1, hexbits::kPort, static_cast<std::uint32_t>(t.port));
      Put<std::uint16_t>(hex.Data2, hexbits::kIcedIn, t.icedIn ? 1 : 0);
      Put<std::uint16_t>(hex.Data2, hexbits::kFactoryHex, t.factory > 0 ? 1 : 0);
      Put<std::uint16_t>(hex.Data2, hexbits::kLabel,
                         t.label == -1 ? hexbits::kNoLabel : static_cast<std::uint32_t>(t.label));
      Put<std::uint16_t>(hex.Data3, hexbits::kLandRegion, static_cast<std::uint32_t>(t.region));
      rowHexes[c] = hex;
      if (t.factory > 0) {
        // The entry is added first, because the calls after it are given the hex alone to find it
        // by. The printed number is taken from the count as it stands once the type is set.
        map.FFactoryList.Add(TSiteClass::FactoryHex, c, r, nullptr);
        map.FFactoryList.SetFactoryType(c, r, static_cast<TFactoryTypes>(t.factory));
        map.FFactoryList.SetPrintedFactory(c, r, map.FFactoryList.GetFactoryCount(c, r));
      }
    }
  }
}

// The lines need no fixed order, and a hex may have several, one for each code. "20,30,Co,3,7" is
// row 20, column 30: coast on hexsides 0 and 1, with no invasion allowed from sea area 7.
void ReadHexsides(TMapLoad& load) {
  using enum THexsideTerrainTypes;
  TMap& map = *load.map;
  TMapCSVFile file(load.files[kHST]);
  std::string_view text;
  std::int32_t lastRow = -1;
  while (file.NextLine(text)) {
    TMapCSVLine line(file, text, file.LineNumber());
    const std::int32_t r = line.Integer("row", 0, kMaxRow);
    const std::int32_t c = line.Integer("column", 0, kMaxColumn);
    if (r > lastRow && r % 5 == 0)
      load.Status("Loading Hexside Terrain Data", 5, r * 100 / kMapRows);
    lastRow = std::max(lastRow, r);
    const std::string_view code = line.Text();
    const std::int32_t mask = line.Integer("side mask", 0, 63);
    const auto each = [&](auto&& Element) {
      for (THexsideRange side = 0; side < 6; ++side) {
        // Bit n of the mask stands for hexside n: a mask of 5 has bits 0 and 2, so hexsides 0 and
        // 2 get the terrain, and a mask of 0 sets none.
        if ((mask & (1 << side)) != 0) map.SetHexsideTerrain(c, r, side, Element(side), true);
      }
    };
    const auto plain = [&](THexsideTerrainTypes t) { each([t](THexsideRange) { return t; }); };
    if (code == "Co") {
      plain(hsCoast);
      if (!line.AtEnd()) {
        const std::int32_t seaArea = line.IntegerOrEmpty("sea area id", 0, 255);
        line.End(5);
        TCoastalData record;
        record.Column = static_cast<std::int16_t>(c);
        record.Row = static_cast<std::int16_t>(r);
        record.AdjacentTotal = 1;
        // This is still the id of the file. RenumberSeaAreas changes the record in the map later,
        // while the copy kept with its line is checked before that.
        record.Adjacent[0] = static_cast<std::uint8_t>(seaArea);
        map.NoInvasions.Add(record);
        // The sea areas are read later; their check names this line.
        load.noInvasionLines.push_back({record, line.Line()});
      }
      continue;
    }
    line.End(4);
    if (code == "La") {
      plain(hsLake);
    } else if (code == "Ri") {
      plain(hsRiver);
    } else if (code == "Ca") {
      plain(hsCanal);
    } else if (code == "St") {
      plain(hsStraits);
    } else if (code == "Al") {
      plain(hsAlpine);
    } else if (code == "Ra") {
      plain(hsRail);
    } else if (code == "Ro") {
      plain(hsRoad);
    } else if (code == "BR") {
      plain(hsBurmaRoad);
    } else if (code == "F3" || code == "F2") {
      // Both fort codes split the mask by side: a mask of 9 names hexsides 0 and 3, so F3 puts
      // hsFortL on 0 and hsFortR on 3.
      const bool permanent = code == "F3";
      // Hexsides 0, 1 and 5 are the fort's west half, 2, 3 and 4 its east.
      each([permanent](THexsideRange side) {
        const bool west = side == 0 || side == 1 || side == 5;
        if (permanent) return west ? hsFortL : hsFortR;
        return west ? hsTempFortL : hsTempFortR;
      });
    } else {
      line.Fail("column 3 (hexside code): \"" + std::string(code) + "\" is not a hexside code");
    }
  }
}

// Settles what ReadTerrain had to leave open, as the countries are read after the terrain.
// DetermineAdjacentCountries uses the ids as indexes into the country table, so it must run after
// this check.
void CheckHexCountries(TMapLoad& load) {
  const TMap& map = *load.map;
  const std::int32_t count = load.session.countries->AllCountries.Count();
  for (std::int32_t r = 0; r < kMapRows; ++r) {
    for (std::int32_t c = 0; c < kMapColumns; ++c) {
      if (GridSeaHex(map.Grid()[GridIndex(c, r)])) continue;
      const std::uint8_t id = map.GetHexCountryID(c, r);
      if (id >= count) {
        throw EMapDataError(load.files[kTER], TerrainLine(c, r),
                            "column 6 (country id): no country has the id " + std::to_string(id));
      }
    }
  }
  // The Soviet mines of Barbarossa.
  TMajorCountry* ussr = load.session.countries->Major(TMajorCountries::mcUSSR);
  TGameResList& resources = load.map->FResourceList;
  for (std::int32_t i = 0; i < resources.Count(); ++i) {
    TGameRes* resource = resources.GetItem(i)->AsResource();
    if (resource == nullptr || !resource->IsUSSR()) continue;
    resource->SetOwner(ussr);
    // The owner write reads the session's map, which is still the one this
    // load replaces: the source country comes from the new map.
    const TGovernedArea* home = load.map->GetHexHomeCountry(resource->Location.x, resource->Location.y);
    // This must follow SetOwner, whose own choice of source country it replaces. A hex without a
    // home country leaves it null.
    resource->Source_Country = home != nullptr ? home->Parent() : nullptr;
  }
}

// Two countries are adjacent when at least one hexside between their land hexes is free of coast,
// alpine and lake. One such hexside is enough, however many others are blocked.
void DetermineAdjacentCountries(TMapLoad& load) {
  load.Status("Determining Adjacent Countries", 8, 60);
  using enum THexsideTerrainTypes;
  const TMap& map = *load.map;
  TCountryTable& countries = load.session.countries->AllCountries;
  for (std::int32_t id = 0; id < countries.Count(); ++id) {
    if (TGovernedArea* country = countries.GetItem(id)) country->Adjacent.reset();
  }
  constexpr THexsideTerrainSet kBarriers =
      HexsideBit(hsCoast) | HexsideBit(hsAlpine) | HexsideBit(hsLake);
  const std::vector<THexData>& grid = map.Grid();
  const auto country = [](const THexData& hex) {
    return static_cast<std::uint8_t>((hex.Data0 & hexbits::kCountry) >> 4);
  };
  for (std::int32_t r = 0; r < kMapRows; ++r) {
    for (std::int32_t c = 0; c < kMapColumns; ++c) {
      const THexData& hex = grid[GridIndex(c, r)];
      if (GridSeaHex(hex)) continue;
      const std::uint8_t here = country(hex);
      // Hexsides 3, 4 and 5 of a hex are hexsides 0, 1 and 2 of its neighbours there, so three per
      // hex cover each pair once. This is why both countries get their bit below.
      for (int side = 0; side < 3; ++side) {
        std::int32_t nc, nr;
        // A hex in row 0 has no neighbour across hexsides 1 and 2. Across hexside 0, a hex in
        // column 0 meets the last column of its row.
        if (!GridNeighbour(c, r, side, nc, nr)) continue;
        const THexData& n = grid[GridIndex(nc, nr)];
        if (GridSeaHex(n)) continue;
        // Coast, alpine and lake come from the kind bits of the byte alone.
        if ((kBarriers & DecodeHexsideByte(hex.HSData[static_cast<std::size_t>(side)] & 7)) != 0)
          continue;
        const std::uint8_t there = country(n);
        if (here == there) continue;
        countries.GetItem(here)->Adjacent.set(there);
        countries.GetItem(there)->Adjacent.set(here);
      }
    }
  }
}

namespace {

// The sea-area id a sea hex holds while the ids are those of the file.
std::uint8_t FileSeaAreaId(const TMap& map, std::int32_t c, std::int32_t r) {
  // Valid from ReadTerrain until RenumberSeaAreas rewrites the hex; after that the same bits hold
  // a table index.
  return static_cast<std::uint8_t>((map.GetHexData(c, r)->Data0 & hexbits::kCountry) >> 4);
}

}  // namespace

// Needs newSeaAreaIds from ReadSeaAreas, where ids missing from the sea-area file stay at -1. It
// must run while the hexes still hold ids of the file.
void CheckSeaAreaIds(TMapLoad& load) {
  const TMap& map = *load.map;
  for (std::int32_t r = 0; r < kMapRows; ++r) {
    for (std::int32_t c = 0; c < kMapColumns; ++c) {
      if (GridSeaHex(map.Grid()[GridIndex(c, r)]) &&
          load.newSeaAreaIds[FileSeaAreaId(map, c, r)] < 0) {
        throw EMapDataError(load.files[kTER], TerrainLine(c, r),
                            "column 5 (sea area id): no sea area has the id " +
                                std::to_string(FileSeaAreaId(map, c, r)));
      }
    }
  }
}

// Replaces the ids of the file with the new ones in the coast records, the no-invasion records and
// the sea hexes. It must run once: a second run would take the new numbers for ids of the file.
void RenumberSeaAreas(TMapLoad& load) {
  TMap& map = *load.map;
  const TSeaAreaIdMap newIds = load.seaAreas->RenumberSeaAreas();
  const auto renumber = [&newIds](std::uint8_t id) {
    // Unknown ids need no test here, since CheckSeaAreaIds has gone through the sea hexes and
    // ReadCoast through both kinds of record.
    return static_cast<std::uint8_t>(newIds[id]);
  };
  const auto rewrite = [&renumber](PCoastalData record) {
    for (int i = 0; i < record->AdjacentTotal; ++i) {
      record->Adjacent[static_cast<std::size_t>(i)] =
          renumber(record->Adjacent[static_cast<std::size_t>(i)]);
    }
  };
  map.Coast.ForEach(rewrite);
  map.NoInvasions.ForEach(rewrite);
  // The new id fills the bits of the old one, which clears the sea-box bit.
  for (std::int32_t r = 0; r < kMapRows; ++r) {
    for (std::int32_t c = 0; c < kMapColumns; ++c) {
      if (!GridSeaHex(map.Grid()[GridIndex(c, r)])) continue;
      THexData& hex = *map.GetHexData(c, r);
      // If id 130 of the file becomes 57, the bits change from 130 << 4, which is 0x820, to 57 <<
      // 4, which is 0x390. The terrain bits stay.
      hex.Data0 = static_cast<std::uint16_t>((hex.Data0 & ~hexbits::kCountry) |
                                             (renumber(FileSeaAreaId(map, c, r)) << 4));
    }
  }
}

// A line has 13 fields: column, row, ten year fields and a country. The column comes before the
// row here, unlike in the terrain and hexside files.
void ReadAlternateControl(TMapLoad& load) {
  load.Status("Loading Captured Hexes Data", 12, 0);
  TMapCSVFile file(load.files[kALT]);
  const std::int32_t countries = load.session.countries->AllCountries.Count();
  std::string_view text;
  while (file.NextLine(text)) {
    TMapCSVLine line(file, text, file.LineNumber());
    const std::int32_t c = line.Integer("column", 0, kMaxColumn);
    const std::int32_t r = line.Integer("row", 0, kMaxRow);
    TAlternateYears years = 0;
    // A year is flagged by a field of exactly one character.
    for (int year = 0; year < 10; ++year) {
      // Text is called for all ten fields, flagged or not, because it also moves on to the next
      // one. Marks in the first and third give 1 | 4 = 5; an empty field or one of two characters
      // gives no bit.
      if (line.Text().size() == 1) years = static_cast<TAlternateYears>(years | (1u << year));
    }
    const std::int32_t country = line.Integer("country id", 0, countries - 1);
    line.End(13);
    load.map->AlternateControl.Add(static_cast<std::uint16_t>(c), static_cast<std::uint16_t>(r),
                                   static_cast<std::uint8_t>(country), years);
  }
}

// A hex names a label by its place in this file, counted from 0; the first field of the line is
// skipped and plays no part. Moving a line therefore changes which hexes its label belongs to.
void ReadLabels(TMapLoad& load) {
  load.Status("Loading Named Locations", 14, 0);
  TMap& map = *load.map;
  TMapCSVFile file(load.files[kNAM]);
  std::string_view text;
  while (file.NextLine(text)) {
    TMapCSVLine line(file, text, file.LineNumber());
    if (file.LineNumber() % 20 == 0)
      load.Status("Loading Named Locations", 14, file.LineNumber() * 100 / hexbits::kNoLabel);
    // As an index kNoLabel marks a hex without a label, so the last usable index is kNoLabel - 1
    // and the file may hold kNoLabel labels.
    if (map.Labels.Count() >= hexbits::kNoLabel) line.Fail("more labels than a hex can refer to");
    line.Skip();
    const std::int32_t left = line.Integer("column", 0, kMaxColumn);
    const std::int32_t top = line.Integer("row", 0, kMaxRow);
    const auto ofsX = static_cast<std::uint8_t>(line.Integer("x offset", 0, 255));
    const auto ofsY = static_cast<std::uint8_t>(line.Integer("y offset", 0, 255));
    const auto cityPos =
        static_cast<std::uint8_t>(line.IntegerOrEmpty("city clock position", 0, 24));
    const auto portPos =
        static_cast<std::uint8_t>(line.IntegerOrEmpty("port clock position", 0, 24));
    const auto factPos =
        static_cast<std::uint8_t>(line.IntegerOrEmpty("factory clock position", 0, 24));
    const auto resPos =
        static_cast<std::uint8_t>(line.IntegerOrEmpty("resource clock position", 0, 24));
    const auto color = static_cast<std::uint8_t>(line.Integer("colour", 0, 255));
    const auto size = static_cast<std::int16_t>(line.Integer("size", 0, 255));
    const std::string labelText(line.Text());
    const std::string shortName(line.Text());
    auto label = std::make_unique<TMapLabel>(labelText, left, top, ofsX, ofsY, cityPos, portPos,
                                             factPos, resPos, size, color);
    label->SetShortPortName(shortName);
    map.AddLabel(label.release());
  }
  // Every label a hex names must exist.
  const std::int32_t count = map.Labels.Count();
  for (std::int32_t r = 0; r < kMapRows; ++r) {
    for (std::int32_t c = 0; c < kMapColumns; ++c) {
      const std::int32_t label = map.GetCityPortLabel(c, r);
      if (!GridSeaHex(map.Grid()[GridIndex(c, r)]) && label >= count) {
        throw EMapDataError(load.files[kTER], TerrainLine(c, r),
                            "column 14 (label index): " + std::to_string(label) +
                                " is past the last line of " + load.files[kNAM]);
      }
    }
  }
}

// "12,30,2,5,9" is column 12, row 30 with the two sea areas 5 and 9. The ids are checked here but
// stored as the file gives them, until RenumberSeaAreas changes them.
void ReadCoast(TMapLoad& load) {
  load.Status("Loading Coastal Hexes Data", 18, 0);
  TMapCSVFile file(load.files[kCOA]);
  std::string_view text;
  std::int32_t shown = -1;
  while (file.NextLine(text)) {
    TMapCSVLine line(file, text, file.LineNumber());
    const std::int32_t c = line.Integer("column", 0, kMaxColumn);
    const std::int32_t r = line.Integer("row", 0, kMaxRow);
    if (c > shown) {
      shown = c;
      load.Status("Loading Coastal Hexes Data", 18, c * 100 / kMapColumns);
    }
    TCoastalData record;
    record.Column = static_cast<std::int16_t>(c);
    record.Row = static_cast<std::int16_t>(r);
    record.AdjacentTotal = static_cast<std::uint8_t>(line.Integer("number of sea areas", 0, 3));
    for (int i = 0; i < record.AdjacentTotal; ++i) {
      const std::int32_t id = line.Integer("sea area id", 0, 255);
      if (load.newSeaAreaIds[static_cast<std::size_t>(id)] < 0)
        line.Fail("no sea area has the id " + std::to_string(id));
      record.Adjacent[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(id);
    }
    load.map->Coast.Add(record);
  }
  // The no-invasion records of the hexside file name sea areas too.
  for (const auto& [record, lineNumber] : load.noInvasionLines) {
    if (load.newSeaAreaIds[record.Adjacent[0]] < 0) {
      throw EMapDataError(load.files[kHST], lineNumber,
                          "the hex [" + std::to_string(record.Row) + ", " +
                              std::to_string(record.Column) +
                              "] may not be invaded from sea area " +
                              std::to_string(record.Adjacent[0]) + ", which does not exist");
    }
  }
}

// Must follow RenumberSeaAreas, which clears the sea-box bit of the sea hexes. A sea area with
// boxes marks ten hexes, five for each side.
void MarkSeaBoxes(TMapLoad& load) {
  for (std::int32_t i = 0; i < load.seaAreas->Count(); ++i) {
    const TSeaBoxSet& boxes = load.seaAreas->GetItem(i)->SeaBoxes();
    // A first Allied box in row 0 stands for a sea area without boxes, which then marks nothing.
    if (boxes.Allied0().y == 0) continue;
    for (const TSides side : {TSides::sdAllied, TSides::sdAxis}) {
      for (int box = 0; box < 5; ++box) {
        const TSmallPoint hex = boxes.Box(side, box);
        load.map->SetHexSeaBox(hex.x, hex.y, true);
      }
    }
  }
}

// Runs after ReadLabels, so that the labels of the file keep the first indexes, the ones that
// hexes refer to.
void AddSeaAreaLabels(TMapLoad& load) {
  for (std::int32_t i = 0; i < load.seaAreas->Count(); ++i) {
    const TSeaArea& seaArea = *load.seaAreas->GetItem(i);
    const TSmallPoint at = seaArea.SeaBoxes().NameLoc();
    load.map->AddLabel(new TMapLabel(seaArea.Name(), at.x, at.y, 2, 14, 0, 0, 0, 0, 20, 0));
  }
}

namespace {

// One geography file: the ids must run 1, 2, 3, ... (index 0 is "None"), and
// the third field refers to an earlier table by id.
template <class Table, class Fill>
void ReadGeographyFile(const std::string& FileName, Table& table, const char* ParentWhat,
                       std::int32_t ParentCount, Fill&& fill) {
  TMapCSVFile file(FileName);
  std::string_view text;
  while (file.NextLine(text)) {
    TMapCSVLine line(file, text, file.LineNumber());
    const std::int32_t id = line.Integer("id", 0, INT32_MAX);
    // Entry 0 is in the table beforehand, so Count is the id due next: after the ids 1 and 2 it is
    // 3. This works because fill adds exactly one entry for each line.
    if (id != table.Count()) {
      line.Fail("the id " + std::to_string(id) + " stands where the id " +
                std::to_string(table.Count()) + " belongs");
    }
    const std::string name(line.Text());
    if (ParentWhat == nullptr) {
      fill(id, name, line.Text(), 0);
    } else {
      fill(id, name, std::string_view{}, line.Integer(ParentWhat, 0, ParentCount - 1));
    }
  }
}

}  // namespace

// The order follows the references: theatres, then areas of operation, then the land regions that
// name those; sea-area groups name theatres directly. The parent count is taken when a call is
// made, so a file read before its parent table is complete would have good ids refused.
void ReadGeography(TMapLoad& load) {
  TMap& map = *load.map;
  ReadGeographyFile(load.files[kTO], map.TheatersOfOperations, nullptr, 0,
                    [&](std::int32_t id, const std::string& name, std::string_view abbrev, int) {
                      auto* t = new TTheaterOfOperation(name);
                      t->ID = id;
                      t->Abbrev = std::string(abbrev);
                      map.TheatersOfOperations.Add(t);
                    });
  ReadGeographyFile(load.files[kAO], map.AreasOfOperations, "theatre id",
                    map.TheatersOfOperations.Count(),
                    [&](std::int32_t id, const std::string& name, std::string_view, int parent) {
                      auto* a = new TAreaOfOperation(name);
                      a->ID = id;
                      a->TO_ID = parent;
                      map.AreasOfOperations.Add(a);
                    });
  ReadGeographyFile(load.files[kLR], map.LandRegions, "area of operation id",
                    map.AreasOfOperations.Count(),
                    [&](std::int32_t id, const std::string& name, std::string_view, int parent) {
                      auto* l = new TLandRegion(name);
                      l->ID = id;
                      l->AO_ID = parent;
                      map.LandRegions.Add(l);
                    });
  ReadGeographyFile(load.files[kSAG], map.SeaAreaGroups, "theatre id",
                    map.TheatersOfOperations.Count(),
                    [&](std::int32_t id, const std::string& name, std::string_view, int parent) {
                      auto* g = new TSeaAreaGroup(name);
                      g->ID = id;
                      g->TO_ID = parent;
                      map.SeaAreaGroups.Add(g);
                    });
  // The region ids have stood in the grid since ReadTerrain without a table to compare them with.
  // Region 0, given to a line without one, passes as "None".
  const std::int32_t regions = map.LandRegions.Count();
  for (std::int32_t r = 0; r < kMapRows; ++r) {
    for (std::int32_t c = 0; c < kMapColumns; ++c) {
      if (!GridSeaHex(map.Grid()[GridIndex(c, r)]) && map.GetLandRegionID(c, r) >= regions) {
        throw EMapDataError(load.files[kTER], TerrainLine(c, r),
                            "column 15 (land region): no land region has the id " +
                                std::to_string(map.GetLandRegionID(c, r)));
      }
    }
  }
  // The sea areas were read before the groups existed, so their group ids are checked here, at
  // both ends of the range.
  for (std::int32_t i = 0; i < load.seaAreas->Count(); ++i) {
    const TSeaArea& seaArea = *load.seaAreas->GetItem(i);
    if (seaArea.SeaAreaGroup < 0 || seaArea.SeaAreaGroup >= map.SeaAreaGroups.Count()) {
      throw EMapDataError(load.files[kSEA], i + 1,
                          "no sea-area group has the id " + std::to_string(seaArea.SeaAreaGroup));
    }
  }
}

}  // namespace veltrana
