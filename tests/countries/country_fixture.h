#pragma once
// A session holding the four small country files of tests/fixtures/countries:
// 22 countries written in shuffled id order, Barbarossa (1941) by default.

#include <filesystem>
#include <memory>
#include <string>

#include "countries/country_data_files.h"
#include "countries/country_names.h"
#include "countries/country_state.h"
#include "countries/major_country.h"
#include "support/session_fixture.h"
#include "support/test_paths.h"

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

// A country the small files lack, appended with the next id and bound to
// its name when the rules name it. A minor country is its own parent.
template <class T>
T* AddNamedCountry(CountryState& countries, const std::string& name,
                   TGovernedArea* parent = nullptr) {
  auto area = std::make_unique<T>(name);
  T* added = area.get();
  added->ID = static_cast<TCountryID>(countries.AllCountries.Count());
  countries.AllCountries.Adopt(std::move(area));
  added->LinkParent(parent != nullptr ? parent : added);
  const auto& names = NamedCountryNames();
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (names[i] == name) countries.NamedIDs[i] = added->ID;
  }
  return added;
}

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

  template <class T>
  T* AddCountry(const std::string& name, TGovernedArea* parent = nullptr) {
    return AddNamedCountry<T>(countries(), name, parent);
  }
};

}  // namespace veltrana::testing
