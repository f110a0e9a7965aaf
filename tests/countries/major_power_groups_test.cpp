// The major power groups of a new game: the split by scenario and players,
// capped by the scenario's player limit, and one group "All" for a single
// player.

#include <gtest/gtest.h>

#include "countries/major_power_groups.h"
#include "countries/major_power_sets.h"
#include "game/player.h"
#include "game/scenario_data.h"
#include "support/session_fixture.h"

namespace veltrana::testing {
namespace {

using MC = TMajorCountries;
using enum TScenarioType;

class MajorPowerGroupsTest : public SessionTest {
 protected:
  std::vector<TMajorCountrySet> Groups(TScenarioType Scenario, int Players) {
    session().setup.scenario = Scenario;
    session().setup.currentScenario = ScenarioTable()[static_cast<std::size_t>(Scenario)];
    session().setup.legalMajorCountries =
        session().setup.currentScenario.StartingLegalMajorCountries;
    FreePlayerTable(session());
    CreatePlayerTable(session());
    for (int i = 0; i < Players; ++i) {
      session().players->Add(new TPlayer("Player " + std::to_string(i + 1), false, false));
    }
    std::vector<TMajorCountrySet> sets;
    for (const TMajorPowerGroup& group : CreateMajorPowerGroups(session())) {
      sets.push_back(group.Countries);
    }
    return sets;
  }
};

TEST_F(MajorPowerGroupsTest, TheSplitFollowsTheScenarioAndItsPlayerLimit) {
  const auto set = [](std::initializer_list<MC> powers) {
    TMajorCountrySet s = 0;
    for (MC mc : powers) s |= MajorSetOf(mc);
    return s;
  };
  struct Case {
    TScenarioType scenario;
    int players;
    std::vector<TMajorCountrySet> groups;
  };
  const std::vector<Case> cases{
      // Six players in Day of Infamy are four.
      {scDayOfInfamy,
       6,
       {set({MC::mcJapan}), set({MC::mcUnitedStates}), set({MC::mcCommonwealth}),
        set({MC::mcChina, MC::mcUSSR})}},
      {scBarbarossa, 5, {set({MC::mcGermany}), set({MC::mcUSSR})}},
      {scGuadalcanal, 3, {set({MC::mcJapan}), set({MC::mcCommonwealth, MC::mcUnitedStates})}},
      // Vichy France goes with Germany where it takes part in the game.
      {scLebensraum,
       4,
       {set({MC::mcGermany, MC::mcVichyFrance}), set({MC::mcItaly, MC::mcJapan}),
        set({MC::mcChina, MC::mcCommonwealth, MC::mcUnitedStates}),
        set({MC::mcFrance, MC::mcUSSR})}},
      {scGlobalWar,
       2,
       {set({MC::mcGermany, MC::mcItaly, MC::mcJapan}),
        set({MC::mcChina, MC::mcCommonwealth, MC::mcFrance, MC::mcUnitedStates, MC::mcUSSR})}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Groups(c.scenario, c.players), c.groups)
        << static_cast<int>(c.scenario) << " with " << c.players;
  }
}

TEST_F(MajorPowerGroupsTest, OnePlayerHasAllTheLegalPowersWithTheirObjectives) {
  const auto groups = CreateMajorPowerGroups([&]() -> Session& {
    Groups(scDayOfInfamy, 1);
    return session();
  }());
  ASSERT_EQ(groups.size(), 1u);
  EXPECT_EQ(groups[0].Countries, session().setup.legalMajorCountries);
  EXPECT_EQ(groups[0].Description(session()), "All");
  // Japan 9, China 1, the Commonwealth 10, France 1, the United States 11,
  // the USSR 3.
  EXPECT_EQ(groups[0].Objectives(session()), 35);
  EXPECT_EQ(groups[0].Caption(session()), "All (35)");
}

}  // namespace
}  // namespace veltrana::testing
