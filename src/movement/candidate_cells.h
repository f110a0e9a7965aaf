#pragma once
// The candidate sources of a unit search placed in cells of the map, so that
// a search with a short range visits only the candidates near its start. A
// query answers the positions in the candidate list, in list order, of every
// candidate that the cheap distance bound (HexDistanceAtLeast) may put
// within the range, and of every one it cannot place (off the map's columns
// or rows, or without a known hex): the caller applies its own tests to
// them in that order, as a walk of the whole list would, and those it is not
// given it would have passed over.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "tables/small_point.h"
#include "world/hex_grid.h"

namespace veltrana {

class TCandidateCells {
 public:
  static constexpr int kCellSize = 8;
  static constexpr int kCellColumns = (kMapColumns + kCellSize - 1) / kCellSize;
  static constexpr int kCellRows = (kMapRows + kCellSize - 1) / kCellSize;

  // Hexes[i] is the hex of the candidate at position i; kNoHex where the
  // search reads it from the source itself.
  void Build(const std::vector<TSmallPoint>& Hexes) {
    // The cells in one list, each cell's positions in list order: counted,
    // then placed.
    FStarts.assign(kCells + 1, 0);
    FAlways.clear();
    FBuilt = true;
    for (const TSmallPoint hex : Hexes) {
      if (hex != kNoHex && OnMap(hex)) ++FStarts[CellOfHex(hex) + 1];
    }
    for (std::size_t cell = 0; cell < kCells; ++cell) FStarts[cell + 1] += FStarts[cell];
    FPositions.resize(static_cast<std::size_t>(FStarts[kCells]));
    // FStarts[cell] runs to the cell's end while it is filled, then moves
    // back to its start.
    for (std::size_t i = 0; i < Hexes.size(); ++i) {
      const TSmallPoint hex = Hexes[i];
      const auto position = static_cast<std::int32_t>(i);
      if (hex == kNoHex || !OnMap(hex)) {
        FAlways.push_back(position);
        continue;
      }
      FPositions[static_cast<std::size_t>(FStarts[CellOfHex(hex)]++)] = position;
    }
    for (std::size_t cell = kCells; cell > 0; --cell) FStarts[cell] = FStarts[cell - 1];
    FStarts[0] = 0;
  }

  bool Built() const { return FBuilt; }

  // The positions of the candidates that may be within Range of Start, in
  // list order, into Out. False (Out untouched) when Start is off the map,
  // where the bound places nothing: the caller walks the whole list.
  bool Near(TSmallPoint Start, std::int32_t Range, std::vector<std::int32_t>& Out) const {
    if (!FBuilt || !OnMap(Start) || Range < 0) return false;
    Out = FAlways;
    const int rowFirst = std::max(0, Start.y - Range) / kCellSize;
    const int rowLast = std::min(kMapRows - 1, Start.y + Range) / kCellSize;
    // The columns wrap: a range that spans the map (or all of it but less
    // than a cell) takes every cell column.
    int columnFirst = 0;
    int columnCount = kCellColumns;
    if (2 * Range + 1 + kCellSize < kMapColumns) {
      columnFirst = WrapColumn(Start.x - Range) / kCellSize;
      const int columnLast = WrapColumn(Start.x + Range) / kCellSize;
      columnCount = (columnLast - columnFirst + kCellColumns) % kCellColumns + 1;
    }
    for (int r = rowFirst; r <= rowLast; ++r) {
      for (int k = 0; k < columnCount; ++k) {
        const std::size_t cell = CellOf((columnFirst + k) % kCellColumns, r);
        Out.insert(Out.end(), FPositions.begin() + FStarts[cell],
                   FPositions.begin() + FStarts[cell + 1]);
      }
    }
    std::sort(Out.begin(), Out.end());
    return true;
  }

 private:
  static bool OnMap(TSmallPoint Hex) {
    return Hex.x >= 0 && Hex.x < kMapColumns && Hex.y >= 0 && Hex.y < kMapRows;
  }
  static std::size_t CellOf(int CellColumn, int CellRow) {
    return static_cast<std::size_t>(CellRow) * kCellColumns + static_cast<std::size_t>(CellColumn);
  }
  static std::size_t CellOfHex(TSmallPoint Hex) {
    return CellOf(Hex.x / kCellSize, Hex.y / kCellSize);
  }
  static constexpr std::size_t kCells = static_cast<std::size_t>(kCellColumns) * kCellRows;

  bool FBuilt = false;
  // The positions of cell c are FPositions[FStarts[c]] to before
  // FPositions[FStarts[c + 1]].
  std::vector<std::int32_t> FStarts;
  std::vector<std::int32_t> FPositions;
  std::vector<std::int32_t> FAlways;
};

}  // namespace veltrana
