#include "phases/entry_phase.h"

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "countries/neutrality_pacts.h"
#include "game/central_control.h"
#include "game/deciders.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "phases/phase_steps.h"
#include "recordlog/grl_state.h"
#include "game/scenario_data.h"
#include "game/dialog_manager.h"

namespace veltrana {

namespace {

using MC = TMajorCountries;

constexpr int kEntryHotSeat = 1;

bool NoPacts(const Session& session) {
  return session.neutralityPacts == nullptr || session.neutralityPacts->Count() == 0;
}

TSides OtherSide(TSides Side) {
  return Side == TSides::sdAxis ? TSides::sdAllied : TSides::sdAxis;
}

// The side's pact powers decide, from the lowest; false when none is left.
bool LetSideDecide(Session& session, TSides Side) {
  TKROVGame& game = *session.Game();
  game.NeedToDecideMajorPowers = PactPowersOfSide(session, Side);
  game.SkippedMajorPowers = 0;
  if (game.NeedToDecideMajorPowers == 0) return false;
  SetDeciderGroup(session, game.NeedToDecideMajorPowers);
  return true;
}

}  // namespace

TMajorCountrySet PactPowersOfSide(const Session& session, TSides Side) {
  TMajorCountrySet set = 0;
  const TNeutralityPactTable* pacts = session.neutralityPacts.get();
  if (pacts == nullptr) return set;
  const TMajorCountrySet side = SidePowersInGame(Side);
  for (std::int32_t i = 0; i < pacts->Count(); ++i) {
    const TNeutralityPact* pact = pacts->GetItem(i);
    for (const TNeutralityPactCountry* member : {pact->Country1.get(), pact->Country2.get()}) {
      if (member == nullptr || member->PactCountry == nullptr) continue;
      const MC value = member->PactCountry->Value;
      if (InMajorSet(side, value)) set |= MajorSetOf(value);
    }
  }
  return set;
}

void TPhaseEntry::Initialize() {
  Session& session = CurrentSession();
  TKROVGame& game = *session.Game();
  ProcessingPact = false;
  const TMajorCountry* us = session.countries ? session.countries->Major(MC::mcUnitedStates) : nullptr;
  const bool nothingLeft = NoPacts(session) && us != nullptr && us->AtWarWithAllUnconquered(true);
  if (session.setup.scenario < TScenarioType::scFascistTide || nothingLeft ||
      !LetSideDecide(session, game.FInitiativeSide)) {
    Terminate(true);
    return;
  }
  session.Shell().ShowPhase(true);
  EnableDone(session, false);
  SetIdleCheckOn(session);
}

void TPhaseEntry::Process() {
  Session& session = CurrentSession();
  TKROVGame* game = session.Game();
  // Once the phase has ended, its successor is on the way.
  if (game == nullptr || game->Phase() != TPhase::pEntry || game->PhaseChanging) return;
  if (NoPacts(session)) {
    Terminate(false);
    return;
  }
  const TMajorCountry* local = game->LocalMajorPower();
  if (local == nullptr || !InMajorSet(game->NeedToDecideMajorPowers, local->Value) ||
      ProcessingPact) {
    return;
  }
  ProcessingPact = true;
  EnableDone(session, false);
  // Modal: closing it is the power's Done (the form's FormDestroy).
  OpenGameDialog(session, 18);
  ProcessingPact = false;
}

void TPhaseEntry::TerminateMajorPower(TMajorCountries MajPow) {
  Session& session = CurrentSession();
  TKROVGame& game = *session.Game();
  // A Done of a power that is no longer deciding (pressed twice, or after
  // the phase ended) changes nothing.
  if (!InMajorSet(game.NeedToDecideMajorPowers | game.SkippedMajorPowers, MajPow)) {
    SetIdleCheckOn(session);
    return;
  }
  // Japan picks the pact of its marker every other turn. The Done's effect
  // turns it on every computer, so the pact table stays alike everywhere.
  if (MajPow == MC::mcJapan && session.neutralityPacts) {
    session.neutralityPacts->JapanCanPick = !session.neutralityPacts->JapanCanPick;
  }
  const TNextDecider next = FindNextDecidingMajorPower(session, MajPow);
  if (next.WaitForOthers) {
    SetIdleCheckOn(session);
    return;
  }
  if (next.AllDone) {
    const TMajorCountry* done = session.countries->Major(MajPow);
    if (done == nullptr || done->Side() != game.FInitiativeSide ||
        !LetSideDecide(session, OtherSide(game.FInitiativeSide))) {
      Terminate(false);
      return;
    }
  } else if (next.NoLocalLeft && session.GRL().GameMode != kEntryHotSeat) {
    game.LocalDeciding = false;
  } else {
    ChangeLocalMajorPower(session, session.countries->Major(next.NextMP));
  }
  EnableDone(session, false);
  SetIdleCheckOn(session);
}

}  // namespace veltrana
