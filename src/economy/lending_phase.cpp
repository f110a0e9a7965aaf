/*
 * Takes the lending phase from building the set of major powers that must decide to arranging the
 * move to the next phase. Initialize requests the dialog through DialogWanted, and Process takes
 * up that request at a later step. TerminateMajorPower finds the next decider and repeats the
 * request where one sits at this computer, or calls Terminate once everyone is done.
 */
#include "economy/lending_phase.h"

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "countries/major_power_sets.h"
#include "economy/lending_form.h"
#include "countries/trade_agreement.h"
#include "game/central_control.h"
#include "game/deciders.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "recordlog/grl_state.h"
#include "savegame/saved_game.h"
#include "game/dialog_manager.h"

namespace veltrana {

namespace {

constexpr std::uint8_t kLendingHotSeatMode = 1;

}  // namespace

void TPhaseLending::Initialize() {
  Session& session = CurrentSession();
  TKROVGame& game = *session.Game();
  DialogWanted = false;
  if (session.tradeAgreements) session.tradeAgreements->NewTurn();
  game.NeedToDecideMajorPowers =
      static_cast<TMajorCountrySet>(AxisMajorPowersInGame() | AlliedMajorPowersInGame());
  game.SkippedMajorPowers = 0;
  if (game.NeedToDecideMajorPowers == 0) {
    Terminate(true);
    return;
  }
  SetDeciderGroup(session, game.NeedToDecideMajorPowers);
  session.Shell().ShowPhase(true);
  EnableDone(session, false);
  DialogWanted = true;
  SetIdleCheckOn(session);
}

void TPhaseLending::Process() {
  Session& session = CurrentSession();
  TKROVGame* game = session.Game();
  if (!DialogWanted || game == nullptr) return;
  // The flag is cleared before the checks below, so one request opens at most one dialog, and a
  // request that meets another phase or no local decider is dropped, not retried.
  DialogWanted = false;
  if (game->Phase() != TPhase::pLending || !game->LocalDeciding) return;
  OpenPhaseDialog(session, TPhase::pLending);
}

void TPhaseLending::TerminateMajorPower(TMajorCountries MajPow) {
  Session& session = CurrentSession();
  const TNextDecider next = FindNextDecidingMajorPower(session, MajPow);
  if (next.WaitForOthers) return;
  if (next.AllDone) {
    Terminate(false);
    return;
  }
  TKROVGame& game = *session.Game();
  TMajorCountry* power = session.countries ? session.countries->Major(next.NextMP) : nullptr;
  // In the mode tested here the same computer carries on even with no local power left, so it
  // takes the else branch: the local power changes to NextMP and the dialog is requested again.
  if (next.NoLocalLeft && session.GRL().GameMode != kLendingHotSeatMode) {
    FreeLendingForm(session);
    game.LocalDeciding = false;
  } else {
    if (power != nullptr) ChangeLocalMajorPower(session, power);
    // Handing on to another power of this player saves, as in every phase.
    if (!next.NoLocalLeft) AutoSaveGame(session, false, false);
    DialogWanted = true;
  }
  EnableDone(session, false);
  SetIdleCheckOn(session);
}

void TPhaseLending::Terminate(bool /*DidNothing*/) {
  Session& session = CurrentSession();
  DialogWanted = false;
  if (LeavePhase(session)) SetSuccessorPending(session);
}

}  // namespace veltrana
