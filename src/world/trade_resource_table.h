#pragma once
// The resources traded to one major power in the current production
// computation: each named by its class, hex, index in the hex and owner. The
// trade agreements keep one table per major power.

#include <cstdint>
#include <vector>

#include "countries/country_types.h"
#include "tables/small_point.h"
#include "world/site.h"

namespace veltrana {

class TMajorCountry;

struct TTradeResourceData {
  TSiteClass ResDatType = TSiteClass::GameRes;
  TSmallPoint ResDatHex = kNoHex;
  std::uint8_t ResDatIndex = 0;
  TMajorCountry* ResDatOwner = nullptr;
};

// Ordered by class, column, row, index and, when both have one, owner.
class TTradeResourceTable {
 public:
  // A former equal entry is replaced.
  const TTradeResourceData& Add(TSiteClass AType, TSmallPoint AHex, std::uint8_t ARIndex,
                                TMajorCountry* AOwner);
  void Delete(TSiteClass SType, TSmallPoint SHex, std::uint8_t SRIndex,
              const TMajorCountry* SOwner);
  const TTradeResourceData* Search(TSiteClass SType, TSmallPoint SHex, std::uint8_t SRIndex,
                                   const TMajorCountry* SOwner) const;
  std::int32_t Count() const { return static_cast<std::int32_t>(FItems.size()); }
  const TTradeResourceData& Items(std::int32_t Index) const {
    return FItems[static_cast<std::size_t>(Index)];
  }
  void DeleteAt(std::int32_t Index) { FItems.erase(FItems.begin() + Index); }
  void Clear() { FItems.clear(); }

 private:
  std::vector<TTradeResourceData> FItems;
};

}  // namespace veltrana
