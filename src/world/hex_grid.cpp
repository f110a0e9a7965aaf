/*
 * Works out neighbours, shared sides and headings on the hex grid. Nothing here keeps state; most
 * answers turn on the parity of the row, since odd rows lie half a hex east. ConnectingHexside
 * builds on ConnectingHexsideRange and AdjacentHex, and HexDirection ranks the sides around the
 * one MainHexDirection picks.
 */
#include "world/hex_grid.h"

#include <algorithm>
#include <cstdlib>

namespace veltrana {

TSmallPoint AdjacentHex(int Column, int Row, THexsideRange Hexside) {
  TSmallPoint hex = kNoHex;
  AdjacentHex(Column, Row, Hexside, hex);
  return hex;
}

bool AdjacentHexes(int Column1, int Row1, int Column2, int Row2) {
  for (THexsideRange side = 0; side < 6; ++side) {
    const TSmallPoint n = AdjacentHex(Column1, Row1, side);
    // AdjacentHex does not wrap, so side 0 of column 0 yields -1, which has to match 359 here.
    if (n.y == Row2 && WrapColumn(n.x) == WrapColumn(Column2)) return true;
  }
  return false;
}

void ConnectingHexsideRange(TSmallPoint Hex1, TSmallPoint Hex2, THexsideRange& Hexside) {
  const int c1 = Hex1.x, r1 = Hex1.y, c2 = Hex2.x, r2 = Hex2.y;
  if (r2 == r1) {
    // Across the seam the smaller column is the eastern one.
    const bool seam = std::abs(c1 - c2) > kMapColumns / 2;
    // Columns 0 and 359 differ by more than 180, so the comparison flips and column 0 faces west,
    // side 0.
    Hexside = ((c1 > c2) != seam) ? 0 : 3;
  } else if (r2 > r1) {
    // The neighbour below with the same column is the south-west one from an odd row, the
    // south-east one from an even row. Testing for equality alone also holds across the seam.
    if (hex_grid_detail::GridOddRow(r1))
      Hexside = c1 == c2 ? 5 : 4;
    else
      Hexside = c1 == c2 ? 4 : 5;
  } else {
    if (hex_grid_detail::GridOddRow(r1))
      Hexside = c1 == c2 ? 1 : 2;
    else
      Hexside = c1 == c2 ? 2 : 1;
  }
}

THexsideRange ConnectingHexsideRange(TSmallPoint Hex1, TSmallPoint Hex2) {
  THexsideRange side = 0;
  ConnectingHexsideRange(Hex1, Hex2, side);
  return side;
}

void ConnectingHexside(TSmallPoint Hex1, TSmallPoint Hex2, TSmallPoint& Hex, THexside& Hexside) {
  const THexsideRange d = ConnectingHexsideRange(Hex1, Hex2);
  if (d <= 2) {
    Hex = Hex1;
    Hexside = d;
    return;
  }
  // Side d here is side d - 3 there: (10, 4) to (10, 5) gives d = 4, stored as side 1 of (10, 5).
  TSmallPoint stored = AdjacentHex(Hex1.x, Hex1.y, d);
  // The neighbour across the seam is stored at the other edge of the grid.
  stored.x = static_cast<std::int16_t>(WrapColumn(stored.x));
  Hex = stored;
  Hexside = static_cast<THexside>(d - 3);
}

THexsideRange MainHexDirection(TSmallPoint Hex1, TSmallPoint Hex2, int TotalColumns, bool Wrap) {
  int c1 = Hex1.x, c2 = Hex2.x;
  const int r1 = Hex1.y;
  const int dr = Hex2.y - r1;
  int dc = c2 - c1;
  if (Wrap) {
    // From column 1 to 359 dc is 358, so c1 becomes 361 and dc -2: the shorter way is west.
    if (dc > 0 && dc > TotalColumns / 2)
      c1 += TotalColumns;
    else if (dc < 0 && -dc > TotalColumns / 2)
      c2 += TotalColumns;
    dc = c2 - c1;
  }
  if (dc > 0) {
    if (dc <= dr) return 4;
    if (dc <= -dr) return 2;
    return 3;
  }
  if (dc < 0) {
    if (dr >= -dc) return 5;
    if (-dc <= -dr) return 1;
    return 0;
  }
  if (dr >= 0) return hex_grid_detail::GridOddRow(r1) ? 5 : 4;
  return hex_grid_detail::GridOddRow(r1) ? 1 : 2;
}

THexsideArray HexDirection(TSmallPoint Hex1, TSmallPoint Hex2, int TotalColumns, bool Wrap) {
  const int d = MainHexDirection(Hex1, Hex2, TotalColumns, Wrap);
  THexsideArray ranking{};
  // For d = 5 the ranking is 5, 0, 4, 1, 3, 2.
  const int offsets[6] = {0, 1, 5, 2, 4, 3};
  for (int i = 0; i < 6; ++i) ranking[i] = static_cast<THexsideRange>((d + offsets[i]) % 6);
  return ranking;
}

THexsideArray HexDirection(TSmallPoint Hex1, TSmallPoint Hex2) {
  return HexDirection(Hex1, Hex2, kMapColumns, true);
}

bool LegalHex(int Column, int Row, bool WrapAround) {
  if (Row < 0 || Row >= kMapRows) return false;
  return WrapAround || (Column >= 0 && Column < kMapColumns);
}

}  // namespace veltrana
