/*
 * Takes a counter out of the removed pool and wipes it into a fresh one filed in the future force
 * pool. SpareUnit only looks and changes nothing; ReUseTemporaryUnit does all the resetting.
 */
#include "units/unit_reuse.h"

#include "game/session.h"
#include "units/unit.h"
#include "units/unit_stacks.h"
#include "units/unit_table.h"

namespace veltrana {

TUnit* SpareUnit(TUnitType Type) {
  Session& session = CurrentSession();
  const TUnitTable* units = session.gameUnits.get();
  if (!units || units->Count() < kReuseUnitCount || !session.unitStacks) return nullptr;
  const TUnitStack* removed = session.unitStacks->RemovedStack.get();
  if (!removed) return nullptr;
  return removed->FindUnit([Type](const TUnit& U) { return U.StoredUnitType() == Type; });
}

void ReUseTemporaryUnit(TUnit& U, TCountryID Country) {
  // Both are read before the loop clears the state words and written back after it.
  const TUnitType type = U.StoredUnitType();
  const std::uint16_t year = U.Year();
  U.SetCountry(kNoCountryID);
  for (int word = 0; word < 8; ++word) U.SetData(word, 0);
  U.SetData(2, 0x03FFFFFFu);  // no transport links
  // Replaces the whole of word 0, so only the no-country number, shifted to its place, is left
  // set.
  U.SetData(0, static_cast<std::uint32_t>(kNoCountryID) << TUnit::kCountry.Low);
  U.SetUnitType(type);
  U.SetYear(year);
  U.SetSourceCountry(Country);
  U.FStartingCountry = kNoCountryID;
  U.AbbreviatedName.clear();
  U.History.clear();
  U.UndoData.reset();
  // A negative path index counts as in supply.
  U.SetSupplyStatus(U.SupplyPathIndex < 0 ? TSupplyStatus::ussInSupply
                                          : TSupplyStatus::ussOutOfSupply);
  U.SetTransType(TTransType::trtyNone);
  U.SetUnitPlace(TUnitPlacement::upRemoved);
  U.SetPlacementFlags(TUnitPlacement::upRemoved);
  U.ProductionTurn = TTurn::tJanFeb;
  U.MoveIntoPool(TUnitPlacement::upFutureForcePool, TTurn::tJanFeb);
}

}  // namespace veltrana
