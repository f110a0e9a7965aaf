#pragma once
// Hexes that start a game under another country's control in some years, as
// the map data give them; the game set-up reads them.

#include <cstdint>

#include "tables/record_table.h"

namespace veltrana {

// Bit i for the year 1936 + i.
using TAlternateYears = std::uint16_t;

struct TAlternateControlRecord {
  std::uint16_t Column = 0;
  std::uint16_t Row = 0;
  std::uint8_t Country = 255;
  std::uint8_t Filler = 0;
  TAlternateYears Years = 0;
};

// Sorted by row, then column; one record per hex.
class TAlternateControlTable : public TRecordTable<TAlternateControlRecord> {
 public:
  TAlternateControlTable() { SetSorted(true); }
  std::int32_t Compare(const std::byte* Item1, const std::byte* Item2) const override;

  // A new record for the hex, or new country and years for its record.
  void Add(std::uint16_t Column, std::uint16_t Row, std::uint8_t Country, TAlternateYears Years);
  void Delete(std::int32_t C, std::int32_t R);
  // The hex's record; without one, the hex with country 255.
  TAlternateControlRecord GetItem(std::int32_t C, std::int32_t R) const;
  using TRecordTable::GetItem;
};

}  // namespace veltrana
