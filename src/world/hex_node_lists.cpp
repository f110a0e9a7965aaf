/*
 * Keeps the packed hex keys of a record list in list order, beside a table over the map grid that
 * holds each hex's first position plus one. A hex on the grid is looked up in the table, one off
 * it by scanning the keys. Insert and Erase change the keys first and then correct the table
 * entries of the records that moved, so the owning list must make the same change at the same
 * position in its own items.
 */
#include "world/hex_node_lists.h"

#include "world/hex_grid.h"

namespace veltrana {

namespace {

// Column 5, row 2 gives 0x00020005: the row in the high half makes keys order by row first.
std::uint32_t KeyOf(std::uint16_t X, std::uint16_t Y) {
  return static_cast<std::uint32_t>(X) | (static_cast<std::uint32_t>(Y) << 16);
}

}  // namespace

bool THexKeyIndex::OnGrid(std::uint16_t X, std::uint16_t Y) {
  return X < kMapColumns && Y < kMapRows;
}

std::size_t THexKeyIndex::Cell(std::uint16_t X, std::uint16_t Y) {
  return static_cast<std::size_t>(Y) * kMapColumns + X;
}

std::int32_t THexKeyIndex::Scan(std::int32_t From, std::uint32_t Key) const {
  for (std::int32_t i = From; i < Count(); ++i) {
    if (FKeys[static_cast<std::size_t>(i)] == Key) return i;
  }
  return -1;
}

std::int32_t THexKeyIndex::Find(std::uint16_t X, std::uint16_t Y) const {
  if (!OnGrid(X, Y)) return Scan(0, KeyOf(X, Y));
  if (FFirst.empty()) return -1;
  // Entries are one-based: 7 means position 6, and 0 becomes the -1 of a hex without a record.
  return FFirst[Cell(X, Y)] - 1;
}

std::int32_t THexKeyIndex::SortedPlace(std::uint16_t X, std::uint16_t Y) const {
  if (OnGrid(X, Y)) {
    const std::int32_t first = Find(X, Y);
    if (first >= 0) return first;
  }
  // The comparison is signed, as in SetSorted: a row of 65535 makes the key negative and sorts
  // before row 0.
  const std::int32_t key = PackedOf(X, Y);
  const auto at = std::lower_bound(FKeys.begin(), FKeys.end(), key,
                                   [](std::uint32_t stored, std::int32_t wanted) {
                                     return static_cast<std::int32_t>(stored) < wanted;
                                   });
  return static_cast<std::int32_t>(at - FKeys.begin());
}

void THexKeyIndex::Insert(std::int32_t Index, std::uint16_t X, std::uint16_t Y) {
  FKeys.insert(FKeys.begin() + Index, KeyOf(X, Y));
  if (FFirst.empty()) FFirst.assign(static_cast<std::size_t>(kMapColumns) * kMapRows, 0);
  // The records behind it moved up by one: from the back, so that of two
  // records of one hex only the first one's entry is moved.
  for (std::int32_t i = Count() - 1; i > Index; --i) {
    const std::uint32_t key = FKeys[static_cast<std::size_t>(i)];
    const auto x = static_cast<std::uint16_t>(key & 0xFFFFu);
    const auto y = static_cast<std::uint16_t>(key >> 16);
    if (!OnGrid(x, y)) continue;
    std::int32_t& first = FFirst[Cell(x, y)];
    // This record stood at i - 1, so its entry was i. With records of one hex at old positions 3
    // and 4 the entry is 4: i = 5 leaves it, i = 4 makes it 5. Going forwards, i = 5 would raise
    // it again to 6.
    if (first == i) first = i + 1;
  }
  if (!OnGrid(X, Y)) return;
  std::int32_t& first = FFirst[Cell(X, Y)];
  if (first == 0 || first > Index + 1) first = Index + 1;
}

void THexKeyIndex::Erase(std::int32_t Index) {
  const std::uint32_t gone = FKeys[static_cast<std::size_t>(Index)];
  FKeys.erase(FKeys.begin() + Index);
  for (std::int32_t i = Index; i < Count(); ++i) {
    const std::uint32_t key = FKeys[static_cast<std::size_t>(i)];
    const auto x = static_cast<std::uint16_t>(key & 0xFFFFu);
    const auto y = static_cast<std::uint16_t>(key >> 16);
    if (!OnGrid(x, y)) continue;
    std::int32_t& first = FFirst[Cell(x, y)];
    // The record now at i stood at i + 1, entry i + 2.
    if (first == i + 2) first = i + 1;
  }
  const auto x = static_cast<std::uint16_t>(gone & 0xFFFFu);
  const auto y = static_cast<std::uint16_t>(gone >> 16);
  if (!OnGrid(x, y)) return;
  std::int32_t& first = FFirst[Cell(x, y)];
  // The erased record was its hex's first: the next of that hex, if any.
  if (first == Index + 1) first = Scan(Index, gone) + 1;
}

THexKeyIndex& THexKeyIndex::operator=(const THexKeyIndex& Other) {
  // Without this test Clear would empty the source as well.
  if (this == &Other) return *this;
  if (FFirst.empty() || Other.FFirst.empty()) {
    FKeys = Other.FKeys;
    FFirst = Other.FFirst;
    return *this;
  }
  // Only the hexes with a record have an entry: this index's are emptied,
  // the other's copied.
  Clear();
  FKeys = Other.FKeys;
  for (const std::uint32_t key : FKeys) {
    const auto x = static_cast<std::uint16_t>(key & 0xFFFFu);
    const auto y = static_cast<std::uint16_t>(key >> 16);
    if (OnGrid(x, y)) FFirst[Cell(x, y)] = Other.FFirst[Cell(x, y)];
  }
  return *this;
}

void THexKeyIndex::Clear() {
  // Walking the keys instead of the table makes the cost follow the number of records; the keys go
  // last because they name the cells to reset.
  for (const std::uint32_t key : FKeys) {
    const auto x = static_cast<std::uint16_t>(key & 0xFFFFu);
    const auto y = static_cast<std::uint16_t>(key >> 16);
    if (OnGrid(x, y)) FFirst[Cell(x, y)] = 0;
  }
  FKeys.clear();
}

}  // namespace veltrana
