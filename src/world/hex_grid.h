#pragma once
// Geometry of the 360 x 195 hex grid: neighbours, hexsides, distances and
// directions. Rows run north to south and every odd row lies half a hex east of
// the even rows; columns wrap east-west when the caller asks for it. These are
// pure functions: no allocation, integer arithmetic only, because movement,
// supply and range searches call them in their inner loops.

#include <array>
#include <cstdint>

#include "tables/small_point.h"

namespace veltrana {

inline constexpr int kMapColumns = 360;
inline constexpr int kMapRows = 195;

// A side of a hex, and the direction across it, clockwise from the west:
// 0 W, 1 NW, 2 NE, 3 E, 4 SE, 5 SW. (Same alias as world/hexside.h.)
using THexsideRange = std::uint8_t;
// A side that a hex stores itself: 0 W, 1 NW, 2 NE. Sides 3..5 are stored by
// the neighbour across them as 0..2.
using THexside = std::uint8_t;
// The six directions from one hex, ranked for reaching another.
using THexsideArray = std::array<THexsideRange, 6>;

// Column taken into 0..359 (east-west wrap).
constexpr int WrapColumn(int column) {
  if (column >= 0 && column < kMapColumns) return column;
  const int c = column % kMapColumns;
  return c < 0 ? c + kMapColumns : c;
}

namespace hex_grid_detail {

// Lowest bit of the row, so row -1 counts as odd.
constexpr bool GridOddRow(int row) {
  return (row & 1) != 0;
}

// Steps from hex A to a hex dx columns east (dx >= 0) and dy rows away: going
// down or up, every other row step also moves half a hex east for free.
constexpr int StepsEastward(int rowA, int dx, int dy) {
  const int free = GridOddRow(rowA) ? (dy + 1) / 2 : dy / 2;
  return dy + (dx - free > 0 ? dx - free : 0);
}

constexpr int Abs(int value) {
  return value < 0 ? -value : value;
}

constexpr int MinOf(int a, int b) {
  return a < b ? a : b;
}

constexpr std::uint16_t ToWord(int value) {
  return static_cast<std::uint16_t>(value < 0xFFFF ? value : 0xFFFF);
}

}  // namespace hex_grid_detail

// The neighbour across a side, without wrap or range test: columns -1 and 360
// and rows -1 and 195 can result. A side above 5 leaves Hex unchanged.
inline void AdjacentHex(int Column, int Row, THexsideRange Hexside, TSmallPoint& Hex) {
  const int odd = hex_grid_detail::GridOddRow(Row) ? 1 : 0;
  int c = Column;
  int r = Row;
  switch (Hexside) {
    case 0:
      c = Column - 1;
      break;
    case 1:
      c = Column - 1 + odd;
      r = Row - 1;
      break;
    case 2:
      c = Column + odd;
      r = Row - 1;
      break;
    case 3:
      c = Column + 1;
      break;
    case 4:
      c = Column + odd;
      r = Row + 1;
      break;
    case 5:
      c = Column - 1 + odd;
      r = Row + 1;
      break;
    default:
      return;
  }
  Hex = {static_cast<std::int16_t>(c), static_cast<std::int16_t>(r)};
}

// As above; a side above 5 gives kNoHex.
TSmallPoint AdjacentHex(int Column, int Row, THexsideRange Hexside);

// Whether hex 2 is one of the six neighbours of hex 1. Columns are compared
// modulo 360, so hexes on both sides of the east-west seam are neighbours.
bool AdjacentHexes(int Column1, int Row1, int Column2, int Row2);

// The side of Hex1 that faces Hex2, for two neighbouring hexes (the seam
// included). Equal hexes give 3.
void ConnectingHexsideRange(TSmallPoint Hex1, TSmallPoint Hex2, THexsideRange& Hexside);
THexsideRange ConnectingHexsideRange(TSmallPoint Hex1, TSmallPoint Hex2);

// The side between two neighbouring hexes as the hex that stores it and its
// number there (0..2). The storing hex's column is wrapped into 0..359.
void ConnectingHexside(TSmallPoint Hex1, TSmallPoint Hex2, TSmallPoint& Hex, THexside& Hexside);

// Number of hex steps between two hexes; with Wrap the way across the seam of
// a map TotalColumns wide counts too. Saturates at 65535.
inline std::uint16_t HexDistance(TSmallPoint Hex1, TSmallPoint Hex2, int TotalColumns, bool Wrap) {
  using namespace hex_grid_detail;
  if (Hex1.x == Hex2.x) return ToWord(Abs(Hex1.y - Hex2.y));
  if (Hex1.y == Hex2.y) {
    const int d = Abs(Hex1.x - Hex2.x);
    return ToWord(Wrap && 2 * d > TotalColumns ? TotalColumns - d : d);
  }
  const TSmallPoint a = Hex1.x < Hex2.x ? Hex1 : Hex2;
  const TSmallPoint b = Hex1.x < Hex2.x ? Hex2 : Hex1;
  const int dx = b.x - a.x;
  const int dy = Abs(b.y - a.y);
  if (Wrap && 2 * dx > TotalColumns) return ToWord(StepsEastward(b.y, TotalColumns - dx, dy));
  const int direct = StepsEastward(a.y, dx, dy);
  // Exactly half the map apart both ways are equally long in columns, but the
  // half-hex shift can make the way across the seam one step shorter.
  if (Wrap && 2 * dx == TotalColumns) return ToWord(MinOf(direct, StepsEastward(b.y, dx, dy)));
  return ToWord(direct);
}

// A cheap lower bound of HexDistance with Wrap on the whole map: a step
// changes the row and the column by one at most. 0 for a hex off the map's
// columns.
inline int HexDistanceAtLeast(TSmallPoint Hex1, TSmallPoint Hex2) {
  if (Hex1.x < 0 || Hex1.x >= kMapColumns || Hex2.x < 0 || Hex2.x >= kMapColumns) return 0;
  const int dx = Hex1.x > Hex2.x ? Hex1.x - Hex2.x : Hex2.x - Hex1.x;
  const int dy = Hex1.y > Hex2.y ? Hex1.y - Hex2.y : Hex2.y - Hex1.y;
  const int columns = dx < kMapColumns - dx ? dx : kMapColumns - dx;
  return dy > columns ? dy : columns;
}

// The direction from Hex1 that leads most directly towards Hex2. Ties of
// |columns| and |rows| go to the diagonal side; a hex with itself gives 4 on
// an even row and 5 on an odd one.
THexsideRange MainHexDirection(TSmallPoint Hex1, TSmallPoint Hex2, int TotalColumns, bool Wrap);

// The six directions from Hex1 ranked for reaching Hex2: the main direction,
// its clockwise and counter-clockwise neighbours, the next pair, the opposite.
THexsideArray HexDirection(TSmallPoint Hex1, TSmallPoint Hex2, int TotalColumns, bool Wrap);
// The game's ranking: on the world map, across the seam.
THexsideArray HexDirection(TSmallPoint Hex1, TSmallPoint Hex2);

// Row 0..194 and, unless the map wraps, column 0..359.
bool LegalHex(int Column, int Row, bool WrapAround);

// The neighbour across a side (Hex is set as by AdjacentHex). False when its
// row is off the map; a column off the map is false without wrap and is
// wrapped into 0..359 with it.
inline bool AdjacentHexLegal(int Column, int Row, THexsideRange Hexside, TSmallPoint& Hex,
                             bool WrapAround) {
  if (Hexside > 5) return false;
  AdjacentHex(Column, Row, Hexside, Hex);
  if (Hex.y < 0 || Hex.y >= kMapRows) return false;
  if (Hex.x < 0 || Hex.x >= kMapColumns) {
    if (!WrapAround) return false;
    Hex.x = static_cast<std::int16_t>(WrapColumn(Hex.x));
  }
  return true;
}

}  // namespace veltrana
