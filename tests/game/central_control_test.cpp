// The control step: one pending phase entered per step (Initialize, then
// Process once), one received entry per step, nothing applied while a stack
// moves, the opening state machine, and a failing record that must not stop
// the step for good.

#include "game/central_control.h"

#include <gtest/gtest.h>

#include "game/krov_game.h"
#include "recordlog/grl_applier.h"
#include "recordlog/grl_kind.h"
#include "recordlog/grl_state.h"
#include "support/session_fixture.h"
#include "support/test_paths.h"
#include "savegame/restore_window.h"
#include "ui/query_save_game.h"

namespace veltrana {
namespace {

struct CallLog {
  std::vector<std::string> calls;
};

class RecordingPhase : public TPhaseObj {
 public:
  RecordingPhase(TPhase phase, CallLog& log) : TPhaseObj(phase), log_(log) {}
  void Initialize() override { log_.calls.push_back("Initialize"); }
  void Process() override { log_.calls.push_back("Process"); }

 private:
  CallLog& log_;
};

class ControlStep : public testing::SessionTest {
 protected:
  TKROVGame& StartGame() {
    // A scenario that has a lending phase.
    session().setup.scenario = TScenarioType::scGlobalWar;
    session().control.NoGameActive = false;
    TKROVGame& game = session().CreateGame();
    game.ReplacePhaseObject(TPhase::pLending,
                            std::make_unique<RecordingPhase>(TPhase::pLending, log));
    game.ReplacePhaseObject(TPhase::pReinforcement,
                            std::make_unique<RecordingPhase>(TPhase::pReinforcement, log));
    return game;
  }
  void Online() {
    TGRLState& grl = session().GRL();
    grl.NetPlayActive = true;
    grl.ProcessingGRLsOK = true;
  }
  CallLog log;
};

TEST_F(ControlStep, OneStepEntersAPendingPhaseThenProcessesIt) {
  TKROVGame& game = StartGame();
  game.BypassPhase(TPhase::pReinforcement);
  game.SetPendingPhase(TPhase::pLending);
  EXPECT_TRUE(log.calls.empty());
  CentralControl(session());
  EXPECT_EQ(game.Phase(), TPhase::pLending);
  EXPECT_FALSE(game.PhaseChanging);
  EXPECT_EQ(log.calls, (std::vector<std::string>{"Initialize", "Process"}));
  EXPECT_FALSE(session().control.ControlStepBusy);
  EXPECT_FALSE(timers().Enabled(platform::TimerId::MainKROVTimer));  // the phase rests
}

TEST_F(ControlStep, TwoReceivedEntriesNeedTwoSteps) {
  TKROVGame& game = StartGame();
  Online();
  ASSERT_TRUE(ReceiveGRLLine(session(), "12,5,0,0,1,0,2,0,0"));
  ASSERT_TRUE(ReceiveGRLLine(session(), "16,6,0,0,4"));
  CentralControl(session());
  EXPECT_EQ(session().GRL().LastGRLApplied, 0);
  EXPECT_EQ(game.Phase(), TPhase::pReinforcement);  // entered in the same step
  EXPECT_EQ(game.NeedToDecideMajorPowers, 0);
  CentralControl(session());
  EXPECT_EQ(session().GRL().LastGRLApplied, 1);
  EXPECT_EQ(game.NeedToDecideMajorPowers, MajorSetOf(TMajorCountries::mcChina));
}

TEST_F(ControlStep, NothingIsAppliedWhileAStackMoves) {
  TKROVGame& game = StartGame();
  Online();
  game.BypassPhase(TPhase::pReinforcement);
  game.SetPendingPhase(TPhase::pLending);
  ASSERT_TRUE(ReceiveGRLLine(session(), "16,6,0,0,4"));
  session().control.StackMoving = true;
  CentralControl(session());
  EXPECT_TRUE(game.PhaseChanging);
  EXPECT_EQ(game.NeedToDecideMajorPowers, 0);
  EXPECT_TRUE(log.calls.empty());
  EXPECT_EQ(session().GRL().DecisionGRLs.size(), 1u);  // moved along all the same
  EXPECT_FALSE(session().control.ControlStepBusy);

  session().control.StackMoving = false;
  CentralControl(session());
  // This computer's own phase change goes first; the line in the next step.
  EXPECT_EQ(game.Phase(), TPhase::pLending);
  EXPECT_EQ(game.NeedToDecideMajorPowers, 0);
  CentralControl(session());
  EXPECT_EQ(game.NeedToDecideMajorPowers, MajorSetOf(TMajorCountries::mcChina));
}

// A naval combat step made ready before the control step began (by this
// computer's own record or a click) is taken before the next received line,
// as a computer that receives that record takes it in the step that applies
// it; the line follows in the same step. Elsewhere, and with no step ready,
// the line comes first.
TEST_F(ControlStep, AReadyNavalCombatStepGoesBeforeTheNextReceivedLine) {
  struct TCase {
    const char* Name;
    TPhase Phase;
    bool Ready;
    std::vector<std::string> Calls;  // each Process with the lines applied by then
  };
  const TCase cases[] = {
      {"a ready step in a naval combat phase", TPhase::pNavalCombatA, true, {"Process 0", "Process 1"}},
      {"in the other naval combat phase", TPhase::pNavalCombatD, true, {"Process 0", "Process 1"}},
      {"no step ready", TPhase::pNavalCombatA, false, {"Process 1"}},
      {"a stale flag outside the naval combats", TPhase::pNavalMovement, true, {"Process 1"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    struct Noting : TPhaseObj {
      Noting(TPhase P, Session& S, std::vector<std::string>& Calls) : TPhaseObj(P), s(S), calls(Calls) {}
      void Process() override { calls.push_back("Process " + std::to_string(s.GRL().LastGRLApplied + 1)); }
      Session& s;
      std::vector<std::string>& calls;
    };
    std::vector<std::string> calls;
    testing::Computer computer;
    Session& s = computer.session;
    SessionScope scope(s);
    s.control.NoGameActive = false;
    TKROVGame& game = s.CreateGame();
    s.GRL().NetPlayActive = true;
    s.GRL().ProcessingGRLsOK = true;
    game.BypassPhase(c.Phase);
    auto phase = std::make_unique<Noting>(c.Phase, s, calls);
    phase->Initialized = true;
    game.ReplacePhaseObject(c.Phase, std::move(phase));
    game.NavalCombatStepReady = c.Ready;
    ASSERT_TRUE(ReceiveGRLLine(s, "16,6,0,0,4"));
    CentralControl(s);
    EXPECT_EQ(calls, c.Calls);
    EXPECT_EQ(s.GRL().LastGRLApplied, 0) << "the line is applied in the same step";
    EXPECT_FALSE(s.control.ControlStepBusy);
  }
}

TEST_F(ControlStep, AStepDuringARestoreDoesNothing) {
  TKROVGame& game = StartGame();
  game.SetPendingPhase(TPhase::pLending);
  session().control.RestoringGame = true;
  CentralControl(session());
  EXPECT_TRUE(game.PhaseChanging);
  EXPECT_FALSE(timers().Enabled(platform::TimerId::MainKROVTimer));
}

TEST_F(ControlStep, AFailingRecordDoesNotStopTheStepForGood) {
  // A received record whose effect refuses it, then a phase that throws.
  StartGame();
  Online();
  ASSERT_TRUE(ReceiveGRLLine(session(), "12,5,0,0,77,0,2,0,0"));  // no such phase
  ASSERT_TRUE(ReceiveGRLLine(session(), "16,6,0,0,4"));
  struct Throwing : TPhaseObj {
    using TPhaseObj::TPhaseObj;
    void Process() override { throw std::runtime_error("broken phase"); }
  };
  session().Game()->BypassPhase(TPhase::pLending);
  session().Game()->ReplacePhaseObject(TPhase::pLending,
                                       std::make_unique<Throwing>(TPhase::pLending));
  EXPECT_THROW(CentralControl(session()), std::runtime_error);
  EXPECT_FALSE(session().control.ControlStepBusy);
  EXPECT_FALSE(session().GRL().ExecutingUseGRL);
  EXPECT_TRUE(trace().Has("phase change out of range"));

  session().Game()->ReplacePhaseObject(TPhase::pLending,
                                       std::make_unique<RecordingPhase>(TPhase::pLending, log));
  CentralControl(session());
  EXPECT_EQ(session().Game()->NeedToDecideMajorPowers, MajorSetOf(TMajorCountries::mcChina));
}

// A game reviewed before leaves no review behind: the new game's records
// travel.
TEST_F(ControlStep, TheOpeningScreenStartsANewGame) {
  program().programFolder = std::string(VELTRANA_DATA) + "/..";
  session().control.ReviewingGame = true;
  shell().openingChoices.push_back({3, ""});
  shell().startFormAnswers.push_back(true);
  CentralControl(session());
  ASSERT_NE(session().Game(), nullptr);
  EXPECT_FALSE(session().control.ReviewingGame);
  EXPECT_FALSE(session().control.NoGameActive);
  EXPECT_EQ(session().control.GameStartCount, 1);
  EXPECT_EQ(session().Game()->Phase(), TPhase::pSetup);
  EXPECT_TRUE(shell().mainWindowShown);
  // Records 9, 1 (which keeps its number), 81 times 3 and 2, then the
  // creation's own: 17, 18 and 432 for Germany and the USSR, and what the
  // political set-up records after them.
  EXPECT_GT(session().GRL().GRLEntryNum, 87);
}

TEST_F(ControlStep, TheOpeningScreenComesBackAfterACancelAndQuits) {
  shell().openingChoices.push_back({3, ""});
  shell().startFormAnswers.push_back(false);
  shell().openingChoices.push_back({5, ""});
  CentralControl(session());
  EXPECT_EQ(shell().openingScreens, 2);
  EXPECT_TRUE(shell().mainWindowClosed);
  EXPECT_EQ(session().Game(), nullptr);
}

TEST_F(ControlStep, AfterThreeGamesTheCapMessageShows) {
  session().control.GameStartCount = 3;
  shell().openingChoices.push_back({3, ""});
  CentralControl(session());
  ASSERT_EQ(messages().Shown().size(), 1u);
  EXPECT_EQ(messages().Shown()[0].text,
            "You need to exit Veltrana and restart the program to restore or start a new game.");
  EXPECT_EQ(session().control.OpeningState, 0);
  EXPECT_TRUE(session().control.NoGameActive);
  EXPECT_TRUE(timers().Enabled(platform::TimerId::MainKROVTimer));
}

// Past the cap the new game or the restore is refused while the game in
// hand is still there: it is neither closed nor offered for saving.
TEST_F(ControlStep, AtTheCapTheGameInHandStays) {
  for (const bool restore : {false, true}) {
    SCOPED_TRACE(restore ? "restore" : "new game");
    if (session().Game() == nullptr) StartGame();
    messages().ClearShown();
    session().control.GameStartCount = 3;
    session().view.saveCommandEnabled = true;
    if (restore) {
      ARestoreGameExecute(session());
    } else {
      EXPECT_FALSE(LeaveGameFor(session(), TLeaveFor::NewGame));
    }
    ASSERT_EQ(messages().Shown().size(), 1u);
    EXPECT_EQ(messages().Shown()[0].id, "game.start_cap");
    EXPECT_NE(session().Game(), nullptr);
    EXPECT_FALSE(session().control.NoGameActive);
    EXPECT_EQ(session().control.OpeningState, 0);
  }
  // Below the cap the game is left as before.
  session().control.GameStartCount = 2;
  EXPECT_TRUE(QuerySaveGame(session(), true));
  EXPECT_EQ(session().Game(), nullptr);
}

TEST_F(ControlStep, AFailedRestoreReturnsToTheOpeningScreen) {
  shell().openingChoices.push_back({2, "/nowhere/game.GAM"});
  CentralControl(session());
  EXPECT_EQ(session().Game(), nullptr);
  EXPECT_TRUE(session().control.NoGameActive);
  EXPECT_EQ(shell().openingScreens, 2);  // then quit, the script being empty
}

}  // namespace
}  // namespace veltrana
