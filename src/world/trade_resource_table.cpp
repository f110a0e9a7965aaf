/*
 * Keeps traded resources in one sorted vector, with a single comparison deciding both order and
 * equality. Search is a binary search by that comparison, Delete erases what Search finds, and Add
 * deletes an equal entry before inserting the new one in its place. What Search and Add return
 * points into the vector, so it holds only until the table next changes.
 */
#include "world/trade_resource_table.h"

#include <algorithm>

#include "countries/major_country.h"

namespace veltrana {

namespace {

std::int32_t CompareTraded(const TTradeResourceData& A, const TTradeResourceData& B) {
  const auto sign = [](std::int64_t v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); };
  std::int32_t result =
      sign(static_cast<std::int64_t>(A.ResDatType) - static_cast<std::int64_t>(B.ResDatType));
  if (result == 0) result = sign(A.ResDatHex.x - B.ResDatHex.x);
  if (result == 0) result = sign(A.ResDatHex.y - B.ResDatHex.y);
  if (result == 0) result = sign(A.ResDatIndex - B.ResDatIndex);
  // Owners are compared only when both are given. A search with a null owner therefore matches on
  // class, hex and index alone.
  if (result == 0 && A.ResDatOwner != nullptr && B.ResDatOwner != nullptr) {
    result = sign(static_cast<std::int64_t>(A.ResDatOwner->Value) -
                  static_cast<std::int64_t>(B.ResDatOwner->Value));
  }
  return result;
}

// The cast lets a search with a const owner build a key of the stored type. Search only compares
// that key and does not store it.
TTradeResourceData Key(TSiteClass T, TSmallPoint H, std::uint8_t I, const TMajorCountry* O) {
  return TTradeResourceData{T, H, I, const_cast<TMajorCountry*>(O)};
}

}  // namespace

const TTradeResourceData* TTradeResourceTable::Search(TSiteClass SType, TSmallPoint SHex,
                                                      std::uint8_t SRIndex,
                                                      const TMajorCountry* SOwner) const {
  const TTradeResourceData key = Key(SType, SHex, SRIndex, SOwner);
  const auto it =
      std::lower_bound(FItems.begin(), FItems.end(), key,
                       [](const auto& a, const auto& b) { return CompareTraded(a, b) < 0; });
  // The lower bound is the first entry not less than the key, which may be a greater one or the
  // end, so equality is tested separately.
  if (it == FItems.end() || CompareTraded(*it, key) != 0) return nullptr;
  return &*it;
}

void TTradeResourceTable::Delete(TSiteClass SType, TSmallPoint SHex, std::uint8_t SRIndex,
                                 const TMajorCountry* SOwner) {
  if (const TTradeResourceData* found = Search(SType, SHex, SRIndex, SOwner)) {
    FItems.erase(FItems.begin() + (found - FItems.data()));
  }
}

const TTradeResourceData& TTradeResourceTable::Add(TSiteClass AType, TSmallPoint AHex,
                                                   std::uint8_t ARIndex, TMajorCountry* AOwner) {
  // This comes before the insertion point is sought, since an erase shifts the later entries and
  // would leave an earlier iterator invalid.
  Delete(AType, AHex, ARIndex, AOwner);
  const TTradeResourceData item = Key(AType, AHex, ARIndex, AOwner);
  const auto at =
      std::upper_bound(FItems.begin(), FItems.end(), item,
                       [](const auto& a, const auto& b) { return CompareTraded(a, b) < 0; });
  return *FItems.insert(at, item);
}

}  // namespace veltrana
