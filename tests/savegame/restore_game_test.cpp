// Restoring a saved game from the opening machine and from a game in hand,
// and leaving a game for a new one or a restore.

#include "savegame/restore_game.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game/central_control.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "recordlog/grl_state.h"
#include "savegame/saved_game.h"
#include "support/game_fixture.h"
#include "support/temp_folder.h"
#include "ui/query_save_game.h"
#include "units/unit_table.h"
#include "world/map.h"

namespace veltrana {
namespace {

class RestoringGames : public testing::GameTest {
 protected:
  void SetUp() override { program().version = {}; }

  // A file this program saved, of the game built with the mode.
  std::string SavedFile(std::uint8_t mode) {
    Build(mode);
    const std::string text = SavedGameText(session(), false, SaveTimeText(clock().now));
    session().FreeGame();
    session().control.NoGameActive = true;
    folder.AddFile("Saved.GAM", text);
    return folder.Str() + "/Saved.GAM";
  }
  // The opening machine restores the file, then meets an empty script.
  void RestoreAtOpening(const std::string& path) {
    session().control.OpeningState = 0;
    session().control.ProgramClosing = false;
    shell().openingChoices.push_back({2, path});
    CentralControl(session());
  }
  std::vector<std::string> ShownTexts() {
    std::vector<std::string> texts;
    for (const auto& shown : messages().Shown()) texts.push_back(shown.text);
    return texts;
  }

  testing::TempFolder folder;
};

// A file the reading refuses (here: no map data to read it onto) is read
// through before anything is begun: the restore says why in its words,
// leaves no game, and the opening screen comes back.
TEST_F(RestoringGames, AFailedRestoreSaysWhyAndLeavesNoGame) {
  const std::string path = SavedFile(0);
  session().control.LoadingGame = true;  // as a new game leaves it
  RestoreAtOpening(path);
  EXPECT_EQ(session().Game(), nullptr);
  EXPECT_EQ(session().players, nullptr);
  EXPECT_TRUE(session().control.NoGameActive);
  EXPECT_FALSE(session().control.FreeingGame);
  EXPECT_FALSE(loadStatus().open);
  EXPECT_EQ(session().view.waitCursorCount, 0);
  EXPECT_EQ(shell().openingScreens, 2);
  // The map loader names the file it misses; the restore says why it stops.
  ASSERT_EQ(ShownTexts().size(), 2u);
  EXPECT_EQ(ShownTexts()[1].rfind("Error loading saved game \"" + path + "\".\n", 0), 0u)
      << ShownTexts()[1];
  EXPECT_NE(ShownTexts()[1].find("cannot be restored: line 7, in the header"), std::string::npos)
      << ShownTexts()[1];
}

// The opening machine reads the header first: a file that does not open or
// is too new is not restored, and the opening screen comes back.
TEST_F(RestoringGames, AFileTheHeaderRefusesIsNotRestored) {
  RestoreAtOpening(folder.Str() + "/Missing.GAM");
  EXPECT_EQ(ShownTexts(), (std::vector<std::string>{"Cannot open the saved game file '" +
                                                    folder.Str() + "/Missing.GAM'."}));
  EXPECT_EQ(shell().openingScreens, 2);

  messages().ClearShown();
  const std::string path = SavedFile(0);
  program().version = {4, 0, 9, 0};
  RestoreAtOpening(path);
  EXPECT_EQ(ShownTexts(),
            (std::vector<std::string>{"Version number of saved game (4.1.0) does not match "
                                      "current version number (4.0.9)"}));
  EXPECT_FALSE(loadStatus().open);
  EXPECT_EQ(loadStatus().windowCaption, "");  // no restore begun
  EXPECT_TRUE(session().control.NoGameActive);
}

// An Internet game is restored with the other player through the forum;
// from within an online game it is refused and the program ends.
TEST_F(RestoringGames, AnInternetGameGoesToTheForum) {
  const std::string path = SavedFile(2);
  RestoreAtOpening(path);
  EXPECT_TRUE(standIns().Has("PrepareOnlineRestore", {path}));
  // The forum opens for the restore (here with no account yet, as a first
  // log-in finds it), and the opening screen comes back when it closes.
  ASSERT_EQ(ShownTexts().size(), 1u) << ShownTexts().front();
  EXPECT_EQ(ShownTexts()[0].rfind("File not found: ", 0), 0u) << ShownTexts()[0];
  EXPECT_EQ(shell().openingScreens, 2);
  messages().ClearShown();

  session().GRL().NetPlayActive = true;
  RestoreAtOpening(path);
  ASSERT_EQ(ShownTexts().size(), 1u);
  EXPECT_EQ(ShownTexts()[0].rfind("Sorry, but it isn't permitted to restore a saved NetPlay game", 0),
            0u);
  EXPECT_EQ(shell().openingScreens, 3);
}

// With a game in hand a file that does not read is refused before the
// player is asked anything: the game in hand stays as it was.
TEST_F(RestoringGames, ADamagedFileLeavesTheGameInHand) {
  const std::string path = SavedFile(0);
  Build(0);
  session().view.saveCommandEnabled = true;
  EXPECT_FALSE(RestoreGame(session(), path));
  EXPECT_NE(session().Game(), nullptr);
  EXPECT_TRUE(messages().questionLines.empty());
  EXPECT_EQ(ShownTexts().size(), 2u);  // the map loader's and the restore's
  EXPECT_FALSE(session().control.NoGameActive);
}

class LeavingAGame : public testing::GameTest {
 protected:
  void SetUp() override {
    Build(0);
    session().map = std::make_unique<TMap>();
    session().gameUnits = std::make_unique<TUnitTable>();
    session().view.saveCommandEnabled = true;
    session().view.savedFileName = "/games/War.GAM";
    session().saving.SavedCurrentGame = true;
    map = session().map.get();
    units = session().gameUnits.get();
  }
  const TMap* map = nullptr;
  const TUnitTable* units = nullptr;
};

// Left for a new game, the units and the map stay for it; for a restore,
// the map; closed, neither. The opening machine then goes on with the new
// game or the restore.
TEST_F(LeavingAGame, ANewGameKeepsTheUnitsAndTheMapARestoreTheMap) {
  const struct {
    std::optional<TLeaveFor> purpose;
    bool unitsKept;
    bool mapKept;
    std::uint8_t state;
  } cases[] = {{TLeaveFor::NewGame, true, true, 3},
               {TLeaveFor::Restore, false, true, 2},
               {std::nullopt, false, false, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.state));
    if (session().Game() == nullptr) SetUp();
    messages().ExpectQuestion(query_save_ids::kSaveFirst, platform::YesNoCancel::No);
    session().control.ControlStepBusy = true;
    shell().mainWindowShown = true;
    if (c.purpose) {
      EXPECT_TRUE(LeaveGameFor(session(), *c.purpose));
      EXPECT_EQ(session().control.OpeningState, c.state);
      EXPECT_FALSE(session().control.ControlStepBusy);
      EXPECT_FALSE(shell().mainWindowShown);
      EXPECT_TRUE(timers().Enabled(platform::TimerId::MainKROVTimer));
    } else {
      EXPECT_TRUE(QuerySaveGame(session(), false));
    }
    EXPECT_EQ(session().Game(), nullptr);
    EXPECT_EQ(session().players, nullptr);
    EXPECT_EQ(session().gameUnits.get() == units, c.unitsKept);
    EXPECT_EQ(session().map.get() == map, c.mapKept);
    EXPECT_EQ(session().countries != nullptr, c.mapKept);
    EXPECT_TRUE(session().control.NoGameActive);
    EXPECT_FALSE(session().control.LeavingForNewGame);
    EXPECT_FALSE(session().control.LeavingForRestore);
    EXPECT_FALSE(session().control.FreeingGame);
    EXPECT_TRUE(session().view.savedFileName.empty());
    EXPECT_FALSE(session().saving.SavedCurrentGame);
    // The kept countries point at no freed player.
    if (c.mapKept) {
      EXPECT_EQ(major(TMajorCountries::mcGermany)->Player, nullptr);
    }
    session().FreeGame();
  }
}

// Cancel keeps the game and leaves nothing set; Forced asks nothing.
TEST_F(LeavingAGame, CancelKeepsTheGameForcedAsksNothing) {
  messages().ExpectQuestion(query_save_ids::kSaveFirst, platform::YesNoCancel::Cancel);
  EXPECT_FALSE(LeaveGameFor(session(), TLeaveFor::NewGame));
  EXPECT_NE(session().Game(), nullptr);
  EXPECT_EQ(session().gameUnits.get(), units);
  EXPECT_EQ(session().view.savedFileName, "/games/War.GAM");
  EXPECT_FALSE(session().control.NoGameActive);
  EXPECT_FALSE(session().control.LeavingForNewGame);
  EXPECT_EQ(session().control.OpeningState, 0);

  EXPECT_TRUE(QuerySaveGame(session(), true));
  EXPECT_EQ(messages().questionLines.size(), 1u);  // the first question only
  EXPECT_EQ(session().Game(), nullptr);
  EXPECT_TRUE(session().control.NoGameActive);
}

}  // namespace
}  // namespace veltrana
