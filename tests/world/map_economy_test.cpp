// What a hex holds for the economy: its resources' names, the oil it loses
// and what bombing may aim at, the build points it can take, and oil damage
// logged so that a restore can replay it, with the counter that repairs it.

#include <gtest/gtest.h>

#include "countries/major_country.h"
#include "game/krov_game.h"
#include "game/options.h"
#include "recordlog/grl_state.h"
#include "support/small_world.h"
#include "units/special_unit.h"
#include "units/unit_stacks.h"
#include "units/unit_table.h"
#include "world/changed_terrain.h"

namespace veltrana {
namespace {

using namespace testing::fixture;
using MC = TMajorCountries;

class MapEconomyTest : public testing::SmallWorldTest {
 protected:
  // Wells of the hex, each an oil resource of the hex's first index up.
  void Wells(std::int32_t c, std::int32_t r, int wells, TSiteClass kind = TSiteClass::OilResource,
             TMajorCountry* owner = nullptr) {
    map().FPermResourceList.Add(TSiteClass::GameRes, c, r, nullptr);
    map().FPermResourceList.SetOilWells(c, r, static_cast<std::uint8_t>(wells));
    for (int i = 1; i <= wells; ++i) map().FResourceList.AddResource(kind, c, r, owner, i, false);
  }
  TOilResource& Oil(std::int32_t c, std::int32_t r, int index,
                    TSiteClass kind = TSiteClass::OilResource) {
    TGameRes* res = nullptr;
    EXPECT_TRUE(map().FResourceList.Search(kind, c, r, nullptr, index, res));
    return static_cast<TOilResource&>(*res);
  }
  TChangedTerrainTable& log() { return *session().changedTerrain; }
};

TEST_F(MapEconomyTest, ResourceNamesNumberTheResourcesOfAHexWithSeveral) {
  Land(40, 20, Germany);
  City(40, 20, "PLOESTI");
  Wells(40, 20, 2);
  Land(41, 20, Germany);
  Wells(41, 20, 1);
  EXPECT_EQ(map().GetHexResourceName(40, 20, 2), "Ploesti, Germany [20, 40] #2");
  EXPECT_EQ(map().GetHexResourceName(41, 20, 1), "Germany [20, 41]");
}

TEST_F(MapEconomyTest, LostOilAndTargetsCountFromTheWellsStillProducing) {
  Land(40, 20, Germany);
  Wells(40, 20, 3);
  Oil(40, 20, 1).Damaged = true;
  Oil(40, 20, 2).ProductionLost = true;
  // A synthetic plant of the hex counts among the lost oil too.
  map().FResourceList.AddResource(TSiteClass::SynthOilResource, 40, 20, nullptr, 1, false);
  Oil(40, 20, 1, TSiteClass::SynthOilResource).ProductionLost = true;

  EXPECT_EQ(map().GetOilProduction(40, 20), 2);
  EXPECT_EQ(map().GetOilProductionLost(40, 20), 2);
  EXPECT_EQ(map().GetSynthOilProductionLost(40, 20), 1);
  EXPECT_EQ(map().GetOilTargetProductionCount(40, 20), 0);
  EXPECT_EQ(map().GetOilTargetCount(40, 20), 0);
  EXPECT_EQ(map().GetOilRealProductionLost(40, 20), 2);

  Oil(40, 20, 2).ProductionLost = false;
  EXPECT_EQ(map().GetOilTargetProductionCount(40, 20), 1);
  EXPECT_EQ(map().GetOilRealProductionLost(40, 20), 1);
  // With synthetic oil plants every well is a target.
  SetOption(TOptionalRule::SyntheticOilPlants, true);
  EXPECT_EQ(map().GetOilTargetCount(40, 20), 3);
  EXPECT_EQ(map().GetOilRealProductionLost(40, 20), -1);
  // A hex without oil has nothing to aim at.
  Land(41, 20, Germany);
  EXPECT_EQ(map().GetOilTargetCount(41, 20), 0);
  SetOption(TOptionalRule::SyntheticOilPlants, false);
  EXPECT_EQ(map().GetOilTargetProductionCount(41, 20), 0);
}

TEST_F(MapEconomyTest, OilDamageIsLoggedAndRepairTakesTheFirstEntryBack) {
  Land(40, 20, Germany);
  Wells(40, 20, 2);
  map().OilDamage(40, 20);
  map().OilDamage(40, 20);
  EXPECT_EQ(map().GetOilDamaged(40, 20), 2);
  ASSERT_EQ(log().Count(), 2);
  EXPECT_EQ(log().GetItem(0).CType, TChangedTerrainTypes::ctOilDamaged);

  map().OilRepair(40, 20);
  EXPECT_EQ(map().GetOilDamaged(40, 20), 1);
  EXPECT_EQ(log().Count(), 1);

  // A restore replays the damage without logging it again.
  session().control.RestoringGame = true;
  map().OilDamage(40, 20);
  EXPECT_EQ(map().GetOilDamaged(40, 20), 2);
  EXPECT_EQ(log().Count(), 1);
}

TEST_F(MapEconomyTest, OilDamageSendsARepairCounterOfTheHexHolderToTheRepairPool) {
  session().gameUnits = std::make_unique<TUnitTable>();
  CreateUnitStacks(session());
  session().CreateGame().BypassDate(TDate(TTurn::tMayJun, 1942));
  Land(40, 20, Italy);
  map().SetHexControlID(40, 20, Italy);
  City(40, 20, "PLOESTI");
  Wells(40, 20, 2, TSiteClass::OilResource, major(MC::mcItaly));

  TUnit* counter = map().OilDamage(40, 20);
  EXPECT_EQ(map().GetOilDamaged(40, 20), 1);
  auto* oil = dynamic_cast<TDamagedOilUnit*>(counter);
  ASSERT_NE(oil, nullptr);
  EXPECT_EQ(oil->Country(), Italy);
  EXPECT_EQ(oil->Year(), 1942);
  EXPECT_EQ(oil->NewLocationHex, (TSmallPoint{40, 20}));
  EXPECT_EQ(oil->Name(), "Ploesti  [20, 40]");
  EXPECT_EQ(oil->UnitPlace(), TUnitPlacement::upRepair);
  EXPECT_TRUE(UnitStacks(session()).RepairStack->UnitInStack(oil));
  EXPECT_FALSE(session().GRL().GRLEffect);

  // A restore replays the damage; its counter comes back with the units.
  session().control.RestoringGame = true;
  EXPECT_EQ(map().OilDamage(40, 20), nullptr);
  EXPECT_EQ(UnitStacks(session()).RepairStack->Count(), 1);
  session().control.RestoringGame = false;
  // Nobody holds a hex without a controller, and nobody repairs it.
  Land(41, 20, Italy);
  Wells(41, 20, 1);
  EXPECT_EQ(map().OilDamage(41, 20), nullptr);
  EXPECT_EQ(map().GetOilDamaged(41, 20), 1);
}

TEST_F(MapEconomyTest, RepairingAnUndamagedHexDamagesNothing) {
  Land(40, 20, Germany);
  Wells(40, 20, 3);
  map().OilRepair(40, 20);
  EXPECT_EQ(map().GetOilDamaged(40, 20), 0);
  EXPECT_EQ(map().GetOilProduction(40, 20), 3);
}

TEST_F(MapEconomyTest, BuildPointsGoToCitiesMajorPortsAndUsableFactories) {
  Land(30, 40, Germany);
  map().SetHexControlID(30, 40, Germany);
  City(30, 40, "BERLIN", TCityTypes::cyMajorCapital);
  EXPECT_EQ(map().PossibleBPsSentToHex(30, 40), 2);
  map().SetPort(30, 40, TPortTypes::ptMajor);
  EXPECT_EQ(map().PossibleBPsSentToHex(30, 40), 3);
  map().SetCaptured(30, 40, true);
  EXPECT_EQ(map().PossibleBPsSentToHex(30, 40), 2);
  map().FFactoryList.Add(TSiteClass::FactoryHex, 30, 40, major(MC::mcGermany));
  map().FFactoryList.SetFactoryType(30, 40, TFactoryTypes::ftRBG);
  EXPECT_EQ(map().PossibleBPsSentToHex(30, 40), 5);

  Land(31, 40, Germany);
  City(31, 40, "Hamm");
  EXPECT_EQ(map().PossibleBPsSentToHex(31, 40), 1);
  Land(32, 40, Germany);
  map().SetPort(32, 40, TPortTypes::ptMinor);
  EXPECT_EQ(map().PossibleBPsSentToHex(32, 40), 0);
}

}  // namespace
}  // namespace veltrana
