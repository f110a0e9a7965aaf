#include "phases/factory_destruction_phase.h"

#include <cstdint>

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "countries/major_power_sets.h"
#include "game/central_control.h"
#include "game/deciders.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "game/state_digest.h"
#include "recordlog/grl_state.h"
#include "phases/phase_steps.h"
#include "units/stack_grid.h"
#include "units/unit.h"
#include "units/unit_stacks.h"
#include "units/unit_table.h"

namespace veltrana {

namespace {

using FDMC = TMajorCountries;

// The units of the deciders that may act become selectable, the view
// centred on the first.
void SelectActingUnits(Session& session) {
  if (session.unitStacks && session.unitStacks->UnitStackTable)
    session.unitStacks->UnitStackTable->ComputeSelectable(false, true, TSides::sdNone);
}

// The major powers in the game of both sides, but Vichy France, that have a
// unit able to act in the phase.
TMajorCountrySet PowersThatMayDestroy(const Session& session) {
  TMajorCountrySet powers = AxisMajorPowersInGame() | AlliedMajorPowersInGame();
  powers &= static_cast<TMajorCountrySet>(~MajorSetOf(FDMC::mcVichyFrance));
  for (int mc = 0; mc < kMajorCountryCount; ++mc) {
    const auto value = static_cast<FDMC>(mc);
    if (!InMajorSet(powers, value)) continue;
    const TMajorCountry* power = session.countries ? session.countries->Major(value) : nullptr;
    if (power == nullptr || !power->AnyCanMoveInPhase())
      powers &= static_cast<TMajorCountrySet>(~MajorSetOf(value));
  }
  return powers;
}

}  // namespace

TPhaseFactoryDestruction* FactoryDestructionPhase(Session& session) {
  TKROVGame* game = session.Game();
  if (game == nullptr || game->Phase() != TPhase::pFactoryDestruction) return nullptr;
  return static_cast<TPhaseFactoryDestruction*>(game->PhaseObject(TPhase::pFactoryDestruction));
}

void TPhaseFactoryDestruction::Initialize() {
  Session& session = CurrentSession();
  TKROVGame& game = *session.Game();
  ProcessedTerminateOnce = false;
  ClearTags(session);
  ClearSelectableUnits(session);
  game.NeedToDecideMajorPowers = PowersThatMayDestroy(session);
  game.SkippedMajorPowers = 0;
  if (game.NeedToDecideMajorPowers == 0) {
    // Nobody can act: the phase waits for a Done, whose end of the power's
    // part finds nobody left and ends it.
    DidSomething = false;
    EnableDone(session, true);
    return;
  }
  DidSomething = true;
  ClearSelectableUnits(session);
  SetDeciderGroup(session, game.NeedToDecideMajorPowers);
  SelectActingUnits(session);
  session.Shell().ShowPhase(true);
  EnableDone(session, game.LocalDeciding);
}

void TPhaseFactoryDestruction::Process() {
  if (!Initialized || ProcessedTerminateOnce) return;
  Session& session = CurrentSession();
  const TKROVGame* game = session.Game();
  const TMajorCountry* local = game != nullptr ? game->LocalMajorPower() : nullptr;
  if (local != nullptr && InMajorSet(game->NeedToDecideMajorPowers, local->Value))
    EnableDone(session, true);
}

void TPhaseFactoryDestruction::TerminateMajorPower(TMajorCountries MajPow) {
  Session& session = CurrentSession();
  ClearSelectableUnits(session);
  // A Done that comes after the phase has ended (each computer may press
  // one while nobody can act) changes nothing.
  if (ProcessedTerminateOnce) {
    SetIdleCheckOn(session);
    return;
  }
  HandDecisionOn(session, *this, MajPow, [&session](TMajorCountry& Next) {
    ChangeLocalMajorPower(session, &Next);
    SelectActingUnits(session);
    session.Shell().ShowPhase(true);
  });
}

void TPhaseFactoryDestruction::Terminate(bool /*DidNothing*/) {
  if (ProcessedTerminateOnce) return;
  ProcessedTerminateOnce = true;
  Session& session = CurrentSession();
  // A unit that acted carries the mark on every computer (its record 41
  // travels), where the question that made it was asked on one alone.
  TUnitTable* units = session.gameUnits.get();
  for (std::int32_t i = 0; !DidSomething && units != nullptr && i < units->Count(); ++i) {
    const TUnit* unit = units->GetItem(i);
    DidSomething = unit != nullptr && unit->Working8Bits() == 255;
  }
  if (DidSomething) {
    ClearSelectableUnits(session);
    // The units that acted may act again in a later phase, undisrupted.
    for (std::int32_t i = 0; units != nullptr && i < units->Count(); ++i) {
      TUnit* unit = units->GetItem(i);
      if (unit == nullptr || unit->Working8Bits() != 255) continue;
      unit->SetWorking8Bits(0);
      unit->SetDisrupted(false);
    }
  }
  if (LeavePhase(session)) SetSuccessorPending(session);
}

void TPhaseFactoryDestruction::Digest(TStateDigest& digest) const {
  digest.Add(static_cast<std::uint64_t>(ProcessedTerminateOnce) |
                 static_cast<std::uint64_t>(DidSomething) << 1,
             1);
}

}  // namespace veltrana
