#pragma once
// The per-hex nodes that the movement searches of air, land and naval units
// keep: one record per hex reached, sorted by hex (or, once switched, in the
// order added). The searches fill and read them in place; these lists only
// keep them.
//
// A search asks for a hex's record every time it looks at a neighbour, so a
// list finds a hex through an index over the map instead of scanning: the
// answer is the one a scan from the front gives (the first record of the
// hex), at the cost of a cell per map hex, made on the first record. The
// index follows every change made through the list; X and Y of a stored
// record are its key and are never changed in place.

#include <algorithm>
#include <cstdint>
#include <vector>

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
  std::uint16_t HexCount = 0;  // hexes entered from the pick-up point
  std::uint8_t MP = 0;         // least movement points a unit spent
  std::uint8_t HighMP = 0;     // most
  bool In_Enemy_ZOC = false;
  bool Disrupted = false;
  bool Valid = false;
  TSmallPoint Last;  // the previous and next hex of the path
  TSmallPoint Next;
  bool Overran = false;
  bool MovedOffRail = false;
  // Of each unit of the moving stack, in stack order: as many as the stack
  // has units, however many that is.
  std::vector<std::uint8_t> UnitMP;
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

// The keys of a list in its order and, per map hex, where its first record
// stands. Hexes off the map (a column of -1 kept as 65535) are found by a scan.
class THexKeyIndex {
 public:
  THexKeyIndex() = default;
  THexKeyIndex(const THexKeyIndex&) = default;
  THexKeyIndex(THexKeyIndex&&) = default;
  THexKeyIndex& operator=(THexKeyIndex&&) = default;
  // Keeps the storage: only the hexes of the two indexes' records are
  // written.
  THexKeyIndex& operator=(const THexKeyIndex& Other);

  std::int32_t Count() const { return static_cast<std::int32_t>(FKeys.size()); }
  // Where the first record of the hex stands, -1 when none.
  std::int32_t Find(std::uint16_t X, std::uint16_t Y) const;
  // Where a sorted list places a record of the hex: before its equals.
  std::int32_t SortedPlace(std::uint16_t X, std::uint16_t Y) const;
  void Insert(std::int32_t Index, std::uint16_t X, std::uint16_t Y);
  void Erase(std::int32_t Index);
  // Keeps the storage: emptying allocates nothing.
  void Clear();

  // The order of a list: by the packed hex read as a signed number, that is
  // by row and then by column.
  static std::int32_t PackedOf(std::uint16_t X, std::uint16_t Y) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(X) |
                                     (static_cast<std::uint32_t>(Y) << 16));
  }

 private:
  static bool OnGrid(std::uint16_t X, std::uint16_t Y);
  static std::size_t Cell(std::uint16_t X, std::uint16_t Y);
  std::int32_t Scan(std::int32_t From, std::uint32_t Key) const;

  std::vector<std::uint32_t> FKeys;
  // Per map hex: its first record's index + 1, 0 for none.
  std::vector<std::int32_t> FFirst;
};

template <class TRecord>
class THexRecordList {
 public:
  std::int32_t Count() const { return static_cast<std::int32_t>(FItems.size()); }
  bool Empty() const { return FItems.empty(); }
  bool Sorted() const { return FSorted; }
  // Switching sorting on sorts what is there, equal hexes keeping their order.
  void SetSorted(bool Value);

  // Places the record (a sorted list by its hex) and answers where.
  std::int32_t Add(const TRecord& Record);
  void Delete(std::int32_t Index);
  void Clear() {
    FIndex.Clear();
    FItems.clear();
  }

  // A copy of the record at Index.
  TRecord GetItem(std::int32_t Index) const { return FItems.at(static_cast<std::size_t>(Index)); }
  // The stored record, for the searches to change in place (not its X and Y).
  TRecord& GetItemData(std::int32_t Index) { return FItems.at(static_cast<std::size_t>(Index)); }
  const TRecord& GetItemData(std::int32_t Index) const {
    return FItems.at(static_cast<std::size_t>(Index));
  }

  // The first record of the hex: found, a copy of it and its index; Index is
  // -1 and Record untouched when the hex has none.
  bool Search(std::int32_t Column, std::int32_t Row, std::int32_t& Index, TRecord& Record) const {
    Index = IndexOfHex(Column, Row);
    if (Index < 0) return false;
    Record = FItems[static_cast<std::size_t>(Index)];
    return true;
  }
  // The same, answering the record in the list (null when absent).
  bool SearchForData(std::int32_t Column, std::int32_t Row, std::int32_t& Index,
                     TRecord*& RecordAddress) {
    Index = IndexOfHex(Column, Row);
    RecordAddress = Index < 0 ? nullptr : &FItems[static_cast<std::size_t>(Index)];
    return RecordAddress != nullptr;
  }
  bool SearchHex(TSmallPoint Hex, std::int32_t& Index, TRecord& Record) const {
    return Search(Hex.x, Hex.y, Index, Record);
  }
  // Whether the hex has a record, without a copy.
  bool Contains(std::int32_t Column, std::int32_t Row) const {
    return IndexOfHex(Column, Row) >= 0;
  }

 private:
  // A record's X and Y are 16-bit: a column of -1 is stored, and found, as
  // 65535.
  std::int32_t IndexOfHex(std::int32_t Column, std::int32_t Row) const {
    return FIndex.Find(static_cast<std::uint16_t>(Column), static_cast<std::uint16_t>(Row));
  }

  std::vector<TRecord> FItems;
  THexKeyIndex FIndex;
  bool FSorted = true;
};

template <class TRecord>
std::int32_t THexRecordList<TRecord>::Add(const TRecord& Record) {
  const std::int32_t at = FSorted ? FIndex.SortedPlace(Record.X, Record.Y) : Count();
  FItems.insert(FItems.begin() + at, Record);
  FIndex.Insert(at, Record.X, Record.Y);
  return at;
}

template <class TRecord>
void THexRecordList<TRecord>::Delete(std::int32_t Index) {
  if (Index < 0 || Index >= Count()) return;
  FItems.erase(FItems.begin() + Index);
  FIndex.Erase(Index);
}

template <class TRecord>
void THexRecordList<TRecord>::SetSorted(bool Value) {
  if (Value == FSorted) return;
  FSorted = Value;
  if (!Value) return;
  std::stable_sort(FItems.begin(), FItems.end(), [](const TRecord& a, const TRecord& b) {
    return THexKeyIndex::PackedOf(a.X, a.Y) < THexKeyIndex::PackedOf(b.X, b.Y);
  });
  FIndex.Clear();
  for (std::int32_t i = 0; i < Count(); ++i) {
    FIndex.Insert(i, FItems[static_cast<std::size_t>(i)].X, FItems[static_cast<std::size_t>(i)].Y);
  }
}

class TAirHexRecordList : public THexRecordList<TAirHexRecord> {};
class TLandHexRecordList : public THexRecordList<TLandHexRecord> {};
class TNavalHexRecordList : public THexRecordList<TNavalHexRecord> {};

}  // namespace veltrana
