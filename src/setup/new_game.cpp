#include "setup/new_game.h"

#include "countries/country_state.h"
#include "game/deciders.h"
#include "game/krov_game.h"
#include "game/player.h"
#include "game/player_record_effects.h"
#include "game/session.h"
#include "game/setup_record_effects.h"
#include "recordlog/grl_builder.h"
#include "recordlog/records_dice_resources.h"
#include "recordlog/records_setup.h"
#include "units/unit_stacks.h"

namespace veltrana {

void RecordNewGameStart(Session& session) {
  TGRLState& grl = session.GRL();
  if (grl.GRLEntryNum > 1) return;
  grl.GRLTransNum = 1;
  TRL_Mode mode = NewGRLRecord<TRL_Mode>(session);
  mode.Mode = grl.GameMode;
  mode.RandomNum = grl.RandomNum;
  mode.Date = session.Clock().ShortDateText();
  mode.Time = session.Clock().TimeText();
  if (session.players && session.players->Count() > 0) {
    mode.Player = session.players->GetItem(0)->Name();
  }
  BuildGRLEntry(session, mode, true);
  grl.GRLTransNum = 2;
  for (std::size_t rule = 0; rule < session.setup.optionalRules.size(); ++rule) {
    ++grl.GRLEntryNum;
    TRL_OptR option = NewGRLRecord<TRL_OptR>(session);
    option.RuleNum = static_cast<std::uint8_t>(rule);
    option.RuleOn = session.setup.optionalRules[rule];
    BuildGRLEntry(session, option, true);
  }
  // One record 550 per player in one transaction; the other computers apply
  // them, this one sets its own players directly.
  ++grl.GRLTransNum;
  for (std::int32_t p = 0; session.players && p < session.players->Count(); ++p) {
    TPlayer& player = *session.players->GetItem(p);
    ++grl.GRLEntryNum;
    grl.GRLBy = static_cast<std::uint8_t>(p);
    TRL_PlCh change = NewGRLRecord<TRL_PlCh>(session);
    change.By = 0;
    for (int mc = 0; mc < kMajorCountryCount; ++mc) {
      change.CountrySet[static_cast<std::size_t>(mc)] =
          InMajorSet(player.CountrySet(), static_cast<TMajorCountries>(mc));
    }
    change.PlayerNum = grl.GRLBy;
    BuildGRLEntry(session, change, false);
    SetPlayerCountrySet(session, player, player.CountrySet());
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
  SelectDeciders(session);
}

void CreateNewGame(Session& session) {
  session.control.CreatingNewGame = true;
  // The originator chose the scenario on the start form; the others took it
  // from record 2. Both start from its data.
  SetScenarioDirectories(session);
  TKROVGame& game = session.CreateGame();
  CreateUnitStacks(session);
  CreateMovingStacks(session);
  const TScenarioData& scenario = session.setup.currentScenario;
  game.BypassDate(TDate(scenario.StartTurn, scenario.StartYear));
  game.FEndDate = TDate(scenario.EndTurn, scenario.EndYear);
  game.BypassPhase(TPhase::pSetup);
  if (session.countries) {
    session.countries->SetRankedCountries();
    session.countries->LinkPlayersToMPs(session.players.get());
  }
  session.control.CreatingNewGame = false;
}

}  // namespace veltrana
