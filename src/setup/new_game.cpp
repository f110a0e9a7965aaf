#include "setup/new_game.h"

#include "countries/country_state.h"
#include "game/deciders.h"
#include "game/krov_game.h"
#include "game/player.h"
#include "game/player_record_effects.h"
#include "game/session.h"
#include "game/setup_record_effects.h"
#include "movement/supply_recompute.h"
#include "movement/supply_sources.h"
#include "movement/supply_tables.h"
#include "recordlog/grl_builder.h"
#include "recordlog/records_dice_resources.h"
#include "recordlog/records_setup.h"
#include "savegame/saved_game_versions.h"
#include "standins/movement.h"
#include "units/unit_stacks.h"

namespace veltrana {

void RecordNewGameStart(Session& session) {
  TGRLState& grl = session.GRL();
  if (grl.GRLEntryNum > 1) return;
  grl.GRLTransNum = 1;
  TRL_Mode mode;
  mode.Mode = grl.GameMode;
  mode.RandomNum = grl.RandomNum;
  mode.Date = session.Clock().ShortDateText();
  mode.Time = session.Clock().TimeText();
  if (session.players && session.players->Count() > 0) {
    mode.Player = session.players->GetItem(0)->Name();
  }
  // The game's first entry keeps the number the new game gave it.
  MakeGRLRecordUnapplied(session, mode, TGRLTransaction::Again, true);
  grl.GRLTransNum = 2;
  for (std::size_t rule = 0; rule < session.setup.optionalRules.size(); ++rule) {
    TRL_OptR option;
    option.RuleNum = static_cast<std::uint8_t>(rule);
    option.RuleOn = session.setup.optionalRules[rule];
    MakeGRLRecordUnapplied(session, option, TGRLTransaction::Same, true);
  }
  // One record 550 per player in one transaction; the other computers apply
  // them, this one sets its own players directly.
  ++grl.GRLTransNum;
  for (std::int32_t p = 0; session.players && p < session.players->Count(); ++p) {
    TPlayer& player = *session.players->GetItem(p);
    grl.GRLBy = static_cast<std::uint8_t>(p);
    TRL_PlCh change;
    for (int mc = 0; mc < kMajorCountryCount; ++mc) {
      change.CountrySet[static_cast<std::size_t>(mc)] =
          InMajorSet(player.CountrySet(), static_cast<TMajorCountries>(mc));
    }
    change.PlayerNum = grl.GRLBy;
    MakeGRLRecordUnapplied(session, change, TGRLTransaction::Same, false);
    SetPlayerCountrySet(session, player, player.CountrySet());
  }
  TRL_Scen scenario;
  scenario.Scenario = static_cast<std::int32_t>(session.setup.scenario);
  MakeGRLRecordUnapplied(session, scenario, TGRLTransaction::New, true);
}

void StartNewGame(Session& session) {
  TGRLState& grl = session.GRL();
  // A game started on the start form has its opening records already (the
  // form wrote them before record 9); otherwise they are written now.
  if (grl.GRLEntryNum <= 1) {
    grl.GRLEntryNum = 1;
    const bool sendOn = grl.SendGRLOn;
    grl.SendGRLOn = true;
    RecordNewGameStart(session);
    grl.SendGRLOn = sendOn;
  }
  CreateNewGame(session);
  SelectDeciders(session);
}

void CreateNewGame(Session& session) {
  session.control.CreatingNewGame = true;
  // The supply network of an earlier game goes; the new one is not
  // initialized before the world is loaded.
  session.supplyTables.reset();
  SupplyTables(session).Flags.SupplyInitialized = false;
  // The originator chose the scenario on the start form; the others took it
  // from record 2. Both start from its data.
  SetScenarioDirectories(session);
  TKROVGame& game = session.CreateGame();
  // A new game reads as one of this release: every version predicate is false.
  SetSavedVersionOfNewGame(session);
  CreateUnitStacks(session);
  CreateMovingStacks(session);
  const TScenarioData& scenario = session.setup.currentScenario;
  game.BypassDate(TDate(scenario.StartTurn, scenario.StartYear));
  game.FEndDate = TDate(scenario.EndTurn, scenario.EndYear);
  game.BypassPhase(TPhase::pSetup);
  if (session.countries) {
    session.countries->SetRankedCountries();
  }
  // A primary supply source for every city of the world, and a second one
  // for each capital.
  CreateCitySupplySources(session);
  if (session.countries) {
    session.countries->LinkPlayersToMPs(session.players.get());
  }
  // Supply from scratch, once the world and its units are there. Restoring a
  // saved game runs the same sequence after its supply tables are read.
  InitSupplyCountryFlags(session);
  SetAllSupplyChanged(session);
  SupplyTables(session).Flags.SupplyDetermined = false;
  DetermineSupply(session, false, -1);
  session.control.CreatingNewGame = false;
}

}  // namespace veltrana
