// The starting pools: every scenario but Day of Infamy sorts the pool
// stacks once the units are placed; Day of Infamy keeps them in the order
// the units came in.

#include <gtest/gtest.h>

#include <vector>

#include "../units/stack_fixture.h"
#include "game/session.h"
#include "setup/political_setup.h"

namespace veltrana::testing {
namespace {

using enum TScenarioType;

class StartingUnitsTest : public StackTest {
 protected:
  std::vector<const TUnit*> PlaceInForcePool(TScenarioType Scenario) {
    session().setup.scenario = Scenario;
    session().setup.currentScenario.StartYear = 1942;
    session().setup.legalMajorCountries = MajorSetOf(TMajorCountries::mcGermany);
    session().setup.legalCountries.set(fixture::Germany);
    std::vector<TLandUnit*> corps;
    for (int i = 0; i < 3; ++i) {
      corps.push_back(Infantry());
      corps.back()->MoveIntoPool(TUnitPlacement::upForcePool, TTurn::tJanFeb);
    }
    const std::vector<const TUnit*> came = Order();
    PlaceStartingUnits(session());
    for (TLandUnit* unit : corps) EXPECT_EQ(unit->UnitPlace(), TUnitPlacement::upForcePool);
    return came;
  }
  std::vector<const TUnit*> Order() {
    const TUnitStack& pool = *stacks().ForcePoolStack;
    std::vector<const TUnit*> units;
    for (std::int32_t i = 0; i < pool.Count(); ++i) units.push_back(pool.GetItem(i));
    return units;
  }
};

TEST_F(StartingUnitsTest, DayOfInfamyKeepsThePoolsInTheOrderTheUnitsCame) {
  const std::vector<const TUnit*> came = PlaceInForcePool(scDayOfInfamy);
  EXPECT_EQ(Order(), came);
}

TEST_F(StartingUnitsTest, OtherScenariosSortThePools) {
  const std::vector<const TUnit*> came = PlaceInForcePool(scGlobalWar);
  EXPECT_NE(Order(), came);
}

}  // namespace
}  // namespace veltrana::testing
