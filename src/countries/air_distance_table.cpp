/*
 * Keeps one record of distance for a pair of places, whichever of the two is named first. Add and
 * Distance both pass their places through Key, and the table's order comes from Compare. Add keeps
 * a better known distance against a poorer one.
 */
#include "countries/air_distance_table.h"

namespace veltrana {

namespace {

std::int32_t Order(std::int32_t a, std::int32_t b) {
  return a < b ? -1 : (a > b ? 1 : 0);
}

}  // namespace

TAirDistanceTable::TAirDistanceTable() {
  SetSorted(true);
}

std::int32_t TAirDistanceTable::Compare(const std::byte* Item1, const std::byte* Item2) const {
  const TAirDistanceRecord& a = ItemOf(Item1);
  const TAirDistanceRecord& b = ItemOf(Item2);
  // One land place among the four is enough to compare by hexes; sea areas decide only when all
  // four are at sea.
  if (a.First.OnLand || a.Second.OnLand || b.First.OnLand || b.Second.OnLand) {
    if (std::int32_t c = Order(a.First.Column, b.First.Column)) return c;
    if (std::int32_t c = Order(a.First.Row, b.First.Row)) return c;
    if (std::int32_t c = Order(a.Second.Column, b.Second.Column)) return c;
    return Order(a.Second.Row, b.Second.Row);
  }
  if (std::int32_t c = Order(a.First.SeaAreaID, b.First.SeaAreaID)) return c;
  return Order(a.Second.SeaAreaID, b.Second.SeaAreaID);
}

TAirDistanceRecord TAirDistanceTable::Key(const TUnitLocationFull& H1,
                                          const TUnitLocationFull& H2) {
  // Rows 7 and 4 give the place in row 4 as First, in whichever order the two are passed.
  const bool firstIsH1 = H1.Row < H2.Row || (H1.Row == H2.Row && H1.Column <= H2.Column);
  TAirDistanceRecord key;
  key.First = firstIsH1 ? H1 : H2;
  key.Second = firstIsH1 ? H2 : H1;
  return key;
}

std::int32_t TAirDistanceTable::Add(const TUnitLocationFull& H1, const TUnitLocationFull& H2,
                                    std::uint16_t D, bool C, bool E) {
  TAirDistanceRecord record = Key(H1, H2);
  std::int32_t index = 0;
  if (!Search(record, index)) {
    record.Distance = D;
    record.Computed = C;
    record.Exceeded = E;
    return TRecordTable::Add(record);
  }
  TAirDistanceRecord& stored = GetItemData(index);
  // A computed distance replaces one that was not, and one within the limit replaces an exceeded
  // one. A stored distance that is computed and not exceeded therefore stays. The distance and its
  // flags change together.
  if ((C && !stored.Computed) || (stored.Exceeded && !E)) {
    stored.Distance = D;
    stored.Computed = C;
    stored.Exceeded = E;
  }
  return index;
}

std::uint16_t TAirDistanceTable::Distance(const TUnitLocationFull& H1, const TUnitLocationFull& H2,
                                          bool& Computed, bool& Exceeded) const {
  std::int32_t index = 0;
  if (!Search(Key(H1, H2), index)) {
    Computed = false;
    Exceeded = false;
    return kUnknownDistance;
  }
  const TAirDistanceRecord& stored = GetItemData(index);
  Computed = stored.Computed;
  Exceeded = stored.Exceeded;
  return stored.Distance;
}

}  // namespace veltrana
