/*
 * Supplies the orderings of the small-value tables and the Boolean table's conversions between
 * bool and byte. Compare results are negative, zero or positive. Differences of bytes and words
 * fit in 32 bits and are returned directly, while wider values go through Sign.
 */
#include "tables/typed_tables.h"

namespace veltrana {

namespace {

std::int32_t Sign(std::int64_t Difference) {
  return Difference < 0 ? -1 : (Difference > 0);
}

}  // namespace

std::int32_t TBooleanTable::Compare(const std::byte* Item1, const std::byte* Item2) const {
  return std::to_integer<std::int32_t>(*Item1) - std::to_integer<std::int32_t>(*Item2);
}

std::int32_t TBooleanTable::Add(bool Value) {
  const std::uint8_t item = Value ? 1 : 0;
  return TBaseTable::Add(ItemBytes(item));
}

bool TBooleanTable::GetItem(std::int32_t Index) const {
  // Any nonzero byte reads as true, though Add and SetItem store only 0 or 1.
  return *TBaseTable::GetItem(Index) != std::byte{0};
}

void TBooleanTable::SetItem(std::int32_t Index, bool Value) {
  const std::uint8_t item = Value ? 1 : 0;
  TBaseTable::SetItem(Index, ItemBytes(item));
}

std::int32_t TByteTable::Compare(const std::byte* Item1, const std::byte* Item2) const {
  return ItemOf(Item1) - ItemOf(Item2);
}

std::int32_t TWordTable::Compare(const std::byte* Item1, const std::byte* Item2) const {
  return ItemOf(Item1) - ItemOf(Item2);
}

std::int32_t TLongintTable::Compare(const std::byte* Item1, const std::byte* Item2) const {
  // Widened first, since the lowest 32-bit integer minus 1 would overflow.
  return Sign(static_cast<std::int64_t>(ItemOf(Item1)) - ItemOf(Item2));
}

std::int32_t TSmallPointTable::Compare(const std::byte* Item1, const std::byte* Item2) const {
  // The row fills the high half, so it decides first and keeps its sign. Within a row the column's
  // bits count as unsigned: column -1 is 0xFFFF and sorts after column 5.
  const auto a = static_cast<std::int32_t>(ItemOf(Item1).Packed());
  const auto b = static_cast<std::int32_t>(ItemOf(Item2).Packed());
  return Sign(static_cast<std::int64_t>(a) - b);
}

std::int32_t TSmallPointTable::Add(std::int32_t Column, std::int32_t Row) {
  return Add(TSmallPoint{static_cast<std::int16_t>(Column), static_cast<std::int16_t>(Row)});
}

}  // namespace veltrana
