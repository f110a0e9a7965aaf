// Two computers of one online game. Computer a starts a game of "Global War"
// and later sets the next phase; computer b applies a's lines one per control
// step. End state: both in the same phase of the same scenario with the same
// counters, so their digests agree.

#include "support/two_computers.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>
#include <vector>
#include <memory>

#include "countries/major_country.h"
#include "game/deciders.h"
#include "game/krov_game.h"
#include "phases/initiative_phase.h"
#include "recordlog/grl_builder.h"
#include "recordlog/records_setup.h"
#include "support/done_ended_phase.h"
#include "setup/new_game_fixture.h"
#include "support/game_fixture.h"
#include "support/restore_text.h"
#include "support/temp_folder.h"
#include "support/test_paths.h"
#include "support/shared_game_text.h"
#include "support/text_difference.h"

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
  // The originator, which applies none of its opening records, is online.
  EXPECT_TRUE(net.a.session.GRL().OnlineGame);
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
  EXPECT_TRUE(net.b.session.GRL().OnlineGame);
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
  // What each computer sent and wrote before the phase ends.
  const std::size_t sentBefore[2] = {net.a.transport().sent.size(), net.b.transport().sent.size()};
  const std::map<std::string, std::string> filesBefore[2] = {net.a.scripted.files().files,
                                                             net.b.scripted.files().files};

  {
    SessionScope scope(net.a.session);
    MajorPowerDone(net.a.session);
    EXPECT_FALSE(net.a.session.Game()->LocalDeciding);
  }
  // Germany done there (Anna's computer, not the master, saves nothing of
  // its own): b waits for nobody but itself.
  while (TwoComputers::Waiting(net.b) > 0) TwoComputers::Step(net.b);
  {
    SessionScope scope(net.b.session);
    MajorPowerDone(net.b.session);
  }
  while (TwoComputers::Waiting(net.a) > 0) TwoComputers::Step(net.a);
  TwoComputers::Step(net.b);
  while (TwoComputers::Waiting(net.b) > 0) TwoComputers::Step(net.b);
  // Each applies what the other sent (the master's automatic save at the
  // initiative) and takes the phase change its records left pending.
  net.Settle();
  for (int i = 0; i < 10 && (TwoComputers::ChangePending(net.a) || TwoComputers::ChangePending(net.b)); ++i) {
    if (TwoComputers::ChangePending(net.b)) TwoComputers::Step(net.b);
    if (TwoComputers::ChangePending(net.a)) TwoComputers::Step(net.a);
    net.Settle();
  }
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
            StateDigest(net.b.session, TDigestScope::SharedByComputers))
      << testing::FirstPartingPart(net.a, net.b)
      << testing::FirstDifference(testing::SharedTextOf(net.a), testing::SharedTextOf(net.b), "a", "b");

  // The automatic save at the initiative is one record 119, the master's;
  // each computer writes its file as it applies it.
  std::size_t saves[2] = {0, 0};
  for (int i = 0; i < 2; ++i) {
    const std::vector<std::string>& lines = (i == 0 ? net.a : net.b).transport().sent;
    for (std::size_t l = sentBefore[i]; l < lines.size(); ++l) saves[i] += Header(lines[l])[0] == 119;
  }
  EXPECT_EQ(saves[0], 0u) << "Anna's computer is not the master";
  EXPECT_EQ(saves[1], 1u);
  // The two files hold the same game: what differs is each computer's own
  // view of it (its local power, deciders, tray and windows), so each file
  // is restored on a computer of its own and their shared texts compared.
  const auto autoSaveOf = [](testing::Computer& c, const std::map<std::string, std::string>& before) {
    std::string text;
    for (const auto& [name, bytes] : c.scripted.files().files) {
      const auto was = before.find(name);
      if (name.find("/AutoSave/") != std::string::npos && name.find("Initiative") != std::string::npos &&
          (was == before.end() || was->second != bytes)) {
        text = bytes;
      }
    }
    return text;
  };
  const std::string fileA = autoSaveOf(net.a, filesBefore[0]);
  const std::string fileB = autoSaveOf(net.b, filesBefore[1]);
  ASSERT_FALSE(fileA.empty());
  ASSERT_FALSE(fileB.empty());
  testing::ShippedProgramFolder shipped;
  testing::TempFolder folder;
  testing::Computer fromA;
  testing::Computer fromB;
  ASSERT_TRUE(testing::RestoreSavedText(fromA, shipped, folder, "a.GAM", fileA));
  ASSERT_TRUE(testing::RestoreSavedText(fromB, shipped, folder, "b.GAM", fileB));
  const std::string sharedA = testing::SharedTextOf(fromA);
  const std::string sharedB = testing::SharedTextOf(fromB);
  EXPECT_TRUE(sharedA == sharedB) << testing::FirstDifference(sharedA, sharedB, "a", "b");
}

}  // namespace
}  // namespace veltrana
