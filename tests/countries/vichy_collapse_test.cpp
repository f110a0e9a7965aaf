// The collapse of Vichy France: who takes an occupied colony, what goes
// back to France without a collapser, and France coming back with a new
// home to align the minors Vichy France held; on two computers, Vichy
// France's ships and convoys at sea passing to France in the Allied box,
// made on the master alone and released on the other by 464.

#include <gtest/gtest.h>

#include <string>

#include "../countries/country_fixture.h"
#include "countries/vichy_collapse.h"
#include "phases/impulse_fixture.h"
#include "support/logged_lines.h"
#include "support/shared_game_text.h"
#include "support/two_computers.h"
#include "units/map_stack.h"
#include "vichy_world.h"

namespace veltrana::testing {
namespace vichy_collapse_test {

using MC = TMajorCountries;
using namespace vichy_world;

class VichyCollapse : public VichyWorldTest {
 protected:
  void SetUp() override { BuildVichyWorld(MC::mcGermany, TPhase::pLandMovement); }
  // A colony of Vichy France (a minor country of the fixture).
  TMinorCountry* Colony(TCountryID id, TSmallPoint hex) {
    auto* colony = session().countries->AllCountries.GetItem(id)->AsMinorCountry();
    colony->SetControllingMajorPower(vichy());
    colony->Conqueror = nullptr;
    Land(hex, id, id);
    return colony;
  }
};

// A colony where the collapser's side stands goes to Germany on equal
// numbers, to Italy with more than Germany, to Japan only with more than
// both.
struct TOccupiers {
  int germans, italians, japanese;
  MC expected;
};

class VichyCollapseOccupiers : public VichyCollapse, public ::testing::WithParamInterface<TOccupiers> {};

TEST_P(VichyCollapseOccupiers, TheOccupyingAxisPowerWithMostUnitsTakesAColony) {
  const TOccupiers& c = GetParam();
  const TSmallPoint hex{20, 20};
  TMinorCountry* colony = Colony(fixture::Spain, hex);
  Infantry(fixture::Germany, hex, c.germans);
  Infantry(fixture::Italy, hex, c.italians);
  Infantry(fixture::Japan, hex, c.japanese);
  CollapseVichyFrance(session(), major(MC::mcGermany));
  EXPECT_EQ(colony->Conqueror, major(c.expected));
}

INSTANTIATE_TEST_SUITE_P(Occupiers, VichyCollapseOccupiers,
                         ::testing::Values(TOccupiers{1, 1, 0, MC::mcGermany},
                                           TOccupiers{1, 2, 0, MC::mcItaly},
                                           TOccupiers{2, 2, 2, MC::mcGermany},
                                           TOccupiers{1, 2, 3, MC::mcJapan}));

// Without a collapser a territory of Vichy France goes back to France and
// a minor country it held is aligned with France, which is in play.
TEST_F(VichyCollapse, WithoutACollapserFranceTakesItsCountriesBack) {
  TGovernedArea* corsica = session().countries->AllCountries.GetItem(fixture::Corsica);
  corsica->SetParent(vichy());
  corsica->SetControllingMajorPower(vichy());
  TMinorCountry* colony = Colony(fixture::Spain, {20, 20});
  CollapseVichyFrance(session(), nullptr);
  EXPECT_EQ(corsica->Parent(), france());
  EXPECT_EQ(corsica->ControllingMajorPower(), france());
  EXPECT_EQ(colony->ControllingMajorPower(), france());
  EXPECT_EQ(france()->GetRelations(colony->ID), TRelations::crAligned);
  EXPECT_EQ(game().VichyFranceController, nullptr);
  EXPECT_TRUE(vichy()->CompletelyConquered);
  EXPECT_FALSE(InMajorSet(session().setup.legalMajorCountries, MC::mcVichyFrance));
}

// France, out of play, comes back to align the minors Vichy France held:
// its player chooses a new home, told by the message.
TEST_F(VichyCollapse, FranceOutOfPlayReturnsWithANewHome) {
  france()->CompletelyConquered = true;
  session().setup.legalMajorCountries &= static_cast<TMajorCountrySet>(~MajorSetOf(MC::mcFrance));
  TMinorCountry* colony = Colony(fixture::Spain, {20, 20});
  messages().ExpectChoice("countries.choose", 0);
  CollapseVichyFrance(session(), major(MC::mcGermany));
  EXPECT_TRUE(InMajorSet(session().setup.legalMajorCountries, MC::mcFrance));
  EXPECT_FALSE(france()->CompletelyConquered);
  EXPECT_EQ(france()->NewHomeCountry, colony);
  EXPECT_TRUE(session().control.NewHomeChosen);
  ASSERT_FALSE(messages().Shown().empty());
  const std::string expected =
      france()->Name() + " is no longer completely conquered.  Its new home country is Spain.";
  bool shown = false;
  for (const auto& m : messages().Shown()) shown = shown || m.text == expected;
  EXPECT_TRUE(shown) << expected;
}

// With nothing to offer (the minor it aligns is conquered), France's
// answer 255 still travels and ends the wait.
TEST_F(VichyCollapse, NoHomeToOfferHangsNothing) {
  france()->CompletelyConquered = true;
  session().setup.legalMajorCountries &= static_cast<TMajorCountrySet>(~MajorSetOf(MC::mcFrance));
  TMinorCountry* colony = Colony(fixture::Spain, {20, 20});
  colony->Conqueror = major(MC::mcItaly);
  session().control.NewHomeChosen = false;
  CollapseVichyFrance(session(), major(MC::mcGermany));
  EXPECT_TRUE(session().control.NewHomeChosen);
  EXPECT_EQ(france()->NewHomeCountry, nullptr);
  EXPECT_EQ(game().VichyFranceController, nullptr);
}

// Germany enters Vichy France: on the master (Ben's computer) the Vichy
// battleship and the three-point convoy in the Axis box 2 pass to France,
// the convoy split into one-point convoys, and all of them move to the
// Allied box 2. Anna's computer makes none of it: it takes the master's
// lines in while it waits, until 464 releases it.
TEST(VichyCollapseOnTwoComputers, ShipsAtSeaGoToFranceInTheAlliedBox) {
  TwoComputers net;
  net.SameGame([&net](Computer& c) {
    BuildImpulseGame(c, 2, &c == &net.b ? 1 : 0);
    InstallVichyWorld(c.session, MC::mcGermany);
    ShipAt(TUnitType::utBattleship, kVichyFrance, kAxisBox2);
    ShipAt(TUnitType::utConvoy, kVichyFrance, kAxisBox2)->SetConvoy(3);
    return 0;
  });
  ASSERT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
  for (Computer* c : {&net.b, &net.a}) {
    SessionScope scope(c->session);
    ASSERT_EQ(IsMasterComputer(c->session), c == &net.b);
    CollapseVichyFrance(c->session, c->session.countries->Major(MC::mcGermany));
  }
  net.Settle();
  net.OnBoth([](Computer& c) {
    const TUnitStackTable& grid = *UnitStacks(c.session).UnitStackTable;
    EXPECT_EQ(grid.GetItem(kAxisBox2.x, kAxisBox2.y)->Count(), 0);
    const TMapStack& allied = *grid.GetItem(kAlliedBox2.x, kAlliedBox2.y);
    ASSERT_EQ(allied.Count(), 4);
    int convoyPoints = 0;
    for (std::int32_t i = 0; i < allied.Count(); ++i) {
      const auto* ship = dynamic_cast<const TNavalUnit*>(allied.GetItem(i));
      ASSERT_NE(ship, nullptr);
      EXPECT_EQ(ship->Country(), kFrance);
      EXPECT_TRUE(ship->AtSea);
      if (ship->UnitType() == TUnitType::utConvoy) {
        EXPECT_EQ(ship->Convoy(), 1);
        convoyPoints += ship->Convoy();
      }
    }
    EXPECT_EQ(convoyPoints, 3);
    EXPECT_EQ(c.session.Game()->VichyFranceController, nullptr);
    EXPECT_TRUE(c.session.control.vichy.HexControlDone);
  });
  const std::vector<std::string> fromB = SentKinds(net.b, 0);
  EXPECT_EQ(std::count(fromB.begin(), fromB.end(), "464"), 1);
  EXPECT_EQ(std::count(fromB.begin(), fromB.end(), "38"), 4);
  EXPECT_TRUE(SentKinds(net.a, 0).empty());
  EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b)) << FirstPartingPart(net.a, net.b);
}

}  // namespace vichy_collapse_test
}  // namespace veltrana::testing
