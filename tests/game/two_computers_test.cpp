// Two computers of one online game. Computer a starts a game of "Global War"
// and later sets the next phase; computer b applies a's lines one per control
// step. End state: both in the same phase of the same scenario with the same
// counters, so their digests agree.

#include "support/two_computers.h"

#include <gtest/gtest.h>

#include "game/krov_game.h"
#include "recordlog/grl_builder.h"
#include "recordlog/records_setup.h"

namespace veltrana {
namespace {

using testing::TwoComputers;

TEST(TwoComputers, AGameStartedOnOneComputerIsBuiltOnTheOtherAlike) {
  TwoComputers net;
  net.GoOnline();
  net.a.session.setup.scenario = TScenarioType::scGlobalWar;
  net.a.session.setup.currentScenario = ScenarioTable()[10];
  net.a.session.setup.optionalRules[7] = true;
  net.a.session.GRL().RandomNum = 1234567;
  net.a.shell().openingChoices.push_back({3, ""});
  net.a.shell().startFormAnswers.push_back(true);
  net.b.session.control.NoGameActive = false;  // b joined the game in the forum

  TwoComputers::Step(net.a);
  ASSERT_NE(net.a.session.Game(), nullptr);
  // Record 9, then 1, the 81 rules and 2.
  EXPECT_EQ(net.a.transport().sent.size(), 84u);
  EXPECT_EQ(TwoComputers::Waiting(net.b), 84);
  EXPECT_NE(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));

  TwoComputers::Step(net.b);
  EXPECT_EQ(TwoComputers::Waiting(net.b), 83);  // one entry per step
  while (TwoComputers::Waiting(net.b) > 0) TwoComputers::Step(net.b);
  ASSERT_NE(net.b.session.Game(), nullptr);
  EXPECT_EQ(net.b.session.setup.scenario, TScenarioType::scGlobalWar);
  EXPECT_TRUE(net.b.session.setup.optionalRules[7]);
  EXPECT_EQ(net.b.session.GRL().RandomNum, 1234567);
  EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));

  {
    SessionScope scope(net.a.session);
    net.a.session.Game()->SetPendingPhase(TPhase::pReinforcement);
  }
  EXPECT_NE(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
  // b applies the record and enters the phase in one step; a enters it in its next.
  TwoComputers::Step(net.b);
  TwoComputers::Step(net.a);
  EXPECT_EQ(net.a.session.Game()->Phase(), TPhase::pReinforcement);
  EXPECT_EQ(net.b.session.Game()->Phase(), TPhase::pReinforcement);
  EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
}

TEST(TwoComputers, AWaitOnOneComputerRunsTheOthersControlStep) {
  TwoComputers net;
  net.GoOnline();
  for (testing::Computer* c : {&net.a, &net.b}) {
    SessionScope scope(c->session);
    c->session.control.NoGameActive = false;
    c->session.CreateGame();
  }
  {
    SessionScope scope(net.b.session);
    ++net.b.session.GRL().GRLEntryNum;
    TRL_SkpR skip = NewGRLRecord<TRL_SkpR>(net.b.session);
    skip.MajPow = 8;
    RecordAndApply(net.b.session, skip, false);
  }
  // a waits until b's record has reached it and been applied there.
  SessionScope scope(net.a.session);
  while (!InMajorSet(net.a.session.Game()->NeedToDecideMajorPowers, TMajorCountries::mcUSSR)) {
    TwoComputers::Step(net.a);
    if (TwoComputers::Waiting(net.a) == 0) break;
  }
  EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
  // Nothing waits on either side now: a further wait can never end.
  EXPECT_THROW(net.a.session.Events().ProcessMessages(true), platform::DeadlockError);
}

}  // namespace
}  // namespace veltrana
