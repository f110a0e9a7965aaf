// Units joining and leaving a land attack on two computers: each applies the
// joins as the effect of a received attack does, the master computer alone
// gives the land attack back, and both end with the same combats.

#include <gtest/gtest.h>

#include <vector>
#include <string>

#include "land_combat_two_computers.h"
#include "recordlog/grl_builder.h"
#include "recordlog/grl_state.h"
#include "savegame/land_combat_section.h"
#include "savegame/saved_game_writer.h"
#include "support/two_computers.h"

namespace veltrana {
namespace {

using namespace testing;
using MC = TMajorCountries;

class LandCombatOnTwoComputers : public ::testing::Test {
 protected:
  void SetUp() override {
    BuildCombatGameOnline(net);
    net.OnBoth([&](Computer&) {
      ids.clear();
      PlaceLandUnit(fixture::USSR, kTarget, 3);
      for (THexsideRange h : {0, 1, 1}) {
        ids.push_back(PlaceLandUnit(fixture::Germany, Across(h), 4)->ID);
      }
    });
    ASSERT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
  }

  static TLandUnit& Unit(Computer& c, std::int32_t id) {
    return *dynamic_cast<TLandUnit*>(c.session.gameUnits->GetItem(id));
  }

  static std::string Combats(Computer& c) {
    TSavedGameWriter w;
    WriteLandCombatSection(c.session, w);
    return w.Take();
  }

  TwoComputers net;
  std::vector<std::int32_t> ids;
};

TEST_F(LandCombatOnTwoComputers, JoiningAndLeavingEndAlikeOnBoth) {
  // The joins, as a received attack's effect makes them on every computer:
  // nothing of them travels.
  net.OnBoth([&](Computer& c) {
    const TSendGRLScope quiet(c.session, false);
    for (std::int32_t id : ids) c.session.landCombats->AddLAUnit(c.session, Unit(c, id), kTarget);
  });
  EXPECT_TRUE(net.a.transport().sent.empty());
  EXPECT_TRUE(net.b.transport().sent.empty());
  EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
  EXPECT_EQ(Combats(net.a), Combats(net.b));
  net.OnBoth([&](Computer& c) {
    const TLandCombatHex& combat = *c.session.landCombats->FindCombat(kTarget);
    EXPECT_DOUBLE_EQ(combat.Attacker, 12);
    EXPECT_EQ(c.session.countries->Major(MC::mcGermany)->CurrLimits().LandAttacks, 2);
  });

  // Every attacker leaves, on Anna's computer as the effect of a received
  // line; the master computer (the Allied team leader's) gives the land
  // attack back and its record reaches the other computer.
  for (Computer* c : {&net.b, &net.a}) {
    SessionScope scope(c->session);
    const TSendGRLScope sending(c->session, true);
    c->session.GRL().ReceivedGRLDepth = c == &net.a ? 1 : 0;
    for (std::int32_t id : ids) {
      TSmallPoint dLoc;
      bool deleted = false;
      c->session.landCombats->DeleteAttackingUnit(c->session, Unit(*c, id), dLoc, deleted);
      EXPECT_EQ(deleted, id == ids.back());
    }
    c->session.GRL().ReceivedGRLDepth = 0;
  }
  EXPECT_TRUE(net.a.transport().sent.empty());
  net.Settle();
  net.OnBoth([&](Computer& c) {
    EXPECT_EQ(c.session.landCombats->Count(), 0);
    EXPECT_EQ(c.session.countries->Major(MC::mcGermany)->CurrLimits().LandAttacks, 3);
  });
  // The numbering of the entries differs here, for no 562 of its own
  // travels: the combats and the limits are what must agree.
  EXPECT_EQ(Combats(net.a), Combats(net.b));
}

}  // namespace
}  // namespace veltrana
