#pragma once
// A session holding the four small country files of tests/fixtures/countries:
// 22 countries written in shuffled id order, Barbarossa (1941) by default.

#include <filesystem>
#include <string>

#include "countries/country_data_files.h"
#include "countries/country_state.h"
#include "support/session_fixture.h"

namespace veltrana::testing {

inline std::filesystem::path CountryFixtureFolder() {
  return std::filesystem::path(VELTRANA_FIXTURES) / "countries";
}

// Ids of the fixture.
namespace fixture {
inline constexpr TCountryID Poland = 0, AOI = 1, Germany = 2, Australia = 3, Italy = 4, Spain = 5,
                            Japan = 6, EasternPoland = 7, VichyFrance = 8, China = 9,
                            CommunistChina = 10, Commonwealth = 11, Austria = 12, France = 13,
                            UnitedKingdom = 14, UnitedStates = 15, Corsica = 16, USSR = 17,
                            SpanishNationalists = 18, Eritrea = 19, Ethiopia = 20,
                            NationalistChina = 21;
}  // namespace fixture

class CountryTest : public SessionTest {
 protected:
  void SetUp() override { LoadSessionCountries(session(), CountryFixtureFolder()); }

  void UseScenario(TScenarioType scenario) {
    session().setup.scenario = scenario;
    session().setup.currentScenario = ScenarioTable()[static_cast<std::size_t>(scenario)];
  }

  CountryState& countries() { return *session().countries; }
  TGovernedArea* country(TCountryID id) { return countries().AllCountries.GetItem(id); }
  TMinorCountry* minor(TCountryID id) { return country(id)->AsMinorCountry(); }
  TMajorCountry* major(TMajorCountries mc) { return countries().Major(mc); }
};

}  // namespace veltrana::testing
