/*
 * Fills and searches tables keyed by map hexes. THexList fills itself either by computing the rows
 * of a disc directly or by a recursive flood fill that asks a context about sea areas, neutrality
 * and destinations. TSavedPointsHexList changes only the order of such a list. The two record
 * tables compare nothing but the hex, so a key record with just its hex set finds the stored one.
 */
#include "world/hex_list.h"

#include "countries/governed_area.h"
#include "countries/major_country.h"
#include "world/hex_grid.h"
#include "world/map_queries.h"

namespace veltrana {

namespace {

TSmallPoint Hex(std::int32_t Column, std::int32_t Row) {
  return {static_cast<std::int16_t>(Column), static_cast<std::int16_t>(Row)};
}

std::int32_t Sign(std::int64_t value) {
  return value < 0 ? -1 : (value > 0 ? 1 : 0);
}

// Subtracts in 64 bits because the gap between two 32-bit values may not fit in 32; only the sign
// is returned.
std::int32_t PackedOrder(TSmallPoint a, TSmallPoint b) {
  return Sign(static_cast<std::int64_t>(static_cast<std::int32_t>(a.Packed())) -
              static_cast<std::int32_t>(b.Packed()));
}

}  // namespace

THexList::THexList() {
  SetBlockSize(64);
  SetSorted(true);
}

// The delegated constructor switches sorting on before the first hex is added.
THexList::THexList(std::span<const TSmallPoint> Hexes) : THexList() {
  AddHexes(Hexes);
}

void THexList::AddHexes(std::span<const TSmallPoint> Hexes) {
  for (const TSmallPoint hex : Hexes) AddHex(hex);
}

std::int32_t THexList::Insert(std::int32_t Index, std::int32_t Column, std::int32_t Row) {
  return Insert(Index, Hex(Column, Row));
}

bool THexList::Search(std::int32_t Column, std::int32_t Row) const {
  std::int32_t index;
  return SearchIndex(Column, Row, index);
}

bool THexList::SearchHexIndex(TSmallPoint Hex, std::int32_t& Index) const {
  return SearchIndex(Hex.x, Hex.y, Index);
}

// Compares coordinates instead of relying on the sort order, so it also works in a derived list
// with its own Compare. The cost grows with the length of the list.
bool THexList::SearchIndex(std::int32_t Column, std::int32_t Row, std::int32_t& Index) const {
  for (std::int32_t i = 0; i < Count(); ++i) {
    const TSmallPoint hex = GetItemData(i);
    if (hex.x == Column && hex.y == Row) {
      Index = i;
      return true;
    }
  }
  Index = -1;
  return false;
}

void THexList::DeleteHex(TSmallPoint Hex) {
  std::int32_t index;
  if (SearchHexIndex(Hex, index)) Delete(index);
}

void THexList::DeleteHex(std::int32_t Column, std::int32_t Row) {
  DeleteHex(Hex(Column, Row));
}

void THexList::ComputeDistance(TSmallPoint Start, std::int32_t Distance, bool IncludeStart) {
  Clear();
  if (Distance <= 0) {
    if (IncludeStart) AddHex(Start);
    return;
  }
  const std::int32_t c = Start.x;
  const std::int32_t r = Start.y;
  const std::int32_t d = Distance;
  const bool oddRow = (r & 1) != 0;
  // The start row lists the start hex itself; rows off the map are left out
  // rather than handed to callers that index the map with them.
  const auto addRow = [&](std::int32_t row, std::int32_t left, std::int32_t right) {
    if (row < 0 || row >= kMapRows) return;
    for (std::int32_t column = left; column <= right; ++column) Add(WrapColumn(column), row);
  };
  addRow(r, c - d, c + d);
  const auto addRowsAt = [&](std::int32_t k) {
    // Odd rows lie half a hex east, so the even neighbour rows reach further
    // east from an odd row and further west from an even one.
    const std::int32_t left = oddRow ? c - d + (k + 1) / 2 : c - d + k / 2;
    const std::int32_t right = oddRow ? c + d - k / 2 : c + d - (k + 1) / 2;
    return std::pair{left, right};
  };
  for (std::int32_t k = 1; k <= d; ++k) {
    const auto [left, right] = addRowsAt(k);
    addRow(r + k, left, right);
  }
  // The rows above take the same columns as those below, since the shift depends only on k and the
  // parity of the start row.
  for (std::int32_t k = 1; k <= d; ++k) {
    const auto [left, right] = addRowsAt(k);
    addRow(r - k, left, right);
  }
}

namespace {

// Depth-first search over list and steps, which run in parallel: both must start empty, and a hex
// inserted into the list needs its step count inserted at the same index.
struct TRangeSearch {
  THexList& list;
  TWordTable steps;  // entry i: the fewest steps found to list item i
  std::uint8_t checkingCountry;
  std::int32_t range;
  bool useFunction;
  TWithinRangeContext& context;

  bool Visit(TSmallPoint hex, std::int32_t s) {
    std::int32_t index;
    if (list.SearchHexIndex(hex, index)) {
      // Depth first, a hex may be reached by a detour before the short way is tried. Found at step
      // 4 and later at step 2, it is expanded again, because its neighbours now have two more
      // steps in hand. Stopping when the new path is no shorter also ends cycles.
      if (steps.GetItem(index) <= s) return false;
      steps.GetItemData(index) = static_cast<std::uint16_t>(s);
    } else {
      // Tested before insertion, so the hex that ends the search is not in the list. The start hex
      // or the sea area's edge hexes are tested too, while a hex already listed is not tested
      // again.
      if (useFunction && context.DestinationTest(hex)) return true;
      index = list.AddHex(hex);
      steps.Insert(index, static_cast<std::uint16_t>(s));
    }
    // A search from sea starts at step 1, past a range of 0.
    if (s >= range) return false;
    for (THexsideRange side = 0; side < 6; ++side) {
      TSmallPoint next;
      // Wrapping keeps neighbours in columns 0..359, so SearchHexIndex recognises a hex reached
      // from either side of the seam.
      if (!AdjacentHexLegal(hex.x, hex.y, side, next, true)) continue;
      // Only neighbours are checked for neutrality; the hexes the search starts from enter
      // unchecked.
      if (checkingCountry != 255 && context.CountryNeutralHex(checkingCountry, next)) continue;
      if (Visit(next, s + 1)) return true;
    }
    return false;
  }
};

}  // namespace

// Answers true only when the destination test stops the search; without UseFunction the result is
// the list and the answer is false. A start neither at sea nor on the map leaves the list empty.
bool THexList::ComputeWithinRange(TSmallPoint Start, std::uint8_t CheckingCountry,
                                  std::int32_t Range, bool /*IncludeStart*/, bool UseFunction,
                                  TWithinRangeContext& Context) {
  Clear();
  TRangeSearch search{*this, {}, CheckingCountry, Range, UseFunction, Context};
  const TWithinRangeContext::TPlace place = Context.StartPlace(Start);
  if (place.AtSea) {
    const THexList& edge = Context.EdgeHexes(place.SeaAreaID);
    // Leaving the sea costs the first step, so Range 1 lists just the edge hexes. They share one
    // search, so a later edge hex can shorten paths found from an earlier one.
    for (std::int32_t i = 0; i < edge.Count(); ++i) {
      if (search.Visit(edge.GetItem(i), 1)) return true;
    }
    return false;
  }
  if (place.OnMap) return search.Visit(Start, 0);
  return false;
}

// --- TSavedPointsHexList

std::int32_t TSavedPointsHexList::Compare(const std::byte* Item1, const std::byte* Item2) const {
  const TSmallPoint a = ItemOf(Item1);
  const TSmallPoint b = ItemOf(Item2);
  if (a == b) return 0;
  const TGovernedArea* homeA = FMap.GetHexHomeCountry(a);
  const TGovernedArea* homeB = FMap.GetHexHomeCountry(b);
  // Two hexes without a home country are equal here as well and are ordered by place name.
  if (homeA == homeB) {
    // std::string compares as unsigned characters: by character codes.
    const int order = FMap.GetCityPortNameProper(a).compare(FMap.GetCityPortNameProper(b));
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
  }
  const TGovernedArea* local = FMap.LocalMajorPower();
  // The homes differ by now, so at most one is the local power's. The null tests keep a hex
  // without a home country from matching should local be null.
  if (homeA != nullptr && homeA == local) return -1;
  if (homeB != nullptr && homeB == local) return 1;
  // A missing home country counts as an empty name, which sorts ahead of the named countries but
  // behind the local power's.
  const std::string nameA = homeA != nullptr ? homeA->Name() : std::string();
  const std::string nameB = homeB != nullptr ? homeB->Name() : std::string();
  return nameA < nameB ? -1 : 1;
}

// --- TUtilHexes

TUtilHexes::TUtilHexes() {
  SetNoDuplicates(true);
}

std::int32_t TUtilHexes::Compare(const std::byte* Item1, const std::byte* Item2) const {
  return PackedOrder(ItemOf(Item1).UHex, ItemOf(Item2).UHex);
}

// The value is kept in full whichever Add overload was used, and the type is chosen again on
// reading: 300 added as an integer reads back as 300 as a word, but as 44 as a byte.
std::int32_t TUtilHexes::AddValue(TSmallPoint Hex, std::int32_t Value) {
  TUtilHexRecord record;
  record.UHex = Hex;
  record.I = Value;
  return TRecordTable::Add(record);
}

std::int32_t TUtilHexes::Add(TSmallPoint Hex, std::uint8_t AB) {
  return AddValue(Hex, AB);
}
std::int32_t TUtilHexes::Add(TSmallPoint Hex, bool ABool) {
  return AddValue(Hex, ABool ? 1 : 0);
}
std::int32_t TUtilHexes::Add(TSmallPoint Hex, std::uint16_t AW) {
  return AddValue(Hex, AW);
}
std::int32_t TUtilHexes::Add(TSmallPoint Hex, std::int32_t AI) {
  return AddValue(Hex, AI);
}

const TUtilHexRecord* TUtilHexes::Find(TSmallPoint Hex) const {
  TUtilHexRecord key;
  key.UHex = Hex;
  std::int32_t index;
  if (!TRecordTable::Search(key, index)) return nullptr;
  return &GetItemData(index);
}

bool TUtilHexes::SearchForData(TSmallPoint Hex, std::uint8_t& Data) const {
  const TUtilHexRecord* record = Find(Hex);
  Data = record != nullptr ? record->B() : 0;
  return record != nullptr;
}
bool TUtilHexes::SearchForData(TSmallPoint Hex, bool& Data) const {
  const TUtilHexRecord* record = Find(Hex);
  Data = record != nullptr && record->Bool();
  return record != nullptr;
}
bool TUtilHexes::SearchForData(TSmallPoint Hex, std::uint16_t& Data) const {
  const TUtilHexRecord* record = Find(Hex);
  Data = record != nullptr ? record->W() : 0;
  return record != nullptr;
}
bool TUtilHexes::SearchForData(TSmallPoint Hex, std::int32_t& Data) const {
  const TUtilHexRecord* record = Find(Hex);
  Data = record != nullptr ? record->I : 0;
  return record != nullptr;
}

// --- TSubStartingHexList

std::int32_t TSubStartingHexList::Compare(const std::byte* Item1, const std::byte* Item2) const {
  // Count is left out of the comparison, so Add and Delete can change it in place without
  // disturbing the order.
  const TSubStartingHex& a = ItemOf(Item1);
  const TSubStartingHex& b = ItemOf(Item2);
  return PackedOrder(Hex(a.Column, a.Row), Hex(b.Column, b.Row));
}

bool TSubStartingHexList::IndexOfHex(std::int32_t Column, std::int32_t Row,
                                     std::int32_t& Index) const {
  // Narrows the coordinates just as Add does, so both arrive at the same key.
  TSubStartingHex key;
  key.Column = static_cast<std::int16_t>(Column);
  key.Row = static_cast<std::int16_t>(Row);
  return Search(key, Index);
}

void TSubStartingHexList::Add(std::int32_t AColumn, std::int32_t ARow) {
  std::int32_t index;
  if (IndexOfHex(AColumn, ARow, index)) {
    ++GetItemData(index).Count;
    return;
  }
  TSubStartingHex item;
  item.Column = static_cast<std::int16_t>(AColumn);
  item.Row = static_cast<std::int16_t>(ARow);
  item.Count = 1;
  TRecordTable::Add(item);
}

void TSubStartingHexList::Delete(std::int32_t DColumn, std::int32_t DRow) {
  std::int32_t index;
  if (!IndexOfHex(DColumn, DRow, index)) return;
  TSubStartingHex& item = GetItemData(index);
  // Undoes one Add: after two Adds of a hex the first Delete lowers Count to 1 and the second
  // removes the record, and only then does Find answer false. The base is named because the
  // two-argument Delete hides its version.
  if (--item.Count == 0) TBaseTable::Delete(index);
}

bool TSubStartingHexList::Find(std::int32_t SColumn, std::int32_t SRow) const {
  std::int32_t index;
  return IndexOfHex(SColumn, SRow, index);
}

}  // namespace veltrana
