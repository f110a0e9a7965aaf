/*
 * Keeps one record per hex in a sorted table, with the row and column packed into a single number
 * as the sort key. Adding, deleting and looking up all build a bare key record and search for it
 * first.
 */
#include "units/alternate_control.h"

namespace veltrana {

namespace {

std::uint32_t Key(const TAlternateControlRecord& r) {
  // Row 2, column 5 packs to 131077, just above row 1, column 65535 at 131071, so the row outranks
  // any column.
  return (static_cast<std::uint32_t>(r.Row) << 16) | r.Column;
}

TAlternateControlRecord KeyOf(std::int32_t C, std::int32_t R) {
  TAlternateControlRecord key;
  key.Column = static_cast<std::uint16_t>(C);
  key.Row = static_cast<std::uint16_t>(R);
  return key;
}

}  // namespace

std::int32_t TAlternateControlTable::Compare(const std::byte* Item1, const std::byte* Item2) const {
  const std::uint32_t a = Key(ItemOf(Item1));
  const std::uint32_t b = Key(ItemOf(Item2));
  return a < b ? -1 : (a > b ? 1 : 0);
}

void TAlternateControlTable::Add(std::uint16_t Column, std::uint16_t Row, std::uint8_t Country,
                                 TAlternateYears Years) {
  TAlternateControlRecord record = KeyOf(Column, Row);
  record.Country = Country;
  record.Years = Years;
  std::int32_t index;
  if (Search(record, index)) {
    // Overwriting in place keeps the order, as country and years are no part of the key.
    TAlternateControlRecord& stored = GetItemData(index);
    stored.Country = Country;
    stored.Years = Years;
    return;
  }
  TRecordTable::Add(record);
}

void TAlternateControlTable::Delete(std::int32_t C, std::int32_t R) {
  std::int32_t index;
  if (Search(KeyOf(C, R), index)) TRecordTable::Delete(index);
}

TAlternateControlRecord TAlternateControlTable::GetItem(std::int32_t C, std::int32_t R) const {
  std::int32_t index;
  if (Search(KeyOf(C, R), index)) return GetItemData(index);
  return KeyOf(C, R);
}

}  // namespace veltrana
