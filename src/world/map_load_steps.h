#pragma once
// The steps of the map load, in the order LoadMapCSVFiles runs them. Each
// throws EMapDataError (or the country load's ECountryDataError) on a file it
// cannot use; nothing reaches the session until all have run.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/scenario_data.h"
#include "world/coast.h"
#include "world/hex_grid.h"
#include "world/map_types.h"

namespace veltrana {

class Session;
class TMap;
struct CountryState;
class TSeaAreaTable;
struct TSeaAreaIDs;
struct TMapPictures;

// Indexes of the sixteen files in MapFileNames.
enum TMapFileIndex : std::size_t {
  kTER,
  kHST,
  kNAM,
  kCGA,
  kCSu,
  kCMi,
  kCMa,
  kSEA,
  kADJ,
  kALT,
  kCOA,
  kRLS,
  kTO,
  kAO,
  kLR,
  kSAG
};

struct TMapLoad {
  Session& session;
  std::array<std::string, 16> files;
  std::unique_ptr<TMap> map;
  // The countries stand in the session while the load runs (the country
  // classes read them there); the session's earlier ones wait here until the
  // load succeeds or they are put back.
  std::unique_ptr<CountryState> previousCountries;
  bool countriesInstalled = false;
  std::unique_ptr<TSeaAreaTable> seaAreas;
  std::unique_ptr<TSeaAreaIDs> seaAreaIDs;
  // The index each sea-area id of the file will have once the sea areas are
  // renumbered; -1 for ids the file does not list.
  std::array<std::int16_t, 256> newSeaAreaIds{};
  // The no-invasion records of the hexside file with the lines that gave
  // them, checked once the sea areas are read.
  std::vector<std::pair<TCoastalData, int>> noInvasionLines;
  // The map's pictures, built while it loads.
  std::unique_ptr<TMapPictures> pictures;

  void Status(std::string_view Caption, int Position, int Percent);
};

// The passes over every hex read the new grid directly, row after row.
inline std::size_t GridIndex(std::int32_t Column, std::int32_t Row) {
  return static_cast<std::size_t>(Row) * kMapColumns + static_cast<std::size_t>(Column);
}
inline bool GridSeaHex(const THexData& Hex) {
  return (Hex.Data0 & hexbits::kTerrain) >> 12 == static_cast<unsigned>(TTerrainTypes::teSea);
}
// The neighbour across a hexside, its column wrapped east-west, as
// TMap::AdjacentHexLegal gives it; false when its row is off the map.
inline bool GridNeighbour(std::int32_t Column, std::int32_t Row, int Hexside, std::int32_t& C,
                          std::int32_t& R) {
  const std::int32_t odd = Row & 1;
  static constexpr std::int32_t kColumnStep[6][2] = {{-1, -1}, {-1, 0}, {0, 1},
                                                     {1, 1},   {0, 1},  {-1, 0}};
  static constexpr std::int32_t kRowStep[6] = {0, -1, -1, 0, 1, 1};
  R = Row + kRowStep[Hexside];
  C = Column + kColumnStep[Hexside][odd];
  if (C < 0) C += kMapColumns;
  if (C >= kMapColumns) C -= kMapColumns;
  return R >= 0 && R < kMapRows;
}

// The line of the terrain file that gives the hex.
constexpr int TerrainLine(std::int32_t Column, std::int32_t Row) {
  return Row * 360 + Column + 1;
}

// The sea areas legal in the scenario by their ids in the sea-area file; none
// for a scenario in which all are.
std::optional<std::set<std::uint8_t>> LegalSeaAreaIds(TScenarioType Scenario);

void ReadTerrain(TMapLoad& load);
void ReadHexsides(TMapLoad& load);
void CheckHexCountries(TMapLoad& load);
void DetermineAdjacentCountries(TMapLoad& load);
void CheckSeaAreaIds(TMapLoad& load);
void ReadAlternateControl(TMapLoad& load);
void ReadLabels(TMapLoad& load);
void ReadCoast(TMapLoad& load);
void RenumberSeaAreas(TMapLoad& load);
void MarkSeaBoxes(TMapLoad& load);
void AddSeaAreaLabels(TMapLoad& load);
void ReadGeography(TMapLoad& load);
void BuildSiteLists(TMapLoad& load);
void LinkRailHexes(TMap& map);
void FindNamedPlaces(TMapLoad& load);

}  // namespace veltrana
