// The program's own coastal page cells and river pictures, for the picture
// cache: what each shows is decided here from the map.

#include <array>
#include <cmath>
#include <string>

#include "game/session.h"
#include "mapview/game_map_paint.h"
#include "mapview/map_picture_source.h"
#include "world/map.h"

namespace veltrana {

namespace {

using enum THexsideTerrainTypes;
using enum TTerrainTypes;

// The hexagon's corners in a cell of 136 by 152, clockwise from the top, with y growing downwards.
// CoastalWater takes side k between corners k + 4 and k + 5, modulo 6, so reordering this list
// would move the water to other sides.
constexpr std::array<TPoint, 6> kCorners{TPoint{68, 0},   TPoint{136, 38}, TPoint{136, 114},
                                         TPoint{68, 152}, TPoint{0, 114},  TPoint{0, 38}};
constexpr std::string_view kPagePrefix = "\\BitMaps\\Coastal Bitmaps\\Page0";
constexpr std::string_view kRiverPrefix = "\\BitMaps\\River Lake\\";

TPoint Towards(TPoint From, TPoint To, double T) {
  return {static_cast<int>(std::lround(From.x + (To.x - From.x) * T)),
          static_cast<int>(std::lround(From.y + (To.y - From.y) * T))};
}

// Indexed by the terrain's enum value, so the order must follow TTerrainTypes. The "Clear" entry
// is passed over, as CoastalCell numbers that name itself.
constexpr std::array<const char*, kTerrainTypeCount> kTerrainNames{
    "Sea",   "Lake",   "Clear",           "Forest", "Jungle", "Mountain",
    "Swamp", "Desert", "Desert Mountain", "Tundra", "Ice",    "Qattara Depression"};

}  // namespace

std::string CoastalPagePicture(int Page) {
  return std::string(kPagePrefix) + std::to_string(Page);
}

std::string RiverLakePictureName(int Index) {
  return std::string(kRiverPrefix) + std::to_string(Index);
}

// Takes exactly one character after the prefix, and it must be a digit from 1 to kCoastalPages; 0
// means the name is no coastal page.
int CoastalPageOf(const std::string& Name) {
  if (Name.size() != kPagePrefix.size() + 1 || Name.compare(0, kPagePrefix.size(), kPagePrefix) != 0)
    return 0;
  const int page = Name.back() - '0';
  return page >= 1 && page <= kCoastalPages ? page : 0;
}

int RiverLakeIndexOf(const std::string& Name) {
  if (Name.compare(0, kRiverPrefix.size(), kRiverPrefix) != 0) return 0;
  int index = 0;
  for (std::size_t i = kRiverPrefix.size(); i < Name.size(); ++i) {
    if (Name[i] < '0' || Name[i] > '9') return 0;
    index = index * 10 + (Name[i] - '0');
    // Testing the limit after each digit also stops a long run of digits before index can
    // overflow.
    if (index > kMaxRiverLakePictures) return 0;
  }
  return index;
}

// Undoes the page layout: rows are 114 apart, and odd rows start 68 to the right. Top 342 is row
// 3, so 68 comes off Left before the division by the hex width.
void CoastalCellAt(int Left, int Top, int& Column, int& Row) {
  Row = Top / 114;
  Column = (Left - (Row % 2 != 0 ? 68 : 0)) / kHexWidth;
}

std::vector<std::vector<TPoint>> CoastalWater(const TMap& Map, int Column, int Row) {
  std::vector<std::vector<TPoint>> water;
  const TPoint centre{68, 76};
  for (int k = 0; k < 6; ++k) {
    TSmallPoint n;
    if (!TMap::AdjacentHexLegal(Column, Row, static_cast<THexsideRange>(k), n)) continue;
    const bool sea = Map.GetTerrain(n.x, n.y) == teSea;
    // A land neighbour counts only when the side itself is marked as coast; a neighbour that is
    // neither sea nor land, such as a lake, gives no water.
    const bool channel = !sea && Map.GetTerrain(n.x, n.y) >= teClear &&
                         Map.GetHexsideTerrain(Column, Row, static_cast<THexsideRange>(k), hsCoast);
    if (!sea && !channel) continue;
    // Where the shore meets the sides beside this one: a share of the side
    // from the shared corner, the same share its neighbour takes.
    const double t = sea ? 0.35 : 0.12;
    const double depth = sea ? 0.5 : 0.22;
    const TPoint a = kCorners[static_cast<std::size_t>((k + 4) % 6)];
    const TPoint b = kCorners[static_cast<std::size_t>((k + 5) % 6)];
    const TPoint beforeA = kCorners[static_cast<std::size_t>((k + 3) % 6)];
    const TPoint afterB = kCorners[static_cast<std::size_t>(k % 6)];
    const TPoint mid{(a.x + b.x) / 2, (a.y + b.y) / 2};
    // Five points: the side itself, then the shore inwards and back. For sea at k = 0 the side
    // runs from (0, 114) to (0, 38), and the shore passes (24, 25), (34, 76) and (24, 127).
    water.push_back({a, b, Towards(b, afterB, t), Towards(mid, centre, depth), Towards(a, beforeA, t)});
  }
  return water;
}

std::uint64_t TGameMapPictures::Generation() const {
  return FSession.mapPictures ? FSession.mapPictures->Generation : 0;
}

TCoastalCell TGameMapPictures::CoastalCell(int Page, int Column, int Row) {
  TCoastalCell cell;
  if (!FSession.mapPictures || !FSession.map) return cell;
  const TSmallPoint hex = FSession.mapPictures->CellHex(Page, Column, Row);
  if (hex == kNoHex) return cell;
  const TMap& map = *FSession.map;
  const TTerrainTypes terrain = map.GetTerrain(hex.x, hex.y);
  cell.Valid = true;
  // Clear land has six pictures, picked by position so that a hex keeps its own: hex (4, 3) gives
  // 1 + 3 + 1, so Clear5.
  cell.Terrain = TerrainPicture(terrain == teClear
                                    ? "Clear" + std::to_string(hex.x % 3 + 3 * (hex.y % 2) + 1)
                                    : std::string(kTerrainNames[static_cast<std::size_t>(terrain)]));
  cell.Water = CoastalWater(map, hex.x, hex.y);
  DrawRiverLakePicture(map, hex.x, hex.y, cell.River.data(), cell.EmptyRows.data());
  return cell;
}

const std::uint16_t* TGameMapPictures::RiverLakePicture(int Index, const std::uint8_t*& EmptyRows) {
  EmptyRows = nullptr;
  if (!FSession.mapPictures || !FSession.map) return nullptr;
  return FSession.mapPictures->RiverLakePicture(*FSession.map, Index, EmptyRows);
}

}  // namespace veltrana
