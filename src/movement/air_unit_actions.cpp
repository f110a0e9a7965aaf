/*
 * Keeps the per-mission state of air units on the map: it clears what a mission left on them,
 * disrupts units whose anti-aircraft fire is flagged, counts lost pilots and marks bombers as
 * kamikazes. Apart from the direct reset, changes go through game records: one function makes a
 * record, and another takes a record of that type and changes the units or the country. Units are
 * named in records by number and looked up again when the record is applied. The map-wide passes
 * do nothing when there is no unit table.
 */
#include "units/air_unit_actions.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "game/deciders.h"
#include "game/session.h"
#include "recordlog/grl_builder.h"
#include "recordlog/records_air_combat.h"
#include "recordlog/records_naval_combat.h"
#include "game/unit_dialog.h"
#include "units/air_unit.h"
#include "units/map_stack.h"
#include "units/unit.h"
#include "units/unit_record_effects.h"
#include "units/unit_stacks.h"

namespace veltrana {

namespace air_unit_ids {
inline constexpr const char* kKamikaze = "naval_combat.kamikaze";
}  // namespace air_unit_ids

namespace {

const TUnitStackTable* Grid(Session& session) {
  return session.unitStacks ? session.unitStacks->UnitStackTable.get() : nullptr;
}

// Goes by the controlling major power, not the unit's home country, and by the role the unit has
// at the moment of the call.
bool JapaneseBomber(const TUnit& U) {
  const TMajorCountry* power = U.ControllingMajorPower();
  return power != nullptr && power->Value == TMajorCountries::mcJapan && U.IsAirUnit() &&
         U.Role() == TAirRole::rBomber;
}

}  // namespace

void ResetAirUnitMissions(Session& session) {
  const TUnitStackTable* grid = Grid(session);
  if (grid == nullptr) return;
  grid->ProcessEachUnit([&session](TUnit& U) {
    if (!U.IsAirUnit()) return;
    bool changed = false;
    if (U.NightMission()) {
      U.SetNightMission(false);
      changed = true;
    }
    // The role is read through TAirUnit, so a unit that is not of that class keeps its role but
    // still has its other mission state cleared.
    const auto* plane = dynamic_cast<const TAirUnit*>(&U);
    if (plane != nullptr && plane->FlyingAsBomber()) {
      U.SetRole(TAirRole::rUndecided);
      changed = true;
    }
    if (U.MPUsed() != 0) {
      U.SetMPUsed(0);
      changed = true;
    }
    // A unit that had nothing to clear causes no redraw.
    if (changed) session.Views().RedrawHex(U.Column(), U.Row());
  });
}

void RecordAirMissionPhaseEnd(Session& session) {
  // Only the master computer makes the record; on any other computer the call does nothing.
  if (!IsMasterComputer(session)) return;
  TSendGRLScope sending(session, true);
  MakeGRLRecord(session, TRL_ClAA{}, TGRLTransaction::New, true);
}

void ApplyClAA(Session& session, const TRL_ClAA& /*record*/) {
  const TUnitStackTable* grid = Grid(session);
  if (grid == nullptr) return;
  grid->ForEachStack([&session](TMapStack& stack) {
    bool fired = false;
    for (std::int32_t i = 0; i < stack.Count(); ++i) {
      TUnit* U = stack.GetItem(i);
      if (U == nullptr || !U->AAFired()) continue;
      // Disrupting the unit and clearing its flag go together, so applying the record again finds
      // nothing more to do.
      U->SetDisrupted(true);
      U->SetAAFired(false);
      fired = true;
    }
    // The stack is told of the change and redrawn once, however many of its units fired.
    if (!fired) return;
    stack.Changed();
    session.Views().RedrawHex(stack.Column, stack.Row);
  });
}

// The record joins the current transaction instead of opening one, so it belongs after the record
// that opened it.
void RecordUnitDestroyed(Session& session, const TUnit& U) {
  TRL_PDie record;
  record.By = 0;
  record.UNum = static_cast<std::uint16_t>(U.ID);
  MakeGRLRecord(session, record, TGRLTransaction::Same, true);
}

// The loss is charged to the major country controlling the unit, so the unit must still be found
// by its number when this runs.
void CountPilotLost(Session& session, const TRL_PDie& record) {
  const TUnit* U = RecordedUnit(session, record.UNum, "PDie");
  if (U == nullptr || !session.countries) return;
  const TCountryID id = U->ControllingMajorCountry();
  TGovernedArea* area = id != kNoCountryID ? session.countries->AllCountries.GetItem(id) : nullptr;
  TMajorCountry* power = area != nullptr ? area->AsMajorCountry() : nullptr;
  // Reached both when the unit has no controlling major country and when the ID found is not a
  // major country's.
  if (power == nullptr) {
    session.Trace().Line("[UseGRL]: PDie names a unit of no major power");
    return;
  }
  ++power->Pilots_Lost_This_Turn;
}

void ChooseKamikazeBombers(Session& session, const TUnitStack& NCHStack) {
  std::vector<TUnit*> bombers;
  for (std::int32_t i = 0; i < NCHStack.Count(); ++i) {
    TUnit* U = NCHStack.GetItem(i);
    if (U != nullptr && JapaneseBomber(*U)) bombers.push_back(U);
  }
  if (bombers.empty()) return;
  // Asked through the unit dialog: a click switches a bomber, even the only
  // one, between chosen and not.
  session.view.DialogUnitStack = bombers;
  TUnitDialog dialog(session);
  dialog.Id = air_unit_ids::kKamikaze;
  dialog.Caption = "The following Japanese bombers can fly as kamikazes:";
  dialog.Prompt =
      "Select which Japanese bombers are to fly as kamikazes.  Clicking on a unit toggles "
      "whether it is Selected/Not Selected.";
  dialog.AutoSelect = false;
  dialog.SetSelectCountMax(static_cast<std::int32_t>(bombers.size()));
  dialog.SetSelectCountMin(0);
  dialog.KamikazeToggle = false;
  dialog.OnUnitSelected = [](TUnitDialog& Sender, TUnit* Unit, bool Selected) {
    Sender.SelectUnselectUnit(Sender, Unit, Selected);
  };
  const bool answered = dialog.Execute();
  // The dialog's answer comes back in the same view list that supplied the candidates, so it is
  // copied before the list is cleared.
  const std::vector<TUnit*> picked = session.view.DialogUnitStack;
  session.view.DialogUnitStack.clear();
  if (!answered) return;
  std::vector<int> chosenRows;
  for (std::size_t i = 0; i < bombers.size(); ++i) {
    // Rows follow the order of the bombers in the stack, not of the clicks: with three bombers,
    // picking the third and then the first gives rows 0 and 2.
    if (std::find(picked.begin(), picked.end(), bombers[i]) != picked.end()) {
      chosenRows.push_back(static_cast<int>(i));
    }
  }
  const std::optional<std::vector<int>> chosen = chosenRows;
  // One decision: the records share a transaction, and none opens none.
  TGRLTransaction transaction = TGRLTransaction::New;
  for (const int index : *chosen) {
    if (index < 0 || static_cast<std::size_t>(index) >= bombers.size()) continue;
    TRL_KaNv record;
    record.UNum = static_cast<std::uint16_t>(bombers[static_cast<std::size_t>(index)]->ID);
    MakeGRLRecord(session, record, transaction, true);
    transaction = TGRLTransaction::Same;
  }
}

// Only ever sets the mark; a record whose unit is not found changes nothing.
void ApplyKaNv(Session& session, const TRL_KaNv& record) {
  if (TUnit* U = RecordedUnit(session, record.UNum, "KaNv")) U->SetKamikaze(true);
}

}  // namespace veltrana
