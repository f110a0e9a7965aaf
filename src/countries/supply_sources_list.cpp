#include "countries/supply_sources_list.h"

#include <string>

#include "game/session.h"

namespace veltrana {

void TSupplySourcesList::Add(int SSIndexIn) {
  FItems.push_back(std::make_unique<TSupplySourcesIndex>(SSIndexIn));
}

void TSupplySourcesList::Delete(int Index) {
  if (Index >= 0 && Index < Count()) FItems.erase(FItems.begin() + Index);
}

bool TSupplySourcesList::AddNonDup(int SSIndexIn) {
  int existing = -1;
  if (FindSS(SSIndexIn, existing)) return false;
  Add(SSIndexIn);
  return true;
}

bool TSupplySourcesList::FindSS(int SupSourceIndex, int& ListIndex) const {
  ListIndex = -1;
  for (int i = 0; i < Count(); ++i) {
    const auto& entry = FItems[static_cast<std::size_t>(i)];
    if (entry == nullptr) return false;
    if (entry->SS_Index == SupSourceIndex) {
      ListIndex = i;
      return true;
    }
  }
  return false;
}

TSupplySourcesIndex* TSupplySourcesList::GetItem(int Index) const {
  if (Index < 0 || Index >= Count()) {
    // A caller's fault inside the supply loops: traced, never put to the player.
    if (HasCurrentSession()) {
      CurrentSession().Trace().Line("[TSupplySourcesList.GetItem]: Index out of range = " +
                                    std::to_string(Index));
    }
    return nullptr;
  }
  return FItems[static_cast<std::size_t>(Index)].get();
}

}  // namespace veltrana
