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
        for (const auto& shown : messages().Shown()) ADD_FAILURE() << shown.text;
        EXPECT_FALSE(Groups().SetupErrors);
        messages().ClearShown();
      }
      session().setup.SettingUpCommunistChina = false;
    }
    for (const std::string& line : trace().lines) ADD_FAILURE() << line;
  }
}

// Libya fields colonial troops of its own under Italy, so the two
// territorials of Italy's Libya group of Missed the Bus are Libyan, and
// they are set up in that group with the rest of it.
TEST_F(ShippedSetupTest, ItalysLibyaGroupOfMissedTheBusTakesTwoLibyanTerritorials) {
  ASSERT_TRUE(LoadScenario(TScenarioType::scMissedTheBus));
  SetOption(TOptionalRule::Territorials, true);
  SettingUp(TMajorCountries::mcItaly);
  ScenarioSetup(session());
  EXPECT_TRUE(messages().Shown().empty());
  ASSERT_GE(Groups().SetupGroupCaptions.size(), 2U);
  ASSERT_EQ(Groups().SetupGroupCaptions[1], "Libya");
  const TSetupStack& libya = *Groups().SetupStackTable[1];
  const TCountryID libyaId = session().countries->AllCountries.FindData("Libya")->ID;
  int territorials = 0;
  for (std::int32_t i = 0; i < libya.Count(); ++i) {
    const TUnit* u = libya.GetItem(i);
    if (u->UnitType() != TUnitType::utTerritorial) continue;
    ++territorials;
    EXPECT_EQ(u->Country(), libyaId) << u->Name();
  }
  EXPECT_EQ(territorials, 2);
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
