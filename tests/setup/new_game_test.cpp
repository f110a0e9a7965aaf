// Creating a new game on the shipped data: the steps in order and what they
// set, the failure path, a second game in one run, and every scenario
// created alike on two computers from the same opening records.

#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "game/dice.h"
#include "game/deciders.h"
#include "game/krov_game.h"
#include "game/options.h"
#include "game/weather.h"
#include "game/supply_tables.h"
#include "pbem/standing_orders.h"
#include "setup/new_game.h"
#include "units/unit_filter_data.h"
#include "setup/new_game_fixture.h"
#include "setup/new_game_steps.h"
#include "setup/setup_phase.h"
#include "setup/start_form_model.h"
#include "support/two_computers.h"
#include "units/unit.h"
#include "ui/query_save_game.h"
#include "units/unit_table.h"
#include "recordlog/record_log_file.h"
#include "world/map.h"

namespace veltrana::testing {
namespace {

std::pair<int, int> YearTurn(const TDate& date) {
  return {date.Year, static_cast<int>(date.Turn)};
}

using MC = TMajorCountries;
using enum TScenarioType;

class NewGameTest : public SessionTest {
 protected:
  void SetUp() override { shipped.Use(computer); }
  // One player at this computer plays every power of the scenario.
  void Choose(TScenarioType scenario, std::uint8_t mode = 0,
              std::vector<TOptionalRule> rules = {}) {
    ChooseOpening(session(), {mode, scenario, std::move(rules), {{"Solo", 0}}});
    session().players->GetItem(0)->FCountrySet = session().setup.legalMajorCountries;
    session().view.localPlayerIndex = 0;
    FormRecordLogFileName(session());
  }
  TUnit* FirstNavalUnit() {
    for (std::int32_t i = 0; i < session().gameUnits->Count(); ++i) {
      TUnit* u = session().gameUnits->GetItem(i);
      if (u != nullptr && u->IsNavalUnit()) return u;
    }
    return nullptr;
  }
  int ErrorsShown(std::string_view id) {
    int count = 0;
    for (const auto& shown : computer.scripted.messages().Shown()) count += shown.id == id;
    return count;
  }
  // The record kinds of the record log, in order.
  std::vector<int> LoggedKinds() {
    std::ifstream in(session().GRL().RecordLogFileName, std::ios::binary);
    std::vector<int> kinds;
    for (std::string line; std::getline(in, line);) kinds.push_back(std::stoi(line));
    return kinds;
  }
  // The supply sources standing in a hex.
  int SourcesAt(TSmallPoint hex) {
    int count = 0;
    TSupplyTables& tables = SupplyTables(session());
    for (std::int32_t i = 0; i < tables.Sources.Count(); ++i) {
      const TSupply_Source* source = tables.Sources.GetItem(i);
      count += source != nullptr && source->Column == hex.x && source->Row == hex.y;
    }
    return count;
  }
  TSmallPoint CityHex(const std::string& name) {
    std::int32_t column = 0;
    std::int32_t row = 0;
    if (!session().map->FindCity(name, column, row, true)) return kNoHex;
    return {static_cast<std::int16_t>(column), static_cast<std::int16_t>(row)};
  }
  ShippedProgramFolder shipped;
};

class StepRecorder : public TNewGameWatcher {
 public:
  explicit StepRecorder(int failAt = 0) : failAt_(failAt) {}
  void Step(int number) override {
    steps.push_back(number);
    if (number == failAt_) throw std::runtime_error("failed on purpose");
  }
  std::vector<int> steps;

 private:
  int failAt_;
};

TEST_F(NewGameTest, TheStepsRunInOrderAndLeaveTheGameInItsSetUp) {
  Choose(scGlobalWar);
  session().GRL().GRLEntryNum = 1;
  RecordNewGameStart(session());
  const TRandom dice = session().Dice();
  StepRecorder recorder;
  CreateNewGame(session(), &recorder);

  std::vector<int> all(29);
  for (int i = 0; i < 29; ++i) all[static_cast<std::size_t>(i)] = i + 1;
  EXPECT_EQ(recorder.steps, all);
  ASSERT_NE(session().Game(), nullptr);
  const TKROVGame& game = *session().Game();
  EXPECT_EQ(game.Phase(), TPhase::pSetup);
  EXPECT_EQ(YearTurn(game.Date()), YearTurn(TDate(TTurn::tSepOct, 1939)));
  EXPECT_EQ(game.Impulse(), 1);
  EXPECT_EQ(YearTurn(game.EndDate()), YearTurn(TDate(TTurn::tJulAug, 1945)));
  EXPECT_EQ(game.FInitiativeSide, TSides::sdAxis);
  EXPECT_EQ(game.FNonPhasingSide, TSides::sdAllied);
  EXPECT_EQ(game.CurrCombatID, -1);
  EXPECT_FALSE(session().control.CreatingNewGame);
  EXPECT_FALSE(session().control.NoGameActive);
  EXPECT_EQ(session().setup.SaveVersionText, "?");
  EXPECT_EQ(session().countries->Major(MC::mcGermany)->Intelligence, 2U);
  EXPECT_EQ(session().countries->Major(MC::mcUSSR)->Intelligence, 2U);
  // The shipped units and the notional one.
  ASSERT_NE(session().gameUnits, nullptr);
  EXPECT_GT(session().gameUnits->Count(), 1000);
  const TUnit* last = session().gameUnits->GetItem(session().gameUnits->Count() - 1);
  ASSERT_NE(last, nullptr);
  EXPECT_TRUE(last->NotionalUnit());
  EXPECT_EQ(last->UnitType(), TUnitType::utGarrison);

  EXPECT_EQ(loadStatus().activity, "Creating New - Global War");
  const auto captions = loadStatus().Captions();
  std::vector<std::string> mine;
  for (const std::string& c : captions) {
    if (c == "Loading Map Data" || c == "Loading Unit Data" || c == "Loading Unit Graphics" ||
        c == "Setting Political Relationships" || c == "Determining Supply")
      if (mine.empty() || mine.back() != c) mine.push_back(c);
  }
  EXPECT_EQ(mine, (std::vector<std::string>{"Loading Map Data", "Loading Unit Data",
                                            "Loading Unit Graphics",
                                            "Setting Political Relationships",
                                            "Determining Supply"}));
  // Records 17, 18 and one 432 per power in play follow the opening ones,
  // logged only, before what the political set-up records; nothing was
  // drawn from the game's dice.
  const std::vector<int> kinds = LoggedKinds();
  ASSERT_GT(kinds.size(), 84U + 2U + 8U);
  EXPECT_EQ(kinds[83], 2);
  EXPECT_EQ(kinds[84], 17);
  EXPECT_EQ(kinds[85], 18);
  for (std::size_t i = 86; i < 94; ++i) EXPECT_EQ(kinds[i], 432);
  EXPECT_NE(kinds[94], 432);
  TRandom before = dice;
  EXPECT_EQ(session().Dice().GetRndRaw(), before.GetRndRaw());
  // The game's own unit filter settings are made, cleared.
  ASSERT_NE(session().gameFilterData, nullptr);
  EXPECT_TRUE(session().gameFilterData->Empty());
  // The first turn's weather is the scenario's first roll, with its modifier.
  const TScenarioData& scenario = session().setup.currentScenario;
  ASSERT_NE(scenario.WeatherRoll, 0);
  EXPECT_EQ(session().weather.FRoll, scenario.WeatherRoll);
  EXPECT_EQ(session().weather.FModifier, scenario.WeatherMod);
  EXPECT_EQ(session().weather.Current(),
            WeatherTableEntry(TTurn::tSepOct, scenario.WeatherRoll).Zones);
  EXPECT_TRUE(game.WeatherSetFirstTime);
  // The major powers are ranked and the leaders named.
  EXPECT_EQ(session().countries->AxisLeader, session().countries->Major(MC::mcGermany));
  // The supply network is made afresh and worked out once over everything.
  const TSupplyFlags& flags = SupplyTables(session()).Flags;
  EXPECT_TRUE(flags.SupplyInitialized);
  EXPECT_TRUE(flags.SupplyDetermined);
  EXPECT_TRUE(flags.SupplyDone);
}

// A capital has a primary and a secondary source, an ordinary city one.
TEST_F(NewGameTest, ACapitalHasTwoSupplySourcesAndAnOrdinaryCityOne) {
  Choose(scBarbarossa);
  CreateNewGame(session());
  const TSmallPoint berlin = CityHex("Berlin");
  const TSmallPoint hamburg = CityHex("Hamburg");
  ASSERT_NE(berlin, kNoHex);
  ASSERT_NE(hamburg, kNoHex);
  EXPECT_EQ(SourcesAt(berlin), 2);
  EXPECT_EQ(SourcesAt(hamburg), 1);
  const TSupply_Source* secondary =
      SupplyTables(session()).Sources.GetItem(session().countries->Major(MC::mcGermany)->CapitalSupplyIndex);
  ASSERT_NE(secondary, nullptr);
  EXPECT_EQ(secondary->Column, berlin.x);
  EXPECT_FALSE(secondary->PrimarySupply);
  EXPECT_EQ(session().countries->AlliedLeader, session().countries->Major(MC::mcUSSR));
  ASSERT_EQ(session().countries->AlliedRanked.Count(), 1);
  EXPECT_EQ(session().countries->AlliedRanked.GetItem(0), session().countries->Major(MC::mcUSSR));
}

// The set-up order follows the mode of play: play by e-mail has its own.
TEST_F(NewGameTest, PlayByEMailTakesTheScenariosOwnSetUpOrder) {
  Choose(scFascistTide, 4);
  CreateNewGame(session());
  EXPECT_EQ(SetupOrder(session()), (std::array<std::uint8_t, 9>{1, 7, 8, 5, 6, 0, 3, 2, 4}));
  for (std::uint8_t mode : {0, 1, 2}) {
    session().GRL().GameMode = mode;
    EXPECT_EQ(SetupOrder(session()), (std::array<std::uint8_t, 9>{7, 8, 1, 5, 6, 0, 3, 2, 4}));
  }
}

TEST_F(NewGameTest, DayOfInfamyHalvesTheSovietActivityLimitsRoundingUp) {
  Choose(scDayOfInfamy);
  CreateNewGame(session());
  const auto& limits = session().setup.ActivityLimitTable;
  EXPECT_EQ(limits[static_cast<std::size_t>(MC::mcUSSR)],
            (TActivityLimitRow{1, 2, 2, 1, 2, 1, 3, 1}));
  EXPECT_EQ(limits[static_cast<std::size_t>(MC::mcGermany)], (TActivityLimitRow{2, 4, 6, 1, 3, 1, 6, 3}));
  Choose(scLebensraum);
  CreateNewGame(session());
  EXPECT_EQ(session().setup.ActivityLimitTable, DefaultActivityLimits());
}

TEST_F(NewGameTest, AnExtendedGameEndsInJulyAugust1948ButInTheTwoShortScenarios) {
  for (int s = 0; s < kScenarioCount; ++s) {
    const auto scenario = static_cast<TScenarioType>(s);
    const TScenarioData& data = ScenarioTable()[static_cast<std::size_t>(s)];
    for (bool extended : {false, true}) {
      Choose(scenario, 0, extended ? std::vector{TOptionalRule::ExtendedGame} : std::vector<TOptionalRule>{});
      session().CreateGame();
      SetGameDates(session());
      const bool short_ = scenario == scBarbarossa || scenario == scGuadalcanal;
      const TDate expected = extended && !short_ ? TDate(TTurn::tJulAug, 1948)
                                                 : TDate(data.EndTurn, data.EndYear);
      EXPECT_EQ(YearTurn(session().Game()->EndDate()), YearTurn(expected))
          << data.Name << " extended " << extended;
      EXPECT_EQ(YearTurn(session().Game()->Date()), YearTurn(TDate(data.StartTurn, data.StartYear)));
      EXPECT_EQ(session().Game()->Phase(), TPhase::pSetup);
    }
  }
}

// The main window follows the new game: the game's shortcuts go, the chat
// button shows only where other players can be written to, the view
// settings start afresh and the status bar shows. The game counts as loading from then on.
TEST_F(NewGameTest, TheMainWindowShowsWhatTheNewGameSets) {
  struct Case {
    std::uint8_t mode;
    std::vector<TOptionalRule> rules;
    bool chat;
  };
  const Case cases[] = {
      {0, {}, false},
      {1, {TOptionalRule::Artillery}, false},
      {2, {TOptionalRule::OilRules}, true},
      {4, {TOptionalRule::Artillery, TOptionalRule::OilRules}, true},
  };
  for (const Case& c : cases) {
    Choose(scBarbarossa, c.mode, c.rules);
    shell() = ScriptedShell{};
    session().view.viewSettings.ZoomLevel = 7;
    session().view.viewSettings.ShowControl = true;
    CreateNewGame(session());
    const std::string what = "mode " + std::to_string(c.mode);
    EXPECT_TRUE(shell().gameShortcutsRemoved) << what;
    EXPECT_EQ(shell().chatButtonVisible, c.chat) << what;
    EXPECT_EQ(session().view.viewSettings, TViewSettings{}) << what;
    EXPECT_EQ(shell().viewToggles, TViewSettings{}) << what;
    EXPECT_EQ(shell().viewToggles.ZoomLevel, 4) << what;
    EXPECT_EQ(shell().viewTogglesUpdated, 1) << what;
    EXPECT_TRUE(shell().statusShown) << what;
    EXPECT_TRUE(session().control.LoadingGame) << what;
  }
}

// The originator's start enables the whole tool bar; a game played by
// e-mail gets both sides' default standing orders there, and only there.
TEST_F(NewGameTest, TheOriginatorsStartEnablesTheToolBarAndGivesAnEMailGameItsOrders) {
  for (std::uint8_t mode : {std::uint8_t{0}, std::uint8_t{4}}) {
    Choose(scBarbarossa, mode);
    shell() = ScriptedShell{};
    standIns().calls.clear();
    StartNewGame(session());
    ASSERT_NE(session().Game(), nullptr);
    EXPECT_TRUE(shell().toolBarEnabled);
    EXPECT_TRUE(shell().toolBarEveryControl);
    // Barbarossa's Allied minor countries align with the USSR by default.
    const bool filled = session().standingOrders != nullptr &&
                        session().standingOrders->SO2AligningMajorPowers[1][0] ==
                            TMajorCountries::mcUSSR;
    EXPECT_EQ(filled, mode == 4) << int{mode};
  }
}

// A failure at any step undoes the creation: nothing of it stays, the flag
// is clear, the window closed, the player told once; the next creation
// works.
TEST_F(NewGameTest, AFailureAtAnyStepUndoesTheCreation) {
  for (int at = 1; at <= 29; ++at) {
    Choose(scBarbarossa);
    computer.scripted.messages().ClearShown();
    const int closed = loadStatus().closed;
    StepRecorder failing(at);
    EXPECT_THROW(CreateNewGame(session(), &failing), ECreateNewGame) << "step " << at;
    EXPECT_EQ(failing.steps.back(), at);
    EXPECT_EQ(session().Game(), nullptr) << "step " << at;
    EXPECT_EQ(session().gameUnits, nullptr) << "step " << at;
    EXPECT_EQ(session().map, nullptr) << "step " << at;
    EXPECT_EQ(session().countries, nullptr) << "step " << at;
    EXPECT_EQ(session().supplyTables, nullptr) << "step " << at;
    EXPECT_FALSE(session().control.CreatingNewGame) << "step " << at;
    EXPECT_FALSE(session().control.LoadingGame) << "step " << at;
    EXPECT_FALSE(loadStatus().open);
    EXPECT_EQ(loadStatus().closed, closed + 1);
    EXPECT_EQ(ErrorsShown(new_game_ids::kCreateFailed), 1) << "step " << at;
    EXPECT_EQ(session().view.waitCursorCount, 0);
  }
  Choose(scBarbarossa);
  CreateNewGame(session());
  EXPECT_NE(session().Game(), nullptr);
}

// Starting from the opening screen: a creation that fails (no data) says so
// and the opening screen comes back.
TEST_F(NewGameTest, AStartThatFailsGoesBackToTheOpeningScreen) {
  TempFolder empty;
  computer.scripted.program().programFolder = empty.Str();
  shell().openingChoices.push_back({3, ""});
  shell().startFormAnswers.push_back(true);
  CentralControl(session());
  EXPECT_EQ(session().Game(), nullptr);
  EXPECT_TRUE(session().control.NoGameActive);
  EXPECT_FALSE(session().control.CreatingNewGame);
  EXPECT_FALSE(loadStatus().open);
  EXPECT_EQ(ErrorsShown(new_game_ids::kCreateFailed), 1);
  EXPECT_EQ(shell().openingScreens, 2);
}

// A second game in the same run: the units are the new game's own, with the
// counter pictures of the units of the same id.
TEST_F(NewGameTest, ASecondGameTakesOverTheCounterPicturesAndKeepsNothingElse) {
  Choose(scBarbarossa);
  CreateNewGame(session());
  const std::int32_t count = session().gameUnits->Count();
  const std::int32_t sources = SupplyTables(session()).Sources.Count();
  TUnit* ship = FirstNavalUnit();
  ASSERT_NE(ship, nullptr);
  const std::int32_t id = ship->ID;
  ship->SetBitmapPage(3);
  ship->SetBitmapCell(17);

  Choose(scGlobalWar);
  CreateNewGame(session());
  EXPECT_EQ(session().gameUnits->Count(), count);
  EXPECT_EQ(SupplyTables(session()).Sources.Count(), sources);
  const TUnit* again = session().gameUnits->GetItem(id);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->BitmapPage(), 3);
  EXPECT_EQ(again->BitmapCell(), 17);
  EXPECT_EQ(YearTurn(session().Game()->Date()), YearTurn(TDate(TTurn::tSepOct, 1939)));
}

// A game left for a new one keeps its units and map until the new game
// replaces them; the new units take over the counter pictures.
TEST_F(NewGameTest, AGameLeftForANewOneHandsItsCounterPicturesOn) {
  Choose(scBarbarossa);
  CreateNewGame(session());
  TUnit* ship = FirstNavalUnit();
  ASSERT_NE(ship, nullptr);
  const std::int32_t id = ship->ID;
  ship->SetBitmapPage(2);
  ship->SetBitmapCell(9);
  messages().ExpectYesNo(query_save_ids::kCannotSave, true);
  ASSERT_TRUE(LeaveGameFor(session(), TLeaveFor::NewGame));
  EXPECT_EQ(session().Game(), nullptr);
  ASSERT_NE(session().gameUnits, nullptr);
  ASSERT_NE(session().map, nullptr);

  Choose(scGlobalWar);
  CreateNewGame(session());
  const TUnit* again = session().gameUnits->GetItem(id);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->BitmapPage(), 2);
  EXPECT_EQ(again->BitmapCell(), 9);
  EXPECT_EQ(YearTurn(session().Game()->Date()), YearTurn(TDate(TTurn::tSepOct, 1939)));
}

// --- Two computers ---------------------------------------------------------------------

TEST(NewGameOnTwoComputers, EveryScenarioIsCreatedAlikeAndReachesItsSetUp) {
  for (int s = 0; s < kScenarioCount; ++s) {
    const auto scenario = static_cast<TScenarioType>(s);
    const bool offered = scenario != scFascistTide && scenario != scDayOfInfamy;
    TwoComputerGame game;
    if (offered) {
      game.ChooseOnForm(scenario);
    } else {
      game.ChooseDirectly(scenario);
    }
    game.Start();
    const std::string name(ScenarioTable()[static_cast<std::size_t>(s)].Name);
    for (Computer* c : {&game.tc.a, &game.tc.b}) {
      Session& session = c->session;
      ASSERT_NE(session.Game(), nullptr) << name;
      EXPECT_EQ(session.setup.scenario, scenario) << name;
      EXPECT_EQ(session.Game()->Phase(), TPhase::pSetup) << name;
      EXPECT_EQ(session.Game()->FSetupSubPhase,
                static_cast<std::uint8_t>(scenario == scBarbarossa ? TSetupSubPhase::suspMajorPowers
                                                                   : TSetupSubPhase::suspLendLease))
          << name;
      EXPECT_FALSE(session.control.CreatingNewGame) << name;
      EXPECT_FALSE(c->scripted.loadStatus().open) << name;
      EXPECT_TRUE(session.GRL().SendGRLOn) << name;
      EXPECT_TRUE(session.GRL().ProcessingGRLsOK) << name;
      EXPECT_TRUE(c->messages().Shown().empty()) << name << ": " << c->messages().Shown()[0].text;
    }
    // Each computer made the game itself: the originator sent record 9 and
    // nothing of its creation, the other computer nothing at all, but in
    // Barbarossa, where the USSR sets up at once on the other computer, the
    // records of its tray; the originator takes them in.
    EXPECT_EQ(game.tc.a.transport().sent.size(), game.sentBeforeStart + 1) << name;
    if (scenario == scBarbarossa) {
      for (int guard = 0; TwoComputers::Waiting(game.tc.a) > 0 && guard < 100000; ++guard) {
        TwoComputers::Step(game.tc.a);
      }
    } else {
      EXPECT_TRUE(game.tc.b.transport().sent.empty()) << name;
    }
    EXPECT_EQ(TwoComputers::Digest(game.tc.a), TwoComputers::Digest(game.tc.b)) << name;
    EXPECT_EQ(game.tc.a.session.GRL().GRLEntryNum, game.tc.b.session.GRL().GRLEntryNum) << name;
    EXPECT_EQ(game.tc.a.session.GRL().GRLTransNum, game.tc.b.session.GRL().GRLTransNum) << name;
    // The originator may use the whole tool bar, the other computer only
    // its end-of-phase button.
    EXPECT_TRUE(game.tc.a.shell().toolBarEveryControl) << name;
    EXPECT_TRUE(game.tc.b.shell().toolBarEnabled) << name;
    EXPECT_FALSE(game.tc.b.shell().toolBarEveryControl) << name;
  }
}

// The other computer cannot read the data: its creation is undone, said
// once, and its opening screen comes next; the originator's game stands.
TEST(NewGameOnTwoComputers, AReceivedStartThatFailsGoesBackToTheOpeningScreen) {
  TwoComputerGame game;
  TempFolder empty;
  game.tc.b.scripted.program().programFolder = empty.Str();
  game.ChooseOnForm(scBarbarossa);
  game.Start();
  Session& b = game.tc.b.session;
  EXPECT_NE(game.tc.a.session.Game(), nullptr);
  EXPECT_EQ(b.Game(), nullptr);
  EXPECT_TRUE(b.control.NoGameActive);
  // Its next step showed the opening screen.
  EXPECT_EQ(game.tc.b.shell().openingScreens, 1);
  EXPECT_FALSE(b.control.CreatingNewGame);
  EXPECT_FALSE(game.tc.b.scripted.loadStatus().open);
  int reported = 0;
  for (const auto& shown : game.tc.b.messages().Shown()) {
    reported += shown.id == new_game_ids::kCreateFailed;
  }
  EXPECT_EQ(reported, 1);
}

}  // namespace
}  // namespace veltrana::testing

namespace veltrana::testing {
namespace {

// A session may go while it is still the current one (a benchmark's computer
// does): its game's units go first, while what they leave still stands.
TEST(NewGameSession, ASessionWithAGameGoesWholeWhileItIsCurrent) {
  auto computer = std::make_unique<Computer>();
  ShippedProgramFolder shipped;
  shipped.Use(*computer);
  SessionScope scope(computer->session);
  Session& s = computer->session;
  ChooseOpening(s, {0, scGlobalWar, {}, {{"Solo", 0}}});
  s.players->GetItem(0)->FCountrySet = s.setup.legalMajorCountries;
  s.view.localPlayerIndex = 0;
  FormRecordLogFileName(s);
  s.GRL().GRLEntryNum = 1;
  RecordNewGameStart(s);
  CreateNewGame(s);
  ASSERT_NE(s.Game(), nullptr);
  computer.reset();
}

}  // namespace
}  // namespace veltrana::testing
