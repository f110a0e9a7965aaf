#pragma once
// The per-hex nodes that the movement searches of air, land and naval units
// keep: one record per hex reached, sorted by hex. The searches fill and read
// them in place; these lists only keep them.

#include <array>
#include <cstdint>

#include "tables/record_table.h"
#include "tables/small_point.h"
#include "units/unit_location.h"

namespace veltrana {

struct TAirHexRecord {
  std::uint16_t X = 0;  // column
  std::uint16_t Y = 0;  // row
  TUnitLocationFull HexFull;
  std::uint8_t MP = 0;       // movement points spent to reach the hex
  std::uint8_t AvoidMP = 0;  // the same on a path that avoids interception
};

struct TLandHexRecord {
  std::uint16_t X = 0;
  std::uint16_t Y = 0;
  TUnitLocationFull HexFull;
  std::uint16_t HexCount = 0;  // hexes on the path
  std::uint8_t MP = 0;
  std::uint8_t HighMP = 0;
  bool In_Enemy_ZOC = false;
  bool Disrupted = false;
  bool Valid = false;
  TSmallPoint Last;  // the previous and next hex of the path
  TSmallPoint Next;
  bool Overran = false;
  bool MovedOffRail = false;
  std::array<std::uint8_t, 3> UnitMP{};  // of each unit of the moving stack
};

struct TNavalHexRecord {
  std::uint16_t X = 0;
  std::uint16_t Y = 0;
  TUnitLocationFull HexFull;
  std::uint8_t DirectMP = 0;
  std::uint16_t DirectRange = 0;
  TSmallPoint DirectLast;
  std::uint8_t AvoidMP = 0;
  std::uint16_t AvoidRange = 0;
  TSmallPoint AvoidLast;
  bool In_Enemy_ZOC = false;
  bool ValidMove = false;
  bool PortFound = false;
  bool MustStopHere = false;
  bool NeedsExpansion = false;
};

// Sorted by hex (row, then column), as the packed X and Y.
template <class TRecord>
class THexRecordList : public TRecordTable<TRecord> {
  using Table = TRecordTable<TRecord>;

 public:
  THexRecordList() {
    this->SetBlockSize(64);
    this->SetSorted(true);
  }

  std::int32_t Compare(const std::byte* Item1, const std::byte* Item2) const override {
    const std::int32_t a = PackedOf(Table::ItemOf(Item1));
    const std::int32_t b = PackedOf(Table::ItemOf(Item2));
    return a < b ? -1 : (a > b ? 1 : 0);
  }

  // A scan from the front; Index is -1 when the hex has no record.
  bool Search(std::int32_t Column, std::int32_t Row, std::int32_t& Index, TRecord& Record) const {
    Index = IndexOfHex(Column, Row);
    if (Index < 0) return false;
    Record = Table::GetItem(Index);
    return true;
  }
  // The same, answering the record in the list (null when absent).
  bool SearchForData(std::int32_t Column, std::int32_t Row, std::int32_t& Index,
                     TRecord*& RecordAddress) {
    Index = IndexOfHex(Column, Row);
    RecordAddress = Index < 0 ? nullptr : &Table::GetItemData(Index);
    return RecordAddress != nullptr;
  }
  bool SearchHex(TSmallPoint Hex, std::int32_t& Index, TRecord& Record) const {
    return Search(Hex.x, Hex.y, Index, Record);
  }
  using Table::Search;

 private:
  static std::int32_t PackedOf(const TRecord& Record) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(Record.X) |
                                     (static_cast<std::uint32_t>(Record.Y) << 16));
  }
  std::int32_t IndexOfHex(std::int32_t Column, std::int32_t Row) const {
    for (std::int32_t i = 0; i < this->Count(); ++i) {
      const TRecord& record = Table::GetItemData(i);
      if (record.X == Column && record.Y == Row) return i;
    }
    return -1;
  }
};

class TAirHexRecordList : public THexRecordList<TAirHexRecord> {};
class TLandHexRecordList : public THexRecordList<TLandHexRecord> {};
class TNavalHexRecordList : public THexRecordList<TNavalHexRecord> {};

}  // namespace veltrana
