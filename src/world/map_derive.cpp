// What the map load derives from the grid once the files are read: the site
// lists, the sea areas' hexes, the rail graph and the named places. One pass
// over the grid, row by row.

#include "countries/country_state.h"
#include "countries/governed_area.h"
#include "game/options.h"
#include "game/session.h"
#include "world/map.h"
#include "world/map_csv.h"
#include "world/map_load_steps.h"
#include "world/named_places.h"

namespace veltrana {

namespace {

// A sorted hex list gets the hex unless it holds it already.
void AddOnce(THexList& List, TSmallPoint Hex) {
  std::int32_t index;
  if (!List.TSmallPointTable::Search(Hex, index)) List.AddHex(Hex);
}

// The ports are ordered by rank, not by hex: a search by rank would find a
// different port of the same size.
void AddOnce(TAdjacentPortTable& List, TSmallPoint Hex) {
  for (std::int32_t i = 0; i < List.Count(); ++i) {
    if (List.GetItem(i) == Hex) return;
  }
  List.Add(Hex);
}

}  // namespace

void BuildSiteLists(TMapLoad& load) {
  TMap& map = *load.map;
  TSeaAreaTable& seaAreas = *load.seaAreas;
  TCountryTable& countries = load.session.countries->AllCountries;
  for (std::int32_t id = 0; id < countries.Count(); ++id) {
    if (TGovernedArea* country = countries.GetItem(id)) country->HasHexes = false;
  }
  const std::int32_t eastMed = seaAreas.FindSAID("Eastern Mediterranean Sea");
  for (std::int32_t r = 0; r < kMapRows; ++r) {
    if (r % 4 == 0) load.Status("Building Lists of Cities, Ports, et al", 60, r * 100 / kMapRows);
    for (std::int32_t c = 0; c < kMapColumns; ++c) {
      const TSmallPoint hex{static_cast<std::int16_t>(c), static_cast<std::int16_t>(r)};
      if (map.SeaHex(c, r)) {
        const std::uint8_t own = map.GetHexSeaArea(c, r);
        TSeaArea& seaArea = *seaAreas.GetItem(own);
        bool edge = false;
        for (THexsideRange side = 0; side < 6; ++side) {
          TSmallPoint n;
          if (!TMap::AdjacentHexLegal(c, r, side, n)) continue;
          const bool sea = map.SeaHex(n.x, n.y);
          if (sea && map.GetHexSeaArea(n.x, n.y) == own) continue;
          edge = true;
          if (!sea) AddOnce(seaArea.LandHexes(), n);
        }
        if (edge) seaArea.EdgeHexes().AddHex(hex);
        continue;
      }
      countries.GetItem(map.GetHexCountryID(c, r))->HasHexes = true;
      // No major power controls a hex yet, so the sites have no owner.
      const bool port = map.GetPort(c, r) != TPortTypes::ptNone;
      if (map.GetCity(c, r) != TCityTypes::cyNone)
        map.FCityList.Add(TSiteClass::City, c, r, nullptr);
      if (port) {
        map.FShippingList.Add(TSiteClass::ShippingHex, c, r, nullptr);
        map.FPortList.Add(TSiteClass::Port, c, r, nullptr);
      } else if (map.GetResources(c, r) > 0 && map.CoastalHex(c, r)) {
        map.FShippingList.Add(TSiteClass::ShippingHex, c, r, nullptr);
      }
      if (const PCoastalData coast = map.Coast.Search(hex)) {
        for (int i = 0; i < coast->AdjacentTotal; ++i) {
          const std::uint8_t id = coast->Adjacent[static_cast<std::size_t>(i)];
          TSeaArea& seaArea = *seaAreas.GetItem(id);
          // Suez lies on the Red Sea only.
          if (!(id == eastMed && map.GetCityPortName(c, r) == "Suez"))
            AddOnce(seaArea.AdjacentHexes(), hex);
          if (port) {
            seaArea.AdjacentPorts().SetMap(&map);
            AddOnce(seaArea.AdjacentPorts(), hex);
          }
        }
      }
      if (map.GetObjective(c, r)) map.FObjectiveList.Add(TSiteClass::Objective, c, r, nullptr);
      if (map.RailInHex(c, r)) {
        map.FRailHexes.Add(
            new TRailHexData(static_cast<std::int16_t>(c), static_cast<std::int16_t>(r)));
      }
    }
  }
}

void LinkRailHexes(TMap& map) {
  using enum THexsideTerrainTypes;
  for (std::int32_t i = 0; i < map.FRailHexes.Count(); ++i) {
    TRailHexData& rail = *map.FRailHexes.GetItem(i);
    for (THexsideRange side = 0; side < 6; ++side) {
      const THexsideTerrainSet set = map.GetHexsideTerrainSet(rail.RColumn, rail.RRow, side);
      if (!InSet(set, hsStraits) && !InSet(set, hsRail)) continue;
      const TSmallPoint n = TMap::AdjacentHex(rail.RColumn, rail.RRow, side);
      TRailHexData* neighbour = map.FRailHexes.Search(n.x, n.y);
      if (InSet(set, hsStraits)) {
        if (neighbour == nullptr) continue;
        rail.RStraits = static_cast<THexsideRangeSet>(rail.RStraits | (1u << side));
      }
      rail.RAdjacent[side] = neighbour;
    }
  }
}

void FindNamedPlaces(TMapLoad& load) {
  TMap& map = *load.map;
  auto places = std::make_unique<TNamedPlaces>();
  std::vector<std::string> missing;
  std::vector<TNamedPlaceAmbiguity> ambiguous;
  InitNamedPlaces(map, *places, missing, ambiguous);
  if (!missing.empty()) {
    std::string text;
    for (const std::string& name : missing) {
      if (!text.empty()) text += ' ';
      text += "Cannot find city \"" + name + "\".";
    }
    throw EMapDataError(load.files[kNAM], 0, text);
  }
  for (const TNamedPlaceAmbiguity& a : ambiguous) {
    const TGovernedArea* country = map.GetHexCountry(a.Hexes[0].x, a.Hexes[0].y);
    load.session.Trace().Line("[InitNamedPlaces]: \"" + a.Name + "\" is found in " +
                              std::to_string(a.Hexes.size()) + " hexes; the one in " +
                              (country != nullptr ? country->Name() : std::string("no country")) +
                              " is taken.");
  }
  FillSupplyPorts(*places);
  if (load.session.setup.optionalRules[static_cast<std::size_t>(TOptionalRule::AddChineseCities)]) {
    ApplyAdditionalChineseCities(map, *places);
  } else {
    RemoveAdditionalChineseCities(map, *places);
  }
  map.NamedPlaces = std::move(places);
}

}  // namespace veltrana
