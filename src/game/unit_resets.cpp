/*
 * Walks the game's units to bring their state up to date: undo records are dropped, starting
 * countries set and impulse flags cleared. The undo clearing goes through the stacks on the map
 * and the moving stack, while the other two loops go over the session's unit table. Where a table
 * is not there, its part is skipped.
 */
#include "game/unit_resets.h"

#include "game/flag_scope.h"
#include "game/session.h"
#include "units/moving_stack.h"
#include "recordlog/grl_state.h"
#include "tables/base_table.h"
#include "tables/undo_data.h"
#include "units/change_control_table.h"
#include "units/map_stack.h"
#include "units/naval_unit.h"
#include "units/stack_grid.h"
#include "units/unit_stacks.h"
#include "units/unit_table.h"
#include "world/map.h"

namespace veltrana {

void UndoClearUnit(Session& session, TUnit& Unit) {
  if (!Unit.UndoData) return;
  const std::int32_t straits = Unit.UndoData->UStraitsUsed;
  TStraitsUndoTable* table = session.straitsUndo.get();
  // An index below 0 or past the end names no entry, so the table stays as it is and only the
  // unit's record goes.
  if (straits >= 0 && table != nullptr && straits < table->Count()) {
    try {
      table->Delete(straits);
    } catch (const ETableException&) {
      // An entry that cannot go is left; the record goes anyway.
    }
  }
  Unit.UndoData.reset();
}

void UndoClearAll(Session& session) {
  const TFlagScope clearing(session.control.ClearingAllUndo, true);
  TGRLState& grl = session.GRL();
  const bool online = OnlinePlay(grl);
  // Offline the scope is given the flag's present value, so only online play turns sending off.
  const TFlagScope sending(grl.SendGRLOn, online ? false : grl.SendGRLOn);
  if (TUnitStacks* stacks = session.unitStacks.get()) {
    if (stacks->UnitStackTable) {
      stacks->UnitStackTable->ProcessEachUnit(
          [&session](TUnit& unit) { UndoClearUnit(session, unit); });
    }
    // A unit already met on the map costs nothing here: its record is gone and UndoClearUnit
    // returns at once.
    if (TMovingStack* moving = stacks->MovingStack.get()) {
      for (std::int32_t i = 0; i < moving->Count(); ++i) {
        if (TUnit* unit = moving->GetItem(i)) UndoClearUnit(session, *unit);
      }
    }
  }
  if (session.hexControlChanges) session.hexControlChanges->Clear();
}

std::uint8_t GetHexFTCCountryID(const Session& session, std::int32_t Column, std::int32_t Row) {
  if (session.map == nullptr) return kNoCountryID;
  return session.map->GetHexFTCCountryID(Column, Row);
}

void SetStartingCountriesFromHexes(Session& session) {
  TUnitTable* units = session.gameUnits.get();
  if (units == nullptr) return;
  for (std::int32_t i = 0; i < units->Count(); ++i) {
    TUnit* unit = units->GetItem(i);
    // Units off the map keep the starting country they had.
    if (unit == nullptr || !unit->OnMap) continue;
    unit->SetStartingCountry(GetHexFTCCountryID(session, unit->Column(), unit->Row()));
  }
}

bool ResetUnitsForImpulse(Session& session, std::uint8_t NewImpulse) {
  TUnitTable* units = session.gameUnits.get();
  if (units == nullptr) return false;
  bool landChanged = false;
  for (std::int32_t i = 0; i < units->Count(); ++i) {
    TUnit* unit = units->GetItem(i);
    if (unit == nullptr) continue;
    if (unit->IsNavalUnit() || unit->IsAirUnit()) {
      unit->SetInterception(false);
      unit->SetMovedInImpulse(false);
      // Only impulse 0 clears the turn-long flags; at impulse 3 a ship keeps its MovedInTurn.
      if (NewImpulse == 0) {
        unit->SetMovedInTurn(false);
        unit->SetStayingAtSea(false);
        unit->SetReturningToBase(false);
      }
      if (auto* naval = dynamic_cast<TNavalUnit*>(unit); naval != nullptr && naval->OnMap) {
        naval->SetFirstCycle(false);
      }
    } else if (unit->IsLandUnit() && (unit->SeaInvading() || unit->Paradropping())) {
      // Reached only by a land unit that was invading from the sea or paradropping; other land
      // units keep their flags and do not make the result true.
      unit->SetNoAdjacentZOC(false);
      unit->SetSeaInvading(false);
      unit->SetParadropping(false);
      unit->SetInvading(false);
      landChanged = true;
    }
  }
  return landChanged;
}

}  // namespace veltrana
