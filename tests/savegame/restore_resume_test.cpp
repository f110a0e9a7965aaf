// What a restore makes of a saved game beyond its sections: the progress
// shown while it reads, the saved phase resumed or started as header line 7
// says, the layout the game was saved with, this computer's player in an
// online game under review, the timers, and the routes and transport types
// it puts right as it reads them.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <sstream>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "countries/major_country.h"
#include "game/deciders.h"
#include "game/krov_game.h"
#include "game/player.h"
#include "game/session.h"
#include "mapview/map_windows.h"
#include "mapview/screen_layouts.h"
#include "game/supply_recompute.h"
#include "game/phase_obj.h"
#include "platform/timers.h"
#include "recordlog/grl_state.h"
#include "recordlog/record_log_file.h"
#include "recordlog/records_setup.h"
#include "savegame/game_restore.h"
#include "savegame/restore_sections.h"
#include "savegame/save_moment.h"
#include "savegame/saved_game.h"
#include "setup/new_game.h"
#include "setup/new_game_fixture.h"
#include "support/session_fixture.h"
#include "support/shared_game_text.h"
#include "support/text_difference.h"
#include "support/temp_folder.h"
#include "ui/form_placement.h"
#include "panels/game_stack_viewer.h"
#include "panels/selectable_units.h"
#include "units/air_unit.h"
#include "units/unit.h"
#include "units/unit_stacks.h"
#include "units/stack_grid.h"
#include "units/unit_locations.h"
#include "units/unit_location.h"
#include "units/unit_table.h"
#include "world/map.h"
#include "world/site.h"
#include "world/route_hex_list.h"

namespace veltrana::testing {
namespace restore_resume_test {

constexpr const char* kSavedAt = "|Sunday, Jan 1, 2024 1:00 pm|";

class RestoreResume : public ::testing::Test {
 protected:
  void NewGame(TScenarioType scenario = TScenarioType::scBarbarossa) {
    SessionScope scope(first.session);
    NewSoloGame(first, shipped, scenario);
    ASSERT_NE(first.session.Game(), nullptr);
  }
  // The first computer's game as a file; Line7 replaces header line 7
  // when given.
  std::string Save(const std::string& name, const std::string& line7 = "") {
    std::string text;
    {
      SessionScope scope(first.session);
      text = SavedGameText(first.session, false, kSavedAt);
    }
    if (!line7.empty()) {
      std::size_t at = 0;
      for (int line = 1; line < 7; ++line) at = text.find("\r\n", at) + 2;
      text.replace(at, text.find("\r\n", at) - at, line7);
    }
    folder.AddFile(name, text);
    return folder.Str() + "/" + name;
  }
  // Restores the file on a second computer of its own.
  Computer& Restore(const std::string& path) {
    restored.push_back(std::make_unique<Computer>());
    Computer& c = *restored.back();
    shipped.Use(c);
    c.scripted.program().version = {};
    c.session.control.ReviewingGame = reviewing;
    c.files().onDisk = filesOnDisk;
    for (const auto& [file, bytes] : stored) c.files().files[file] = bytes;
    SessionScope scope(c.session);
    // The desktop of its monitors, as the program takes it when it starts.
    ComputeDesktopBounds(c.session);
    EXPECT_TRUE(GameRestoreGAM(c.session, path));
    return c;
  }
  static std::vector<std::string> Texts(Computer& c) {
    std::vector<std::string> texts;
    for (const auto& shown : c.messages().Shown()) texts.push_back(shown.text);
    return texts;
  }

  ShippedProgramFolder shipped;
  Computer first;
  TempFolder folder;
  bool reviewing = false;
  // The restoring computers write their files to the disk, where the file
  // checks look.
  bool filesOnDisk = false;
  // Files the restoring computers' stores hold before they restore.
  std::map<std::string, std::string> stored;
  std::vector<std::unique_ptr<Computer>> restored;
};

// The load-status window names each stage in the order the file is read,
// and the unit list moves the bar on every 200th unit.
TEST_F(RestoreResume, TheCaptionsFollowTheFileAndTheUnitListEvery200thUnit) {
  NewGame();
  Computer& c = Restore(Save("Captions.GAM"));
  const ScriptedLoadStatus& status = c.scripted.loadStatus();
  const std::vector<std::string> expected{
                "Loading Optional Rule Descriptions", "Loading Map Data", "Loading Hex Ownership",
                "Loading Scenario Data", "Loading Player Information", "Loading Country Data",
                "Loading Trade Agreements", "Setting Turn, Impulse, && Phase",
                "Loading Neutrality Pacts", "Loading US Entry Choices", "Loading Unit Data",
                "Loading Unit Graphics", "Loading Resources && Transportation Data",
                "Loading Dynamic Hex Lists", "Loading Land Combat Data", "Loading Production Data",
                "Setting Up Units", "Moving Units", "Setting Political Relationships",
                "Loading US Entry Options && Actions Data", "Loading Game Filters",
                "Setting Deciding Major Powers", "Determining Supply"};
  // The restore's own captions, from its first on; the map data's loading
  // shows its own between them.
  const std::vector<std::string> all = status.Captions();
  std::vector<std::string> own;
  auto at = std::find(all.begin(), all.end(), expected.front());
  for (; at != all.end(); ++at) {
    if (std::find(expected.begin(), expected.end(), *at) != expected.end()) own.push_back(*at);
  }
  EXPECT_EQ(own, expected);
  EXPECT_EQ(status.activity, "Restoring Saved Game - Barbarossa");
  const std::int64_t n = c.session.gameUnits->Count();
  ASSERT_GT(n, 400);
  std::int64_t i = 0;
  for (const auto& report : status.reports) {
    if (report.caption != "Loading Unit Data") continue;
    SCOPED_TRACE(i);
    EXPECT_EQ(report.position, 58 + i * 13 / n);
    EXPECT_EQ(report.percent, i * 100 / n);
    i += 200;
  }
  EXPECT_EQ(i, (n + 199) / 200 * 200);
}

// Header line 7: saved inside the phase (two fields, or a false third)
// the phase is resumed; saved while it was being entered it is started.
// The victory phase shows it: resumed, it waits as it was; started, it is
// entered as a phase change enters it, its dialog (40) opened again.
TEST_F(RestoreResume, LineSevenResumesOrStartsTheSavedPhase) {
  NewGame();
  {
    SessionScope scope(first.session);
    first.session.Game()->BypassPhase(TPhase::pVictory);
  }
  const struct {
    const char* line7;
    bool resumed;
  } cases[] = {{"0,0", true}, {"0,0,0", true}, {"0,0,-1", false}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.line7);
    Computer& c = Restore(Save("Victory.GAM", k.line7));
    const auto& dialogs = c.shell().gameDialogs;
    EXPECT_EQ(std::count(dialogs.begin(), dialogs.end(), 40) > 0, !k.resumed);
  }
}

// A game restored may be saved again exactly where it could be saved when
// it was saved: Save and Save As are enabled in the set-up, the air rebase
// and the reinforcement (placing units), and stay greyed where the game
// cannot be saved.
TEST_F(RestoreResume, SavingIsPossibleAfterARestoreWhereItWasBefore) {
  NewGame();
  const TPhase phases[] = {TPhase::pSetup, TPhase::pAirRebase, TPhase::pReinforcement,
                           TPhase::pVictory};
  for (const TPhase phase : phases) {
    SCOPED_TRACE(static_cast<int>(phase));
    bool before = false;
    {
      SessionScope scope(first.session);
      first.session.Game()->BypassPhase(phase);
      before = CanSave(first.session);
    }
    EXPECT_EQ(before, phase != TPhase::pVictory);
    Computer& c = Restore(Save("Phase.GAM", "0,0"));
    SessionScope scope(c.session);
    ASSERT_EQ(c.session.Game()->FPhase, phase);
    EXPECT_EQ(c.session.view.saveCommandEnabled, before);
  }
}

// A restored game goes on writing its record log, in a log of its own
// named after the game's number and the entry it was restored at.
TEST_F(RestoreResume, ARestoredGameWritesItsRecordLog) {
  NewGame();
  filesOnDisk = true;
  Computer& c = Restore(Save("Logged.GAM"));
  SessionScope scope(c.session);
  TGRLState& grl = c.session.GRL();
  EXPECT_TRUE(grl.RecordLogOpen);
  EXPECT_EQ(grl.RecordLogFileName, c.session.Program().UserFolder() + "/RecordLog " +
                                       std::to_string(grl.RandomNum) + "_" +
                                       std::to_string(grl.GRLEntryNum) + ".CSV");
  RequestNamedSave(c.session, "Again.GAM");
  CloseRecordLog(c.session);
  std::ifstream log(grl.RecordLogFileName, std::ios::binary);
  std::stringstream text;
  text << log.rdbuf();
  EXPECT_NE(text.str().find("Again.GAM"), std::string::npos) << text.str();
}

// A game saved inside the conquest phase had its step made: restored, it
// goes on to the phase's end without searching the map again (a second
// search would conquer anew); saved while the phase was being entered, the
// step is made. Resumed, the game saves again as it was saved.
TEST_F(RestoreResume, TheConquestStepIsMadeOnceAcrossARestore) {
  NewGame();
  {
    SessionScope scope(first.session);
    first.session.Game()->BypassPhase(TPhase::pConquest);
  }
  const struct {
    const char* line7;
    bool stepMade;
  } cases[] = {{"0,0", false}, {"0,0,-1", true}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.line7);
    Computer& c = Restore(Save("Conquest.GAM", k.line7));
    const std::vector<std::string> texts = Texts(c);
    const bool stepMade =
        std::find(texts.begin(), texts.end(),
                  "The Conquest phase is done - except maybe for rebasing units.") != texts.end();
    EXPECT_EQ(stepMade, k.stepMade);
    const TPhaseObj* phase = c.session.Game()->PhaseObject(TPhase::pConquest);
    ASSERT_NE(phase, nullptr);
    EXPECT_TRUE(phase->Initialized);
    if (!k.stepMade) {
      const std::string saved = SharedTextOf(first);
      const std::string again = SharedTextOf(c);
      EXPECT_TRUE(saved == again) << FirstDifference(saved, again, "saved", "restored");
    }
  }
}

// A game saved inside the lending phase, the local power still to decide,
// opens the lending dialog again at once, and its close ends that power's
// part (record 14): without it nobody could end the phase.
TEST_F(RestoreResume, TheLendingDialogComesBackForThePowerStillDeciding) {
  NewGame();
  TMajorCountries local{};
  {
    SessionScope scope(first.session);
    TKROVGame& game = *first.session.Game();
    game.BypassPhase(TPhase::pLending);
    game.NeedToDecideMajorPowers = first.session.setup.legalMajorCountries;
    SetDeciderGroup(first.session, game.NeedToDecideMajorPowers);
    ASSERT_TRUE(game.LocalDeciding);
    ASSERT_NE(game.LocalMajorPower(), nullptr);
    local = game.LocalMajorPower()->Value;
  }
  Computer& c = Restore(Save("Lending.GAM", "0,0"));
  const TKROVGame& game = *c.session.Game();
  EXPECT_EQ(game.Phase(), TPhase::pLending);
  EXPECT_FALSE(InMajorSet(game.NeedToDecideMajorPowers, local)) << "its 14 came";
  EXPECT_EQ(c.session.GRL().Record<TRL_DeDo>().Phase, static_cast<int>(TPhase::pLending));
  EXPECT_EQ(c.session.view.lendingForm, nullptr) << "the dialog is gone";
}

// The scenario's folders are made when its game begins and again when a
// game of it is restored on a computer that never played it: the layouts
// the restore looks for have their folder there.
TEST_F(RestoreResume, TheScenarioFoldersAreMadeByANewAndByARestoredGame) {
  NewGame();
  const std::string scenario = shipped.User() + "/Scenarios/Barbarossa";
  const std::vector<std::string> wanted{scenario + "/Scrap Lists", scenario + "/Saved Games",
                                        scenario + "/Saved Games/AutoSave",
                                        scenario + "/Saved Games/AutoSave/Axis",
                                        scenario + "/Saved Games/AutoSave/Allied", scenario + "/Map Views"};
  for (const std::string& folder : wanted) EXPECT_TRUE(first.files().folders.contains(folder)) << folder;
  Computer& c = Restore(Save("Folders.GAM"));
  for (const std::string& folder : wanted) EXPECT_TRUE(c.files().folders.contains(folder)) << folder;
}

// A game saved in the weather phase shows its weather report again.
TEST_F(RestoreResume, TheWeatherReportOpensAgain) {
  NewGame();
  {
    SessionScope scope(first.session);
    first.session.Game()->BypassPhase(TPhase::pWeather);
  }
  Computer& c = Restore(Save("Weather.GAM"));
  const std::vector<int>& dialogs = c.shell().gameDialogs;
  EXPECT_NE(std::find(dialogs.begin(), dialogs.end(), 10), dialogs.end());
}

// The layout named in the file is taken from the scenario's map-views
// folder; one that is not there is said, and "New Game.SLY" serves.
TEST_F(RestoreResume, TheSavedLayoutIsTakenOrNewGameServes) {
  NewGame();
  {
    SessionScope scope(first.session);
    first.session.saving.ScreenLayoutName = "Mine";
  }
  const std::string path = Save("Layout.GAM");
  Computer& missing = Restore(path);
  const std::string notFound =
      "Since the SLY file stored within the saved game file was not found, the program will use "
      "New Game.SLY, and if that file is not found, the program will create it.";
  const std::vector<std::string> said = Texts(missing);
  EXPECT_EQ(std::count(said.begin(), said.end(), notFound), 1);
  ASSERT_TRUE(missing.session.view.mapWindows);
  ASSERT_TRUE(missing.session.view.mapWindows->CurrentScreenLayout);
  EXPECT_EQ(missing.session.view.mapWindows->CurrentScreenLayout->SLName, "New Game");

  // The layout the first restore wrote, kept as the player's own "Mine".
  std::string layout;
  for (const auto& [file, text] : missing.files().files) {
    if (file.size() > 4 && file.substr(file.size() - 4) == ".SLY") layout = text;
  }
  ASSERT_FALSE(layout.empty());
  stored[shipped.User() + "/Scenarios/Barbarossa/Map Views/Mine.SLY"] = layout;
  Computer& found = Restore(path);
  const std::vector<std::string> none = Texts(found);
  EXPECT_EQ(std::find(none.begin(), none.end(), notFound), none.end());
  const TMapWindows& windows = *found.session.view.mapWindows;
  ASSERT_TRUE(windows.ScreenLayoutNames);
  EXPECT_EQ(windows.ScreenLayoutNames->front(), "Mine");
}

// A game restored past its set-up without its layout gets one made anew
// whose map is centred on the capital of the power this computer plays,
// not on the world's corner; the file it writes says the same.
TEST_F(RestoreResume, AMadeLayoutCentresOnThePlayedPowersCapital) {
  NewGame();
  {
    SessionScope scope(first.session);
    first.session.Game()->BypassPhase(TPhase::pVictory);
    first.session.saving.ScreenLayoutName = "Mine";
  }
  Computer& c = Restore(Save("Centre.GAM", "0,0"));
  SessionScope scope(c.session);
  const TMajorCountry* local = c.session.Game()->LocalMajorPower();
  ASSERT_NE(local, nullptr);
  const TSmallPoint capital = local->Capital();
  ASSERT_NE(capital, (TSmallPoint{0, 0}));
  ASSERT_TRUE(c.session.view.mapWindows);
  ASSERT_TRUE(c.session.view.mapWindows->CurrentScreenLayout);
  const TScreenLayout& layout = *c.session.view.mapWindows->CurrentScreenLayout;
  ASSERT_FALSE(layout.SLDetailedMaps.empty());
  EXPECT_EQ(layout.SLDetailedMaps.front().DMMapSettings.MSCenterHex, capital);
  std::string written;
  for (const auto& [file, text] : c.files().files) {
    if (file.ends_with("New Game.SLY")) written = text;
  }
  const std::string centre = std::to_string(capital.x) + "," + std::to_string(capital.y) + ",";
  EXPECT_NE(written.find("\r\n" + centre), std::string::npos) << written;
}

// A new user has no map-views folder and no layout yet, not even the
// "New Game.SLY" a game in set-up names: the missing layout is explained by
// the informative message alone, never by a file check's error before it.
// The restore writes "New Game.SLY"; a later one missing "Mine" finds it.
TEST_F(RestoreResume, AMissingLayoutIsExplainedOnlyByTheInformativeMessage) {
  NewGame();
  filesOnDisk = true;
  const std::string informative =
      "Since the SLY file stored within the saved game file was not found, the program will use "
      "New Game.SLY, and if that file is not found, the program will create it.";
  for (const char* name : {"New Game", "Mine"}) {
    SCOPED_TRACE(name);
    {
      SessionScope scope(first.session);
      first.session.saving.ScreenLayoutName = name;
    }
    Computer& c = Restore(Save(std::string(name) + ".GAM"));
    std::vector<std::string> errors;
    std::int32_t explained = 0;
    for (const ShownMessage& shown : c.messages().Shown()) {
      if (shown.kind == platform::MessageKind::Error) errors.push_back(shown.text);
      if (shown.text == informative) {
        EXPECT_EQ(shown.kind, platform::MessageKind::Information);
        ++explained;
      }
    }
    EXPECT_EQ(errors, std::vector<std::string>{});
    EXPECT_EQ(explained, 1);
    // The restore made the layout it fell back to, and shows it.
    ASSERT_TRUE(c.session.view.mapWindows);
    ASSERT_TRUE(c.session.view.mapWindows->CurrentScreenLayout);
    EXPECT_EQ(c.session.view.mapWindows->CurrentScreenLayout->SLName, "New Game");
    EXPECT_TRUE(std::filesystem::is_regular_file(shipped.User() +
                                                 "/Scenarios/Barbarossa/Map Views/New Game.SLY"));
  }
}

// The layouts are read where they are written, the session's file store,
// whatever the disk holds: a game restored on a computer whose store holds
// no layout explains the missing one only by the informative message, makes
// "New Game.SLY" in the store and reads it back without a file check's
// error; its next save names the layout in force, which the next restore
// finds without a word. Where only "First.SLY" is there, the promised
// "New Game.SLY" is made all the same before it is read.
TEST_F(RestoreResume, TheLayoutIsReadFromTheStoreItWasWrittenTo) {
  NewGame();
  {
    SessionScope scope(first.session);
    first.session.Game()->BypassPhase(TPhase::pVictory);
    first.session.saving.ScreenLayoutName = "Mine";
  }
  const std::string views = shipped.User() + "/Scenarios/Barbarossa/Map Views";
  const std::string informative =
      "Since the SLY file stored within the saved game file was not found, the program will use "
      "New Game.SLY, and if that file is not found, the program will create it.";
  const std::string path = Save("Store.GAM");
  for (const bool withFirst : {false, true}) {
    SCOPED_TRACE(withFirst ? "First.SLY stored" : "no layout stored");
    stored.clear();
    std::string firstLayout;
    if (withFirst) {
      // A layout of the player's own, two map windows, kept as "First".
      Computer maker;
      SessionScope scope(maker.session);
      TScreenLayout layout = CreateScreenLayout(maker.session, "First");
      layout.SLDetailedMaps.push_back(layout.SLDetailedMaps.front());
      layout.SLDetailedMapCount = 2;
      ASSERT_TRUE(SaveToSLY(maker.session, layout, views + "/First.SLY"));
      firstLayout = maker.files().files.at(views + "/First.SLY");
      stored[views + "/First.SLY"] = firstLayout;
    }
    Computer& c = Restore(path);
    EXPECT_EQ(Texts(c), std::vector<std::string>{informative});
    ASSERT_TRUE(c.files().files.contains(views + "/New Game.SLY"));
    ASSERT_TRUE(c.session.view.mapWindows && c.session.view.mapWindows->CurrentScreenLayout);
    const TScreenLayout& shown = *c.session.view.mapWindows->CurrentScreenLayout;
    EXPECT_EQ(shown.SLName, "New Game");
    EXPECT_EQ(shown.SLDetailedMapCount, 1) << "the default layout, not the player's First";
    if (withFirst) {
      EXPECT_EQ(c.files().files.at(views + "/First.SLY"), firstLayout);
    }

    // Saved again, the game names the layout in force; restored on a
    // computer with that store, it is read without a message.
    std::string again;
    {
      SessionScope scope(c.session);
      again = SavedGameText(c.session, false, kSavedAt);
    }
    EXPECT_NE(again.find(",New Game,"), std::string::npos);
    folder.AddFile("Again.GAM", again);
    stored = c.files().files;
    Computer& next = Restore(folder.Str() + "/Again.GAM");
    EXPECT_EQ(Texts(next), std::vector<std::string>{});
    ASSERT_TRUE(next.session.view.mapWindows->CurrentScreenLayout);
    EXPECT_EQ(next.session.view.mapWindows->CurrentScreenLayout->SLName, "New Game");
  }
  // Nothing of it went to the disk.
  EXPECT_FALSE(std::filesystem::exists(views));
}

// An Internet game under review: this computer is the player of the name
// registered on it in "NetPlayReg.txt", the second player when the name is
// another's or there is no such file; the game-data timers run.
TEST_F(RestoreResume, InReviewTheRegisteredNameChoosesThisComputersPlayer) {
  NewGame();
  {
    SessionScope scope(first.session);
    Session& s = first.session;
    s.GRL().GameMode = 2;
    s.players->GetItem(0)->SetName("Anna");
    s.players->Add(new TPlayer("Ben", false, false));
  }
  const std::string path = Save("Online.GAM");
  reviewing = true;
  const struct {
    const char* registered;  // nullptr: no file
    std::int32_t local;
  } cases[] = {{"Anna\r\n", 0}, {"Ben\r\n", 1}, {nullptr, 1}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.registered == nullptr ? "no file" : k.registered);
    std::filesystem::remove(shipped.folder.Path() / "NetPlayReg.txt");
    if (k.registered != nullptr) shipped.folder.AddFile("NetPlayReg.txt", k.registered);
    Computer& c = Restore(path);
    EXPECT_EQ(c.session.view.localPlayerIndex, k.local);
    EXPECT_EQ(c.session.players->GetItem(0)->FMyself, k.local == 0);
    EXPECT_EQ(c.session.players->GetItem(1)->FMyself, k.local == 1);
    EXPECT_TRUE(c.timers().Enabled(platform::TimerId::GameDataTimer));
    EXPECT_TRUE(c.timers().Enabled(platform::TimerId::GameDataControlTimer));
  }
}

// A game played at one computer runs no game-data timer after its restore,
// and counts as a game started.
TEST_F(RestoreResume, ASoloGameRunsNoGameDataTimer) {
  NewGame();
  Computer& c = Restore(Save("Solo.GAM"));
  EXPECT_FALSE(c.timers().Enabled(platform::TimerId::GameDataTimer));
  EXPECT_FALSE(c.timers().Enabled(platform::TimerId::GameDataControlTimer));
  EXPECT_EQ(c.session.control.GameStartCount, 1);
  EXPECT_FALSE(c.shell().chatButtonVisible);
}

std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// Read from a file, a resource's route of 301 hexes comes back empty and
// one of 300 as it was saved.
TEST_F(RestoreResume, ARouteOfMoreThan300HexesIsReadBackEmpty) {
  NewGame();
  std::string text;
  {
    SessionScope scope(first.session);
    text = SavedGameText(first.session, false, kSavedAt);
  }
  // A hex over land: the route is no overseas route.
  const std::string kRouteHex = "\r\n1,1,-1,0,";
  const std::string empty = "0,RouteHexList\r\n0\r\n";
  const std::size_t at = text.find(empty);
  ASSERT_NE(at, std::string::npos);
  const auto withRoute = [&](int hexes) {
    std::string route = "0,RouteHexList\r\n" + std::to_string(hexes);
    for (int i = 0; i < hexes; ++i) route += kRouteHex + std::to_string(i + 1);
    route += "\r\n";
    std::string damaged = text;
    damaged.replace(at, empty.size(), route);
    return damaged;
  };
  for (const int hexes : {300, 301}) {
    SCOPED_TRACE(hexes);
    const std::string name = "Route" + std::to_string(hexes) + ".GAM";
    folder.AddFile(name, withRoute(hexes));
    Computer& c = Restore(folder.Str() + "/" + name);
    SessionScope scope(c.session);
    const std::string again = SavedGameText(c.session, false, kSavedAt);
    EXPECT_EQ(Count(again, kRouteHex), Count(text, kRouteHex) + (hexes == 300 ? 300 : 0));
  }
}

// A transport ship in port comes back as it was saved: carrying the unit
// it brought into port, having unloaded its passenger there (its link kept
// for an undo that loads it again), or with the old link the phase's reset
// left beside no type. (Only files whose types were derived from the links
// lose a ship's state in port.)
TEST_F(RestoreResume, ATransportInPortComesBackAsSaved) {
  using enum TTransType;
  const struct {
    const char* what;
    TTransType ship, cargo;
    bool cargoLinked;
  } cases[] = {
      {"carrying", trtyIng1, trtyBy1, true},
      {"unloaded there", trtyUnloaded1, trtyNormalUnload, true},
      {"reset after unloading", trtyNone, trtyNone, false},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    NewGame();
    std::string name;
    {
      SessionScope scope(first.session);
      Session& s = first.session;
      TUnit* ship = nullptr;
      TUnit* cargo = nullptr;
      for (std::int32_t i = 0; i < s.gameUnits->Count(); ++i) {
        TUnit* u = s.gameUnits->GetItem(i);
        if (u == nullptr || u->OnMap) continue;
        if (ship == nullptr && u->UnitType() == TUnitType::utNavalTransport) ship = u;
        if (cargo == nullptr && u->UnitType() == TUnitType::utInfantry) cargo = u;
      }
      ASSERT_NE(ship, nullptr);
      ASSERT_NE(cargo, nullptr);
      const TSmallPoint port = s.map->PortList().GetItem(0)->Location;
      const TUnitLocation inPort{TUnitPlacement::upOnMap, port.x, port.y, TTurn::tJanFeb};
      ship->MoveInto(inPort, false);
      cargo->MoveInto(inPort, false);
      ship->SetTransType(k.ship);
      ship->SetTransLink(1, cargo);
      cargo->SetTransType(k.cargo);
      if (k.cargoLinked) cargo->SetTransLink(1, ship);
      ASSERT_TRUE(ship->OnLand());
      name = ship->Name();
    }
    Computer& c = Restore(Save("InPort" + std::to_string(&k - cases) + ".GAM"));
    const TUnit* ship = nullptr;
    for (std::int32_t i = 0; i < c.session.gameUnits->Count(); ++i) {
      const TUnit* u = c.session.gameUnits->GetItem(i);
      if (u != nullptr && u->OnMap && u->UnitType() == TUnitType::utNavalTransport && u->Name() == name) {
        ship = u;
      }
    }
    ASSERT_NE(ship, nullptr);
    EXPECT_EQ(ship->TransType(), k.ship);
    const TUnit* linked = ship->GetTransLink(1);
    ASSERT_NE(linked, nullptr);
    EXPECT_EQ(linked->UnitType(), TUnitType::utInfantry);
    EXPECT_EQ(linked->TransType(), k.cargo);
    EXPECT_EQ(ship->GetTransLinkID(2), kNoUnitID);
    if (k.cargoLinked) {
      EXPECT_EQ(linked->GetTransLink(1), ship);
    }
  }
}

// A carrier whose links disagree with the number it carries is put right:
// one carried but two units linked carries both; the same unit linked twice
// is carried once.
TEST_F(RestoreResume, ACarriersLinksAgreeWithWhatItCarries) {
  using enum TTransType;
  const struct {
    const char* what;
    TTransType saved;
    bool sameUnitTwice;
    TTransType restored;
    bool secondKept;
  } cases[] = {
      {"one carried, two linked", trtyIng1, false, trtyIng2, true},
      {"two carried, one unit linked twice", trtyIng2, true, trtyIng1, false},
      {"one carried, linked twice", trtyIng1, true, trtyIng1, false},
      {"two carried, two linked", trtyIng2, false, trtyIng2, true},
  };
  constexpr std::size_t kCases = std::size(cases);
  // Each case's carrier in a port of its own.
  NewGame(TScenarioType::scGlobalWar);
  // The units keep their places in the table: the file's list has no gaps.
  std::vector<std::array<std::int32_t, 3>> ids;
  {
    SessionScope scope(first.session);
    Session& s = first.session;
    std::vector<TUnit*> carriers;
    std::vector<TUnit*> planes;
    for (std::int32_t i = 0; i < s.gameUnits->Count(); ++i) {
      TUnit* u = s.gameUnits->GetItem(i);
      if (u == nullptr || u->OnMap) continue;
      if (carriers.size() < kCases && u->UnitType() == TUnitType::utCarrier) carriers.push_back(u);
      if (planes.size() < 2 * kCases && u->UnitType() == TUnitType::utFighter) planes.push_back(u);
    }
    ASSERT_EQ(carriers.size(), kCases);
    ASSERT_EQ(planes.size(), 2 * kCases);
    for (std::size_t k = 0; k < kCases; ++k) {
      const TSmallPoint port = s.map->PortList().GetItem(static_cast<std::int32_t>(k))->Location;
      const TUnitLocation inPort{TUnitPlacement::upOnMap, port.x, port.y, TTurn::tJanFeb};
      TUnit* carrier = carriers[k];
      TUnit* one = planes[2 * k];
      TUnit* two = cases[k].sameUnitTwice ? one : planes[2 * k + 1];
      carrier->MoveInto(inPort, false);
      for (TUnit* plane : {one, two}) {
        plane->MoveInto(inPort, false);
        plane->SetTransType(trtyBy1);
        plane->SetTransLink(1, carrier);
      }
      carrier->SetTransType(cases[k].saved);
      carrier->SetTransLink(1, one);
      carrier->SetTransLink(2, two);
      ids.push_back({carrier->ID, one->ID, two->ID});
    }
  }
  Computer& c = Restore(Save("Carriers.GAM"));
  const TUnitTable& units = *c.session.gameUnits;
  for (std::size_t k = 0; k < kCases; ++k) {
    SCOPED_TRACE(cases[k].what);
    const TUnit* carrier = units.GetItem(ids[k][0]);
    ASSERT_NE(carrier, nullptr);
    ASSERT_EQ(carrier->UnitType(), TUnitType::utCarrier);
    EXPECT_EQ(carrier->TransType(), cases[k].restored);
    EXPECT_EQ(carrier->GetTransLink(1), units.GetItem(ids[k][1]));
    if (cases[k].secondKept) {
      EXPECT_EQ(carrier->GetTransLink(2), units.GetItem(ids[k][2]));
    } else {
      EXPECT_EQ(carrier->GetTransLinkID(2), kNoUnitID);
    }
  }
}

// The game's notional unit is the one the file holds; a file without one
// restores with one made as a new game makes it.
TEST_F(RestoreResume, TheNotionalUnitIsTheFilesOrMadeAnew) {
  NewGame();
  Computer& kept = Restore(Save("Notional.GAM"));
  {
    SessionScope scope(kept.session);
    TUnitTable& units = *kept.session.gameUnits;
    std::vector<const TUnit*> notional;
    for (std::int32_t i = 0; i < units.Count(); ++i) {
      const TUnit* u = units.GetItem(i);
      if (u != nullptr && u->NotionalUnit()) notional.push_back(u);
    }
    ASSERT_EQ(notional.size(), 1u) << "the file's notional unit, and no second one";
    EXPECT_EQ(units.Notional(), notional[0]);
    EXPECT_EQ(GameNotionalUnit(kept.session), notional[0]);
    // Each unit's data-file id leads to its place in the table again.
    for (std::int32_t i = 0; i < units.Count(); ++i) {
      const TUnit* u = units.GetItem(i);
      if (u == nullptr || u->UnitIDRead() == 0) continue;
      ASSERT_EQ(units.UnitIDPosition(u->UnitIDRead()), i + 1) << u->Name();
    }
  }
  std::int32_t unitsSaved = 0;
  {
    SessionScope scope(first.session);
    TUnit* notional = first.session.gameUnits->Notional();
    ASSERT_NE(notional, nullptr) << "a new game makes the notional unit";
    notional->SetName("Spare");
    unitsSaved = first.session.gameUnits->Count();
  }
  Computer& made = Restore(Save("NoNotional.GAM"));
  SessionScope scope(made.session);
  TUnitTable& units = *made.session.gameUnits;
  ASSERT_EQ(units.Count(), unitsSaved + 1);
  const TUnit* notional = units.Notional();
  ASSERT_NE(notional, nullptr);
  EXPECT_EQ(notional, units.GetItem(unitsSaved));
  EXPECT_EQ(notional->Name(), "Notional");
  EXPECT_EQ(notional->UnitType(), TUnitType::utGarrison);
  EXPECT_TRUE(notional->Small());
  EXPECT_EQ(notional->Country(), 0);
  EXPECT_EQ(notional->Year(), 1936);
  EXPECT_FALSE(notional->OnMap);
}

// A game saved in Japan's naval air phase shows, restored, the list of the
// units Japan may send: the restore shows the phase with its list, as the
// phase display shows it in play.
TEST_F(RestoreResume, TheNavalAirPhaseShowsItsSelectableUnitsAgain) {
  NewGame(TScenarioType::scGuadalcanal);
  {
    SessionScope scope(first.session);
    Session& s = first.session;
    TMajorCountry* japan = s.countries->Major(TMajorCountries::mcJapan);
    ASSERT_NE(japan, nullptr);
    // Japan's capital, in supply.
    const TSmallPoint home = japan->Capital();
    ASSERT_TRUE(TMap::LegalHex(home.x, home.y));
    auto* plane = new TAirUnit("Test Zero", 1941, TUnitType::utFighter, japan->ID);
    plane->SetRange(4);
    plane->MoveInto({TUnitPlacement::upOnMap, home.x, home.y, TTurn::tJanFeb}, false);
    // Supply worked out, as the game in hand does before a player may save.
    MarkSupplyChangedBothSides(s);
    DetermineSupply(s);
    // Japan's impulse, with air missions to fly.
    TKROVGame& game = *s.Game();
    game.BypassPhase(TPhase::pNavalAir);
    game.FLocalMajorPower = japan;
    game.FPhasingSide = japan->Side();
    game.FNonPhasingSide = japan->Side() == TSides::sdAxis ? TSides::sdAllied : TSides::sdAxis;
    japan->Action_Choice = TMPAction::aCombined;
    TLimits limits = japan->CurrLimits();
    limits.AirMissions = 3;
    japan->SetCurrLimits(limits);
  }
  Computer& c = Restore(Save("NavalAir.GAM"));
  SessionScope scope(c.session);
  ASSERT_EQ(c.session.Game()->FPhase, TPhase::pNavalAir);
  const TUnit* plane = nullptr;
  for (std::int32_t i = 0; i < c.session.gameUnits->Count() && plane == nullptr; ++i) {
    const TUnit* u = c.session.gameUnits->GetItem(i);
    if (u != nullptr && u->Name() == "Test Zero") plane = u;
  }
  ASSERT_NE(plane, nullptr);
  ASSERT_FALSE(plane->OutOfSupply());
  EXPECT_TRUE(plane->Selectable());
  const TSelectableUnitsForm* window = SelectableUnitsForm(c.session);
  ASSERT_NE(window, nullptr) << "the list of selectable units is missing";
  EXPECT_TRUE(window->Visible);
  const TUnitStack* shown = UnitPanelsOf(c.session).GetItem(kSelectableUnitsViewer).SVStack();
  ASSERT_NE(shown, nullptr);
  EXPECT_TRUE(shown->UnitInStack(plane));
  for (std::int32_t i = 0; i < shown->Count(); ++i) {
    EXPECT_EQ(UnitMajorCountry(*shown->GetItem(i)), c.session.Game()->FLocalMajorPower);
  }
}

// Map hexes for routes: columns 10 and up are sea.
class SeaFromColumn10 : public TSeaLocator {
 public:
  bool AtSea(std::int32_t Column, std::int32_t, std::uint8_t& SeaAreaID) const override {
    SeaAreaID = 1;
    return Column >= 10;
  }
};

std::vector<std::int32_t> Columns(const TRouteHexList& route) {
  std::vector<std::int32_t> columns;
  for (std::int32_t i = 0; i < route.Count(); ++i) columns.push_back(route.GetItem(i).Column);
  return columns;
}

void Route(TRouteHexList& route, const std::vector<std::int32_t>& columns, bool landFlag = false) {
  for (std::int32_t column : columns) {
    TRouteHex hex;
    hex.Column = column;
    hex.Row = 5;
    hex.LandHex = landFlag;
    route.Add(hex);
  }
}

// A route of more than 300 hexes comes back empty; an overseas route that
// comes back to a sea hex is cut there (A, B, C, B, D gives A, B, C); a
// route over land only is kept whole.
TEST(RestoredRoutes, LongRoutesAreEmptiedAndOverseasLoopsCut) {
  const SeaFromColumn10 map;
  std::vector<std::int32_t> long300;
  for (int i = 0; i < 300; ++i) long300.push_back(1 + i % 5);
  std::vector<std::int32_t> long301 = long300;
  long301.push_back(1);
  const struct {
    const char* what;
    std::vector<std::int32_t> columns;
    std::vector<std::int32_t> kept;
  } cases[] = {
      {"300 hexes", long300, long300},
      {"301 hexes", long301, {}},
      // A is the port (land), B, C and D at sea.
      {"loop", {9, 10, 11, 10, 12}, {9, 10, 11}},
      {"no loop", {9, 10, 11, 12}, {9, 10, 11, 12}},
      {"over land", {1, 2, 3, 2, 4}, {1, 2, 3, 2, 4}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    TRouteHexList route;
    Route(route, k.columns);
    TrimRestoredRoute(route, map);
    EXPECT_EQ(Columns(route), k.kept);
  }
}

// The loop's hexes marked as land stay where they stand.
TEST(RestoredRoutes, ALoopKeepsItsLandMarkedHexes) {
  const SeaFromColumn10 map;
  TRouteHexList route;
  Route(route, {9, 10, 11, 10, 12, 13});
  TRouteHex land = route.GetItem(5);
  land.LandHex = true;
  route.SetItem(5, land);
  TrimRestoredRoute(route, map);
  EXPECT_EQ(Columns(route), (std::vector<std::int32_t>{9, 10, 11, 13}));
}

// The transport types that hold only within their phases are cleared
// outside them.
TEST(RestoredTransportTypes, PhaseBoundTypesAreClearedOutsideTheirPhases) {
  using enum TTransType;
  using enum TPhase;
  const struct {
    TTransType type;
    TPhase phase;
    TTransType restored;
  } cases[] = {
      {trtyFromAirRebase, pLandMovement, trtyNone}, {trtyFromAirRebase, pAirRebase, trtyFromAirRebase},
      {trtyByR, pLandMovement, trtyBy1},           {trtyByR, pAirRebase, trtyByR},
      {trtyFromUnload, pInvasion, trtyNone},        {trtyFromUnload, pUnloadLandUnits, trtyFromUnload},
      {trtyFromInv, pLandCombatResolution, trtyFromInv}, {trtyFromInv, pAirRebase, trtyNone},
      {trtyIng1, pProduction, trtyIng1},            {trtyBy1, pSetup, trtyBy1},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(static_cast<int>(k.type) * 100 + static_cast<int>(k.phase));
    EXPECT_EQ(RestoredTransType(k.type, k.phase), k.restored);
  }
}

}  // namespace restore_resume_test
}  // namespace veltrana::testing
