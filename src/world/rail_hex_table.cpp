/*
 * Keeps the rail hexes in map order so that one is found by its coordinates, and resets the
 * working fields that rail searches use in the records.
 */
#include "world/rail_hex_table.h"

namespace veltrana {

TRailHexTable::TRailHexTable() {
  SetBlockSize(64);
  SetSorted(true);
}

// Both coordinates are 16-bit, so the differences are taken in int and cannot overflow. Row 3,
// column 9 sorts before row 4, column 1.
std::int32_t TRailHexTable::Compare(const std::byte* Item1, const std::byte* Item2) const {
  const TRailHexData* a = ObjectOf(Item1);
  const TRailHexData* b = ObjectOf(Item2);
  if (a->RRow != b->RRow) return a->RRow - b->RRow;
  return a->RColumn - b->RColumn;
}

TRailHexData* TRailHexTable::Search(std::int32_t Column, std::int32_t Row) const {
  // A key of its own per search, so that searches may nest.
  TRailHexData key(static_cast<std::int16_t>(Column), static_cast<std::int16_t>(Row));
  std::int32_t index;
  if (!TObjectTable::Search(&key, index)) return nullptr;
  return GetItem(index);
}

void TRailHexTable::ClearChecked() {
  for (std::int32_t i = 0; i < Count(); ++i) {
    if (GetDeleted(i)) continue;
    TRailHexData* r = GetItem(i);
    r->RChecked = false;
    r->RInclude = false;
  }
}

void TRailHexTable::ClearStraits() {
  for (std::int32_t i = 0; i < Count(); ++i) {
    if (!GetDeleted(i)) GetItem(i)->RStraitsUsed = {};
  }
}

}  // namespace veltrana
