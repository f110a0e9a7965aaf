// What the units standing in a hex add to it: who occupies it, engineers and
// headquarters room for aircraft, active naval supply units room for ships, a
// headquarters makes a rail hex a station, and saved points are targets.

#include <gtest/gtest.h>

#include "countries/major_country.h"
#include "game/krov_game.h"
#include "game/options.h"
#include "support/small_world.h"
#include "units/land_unit.h"
#include "units/naval_unit.h"
#include "units/special_unit.h"
#include "units/unit_stacks.h"
#include "units/unit_table.h"
#include "world/rail_hex_table.h"

namespace veltrana {
namespace {

using namespace testing::fixture;

class MapStackQueriesTest : public testing::SmallWorldTest {
 protected:
  void SetUp() override {
    SmallWorldTest::SetUp();
    session().gameUnits = std::make_unique<TUnitTable>();
    CreateUnitStacks(session());
  }
  template <class U>
  U* Place(U* unit, std::int32_t c, std::int32_t r) {
    unit->MoveInto({TUnitPlacement::upOnMap, c, r, TTurn::tJanFeb}, false);
    return unit;
  }
  TLandUnit* Land(TUnitType type, std::int32_t c, std::int32_t r, TCountryID country = Germany) {
    return Place(new TLandUnit("Unit", false, country, type, 1939), c, r);
  }
  using SmallWorldTest::Land;
};

TEST_F(MapStackQueriesTest, TheUnitsThatHoldAHexOccupyItElseItsController) {
  using MC = TMajorCountries;
  TKROVGame& game = session().CreateGame();
  game.BypassPhase(TPhase::pLandMovement);
  Land(20, 20, Germany);
  map().SetHexControlID(20, 20, Germany);
  EXPECT_EQ(map().GetHexOccupation(20, 20), country(Germany));
  EXPECT_EQ(map().GetHexOccupationMajorCountry(20, 20), major(MC::mcGermany));
  EXPECT_EQ(map().GetHexOccupationSide(20, 20), TSides::sdAxis);

  // Soviet troops standing in the hex hold it before its control changes.
  Land(TUnitType::utInfantry, 20, 20, USSR);
  Land(TUnitType::utArmor, 20, 20, USSR);
  EXPECT_EQ(map().GetHexControl(20, 20), country(Germany));
  EXPECT_EQ(map().GetHexOccupation(20, 20), country(USSR));
  EXPECT_EQ(map().GetHexOccupationMajorCountry(20, 20), major(MC::mcUSSR));
  EXPECT_EQ(map().GetHexOccupationSide(20, 20), TSides::sdAllied);
  // Outside the phases in which land units count, the controller decides.
  game.BypassPhase(TPhase::pProduction);
  EXPECT_EQ(map().GetHexOccupation(20, 20), country(Germany));
  EXPECT_EQ(map().GetHexOccupationSide(20, 20), TSides::sdAxis);

  // Vichy France is read as the power that installed it, by major power only.
  Land(21, 20, France);
  map().SetHexControlID(21, 20, VichyFrance);
  game.VichyFranceController = major(MC::mcGermany);
  EXPECT_EQ(map().GetHexOccupation(21, 20), country(VichyFrance));
  EXPECT_EQ(map().GetHexOccupationMajorCountry(21, 20), major(MC::mcGermany));

  // A sea hex nobody controls is nobody's.
  EXPECT_EQ(map().GetHexOccupation(5, 5), nullptr);
  EXPECT_EQ(map().GetHexOccupationMajorCountry(5, 5), nullptr);
  EXPECT_EQ(map().GetHexOccupationSide(5, 5), TSides::sdNone);
}

TEST_F(MapStackQueriesTest, EngineersAndHeadquartersMakeRoomForAircraft) {
  Land(20, 20, Germany, TTerrainTypes::teMountain);
  Land(TUnitType::utEngineer, 20, 20);
  Land(TUnitType::utPartisanHQ, 20, 20);
  Land(TUnitType::utInfantry, 20, 20);
  Land(TUnitType::utArmorHQ, 21, 20);  // another hex
  EXPECT_EQ(map().AirStackingLimits(20, 20), 2);
  EXPECT_EQ(map().AirStackingLimits(20, 20, true), 0);
  const TUnitMapQueries& rules = map();
  EXPECT_EQ(rules.AirStackingLimits(TSmallPoint{20, 20}), 0);
}

TEST_F(MapStackQueriesTest, ActiveNavalSupplyUnitsEnlargeAMinorPort) {
  Land(20, 20, Germany);
  map().SetPort(20, 20, TPortTypes::ptMinor);
  auto* supply = Place(new TNavalUnit("Supply", Germany, TUnitType::utNavalSupply, 1939), 20, 20);
  supply->SetNavalSupply(2);
  SetOption(TOptionalRule::NavalSupplyUnits, true);
  EXPECT_EQ(map().NavalStackingLimits(20, 20), 4);
  supply->SetSupplyActive(true);
  EXPECT_EQ(map().NavalStackingLimits(20, 20), 6);
  // A captured major port counts as a minor one, supply units and all.
  map().SetPort(20, 20, TPortTypes::ptMajor);
  EXPECT_EQ(map().NavalStackingLimits(20, 20), 50000);
  map().SetCaptured(20, 20, true);
  EXPECT_EQ(map().NavalStackingLimits(20, 20), 6);
}

TEST_F(MapStackQueriesTest, ARailHexWithAHeadquartersIsAStation) {
  Land(20, 20, Germany);
  EXPECT_FALSE(map().IsStationHex(20, 20));
  map().FRailHexes.Add(new TRailHexData(20, 20));
  EXPECT_FALSE(map().IsStationHex(20, 20));
  Land(TUnitType::utInfantryHQ, 20, 20);
  EXPECT_TRUE(map().IsStationHex(20, 20));
  Land(21, 20, Germany);
  City(21, 20, "Hamm");
  Land(TUnitType::utInfantryHQ, 21, 20);
  EXPECT_FALSE(map().IsStationHex(21, 20));  // no rail
  map().FRailHexes.Add(new TRailHexData(21, 20));
  EXPECT_TRUE(map().IsStationHex(21, 20));
}

TEST_F(MapStackQueriesTest, SavedPointsAreTargetsOnlyWhenResourcesAreSaved) {
  Land(20, 20, Germany);
  Place(new TBuildPoints(Germany, 3), 20, 20);
  Place(new TBuildPoints(Germany, 2), 20, 20);
  Place(new TOilPoints(Germany, 4), 20, 20);
  EXPECT_EQ(map().GetSavedBuildTargetCount(20, 20), 0);
  SetOption(TOptionalRule::SavingResources, true);
  EXPECT_EQ(map().GetSavedBuildTargetCount(20, 20), 5);
  EXPECT_EQ(map().GetSavedOilTargetCount(20, 20), 4);
  EXPECT_EQ(map().GetSavedOilTargetCount(21, 20), 0);
}

TEST_F(MapStackQueriesTest, AHexHoldsTwoBlueOrGreenOrThreeFactoriesInAll) {
  Land(20, 20, Germany);
  map().FFactoryList.FactoryAdd(20, 20, false);
  EXPECT_FALSE(map().NoRoomForFactory(20, 20));
  Place(new TFactoryUnit(Germany, 2, 1939, false), 20, 20);
  EXPECT_TRUE(map().NoRoomForFactory(20, 20));

  Land(21, 20, Germany);
  map().FFactoryList.Add(TSiteClass::FactoryHex, 21, 20, nullptr);
  map().FFactoryList.SetFactoryType(21, 20, TFactoryTypes::ftRR);
  EXPECT_FALSE(map().NoRoomForFactory(21, 20));
  // A factory in production bound for the hex takes the last place.
  auto* coming = new TFactoryUnit(Germany, 3, 1939, false);
  coming->NewLocationHex = {21, 20};
  coming->MoveIntoPool(TUnitPlacement::upProduction, TTurn::tMarApr);
  EXPECT_EQ(map().FFactoryList.FactoriesMovingTo(21, 20), 1);
  EXPECT_TRUE(map().NoRoomForFactory(21, 20));
}

}  // namespace
}  // namespace veltrana
