// What the map load derives from the grid once the files are read: the site
// lists, the sea areas' hexes, the rail graph and the named places. One pass
// over the grid, row by row.

#include <algorithm>
#include <cstring>
#include <vector>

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

// Fills an empty sorted hex list with Hexes at once, in the order that adding
// them one by one would give: by the list's order, which Key gives for each
// hex, and hexes of one key in the reverse of their order in Hexes (a sorted
// add goes before its equals). With Unique, a hex already added is not added
// again.
template <class Key>
void FillSorted(THexList& List, const std::vector<TSmallPoint>& Hexes, Key&& key, bool Unique) {
  if (Hexes.empty()) return;
  if (List.Count() != 0 || !List.Sorted() || List.InternalItemSize() != sizeof(TSmallPoint)) {
    for (const TSmallPoint hex : Hexes) {
      std::int32_t index;
      if (!Unique || !List.TSmallPointTable::Search(hex, index)) List.AddHex(hex);
    }
    return;
  }
  std::vector<std::pair<std::int64_t, TSmallPoint>> keyed;
  keyed.reserve(Hexes.size());
  for (auto it = Hexes.rbegin(); it != Hexes.rend(); ++it) keyed.emplace_back(key(*it), *it);
  std::stable_sort(keyed.begin(), keyed.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<TSmallPoint> sorted;
  sorted.reserve(keyed.size());
  for (const auto& [k, hex] : keyed) {
    if (!Unique || sorted.empty() || !(sorted.back() == hex)) sorted.push_back(hex);
  }
  List.SetCount(static_cast<std::int32_t>(sorted.size()));
  std::memcpy(List.Items(), sorted.data(), sorted.size() * sizeof(TSmallPoint));
  List.SetTableChanged(true);
}

// The order of the lists sorted by hex.
std::int64_t ByLocation(TSmallPoint Hex) {
  return static_cast<std::int32_t>(Hex.Packed());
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
  // What GetResources answers for each hex, from the first site of the hex.
  std::vector<std::int16_t> resources(static_cast<std::size_t>(kMapColumns) * kMapRows, -1);
  for (std::int32_t i = 0; i < map.FPermResourceList.Count(); ++i) {
    const TGameRes* site = map.FPermResourceList.GetItem(i)->AsResource();
    if (site == nullptr || !TMap::LegalHex(site->Location.x, site->Location.y)) continue;
    std::int16_t& entry = resources[static_cast<std::size_t>(site->Location.y) * kMapColumns +
                                    static_cast<std::size_t>(site->Location.x)];
    if (entry < 0) entry = site->Mines != 0 ? site->Mines : site->OilWells;
  }
  // Each sea area's hexes in the order found, put into its sorted lists at
  // once when all are known.
  struct TFound {
    std::vector<TSmallPoint> edge, land, adjacent;
  };
  std::vector<TFound> found(static_cast<std::size_t>(seaAreas.Count()));
  const std::vector<THexData>& grid = map.Grid();
  const auto seaArea = [](const THexData& hex) {
    return static_cast<std::uint8_t>((hex.Data0 & hexbits::kSeaArea) >> 4);
  };
  // Whether a stored hexside of the hex holds a rail: its rail bit, unless
  // the flag bits make the road's pattern.
  const auto rail = [&grid](std::int32_t c, std::int32_t r, int side) {
    const std::uint8_t b = grid[GridIndex(c, r)].HSData[static_cast<std::size_t>(side)];
    return (b & 0x08) != 0 && (b & 0x58) != 0x58;
  };
  for (std::int32_t r = 0; r < kMapRows; ++r) {
    if (r % 4 == 0) load.Status("Building Lists of Cities, Ports, et al", 60, r * 100 / kMapRows);
    // The row's coastal records run by column beside the hexes: the first
    // record of a column is the one Coast.Search finds.
    TCoastalHexRow& coastRow = map.Coast.RowSet(r);
    std::int32_t nextCoast = 0;
    for (std::int32_t c = 0; c < kMapColumns; ++c) {
      const TSmallPoint hex{static_cast<std::int16_t>(c), static_cast<std::int16_t>(r)};
      const THexData& data = grid[GridIndex(c, r)];
      if (GridSeaHex(data)) {
        const std::uint8_t own = seaArea(data);
        TFound& area = found.at(own);
        bool edge = false;
        // A neighbour of the same terrain and sea area bits is sea of this
        // sea area: the open sea is passed over at one comparison a side.
        constexpr std::uint16_t kSeaOfArea = hexbits::kTerrain | hexbits::kSeaArea;
        const std::uint16_t mine = data.Data0 & kSeaOfArea;
        // Away from the map's edges and its east-west seam the neighbours
        // lie at fixed steps through the grid.
        if (r > 0 && r < kMapRows - 1 && c > 0 && c < kMapColumns - 1) {
          const THexData* const at = &grid[GridIndex(c, r)];
          const std::ptrdiff_t odd = r & 1;
          const std::ptrdiff_t up = -static_cast<std::ptrdiff_t>(kMapColumns);
          const std::ptrdiff_t down = kMapColumns;
          if ((at[-1].Data0 & kSeaOfArea) == mine && (at[1].Data0 & kSeaOfArea) == mine &&
              (at[up - 1 + odd].Data0 & kSeaOfArea) == mine &&
              (at[up + odd].Data0 & kSeaOfArea) == mine &&
              (at[down - 1 + odd].Data0 & kSeaOfArea) == mine &&
              (at[down + odd].Data0 & kSeaOfArea) == mine) {
            continue;
          }
        }
        for (int side = 0; side < 6; ++side) {
          std::int32_t nc, nr;
          if (!GridNeighbour(c, r, side, nc, nr)) continue;
          const THexData& n = grid[GridIndex(nc, nr)];
          if ((n.Data0 & kSeaOfArea) == mine) continue;
          const bool sea = GridSeaHex(n);
          edge = true;
          if (!sea)
            area.land.push_back({static_cast<std::int16_t>(nc), static_cast<std::int16_t>(nr)});
        }
        if (edge) area.edge.push_back(hex);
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
      } else if (resources[GridIndex(c, r)] > 0 && map.CoastalHex(c, r)) {
        map.FShippingList.Add(TSiteClass::ShippingHex, c, r, nullptr);
      }
      while (nextCoast < coastRow.Count() && coastRow.GetItemData(nextCoast).Column < c)
        ++nextCoast;
      const PCoastalData coast =
          nextCoast < coastRow.Count() && coastRow.GetItemData(nextCoast).Column == c
              ? &coastRow.GetItemData(nextCoast)
              : nullptr;
      if (coast != nullptr) {
        for (int i = 0; i < coast->AdjacentTotal; ++i) {
          const std::uint8_t id = coast->Adjacent[static_cast<std::size_t>(i)];
          TSeaArea& area = *seaAreas.GetItem(id);
          // Suez lies on the Red Sea only.
          if (!(id == eastMed && map.GetCityPortName(c, r) == "Suez"))
            found.at(id).adjacent.push_back(hex);
          if (port) {
            area.AdjacentPorts().SetMap(&map);
            AddOnce(area.AdjacentPorts(), hex);
          }
        }
      }
      if (map.GetObjective(c, r)) map.FObjectiveList.Add(TSiteClass::Objective, c, r, nullptr);
      // A rail on any of its six hexsides: 0 to 2 stored here, 3 to 5 as 0 to 2
      // of the neighbours across them.
      bool railHex = rail(c, r, 0) || rail(c, r, 1) || rail(c, r, 2);
      for (int side = 3; side < 6 && !railHex; ++side) {
        std::int32_t nc, nr;
        railHex = GridNeighbour(c, r, side, nc, nr) && rail(nc, nr, side - 3);
      }
      if (railHex) {
        map.FRailHexes.Add(
            new TRailHexData(static_cast<std::int16_t>(c), static_cast<std::int16_t>(r)));
      }
    }
  }
  for (std::int32_t id = 0; id < seaAreas.Count(); ++id) {
    TSeaArea& area = *seaAreas.GetItem(id);
    TFound& hexes = found[static_cast<std::size_t>(id)];
    const TSmallPoint from = area.EdgeHexes().SortHex();
    FillSorted(
        area.EdgeHexes(), hexes.edge,
        [from](TSmallPoint hex) { return HexDistance(hex, from, kMapColumns, true); }, false);
    FillSorted(area.LandHexes(), hexes.land, ByLocation, true);
    FillSorted(area.AdjacentHexes(), hexes.adjacent, ByLocation, true);
  }
}

void LinkRailHexes(TMap& map) {
  using enum THexsideTerrainTypes;
  // The rail hexes by hex, in place of a search of the table for each side.
  std::vector<TRailHexData*> railAt(static_cast<std::size_t>(kMapColumns) * kMapRows, nullptr);
  for (std::int32_t i = 0; i < map.FRailHexes.Count(); ++i) {
    TRailHexData* rail = map.FRailHexes.GetItem(i);
    if (rail != nullptr && TMap::LegalHex(rail->RColumn, rail->RRow) &&
        railAt[GridIndex(rail->RColumn, rail->RRow)] == nullptr) {
      railAt[GridIndex(rail->RColumn, rail->RRow)] = rail;
    }
  }
  for (std::int32_t i = 0; i < map.FRailHexes.Count(); ++i) {
    TRailHexData& rail = *map.FRailHexes.GetItem(i);
    for (THexsideRange side = 0; side < 6; ++side) {
      const THexsideTerrainSet set = map.GetHexsideTerrainSet(rail.RColumn, rail.RRow, side);
      if (!InSet(set, hsStraits) && !InSet(set, hsRail)) continue;
      const TSmallPoint n = TMap::AdjacentHex(rail.RColumn, rail.RRow, side);
      TRailHexData* neighbour = TMap::LegalHex(n.x, n.y) ? railAt[GridIndex(n.x, n.y)] : nullptr;
      if (InSet(set, hsStraits)) {
        if (neighbour == nullptr) continue;
        rail.RStraits = static_cast<THexsideRangeSet>(rail.RStraits | (1u << side));
      }
      rail.RAdjacent[side] = neighbour;
    }
  }
}

namespace {

// The sea areas beside the hex list it among their ports when it is a port
// now, and not when it is not.
void FollowSeaAreaPorts(TMapLoad& load, TSmallPoint hex) {
  TMap& map = *load.map;
  const bool port = map.GetPort(hex.x, hex.y) != TPortTypes::ptNone;
  TCoastalHexRow& coastRow = map.Coast.RowSet(hex.y);
  for (std::int32_t i = 0; i < coastRow.Count(); ++i) {
    const TCoastalData& coast = coastRow.GetItemData(i);
    if (coast.Column != hex.x) continue;
    for (int a = 0; a < coast.AdjacentTotal; ++a) {
      TAdjacentPortTable& ports =
          load.seaAreas->GetItem(coast.Adjacent[static_cast<std::size_t>(a)])->AdjacentPorts();
      if (port) {
        ports.SetMap(&map);
        AddOnce(ports, hex);
        continue;
      }
      for (std::int32_t p = ports.Count() - 1; p >= 0; --p) {
        if (ports.GetItem(p) == hex) ports.Delete(p);
      }
    }
    break;
  }
}

}  // namespace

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
  // The sea areas' port lists were built from the map as read: they follow
  // the ports the option added or took away, and rank their ports by the
  // cities as they now stand. The city, port and shipping lists keep the
  // sites the map was read with.
  for (const std::string_view name : kAdditionalChinesePorts) {
    const TSmallPoint hex = places->Of(name);
    if (TMap::LegalHex(hex.x, hex.y)) FollowSeaAreaPorts(load, hex);
  }
  for (std::int32_t id = 0; id < load.seaAreas->Count(); ++id) {
    load.seaAreas->GetItem(id)->AdjacentPorts().Sort();
  }
  map.NamedPlaces = std::move(places);
}

}  // namespace veltrana
