#pragma once
// Tables of the small values the game keeps in lists: Booleans, bytes (country
// and sea-area numbers), words (unit numbers, indices), 32-bit integers and
// packed hexes. Each fixes its item size and supplies the Compare that sorting
// and binary search use; values go in and out by value.

#include <cstdint>

#include "tables/record_table.h"
#include "tables/small_point.h"

namespace veltrana {

// One byte per item, 0 or 1.
class TBooleanTable : public TDataTable {
 public:
  TBooleanTable() : TDataTable(1) {}

  std::int32_t Compare(const std::byte* Item1, const std::byte* Item2) const override;

  std::int32_t Add(bool Value);
  bool GetItem(std::int32_t Index) const;
  void SetItem(std::int32_t Index, bool Value);
};

class TByteTable : public TRecordTable<std::uint8_t> {
 public:
  std::int32_t Compare(const std::byte* Item1, const std::byte* Item2) const override;
};

class TSortedByteTable : public TByteTable {
 public:
  TSortedByteTable() { SetSorted(true); }
};

class TWordTable : public TRecordTable<std::uint16_t> {
 public:
  std::int32_t Compare(const std::byte* Item1, const std::byte* Item2) const override;
};

class TLongintTable : public TRecordTable<std::int32_t> {
 public:
  std::int32_t Compare(const std::byte* Item1, const std::byte* Item2) const override;
};

// Ordered by the packed value read as signed: by row, then by column.
class TSmallPointTable : public TRecordTable<TSmallPoint> {
 public:
  std::int32_t Compare(const std::byte* Item1, const std::byte* Item2) const override;

  using TRecordTable<TSmallPoint>::Add;
  // Packs the low 16 bits of Column and Row.
  std::int32_t Add(std::int32_t Column, std::int32_t Row);
};

class TSortedSmallPointTable : public TSmallPointTable {
 public:
  TSortedSmallPointTable() { SetSorted(true); }
};

}  // namespace veltrana
