// The dialog manager: the hold counter over each dialog's showing and what
// each number does with it, the dialogs that end a decision, the closing
// that runs also when an exception ends a dialog, a game closed under a
// dialog, the dialogs not shown for want of content, and the map of the
// phases to their dialogs.

#include "game/dialog_manager.h"
#include "world/changed_terrain.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "economy/save_build_form.h"
#include "game/game_subphases.h"
#include "game/krov_game.h"
#include "game/phase_obj.h"
#include "platform/timers.h"
#include "recordlog/grl_state.h"
#include "support/game_fixture.h"
#include "game/questions.h"

namespace veltrana {
namespace dialog_manager_test {

using enum TPhase;

class DialogManager : public testing::GameTest {
 protected:
  DialogManager() {
    Build(0);
    game().LocalDeciding = true;
  }
  // A fake for Number that notes the hold counter while it shows.
  std::int32_t& HoldWhileShown(int Number, int result = 1) {
    shell().dialogFakes[Number] = [this, result] {
      heldWhileShown = game().ModelessFormActive;
      return result;
    };
    return heldWhileShown;
  }
  std::int32_t heldWhileShown = -1;
};

TEST_F(DialogManager, TheCounterIsHeldWhileADialogShowsAndReleasedAfter) {
  struct Case {
    int number;
    std::int32_t before;  // the counter before the call (an outer dialog)
    std::int32_t after;
  };
  // A plain dialog gives back its own hold; one that ends a decision sets
  // the counter to 0 whatever held it (the air reserves in the
  // reinforcement phase only).
  const Case cases[] = {{8, 0, 0},  {8, 1, 1},  {40, 2, 2}, {6, 1, 0},  {25, 1, 0}, {27, 1, 0},
                        {28, 1, 0}, {29, 1, 0}, {30, 1, 0}, {36, 1, 0}, {106, 1, 1}};
  for (const Case& c : cases) {
    // 106: dialog 6 outside the reinforcement phase.
    const int number = c.number == 106 ? 6 : c.number;
    game().BypassPhase(number == 6 && c.number != 106 ? pReinforcement : pLending);
    game().ModelessFormActive = c.before;
    HoldWhileShown(number);
    OpenGameDialog(session(), number);
    EXPECT_EQ(heldWhileShown, c.before + 1) << "dialog " << c.number;
    EXPECT_EQ(game().ModelessFormActive, c.after) << "dialog " << c.number;
  }
}

// Left raised, the counter would hold the control step for good.
TEST_F(DialogManager, EveryEarlyReturnReleasesTheCounter) {
  // 13 after the alignment was used; 21 while its form exists; 19 and 38
  // with nothing to show.
  game().AlignUsed[static_cast<std::size_t>(TMajorCountries::mcGermany)] = true;
  session().view.antiAirDialogOpen = true;
  for (const int number : {13, 21, 19, 38, 44, 49, 0}) {
    EXPECT_EQ(game().ModelessFormActive, 0);
    OpenGameDialog(session(), number);
    EXPECT_EQ(game().ModelessFormActive, 0) << "dialog " << number;
  }
  EXPECT_TRUE(shell().gameDialogs.empty()) << "none of them showed";
  // A view that throws releases it too.
  shell().dialogFakes[8] = []() -> int { throw std::runtime_error("view failed"); };
  EXPECT_THROW(OpenGameDialog(session(), 8), std::runtime_error);
  EXPECT_EQ(game().ModelessFormActive, 0);
}

TEST_F(DialogManager, ADialogWithNothingToShowSaysSoOrAnswersCancel) {
  EXPECT_EQ(OpenGameDialog(session(), 19), 0);
  ASSERT_FALSE(messages().Shown().empty());
  EXPECT_EQ(messages().Shown().back().text, "There are no captured facilities.");
  EXPECT_EQ(OpenGameDialog(session(), 38), mrCancel);
  EXPECT_TRUE(shell().gameDialogs.empty());
  if (!session().changedTerrain) session().changedTerrain = std::make_unique<TChangedTerrainTable>();
  session().changedTerrain->Add(TChangedTerrainTypes::ctFactoryCaptured, TSmallPoint{3, 4}, 0, 0);
  // A hex to offer: the save build points dialog shows.
  session().view.saveBuildForm = std::make_shared<TSaveBuildForm>(session());
  session().view.saveBuildForm->PossibleHexes.push_back(TSmallPoint{3, 4});
  HoldWhileShown(19, 1);
  HoldWhileShown(38, 1);
  EXPECT_EQ(OpenGameDialog(session(), 19), 1);
  EXPECT_EQ(OpenGameDialog(session(), 38), 1);
  EXPECT_EQ(shell().gameDialogs, (std::vector<int>{19, 38}));
}

TEST_F(DialogManager, TheInteractiveTutorialAfterThreeGamesAsksForARestart) {
  session().control.GameStartCount = 3;
  EXPECT_EQ(OpenGameDialog(session(), 0), 0);
  ASSERT_FALSE(messages().Shown().empty());
  EXPECT_EQ(messages().Shown().back().text,
            "You need to exit KROV and restart the program to restore or start a new game.");
  EXPECT_FALSE(standIns().Called("GameDialog"));
  session().control.GameStartCount = 1;
  EXPECT_EQ(OpenGameDialog(session(), 0), 0);
  EXPECT_TRUE(standIns().Has("GameDialog", {"0"})) << "no tutorial yet";
  EXPECT_TRUE(shell().gameDialogs.empty());
}

TEST_F(DialogManager, TheResultIsTheFormsUnlessTheTableDropsIt) {
  HoldWhileShown(8, 6);
  EXPECT_EQ(OpenGameDialog(session(), 8), 6);
  for (const int number : {3, 5, 26, 28, 31, 32}) {
    HoldWhileShown(number, 6);
    EXPECT_EQ(OpenGameDialog(session(), number), 0) << "dialog " << number;
  }
}

// Dialogs that end a decision run their closing (the Done of the local
// power, the counter reset) also when an exception ends them, then the
// exception goes on; the others only free their form.
TEST_F(DialogManager, AnExceptionStillRunsTheClosingOfTheDecisionDialogs) {
  for (const int number : {11, 12, 27, 29, 30, 33, 36, 8, 25, 28}) {
    game().ModelessFormActive = 1;
    shell().dialogFakes[number] = []() -> int { throw std::runtime_error("view failed"); };
    const std::int32_t entries = session().GRL().GRLEntryNum;
    EXPECT_THROW(OpenGameDialog(session(), number), std::runtime_error);
    const bool decision = number == 11 || number == 12 || number == 36;
    EXPECT_EQ(session().GRL().GRLEntryNum > entries, decision)
        << "dialog " << number << ": the Done of the declarations and of the use of oil only";
    const bool resets = number == 27 || number == 29 || number == 30 || number == 36;
    EXPECT_EQ(game().ModelessFormActive, resets ? 0 : 1) << "dialog " << number;
  }
}

TEST_F(DialogManager, AGameClosedUnderADialogStopsItsOpener) {
  // The player closes the game from the main window while the dialog shows.
  shell().dialogFakes[11] = [this] {
    CloseAllGameDialogs(session());
    return 1;
  };
  const std::int32_t entries = session().GRL().GRLEntryNum;
  EXPECT_THROW(OpenGameDialog(session(), 11), EGameDialogAborted);
  EXPECT_EQ(shell().gameDialogsClosed, 1);
  EXPECT_GT(session().GRL().GRLEntryNum, entries) << "its closing ran all the same";
  EXPECT_FALSE(session().control.ClosingGame);
  // The next dialog is not stopped.
  HoldWhileShown(8, 1);
  EXPECT_EQ(OpenGameDialog(session(), 8), 1);
}

TEST_F(DialogManager, EachPhaseOpensItsDialog) {
  struct Case {
    TPhase phase;
    TDOWSubPhase sub;
    std::optional<int> number;
  };
  const Case cases[] = {
      {pLending, {}, 7},
      {pInitiative, {}, 8},
      {pWeather, {}, 10},
      {pChooseAction, {}, 16},
      {pLandCombatResolution, {}, 32},
      {pPartisan, {}, 34},
      {pUSEntry, {}, 5},
      {pVictory, {}, 40},
      {pDeclareWar, TDOWSubPhase::DspDOWMajor, 11},
      {pDeclareWar, TDOWSubPhase::DspDOWMinor, 12},
      {pDeclareWar, TDOWSubPhase::DspNeutralityPacts, 18},
      {pDeclareWar, TDOWSubPhase::DspReserves, 14},
      {pDeclareWar, TDOWSubPhase::DspAlignMinor, 13},
      {pDeclareWar, TDOWSubPhase::DspUSEntry, std::nullopt},
      {pProduction, {}, std::nullopt},
  };
  TPhaseObj* declarations = game().PhaseObject(pDeclareWar);
  ASSERT_NE(declarations, nullptr);
  for (const Case& c : cases) {
    game().BypassPhase(c.phase);
    declarations->SetCurrentSubPhase(TMajorCountries::mcGermany, static_cast<std::uint8_t>(c.sub));
    EXPECT_EQ(PhaseDialogNumber(session(), c.phase), c.number)
        << static_cast<int>(c.phase) << "/" << static_cast<int>(c.sub);
  }
}

TEST_F(DialogManager, APhaseChangeWaitingIsStartedWhenTheDialogCloses) {
  game().PhaseChanging = true;
  timers().SetEnabled(platform::TimerId::MainKROVTimer, false);
  HoldWhileShown(8, 1);
  OpenGameDialog(session(), 8);
  EXPECT_TRUE(timers().Enabled(platform::TimerId::MainKROVTimer));
}

}  // namespace dialog_manager_test
}  // namespace veltrana
