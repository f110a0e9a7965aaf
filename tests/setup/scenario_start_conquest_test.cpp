// A scenario starts with the countries as its set-up left them. Bessarabia
// and the Finnish Borderlands, the lands the USSR claims, may start as part
// of the USSR and held by it: that is no conquest of them, so the first
// conquest step of a game finds neither conquered; in Barbarossa it finds
// no country conquered at all.

#include <gtest/gtest.h>

#include <string>

#include "countries/conquest_findings.h"
#include "countries/country_state.h"
#include "countries/governed_area.h"
#include "setup/new_game_fixture.h"

namespace veltrana::testing {
namespace scenario_start_conquest_test {

using enum TScenarioType;

class ScenarioStart : public ::testing::TestWithParam<TScenarioType> {};

TEST_P(ScenarioStart, FindsNoCountryNewlyConquered) {
  Computer computer;
  SessionScope scope(computer.session);
  ShippedProgramFolder shipped;
  NewSoloGame(computer, shipped, GetParam());
  Session& s = computer.session;
  TConquestFindings found;
  CalculateConquered(s, found);
  const bool barbarossa = GetParam() == scBarbarossa;
  std::string conquered;
  const TCountryTable& all = s.countries->AllCountries;
  for (int id = 0; id < all.Count(); ++id) {
    const TGovernedArea* country = all.GetItem(id);
    if (country == nullptr) continue;
    if (!barbarossa && country->Name() != "Bessarabia" &&
        country->Name() != "Finnish Borderlands") {
      continue;
    }
    const std::uint8_t by = found.ConquerorOf[static_cast<std::size_t>(id)];
    const bool already =
        country->Conqueror != nullptr && static_cast<std::uint8_t>(country->Conqueror->Value) == by;
    if (by != kNoMajorPower && !already) {
      conquered += country->Name() + " by " + std::to_string(by) + "; ";
    }
  }
  EXPECT_EQ(conquered, "");
}

INSTANTIATE_TEST_SUITE_P(EveryScenario, ScenarioStart,
                         ::testing::Values(scBarbarossa, scGuadalcanal, scFascistTide,
                                           scDayOfInfamy, scMissedTheBus, scLebensraum,
                                           scWakingGiant, scBruteForce, scDarkness,
                                           scDeclineAndFall, scGlobalWar));

}  // namespace scenario_start_conquest_test
}  // namespace veltrana::testing
