// The start adjustments of the scenarios that begin after France's fall, on
// the shipped world and units: France already goes by the name Free France,
// yet Vichy France receives its French start units and half of France's
// conquered units of each kind come back to France's force pool.

#include <gtest/gtest.h>

#include <string>

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "countries/sub_country.h"
#include "setup/new_game_fixture.h"
#include "setup/setup_tray_build.h"
#include "units/country_unit_list.h"
#include "units/unit.h"

namespace veltrana::testing {
namespace start_adjustments_test {

using enum TScenarioType;
using UT = TUnitType;

// The corps of a type in a country's force pool.
int CorpsInForcePool(const TSubCountry& country, UT type) {
  int n = 0;
  const TCountryUnitList& list = country.CUnits();
  for (std::int32_t i = 0; i < list.Count(); ++i) {
    const TUnit* u = list.GetItem(i);
    n += u != nullptr && u->UnitType() == type && !u->Small() && u->InForcePool;
  }
  return n;
}

struct Case {
  TScenarioType scenario;
  int vichyInfantry;  // the infantry corps Vichy France receives
};

class FranceAfterItsFall : public ::testing::TestWithParam<Case> {};

TEST_P(FranceAfterItsFall, GivesVichyItsUnitsAndFranceHalfOfTheConqueredBack) {
  const Case c = GetParam();
  Computer computer;
  SessionScope scope(computer.session);
  ShippedProgramFolder shipped;
  NewSoloGame(computer, shipped, c.scenario);
  Session& s = computer.session;
  TMajorCountry& france = *s.countries->Major(TMajorCountries::mcFrance);
  TMajorCountry& vichy = *s.countries->Major(TMajorCountries::mcVichyFrance);
  ASSERT_EQ(france.Name(), "Free France");
  ASSERT_EQ(CorpsInForcePool(france, UT::utInfantry), 0) << "France's corps start conquered";

  MakeStartAdjustments(s);

  EXPECT_EQ(CorpsInForcePool(vichy, UT::utInfantry), c.vichyInfantry);
  // France's one mountain corps goes to Vichy France.
  EXPECT_EQ(CorpsInForcePool(vichy, UT::utMountain), 1);
  EXPECT_EQ(CorpsInForcePool(france, UT::utMountain), 0);
  // France's own list asks for these kinds of corps.
  for (const UT type : {UT::utInfantry, UT::utCavalry}) {
    EXPECT_GE(CorpsInForcePool(france, type), 1) << UnitTypeNames(type);
  }
}

INSTANTIATE_TEST_SUITE_P(Scenarios, FranceAfterItsFall,
                         ::testing::Values(Case{scMissedTheBus, 3}, Case{scLebensraum, 3},
                                           Case{scWakingGiant, 2}, Case{scBruteForce, 2}),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           return std::to_string(static_cast<int>(info.param.scenario));
                         });

}  // namespace start_adjustments_test
}  // namespace veltrana::testing
