#pragma once
// Pixel geometry of a hex map view: where a hex lies in a control's client
// pixels at a zoom factor and scroll position, and which hex or hexside lies
// under a pixel. Plain C++ so that the map control and the tests share it.
//
// Logical units are those of a hex shown at zoom factor 200: a hex box is 136
// units wide and 2 x HexSize tall, point to point; rows are 3/4 of that apart.

#include <array>

#include "tables/small_point.h"
#include "world/hex_grid.h"

namespace veltrana {

struct TPoint {
  int x = 0;
  int y = 0;
  friend constexpr bool operator==(TPoint a, TPoint b) = default;
};

// One point per corner or per side of a hex.
using THexPoints = std::array<TPoint, 6>;

// Hexes that a client rectangle touches: rows Top..Bottom, in even rows the
// columns Left..Right, in odd rows OddLeft..OddRight. Columns are unwrapped.
struct THexRange {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
  int OddLeft = 0;
  int OddRight = 0;
};

inline constexpr int kHexWidth = 136;

class THexAreaGeometry {
 public:
  THexAreaGeometry();

  // Even, 4..300; an odd value is raised by one. Makes the top-left hex current.
  int HexSize() const { return FHexSize; }
  void SetHexSize(int Value);
  // The view's clamping to its own limits is the control's; a factor below 1
  // is taken as 1 so that no scaling divides by zero.
  int ZoomFactor() const { return FZoomFactor; }
  void SetZoomFactor(int Value);

  bool WrapAround() const { return FWrapAround; }
  void SetWrapAround(bool Value) { FWrapAround = Value; }
  // The hex at the top-left of the view. The column may lie outside 0..359
  // after a zoom near the seam; every use takes it modulo 360.
  int FirstColumn() const { return FFirstColumn; }
  int FirstRow() const { return FFirstRow; }
  void SetFirstColumnRow(int Column, int Row);
  int VisibleColumns() const { return FVisibleColumns; }
  int VisibleRows() const { return FVisibleRows; }
  void SetVisibleColumnsRows(int Columns, int Rows);
  int LastColumn() const;
  int LastRow() const;

  int HexWidth() const { return kHexWidth; }
  int HexHeight() const { return FHexHeight; }
  int FullHexHeight() const { return FFullHexHeight; }

  // Logical point sets relative to the top-left of a hex's box. Side sets are
  // indexed by hexside; L points lie near the side's first corner.
  const THexPoints& HexPts() const { return FHexPts; }
  TPoint HexMidPt() const { return FHexMidPt; }
  const THexPoints& HexMidPts() const { return FHexMidPts; }
  const THexPoints& Hex3rdPtsL() const { return FHex3rdPtsL; }
  const THexPoints& Hex3rdPtsR() const { return FHex3rdPtsR; }
  const THexPoints& HexQtrPtsL() const { return FHexQtrPtsL; }
  const THexPoints& HexQtrPtsR() const { return FHexQtrPtsR; }
  const THexPoints& Hex5thPtsL() const { return FHex5thPtsL; }
  const THexPoints& Hex5thPtsR() const { return FHex5thPtsR; }

  // Pixel pitches. Stored as written; SetCurrentHex repairs absurd values.
  int ZoomWidth() const { return FZoomWidth; }
  int ZoomWidth2() const { return FZoomWidth2; }
  int ZoomHeight() const { return FZoomHeight; }
  void SetZoomWidth(int Value) { FZoomWidth = Value; }
  void SetZoomWidth2(int Value) { FZoomWidth2 = Value; }
  void SetZoomHeight(int Value) { FZoomHeight = Value; }

  int AfterZoom(int Value) const;
  int BeforeZoom(int Value) const;
  TPoint AfterZoomPt(TPoint Pt) const;
  TPoint BeforeZoomPt(TPoint Pt) const;
  // Value clamped to Low..High; Low wins when Low > High.
  static int Range(int Value, int Low, int High);

  // The current hex: its box origin in client pixels and its zoomed corners.
  void SetCurrentHex(int Col, int Row);
  TPoint HexStart() const { return FHexStart; }
  THexPoints ZoomHexPts() const;
  // Whether a client pixel lies in the current hex's hit region.
  bool PointInCurrentHex(int X, int Y) const;

  THexRange HexRangeOfRect(int Left, int Top, int Right, int Bottom) const;

  // Hit tests of a client pixel. WhichHex leaves Hex unchanged when no hex is
  // found; the last candidate tried stays current.
  bool WhichHex(int X, int Y, TSmallPoint& Hex);
  // The hexside nearest the pixel as stored by its owning hex, which may be a
  // neighbour of the hex under the pixel.
  bool WhichHexside(int X, int Y, TSmallPoint& Hex, THexside& Hexside);

  bool LegalHex(int Column, int Row) const;
  bool AdjacentHexLegal(int Column, int Row, THexsideRange Hexside, TSmallPoint& Hex) const;
  std::uint16_t Distance(TSmallPoint Hex1, TSmallPoint Hex2) const;

 private:
  void Recompute();
  TPoint HexOrigin(int Col, int Row) const;

  int FHexSize = 76;
  int FZoomFactor = 100;
  bool FWrapAround = false;
  int FFirstColumn = 0;
  int FFirstRow = 0;
  int FVisibleColumns = 0;
  int FVisibleRows = 0;

  int FHexHeight = 0;
  int FFullHexHeight = 0;
  THexPoints FHexPts{};
  TPoint FHexMidPt{};
  THexPoints FHexMidPts{};
  THexPoints FHex3rdPtsL{};
  THexPoints FHex3rdPtsR{};
  THexPoints FHexQtrPtsL{};
  THexPoints FHexQtrPtsR{};
  THexPoints FHex5thPtsL{};
  THexPoints FHex5thPtsR{};

  int FZoomWidth = 0;
  int FZoomWidth2 = 0;
  int FZoomHeight = 0;
  THexPoints FZoomCorners{};  // zoomed corners of a box at the client origin
  TPoint FHexStart{};
};

}  // namespace veltrana
