// The main window's commands: the enabling rules over a two-player game,
// and what a command does that has no form yet.

#include "ui/action_table.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "countries/major_country.h"
#include "game/krov_game.h"
#include "game/options.h"
#include "game/session.h"
#include "mapview/map_windows.h"
#include "units/moving_stack.h"
#include "phases/initiative_form.h"
#include "phases/initiative_phase.h"
#include "recordlog/grl_state.h"
#include "support/game_fixture.h"
#include "support/test_paths.h"
#include "setup/setup_phase.h"
#include "ui/main_form.h"
#include "ui/main_window_layout.h"
#include "ui/query_save_game.h"
#include "units/land_unit.h"
#include "units/unit_stacks.h"
#include "units/unit_table.h"

namespace veltrana {
namespace {

using enum TPhase;

class MainCommands : public testing::GameTest {
 protected:
  MainCommands() {
    Build(0);
    session().gameUnits = std::make_unique<TUnitTable>();
    CreateUnitStacks(session());
    CreateMovingStacks(session());
    form.FormCreate();
  }
  ~MainCommands() override {
    session().gameUnits.reset();
    session().unitStacks.reset();
  }
  void Update() { ActionManagerUpdate(session(), form, table); }
  bool Enabled(const char* name) { return table.Action(name).Enabled; }
  bool Visible(const char* name) { return table.Action(name).Visible; }

  TMainForm form{session()};
  TActionTable table;
};

TEST_F(MainCommands, AMovingStackHoldsBackNewGameRestoreAndClose) {
  game().BypassPhase(pLandMovement);
  Update();
  for (const char* name : {"ANewGame", "ARestoreGame", "AClose"}) EXPECT_TRUE(Enabled(name)) << name;
  EXPECT_FALSE(Enabled("AValidMoves"));
  session().unitStacks->MovingStack->Add(
      new TLandUnit("Rifles", false, 2, TUnitType::utInfantry, 1940));
  Update();
  for (const char* name : {"ANewGame", "ARestoreGame", "AClose"}) EXPECT_FALSE(Enabled(name)) << name;
  EXPECT_TRUE(Enabled("AValidMoves"));
  session().unitStacks->MovingStack->Clear();
}

TEST_F(MainCommands, TheScenarioAndThePhaseDecideTheInformationCommands) {
  session().setup.scenario = TScenarioType::scGuadalcanal;
  game().BypassPhase(pWeather);
  Update();
  EXPECT_FALSE(Enabled("AResources"));
  EXPECT_FALSE(Visible("ATradeAgreements"));
  EXPECT_FALSE(Visible("ANeutralityPacts"));
  EXPECT_FALSE(Enabled("AWeather"));  // not in the weather phase itself
  EXPECT_TRUE(Enabled("AInitiative"));
  EXPECT_FALSE(Enabled("AActivities"));

  session().setup.scenario = TScenarioType::scBarbarossa;
  game().BypassPhase(pLending);
  Update();
  EXPECT_TRUE(Enabled("AResources"));
  EXPECT_TRUE(Visible("ATradeAgreements"));
  EXPECT_FALSE(Enabled("ATradeAgreements"));  // in the lending phase itself
  EXPECT_FALSE(Visible("ANeutralityPacts"));
  EXPECT_TRUE(Enabled("AWeather"));
  EXPECT_FALSE(Enabled("AInitiative"));
  // The optional rules show their commands.
  EXPECT_FALSE(Visible("APartisans"));
  session().setup.optionalRules[static_cast<std::size_t>(TOptionalRule::Partisans)] = true;
  Update();
  EXPECT_TRUE(Visible("APartisans"));
  EXPECT_TRUE(Enabled("APartisans"));
}

TEST_F(MainCommands, WhileTheGameClosesViewAndInfoWaitButNewGameDoesNot) {
  game().BypassPhase(pLandMovement);
  session().control.FreeingGame = true;
  Update();
  for (const TAction& a : table.Actions()) {
    if ((a.Category == "View" || a.Category == "Info") && a.Name != "APrevious" &&
        a.Name != "ANext") {
      EXPECT_FALSE(a.Enabled) << a.Name;
    }
  }
  EXPECT_TRUE(Enabled("ANewGame"));
  EXPECT_TRUE(Enabled("ARestoreGame"));
  EXPECT_FALSE(Enabled("AClose"));
  EXPECT_TRUE(Enabled("AExit"));
  // End Phase and the cycling commands keep the states their own
  // operations give them.
  EXPECT_FALSE(Enabled("ADoneCountry"));
  EXPECT_FALSE(Enabled("ANext"));
  session().control.FreeingGame = false;
}

// Previous and Next take what FixPreviousNext last found (a selected map
// area, a local power and a unit that may act); a change of End Phase
// works it out again, as after a restored game's windows open.
TEST_F(MainCommands, PreviousAndNextFollowTheirWorkingOut) {
  game().BypassPhase(pLandMovement);
  session().view.previousNextEnabled = true;
  Update();
  EXPECT_TRUE(Enabled("APrevious"));
  EXPECT_TRUE(Enabled("ANext"));
  form.EnableDone(true);
  EXPECT_FALSE(session().view.previousNextEnabled);  // no map area here
  Update();
  EXPECT_FALSE(Enabled("APrevious"));
  EXPECT_FALSE(Enabled("ANext"));
}

// The View menu's display switches carry the check marks of the view
// settings the main window was given, and follow a switch flipped.
TEST_F(MainCommands, TheDisplaySwitchesAreCheckedAsTheViewSettingsHoldThem) {
  game().BypassPhase(pLandMovement);
  TViewSettings v;
  v.ShowRail = false;
  v.ShowText = true;
  v.ShowUnits = true;
  v.ShowControl = true;
  v.ShowWeather = false;
  v.UnitResolution = TUnitResolution::urMedium;
  form.ViewToggles = v;
  form.ViewTogglesSet = true;
  Update();
  EXPECT_FALSE(table.Action("AShowRail").Checked);
  EXPECT_TRUE(table.Action("AShowText").Checked);
  EXPECT_TRUE(table.Action("AShowUnits").Checked);
  EXPECT_TRUE(table.Action("AShowControl").Checked);
  EXPECT_FALSE(table.Action("AShowWeather").Checked);
  EXPECT_TRUE(table.Action("UnitResolution").Checked);
  ASSERT_TRUE(ToggleDisplaySwitch(session(), form, "AShowUnits"));
  Update();
  EXPECT_FALSE(table.Action("AShowUnits").Checked);
}

// The README's list of the commands not available yet, menu by menu in the
// table's order, made from the table and CommandBuilt.
constexpr const char* kReadmeBegin =
    "<!-- commands not available: made by tests/ui/action_table_test.cpp; "
    "VELTRANA_UPDATE_README=1 rewrites it -->";
constexpr const char* kReadmeEnd = "<!-- commands not available: end -->";

std::string CommandsNotAvailableList(const TActionTable& table) {
  std::vector<std::string> menus;
  std::map<std::string, std::vector<std::string>> commands;
  std::size_t count = 0;
  for (const TAction& a : table.Actions()) {
    if (CommandBuilt(a.Name)) continue;
    ++count;
    if (!commands.contains(a.Menu)) menus.push_back(a.Menu);
    commands[a.Menu].push_back(PlainCaption(a.Caption) +
                               (a.Shortcut.empty() ? "" : " (" + a.Shortcut + ")"));
  }
  std::string text = std::to_string(count) + " of the " + std::to_string(table.Actions().size()) +
                     " commands of the main window answer \"… is not available yet.\":\n\n";
  for (const std::string& menu : menus) {
    std::string label = "on no menu";
    for (const TActionTable::TMenu& m : table.Menus()) {
      if (m.Name == menu) label = PlainCaption(m.Caption) + (m.Visible ? "" : " (hidden)");
    }
    text += "- " + label + ": ";
    const std::vector<std::string>& list = commands[menu];
    for (std::size_t i = 0; i < list.size(); ++i) text += (i == 0 ? "" : ", ") + list[i];
    text += ";\n";
  }
  return text;
}

// Every command whose behaviour is not built says so in the hint bar, and
// the README lists exactly those; VELTRANA_UPDATE_README=1 writes the list
// into it.
TEST_F(MainCommands, EveryCommandNotBuiltSaysSoAndTheReadmeListsThem) {
  game().BypassPhase(pLandMovement);
  for (const TAction& a : table.Actions()) {
    if (CommandBuilt(a.Name)) continue;
    form.SetHelpText("");
    EXPECT_TRUE(ExecuteCommand(session(), form, table, a.Name));
    EXPECT_EQ(form.HelpText, PlainCaption(a.Caption) + " is not available yet.") << a.Name;
  }
  const std::string path = std::string(VELTRANA_DATA) + "/../README.md";
  std::string readme;
  {
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << path;
    readme.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  const std::size_t begin = readme.find(kReadmeBegin);
  const std::size_t end = readme.find(kReadmeEnd);
  ASSERT_NE(begin, std::string::npos) << "the README has no list of the commands not available";
  ASSERT_NE(end, std::string::npos);
  ASSERT_LT(begin, end);
  const std::size_t from = begin + std::string(kReadmeBegin).size() + 1;
  const std::string wanted = CommandsNotAvailableList(table);
  if (std::getenv("VELTRANA_UPDATE_README") != nullptr) {
    readme.replace(from, end - from, wanted);
    std::ofstream(path, std::ios::binary) << readme;
    return;
  }
  EXPECT_EQ(readme.substr(from, end - from), wanted)
      << "run this test with VELTRANA_UPDATE_README=1 to write the list into the README";
}

TEST_F(MainCommands, ToggleGlobalMapMakesTheWindowThenShowsAndHidesIt) {
  game().BypassPhase(pLandMovement);
  EXPECT_EQ(table.Action("AShowMinimizeGlobeMapWindow").Shortcut, "Ctrl+G");
  // Not made yet, the first press makes the window and shows it at once.
  EXPECT_TRUE(ExecuteCommand(session(), form, table, "AShowMinimizeGlobeMapWindow"));
  ASSERT_NE(GlobalMapOf(session()), nullptr);
  EXPECT_TRUE(GlobalMapOf(session())->Visible);
  EXPECT_TRUE(ExecuteCommand(session(), form, table, "AShowMinimizeGlobeMapWindow"));
  EXPECT_FALSE(GlobalMapOf(session())->Visible);
  TGlobeDisplay& globe = *GlobalMapOf(session())->GlobeDisplay;
  globe.FirstColumn = 7;
  globe.FirstRow = 3;
  EXPECT_TRUE(ExecuteCommand(session(), form, table, "AShowMinimizeGlobeMapWindow"));
  EXPECT_TRUE(GlobalMapOf(session())->Visible);
  // Shown, the globe centres on the local major power's capital.
  ASSERT_NE(game().LocalMajorPower(), nullptr);
  const TSmallPoint capital = game().LocalMajorPower()->Capital();
  EXPECT_EQ(globe.FirstColumn, (capital.x - (globe.VisibleColumns - 1) / 2 + 720) % 360);
  EXPECT_EQ(globe.FirstRow, std::max(0, capital.y - (globe.VisibleRows - 1) / 2));
  EXPECT_TRUE(ExecuteCommand(session(), form, table, "AShowMinimizeGlobeMapWindow"));
  EXPECT_FALSE(GlobalMapOf(session())->Visible);
  EXPECT_TRUE(form.HelpText.empty());
  EXPECT_FALSE(standIns().Called("CommandNotBuilt"));
  FreeGlobalMap(session());
}

TEST_F(MainCommands, ACommandWithoutItsFormSaysSoAndDisablePhasesRefusesOnline) {
  game().BypassPhase(pLandMovement);
  EXPECT_TRUE(ExecuteCommand(session(), form, table, "AGameOptions"));
  EXPECT_EQ(form.HelpText, "Optional Rules is not available yet.");
  EXPECT_TRUE(standIns().Has("CommandNotBuilt", {"Optional Rules"}));
  EXPECT_TRUE(ExecuteCommand(session(), form, table, "AFindCityPort"));
  EXPECT_EQ(form.HelpText, "Find City/Port is not available yet.");

  session().GRL().GameMode = 4;
  standIns().calls.clear();
  EXPECT_TRUE(ExecuteCommand(session(), form, table, "ADisablePhases"));
  ASSERT_EQ(messages().Shown().size(), 1u);
  EXPECT_EQ(messages().Shown()[0].text, "During NetPlay and PBEM games, phases cannot be disabled.");
  EXPECT_FALSE(standIns().Called("CommandNotBuilt"));

  // With no game a command waits, unless it runs always.
  form.SetHelpText("");
  session().control.FreeingGame = true;
  EXPECT_TRUE(ExecuteCommand(session(), form, table, "AGameOptions"));
  EXPECT_EQ(form.HelpText, "");
  session().control.FreeingGame = false;
  // The view's own windows are left to the view, the play-by-e-mail panels
  // among them.
  for (const char* name : {"AExit", "AStandingOrders", "APBEMTest"}) {
    EXPECT_FALSE(ExecuteCommand(session(), form, table, name)) << name;
  }
  EXPECT_EQ(form.HelpText, "");
}

// The Info commands whose forms are built open them: the initiative
// form for information, the weather report, and the captured facilities
// (which says so when nothing was captured and then shows nothing).
TEST_F(MainCommands, TheInfoCommandsOpenTheirForms) {
  game().BypassPhase(pLandMovement);
  const struct {
    const char* command;
    std::vector<int> dialogs;
    std::vector<std::string> messages;
  } cases[] = {{"AInitiative", {8}, {}},
               {"AWeather", {10}, {}},
               {"ACapturedFacilities", {}, {"There are no captured facilities."}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    shell().gameDialogs.clear();
    messages().ClearShown();
    form.SetHelpText("");
    EXPECT_TRUE(ExecuteCommand(session(), form, table, c.command));
    EXPECT_EQ(form.HelpText, "");
    EXPECT_EQ(shell().gameDialogs, c.dialogs);
    std::vector<std::string> shown;
    for (const auto& m : messages().Shown()) shown.push_back(m.text);
    EXPECT_EQ(shown, c.messages);
  }
  EXPECT_FALSE(standIns().Called("CommandNotBuilt"));
  // Opened from the menu, the initiative form only informs.
  const auto* initiative =
      static_cast<const TPhaseInitiative*>(game().PhaseObject(pInitiative));
  ASSERT_NE(initiative->Form, nullptr);
  EXPECT_FALSE(initiative->Form->DecisionMode);
}

TEST_F(MainCommands, CheckSetupSaysTheSetupIsLegalOnlyWhereASetupIsBeingMade) {
  game().BypassPhase(pLandMovement);
  EXPECT_TRUE(ExecuteCommand(session(), form, table, "ACheckSetup"));
  EXPECT_TRUE(messages().Shown().empty());
  EXPECT_FALSE(standIns().Called("CommandNotBuilt"));

  session().setup.scenario = TScenarioType::scGlobalWar;
  testing::StandInSetupOf(session(), TMajorCountries::mcItaly);
  EXPECT_TRUE(ExecuteCommand(session(), form, table, "ACheckSetup"));
  ASSERT_EQ(messages().Shown().size(), 1u);
  EXPECT_EQ(messages().Shown()[0].id, command_ids::kSetupLegal);
  EXPECT_EQ(messages().Shown()[0].text, "The setup is legal.");
}

TEST_F(MainCommands, NewGameRefusesInATutorialAndOtherwiseLeavesTheGameForTheStartForm) {
  game().BypassPhase(pLandMovement);
  session().control.TutorialActive = true;
  EXPECT_TRUE(ExecuteCommand(session(), form, table, "ANewGame"));
  ASSERT_EQ(messages().Shown().size(), 1u);
  EXPECT_EQ(messages().Shown()[0].text,
            "Games cannot be created, saved, or restored during the Interactive Tutorials.");
  EXPECT_NE(session().Game(), nullptr);
  session().control.TutorialActive = false;

  // A game that cannot be saved now: No keeps it, Yes leaves it.
  session().view.saveCommandEnabled = false;
  messages().ExpectYesNo(query_save_ids::kCannotSave, false);
  EXPECT_TRUE(ExecuteCommand(session(), form, table, "ANewGame"));
  EXPECT_NE(session().Game(), nullptr);
  EXPECT_EQ(session().control.OpeningState, 0);
  messages().ExpectYesNo(query_save_ids::kCannotSave, true);
  session().unitStacks->MovingStack->Clear();
  EXPECT_TRUE(ExecuteCommand(session(), form, table, "ANewGame"));
  EXPECT_EQ(session().Game(), nullptr);
  EXPECT_EQ(session().control.OpeningState, 3);
  EXPECT_EQ(messages().PendingAnswers(), 0u);
}

TEST_F(MainCommands, AClickOnAStatusPanelRunsItsCommandWhileEnabled) {
  game().BypassPhase(pLandMovement);
  Update();
  const struct {
    const char* panel;
    const char* hint;
  } cases[] = {{"StatusPhase", ""},  // the sequence of play: the view's own window
               {"StatusTerrainPanel", "Terrain Effects Chart is not available yet."},
               {"StatusFactResPanel", "Terrain Effects Chart is not available yet."},
               {"StatusWeatherPanel", ""},
               {"HintBarMain", ""},
               {"StatusTurn", ""}};
  for (const auto& c : cases) {
    form.SetHelpText("");
    StatusPanelClick(session(), form, table, c.panel);
    EXPECT_EQ(form.HelpText, c.hint) << c.panel;
  }
  // The weather panel opens the weather report.
  EXPECT_EQ(shell().gameDialogs, std::vector<int>{10});
  // The control panel flips its display switch.
  form.ViewTogglesSet = true;
  const bool control = session().view.viewSettings.ShowControl;
  StatusPanelClick(session(), form, table, "StatusControlPanel");
  EXPECT_EQ(session().view.viewSettings.ShowControl, !control);
  // A disabled command is not run: no weather report in the weather phase.
  game().BypassPhase(pWeather);
  Update();
  ASSERT_FALSE(Enabled("AWeather"));
  form.SetHelpText("");
  StatusPanelClick(session(), form, table, "StatusWeatherPanel");
  EXPECT_EQ(form.HelpText, "");
}

TEST_F(MainCommands, TheHintBarShowsTheLongPartOfAHint) {
  form.ApplicationHint("Zoom|Shows current zoom level and enables changing same");
  EXPECT_EQ(form.HelpText, "Shows current zoom level and enables changing same");
  form.ApplicationHint("Prompt and warning messages.");
  EXPECT_EQ(form.HelpText, "Prompt and warning messages.");
  form.ApplicationHint("");
  EXPECT_EQ(form.HelpText, "");
}

TEST_F(MainCommands, TheDebugMenuIsHiddenAndHoldsItsCommandsAndTheWindowTests) {
  for (const TActionTable::TMenu& m : table.Menus()) EXPECT_EQ(m.Visible, m.Name != "Debug");
  std::vector<std::string> debug, window;
  for (const TAction& a : table.Actions()) {
    if (a.Menu == "Debug") debug.push_back(a.Name);
    if (a.Menu == "Window") window.push_back(a.Name);
  }
  EXPECT_EQ(debug, (std::vector<std::string>{
                       "AMove_Place", "APick_Dice", "ASet_Seed", "AShow_Seed",
                       "AUnrestricted_War_Align", "AChoose_US_Entry", "ASet_Weather",
                       "TestNavalMove", "ARecordLogMonitor", "APBEMTest", "ALAIOScrpitsTest",
                       "ATestHistoricalVideo"}));
  // The window menu keeps only what a player may use; the network monitor
  // is on no menu.
  EXPECT_EQ(window, (std::vector<std::string>{"ANewMapWindow", "AChangeTitle", "AChatWindow"}));
  EXPECT_EQ(table.Action("ANetPlayTest").Menu, "");
  EXPECT_EQ(table.Action("ARecordLogMonitor").Category, "Window");
}

}  // namespace
}  // namespace veltrana
