// One land combat resolved on two computers: the master computer (the
// Allied team leader's) makes the fractional odds roll, the odds used, the
// die roll and the result; the other applies what arrives. Both end with
// the same game, the result included, each having counted the invading
// attackers itself. A result that arrives while no combat is resolved is
// refused on both.

#include <gtest/gtest.h>

#include <vector>
#include "game/dice.h"

#include "combat/land_combat_result.h"
#include "game/options.h"
#include "land_combat_two_computers.h"
#include "recordlog/grl_builder.h"
#include "recordlog/grl_state.h"
#include "recordlog/records_land_combat.h"
#include "support/two_computers.h"

namespace veltrana {
namespace {

using namespace testing;

class LandCombatResultOnTwoComputers : public ::testing::Test {
 protected:
  void SetUp() override {
    BuildCombatGameOnline(net);
    net.OnBoth([](Computer&) { SetOption(TOptionalRule::FractionalOdds, true); });
    // The combat as the records of its declaration leave it on every
    // computer: three attackers, one of them landed from the sea.
    net.OnBoth([&](Computer& c) {
      const TSendGRLScope quiet(c.session, false);
      PlaceLandUnit(fixture::USSR, kTarget, 3);
      PlaceLandUnit(fixture::USSR, kTarget, 2);
      for (THexsideRange h : {0, 1, 2}) {
        TLandUnit* u = PlaceLandUnit(fixture::Germany, Across(h), 4);
        if (h == 2) u->SetInvading(true);
        c.session.landCombats->AddLAUnit(c.session, *u, kTarget);
      }
      TKROVGame& game = *c.session.Game();
      game.BypassPhase(TPhase::pLandCombatResolution);
      game.CurrCombatID = 0;
    });
    net.Settle();
    ASSERT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
  }

  static TKROVGame& Game(Computer& c) { return *c.session.Game(); }

  // Seeds of the master's dice: with the first the attackers lose nothing;
  // with the second the German attacker's computer destroys a unit in the
  // loss step while the master makes its own records of that step.
  static constexpr std::uint64_t kSeedWithoutAttackerLoss = 1;
  static constexpr std::uint64_t kSeedWithAttackerLoss = 43;

  TwoComputers net;
};

TEST_F(LandCombatResultOnTwoComputers, TheMastersRecordsResolveTheCombatAlikeOnBoth) {
  const std::int32_t sentBefore = static_cast<std::int32_t>(net.b.transport().sent.size());
  {
    SessionScope scope(net.b.session);
    // The master's dice are seeded so that the run is the same every time.
    net.b.session.Dice() = TRandom(kSeedWithoutAttackerLoss);
    ResolveCurrentLandCombat(net.b.session);
  }
  // 548 is a die rolled, 12 the master's move to the next subphase.
  std::vector<std::string> kinds;
  for (std::size_t i = static_cast<std::size_t>(sentBefore); i < net.b.transport().sent.size();
       ++i) {
    const std::string& line = net.b.transport().sent[i];
    kinds.push_back(line.substr(0, line.find(',')));
  }
  EXPECT_EQ(kinds, (std::vector<std::string>{"548", "322", "330", "548", "333", "331", "12"}));
  EXPECT_TRUE(net.a.transport().sent.empty());
  net.Settle();
  // Both take the next subphase the master set.
  TwoComputers::Step(net.a);
  TwoComputers::Step(net.b);
  net.Settle();

  EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
  net.OnBoth([&](Computer& c) {
    const TKROVGame& game = Game(c);
    EXPECT_EQ(game.CombatResult.LUnitsInvading, 1);
    EXPECT_TRUE(game.LandCombat.FracRolled);
    EXPECT_TRUE(game.LandCombat.ResultShown);
    EXPECT_FALSE(game.LandCombat.ResultMessage.empty());
  });
  EXPECT_EQ(Game(net.a).CombatResult, Game(net.b).CombatResult);
  EXPECT_EQ(Game(net.a).LandCombat.ResultMessage, Game(net.b).LandCombat.ResultMessage);
}

// Both computers make records in the loss step: the attacker's computer its
// destruction, sent, and each computer the records of the step it keeps. The
// master takes its own move to that step before the destruction that was
// made in it, so both number every record alike.
TEST_F(LandCombatResultOnTwoComputers, AnAttackerLossLeavesTheEntryNumbersAlike) {
  {
    SessionScope scope(net.b.session);
    net.b.session.Dice() = TRandom(kSeedWithAttackerLoss);
    ResolveCurrentLandCombat(net.b.session);
  }
  net.Settle();
  TwoComputers::Step(net.a);
  TwoComputers::Step(net.b);
  net.Settle();
  EXPECT_EQ(net.a.session.GRL().GRLEntryNum, net.b.session.GRL().GRLEntryNum);
  EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
}

TEST_F(LandCombatResultOnTwoComputers, AResultWhileNoCombatIsResolvedIsRefusedOnBoth) {
  net.OnBoth([](Computer& c) { Game(c).CurrCombatID = -1; });
  {
    SessionScope scope(net.b.session);
    TRL_LCSR result;
    result.LUnitsA = 2;
    result.LUnitsD = 1;
    MakeGRLRecord(net.b.session, result, TGRLTransaction::New, true);
  }
  net.Settle();
  EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
  net.OnBoth([](Computer& c) {
    EXPECT_EQ(Game(c).CombatResult, TLandCombatResult{});
    EXPECT_TRUE(c.trace().Has("no land combat is resolved"));
  });
}

}  // namespace
}  // namespace veltrana
