// A scenario starts with the countries as its set-up left them, and the lands
// the shipped country files leave for a decision are decided beside the data
// (tools/mapgen/inputs/countries.csv, src/setup/starting_relations.cpp):
// - No country is found newly conquered by the first conquest step of any
//   scenario: the lands the USSR claims and holds (Bessarabia, the Finnish
//   Borderlands) are contested, Greenland and Iceland are protected by the
//   United States, and Crete, Guam, Wake and the Ukraine, taken before a
//   later scenario's date, are its conqueror's at the start.
// - The border lands claimed between two countries are contested: their
//   hexes count as their parent's of the moment.
// - German home land (East Prussia, Memel) takes Germany's reinforcements;
//   a territory (Alaska, Hawaii, Sardinia, Corsica, the Rhineland, Northern
//   Ireland) takes none of its power's reinforcements.

#include <gtest/gtest.h>

#include <string>

#include "countries/conquest_findings.h"
#include "countries/country_state.h"
#include "countries/governed_area.h"
#include "countries/sub_country.h"
#include "setup/new_game_fixture.h"
#include "world/map.h"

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
  std::string conquered;
  const TCountryTable& all = s.countries->AllCountries;
  for (int id = 0; id < all.Count(); ++id) {
    const TGovernedArea* country = all.GetItem(id);
    if (country == nullptr) continue;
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

// The lands of the shipped country files, as a Global War start has them.
class ShippedLands : public ::testing::Test {
 protected:
  void SetUp() override { NewSoloGame(computer_, shipped_, scGlobalWar); }

  TGovernedArea* Area(const std::string& name) {
    return computer_.session.countries->AllCountries.FindData(name);
  }

  Computer computer_;
  SessionScope scope_{computer_.session};
  ShippedProgramFolder shipped_;
};

// Each land claimed between two countries, and the country it counts for.
TEST_F(ShippedLands, BorderLandsClaimedBetweenTwoCountriesAreContested) {
  const struct {
    const char* land;
    bool contested;
  } cases[] = {
      {"Eastern Poland", true},       // Polish, taken by the USSR in 1939
      {"Bessarabia", true},           // Rumanian, taken by the USSR in 1940
      {"Finnish Borderlands", true},  // Finnish, taken by the USSR in 1940
      {"Transylvania", true},         // Rumanian, its north Hungarian from 1940
      {"South Dobruja", true},        // Rumanian, Bulgarian from 1940
      {"Memel", true},                // Lithuanian, German from March 1939
      {"East Prussia", true},         // German, cut off by the corridor 1919-1939
      {"Ukraine", false},             // a part of the USSR with its own partisans
      {"Siberia", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.land);
    TGovernedArea* land = Area(c.land);
    ASSERT_NE(land, nullptr);
    const TSubCountry* sub = land->AsSubCountry();
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->Contested, c.contested);
    // A contested land counts as its home country; the others as themselves.
    EXPECT_EQ(land->HomeCountryOrTerritory() == land, !c.contested);
  }
}

// A power's reinforcements arrive in the lands whose home country or
// territory is the power's home (the home-country entries of a set-up group).
TEST_F(ShippedLands, HomeLandTakesItsPowersReinforcementsAndTerritoriesDoNot) {
  const struct {
    const char* land;
    const char* home;
    bool takes;
  } cases[] = {
      {"East Prussia", "Germany", true},   // a Prussian province since 1871
      {"Rhineland", "Germany", false},     // a territory (saved games keep its kind)
      {"Northern Ireland", "Commonwealth", false},  // a territory of the United Kingdom
      {"Memel", "Germany", true},          // annexed in March 1939
      {"Alaska", "United States", false},  // a territory until 1959
      {"Hawaii", "United States", false},  // a territory until 1959
      {"Sardinia", "Italy", false},        // an island the game takes apart from Italy
      {"Corsica", "France", false},        // follows Vichy France, taken apart from France
  };
  const TMap& map = *computer_.session.map;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.land);
    TGovernedArea* land = Area(c.land);
    ASSERT_NE(land, nullptr);
    const TSmallPoint hex = land->CenterHex();
    EXPECT_EQ(map.GetHexCountry(hex.x, hex.y), land);
    const TGovernedArea* home = Area(c.home);
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(land->HomeCountryOrTerritory() == home, c.takes);
  }
}

}  // namespace scenario_start_conquest_test
}  // namespace veltrana::testing
