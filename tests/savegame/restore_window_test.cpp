// The "Restore a Saved Game" window, driven as a player would, and the main
// window's Restore command that opens it.

#include "savegame/restore_window.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "game/krov_game.h"
#include "game/session.h"
#include "platform/files.h"
#include "recordlog/grl_state.h"
#include "savegame/saved_game.h"
#include "support/game_fixture.h"
#include "support/temp_folder.h"

namespace veltrana {
namespace restore_window_test {

using TGroup = TGameRestoreForm::TScenarioGroup;

class RestoreWindow : public testing::GameTest {
 protected:
  void SetUp() override {
    program().version = {};
    program().userFolder = folder.Str();
    files().onDisk = true;
  }
  // One game saved in each mode under its file; the session is left
  // without a game.
  void SaveGames(const std::vector<std::pair<std::uint8_t, std::string>>& saves) {
    Build(0);
    for (const auto& [mode, relative] : saves) {
      session().GRL().GameMode = mode;
      folder.AddFile(relative, SavedGameText(session(), false, SaveTimeText(clock().now)));
    }
    session().FreeGame();
    session().control.NoGameActive = true;
  }
  std::string Path(const std::string& relative) { return folder.Str() + "/" + relative; }

  testing::TempFolder folder;
};

TEST_F(RestoreWindow, AScenarioAndAFolderChooseTheListedFolder) {
  folder.AddFile("Scenarios/Lebensraum/Saved Games/AutoSave/Axis/b.GAM");
  folder.AddFile("Scenarios/Lebensraum/Saved Games/AutoSave/Axis/a.gam");
  folder.AddFile("Scenarios/Lebensraum/Saved Games/AutoSave/Axis/notes.txt");
  TGameRestoreForm form(session());
  form.FormShow();
  EXPECT_TRUE(form.Files.empty());
  // With no scenario chosen, the folder choice does nothing.
  form.ChooseDirectory(2);
  EXPECT_TRUE(form.Folder.empty());
  EXPECT_FALSE(form.DirectoryLabelVisible);

  form.ChooseScenario(TGroup::Full, 2);
  EXPECT_EQ(form.Folder, Path("Scenarios/Lebensraum/Saved Games/AutoSave/Axis"));
  EXPECT_EQ(form.DirectoryLabel, "Directory: " + form.Folder);
  EXPECT_TRUE(form.DirectoryLabelVisible);
  EXPECT_EQ(form.Files, (std::vector<std::string>{"a.gam", "b.GAM"}));

  // One scenario at a time: a half-map one clears the full-map choice; its
  // folder does not exist, and lists nothing.
  form.ChooseScenario(TGroup::Half, 0);
  EXPECT_EQ(form.GroupItem, (std::array<int, 3>{-1, 0, -1}));
  EXPECT_EQ(form.Folder, Path("Scenarios/Fascist Tide/Saved Games/AutoSave/Axis"));
  EXPECT_TRUE(form.Files.empty());
  form.SelectFile(0);
  form.OpenFile(0);
  EXPECT_FALSE(form.Closed);
  EXPECT_TRUE(form.RestoreFileName.empty());

  form.ChooseDirectory(0);
  EXPECT_EQ(form.Folder, Path("Scenarios/Fascist Tide/Saved Games"));
}

// The games of a folder are listed newest first, whatever their names.
TEST_F(RestoreWindow, TheNewestGameIsListedFirst) {
  const std::string axis = "Scenarios/Lebensraum/Saved Games/AutoSave/Axis/";
  const struct {
    const char* name;
    int hoursAgo;
  } games[] = {{"Air Rebase.GAM", 3}, {"Weather.GAM", 1}, {"Production - Germany.GAM", 2}};
  for (const auto& g : games) {
    folder.AddFile(axis + g.name);
    files().modifiedAt[Path(axis + g.name)] = platform::LocalDateTime{2024, 5, 1, 3, 12 - g.hoursAgo};
  }
  TGameRestoreForm form(session());
  form.FormShow();
  form.ChooseDirectory(2);
  form.ChooseScenario(TGroup::Full, 2);
  EXPECT_EQ(form.Files, (std::vector<std::string>{"Weather.GAM", "Production - Germany.GAM",
                                                  "Air Rebase.GAM"}));
}

// A click reads the header into the sixteen lines; Review Game is offered
// for an Internet game only. Cancel after a click leaves no choice.
TEST_F(RestoreWindow, AClickShowsTheHeaderAndCancelForgetsIt) {
  SaveGames({{0, "Scenarios/Global War/Saved Games/Solo.GAM"},
             {2, "Scenarios/Global War/Saved Games/Online.GAM"}});
  TGameRestoreForm form(session());
  form.FormShow();
  form.ChooseScenario(TGroup::Full, 0);
  ASSERT_EQ(form.Files, (std::vector<std::string>{"Online.GAM", "Solo.GAM"}));

  form.SelectFile(1);
  ASSERT_EQ(form.Memo.size(), 16u);
  EXPECT_EQ(form.Memo[0], "File: Solo.GAM");
  // The header names the program, not an abbreviation of its own.
  EXPECT_EQ(form.Memo[2].rfind("Veltrana Version: ", 0), 0u) << form.Memo[2];
  EXPECT_EQ(form.Memo[6], "Scenario: Global War");
  EXPECT_EQ(form.Memo[7], "Mode of play: Solitaire");
  EXPECT_EQ(form.Memo[5], "");
  EXPECT_EQ(form.Memo[15].rfind("Who's deciding: ", 0), 0u);
  EXPECT_TRUE(form.MemoVisible);
  EXPECT_TRUE(form.RestoreVisible && form.RestoreEnabled);
  EXPECT_TRUE(form.OptionalRulesVisible && form.OptionalRulesEnabled);
  EXPECT_FALSE(form.ReviewVisible);
  EXPECT_EQ(form.RestoreFileName, Path("Scenarios/Global War/Saved Games/Solo.GAM"));

  form.SelectFile(0);
  EXPECT_EQ(form.Memo[7], "Mode of play: Internet");
  EXPECT_TRUE(form.ReviewVisible);

  form.CloseClick();
  EXPECT_TRUE(form.Closed);
  EXPECT_TRUE(form.RestoreFileName.empty());
  EXPECT_FALSE(form.Result());
}

// A file whose header does not read leaves nothing to restore: the name is
// cleared and both buttons are off.
TEST_F(RestoreWindow, ARefusedHeaderLeavesNothingToRestore) {
  folder.AddFile("Scenarios/Barbarossa/Saved Games/Broken.GAM", "not a saved game\r\n");
  TGameRestoreForm form(session());
  form.FormShow();
  form.ChooseScenario(TGroup::Short, 0);
  form.SelectFile(0);
  EXPECT_FALSE(messages().Shown().empty());
  EXPECT_TRUE(form.RestoreFileName.empty());
  EXPECT_FALSE(form.RestoreEnabled);
  EXPECT_FALSE(form.OptionalRulesEnabled);
  form.RestoreGameClick();
  EXPECT_FALSE(form.Closed);
}

// Every confirmed choice says whether it is a review: a review once does not
// make a later restore a review. Browse takes the chosen file; a cancelled
// browse changes nothing.
TEST_F(RestoreWindow, EachConfirmedChoiceSaysWhetherItIsAReview) {
  SaveGames({{2, "Scenarios/Global War/Saved Games/Online.GAM"}});
  const std::string online = Path("Scenarios/Global War/Saved Games/Online.GAM");
  {
    TGameRestoreForm form(session());
    form.FormShow();
    form.ChooseScenario(TGroup::Full, 0);
    form.SelectFile(0);
    form.ReviewGameClick();
    ASSERT_TRUE(form.Result());
    EXPECT_EQ(form.Result()->Path, online);
    EXPECT_TRUE(form.Result()->Review);
  }
  session().control.ReviewingGame = true;
  {
    TGameRestoreForm form(session());
    form.FormShow();
    form.ChooseScenario(TGroup::Full, 0);
    form.SelectFile(0);
    form.RestoreGameClick();
    ASSERT_TRUE(form.Result());
    EXPECT_FALSE(form.Result()->Review);
  }
  {
    TGameRestoreForm form(session());
    form.FormShow();
    form.BrowseClick();
    EXPECT_FALSE(form.Closed);
    ASSERT_EQ(shell().fileRequests.size(), 1u);
    EXPECT_EQ(shell().fileRequests[0].title, "Choose a saved game file from any where.");
    EXPECT_EQ(shell().fileRequests[0].folder, Path("Scenarios"));
    shell().fileChoices.push_back(std::string("/elsewhere/Old.GAM"));
    form.BrowseClick();
    ASSERT_TRUE(form.Result());
    EXPECT_EQ(form.Result()->Path, "/elsewhere/Old.GAM");
    EXPECT_FALSE(form.Result()->Review);
  }
}

// The command hands the choice to the control step; a window closed
// without one changes nothing.
TEST_F(RestoreWindow, TheRestoreCommandHandsTheChoiceToTheControlStep) {
  ARestoreGameExecute(session());
  EXPECT_EQ(shell().restoreWindows, 1);
  EXPECT_TRUE(session().control.RestoreFileName.empty());

  shell().restoreWindowFake = [](TGameRestoreForm& form) {
    form.ChooseScenario(TGroup::Short, 1);
    form.OpenFile(0);
  };
  folder.AddFile("Scenarios/Guadalcanal/Saved Games/Turn 3.GAM");
  session().control.ReviewingGame = true;
  ARestoreGameExecute(session());
  EXPECT_EQ(session().control.RestoreFileName,
            Path("Scenarios/Guadalcanal/Saved Games/Turn 3.GAM"));
  EXPECT_FALSE(session().control.ReviewingGame);
  EXPECT_EQ(session().control.OpeningState, 2);

  session().control.TutorialActive = true;
  ARestoreGameExecute(session());
  EXPECT_EQ(shell().restoreWindows, 2);
  EXPECT_EQ(messages().Shown().back().text,
            "Games cannot be created, saved, or restored during the Interactive Tutorials.");
}

TEST(FilesOnDisk, AFoldersFilesOfOneExtensionInAnyCaseByName) {
  testing::TempFolder folder;
  folder.AddFile("b.GAM");
  folder.AddFile("A.gam");
  folder.AddFile("c.GAMX");
  folder.AddFile("sub/d.GAM");
  EXPECT_EQ(platform::ListFilesOnDisk(folder.Str(), "GAM"),
            (std::vector<std::string>{"A.gam", "b.GAM"}));
  EXPECT_TRUE(platform::ListFilesOnDisk(folder.Str() + "/missing", "GAM").empty());
}

}  // namespace restore_window_test
}  // namespace veltrana
