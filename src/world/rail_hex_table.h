#pragma once
// The hexes with rail, each linked to its rail neighbours, so that rail
// movement and rail supply search a small graph instead of the grid. The
// records also carry the working fields of those searches.

#include <array>
#include <cstdint>

#include "countries/country_types.h"
#include "tables/pointer_table.h"
#include "world/hex_grid.h"

namespace veltrana {

// A set of hexsides 0..5, bit i for hexside i.
using THexsideRangeSet = std::uint8_t;

class TRailHexData {
 public:
  TRailHexData(std::int16_t Column, std::int16_t Row) : RColumn(Column), RRow(Row) {}
  virtual ~TRailHexData() = default;

  std::int16_t RColumn;
  std::int16_t RRow;
  // The rail hex across each hexside, null for none.
  std::array<TRailHexData*, 6> RAdjacent{};
  TSides RControl = TSides::sdNone;
  bool REnemyZOC = false;
  TRailHexData* RPrevious = nullptr;
  THexsideRange RPreviousHexside = 0;
  std::uint16_t RHexCount = 0;
  bool RChecked = false;
  bool RInclude = false;
  bool RHostile = false;
  THexsideRangeSet RStraits = 0;  // links of RAdjacent that cross straits
  std::array<std::uint8_t, 2> RStraitsUsed{};
};

// Sorted by row, then column: map order.
class TRailHexTable : public TObjectTable<TRailHexData> {
 public:
  TRailHexTable();
  std::int32_t Compare(const std::byte* Item1, const std::byte* Item2) const override;

  // Null for a hex without rail.
  TRailHexData* Search(std::int32_t Column, std::int32_t Row) const;
  using TObjectTable::Search;
  void ClearChecked();
  void ClearStraits();
};

}  // namespace veltrana
