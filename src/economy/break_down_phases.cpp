#include "economy/break_down_phases.h"

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "countries/major_power_sets.h"
#include "game/deciders.h"
#include "game/krov_game.h"
#include "game/options.h"
#include "game/phase_control.h"
#include "game/session.h"
#include "game/unit_resets.h"
#include "phases/phase_steps.h"
#include "platform/view_notifications.h"
#include "units/stack_grid.h"
#include "units/unit.h"
#include "units/unit_stacks.h"

namespace veltrana {

namespace {

using MC = TMajorCountries;

void ComputeSelectableUnits(Session& session) {
  if (session.unitStacks && session.unitStacks->UnitStackTable) {
    session.unitStacks->UnitStackTable->ComputeSelectable(false, false, TSides::sdNone);
  }
}

// The major powers in the game of both sides, but Vichy France, with a
// unit that may act in the phase.
TMajorCountrySet PowersThatMayAct(const Session& session) {
  TMajorCountrySet powers = AxisMajorPowersInGame() | AlliedMajorPowersInGame();
  powers &= static_cast<TMajorCountrySet>(~MajorSetOf(MC::mcVichyFrance));
  for (int mc = 0; mc < kMajorCountryCount; ++mc) {
    const auto value = static_cast<MC>(mc);
    if (!InMajorSet(powers, value)) continue;
    const TMajorCountry* power = session.countries ? session.countries->Major(value) : nullptr;
    if (power == nullptr || !power->AnyCanMoveInPhase()) {
      powers &= static_cast<TMajorCountrySet>(~MajorSetOf(value));
    }
  }
  return powers;
}

// The power of the set with the lowest value.
TMajorCountry* FirstPowerOf(const Session& session, TMajorCountrySet Powers) {
  for (int mc = 0; mc < kMajorCountryCount; ++mc) {
    const auto value = static_cast<MC>(mc);
    if (InMajorSet(Powers, value) && session.countries) return session.countries->Major(value);
  }
  return nullptr;
}

}  // namespace

void TPhaseBreakDownReform::Initialize() {
  Session& session = CurrentSession();
  TKROVGame& game = *session.Game();
  if (!OptionOn(session, TOptionalRule::Divisions) ||
      !AnyUnitCanMove(session, TAirSubPhase::AspNone, true)) {
    Terminate(true);
    return;
  }
  game.NeedToDecideMajorPowers = PowersThatMayAct(session);
  game.SkippedMajorPowers = 0;
  if (game.NeedToDecideMajorPowers == 0) {
    Terminate(true);
    return;
  }
  if (Name() == TPhase::pBreakDown) session.view.breakDownForm.reset();
  // The first power of the group decides first, and its player is the
  // deciding one on every computer.
  SetDeciderGroup(session, game.NeedToDecideMajorPowers,
                  FirstPowerOf(session, game.NeedToDecideMajorPowers));
  session.Views().SelectHex(-1, -1);
  ComputeSelectableUnits(session);
  session.Shell().ShowPhase(true);
  // The reform phase lets every computer end it; the break-down phase only
  // the deciding one.
  EnableDone(session, Name() == TPhase::pReform || game.LocalDeciding);
}

void TPhaseBreakDownReform::TerminateMajorPower(TMajorCountries MajPow) {
  Session& session = CurrentSession();
  HandDecisionOn(session, *this, MajPow, [&session](TMajorCountry& Next) {
    ChangeLocalMajorPower(session, &Next);
    session.Views().SelectHex(-1, -1);
    ComputeSelectableUnits(session);
    session.Shell().ShowPhase(true);
  });
}

void TPhaseBreakDownReform::Terminate(bool /*DidNothing*/) {
  Session& session = CurrentSession();
  if (Name() == TPhase::pBreakDown) {
    UndoClearAll(session);
    if (session.unitStacks && session.unitStacks->UnitStackTable) {
      session.unitStacks->UnitStackTable->ProcessEachUnit([](TUnit& U) { U.SetSelectable(false); });
    }
  }
  if (LeavePhase(session)) SetSuccessorPending(session);
}

}  // namespace veltrana
