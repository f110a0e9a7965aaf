// Two computers of one online game. Computer a starts a game of "Global War"
// and later sets the next phase; computer b applies a's lines one per control
// step. End state: both in the same phase of the same scenario with the same
// counters, so their digests agree.

#include "support/two_computers.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "countries/major_country.h"
#include "game/deciders.h"
#include "game/krov_game.h"
#include "phases/initiative_phase.h"
#include "recordlog/grl_builder.h"
#include "recordlog/records_setup.h"
#include "support/done_ended_phase.h"
#include "support/game_fixture.h"
#include "support/test_paths.h"

namespace veltrana {
namespace {

using testing::TwoComputers;

// Both computers create the game from the shipped data.
void UseShippedData(TwoComputers& net) {
  for (testing::Computer* c : {&net.a, &net.b}) {
    c->scripted.program().programFolder = std::string(VELTRANA_DATA) + "/..";
  }
}

TEST(TwoComputers, AGameStartedOnOneComputerIsBuiltOnTheOtherAlike) {
  TwoComputers net;
  UseShippedData(net);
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
    net.a.session.Game()->SetPendingPhase(TPhase::pLending);
  }
  EXPECT_NE(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
  // b applies the record and enters the phase in one step; a enters it in its next.
  TwoComputers::Step(net.b);
  TwoComputers::Step(net.a);
  EXPECT_EQ(net.a.session.Game()->Phase(), TPhase::pLending);
  EXPECT_EQ(net.b.session.Game()->Phase(), TPhase::pLending);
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
    TRL_SkpR skip;
    skip.By = net.b.session.GRL().GRLBy;
    skip.MajPow = 8;
    MakeGRLRecord(net.b.session, skip, TGRLTransaction::Same, false);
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

// The players of an online game as they stand after the forum: every
// computer knows them, only the originator knows their major powers yet.
void JoinPlayers(testing::Computer& computer, std::int32_t localPlayer, bool withPowers) {
  SessionScope scope(computer.session);
  Session& s = computer.session;
  LoadSessionCountries(s, testing::GameCountryFixtureFolder());
  s.setup.legalCountries.set();
  CreatePlayerTable(s);
  auto* anna = new TPlayer("Anna", false, false);
  anna->FID = 1;
  auto* ben = new TPlayer("Ben", false, false);
  ben->FID = 2;
  if (withPowers) {
    anna->FCountrySet = testing::kAnnasPowers;
    ben->FCountrySet = testing::kBensPowers;
  }
  s.players->Add(anna);
  s.players->Add(ben);
  s.view.localPlayerIndex = localPlayer;
}

// Header fields of a sent line: kind, entry and transaction number.
std::array<int, 3> Header(const std::string& line) {
  std::array<int, 3> fields{};
  std::size_t start = 0;
  for (int& field : fields) {
    const std::size_t comma = line.find(',', start);
    field = std::stoi(line.substr(start, comma - start));
    start = comma + 1;
  }
  return fields;
}

// Anna starts an Internet game of "Global War" on computer a; Ben's computer
// b creates its game when record 2 arrives. Both enter a phase that waits for
// nothing but its deciders' Done (in the lending phase's place, its object
// replaced on both computers), every player's first power decides,
// and each computer gives its Done.
// End: Ben's computer, the master, sets the next phase; both stand in it with
// the same state.
TEST(TwoComputers, ANewOnlineGameOpensAndBothDonesEndThePhaseAlike) {
  TwoComputers net;
  UseShippedData(net);
  net.GoOnline();
  JoinPlayers(net.a, 0, true);
  JoinPlayers(net.b, 1, false);
  net.a.session.setup.scenario = TScenarioType::scGlobalWar;
  net.a.session.GRL().RandomNum = 424242;
  net.a.shell().openingChoices.push_back({3, ""});
  net.a.shell().startFormAnswers.push_back(true);
  net.b.session.control.NoGameActive = false;

  TwoComputers::Step(net.a);
  ASSERT_NE(net.a.session.Game(), nullptr);
  // Record 9, then the opening records: 1, the 81 rules, 550 per player, 2.
  const std::vector<std::string>& sent = net.a.transport().sent;
  ASSERT_EQ(sent.size(), 86u);
  EXPECT_EQ(Header(sent[1]), (std::array<int, 3>{1, 1, 1}));
  // Record 1: the mode, the game's number, the day and time, the first player.
  EXPECT_EQ(sent[1], "1,1,1,2,424242,|3/14/2024|,|13:05:09|,|Anna|");
  EXPECT_EQ(Header(sent[2]), (std::array<int, 3>{3, 2, 2}));
  EXPECT_EQ(Header(sent[82]), (std::array<int, 3>{3, 82, 2}));
  EXPECT_EQ(Header(sent[83]), (std::array<int, 3>{550, 83, 3}));
  EXPECT_EQ(Header(sent[84]), (std::array<int, 3>{550, 84, 3}));
  EXPECT_EQ(Header(sent[85]), (std::array<int, 3>{2, 85, 4}));
  EXPECT_EQ(sent[84], "550,84,3,0,0,0,0,0,-1,-1,-1,-1,-1,1");

  while (TwoComputers::Waiting(net.b) > 0) {
    EXPECT_EQ(net.b.session.Game(), nullptr);
    TwoComputers::Step(net.b);
  }
  ASSERT_NE(net.b.session.Game(), nullptr);
  EXPECT_EQ(net.b.session.players->GetItem(1)->CountrySet(), testing::kBensPowers);
  EXPECT_TRUE(net.b.session.players->GetItem(1)->TeamLeader());
  EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));

  for (testing::Computer* c : {&net.a, &net.b}) {
    c->session.Game()->ReplacePhaseObject(TPhase::pLending,
                                          std::make_unique<testing::TPhaseEndedByDone>(TPhase::pLending));
  }
  // Ben's computer is the master: it sets the waiting phase.
  {
    SessionScope scope(net.b.session);
    ASSERT_TRUE(IsMasterComputer(net.b.session));
    net.b.session.Game()->SetPendingPhase(TPhase::pLending);
  }
  TwoComputers::Step(net.b);
  TwoComputers::Step(net.a);
  for (testing::Computer* c : {&net.a, &net.b}) {
    SessionScope scope(c->session);
    ASSERT_EQ(c->session.Game()->Phase(), TPhase::pLending);
    AllMajorPowersDecide(c->session);
  }
  EXPECT_TRUE(net.a.session.Game()->LocalDeciding);
  EXPECT_TRUE(net.b.session.Game()->LocalDeciding);

  {
    SessionScope scope(net.a.session);
    MajorPowerDone(net.a.session);
    EXPECT_FALSE(net.a.session.Game()->LocalDeciding);
  }
  // Germany done there (after Anna's automatic save): b waits for nobody
  // but itself.
  while (TwoComputers::Waiting(net.b) > 0) TwoComputers::Step(net.b);
  {
    SessionScope scope(net.b.session);
    MajorPowerDone(net.b.session);
  }
  while (TwoComputers::Waiting(net.a) > 0) TwoComputers::Step(net.a);
  TwoComputers::Step(net.b);
  while (TwoComputers::Waiting(net.b) > 0) TwoComputers::Step(net.b);
  for (testing::Computer* c : {&net.a, &net.b}) {
    EXPECT_EQ(c->session.Game()->Phase(), TPhase::pInitiative);
    // The scenario names who moves first: both leaders see the initiative.
    const TMajorCountry* axis = SideLeader(c->session, TSides::sdAxis);
    const TMajorCountry* allied = SideLeader(c->session, TSides::sdAllied);
    ASSERT_TRUE(axis != nullptr && allied != nullptr);
    EXPECT_EQ(InitiativePhase(c->session)->MPsViewingForm,
              MajorSetOf(axis->Value) | MajorSetOf(allied->Value));
  }
  EXPECT_EQ(StateDigest(net.a.session, TDigestScope::SharedByComputers),
            StateDigest(net.b.session, TDigestScope::SharedByComputers));
}

}  // namespace
}  // namespace veltrana
