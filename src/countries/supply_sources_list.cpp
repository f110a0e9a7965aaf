/*
 * Keeps supply source indices in the order they were added, together with a count per index, so
 * that a non-negative index is looked up without a scan. Add and Delete both go through Tally; a
 * change to the items that bypassed it would make Holds and AddNonDup answer wrongly.
 */
#include "countries/supply_sources_list.h"

#include <string>

#include "game/session.h"

namespace veltrana {

void TSupplySourcesList::Tally(int SSIndexIn, int By) {
  if (SSIndexIn < 0) return;
  const auto at = static_cast<std::size_t>(SSIndexIn);
  // Grows just far enough: with 3 counts kept, index 5 makes it 6, the new ones zero.
  if (at >= FHeld.size()) FHeld.resize(at + 1, 0);
  FHeld[at] = static_cast<std::uint16_t>(FHeld[at] + By);
}

void TSupplySourcesList::Add(int SSIndexIn) {
  FItems.push_back(std::make_unique<TSupplySourcesIndex>(SSIndexIn));
  Tally(SSIndexIn, 1);
}

void TSupplySourcesList::Delete(int Index) {
  if (Index < 0 || Index >= Count()) return;
  // Must precede the erase, which destroys the entry that the index is read from.
  Tally(FItems[static_cast<std::size_t>(Index)]->SS_Index, -1);
  FItems.erase(FItems.begin() + Index);
}

bool TSupplySourcesList::Holds(int SSIndexIn) const {
  if (SSIndexIn >= 0 && static_cast<std::size_t>(SSIndexIn) < FHeld.size())
    return FHeld[static_cast<std::size_t>(SSIndexIn)] != 0;
  // Negative indices are kept but never counted: look for them.
  if (SSIndexIn >= 0) return false;
  int at = -1;
  return FindSS(SSIndexIn, at);
}

bool TSupplySourcesList::AddNonDup(int SSIndexIn) {
  if (Holds(SSIndexIn)) return false;
  Add(SSIndexIn);
  return true;
}

bool TSupplySourcesList::FindSS(int SupSourceIndex, int& ListIndex) const {
  ListIndex = -1;
  for (int i = 0; i < Count(); ++i) {
    const auto& entry = FItems[static_cast<std::size_t>(i)];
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
  // The list keeps ownership. The pointer survives later additions, but not the entry's Delete or
  // a Clear.
  return FItems[static_cast<std::size_t>(Index)].get();
}

}  // namespace veltrana
