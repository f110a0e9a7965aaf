#include "game/us_entry_phase.h"

#include "countries/entry_pool_form.h"
#include "countries/major_country.h"
#include "countries/us_entry.h"
#include "game/central_control.h"
#include "game/deciders.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "game/state_digest.h"
#include "standins/ui.h"
#include "game/dialog_manager.h"

namespace veltrana {

namespace {

bool DrawTurn(TTurn Turn) {
  return Turn == TTurn::tJanFeb || Turn == TTurn::tMayJun || Turn == TTurn::tSepOct;
}

// The scenarios without a US entry phase of their own.
bool NoUSEntryPhase(TScenarioType Scenario) {
  using enum TScenarioType;
  return Scenario == scBarbarossa || Scenario == scGuadalcanal || Scenario == scBruteForce ||
         Scenario == scDarkness || Scenario == scDeclineAndFall;
}

bool USLocal(const Session& session) {
  const TKROVGame* game = session.Game();
  const TMajorCountry* local = game != nullptr ? game->LocalMajorPower() : nullptr;
  return local != nullptr && local->Value == TMajorCountries::mcUnitedStates;
}

TPhaseUSEntry* USEntryPhase(Session& session) {
  TKROVGame* game = session.Game();
  if (game == nullptr || game->Phase() != TPhase::pUSEntry) return nullptr;
  return dynamic_cast<TPhaseUSEntry*>(game->PhaseObject(TPhase::pUSEntry));
}

}  // namespace

void TPhaseUSEntry::Initialize() {
  Session& session = CurrentSession();
  TKROVGame& game = *session.Game();
  EndWaiting = false;
  DoneSent = false;
  game.ForceDeciderMP = true;
  SetDeciderMajorPowerIndex(session, static_cast<int>(TMajorCountries::mcUnitedStates));
  game.EntryChitsG = 0;
  game.EntryChitsJ = 0;
  game.USEntryChitPicked = false;
  game.AllChoicesMade = false;
  session.Shell().ShowPhase(true);
  EnableDone(session, false);
  // Every computer ends the phase at once where the scenario has none.
  if (NoUSEntryPhase(session.setup.scenario)) {
    Terminate(true);
    return;
  }
  SetIdleCheckOn(session);
}

void TPhaseUSEntry::Process() {
  Session& session = CurrentSession();
  SetIdleCheckOff(session);
  TKROVGame* game = session.Game();
  if (game == nullptr || session.control.FreeingGame || session.control.ProgramClosing ||
      game->Phase() != TPhase::pUSEntry) {
    return;
  }
  // The end waited for a digression, on every computer.
  if (EndWaiting) {
    if (!game->DigressionInProgress) Terminate(false);
    return;
  }
  if (!USLocal(session)) return;
  // Markers an earlier entry action left are placed before the phase's own
  // draws, which would otherwise count against them.
  if (ShowOpenPoolsTask(session)) {
    SetIdleCheckOn(session);
    return;
  }
  if (game->AllChoicesMade) {
    EndUSEntryChoices(session);
    return;
  }
  if (game->USEntryChitPicked) {
    OpenPhaseDialog(session, TPhase::pUSEntry);
    return;
  }
  const TUSEntry* entry = USEntry(session);
  const std::int32_t extraG = entry != nullptr ? entry->ExtraChits[0] : 0;
  const std::int32_t extraJ = entry != nullptr ? entry->ExtraChits[1] : 0;
  const bool draw = DrawTurn(game->Turn());
  switch (session.setup.scenario) {
    case TScenarioType::scFascistTide:
      if (!draw) break;
      DrawGermanyItalyEntryChits(session, 1 + extraG + (game->Year() > 1941 ? 1 : 0));
      SetIdleCheckOn(session);
      return;
    case TScenarioType::scDayOfInfamy:
      if (!draw) break;
      DrawJapanEntryChits(session, extraJ + 2);
      SetIdleCheckOn(session);
      return;
    default:
      DrawEntryChits(session, game->Year() > 1941 ? 2 : 1, extraG, extraJ, true, 0);
      SetIdleCheckOn(session);
      return;
  }
  // A turn without draws: nothing to choose either.
  EndUSEntryChoices(session);
}

void TPhaseUSEntry::Terminate(bool DidNothing) {
  Session& session = CurrentSession();
  TKROVGame* game = session.Game();
  if (game != nullptr && game->Phase() == Name() && game->DigressionInProgress) {
    // The digression returns first; the next step ends the phase.
    EndWaiting = true;
    return;
  }
  EndWaiting = false;
  TPhaseObj::Terminate(DidNothing);
}

void TPhaseUSEntry::Digest(TStateDigest& digest) const {
  digest.AddBool(EndWaiting);
}

void EndUSEntryChoices(Session& session) {
  TPhaseUSEntry* phase = USEntryPhase(session);
  if (phase == nullptr || !USLocal(session)) return;
  // One Done ends the phase on every computer (its effect sets the flags
  // there).
  if (phase->DoneSent) return;
  phase->DoneSent = true;
  MajorPowerDone(session);
}

}  // namespace veltrana
