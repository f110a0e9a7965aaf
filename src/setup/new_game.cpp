#include "setup/new_game.h"

#include "game/krov_game.h"
#include "game/session.h"
#include "recordlog/grl_builder.h"
#include "recordlog/records_setup.h"

namespace veltrana {

void RecordNewGameStart(Session& session) {
  TGRLState& grl = session.GRL();
  if (grl.GRLEntryNum > 1) return;
  grl.GRLTransNum = 1;
  TRL_Mode mode = NewGRLRecord<TRL_Mode>(session);
  mode.Mode = grl.GameMode;
  mode.RandomNum = grl.RandomNum;
  BuildGRLEntry(session, mode, true);
  grl.GRLTransNum = 2;
  for (std::size_t rule = 0; rule < session.setup.optionalRules.size(); ++rule) {
    ++grl.GRLEntryNum;
    TRL_OptR option = NewGRLRecord<TRL_OptR>(session);
    option.RuleNum = static_cast<std::uint8_t>(rule);
    option.RuleOn = session.setup.optionalRules[rule];
    BuildGRLEntry(session, option, true);
  }
  ++grl.GRLTransNum;
  ++grl.GRLEntryNum;
  TRL_Scen scenario = NewGRLRecord<TRL_Scen>(session);
  scenario.Scenario = static_cast<std::int32_t>(session.setup.scenario);
  BuildGRLEntry(session, scenario, true);
}

void StartNewGame(Session& session) {
  TGRLState& grl = session.GRL();
  grl.GRLEntryNum = 1;
  const bool sendOn = grl.SendGRLOn;
  grl.SendGRLOn = true;
  RecordNewGameStart(session);
  grl.SendGRLOn = sendOn;
  CreateNewGame(session);
}

void CreateNewGame(Session& session) {
  session.control.CreatingNewGame = true;
  TKROVGame& game = session.CreateGame();
  const TScenarioData& scenario = session.setup.currentScenario;
  game.BypassDate(TDate(scenario.StartTurn, scenario.StartYear));
  game.FEndDate = TDate(scenario.EndTurn, scenario.EndYear);
  game.BypassPhase(TPhase::pSetup);
  session.control.CreatingNewGame = false;
}

}  // namespace veltrana
