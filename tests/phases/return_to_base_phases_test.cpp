// The return-to-base phases: a ship of the acting side that can reach no
// base is lost with its cargo, cargo first, each with its own text, alike on
// two computers; units on sentry stay at sea when they can; a power whose
// returning units are all on sentry may press Done at once; the set of such
// powers is saved with the game; after the second phase no unit returns.

#include <gtest/gtest.h>

#include "phases/impulse_fixture.h"
#include "phases/return_to_base_phases.h"
#include "savegame/saved_game.h"
#include "support/small_world.h"
#include "world/sea_area.h"

namespace veltrana::testing {
namespace return_to_base_phases_test {

using enum TPhase;
using enum TUnitType;

// Sea area 3 has its boxes in row 60 (Allied) and 61 (Axis); box 2 of the
// Axis is (40, 61).
constexpr TSmallPoint kAxisBox2{40, 61};

// The German carrier "Graf Zeppelin" with its plane stands alone in sea area
// 3, with no port or other sea area beside it: it can return nowhere.
TEST(ReturnToBaseOnTwoComputers, AStrandedShipIsLostWithItsCargoAlikeOnBoth) {
  TwoComputers net;
  const CarrierWithPlane lost = net.SameGame([&net](Computer& c) {
    BuildImpulseGame(c, 2, &c == &net.b ? 1 : 0);
    c.session.setup.optionalRules[static_cast<std::size_t>(TOptionalRule::Pilots)] = true;
    return GermanCarrierWithItsPlaneAt(kAxisBox2);
  });
  ASSERT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
  const std::size_t aSent = net.a.transport().sent.size();
  net.OnBoth([](Computer& c) {
    TKROVGame& game = *c.session.Game();
    game.BypassPhase(pStayAtSeaD);
    game.SetPhase(pReturnToBaseA);
  });
  // The turn goes on to the production phase, where the players build;
  // the losses are looked at before it.
  net.SettleUntil([&net] {
    return net.a.session.Game()->Phase() == TPhase::pProduction &&
           net.b.session.Game()->Phase() == TPhase::pProduction;
  });
  net.OnBoth([&](Computer& c) {
    // Both are lost, cargo first (the messages' order); the game has gone on
    // past the scrapping of destroyed units, the break-down phase ending at
    // once without Divisions.
    for (const std::int32_t id : {lost.plane, lost.ship}) {
      EXPECT_FALSE(c.session.gameUnits->GetItem(id)->OnMap) << id;
    }
    const auto& shown = c.messages().Shown();
    ASSERT_GE(shown.size(), 2u);
    EXPECT_EQ(shown[0].text,
              "Ju 87C was destroyed.  There was no place to which Ju 87C, belonging to Germany, "
              "could return to base.");
    EXPECT_EQ(shown[1].text.find("Graf Zeppelin was destroyed.  There was no place to which Graf "
                                 "Zeppelin, belonging to Germany, could return to base."),
              0u);
    EXPECT_EQ(c.session.countries->Major(MC::mcGermany)->Pilots_Lost_This_Turn, 1);
  });
  // Then both play on until nothing is left to apply.
  net.Settle();
  // Each computer loses the units itself: Anna's computer sends none of it.
  for (std::size_t i = aSent; i < net.a.transport().sent.size(); ++i) {
    EXPECT_NE(net.a.transport().sent[i].rfind("56,", 0), 0u) << net.a.transport().sent[i];
    EXPECT_NE(net.a.transport().sent[i].rfind("150,", 0), 0u) << net.a.transport().sent[i];
  }
  EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
  EXPECT_EQ(net.a.session.GRL().GRLEntryNum, net.b.session.GRL().GRLEntryNum);
}

class ReturnToBasePhases : public ImpulseTest {
 protected:
  void SetUp() override {
    Build();
    // A German port on the coast of sea area 3: its ships have a base.
    GermanPortOnSeaArea(session(), kSeaArea);
  }
};

// A ship on sentry that may stay at sea stays there; its power has nothing
// to move by hand and may press Done at once. The set of such powers is
// saved with the game in these phases.
TEST_F(ReturnToBasePhases, APowerWhoseReturningUnitsAreAllOnSentryMayPressDoneAtOnce) {
  TNavalUnit* cruiser = Ship(utCruiser, fixture::Germany, kAxisBox2);
  cruiser->SetSentry(true);
  Enter(pReturnToBaseA);
  ASSERT_EQ(game().Phase(), pReturnToBaseA);
  EXPECT_TRUE(cruiser->OnMap) << "it has a base to return to";
  EXPECT_TRUE(cruiser->StayingAtSea());
  EXPECT_FALSE(cruiser->ReturningToBase());
  EXPECT_EQ(game().NeedToDecideMajorPowers, MajorSetOf(MC::mcGermany));
  EXPECT_EQ(game().RTBAllSentryMPs, MajorSetOf(MC::mcGermany));
  EXPECT_TRUE(session().view.doneEnabled);
  const std::string text = SharedSavedGameText(session());
  EXPECT_NE(text.find("\n0,-1,MCSet"), std::string::npos) << "Germany's bit";
}

// A ship that may not stay at sea loses its sentry and must be moved home:
// its power's Done waits.
TEST_F(ReturnToBasePhases, AUnitOnSentryThatCannotStayLosesItsSentry) {
  TNavalUnit* cruiser = Ship(utCruiser, fixture::Germany, kAxisBox2);
  cruiser->SetSentry(true);
  major(MC::mcGermany)->SetAllRelations(TRelations::crNeutral);
  major(MC::mcGermany)->SetRelations(major(MC::mcGermany)->ID, TRelations::crForcePool);
  Enter(pReturnToBaseA);
  EXPECT_FALSE(cruiser->Sentry());
  EXPECT_EQ(game().RTBAllSentryMPs, 0);
  EXPECT_FALSE(session().view.doneEnabled);
}

// After the second phase no unit of the game returns to base.
TEST_F(ReturnToBasePhases, AfterTheSecondPhaseNoUnitReturnsToBase) {
  TNavalUnit* cruiser = Ship(utCruiser, fixture::Germany, kAxisBox2);
  cruiser->SetReturningToBase(true);
  ASSERT_TRUE(cruiser->ReturningToBase());
  Enter(pReturnToBaseD);
  EXPECT_FALSE(cruiser->ReturningToBase());
  EXPECT_EQ(game().PendingPhase, pUseOil);
}

}  // namespace return_to_base_phases_test
}  // namespace veltrana::testing
