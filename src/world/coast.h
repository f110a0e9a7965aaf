#pragma once
// The coastal hexes of the map, row by row, each with the sea areas it touches.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "tables/record_table.h"
#include "tables/small_point.h"

namespace veltrana {

class TSeaAreaTable;

using TCoastalAdjacentArray = std::array<std::uint8_t, 3>;

struct TCoastalData {
  std::int16_t Column = 0;
  std::int16_t Row = 0;
  std::uint8_t AdjacentTotal = 0;    // 0..3
  TCoastalAdjacentArray Adjacent{};  // sea-area ids; entries from AdjacentTotal on are 0
};

using PCoastalData = TCoastalData*;

// The coastal hexes of one row, by rising column; a second record of a column
// stands before the first.
class TCoastalHexRow : public TRecordTable<TCoastalData> {
 public:
  TCoastalHexRow() { SetSorted(true); }
  std::int32_t Compare(const std::byte* Item1, const std::byte* Item2) const override;

  std::int32_t Add(const TCoastalData& CD) { return TRecordTable::Add(CD); }
  // The first record of the column, in index order; null when none.
  PCoastalData Search(std::int32_t Col);
};

class TArrayOfCHexRows {
 public:
  static constexpr int kRows = 195;

  TArrayOfCHexRows();

  // The row of every hex passed must be 0..194.
  void Add(const TCoastalData& CD);
  // Removes the first record of the hex; nothing when none.
  void Delete(const TCoastalData& CD);
  PCoastalData Search(TSmallPoint SLocation);
  PCoastalData Find(const TCoastalData& CD) { return Search({CD.Column, CD.Row}); }
  void Clear();
  // Every record, rows 0 to 194 and each by column; changes made through the
  // pointer stay in the table.
  void ForEach(const std::function<void(PCoastalData)>& Proc);
  void ForEach(const std::function<void(const TCoastalData&)>& Proc) const;
  // Sorts the record's sea areas by name, case not counting.
  static void SortAdjacent(TCoastalData& C, const TSeaAreaTable& SeaAreas);

  TCoastalHexRow& RowSet(int Row) { return *RowSets[static_cast<std::size_t>(Row)]; }

 private:
  std::array<std::unique_ptr<TCoastalHexRow>, kRows> RowSets;
};

}  // namespace veltrana
