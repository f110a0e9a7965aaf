/*
 * Runs the return home of one side's units. Initialize settles what needs no player, sinking
 * stranded ships and keeping or clearing sentries, and only then looks for units still to be
 * moved, because that settling changes what is left to bring home. The decision then goes from
 * power to power through TerminateMajorPower, and Terminate cleans up and ends the phase. Both
 * phases share this code; they differ in the acting side and in the last sweep of the returning
 * marks.
 */
#include "phases/return_to_base_phases.h"

#include <vector>

#include "airmissions/air_phase_cleanup.h"
#include "countries/country_state.h"
#include "countries/major_country.h"
#include "game/central_control.h"
#include "game/deciders.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "game/unit_resets.h"
#include "units/air_unit_actions.h"
#include "units/moving_stack.h"
#include "movement/phase_deciders.h"
#include "phases/phase_steps.h"
#include "recordlog/grl_builder.h"
#include "savegame/saved_game.h"
#include "game/main_form_services.h"
#include "units/naval_unit.h"
#include "units/stack_grid.h"
#include "units/unit.h"
#include "units/unit_stacks.h"
#include "units/unit_table.h"
#include "world/sea_area.h"

namespace veltrana {

namespace {

TUnitStackTable* ReturnGrid(Session& session) {
  return session.unitStacks ? session.unitStacks->UnitStackTable.get() : nullptr;
}

void ComputeSelectable(Session& session) {
  if (TUnitStackTable* grid = ReturnGrid(session))
    grid->ComputeSelectable(false, false, TSides::sdNone);
}

// Done is enabled at once for a power whose returning units are all on
// sentry: it has nothing to move by hand.
void EnableDoneForSentries(Session& session) {
  const TKROVGame& game = *session.Game();
  const TMajorCountry* local = game.LocalMajorPower();
  // With no local major power, Done is disabled rather than left as it was.
  EnableDone(session, local != nullptr && InMajorSet(game.RTBAllSentryMPs, local->Value));
}

// Units on sentry at sea stay there when they can; the others lose their
// sentry and must be brought home.
void SettleSentries(Session& session, TSides Side) {
  TUnitTable* units = session.gameUnits.get();
  for (std::int32_t i = 0; units != nullptr && i < units->Count(); ++i) {
    TUnit* U = units->GetItem(i);
    if (U == nullptr || !U->AtSea || U->Side() != Side || U->AboardTransport() || !U->Sentry() ||
        !(U->IsNavalUnit() || U->IsAirUnit())) {
      continue;
    }
    // Both marks are set together, so a unit that stays out is not also counted as on its way
    // home.
    if (U->CanStayAtSea()) {
      U->SetStayingAtSea(true);
      U->SetReturningToBase(false);
    } else {
      U->SetSentry(false);
    }
  }
}

}  // namespace

void DestroyStrandedShips(Session& session, TSides Side) {
  if (!session.seaAreas || !session.unitStacks) return;
  TSendGRLScope quiet(session, false);
  const TUnitStack* destroyed = session.unitStacks->DestroyedStack.get();
  TMovingStack scratch(true);
  for (std::int32_t a = 0; a < session.seaAreas->Count(); ++a) {
    const TUnitStack* sea = session.unitStacks->SeaAreaStack(a);
    if (sea == nullptr) continue;
    // The stack loses the units found, so the candidates are taken first.
    std::vector<TNavalUnit*> ships;
    for (std::int32_t i = sea->Count() - 1; i >= 0; --i) {
      auto* ship = dynamic_cast<TNavalUnit*>(sea->GetItem(i));
      if (ship != nullptr && ship->Side() == Side && !ship->AboardTransport()) ships.push_back(ship);
    }
    for (TNavalUnit* ship : ships) {
      // The list was filled before any loss, so an earlier one may already have sent this ship to
      // the destroyed stack; it must not be destroyed a second time.
      if (destroyed != nullptr && destroyed->UnitInStack(ship)) continue;
      if (!ship->AtSea || !ship->CanReachNoBase(scratch)) continue;
      ship->DestroyWithoutBase(false);
    }
  }
}

TSides TPhaseReturnToBase::ActingSide(Session& session) const {
  const TKROVGame& game = *session.Game();
  if (Name() == TPhase::pReturnToBaseA) return game.FInitiativeSide;
  // With the Axis holding the initiative this gives the Allies; any other value gives the Axis.
  return game.FInitiativeSide == TSides::sdAxis ? TSides::sdAllied : TSides::sdAxis;
}

void TPhaseReturnToBase::Initialize() {
  Session& session = CurrentSession();
  TKROVGame& game = *session.Game();
  const TSides side = ActingSide(session);
  session.control.ResumedAfterInterception = false;
  game.BypassSide(side);
  SetDelayEntryActions(session, false);
  UndoClearAll(session);
  ResetAirUnitMissions(session);
  DestroyStrandedShips(session, side);
  SettleSentries(session, side);
  game.SkippedMajorPowers = 0;
  // The whole side starts in the set. It is tested for zero after the search for units; if it is
  // empty then, nobody has anything to move and the phase ends without asking for a Done.
  game.NeedToDecideMajorPowers = SidePowersInGame(side);
  FindUnitsToReturnToBase(session);
  if (game.NeedToDecideMajorPowers == 0) {
    Terminate(true);
    return;
  }
  SetDeciderGroup(session, game.NeedToDecideMajorPowers);
  ComputeSelectable(session);
  session.Views().SelectHex(-1, -1);
  session.Shell().ShowPhase(true);
  EnableDoneForSentries(session);
}

void TPhaseReturnToBase::TerminateMajorPower(TMajorCountries MajPow) {
  Session& session = CurrentSession();
  // These steps prepare the screen for the next decider, so they are handed to PassDecisionOn
  // instead of being run here straight away.
  PassDecisionOn(session, *this, MajPow, [&session] {
    ComputeSelectable(session);
    AutoSaveGame(session, false, false);
    session.Views().GoToNextSelectableUnit();
    EnableDoneForSentries(session);
  });
}

void TPhaseReturnToBase::Terminate(bool DidNothing) {
  Session& session = CurrentSession();
  TKROVGame* game = session.Game();
  // A late call, made when the game is already in another phase, must not end that phase.
  if (game == nullptr || game->Phase() != Name()) return;
  // In internet play the cleanup runs even when nothing was done.
  if (!DidNothing || InternetPlay(session)) {
    UndoClearAll(session);
    ClearAirAttackAndSurpriseHexes(session);
    ProcessDamagedNavalUnits(session);
    EndNavalMoves(session);
    ResetAirMissionFlags(session);
  }
  // Both sides have finished after the second phase, so the marks are cleared for units of either
  // side; after the first they are left standing.
  if (Name() == TPhase::pReturnToBaseD) {
    if (TUnitTable* units = session.gameUnits.get()) {
      for (std::int32_t i = 0; i < units->Count(); ++i) {
        if (TUnit* U = units->GetItem(i)) U->SetReturningToBase(false);
      }
    }
  }
  // The phase stays current while overstacking is unsettled, so a later call still passes the
  // phase test above and can finish the job.
  if (WaitForOverstacking(session)) return;
  EndPhase(session, Name(), true);
}

}  // namespace veltrana
