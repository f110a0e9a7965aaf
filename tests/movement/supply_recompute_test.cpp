// The supply recompute runs the steps the change flags make necessary, in
// their fixed order, times them for the debug panel, and leaves the flags
// up to date.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "countries/major_country.h"
#include "game/supply_recompute.h"
#include "movement/supply_sources_form.h"
#include "supply_fixture.h"

namespace veltrana {
namespace {

class StepLog : public TSupplyStepRecorder {
 public:
  void StepRan(int Step) override { steps.push_back(Step); }
  std::vector<int> steps;
};

std::vector<int> Steps(int First, int Last) {
  std::vector<int> steps;
  for (int s = First; s <= Last; ++s) steps.push_back(s);
  return steps;
}

class SupplyRecomputeTest : public testing::SupplyWorldTest {
 protected:
  void SetUp() override {
    SupplyWorldTest::SetUp();
    tables().StepRecorder = &log;
    // Only the major powers take part: these cases are about the steps.
    for (int id = 0; id < countries().AllCountries.Count(); ++id) {
      const TGovernedArea* area = countries().AllCountries.GetItem(id);
      tables().SupplyExcluded[static_cast<std::size_t>(id)] =
          area == nullptr || area->AsMajorCountry() == nullptr;
    }
  }
  // Up to date after an earlier recompute.
  void UpToDate() {
    flags().SupplyDetermined = true;
    flags().ClearSupplyChanged();
  }
  StepLog log;
};

TEST_F(SupplyRecomputeTest, TheFlagsChooseTheSteps) {
  struct Case {
    const char* name;
    void (*change)(TSupplyFlags&);
    std::vector<int> steps;
  };
  const std::vector<Case> cases = {
      {"nothing changed", [](TSupplyFlags&) {}, {}},
      {"a unit's path spoilt", [](TSupplyFlags& f) { f.UnitPathsValid = false; }, {18, 22}},
      {"everything", [](TSupplyFlags& f) { f.SetAllSupplyChanged(); }, Steps(0, 22)},
      // A source flag of one side: the sources are built again, the
      // countries are not chosen again.
      {"a city gained",
       [](TSupplyFlags& f) { f.Note(&TSupplyFlags::CitySourceGained, TSides::sdAxis); },
       Steps(1, 22)},
      {"the weather", [](TSupplyFlags& f) { f.SupplyWeatherChanged = true; }, Steps(1, 22)},
      {"land paths lost",
       [](TSupplyFlags& f) { f.Note(&TSupplyFlags::LandPathsLost, TSides::sdAllied); },
       Steps(3, 22)},
      // Only the network flag: not out of date by itself.
      {"land net only", [](TSupplyFlags& f) { f.LandNetChanged[TSides::sdAllied] = true; }, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UpToDate();
    flags().SupplyDone = false;
    log.steps.clear();
    c.change(flags());
    DetermineSupply(session());
    EXPECT_EQ(log.steps, c.steps);
    EXPECT_TRUE(flags().SupplyDone);
    EXPECT_TRUE(flags().SupplyUpToDate());
  }
  // A network flag alone waits for the next recompute that runs.
  EXPECT_TRUE(flags().LandNetChanged[TSides::sdAllied]);
  flags().UnitPathsValid = false;
  DetermineSupply(session());
  EXPECT_FALSE(flags().LandNetChanged.Either());
}

TEST_F(SupplyRecomputeTest, NothingRunsBeforeSupplyIsSetUpOrWithoutAGame) {
  flags().SetAllSupplyChanged();
  flags().SupplyInitialized = false;
  DetermineSupply(session());
  EXPECT_TRUE(log.steps.empty());
  EXPECT_FALSE(flags().SupplyDone);
  EXPECT_TRUE(flags().SupplyAllChanged);

  flags().SupplyInitialized = true;
  session().FreeGame();
  DetermineSupply(session());
  EXPECT_TRUE(log.steps.empty());
  EXPECT_FALSE(flags().SupplyDone);
}

TEST_F(SupplyRecomputeTest, TheDebugPanelShowsEveryStepsTimeAndTheTotal) {
  UpToDate();
  flags().UnitPathsValid = false;
  tables().DebugText = "before";
  clock().step = 5;
  DetermineSupply(session(), false, 12);
  std::string expected = "Supply: 5";
  for (int s = 1; s <= 22; ++s) expected += ", 5";
  expected += ", 120";
  EXPECT_EQ(tables().DebugText, expected);
  EXPECT_EQ(flags().SupplyUndoUnit, 12);
  EXPECT_EQ(session().view.waitCursorCount, 0);
  // Only the unit searches ran, each once.
  EXPECT_EQ(log.steps, (std::vector<int>{18, 22}));

  // Up to date: the panel keeps its text; the display is still shown.
  DetermineSupply(session(), true, -1);
  EXPECT_EQ(tables().DebugText, expected);
  EXPECT_EQ(std::count(shell().gameDialogs.begin(), shell().gameDialogs.end(), TSupplySourcesForm::kDialogNumber), 1);
}

TEST_F(SupplyRecomputeTest, WhileLoadingTheProgressIsShown) {
  flags().SetAllSupplyChanged();
  session().control.CreatingNewGame = true;
  DetermineSupply(session());
  std::vector<int> percents;
  for (const auto& report : loadStatus().reports) {
    EXPECT_EQ(report.caption, "Determining Supply");
    EXPECT_EQ(report.position, 96);
    percents.push_back(report.percent);
  }
  EXPECT_EQ(percents, (std::vector<int>{10, 30, 40, 50, 55, 60, 65, 95}));
}

TEST_F(SupplyRecomputeTest, ALandingUnitChangesBothSidesLandNetworks) {
  UpToDate();
  MarkSupplyChangedBothSides(session());
  for (TSides side : {TSides::sdAxis, TSides::sdAllied}) {
    EXPECT_TRUE(flags().LandPathsLost[side]);
    EXPECT_TRUE(flags().LandPathsGained[side]);
    EXPECT_TRUE(flags().LandNetChanged[side]);
    EXPECT_FALSE(flags().SideSupplyValid[side]);
  }
  EXPECT_TRUE(flags().UnitPathsValid);
}

}  // namespace
}  // namespace veltrana
