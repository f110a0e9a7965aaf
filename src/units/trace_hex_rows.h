#pragma once
// The hexes that the resource and rebase traces mark, kept per map row and
// searched by hex; the rebase search's queue of hexes to look at.

#include <array>
#include <cstdint>
#include <memory>

#include "tables/record_table.h"
#include "tables/small_point.h"

namespace veltrana {

// The class of a hex for flying over it and landing in it.
enum class TRebaseValue : std::uint8_t {
  rbtUnknown,
  rbtGood,
  rbtAllSea,
  rbtEnemy,
  rbtCannotFlyOver,
};

struct TRebaseTraceHex {
  TSmallPoint Location;
  TRebaseValue RBValue = TRebaseValue::rbtUnknown;
  std::uint8_t ShortestDist = 0;  // hexes flown to reach it
  std::uint8_t SafeDist = 255;    // the same along a safe path; 255 for none
};

// The resource routing's marks of a hex; the last three blocks are its own.
struct TResourceTraceHex {
  TSmallPoint Location;
  bool Overseas = false;
  bool Straits = false;
  bool Used = false;
  std::array<std::uint8_t, 9> Invalid_TraceHex{};
  std::array<std::uint8_t, 9> HEnemy{};
  std::array<std::uint8_t, 129> HBad{};
};

// One map row's hexes, sorted by column.
template <class T>
class TTraceHexRow : public TRecordTable<T> {
 public:
  TTraceHexRow() { this->SetSorted(true); }
  std::int32_t Compare(const std::byte* Item1, const std::byte* Item2) const override {
    return this->ItemOf(Item1).Location.x - this->ItemOf(Item2).Location.x;
  }
  // The first record of the column in table order; null when none.
  T* Search(std::int32_t Col) {
    T key{};
    key.Location.x = static_cast<std::int16_t>(Col);
    std::int32_t index;
    return this->SearchFirst(key, index) ? &this->GetItemData(index) : nullptr;
  }
  using TRecordTable<T>::Search;
};

using TResourceTraceHexRow = TTraceHexRow<TResourceTraceHex>;
using TRebaseTraceHexRow = TTraceHexRow<TRebaseTraceHex>;

// A row table per map row.
template <class T>
class TArrayOfTraceHexRows {
 public:
  static constexpr std::int32_t kRows = 195;

  TArrayOfTraceHexRows() {
    for (auto& row : RowSets) row = std::make_unique<TTraceHexRow<T>>();
  }
  std::int32_t Add(const T& RT) {
    return RowSets[static_cast<std::size_t>(RT.Location.y)]->Add(RT);
  }
  void Clear() {
    for (auto& row : RowSets) row->Clear();
  }
  // The record of the hex; null when there is none or the row is off the map.
  T* Search(TSmallPoint SLocation) {
    if (SLocation.y < 0 || SLocation.y >= kRows) return nullptr;
    return RowSets[static_cast<std::size_t>(SLocation.y)]->Search(SLocation.x);
  }

  std::array<std::unique_ptr<TTraceHexRow<T>>, kRows> RowSets;
};

using TArrayOfRTHexRows = TArrayOfTraceHexRows<TResourceTraceHex>;
using TArrayOfRBTHexRows = TArrayOfTraceHexRows<TRebaseTraceHex>;

// The rebase search's queue, in insertion order.
class TRebaseTraceHexList : public TRecordTable<TRebaseTraceHex> {
 public:
  // The first record of the hex; null when none.
  TRebaseTraceHex* Search(TSmallPoint ColRow);
  using TRecordTable::Search;
};

}  // namespace veltrana
