/*
 * Keeps the coastal hexes in one table per map row, sorted by column, so a lookup picks the table
 * by row number and then searches its columns. Two records of one hex may stand side by side;
 * lookup and removal both take the lower index. Putting a record's sea areas in name order is a
 * separate step that leaves the order of the records alone.
 */
#include "world/coast.h"

#include <utility>

#include <string>

#include "world/sea_area.h"

namespace veltrana {

std::int32_t TCoastalHexRow::Compare(const std::byte* Item1, const std::byte* Item2) const {
  return std::int32_t{ItemOf(Item1).Column} - ItemOf(Item2).Column;
}

PCoastalData TCoastalHexRow::Search(std::int32_t Col) {
  // The row stays ordered by column: the first record of the column is the
  // lowest index whose column is not below it.
  std::int32_t low = 0;
  // The range runs from low up to but not including high. Columns 4, 7, 7, 9 searched for 7 narrow
  // it to 0-2, 0-1, then 1-1, giving index 1; a column above the last ends at Count().
  std::int32_t high = Count();
  while (low < high) {
    const std::int32_t middle = low + (high - low) / 2;
    if (GetItemData(middle).Column < Col) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  if (low < Count() && GetItemData(low).Column == Col) return &GetItemData(low);
  return nullptr;
}

TArrayOfCHexRows::TArrayOfCHexRows() {
  for (auto& row : RowSets) row = std::make_unique<TCoastalHexRow>();
}

void TArrayOfCHexRows::Add(const TCoastalData& CD) {
  RowSet(CD.Row).Add(CD);
}

void TArrayOfCHexRows::Delete(const TCoastalData& CD) {
  TCoastalHexRow& row = RowSet(CD.Row);
  for (std::int32_t i = 0; i < row.Count(); ++i) {
    if (row.GetItemData(i).Column == CD.Column) {
      row.TBaseTable::Delete(i);
      return;
    }
  }
}

PCoastalData TArrayOfCHexRows::Search(TSmallPoint SLocation) {
  return RowSet(SLocation.y).Search(SLocation.x);
}

void TArrayOfCHexRows::Clear() {
  for (auto& row : RowSets) row->Clear();
}

// Proc must not change Column, which would break the order Search relies on, nor delete records,
// which would make the loop skip the next one.
void TArrayOfCHexRows::ForEach(const std::function<void(PCoastalData)>& Proc) {
  for (auto& row : RowSets) {
    for (std::int32_t i = 0; i < row->Count(); ++i) Proc(&row->GetItemData(i));
  }
}

void TArrayOfCHexRows::ForEach(const std::function<void(const TCoastalData&)>& Proc) const {
  for (const auto& row : RowSets) {
    for (std::int32_t i = 0; i < row->Count(); ++i) Proc(std::as_const(*row).GetItemData(i));
  }
}

namespace {

// Byte-wise, with ASCII letters folded to lower case: the same on every
// computer, whatever its locale.
int CompareTextNoCase(const std::string& a, const std::string& b) {
  const auto fold = [](unsigned char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c - 'A' + 'a') : c;
  };
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const int d = fold(static_cast<unsigned char>(a[i])) - fold(static_cast<unsigned char>(b[i]));
    if (d != 0) return d;
  }
  // When one name begins the other, the shorter sorts first.
  return static_cast<int>(a.size()) - static_cast<int>(b.size());
}

}  // namespace

void TArrayOfCHexRows::SortAdjacent(TCoastalData& C, const TSeaAreaTable& SeaAreas) {
  const auto name = [&](std::uint8_t id) {
    return id < SeaAreas.Count() ? SeaAreas.GetItem(id)->Name() : std::string();
  };
  const int total = std::min<int>(C.AdjacentTotal, 3);
  // Insertion sort; the strict test leaves equal names in their order.
  for (int i = 1; i < total; ++i) {
    for (int j = i; j > 0 && CompareTextNoCase(name(C.Adjacent[j - 1]), name(C.Adjacent[j])) > 0;
         --j) {
      std::swap(C.Adjacent[j - 1], C.Adjacent[j]);
    }
  }
}

}  // namespace veltrana
