#include "game/setup_record_effects.h"

#include "game/central_control.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "recordlog/grl_state.h"
#include "recordlog/records_setup.h"
#include "setup/new_game.h"

namespace veltrana {

void ApplyMode(Session& session, const TRL_Mode& record) {
  TGRLState& grl = session.GRL();
  grl.GameMode = record.Mode;
  grl.OnlineGame = record.Mode == 2;
  grl.RandomNum = record.RandomNum;
  grl.RecordLogOn = true;
}

void ApplyScen(Session& session, const TRL_Scen& record) {
  if (record.Scenario < 0 || record.Scenario >= kScenarioCount) {
    session.Trace().Line("[UseGRL]: no scenario " + std::to_string(record.Scenario));
    return;
  }
  TGRLState& grl = session.GRL();
  grl.ProcessingGRLsOK = false;
  session.setup.scenario = static_cast<TScenarioType>(record.Scenario);
  session.setup.currentScenario = ScenarioTable()[static_cast<std::size_t>(record.Scenario)];
  grl.GRLEntryNum = record.EntryNum;
  grl.GRLTransNum = record.TransNum;
}

void ApplyOptR(Session& session, const TRL_OptR& record) {
  if (record.RuleNum >= session.setup.optionalRules.size()) {
    session.Trace().Line("[UseGRL]: no optional rule " + std::to_string(record.RuleNum));
    return;
  }
  session.setup.optionalRules[record.RuleNum] = record.RuleOn;
}

void ApplyInGa(Session& session, const TRL_InGa& /*record*/) {
  if (session.GRL().LocalPlayerIsOriginator) StartNewGame(session);
}

void ApplyPhDo(Session& session, const TRL_PhDo& record) {
  TKROVGame* game = session.Game();
  if (game == nullptr || session.control.FreeingGame) return;
  if (record.NewPhase >= kPhaseCount || record.MajPow >= kMajorCountryCount ||
      record.SubPhaseKind > 5) {
    session.Trace().Line("[UseGRL]: phase change out of range");
    return;
  }
  game->SubPhaseChanging = record.SubPhaseChange;
  if (record.SubPhaseChange) {
    switch (record.SubPhaseKind) {
      case 0:
        game->PendingReinforceMP = static_cast<TMajorCountries>(record.MajPow);
        game->PendingReinforceSubPhase = record.SubPhase;
        break;
      case 1:
        game->PendingDOWSubPhase = record.SubPhase;
        break;
      case 2:
        game->PendingAirSubPhase = record.SubPhase;
        break;
      case 3:
        game->PendingNCSubPhase = record.SubPhase;
        break;
      case 4:
        game->PendingLCRSubPhase = record.SubPhase;
        break;
      default:
        game->PendingVichySubPhase = record.SubPhase;
        break;
    }
  } else {
    game->DigressionInProgress = false;
    game->NotDigressing = true;
    game->PendingPhase = static_cast<TPhase>(record.NewPhase);
  }
  game->PhaseChanging = true;
  session.control.ControlStepBusy = false;
  SetIdleCheckOn(session);
}

void ApplySkpR(Session& session, const TRL_SkpR& record) {
  TKROVGame* game = session.Game();
  if (game == nullptr || record.MajPow >= kMajorCountryCount) return;
  const TMajorCountrySet mp = MajorSetOf(static_cast<TMajorCountries>(record.MajPow));
  game->NeedToDecideMajorPowers |= mp;
  game->SkippedMajorPowers &= static_cast<TMajorCountrySet>(~mp);
}

}  // namespace veltrana
