/*
 * Checks how the major powers of a game split into an Axis and an Allied set, and how single
 * powers and sets of them are turned into text. Each fixture test writes a scenario and a legal
 * set into the session, then calls functions that take neither as an argument, so a result depends
 * on the last Setup call before it. The name lookup at the end needs no session.
 */
#include "countries/major_power_sets.h"

#include <gtest/gtest.h>

#include "countries/major_power_names.h"
#include "support/session_fixture.h"

namespace veltrana {
namespace {

using MC = TMajorCountries;

class MajorPowerSets : public testing::SessionTest {
 protected:
  void Setup(TScenarioType scenario, TMajorCountrySet legal) {
    session().setup.scenario = scenario;
    session().setup.legalMajorCountries = legal;
  }
};

TEST_F(MajorPowerSets, SidesTakeTheirLegalPowers) {
  Setup(TScenarioType::scGlobalWar, kAllMajorCountries);
  EXPECT_EQ(AxisMajorPowersInGame(),
            MajorSetOf(MC::mcGermany, MC::mcItaly, MC::mcJapan, MC::mcVichyFrance));
  EXPECT_EQ(AlliedMajorPowersInGame(), MajorSetOf(MC::mcChina, MC::mcCommonwealth, MC::mcFrance,
                                                  MC::mcUnitedStates, MC::mcUSSR));

  Setup(TScenarioType::scGuadalcanal, MajorSetOf(MC::mcJapan, MC::mcUnitedStates));
  EXPECT_EQ(AxisMajorPowersInGame(), MajorSetOf(MC::mcJapan));
  EXPECT_EQ(AlliedMajorPowersInGame(), MajorSetOf(MC::mcUnitedStates));
}

// Italy and Japan are both legal here, yet neither is in the Axis set: the scan leaves off at
// Italy and drops what comes after it. The Allied set is not cut.
TEST_F(MajorPowerSets, BarbarossaStopsTheAxisScanAtALegalItaly) {
  Setup(TScenarioType::scBarbarossa,
        MajorSetOf(MC::mcGermany, MC::mcItaly, MC::mcJapan, MC::mcCommonwealth, MC::mcUSSR));
  EXPECT_EQ(AxisMajorPowersInGame(), MajorSetOf(MC::mcGermany));
  EXPECT_EQ(AlliedMajorPowersInGame(), MajorSetOf(MC::mcCommonwealth, MC::mcUSSR));

  // Without Italy the scan goes on.
  Setup(TScenarioType::scBarbarossa, MajorSetOf(MC::mcGermany, MC::mcJapan));
  EXPECT_EQ(AxisMajorPowersInGame(), MajorSetOf(MC::mcGermany, MC::mcJapan));
}

// A power's side agrees with the two sets for every set-up: every legal set,
// with and without the Barbarossa cut at Italy.
TEST_F(MajorPowerSets, APowersSideIsTheSetThatHoldsIt) {
  for (TScenarioType scenario : {TScenarioType::scGlobalWar, TScenarioType::scBarbarossa}) {
    // The set is a bit mask, so counting up from 0 visits every combination of powers. The loop
    // ends only if the type can hold a value above kAllMajorCountries.
    for (TMajorCountrySet legal = 0; legal <= kAllMajorCountries; ++legal) {
      Setup(scenario, legal);
      const TMajorCountrySet axis = AxisMajorPowersInGame();
      const TMajorCountrySet allied = AlliedMajorPowersInGame();
      for (int i = 0; i < kMajorCountryCount; ++i) {
        const auto mc = static_cast<MC>(i);
        // A power in neither set, because it is not legal or was cut off at Italy, must report
        // sdNone.
        const TSides expected = InMajorSet(axis, mc)     ? TSides::sdAxis
                                : InMajorSet(allied, mc) ? TSides::sdAllied
                                                         : TSides::sdNone;
        ASSERT_EQ(MajorPowerSideInGame(mc), expected)
            << MajorPowerName(mc) << " legal " << legal << " scenario "
            << static_cast<int>(scenario);
      }
    }
  }
}

TEST_F(MajorPowerSets, SetToTextShortensOutsideGuadalcanal) {
  const TMajorCountrySet set = MajorSetOf(MC::mcItaly, MC::mcCommonwealth, MC::mcUnitedStates);
  Setup(TScenarioType::scGlobalWar, kAllMajorCountries);
  EXPECT_EQ(MajorPowerSetToText(set), "Italy/CW/USA");
  EXPECT_EQ(MajorPowerSetToText(kAllMajorCountries),
            "Germany/Italy/Japan/Vichy/China/CW/France/USA/USSR");
  EXPECT_EQ(MajorPowerSetToText(0), "");
  EXPECT_EQ(MajorPowerSetToText(MajorSetOf(MC::mcUSSR)), "USSR");

  Setup(TScenarioType::scGuadalcanal, kAllMajorCountries);
  // Guadalcanal writes "Commonwealth" and "Vichy France" in full, while "USA" stays short in both
  // scenarios. MajorPowerName has its own wording and gives "United States".
  EXPECT_EQ(MajorPowerSetToText(set), "Italy/Commonwealth/USA");
  EXPECT_EQ(MajorPowerSetToText(MajorSetOf(MC::mcVichyFrance, MC::mcUnitedStates)),
            "Vichy France/USA");
}

TEST(MajorPowerNames, StandardNames) {
  EXPECT_EQ(MajorPowerName(MC::mcGermany), "Germany");
  EXPECT_EQ(MajorPowerName(MC::mcVichyFrance), "Vichy France");
  EXPECT_EQ(MajorPowerName(MC::mcCommonwealth), "Commonwealth");
  EXPECT_EQ(MajorPowerName(MC::mcUnitedStates), "United States");
  EXPECT_EQ(MajorPowerName(MC::mcUSSR), "USSR");
}

}  // namespace
}  // namespace veltrana
