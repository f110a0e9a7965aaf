// Whether a unit may still move in the phase: the map's units, only bombers
// and the artillery kinds unless every unit counts, and the questions the
// naval repair and rail phases add.

#include <gtest/gtest.h>

#include "countries/major_country.h"
#include "game/krov_game.h"
#include "game/phase_control.h"
#include "standins/rule_not_built.h"
#include "units/stack_fixture.h"
#include "world/factory_list.h"

namespace veltrana::testing {
namespace {

using enum TPhase;
using enum TAirSubPhase;

class AnyUnitCanMoveTest : public StackTest {
 protected:
  void SetUp() override {
    StackTest::SetUp();
    GermanyActsForThePhasingAxis();
  }
  TMajorCountry* germany() { return major(TMajorCountries::mcGermany); }
  TLandUnit* Land(TUnitType type, TSmallPoint hex) {
    auto* unit = new TLandUnit("Unit", false, fixture::Germany, type, 1941);
    Place(*unit, hex);
    unit->SetSetupGroupIndex(1);
    return unit;
  }
  // The rule the search asked for and could not have.
  std::string MissingRule() {
    try {
      AnyUnitCanMove(session(), AspNone, true);
    } catch (const ERuleNotBuilt& e) {
      return e.Rule();
    }
    return "";
  }
};

// In the set-up every unit of a tray group on the map may still move.
TEST_F(AnyUnitCanMoveTest, OnlyBombersAndArtilleryCountUnlessEveryUnitDoes) {
  session().view.setupFormExists = true;
  SetPhase(pSetup);
  EXPECT_FALSE(AnyUnitCanMove(session(), AspNone, true)) << "an empty map";
  TLandUnit* infantry = Land(TUnitType::utInfantry, kLand);
  EXPECT_TRUE(AnyUnitCanMove(session(), AspNone, true));
  EXPECT_FALSE(AnyUnitCanMove(session(), AspNone, false));
  TLandUnit* artillery = Land(TUnitType::utArtillery, kOtherLand);
  EXPECT_TRUE(AnyUnitCanMove(session(), AspNone, false));
  // A unit that may not move counts for nothing, whatever its kind.
  artillery->SetDisrupted(true);
  infantry->SetDisrupted(true);
  SetPhase(pRailMovement);
  ASSERT_FALSE(artillery->CanMoveInPhase(AspNone));
  EXPECT_FALSE(AnyUnitCanMove(session(), AspNone, false));
}

TEST_F(AnyUnitCanMoveTest, OnlyTheRailPhaseAsksAboutFactoriesAndOnlyWhenNoUnitMoves) {
  Land(TUnitType::utInfantry, kLand)->SetDisrupted(true);
  SetPhase(pRailMovement);
  // A factory with no enemy anywhere in Germany stays where it is.
  session().map->SetHexControlID(kLand.x, kLand.y, fixture::Germany);
  session().map->FFactoryList.FactoryAdd(kLand.x, kLand.y, true);
  EXPECT_EQ(MissingRule(), "");
  EXPECT_FALSE(AnyUnitCanMove(session(), AspNone, true));
  SetPhase(pHQReorganization);
  EXPECT_FALSE(AnyUnitCanMove(session(), AspNone, true)) << "no factory question here";
}

// In the naval repair only the local power's ships in the repair pool wait
// for it; the units on the map do not count.
TEST_F(AnyUnitCanMoveTest, TheNavalRepairPhaseCountsTheLocalPowersShipsToRepair) {
  Land(TUnitType::utInfantry, kLand);
  SetPhase(pNavalRepair);
  EXPECT_FALSE(AnyUnitCanMove(session(), AspNone, true));
  auto* ship = new TNavalUnit("Ship", fixture::Germany, TUnitType::utCruiser, 1940);
  ship->MoveIntoPool(TUnitPlacement::upRepair, TTurn::tJanFeb);
  EXPECT_TRUE(AnyUnitCanMove(session(), AspNone, true));
  session().Game()->FLocalMajorPower = major(TMajorCountries::mcItaly);
  EXPECT_FALSE(AnyUnitCanMove(session(), AspNone, true)) << "Germany's ship, Italy deciding";
}

}  // namespace
}  // namespace veltrana::testing
