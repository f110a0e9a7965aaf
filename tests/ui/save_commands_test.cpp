// The main window's Save and Save As commands, when a game may be saved, and
// the caption that names the game's file.

#include "ui/save_commands.h"

#include <gtest/gtest.h>

#include "savegame/saved_setup_file.h"

#include <algorithm>
#include <string>
#include <vector>

#include "game/krov_game.h"
#include "game/session.h"
#include "recordlog/grl_builder.h"
#include "recordlog/records_setup.h"
#include "savegame/save_moment.h"
#include "savegame/saved_game.h"
#include "support/game_fixture.h"
#include "support/two_computers.h"
#include "ui/query_save_game.h"

namespace veltrana {
namespace save_commands_test {

// Each line one reason the rule refuses, from a moment it allows.
TEST(SaveMoments, EachMomentASavedGameCannotHoldRefuses) {
  TSaveMoment settled;
  settled.GameLoaded = true;
  settled.Phase = TPhase::pLandMovement;
  ASSERT_TRUE(CanSaveAt(settled));
  const struct {
    const char* what;
    void (*change)(TSaveMoment&);
    bool allowed;
  } cases[] = {
      {"not settled", [](TSaveMoment& m) { m.GameStateSettled = false; }, false},
      {"no game", [](TSaveMoment& m) { m.GameLoaded = false; }, false},
      {"closing", [](TSaveMoment& m) { m.ClosingGame = true; }, false},
      {"restoring", [](TSaveMoment& m) { m.RestoringGame = true; }, false},
      {"stack moving", [](TSaveMoment& m) { m.StackMoving = true; }, false},
      {"pick HQ", [](TSaveMoment& m) { m.PickHQFormExists = true; }, false},
      {"digression", [](TSaveMoment& m) { m.DigressionInProgress = true; }, false},
      {"initiative", [](TSaveMoment& m) { m.Phase = TPhase::pInitiative; }, false},
      {"vichy", [](TSaveMoment& m) { m.Phase = TPhase::pVichy; }, false},
      {"none", [](TSaveMoment& m) { m.Phase = TPhase::pNone; }, false},
      {"retreats",
       [](TSaveMoment& m) {
         m.Phase = TPhase::pLandCombatResolution;
         m.LandCombatSubPhase = TLandCombatResSubPhase::LCRspRetreats;
       },
       false},
      {"advance",
       [](TSaveMoment& m) {
         m.Phase = TPhase::pLandCombatResolution;
         m.LandCombatSubPhase = TLandCombatResSubPhase::LCRspAdvanceAfterCombat;
       },
       false},
      {"other land combat step", [](TSaveMoment& m) { m.Phase = TPhase::pLandCombatResolution; },
       true},
      {"naval results", [](TSaveMoment& m) { m.NavalCombatResultsFormExists = true; }, false},
      {"surprise online",
       [](TSaveMoment& m) {
         m.OnlineGame = true;
         m.SpendSurpriseFormVisible = true;
       },
       false},
      {"surprise at one computer", [](TSaveMoment& m) { m.SpendSurpriseFormVisible = true; }, true},
      {"air-to-air of a mission",
       [](TSaveMoment& m) {
         m.Phase = TPhase::pGroundStrike;
         m.AirSubPhase = TAirSubPhase::AspAirAir;
       },
       false},
      {"attack of a mission",
       [](TSaveMoment& m) {
         m.Phase = TPhase::pPortAttack;
         m.AirSubPhase = TAirSubPhase::AspAttack;
       },
       false},
      {"attack subphase left from a mission",
       [](TSaveMoment& m) { m.AirSubPhase = TAirSubPhase::AspAttack; }, true},
      {"naval air-to-air",
       [](TSaveMoment& m) {
         m.Phase = TPhase::pNavalCombatD;
         m.NavalCombatSubPhase = TNavalCombatSubPhase::NCspAirAir;
       },
       false},
      {"partisans set up",
       [](TSaveMoment& m) {
         m.Phase = TPhase::pSetup;
         m.SettingUpPartisans = true;
       },
       false},
      {"the set-up's scrap dialog",
       [](TSaveMoment& m) {
         m.Phase = TPhase::pSetup;
         m.ScrapFormExists = true;
       },
       false},
      {"lend-lease air in the set-up",
       [](TSaveMoment& m) {
         m.Phase = TPhase::pSetup;
         m.LendLeaseAirFormExists = true;
       },
       false},
      {"the set-up itself", [](TSaveMoment& m) { m.Phase = TPhase::pSetup; }, true},
  };
  for (const auto& c : cases) {
    TSaveMoment m = settled;
    c.change(m);
    EXPECT_EQ(CanSaveAt(m), c.allowed) << c.what;
  }
}

TEST(SaveCaption, TheFileNameStandsInBracketsAfterTheTitle) {
  EXPECT_EQ(MainWindowCaption(""), "Veltrana");
  EXPECT_EQ(MainWindowCaption("/games/War.GAM"), "Veltrana [/games/War.GAM]");
}

class SaveCommands : public testing::GameTest {
 protected:
  void SetUp() override {
    Build(0);
    program().version = {};
    game().BypassPhase(TPhase::pLandMovement);
  }
  std::string LastShown() {
    return messages().Shown().empty() ? std::string() : messages().Shown().back().text;
  }
};

// A game without a file of its own asks for one: Save is Save As. A
// cancelled dialog writes nothing; the chosen file is written by record 119
// and named in the caption.
TEST_F(SaveCommands, SaveOnANeverNamedGameChoosesAFileFirst) {
  ASSERT_TRUE(GameNeverNamed(session()));
  ASaveExecute(session());
  ASSERT_EQ(shell().fileRequests.size(), 1u);
  const auto& request = shell().fileRequests[0];
  EXPECT_EQ(request.title, "Save Game");
  EXPECT_TRUE(request.save);
  EXPECT_EQ(request.fileName, ".GAM");
  EXPECT_EQ(request.defaultExtension, "GAM");
  EXPECT_EQ(request.folder, SavedGamesFolder(session()));
  EXPECT_TRUE(files().files.empty());
  EXPECT_TRUE(GameNeverNamed(session()));

  shell().fileChoices.push_back(std::string("/games/War.GAM"));
  ASaveExecute(session());
  EXPECT_EQ(files().files.count("/games/War.GAM"), 1u);
  EXPECT_EQ(session().view.savedFileName, "/games/War.GAM");
  EXPECT_EQ(shell().mainCaption, "Veltrana [/games/War.GAM]");
  EXPECT_TRUE(messages().Shown().empty());

  // A new game's unnamed file counts as none, whatever its folder.
  SetSavedFileName(session(), UnnamedFile(session()));
  EXPECT_TRUE(GameNeverNamed(session()));
  SetSavedFileName(session(), "");
  EXPECT_EQ(shell().mainCaption, "Veltrana");
}

// Save As under a new name keeps the old name among the files used last
// and takes the new one out of them; the game is no longer an automatic
// save; the map windows leave out the moving stack meanwhile.
TEST_F(SaveCommands, SaveAsKeepsTheOldNameAmongTheFilesUsedLast) {
  session().saving.AutoSaveInProgress = true;
  session().view.lastUsed.AddFile("/games/peace.gam");
  SetSavedFileName(session(), "/games/War.GAM");
  shell().fileChoices.push_back(std::string("/games/Peace.GAM"));
  ASaveAsExecute(session());
  EXPECT_EQ(session().view.lastUsed.FileNames, std::vector<std::string>{"/games/War.GAM"});
  EXPECT_EQ(session().view.savedFileName, "/games/Peace.GAM");
  EXPECT_FALSE(session().saving.AutoSaveInProgress);
  EXPECT_EQ(files().files.count("/games/Peace.GAM"), 1u);
  EXPECT_NE(std::find(views().notices.begin(), views().notices.end(), "HideMovingStack"),
            views().notices.end());

  // The unnamed file of a new game is not kept.
  session().view.lastUsed.Clear();
  SetSavedFileName(session(), UnnamedFile(session()));
  shell().fileChoices.push_back(std::string("/games/Later.GAM"));
  ASaveAsExecute(session());
  EXPECT_TRUE(session().view.lastUsed.FileNames.empty());
}

// While the production figures are worked out or a game is restored, the
// game is not settled; setting a phase settles it again.
TEST_F(SaveCommands, AGameIsSavedOnlyWhenSettled) {
  session().control.GameStateSettled = false;
  EXPECT_FALSE(CanSave(session()));
  game().SetPhase(TPhase::pNavalMovement);
  EXPECT_TRUE(session().control.GameStateSettled);
  EXPECT_TRUE(CanSave(session()));
}

// Save overwrites the game's own file only when the player agrees.
TEST_F(SaveCommands, SaveAsksBeforeOverwritingTheGamesFile) {
  SetSavedFileName(session(), "/games/War.GAM");
  messages().ExpectYesNo("save.overwrite", false);
  ASaveExecute(session());
  EXPECT_TRUE(files().files.empty());
  EXPECT_TRUE(shell().fileRequests.empty());

  messages().ExpectYesNo("save.overwrite", true);
  ASaveExecute(session());
  EXPECT_EQ(files().files.count("/games/War.GAM"), 1u);
}

TEST_F(SaveCommands, RefusalsLeaveTheGameUnsaved) {
  SetSavedFileName(session(), "/games/War.GAM");
  session().control.StackMoving = true;
  ASaveExecute(session());
  EXPECT_EQ(LastShown(), "You cannot save the game at this point.");
  ASaveAsExecute(session());
  EXPECT_EQ(LastShown(), "You cannot save the game at this point.");
  session().control.StackMoving = false;

  session().control.TutorialActive = true;
  ASaveAsExecute(session());
  EXPECT_EQ(LastShown(),
            "Games cannot be created, saved, or restored during the Interactive Tutorials.");
  session().control.TutorialActive = false;
  EXPECT_TRUE(files().files.empty());
  EXPECT_TRUE(shell().fileRequests.empty());

  // The commands follow the rule when enabled, and stay off when told so.
  EnableSave(session(), true);
  EXPECT_TRUE(session().view.saveCommandEnabled);
  EnableSave(session(), false);
  EXPECT_FALSE(session().view.saveCommandEnabled);
  game().BypassPhase(TPhase::pEndOfAction);
  EnableSave(session(), true);
  EXPECT_FALSE(session().view.saveCommandEnabled);
}

// The File menu's set-up files belong to the set-up alone.
TEST_F(SaveCommands, SetupFilesAreRefusedOutsideTheSetup) {
  ASaveSetupExecute(session());
  EXPECT_EQ(LastShown(),
            "You can only save a setup position during initial setup, and not for Communist "
            "China.");
  ARestoreSetupExecute(session());
  EXPECT_EQ(LastShown(),
            "You can only restore a saved setup during initial setup, with the Setup form "
            "visible, and not for Communist China or partisans.");

  // In the set-up, with the tray shown, each asks for its file in the
  // scenario's folder; Save Setup not while the scrap dialog shows.
  game().BypassPhase(TPhase::pSetup);
  session().view.setupFormExists = true;
  session().view.scrapFormOpen = true;
  messages().ClearShown();
  ASaveSetupExecute(session());
  EXPECT_EQ(LastShown(),
            "You can only save a setup position during initial setup, and not for Communist "
            "China.");
  session().view.scrapFormOpen = false;
  ASaveSetupExecute(session());
  ARestoreSetupExecute(session());
  ASSERT_EQ(shell().fileRequests.size(), 2u);
  EXPECT_EQ(shell().fileRequests[0].fileName, ".SET");
  EXPECT_TRUE(shell().fileRequests[0].save);
  EXPECT_EQ(shell().fileRequests[1].title, "Restore a saved setup from disk.");
  EXPECT_EQ(shell().fileRequests[1].fileName, "*.SET");
  EXPECT_EQ(shell().fileRequests[1].defaultExtension, "SET");
  EXPECT_FALSE(shell().fileRequests[1].save);
  EXPECT_EQ(shell().fileRequests[1].folder, SetupFilesFolder(session()));
}

TEST_F(SaveCommands, TheFilterFilesAreListedByNameWithoutTheirExtension) {
  const std::string filters = program().userFolder + "/Filters/";
  for (const char* name : {"Tanks.flt", "air.FLT", "notes.txt", "Old/Ships.flt"}) {
    files().files[filters + name] = "";
  }
  EXPECT_EQ(FilterFileList(session()), (std::vector<std::string>{"air", "Tanks"}));
}

// The automatic save of the defenders' return to base goes to the other
// side's folder than the initiative's.
TEST_F(SaveCommands, AnAutomaticSaveInTheDefendersReturnToBaseGoesToTheOtherSide) {
  game().FInitiativeSide = TSides::sdAxis;
  game().BypassPhase(TPhase::pReturnToBaseD);
  const std::string path = FileInAutoSavedGameDir(session(), "Return.GAM", true);
  EXPECT_NE(path.find("/AutoSave/Allied/Return.GAM"), std::string::npos) << path;
  session().view.options.AutoSaveOn = false;
  AutoSaveGame(session(), true, true);
  EXPECT_TRUE(files().files.empty());
}

// Online, the automatic save at a change of phase is the master's record
// 119 alone: the other computer saves when it arrives, and both hold the
// same game in their files.
TEST(SaveCommandsOnTwoComputers, AnAutomaticSaveIsTheMastersRecordAlone) {
  testing::TwoComputers net;
  for (int local : {0, 1}) {
    testing::Computer& c = local == 0 ? net.a : net.b;
    SessionScope scope(c.session);
    testing::BuildTwoPlayerGame(c, 2, local);
    c.session.Game()->FDeciderP = c.session.players->GetItem(0);
  }
  net.GoOnline();
  // As the game's record 1 marks an Internet game.
  for (testing::Computer* c : {&net.a, &net.b}) c->session.GRL().OnlineGame = true;
  {
    SessionScope scope(net.a.session);
    AutoSaveGame(net.a.session, true, true);
  }
  EXPECT_EQ(testing::TwoComputers::Waiting(net.b), 0);
  EXPECT_TRUE(net.a.scripted.files().files.empty());
  {
    SessionScope scope(net.b.session);
    AutoSaveGame(net.b.session, true, true);
  }
  ASSERT_EQ(testing::TwoComputers::Waiting(net.a), 1);
  while (testing::TwoComputers::Waiting(net.a) > 0) testing::TwoComputers::Step(net.a);
  ASSERT_EQ(net.a.scripted.files().files.size(), 1u);
  ASSERT_EQ(net.b.scripted.files().files.size(), 1u);
  std::string sharedA;
  std::string sharedB;
  {
    SessionScope scope(net.a.session);
    sharedA = SharedSavedGameText(net.a.session);
  }
  {
    SessionScope scope(net.b.session);
    sharedB = SharedSavedGameText(net.b.session);
  }
  EXPECT_EQ(sharedA, sharedB);
  EXPECT_EQ(testing::TwoComputers::Digest(net.a), testing::TwoComputers::Digest(net.b));
}

// The master's automatic save at a phase's entry comes before the records
// that every computer makes for itself there (here one, sent by neither);
// the other computer makes those first and applies the save later. The
// save takes no number of its own, so the records after it are numbered
// alike on both computers and the counters agree once both stand still.
TEST(SaveCommandsOnTwoComputers, AnAutomaticSaveAmongRecordsMadeAlikeLeavesTheirNumbersAlike) {
  testing::TwoComputers net;
  for (int local : {0, 1}) {
    testing::Computer& c = local == 0 ? net.a : net.b;
    SessionScope scope(c.session);
    testing::BuildTwoPlayerGame(c, 2, local);
    c.session.Game()->FDeciderP = c.session.players->GetItem(0);
  }
  net.GoOnline();
  for (testing::Computer* c : {&net.a, &net.b}) c->session.GRL().OnlineGame = true;
  const std::int32_t entry = net.a.session.GRL().GRLEntryNum;
  const std::int32_t transaction = net.a.session.GRL().GRLTransNum;
  ASSERT_EQ(net.b.session.GRL().GRLEntryNum, entry);
  ASSERT_EQ(net.b.session.GRL().GRLTransNum, transaction);
  // b, the master, enters the phase first; a enters it before b's save
  // reaches it.
  for (testing::Computer* c : {&net.b, &net.a}) {
    SessionScope scope(c->session);
    AutoSaveGame(c->session, true, true);
    const TSendGRLScope alike(c->session, false);
    TRL_SkpR skip;
    skip.MajPow = static_cast<std::uint8_t>(TMajorCountries::mcUSSR);
    MakeGRLRecord(c->session, skip, TGRLTransaction::New, false);
  }
  ASSERT_EQ(testing::TwoComputers::Waiting(net.a), 1);
  EXPECT_EQ(testing::TwoComputers::Waiting(net.b), 0);
  while (testing::TwoComputers::Waiting(net.a) > 0) testing::TwoComputers::Step(net.a);
  ASSERT_EQ(net.a.scripted.files().files.size(), 1u);
  ASSERT_EQ(net.b.scripted.files().files.size(), 1u);
  for (testing::Computer* c : {&net.a, &net.b}) {
    EXPECT_EQ(c->session.GRL().GRLEntryNum, entry + 1);
    EXPECT_EQ(c->session.GRL().GRLTransNum, transaction + 1);
  }
  EXPECT_EQ(testing::TwoComputers::Digest(net.a), testing::TwoComputers::Digest(net.b));
}

}  // namespace save_commands_test
}  // namespace veltrana
