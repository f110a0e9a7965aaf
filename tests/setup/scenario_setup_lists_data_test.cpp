// The generated table of the scenario set-up lists: every list, group, text
// and designator range lies inside its array, the lists are found by scenario
// and major power, and the settings and branches the set-up reads are where
// the lists put them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "setup/scenario_setup_lists_data.h"

namespace veltrana {
namespace {

using MC = TMajorCountries;
using SC = TScenarioType;

std::vector<std::string> DesignatorsOf(const TSetupListGroup& Group) {
  std::vector<std::string> result;
  for (int i = 0; i < Group.DesignatorCount; ++i) {
    result.emplace_back(kSetupListDesignators[Group.DesignatorFirst + i]);
  }
  return result;
}

const TSetupListGroup& GroupOf(SC Scenario, MC Power, int Order) {
  const TSetupList* list = FindSetupList(Scenario, Power);
  EXPECT_NE(list, nullptr);
  EXPECT_LT(Order, list->GroupCount);
  return kSetupListGroups[list->GroupFirst + Order];
}

TEST(ScenarioSetupListsData, EveryRangeLiesInsideItsArray) {
  int groups = 0;
  int designators = 0;
  for (int l = 0; l < kSetupListCount; ++l) {
    const TSetupList& list = kSetupLists[l];
    ASSERT_EQ(list.GroupFirst, groups) << "list " << l;
    ASSERT_GT(list.GroupCount, 0);
    EXPECT_EQ(FindSetupList(list.Scenario, list.MajorPower), &list);
    for (int g = 0; g < list.GroupCount; ++g) {
      const TSetupListGroup& group = kSetupListGroups[groups++];
      ASSERT_EQ(group.DesignatorFirst, designators);
      ASSERT_GT(group.DesignatorCount, 0);
      designators += group.DesignatorCount;
      for (int t = 0; t < group.TextCount; ++t) {
        ASSERT_NE(kSetupListTexts[group.TextFirst + t], nullptr);
      }
    }
  }
  EXPECT_EQ(groups, kSetupListGroupCount);
  EXPECT_EQ(designators, kSetupListDesignatorCount);
}

TEST(ScenarioSetupListsData, PairsWithoutAListFindNone) {
  for (int s = 0; s < kScenarioCount; ++s) {
    EXPECT_EQ(FindSetupList(static_cast<SC>(s), MC::mcVichyFrance), nullptr);
  }
  EXPECT_EQ(FindSetupList(SC::scFascistTide, MC::mcJapan), nullptr);
  EXPECT_EQ(FindSetupList(SC::scDayOfInfamy, MC::mcGermany), nullptr);
  EXPECT_EQ(FindSetupList(SC::scDeclineAndFall, MC::mcItaly), nullptr);
}

TEST(ScenarioSetupListsData, GroupsKeepTheirBuildersAndLocations) {
  const TSetupList* barbarossa = FindSetupList(SC::scBarbarossa, MC::mcGermany);
  ASSERT_NE(barbarossa, nullptr);
  const TSetupListGroup& home = GroupOf(SC::scBarbarossa, MC::mcGermany, 1);
  ASSERT_EQ(home.Builder, TSetupListBuilder::sbCountries);
  ASSERT_EQ(home.TextCount, 3);
  EXPECT_STREQ(kSetupListTexts[home.TextFirst + 2], "NOT East Prussia");
  EXPECT_EQ(DesignatorsOf(home).back(), "IN 1");
  EXPECT_EQ(DesignatorsOf(home)[9], "[German SS]");

  const TSetupListGroup& siberians = GroupOf(SC::scBarbarossa, MC::mcUSSR, 6);
  EXPECT_EQ(siberians.Builder, TSetupListBuilder::sbProduction);
  EXPECT_EQ(siberians.Turn, TTurn::tNovDec);
  EXPECT_EQ(siberians.Year, 1941);
  EXPECT_FALSE(siberians.FaceDown);
  EXPECT_EQ(DesignatorsOf(siberians),
            (std::vector<std::string>{"PA 1", "FT 1", "[Siberia]", "IN 3"}));

  const TSetupListGroup& oyodo = GroupOf(SC::scDayOfInfamy, MC::mcJapan, 8);
  EXPECT_TRUE(oyodo.FaceDown);
  EXPECT_EQ(oyodo.Turn, TTurn::tMarApr);

  const TSetupListGroup& ulanBator = GroupOf(SC::scDayOfInfamy, MC::mcUSSR, 1);
  ASSERT_EQ(ulanBator.Builder, TSetupListBuilder::sbCity);
  EXPECT_STREQ(kSetupListTexts[ulanBator.TextFirst], "Ulan-Bator");
  EXPECT_STREQ(kSetupListTexts[ulanBator.TextFirst + 1], "Mongolia");

  const TSetupListGroup& blackSea = GroupOf(SC::scFascistTide, MC::mcUSSR, 1);
  ASSERT_EQ(blackSea.Builder, TSetupListBuilder::sbPorts);
  EXPECT_STREQ(kSetupListTexts[blackSea.TextFirst], "Black Sea");

  const TSetupListGroup& repair = GroupOf(SC::scGuadalcanal, MC::mcUnitedStates, 4);
  EXPECT_EQ(repair.Builder, TSetupListBuilder::sbRepairPool);
  EXPECT_EQ(repair.Kind, 22);
}

TEST(ScenarioSetupListsData, BranchesAndSettings) {
  // China: one Communist group, the rest Nationalist.
  for (SC s : {SC::scDayOfInfamy, SC::scBruteForce, SC::scDeclineAndFall}) {
    const TSetupList* china = FindSetupList(s, MC::mcChina);
    ASSERT_NE(china, nullptr);
    int communist = 0;
    for (int g = 0; g < china->GroupCount; ++g) {
      const TSetupListGroup& group = kSetupListGroups[china->GroupFirst + g];
      EXPECT_NE(group.Branch, TSetupListBranch::sbrNone);
      if (group.Branch == TSetupListBranch::sbrCommunist) {
        ++communist;
        EXPECT_EQ(group.Kind, 26);
      }
    }
    EXPECT_EQ(communist, 1);
  }
  // The partisan group of the Soviet list of 1942 is its last, "PT 1" alone.
  const TSetupList* ussr = FindSetupList(SC::scBruteForce, MC::mcUSSR);
  ASSERT_NE(ussr, nullptr);
  const TSetupListGroup& partisans = kSetupListGroups[ussr->GroupFirst + ussr->GroupCount - 1];
  EXPECT_EQ(partisans.Branch, TSetupListBranch::sbrPartisan);
  EXPECT_EQ(partisans.Kind, 25);
  EXPECT_EQ(DesignatorsOf(partisans), std::vector<std::string>{"PT 1"});

  // Every Japanese list draws militia from anywhere; two take the second
  // group's from Formosa only.
  for (int l = 0; l < kSetupListCount; ++l) {
    const TSetupList& list = kSetupLists[l];
    EXPECT_EQ(list.JapaneseMilitiaAnyCountry, list.MajorPower == MC::mcJapan);
    EXPECT_EQ(list.PolishUnits,
              list.MajorPower == MC::mcCommonwealth &&
                  (list.Scenario == SC::scDarkness || list.Scenario == SC::scDeclineAndFall));
    for (int g = 0; g < list.GroupCount; ++g) {
      const bool formosa =
          list.MajorPower == MC::mcJapan && g == 1 &&
          (list.Scenario == SC::scMissedTheBus || list.Scenario == SC::scGlobalWar);
      EXPECT_EQ(kSetupListGroups[list.GroupFirst + g].MilitiaFromFormosaOnly, formosa);
    }
  }
}

TEST(ScenarioSetupListsData, TheTwoFirstWarScenariosGiveGermanyTheSameGroups) {
  const TSetupList* tide = FindSetupList(SC::scFascistTide, MC::mcGermany);
  const TSetupList* global = FindSetupList(SC::scGlobalWar, MC::mcGermany);
  ASSERT_NE(tide, nullptr);
  ASSERT_NE(global, nullptr);
  ASSERT_EQ(tide->GroupCount, global->GroupCount);
  for (int g = 0; g < tide->GroupCount; ++g) {
    const TSetupListGroup& a = kSetupListGroups[tide->GroupFirst + g];
    const TSetupListGroup& b = kSetupListGroups[global->GroupFirst + g];
    EXPECT_EQ(a.Kind, b.Kind);
    EXPECT_EQ(a.Turn, b.Turn);
    EXPECT_EQ(a.Year, b.Year);
    EXPECT_EQ(a.FaceDown, b.FaceDown);
    EXPECT_EQ(DesignatorsOf(a), DesignatorsOf(b));
  }
}

}  // namespace
}  // namespace veltrana
