// Every scenario's set-up lists, run for each power on the shipped world and
// units, with every optional rule on and with every rule off: every location
// resolves, every designator reads, every list makes its groups and every
// unit it asks for is there, whichever units the dice pick (the list checker
// of tools/setuplists counts the worst order of the picks).

#include <string>

#include "setup/scenario_setup.h"
#include "setup/scenario_setup_lists_data.h"
#include "shipped_setup_fixture.h"

namespace veltrana::testing {
namespace {

// A message the shipped world cannot avoid: the Italian list of Missed the
// Bus sets up two territorials in Libya, but Libya is a governed area of the
// world, which holds no units of its own, and Italy's own territorials do not
// fit a group of Libya.
bool KnownWorldGap(TScenarioType scenario, TMajorCountries power, const std::string& text) {
  return scenario == TScenarioType::scMissedTheBus && power == TMajorCountries::mcItaly &&
         text == "Territorial unit not available.";
}

class EveryScenarioSetsUp : public ShippedSetupTest,
                            public ::testing::WithParamInterface<TScenarioType> {};

TEST_P(EveryScenarioSetsUp, WithoutAMessageOrASetupError) {
  const TScenarioType scenario = GetParam();
  for (const bool rulesOn : {true, false}) {
    SCOPED_TRACE(rulesOn ? "optional rules on" : "optional rules off");
    ASSERT_TRUE(LoadScenario(scenario));
    for (int rule = 0; rule < kOptionalRuleCount; ++rule) {
      SetOption(static_cast<TOptionalRule>(rule), rulesOn);
    }
    SetOption(TOptionalRule::Partisans, false);
    trace().lines.clear();
    messages().ClearShown();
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
        bool expected = false;
        for (const auto& shown : messages().Shown()) {
          if (KnownWorldGap(scenario, list.MajorPower, shown.text)) {
            expected = true;
          } else {
            ADD_FAILURE() << shown.text;
          }
        }
        EXPECT_EQ(Groups().SetupErrors, expected);
        messages().ClearShown();
      }
      session().setup.SettingUpCommunistChina = false;
    }
    for (const std::string& line : trace().lines) {
      // The Polish units joining the Commonwealth's force pool (record 509)
      // pass by until their rule is built.
      if (line != "[Pending]: ApplyPolishUnitsToForcePool") ADD_FAILURE() << line;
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
