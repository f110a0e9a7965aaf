// An overrun unit that has nowhere to go. SetStackValues only finds that out
// (it runs inside record effects on every computer); losing the unit is a
// step of its own, taken once by the computer whose player holds the stack,
// through the records of the destroy stack, so that every computer loses the
// same units.

#include <string>
#include <vector>

#include "countries/major_country.h"
#include "game/deciders.h"
#include "game/krov_game.h"
#include "game/options.h"
#include "game/session.h"
#include "units/air_unit_actions.h"
#include "movement/move_control.h"
#include "units/moving_stack.h"
#include "movement/relocation_hexes.h"
#include "units/unit.h"
#include "units/unit_game_moment.h"

namespace veltrana {

namespace {

std::string NoRebaseText(const TUnit& U) {
  std::string owner;
  if (const TMajorCountry* major = U.ControllingMajorPower()) owner = major->Name();
  return "  There was no place to which " + U.ViewName() + ", belonging to " + owner +
         ", could rebase.";
}

}  // namespace

bool TMovingStack::OverrunUnitHasNowhereToGo() const {
  if (!FUseHexList || Count() != 1 || !HasCurrentSession()) return false;
  if (!DigressionIs(CurrentSession(), TDigression::digOverrun)) return false;
  const TUnit* unit = GetItem(0);
  if (unit == nullptr) return false;
  // French ships and planes leaving Vichy France go to the relocation hexes
  // rather than to the naval or air values.
  const TKROVGame& game = *CurrentSession().Game();
  if ((unit->IsNavalUnit() || unit->IsAirUnit()) && game.Phase() == TPhase::pVichy &&
      (game.VichySubPhase == TVichySubPhase::vspMoveFrenchNavalAxis ||
       game.VichySubPhase == TVichySubPhase::vspMoveFrenchNavalAllied)) {
    return RelocationHexes(CurrentSession()).empty();
  }
  if (unit->IsNavalUnit()) return FNavalHexList->Empty();
  if (unit->IsAirUnit()) return FAirHexList->Empty();
  return false;
}

bool TMovingStack::DestroyOverrunUnitWithNowhereToGo() {
  if (!OverrunUnitHasNowhereToGo()) return false;
  Session& session = CurrentSession();
  TUnit& unit = *GetItem(0);
  std::string name = unit.IsNavalUnit() ? unit.GetName() : std::string();
  if (name.empty()) name = unit.ViewName();
  session.Messages().Show(platform::MessageKind::Information, "movement.overrun_nowhere",
                          "This overrun unit, (" + name +
                              "), has nowhere to go and will be destroyed.");
  CancelStackMove(session);
  std::vector<TUnit*> carried;
  for (int link = unit.TransportingTotal(); link >= 1; --link) {
    if (TUnit* cargo = unit.GetTransLink(link)) carried.push_back(cargo);
  }
  for (TUnit* cargo : carried) {
    if (OptionOn(session, TOptionalRule::Pilots) && cargo->IsAirUnit()) {
      RecordUnitDestroyed(session, *cargo);
    }
    cargo->MoveToDestroyStack(NoRebaseText(*cargo), true, true);
  }
  unit.MoveToDestroyStack(NoRebaseText(unit), true, true);
  EnableDoneConditionally(session);
  return true;
}

}  // namespace veltrana
