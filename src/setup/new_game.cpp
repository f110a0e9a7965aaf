#include "setup/new_game.h"

#include <exception>
#include <memory>
#include <string>

#include "game/land_combat.h"
#include "countries/country_state.h"
#include "countries/major_country.h"
#include "countries/us_entry.h"
#include "game/deciders.h"
#include "game/krov_game.h"
#include "game/options.h"
#include "game/player.h"
#include "game/player_record_effects.h"
#include "game/session.h"
#include "game/setup_record_effects.h"
#include "game/wait_cursor.h"
#include "movement/straits_undo_table.h"
#include "game/supply_recompute.h"
#include "movement/supply_sources.h"
#include "game/supply_tables.h"
#include "game/weather_phase.h"
#include "recordlog/grl_builder.h"
#include "recordlog/records_dice_resources.h"
#include "recordlog/records_setup.h"
#include "savegame/saved_game_versions.h"
#include "pbem/standing_orders.h"
#include "setup/new_game_steps.h"
#include "setup/political_setup.h"
#include "setup/setup_phase.h"
#include "units/change_control_table.h"
#include "units/land_unit.h"
#include "units/unit_data_files.h"
#include "units/unit_data_row.h"
#include "units/unit_stacks.h"
#include "units/unit_table.h"
#include "world/changed_terrain.h"
#include "world/map.h"
#include "world/map_loader.h"
#include "world/surprise_hexes.h"

namespace veltrana {

namespace {

constexpr std::array<TActivityLimitRow, 9> kDefaultActivityLimits{{
    {2, 4, 6, 1, 3, 1, 6, 3},  // Germany
    {2, 1, 3, 1, 1, 1, 2, 1},  // Italy
    {2, 2, 4, 2, 2, 1, 3, 1},  // Japan
    {1, 1, 2, 1, 1, 1, 2, 1},  // Vichy France
    {1, 1, 2, 1, 1, 1, 2, 1},  // China
    {3, 2, 5, 2, 2, 1, 3, 1},  // Commonwealth
    {2, 2, 3, 1, 2, 1, 3, 1},  // France
    {3, 4, 7, 3, 4, 1, 4, 2},  // United States
    {1, 3, 4, 1, 3, 1, 5, 2},  // USSR
}};

constexpr int kInternet = 2;
constexpr int kPlayByEMail = 4;

// A step that cannot go on: the creation is undone and the player told.
[[noreturn]] void FailStep(const std::string& what) {
  throw std::runtime_error(what);
}

// The previous game's units, put aside so that the new ones take over their
// counter pictures, with the stacks they stand in: both go once the new
// units are read, the units first.
struct TPreviousGame {
  std::unique_ptr<TUnitTable> units;
  std::unique_ptr<TUnitStacks> stacks;

  // The whole previous game goes with them: nothing need be taken out of
  // what goes too.
  void Free(Session& session) {
    const bool freeing = session.control.FreeingGame;
    session.control.FreeingGame = true;
    units.reset();
    stacks.reset();
    session.control.FreeingGame = freeing;
  }
};

// Steps 19 and 20: the units of the shipped unit data, each taking the
// counter picture of the previous game's unit with its id, and the notional
// unit.
void ReadGameUnits(Session& session, const TUnitTable* previous) {
  session.gameUnits = std::make_unique<TUnitTable>();
  session.gameUnits->SetStatic(true);
  const std::string folder = session.Program().ProgramFolder() + std::string(kUnitDataFolder);
  try {
    if (!session.gameUnits->ReadUnitCSV(folder + std::string(kStandardUnitsFile), previous) ||
        !session.gameUnits->ReadUnitHistory(folder)) {
      FailStep("the unit data files cannot be read");
    }
  } catch (const EUnitDataError& error) {
    session.Messages().Show(platform::MessageKind::Error, unit_data_ids::kDamaged, error.what());
    throw;
  }
  session.gameUnits->PostProcess();
  session.gameUnits->SetNotional(new TLandUnit("Notional", true, 0, TUnitType::utGarrison, 1936));
}

void CreateNewGameSteps(Session& session, TNewGameWatcher* watcher, TPreviousGame& previous) {
  const auto step = [watcher](int number) {
    if (watcher != nullptr) watcher->Step(number);
  };
  GameSetup& setup = session.setup;
  TGameControl& control = session.control;
  platform::LoadStatus& status = session.LoadStatus();

  step(1);
  control.CreatingNewGame = true;
  control.NoGameActive = false;

  step(2);
  const platform::VersionInfo version = session.Program().Version();
  setup.GameVersionText = std::to_string(version.major) + "." + std::to_string(version.minor) +
                          "." + std::to_string(version.release);
  setup.SaveVersionText = std::string(kNewGameVersionText);

  step(3);
  platform::Shell& shell = session.Shell();
  shell.RemoveGameShortcuts();
  control.LoadingGame = true;
  // Only the other players of an Internet game or one played by e-mail can
  // be written to.
  const int mode = session.GRL().GameMode;
  shell.ShowChatButton(mode == kInternet || mode == kPlayByEMail);

  step(4);
  status.SetLoadActivity("Creating New - " + std::string(setup.currentScenario.Name));
  status.SetLoadStatusLabel("Loading Map Data", 0, 0);

  step(5);
  // A fresh game object: nothing of an earlier game's may point into the
  // new countries.
  TKROVGame& game = session.CreateGame();
  // A new game reads as one of this release: every version predicate is false.
  SetSavedVersionOfNewGame(session);

  // Step 6, the unit data panel's rows of the optional rules: the unit
  // texts follow the game's optional rules themselves.
  step(6);

  step(7);
  game.SetDeciderP(GetLocalPlayer(session));

  step(8);
  // The set-up order follows the mode of play (SetupOrder, game/deciders.h).
  step(9);
  game.BypassPhase(TPhase::pSetup);
  if (session.gameUnits) {
    previous.units = std::move(session.gameUnits);
    previous.stacks = std::move(session.unitStacks);
    session.unitStacks = std::make_unique<TUnitStacks>();
  }
  CreateMovingStacks(session);
  CreateUnitStacks(session);

  step(10);
  step(11);
  // The map is loaded into the session again whole, with new country and
  // sea-area tables (LoadMapCSVFiles).
  step(12);
  session.supplyTables.reset();
  SupplyTables(session).Flags.SupplyInitialized = false;

  step(13);
  if (!LoadMapCSVFiles(session, StandardMapPath(session))) {
    FailStep("the map data files cannot be read");
  }
  session.countries->SetRankedCountries();

  step(14);
  CreateCitySupplySources(session);

  step(15);
  TMap& map = *session.map;
  for (TSiteList* list : {&map.FCityList, &map.FPortList, &map.FShippingList}) {
    for (std::int32_t i = 0; i < list->Count(); ++i) {
      if (TSite* site = list->GetItem(i)) InitSiteOwnerFromControl(session, *site);
    }
  }
  // Every computer knows the scenario now: the team leaders follow it,
  // whichever order the players' records and record 2 came in.
  for (std::int32_t p = 0; session.players && p < session.players->Count(); ++p) {
    SetTeamLeader(session, *session.players->GetItem(p));
  }
  session.countries->LinkPlayersToMPs(session.players.get());

  step(16);
  step(17);
  status.SetLoadStatusLabel("Loading Unit Data", 65, 0);
  SetGameDates(session);

  step(18);
  step(19);
  step(20);
  ReadGameUnits(session, previous.units.get());

  step(21);
  previous.Free(session);

  step(22);
  status.SetLoadStatusLabel("Loading Unit Graphics", 70, 0);
  control.UnitBitmapsLoaded = true;
  CreateSurpriseHexes(session);
  CreateLandCombats(session);

  step(23);
  for (int mc = 0; mc < kMajorCountryCount; ++mc) {
    if (TMajorCountry* power = session.countries->Major(static_cast<TMajorCountries>(mc))) {
      power->Convoys_Lost_This_Turn = 0;
      power->Pilots_Lost_This_Turn = 0;
    }
    setup.ActivityLimitTable[static_cast<std::size_t>(mc)] =
        kDefaultActivityLimits[static_cast<std::size_t>(mc)];
  }
  if (setup.scenario == TScenarioType::scDayOfInfamy) {
    for (std::uint8_t& limit :
         setup.ActivityLimitTable[static_cast<std::size_t>(TMajorCountries::mcUSSR)]) {
      limit = static_cast<std::uint8_t>((limit + 1) / 2);
    }
  }

  step(24);
  FirstTurnWeather(session);

  step(25);
  game.CurrCombatID = -1;
  game.CurrNavalCombatID = -1;

  step(26);
  CreateUSEntry(session);
  CreateChangeControlTable(session);
  CreateStraitsUndoTable(session);
  session.changedTerrain = std::make_unique<TChangedTerrainTable>();

  step(27);
  status.SetLoadStatusLabel("Setting Political Relationships", 92, 0);
  PoliticalSetup(session, watcher);

  step(28);
  status.SetLoadStatusLabel("Determining Supply", 96, 0);
  ResetGameVariables(session);
  InitSupplyCountryFlags(session);
  SetAllSupplyChanged(session);
  SupplyTables(session).Flags.SupplyDetermined = false;
  DetermineSupply(session, false, -1);
  // The set-up phase starts from the set-up order and the world just made.
  InitializeSetupPhase(session);
  shell.ShowStatus(true);

  step(29);
  control.CreatingNewGame = false;
}

// What both starts do once the game is there.
void FinishStart(Session& session) {
  InitializeSetupPhase(session);
  SelectDeciders(session);
  session.view.savedFileName = "(No Name)";
  session.view.saveCommandEnabled = false;
  session.setup.GameVersionText = session.setup.SaveVersionText;
}

// A failed creation has been undone and reported: the opening screen comes
// next.
void BackToOpening(Session& session) {
  session.control.NoGameActive = true;
  session.control.OpeningState = 0;
  session.LoadStatus().CloseLoadStatus();
}

}  // namespace

const std::array<TActivityLimitRow, 9>& DefaultActivityLimits() {
  return kDefaultActivityLimits;
}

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
  // The game's first entry keeps the number the new game gave it. The other
  // computers mark an Internet game online when they apply it; this one,
  // which does not apply it, marks its own here.
  MakeGRLRecordUnapplied(session, mode, TGRLTransaction::Again, true);
  grl.OnlineGame = grl.GameMode == 2;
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
    TSendGRLScope send(session, true);
    RecordNewGameStart(session);
  }
  InitiateNewGame(session);
}

void InitiateNewGame(Session& session) {
  session.control.AwaitingGameStart = false;
  // The originator chose the scenario on the start form; record 2 was not
  // applied here.
  SetScenarioDirectories(session);
  session.control.StartFormOpen = false;
  session.LoadStatus().OpenLoadStatus("Processing Player Request to Start/Restore a Game");
  // The records of the creation are this computer's own: every computer
  // writes them itself.
  session.GRL().SendGRLOn = false;
  try {
    CreateNewGame(session);
  } catch (const ECreateNewGame&) {
    BackToOpening(session);
    return;
  }
  session.LoadStatus().CloseLoadStatus();
  FinishStart(session);
  session.Shell().ShowMainFormEnableDone();
  session.Shell().EnableToolBar(true);
  session.GRL().SendGRLOn = true;
  // The pilots the defaults assign are records the other computer receives
  // (in the first turn file): they are made once sending is on.
  if (session.GRL().GameMode == kPlayByEMail) SetDefaultStandingOrders(session);
  session.GRL().ProcessingGRLsOK = true;
}

bool StartReceivedNewGame(Session& session) {
  session.LoadStatus().OpenLoadStatus("Processing Player Request to Start/Restore a Game");
  // The originator creates its game when it applies its start (record 9).
  // When the start follows record 2 (the opening records written when the
  // players meet), the records of the creation here take the numbers after
  // that start, as they do there, and the game waits for it to arrive.
  const bool startApplied = session.control.GameStartBeforeScenario;
  session.control.GameStartBeforeScenario = false;
  if (!startApplied) SkipGRLEntry(session);
  session.GRL().SendGRLOn = false;
  try {
    CreateNewGame(session);
  } catch (const ECreateNewGame&) {
    BackToOpening(session);
    return false;
  }
  session.LoadStatus().CloseLoadStatus();
  FinishStart(session);
  session.Shell().ShowMainFormEnableDone();
  // The player of this computer ends the phase; the rest waits for the game.
  session.Shell().EnableToolBar(false);
  // This computer's standing orders, for its own side; the pilots they
  // assign arrive with the originator's records.
  if (session.GRL().GameMode == kPlayByEMail) FillStandingOrders(session, false);
  session.GRL().SendGRLOn = true;
  session.GRL().ProcessingGRLsOK = true;
  session.control.AwaitingGameStart = !startApplied;
  return true;
}

void CreateNewGame(Session& session, TNewGameWatcher* watcher) {
  TWaitCursor busy(session);
  TPreviousGame previous;
  // Everything made goes, the previous game's units first; the flag, the
  // window and the player are seen to once.
  const auto undo = [&](const std::string& what) {
    previous.Free(session);
    FreeCreatedGame(session);
    session.control.CreatingNewGame = false;
    session.control.LoadingGame = false;
    session.LoadStatus().CloseLoadStatus();
    session.Trace().Line("[CreateNewGame]: " + what);
    session.Messages().Show(platform::MessageKind::Error, new_game_ids::kCreateFailed,
                            kCreateNewGameError);
    throw ECreateNewGame(what);
  };
  try {
    CreateNewGameSteps(session, watcher, previous);
  } catch (const std::exception& failure) {
    undo(failure.what());
  } catch (...) {
    undo("unknown failure");
  }
}

}  // namespace veltrana
