#include "world/hex_area_geometry.h"

#include <algorithm>
#include <cstdint>

namespace veltrana {

namespace {

constexpr bool OddRow(int row) {
  return (row & 1) != 0;
}

// Hexside k runs from corner (k + 4) mod 6 to corner (k + 5) mod 6.
constexpr int FirstCorner(int side) {
  return (side + 4) % 6;
}
constexpr int SecondCorner(int side) {
  return (side + 5) % 6;
}

// (ka x a + kb x b) div (ka + kb), each coordinate alone.
TPoint Between(TPoint a, TPoint b, int ka, int kb) {
  const int n = ka + kb;
  return {(ka * a.x + kb * b.x) / n, (ka * a.y + kb * b.y) / n};
}

THexPoints SidePoints(const THexPoints& corners, int ka, int kb) {
  THexPoints points{};
  for (int k = 0; k < 6; ++k)
    points[k] = Between(corners[FirstCorner(k)], corners[SecondCorner(k)], ka, kb);
  return points;
}

}  // namespace

THexAreaGeometry::THexAreaGeometry() {
  Recompute();
}

void THexAreaGeometry::SetHexSize(int Value) {
  Value = std::clamp(Value, 4, 300);
  if (Value % 2 != 0) ++Value;
  FHexSize = Value;
  Recompute();
}

void THexAreaGeometry::SetZoomFactor(int Value) {
  FZoomFactor = std::max(Value, 1);
  Recompute();
}

void THexAreaGeometry::SetFirstColumnRow(int Column, int Row) {
  FFirstColumn = Column;
  FFirstRow = Row;
}

void THexAreaGeometry::SetVisibleColumnsRows(int Columns, int Rows) {
  FVisibleColumns = Columns;
  FVisibleRows = Rows;
}

int THexAreaGeometry::LastColumn() const {
  return WrapColumn(FFirstColumn + FVisibleColumns - 1);
}

int THexAreaGeometry::LastRow() const {
  return FFirstRow + FVisibleRows - 1;
}

void THexAreaGeometry::Recompute() {
  const int s = FHexSize;
  const int w = kHexWidth;
  FFullHexHeight = 2 * s;
  FHexHeight = (2 * s * 3) / 4;
  FHexPts = {TPoint{w / 2, 0},     TPoint{w, s / 2},     TPoint{w, 3 * s / 2},
             TPoint{w / 2, 2 * s}, TPoint{0, 3 * s / 2}, TPoint{0, s / 2}};
  FHexMidPt = {w / 2, s};
  FHexMidPts = SidePoints(FHexPts, 1, 1);
  FHex3rdPtsL = SidePoints(FHexPts, 2, 1);
  FHex3rdPtsR = SidePoints(FHexPts, 1, 2);
  FHexQtrPtsL = SidePoints(FHexPts, 3, 1);
  FHexQtrPtsR = SidePoints(FHexPts, 1, 3);
  FHex5thPtsL = SidePoints(FHexPts, 6, 1);
  FHex5thPtsR = SidePoints(FHexPts, 1, 6);

  FZoomWidth = AfterZoom(w);
  FZoomWidth2 = FZoomWidth / 2;
  FZoomHeight = AfterZoom(FHexHeight);
  for (int k = 0; k < 6; ++k) FZoomCorners[k] = AfterZoomPt(FHexPts[k]);
  // At these factors truncation leaves gaps between the rows; the lower side
  // corners reach one pixel further down to cover them.
  if (FZoomFactor == 75 || FZoomFactor == 125 || FZoomFactor == 175) {
    ++FZoomCorners[2].y;
    ++FZoomCorners[4].y;
  }
  // The top-left hex of the view becomes current.
  FHexStart = {OddRow(FFirstRow) ? FZoomWidth2 : 0, 0};
}

int THexAreaGeometry::AfterZoom(int Value) const {
  return static_cast<int>(std::int64_t{Value} * FZoomFactor / 200);
}

int THexAreaGeometry::BeforeZoom(int Value) const {
  return static_cast<int>(std::int64_t{Value} * 200 / FZoomFactor);
}

TPoint THexAreaGeometry::AfterZoomPt(TPoint Pt) const {
  return {AfterZoom(Pt.x), AfterZoom(Pt.y)};
}

TPoint THexAreaGeometry::BeforeZoomPt(TPoint Pt) const {
  return {BeforeZoom(Pt.x), BeforeZoom(Pt.y)};
}

int THexAreaGeometry::Range(int Value, int Low, int High) {
  if (Value > High) Value = High;
  if (Value < Low) Value = Low;
  return Value;
}

TPoint THexAreaGeometry::HexOrigin(int Col, int Row) const {
  int dc = Col - FFirstColumn;
  // The half hex at the left edge of an odd row stays at -1.
  if (FWrapAround && !(dc == -1 && OddRow(Row))) dc = WrapColumn(dc);
  const int dr = Row - FFirstRow;
  return {dc * FZoomWidth + (OddRow(Row) ? FZoomWidth2 : 0), dr * FZoomHeight};
}

void THexAreaGeometry::SetCurrentHex(int Col, int Row) {
  if (FZoomWidth > 1000)
    FZoomWidth = 136;
  else if (FZoomWidth < 0)
    FZoomWidth = 17;
  if (FZoomHeight > 1000)
    FZoomHeight = 76;
  else if (FZoomHeight < 0)
    FZoomHeight = 9;
  FHexStart = HexOrigin(Col, Row);
}

THexPoints THexAreaGeometry::ZoomHexPts() const {
  THexPoints points = FZoomCorners;
  for (TPoint& p : points) {
    p.x += FHexStart.x;
    p.y += FHexStart.y;
  }
  return points;
}

// A pixel belongs to the region when its centre lies inside the polygon by the
// winding rule; a centre on an edge belongs to the side whose interior lies to
// its right, so hexes that share an edge never share a pixel. Coordinates are
// doubled to keep the centres integral.
bool THexAreaGeometry::PointInCurrentHex(int X, int Y) const {
  const THexPoints corners = ZoomHexPts();
  const std::int64_t px = 2 * std::int64_t{X} + 1;
  const std::int64_t py = 2 * std::int64_t{Y} + 1;
  int winding = 0;
  for (int k = 0; k < 6; ++k) {
    const TPoint a = corners[k];
    const TPoint b = corners[(k + 1) % 6];
    const std::int64_t ax = 2 * std::int64_t{a.x}, ay = 2 * std::int64_t{a.y};
    const std::int64_t bx = 2 * std::int64_t{b.x}, by = 2 * std::int64_t{b.y};
    const bool down = ay <= py && py < by;
    const bool up = by <= py && py < ay;
    if (!down && !up) continue;
    // Where the edge meets the row of the centre lies strictly to its right.
    const std::int64_t num = (ax - px) * (by - ay) + (py - ay) * (bx - ax);
    const std::int64_t den = by - ay;
    if ((num > 0 && den > 0) || (num < 0 && den < 0)) winding += down ? 1 : -1;
  }
  return winding != 0;
}

THexRange THexAreaGeometry::HexRangeOfRect(int Left, int Top, int Right, int Bottom) const {
  THexRange range;
  range.Left = Left / FZoomWidth + FFirstColumn;
  range.OddLeft = (Left + FZoomWidth2) / FZoomWidth + FFirstColumn - 1;
  range.Right = Right / FZoomWidth + FFirstColumn;
  range.OddRight = (Right + FZoomWidth2) / FZoomWidth + FFirstColumn;
  range.Top = (Top - FZoomHeight / 2) / FZoomHeight + FFirstRow - 1;
  range.Bottom = (Bottom + FZoomHeight / 4 - 1) / FZoomHeight + FFirstRow;
  return range;
}

bool THexAreaGeometry::WhichHex(int X, int Y, TSmallPoint& Hex) {
  // Pitches written as zero would divide by zero below: no hex can be found.
  if (FZoomWidth == 0 || FZoomHeight == 0) return false;
  const THexRange range = HexRangeOfRect(X, Y, X, Y);
  for (int row = range.Top; row <= range.Bottom; ++row) {
    const int first = OddRow(row) ? range.OddLeft : range.Left;
    const int last = OddRow(row) ? range.OddRight : range.Right;
    for (int column = first; column <= last; ++column) {
      SetCurrentHex(column, row);
      if (!PointInCurrentHex(X, Y)) continue;
      if (!LegalHex(column, row)) return false;
      Hex = {static_cast<std::int16_t>(WrapColumn(column)), static_cast<std::int16_t>(row)};
      return true;
    }
  }
  return false;
}

bool THexAreaGeometry::WhichHexside(int X, int Y, TSmallPoint& Hex, THexside& Hexside) {
  if (!WhichHex(X, Y, Hex)) {
    Hexside = 0;
    return false;
  }
  const THexPoints p = ZoomHexPts();
  int column = Hex.x;
  int row = Hex.y;
  if (X <= p[0].x) {
    if (Y <= p[5].y) {
      Hexside = 1;
    } else if (Y < p[4].y) {
      Hexside = 0;
    } else {
      // The SW side, stored by the south-western neighbour as its NE side.
      ++row;
      if (OddRow(row)) column = WrapColumn(column - 1);
      Hexside = 2;
    }
  } else {
    if (Y <= p[1].y) {
      Hexside = 2;
    } else if (Y < p[2].y) {
      // The E side, stored by the eastern neighbour as its W side.
      column = WrapColumn(column + 1);
      Hexside = 0;
    } else {
      // The SE side, stored by the south-eastern neighbour as its NW side.
      ++row;
      if (!OddRow(row)) column = WrapColumn(column + 1);
      Hexside = 1;
    }
  }
  Hex = {static_cast<std::int16_t>(column), static_cast<std::int16_t>(row)};
  TSmallPoint across;
  // The top edge of the map has no NW or NE hexsides.
  return LegalHex(column, row) && AdjacentHexLegal(column, row, Hexside, across) &&
         !(row == 0 && (Hexside == 1 || Hexside == 2));
}

bool THexAreaGeometry::LegalHex(int Column, int Row) const {
  return veltrana::LegalHex(Column, Row, FWrapAround);
}

bool THexAreaGeometry::AdjacentHexLegal(int Column, int Row, THexsideRange Hexside,
                                        TSmallPoint& Hex) const {
  return veltrana::AdjacentHexLegal(Column, Row, Hexside, Hex, FWrapAround);
}

std::uint16_t THexAreaGeometry::Distance(TSmallPoint Hex1, TSmallPoint Hex2) const {
  return HexDistance(Hex1, Hex2, kMapColumns, FWrapAround);
}

}  // namespace veltrana
