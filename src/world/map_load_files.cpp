// Reading the map data files into a new map: one pass over each file.

#include <algorithm>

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

bool Soviet(std::int32_t c, std::int32_t r) {
  return (c == 54 && r == 21) || (c == 63 && r == 29);
}
bool WithoutResources(std::int32_t c, std::int32_t r) {
  return (c == 88 && r == 39) || (c == 84 && r == 37);
}

// Oil wells, or else mines, as permanent resource sites and resources.
void AddResources(TMapLoad& load, std::int32_t c, std::int32_t r, std::int32_t oil,
                  std::int32_t mines, bool& sovietTaken) {
  TMap& map = *load.map;
  const bool barbarossa = load.session.setup.scenario == TScenarioType::scBarbarossa;
  if (oil > 0) {
    map.FPermResourceList.Add(TSiteClass::GameRes, c, r, nullptr);
    map.FPermResourceList.SetOilWells(c, r, static_cast<std::uint8_t>(oil));
    if (barbarossa && WithoutResources(c, r)) return;
    for (std::int32_t i = 1; i <= oil; ++i)
      map.FResourceList.AddResource(TSiteClass::OilResource, c, r, nullptr, i, false);
    return;
  }
  if (mines <= 0) return;
  map.FPermResourceList.Add(TSiteClass::GameRes, c, r, nullptr);
  map.FPermResourceList.SetMines(c, r, static_cast<std::uint8_t>(mines));
  if (barbarossa && WithoutResources(c, r)) return;
  bool soviet = false;
  if (barbarossa && Soviet(c, r)) {
    // Only the first of the two read gets them, for the USSR.
    if (sovietTaken) return;
    sovietTaken = true;
    soviet = true;
  }
  // The USSR owns them once the countries are read.
  for (std::int32_t i = 1; i <= mines; ++i)
    map.FResourceList.AddResource(TSiteClass::GameRes, c, r, nullptr, i, soviet);
}

}  // namespace

void ReadTerrain(TMapLoad& load) {
  TMap& map = *load.map;
  TMapCSVFile file(load.files[kTER]);
  bool sovietTaken = false;
  std::string_view text;
  for (std::int32_t r = 0; r < kMapRows; ++r) {
    if (r % 4 == 0) load.Status("Loading Hex Terrain Data", 2, r * 100 / kMapRows);
    for (std::int32_t c = 0; c < kMapColumns; ++c) {
      if (!file.NextLine(text)) {
        file.Fail(file.LineNumber() + 1, "the file ends before row " + std::to_string(r) +
                                             ", column " + std::to_string(c));
      }
      TMapCSVLine line(file, text, file.LineNumber());
      const std::int32_t row = line.Integer("row", INT32_MIN, INT32_MAX);
      const std::int32_t column = line.Integer("column", INT32_MIN, INT32_MAX);
      if (row != r || column != c)
        line.Fail("The map data file is damaged.  The rows and/or columns are out of order.");

      THexData& hex = *map.GetHexData(c, r);
      hex = THexData{};
      hex.Data2 = hexbits::kNoLabel;
      const auto terrain =
          static_cast<TTerrainTypes>(line.Integer("terrain", 0, kTerrainTypeCount - 1));
      map.SetTerrain(c, r, terrain);
      if (terrain == TTerrainTypes::teQattaraDepression) map.Qattara.Add(c, r);
      map.SetWeatherZone(
          c, r, static_cast<TWeatherZones>(line.Integer("weather zone", 0, kWeatherZoneCount - 1)));
      if (terrain == TTerrainTypes::teSea) {
        // The id of the sea-area file, in the bits of the id and the sea-box
        // bit alike, until the sea areas are renumbered.
        hex.Data0 = static_cast<std::uint16_t>((hex.Data0 & ~hexbits::kCountry) |
                                               (line.Integer("sea area id", 0, 255) << 4));
        continue;
      }
      line.Skip();
      hex.Data0 = static_cast<std::uint16_t>((hex.Data0 & ~hexbits::kCountry) |
                                             (line.Integer("country id", 0, 254) << 4));
      const std::int32_t oil = line.IntegerOrEmpty("oil wells", 0, 255);
      const std::int32_t mines = line.IntegerOrEmpty("mines", 0, 255);
      AddResources(load, c, r, oil, mines, sovietTaken);
      map.SetObjective(c, r, line.Boolean("objective"));
      const std::int32_t city = line.Integer("city", 0, 3);
      if (city > 0) map.SetCity(c, r, static_cast<TCityTypes>(city));
      const std::int32_t port = line.Integer("port", 0, 2);
      if (port > 0) map.SetPort(c, r, static_cast<TPortTypes>(port));
      map.SetIcedIn(c, r, line.Boolean("iced in"));
      const std::int32_t factory = line.Integer("factory type", 0, kFactoryTypeCount - 1);
      if (factory > 0) {
        map.SetFactoryHex(c, r, true);
        map.FFactoryList.Add(TSiteClass::FactoryHex, c, r, nullptr);
        map.FFactoryList.SetFactoryType(c, r, static_cast<TFactoryTypes>(factory));
        map.FFactoryList.SetPrintedFactory(c, r, map.FFactoryList.GetFactoryCount(c, r));
      }
      map.SetCityPortLabel(c, r, line.Integer("label index", -1, hexbits::kNoLabel - 1));
      map.SetLandRegionID(c, r,
                          static_cast<std::uint16_t>(line.IntegerOrEmpty("land region", 0, 511)));
    }
  }
}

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
        if ((mask & (1 << side)) != 0) map.SetHexsideTerrain(c, r, side, Element(side), true);
      }
    };
    const auto plain = [&](THexsideTerrainTypes t) { each([t](THexsideRange) { return t; }); };
    if (code == "Co") {
      plain(hsCoast);
      if (!line.AtEnd()) {
        const std::int32_t seaArea = line.IntegerOrEmpty("sea area id", 0, 255);
        TCoastalData record;
        record.Column = static_cast<std::int16_t>(c);
        record.Row = static_cast<std::int16_t>(r);
        record.AdjacentTotal = 1;
        record.Adjacent[0] = static_cast<std::uint8_t>(seaArea);
        map.NoInvasions.Add(record);
      }
    } else if (code == "La") {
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
      const bool permanent = code == "F3";
      // Hexsides 0, 1 and 5 are the fort's west half, 2, 3 and 4 its east.
      each([permanent](THexsideRange side) {
        const bool west = side == 0 || side == 1 || side == 5;
        if (permanent) return west ? hsFortL : hsFortR;
        return west ? hsTempFortL : hsTempFortR;
      });
    }
  }
}

void CheckHexCountries(TMapLoad& load) {
  const TMap& map = *load.map;
  const std::int32_t count = load.session.countries->AllCountries.Count();
  for (std::int32_t r = 0; r < kMapRows; ++r) {
    for (std::int32_t c = 0; c < kMapColumns; ++c) {
      if (map.SeaHex(c, r)) continue;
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
    if (resource != nullptr && resource->IsUSSR) resource->SetOwner(ussr);
  }
}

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
  for (std::int32_t r = 0; r < kMapRows; ++r) {
    for (std::int32_t c = 0; c < kMapColumns; ++c) {
      if (map.SeaHex(c, r)) continue;
      const std::uint8_t here = map.GetHexCountryID(c, r);
      for (THexsideRange side = 0; side < 3; ++side) {
        TSmallPoint n;
        if (!TMap::AdjacentHexLegal(c, r, side, n) || map.SeaHex(n.x, n.y)) continue;
        if ((map.GetHexsideTerrainSet(c, r, side) & kBarriers) != 0) continue;
        const std::uint8_t there = map.GetHexCountryID(n.x, n.y);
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
  return static_cast<std::uint8_t>((map.GetHexData(c, r)->Data0 & hexbits::kCountry) >> 4);
}

}  // namespace

void CheckSeaAreaIds(TMapLoad& load) {
  const TMap& map = *load.map;
  for (std::int32_t r = 0; r < kMapRows; ++r) {
    for (std::int32_t c = 0; c < kMapColumns; ++c) {
      if (map.SeaHex(c, r) && load.newSeaAreaIds[FileSeaAreaId(map, c, r)] < 0) {
        throw EMapDataError(load.files[kTER], TerrainLine(c, r),
                            "column 5 (sea area id): no sea area has the id " +
                                std::to_string(FileSeaAreaId(map, c, r)));
      }
    }
  }
}

void RenumberSeaAreas(TMapLoad& load) {
  TMap& map = *load.map;
  const TSeaAreaIdMap newIds = load.seaAreas->RenumberSeaAreas();
  const auto renumber = [&newIds](std::uint8_t id) {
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
      if (!map.SeaHex(c, r)) continue;
      THexData& hex = *map.GetHexData(c, r);
      hex.Data0 = static_cast<std::uint16_t>((hex.Data0 & ~hexbits::kCountry) |
                                             (renumber(FileSeaAreaId(map, c, r)) << 4));
    }
  }
}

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
      if (line.Text().size() == 1) years = static_cast<TAlternateYears>(years | (1u << year));
    }
    const std::int32_t country = line.Integer("country id", 0, countries - 1);
    load.map->AlternateControl.Add(static_cast<std::uint16_t>(c), static_cast<std::uint16_t>(r),
                                   static_cast<std::uint8_t>(country), years);
  }
}

void ReadLabels(TMapLoad& load) {
  load.Status("Loading Named Locations", 14, 0);
  TMap& map = *load.map;
  TMapCSVFile file(load.files[kNAM]);
  std::string_view text;
  while (file.NextLine(text)) {
    TMapCSVLine line(file, text, file.LineNumber());
    if (file.LineNumber() % 20 == 0)
      load.Status("Loading Named Locations", 14, file.LineNumber() * 100 / hexbits::kNoLabel);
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
      if (!map.SeaHex(c, r) && label >= count) {
        throw EMapDataError(load.files[kTER], TerrainLine(c, r),
                            "column 14 (label index): " + std::to_string(label) +
                                " is past the last line of " + load.files[kNAM]);
      }
    }
  }
}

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
  load.map->NoInvasions.ForEach([&](PCoastalData record) {
    if (load.newSeaAreaIds[record->Adjacent[0]] < 0) {
      throw EMapDataError(load.files[kHST], 0,
                          "the hex [" + std::to_string(record->Row) + ", " +
                              std::to_string(record->Column) +
                              "] may not be invaded from sea area " +
                              std::to_string(record->Adjacent[0]) + ", which does not exist");
    }
  });
}

void MarkSeaBoxes(TMapLoad& load) {
  for (std::int32_t i = 0; i < load.seaAreas->Count(); ++i) {
    const TSeaBoxSet& boxes = load.seaAreas->GetItem(i)->SeaBoxes();
    if (boxes.Allied0().y == 0) continue;
    for (const TSides side : {TSides::sdAllied, TSides::sdAxis}) {
      for (int box = 0; box < 5; ++box) {
        const TSmallPoint hex = boxes.Box(side, box);
        load.map->SetHexSeaBox(hex.x, hex.y, true);
      }
    }
  }
}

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
  const std::int32_t regions = map.LandRegions.Count();
  for (std::int32_t r = 0; r < kMapRows; ++r) {
    for (std::int32_t c = 0; c < kMapColumns; ++c) {
      if (!map.SeaHex(c, r) && map.GetLandRegionID(c, r) >= regions) {
        throw EMapDataError(load.files[kTER], TerrainLine(c, r),
                            "column 15 (land region): no land region has the id " +
                                std::to_string(map.GetLandRegionID(c, r)));
      }
    }
  }
  for (std::int32_t i = 0; i < load.seaAreas->Count(); ++i) {
    const TSeaArea& seaArea = *load.seaAreas->GetItem(i);
    if (seaArea.SeaAreaGroup < 0 || seaArea.SeaAreaGroup >= map.SeaAreaGroups.Count()) {
      throw EMapDataError(load.files[kSEA], i + 1,
                          "no sea-area group has the id " + std::to_string(seaArea.SeaAreaGroup));
    }
  }
}

}  // namespace veltrana
