// The generated table of the scenario set-up lists: every list, group, text
// and designator range lies inside its array, the lists are found by scenario
// and major power, and the settings and branches the set-up reads are where
// the lists put them.

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "setup/scenario_setup_lists_data.h"

namespace veltrana {
namespace {

using MC = TMajorCountries;
using SC = TScenarioType;

// Copies the group's slice of the shared designator array into strings, so that two groups compare
// by text and not by pointer. The slice runs from DesignatorFirst for DesignatorCount entries:
// first 10 and count 3 read entries 10, 11 and 12. The result keeps the table's order, which the
// tests rely on when they pick an entry by position.
std::vector<std::string> DesignatorsOf(const TSetupListGroup& Group) {
  std::vector<std::string> result;
  for (int i = 0; i < Group.DesignatorCount; ++i) {
    result.emplace_back(kSetupListDesignators[Group.DesignatorFirst + i]);
  }
  return result;
}

// Order counts from zero within the list, not within the whole group array: with GroupFirst 6,
// Order 1 yields entry 7. Callers name a pair that has a list. The result refers to the table
// entry itself, so it stays valid for the whole test.
const TSetupListGroup& GroupOf(SC Scenario, MC Power, int Order) {
  const TSetupList* list = FindSetupList(Scenario, Power);
  EXPECT_NE(list, nullptr);
  EXPECT_LT(Order, list->GroupCount);
  return kSetupListGroups[list->GroupFirst + Order];
}

// Proves the ranges by running totals instead of bounds checks. Lists and groups must be packed in
// table order, each starting exactly where the one before it ended, so gaps and overlaps both
// fail.
TEST(ScenarioSetupListsData, EveryRangeLiesInsideItsArray) {
  int groups = 0;
  int designators = 0;
  for (int l = 0; l < kSetupListCount; ++l) {
    const TSetupList& list = kSetupLists[l];
    // If the first list has 6 groups, the second must have GroupFirst 6. A mismatch ends the test,
    // since the running index below would no longer point at this list's groups.
    ASSERT_EQ(list.GroupFirst, groups) << "list " << l;
    ASSERT_GT(list.GroupCount, 0);
    // Compares addresses, not contents: the lookup must return this very entry. Two entries with
    // the same scenario and power could not both pass, so this also shows that each pair is
    // unique.
    EXPECT_EQ(FindSetupList(list.Scenario, list.MajorPower), &list);
    for (int g = 0; g < list.GroupCount; ++g) {
      // The running total doubles as the index. It equals list.GroupFirst + g because the start of
      // the list was checked above.
      const TSetupListGroup& group = kSetupListGroups[groups++];
      ASSERT_EQ(group.DesignatorFirst, designators);
      // An empty group is not allowed; other tests take the last designator of a group or one at a
      // fixed position.
      ASSERT_GT(group.DesignatorCount, 0);
      designators += group.DesignatorCount;
      // Texts are not held to the packed order of groups and designators; each one a group refers
      // to must only be present. A group with TextCount 0 passes.
      for (int t = 0; t < group.TextCount; ++t) {
        ASSERT_NE(kSetupListTexts[group.TextFirst + t], nullptr);
      }
    }
  }
  // Equal totals close the proof: the last range ends exactly at the end of its array, and no
  // entry is left over that belongs to no list.
  EXPECT_EQ(groups, kSetupListGroupCount);
  EXPECT_EQ(designators, kSetupListDesignatorCount);
}

// Vichy France is tried with every scenario number from zero up. The three single pairs use powers
// that do have lists in other scenarios, so a lookup that matched on the power alone would fail
// here.
TEST(ScenarioSetupListsData, PairsWithoutAListFindNone) {
  for (int s = 0; s < kScenarioCount; ++s) {
    EXPECT_EQ(FindSetupList(static_cast<SC>(s), MC::mcVichyFrance), nullptr);
  }
  EXPECT_EQ(FindSetupList(SC::scFascistTide, MC::mcJapan), nullptr);
  EXPECT_EQ(FindSetupList(SC::scDayOfInfamy, MC::mcGermany), nullptr);
  EXPECT_EQ(FindSetupList(SC::scDeclineAndFall, MC::mcItaly), nullptr);
}

// Samples groups of five builders and checks that the fields each one carries came through. The
// group numbers passed to GroupOf count from zero, so inserting or reordering groups in a list
// shifts them and these numbers must follow.
TEST(ScenarioSetupListsData, GroupsKeepTheirBuildersAndLocations) {
  const TSetupList* barbarossa = FindSetupList(SC::scBarbarossa, MC::mcGermany);
  ASSERT_NE(barbarossa, nullptr);
  const TSetupListGroup& home = GroupOf(SC::scBarbarossa, MC::mcGermany, 1);
  ASSERT_EQ(home.Builder, TSetupListBuilder::sbCountries);
  // The exact count matters because the third text, at offset 2, is read next.
  ASSERT_EQ(home.TextCount, 3);
  EXPECT_STREQ(kSetupListTexts[home.TextFirst + 2], "NOT East Prussia");
  EXPECT_EQ(DesignatorsOf(home).back(), "IN 1");
  // Position 9 is the tenth designator. Bracketed entries sit in the same array as the plain ones
  // and take up a position like them.
  EXPECT_EQ(DesignatorsOf(home)[9], "[German SS]");

  const TSetupListGroup& siberians = GroupOf(SC::scBarbarossa, MC::mcUSSR, 6);
  EXPECT_EQ(siberians.Builder, TSetupListBuilder::sbProduction);
  EXPECT_EQ(siberians.Turn, TTurn::tNovDec);
  EXPECT_EQ(siberians.Year, 1941);
  EXPECT_FALSE(siberians.FaceDown);
  // The whole group is compared, order included. "[Siberia]" counts as a designator, so
  // DesignatorCount is 4 here, not 3.
  EXPECT_EQ(DesignatorsOf(siberians),
            (std::vector<std::string>{"PA 1", "FT 1", "[Siberia]", "IN 3"}));

  const TSetupListGroup& oyodo = GroupOf(SC::scDayOfInfamy, MC::mcJapan, 8);
  EXPECT_TRUE(oyodo.FaceDown);
  EXPECT_EQ(oyodo.Turn, TTurn::tMarApr);

  const TSetupListGroup& ulanBator = GroupOf(SC::scDayOfInfamy, MC::mcUSSR, 1);
  // The builder is checked before the texts because it goes with their layout: this city group
  // holds the city first and its country second, while the port group below starts with a sea.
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
      // Each Chinese group must name some branch; the count after the loop then fixes how many are
      // Communist.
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
  // The last group is at GroupFirst + GroupCount - 1: a list of 12 groups ends at GroupFirst + 11.
  const TSetupListGroup& partisans = kSetupListGroups[ussr->GroupFirst + ussr->GroupCount - 1];
  EXPECT_EQ(partisans.Branch, TSetupListBranch::sbrPartisan);
  EXPECT_EQ(partisans.Kind, 25);
  EXPECT_EQ(DesignatorsOf(partisans), std::vector<std::string>{"PT 1"});

  // Every Japanese list draws militia from anywhere; two take the second
  // group's from Formosa only.
  for (int l = 0; l < kSetupListCount; ++l) {
    const TSetupList& list = kSetupLists[l];
    // Comparing the flag with a condition checks both directions: it must be set for Japan and
    // clear for every other power. The Polish and Formosa flags below are tested the same way.
    EXPECT_EQ(list.JapaneseMilitiaAnyCountry, list.MajorPower == MC::mcJapan);
    EXPECT_EQ(list.PolishUnits,
              list.MajorPower == MC::mcCommonwealth &&
                  (list.Scenario == SC::scDarkness || list.Scenario == SC::scDeclineAndFall));
    for (int g = 0; g < list.GroupCount; ++g) {
      // Here g == 1 is the second group of the list. As every group of every list passes through,
      // a flag set anywhere else fails too.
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
  // Equal counts let one index g serve both lists in the loop.
  ASSERT_EQ(tide->GroupCount, global->GroupCount);
  for (int g = 0; g < tide->GroupCount; ++g) {
    const TSetupListGroup& a = kSetupListGroups[tide->GroupFirst + g];
    const TSetupListGroup& b = kSetupListGroups[global->GroupFirst + g];
    EXPECT_EQ(a.Kind, b.Kind);
    EXPECT_EQ(a.Turn, b.Turn);
    EXPECT_EQ(a.Year, b.Year);
    EXPECT_EQ(a.FaceDown, b.FaceDown);
    // The two lists own separate designator ranges, so DesignatorFirst differs even when the
    // groups match; the texts themselves have to be compared.
    EXPECT_EQ(DesignatorsOf(a), DesignatorsOf(b));
  }
}

// Every list is the size the game's design gives it: groups and
// designators per scenario and major power (China's counting both its
// branches), the partisan groups of one designator apart.
TEST(ScenarioSetupListsData, EveryListHasItsDesignedSize) {
  // Serves both as an expected row and as the tally counted from the table. Both numbers leave
  // partisan groups out.
  struct Size {
    SC scenario;
    MC power;
    int groups;
    int designators;
  };
  // Rows are looked up by scenario and power, so their order is free. A new list needs a row here
  // and new totals at the end of the test.
  const Size sizes[] = {
      {SC::scBarbarossa, MC::mcGermany, 6, 67},
      {SC::scBarbarossa, MC::mcUSSR, 7, 55},
      {SC::scGuadalcanal, MC::mcJapan, 9, 115},
      {SC::scGuadalcanal, MC::mcCommonwealth, 6, 77},
      {SC::scGuadalcanal, MC::mcUnitedStates, 9, 85},
      {SC::scFascistTide, MC::mcGermany, 6, 79},
      {SC::scFascistTide, MC::mcItaly, 9, 70},
      {SC::scFascistTide, MC::mcCommonwealth, 11, 172},
      {SC::scFascistTide, MC::mcFrance, 9, 63},
      {SC::scFascistTide, MC::mcUnitedStates, 3, 34},
      {SC::scFascistTide, MC::mcUSSR, 8, 40},
      {SC::scDayOfInfamy, MC::mcJapan, 12, 135},
      {SC::scDayOfInfamy, MC::mcChina, 2, 20},
      {SC::scDayOfInfamy, MC::mcCommonwealth, 13, 135},
      {SC::scDayOfInfamy, MC::mcUnitedStates, 11, 108},
      {SC::scDayOfInfamy, MC::mcUSSR, 5, 29},
      {SC::scMissedTheBus, MC::mcGermany, 13, 121},
      {SC::scMissedTheBus, MC::mcItaly, 10, 74},
      {SC::scMissedTheBus, MC::mcJapan, 11, 129},
      {SC::scMissedTheBus, MC::mcChina, 2, 20},
      {SC::scMissedTheBus, MC::mcCommonwealth, 16, 234},
      {SC::scMissedTheBus, MC::mcFrance, 3, 14},
      {SC::scMissedTheBus, MC::mcUnitedStates, 12, 105},
      {SC::scMissedTheBus, MC::mcUSSR, 11, 55},
      {SC::scLebensraum, MC::mcGermany, 18, 171},
      {SC::scLebensraum, MC::mcItaly, 9, 73},
      {SC::scLebensraum, MC::mcJapan, 11, 130},
      {SC::scLebensraum, MC::mcChina, 2, 20},
      {SC::scLebensraum, MC::mcCommonwealth, 19, 235},
      {SC::scLebensraum, MC::mcFrance, 3, 15},
      {SC::scLebensraum, MC::mcUnitedStates, 12, 115},
      {SC::scLebensraum, MC::mcUSSR, 10, 68},
      {SC::scWakingGiant, MC::mcGermany, 19, 179},
      {SC::scWakingGiant, MC::mcItaly, 10, 76},
      {SC::scWakingGiant, MC::mcJapan, 12, 135},
      {SC::scWakingGiant, MC::mcChina, 2, 20},
      {SC::scWakingGiant, MC::mcCommonwealth, 19, 244},
      {SC::scWakingGiant, MC::mcFrance, 3, 14},
      {SC::scWakingGiant, MC::mcUnitedStates, 11, 138},
      {SC::scWakingGiant, MC::mcUSSR, 12, 69},
      {SC::scBruteForce, MC::mcGermany, 20, 187},
      {SC::scBruteForce, MC::mcItaly, 8, 74},
      {SC::scBruteForce, MC::mcJapan, 13, 142},
      {SC::scBruteForce, MC::mcChina, 3, 23},
      {SC::scBruteForce, MC::mcCommonwealth, 18, 246},
      {SC::scBruteForce, MC::mcFrance, 3, 14},
      {SC::scBruteForce, MC::mcUnitedStates, 13, 162},
      {SC::scBruteForce, MC::mcUSSR, 11, 67},
      {SC::scDarkness, MC::mcGermany, 17, 170},
      {SC::scDarkness, MC::mcItaly, 5, 61},
      {SC::scDarkness, MC::mcJapan, 12, 134},
      {SC::scDarkness, MC::mcChina, 3, 24},
      {SC::scDarkness, MC::mcCommonwealth, 18, 251},
      {SC::scDarkness, MC::mcFrance, 4, 25},
      {SC::scDarkness, MC::mcUnitedStates, 14, 214},
      {SC::scDarkness, MC::mcUSSR, 11, 71},
      {SC::scDeclineAndFall, MC::mcGermany, 17, 182},
      {SC::scDeclineAndFall, MC::mcJapan, 11, 134},
      {SC::scDeclineAndFall, MC::mcChina, 3, 26},
      {SC::scDeclineAndFall, MC::mcCommonwealth, 17, 285},
      {SC::scDeclineAndFall, MC::mcFrance, 5, 36},
      {SC::scDeclineAndFall, MC::mcUnitedStates, 16, 267},
      {SC::scDeclineAndFall, MC::mcUSSR, 10, 73},
      {SC::scGlobalWar, MC::mcGermany, 6, 79},
      {SC::scGlobalWar, MC::mcItaly, 9, 70},
      {SC::scGlobalWar, MC::mcJapan, 11, 107},
      {SC::scGlobalWar, MC::mcChina, 2, 18},
      {SC::scGlobalWar, MC::mcCommonwealth, 12, 195},
      {SC::scGlobalWar, MC::mcFrance, 11, 66},
      {SC::scGlobalWar, MC::mcUnitedStates, 10, 89},
      {SC::scGlobalWar, MC::mcUSSR, 10, 48},
  };
  // With as many rows as lists, and each row's distinct pair found below, no list goes unmeasured.
  ASSERT_EQ(std::size(sizes), static_cast<std::size_t>(kSetupListCount));
  int groups = 0;
  int designators = 0;
  int partisanGroups = 0;
  for (const Size& size : sizes) {
    const TSetupList* list = FindSetupList(size.scenario, size.power);
    ASSERT_NE(list, nullptr) << static_cast<int>(size.scenario) << " "
                             << static_cast<int>(size.power);
    Size found{size.scenario, size.power, 0, 0};
    for (int g = 0; g < list->GroupCount; ++g) {
      const TSetupListGroup& group = kSetupListGroups[list->GroupFirst + g];
      // Partisan groups are checked for their single designator and then skipped, so they enter
      // neither the row's sizes nor the totals.
      if (group.Branch == TSetupListBranch::sbrPartisan) {
        ++partisanGroups;
        EXPECT_EQ(DesignatorsOf(group), std::vector<std::string>{"PT 1"});
        continue;
      }
      ++found.groups;
      found.designators += group.DesignatorCount;
    }
    EXPECT_EQ(found.groups, size.groups)
        << static_cast<int>(size.scenario) << " " << static_cast<int>(size.power);
    EXPECT_EQ(found.designators, size.designators)
        << static_cast<int>(size.scenario) << " " << static_cast<int>(size.power);
    groups += found.groups;
    designators += found.designators;
  }
  // These totals add up what was found in the table, not the rows. With the 7 partisan groups of
  // one designator each, the whole table holds 706 groups and 7285 designators.
  EXPECT_EQ(groups, 699);
  EXPECT_EQ(designators, 7278);
  EXPECT_EQ(partisanGroups, 7);
}

}  // namespace
}  // namespace veltrana
