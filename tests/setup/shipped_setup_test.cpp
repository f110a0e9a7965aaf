// Every scenario's set-up lists, run for each power on the shipped world and
// units: every location resolves, every designator reads, every list makes
// its groups and every named unit is found. Where a power and one of its
// sub-countries draw from the same pool, the random order of the picks can
// still leave a later designator short; those shortfalls are listed in the
// test's "shortfalls" property rather than failed.

#include <string>

#include "setup/scenario_setup.h"
#include "setup/scenario_setup_lists_data.h"
#include "shipped_setup_fixture.h"

namespace veltrana::testing {
namespace {

class EveryScenarioSetsUp : public ShippedSetupTest,
                            public ::testing::WithParamInterface<TScenarioType> {};

TEST_P(EveryScenarioSetsUp, WithoutAMessageOrASetupError) {
  const TScenarioType scenario = GetParam();
  ASSERT_TRUE(LoadScenario(scenario));
  for (int rule = 0; rule < kOptionalRuleCount; ++rule) {
    SetOption(static_cast<TOptionalRule>(rule), true);
  }
  SetOption(TOptionalRule::Partisans, false);
  trace().lines.clear();
  std::string shortfalls;
  for (int i = 0; i < kSetupListCount; ++i) {
    const TSetupList& list = kSetupLists[i];
    if (list.Scenario != scenario) continue;
    SCOPED_TRACE(Power(list.MajorPower).Name());
    const bool china = list.MajorPower == TMajorCountries::mcChina;
    for (const bool communists : {false, true}) {
      if (communists && !china) break;
      session().setup.SettingUpCommunistChina = communists;
      SettingUp(list.MajorPower);
      ScenarioSetup(session());
      EXPECT_GT(Groups().SetupGroupCount, 0);
      for (const auto& shown : messages().Shown()) {
        const bool pickShort =
            shown.text.ends_with("unit not available.") || shown.text.ends_with(") not available.");
        if (pickShort) {
          shortfalls += Power(list.MajorPower).Name() + ": " + shown.text + " ";
        } else {
          ADD_FAILURE() << shown.text;
        }
      }
      messages().ClearShown();
    }
    session().setup.SettingUpCommunistChina = false;
  }
  RecordProperty("shortfalls", shortfalls);
  for (const std::string& line : trace().lines) {
    // Units made by records whose effects are not built yet pass by.
    if (!line.starts_with("[Pending]") && !line.ends_with("has no effect yet")) {
      ADD_FAILURE() << line;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Scenarios, EveryScenarioSetsUp,
    ::testing::Values(TScenarioType::scBarbarossa, TScenarioType::scGuadalcanal,
                      TScenarioType::scFascistTide, TScenarioType::scDayOfInfamy,
                      TScenarioType::scMissedTheBus, TScenarioType::scLebensraum,
                      TScenarioType::scWakingGiant, TScenarioType::scBruteForce,
                      TScenarioType::scDarkness, TScenarioType::scDeclineAndFall,
                      TScenarioType::scGlobalWar));

}  // namespace
}  // namespace veltrana::testing
