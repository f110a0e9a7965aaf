#include "setup/new_game_steps.h"

#include <memory>

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "game/krov_game.h"
#include "game/options.h"
#include "game/session.h"
#include "movement/straits_undo_table.h"
#include "game/supply_flags.h"
#include "game/supply_recompute.h"
#include "movement/supply_sources.h"
#include "recordlog/grl_builder.h"
#include "recordlog/records_setup.h"
#include "game/setup_groups.h"
#include "game/setup_units.h"
#include "world/changed_terrain.h"
#include "world/map.h"
#include "world/sea_area.h"
#include "world/site.h"

namespace veltrana {

namespace {

TKROVGame& GameOf(Session& session) {
  return *session.Game();
}

}  // namespace

void SetGameDates(Session& session) {
  TKROVGame& game = GameOf(session);
  const TScenarioData& scenario = session.setup.currentScenario;
  const bool extended = OptionOn(session, TOptionalRule::ExtendedGame) &&
                        session.setup.scenario != TScenarioType::scBarbarossa &&
                        session.setup.scenario != TScenarioType::scGuadalcanal;
  game.FEndDate = extended ? TDate(TTurn::tJulAug, 1948) : TDate(scenario.EndTurn, scenario.EndYear);

  // Every computer writes the start into its own log; nobody applies it.
  {
    TSendGRLScope send(session, false);
    session.GRL().GRLBy = 0;
    TRL_YrSe record;
    record.Year = scenario.StartYear;
    record.Turn = static_cast<std::uint8_t>(scenario.StartTurn);
    MakeGRLRecordUnapplied(session, record, TGRLTransaction::New, false);
  }

  game.BypassDate(TDate(TTurn::tJanFeb, scenario.StartYear));
  game.BypassPhase(TPhase::pNone);
  game.SetTurn(scenario.StartTurn);
  game.BypassImpulse(1);
  if (game.Phase() == TPhase::pNone) {
    session.Shell().EnableDone(false);
    game.BypassPhase(TPhase::pSetup);
  }
}

void ResetGameVariables(Session& session) {
  // The set-up phase starts afresh.
  GameSetup& setup = session.setup;
  setup.AxisLendLeaseSetupDone = false;
  setup.AlliedLendLeaseSetupDone = false;
  setup.ScrapDialogOpened.fill(false);
  setup.SettingUpCommunistChina = false;
  // The game's dice are neither drawn from nor seeded again here: every
  // computer's dice stay as they were, and the game number has its own
  // source (the start form's GameNumberSource).
  session.saving.AutoSaveInProgress = false;
  SetAllSupplyChanged(session);
  InitSupplyCountryFlags(session);
  // Every game starts with the same view: rail lines, texts and units on
  // their large pictures, at zoom level 4.
  session.view.viewSettings = TViewSettings{};
  UpdateViewToggles(session);
}

void UpdateViewToggles(Session& session) {
  session.Shell().UpdateViewToggles(session.view.viewSettings);
}

void InitSiteOwnerFromControl(Session& session, TSite& Site) {
  TMajorCountry* controller =
      session.map->GetHexControlMajorCountry(Site.Location.x, Site.Location.y);
  if (controller == nullptr) return;
  Site.SetOriginalOwner(controller);
  Site.SetOwner(controller);
}

void FreeCreatedGame(Session& session) {
  session.FreeGame();
  session.setupGroups.reset();
  session.setupUnits.reset();
  FreeStraitsUndoTable(session);
  session.seaAreaIDs.reset();
  session.seaAreas.reset();
  session.changedTerrain = std::make_unique<TChangedTerrainTable>();
}

}  // namespace veltrana
