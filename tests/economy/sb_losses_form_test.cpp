// The strategic bombing losses dialog: which rows its grids have under the
// optional rules, which powers have a column in which grid, and the cells'
// texts.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../units/stack_fixture.h"
#include "countries/major_country.h"
#include "economy/sb_losses_form.h"
#include "game/krov_game.h"
#include "game/options.h"
#include "game/player.h"
#include "support/game_fixture.h"
#include "game/dialog_manager.h"
#include "units/special_unit.h"
#include "units/unit_table.h"

namespace veltrana {
namespace sb_losses_form_test {

using namespace testing;
using MC = TMajorCountries;
using F = TSBLossesForm;

// Checks the grid texts that TSBLossesForm works out from the session. Most tests set option
// flags, country fields or units on the map first, then construct the form and read its cells at
// once, since the constructor alone fills both grids. The last test instead goes through
// OpenGameDialog and acts on the form that the session's view holds while the dialog is up.
class SBLosses : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    Build(2);
  }
  // Writes the flag straight into the setup array, so it has to be called before the form under
  // test is built.
  void Rule(TOptionalRule r, bool on = true) {
    session().setup.optionalRules[static_cast<std::size_t>(r)] = on;
  }
  // Cells is stored column by column, so one index gives a whole column, header cell included.
  static std::vector<std::string> Column(const F::TGrid& g, int c) {
    return g.Cells[static_cast<std::size_t>(c)];
  }
  // A row has to be gathered across the columns; its first entry is the row's label.
  static std::vector<std::string> Row(const F::TGrid& g, int r) {
    std::vector<std::string> row;
    for (int c = 0; c < g.ColCount(); ++c) row.push_back(g.Cell(c, r));
    return row;
  }
};

TEST_F(SBLosses, WithoutTheRulesOnlyProductionAndOilLostShowPerPower) {
  major(MC::mcGermany)->ProductionLost = 3;
  major(MC::mcUSSR)->OilLost = 2;
  const F form(session());
  EXPECT_EQ(form.Caption, "Strategic Bombing/Resource Losses (" + game().Date().AsString() + ")");
  EXPECT_EQ(Column(form.AxisLosses, 0),
            (std::vector<std::string>{"", "Production Points Lost", "Oil Lost"}));
  EXPECT_EQ(Row(form.AxisLosses, 0), (std::vector<std::string>{"", "Germany", "Italy", "Japan"}));
  // A power that lost nothing shows "0", not an empty cell.
  EXPECT_EQ(Row(form.AxisLosses, 1), (std::vector<std::string>{"Production Points Lost", "3", "0", "0"}));
  // The Allied grid: China, the Commonwealth, France, the United States and
  // the USSR, in the table's order.
  ASSERT_EQ(form.AlliedLosses.ColCount(), 6);
  EXPECT_EQ(form.AlliedLosses.Cell(5, 0), major(MC::mcUSSR)->Name());
  // With no rule on, row 2 is "Oil Lost"; other rules would push it further down.
  EXPECT_EQ(form.AlliedLosses.Cell(5, 2), "2");
  EXPECT_TRUE(form.AxisVisible()) << "the Axis grid shows first";
}

TEST_F(SBLosses, EveryRuleOnListsTwelveKindsInTheirOrder) {
  for (TOptionalRule r : {TOptionalRule::OilRules, TOptionalRule::FactoryConstruction,
                          TOptionalRule::SyntheticOilPlants, TOptionalRule::SavingResources}) {
    Rule(r);
  }
  const F form(session());
  std::vector<std::string> expected{""};
  // Row kinds count from 1, because row 0 is the header with its empty label.
  for (int k = 1; k <= F::kRowKinds; ++k) expected.emplace_back(F::kRowLabels[static_cast<std::size_t>(k)]);
  EXPECT_EQ(Column(form.AxisLosses, 0), expected);
  EXPECT_EQ(Column(form.AlliedLosses, 0), expected);
  // Twelve kinds and the header, written as a number so that a changed kRowKinds is noticed; the
  // expected list above would simply follow it.
  EXPECT_EQ(form.AxisLosses.RowCount(), 13);
  // Nothing needs oil: the need shows "0".
  EXPECT_EQ(form.AxisLosses.Cell(1, 1), "0");
}

TEST_F(SBLosses, EachRuleAddsItsOwnRows) {
  struct Case {
    TOptionalRule rule;
    std::vector<std::string> labels;
  };
  // Two rows show under every rule; the four rules add 2, 1, 3 and 4 more, which makes the twelve
  // kinds of the test above.
  const std::vector<Case> cases{
      {TOptionalRule::OilRules,
       {"", "Oil Needed (Minimum)", "Oil Needed (Maximum)", "Production Points Lost", "Oil Lost"}},
      {TOptionalRule::FactoryConstruction,
       {"", "Destroyed Factories", "Production Points Lost", "Oil Lost"}},
      {TOptionalRule::SyntheticOilPlants,
       {"", "Destroyed Oil", "Destroyed Synth Oil", "Production Points Lost", "Synth Oil Lost", "Oil Lost"}},
      {TOptionalRule::SavingResources,
       {"", "Saved Build Points Lost", "Production Points Lost", "Oil Lost", "Saved Oil Lost",
        "Saved Oil Resources", "Saved Build Points"}},
  };
  for (const Case& c : cases) {
    // Without this the rows of the previous case's rule would remain in the next case's column.
    session().setup.optionalRules.fill(false);
    Rule(c.rule);
    EXPECT_EQ(Column(F(session()).AlliedLosses, 0), c.labels) << static_cast<int>(c.rule);
  }
}

// Raw amounts are in ten-thousandths: 25000 is 2.5 and 2500 is .25. Trailing zeros go too, so
// 30000 is "3", but zero itself keeps its digit.
TEST_F(SBLosses, OilAmountsShowWithoutALeadingZero) {
  const std::vector<std::pair<std::int64_t, std::string>> cases{
      {2500, ".25"}, {0, "0"}, {25000, "2.5"}, {5000, ".5"}, {30000, "3"}};
  for (const auto& [raw, text] : cases) EXPECT_EQ(F::OilText(raw), text) << raw;
}

TEST_F(SBLosses, VichyFranceHasNoColumnInBarbarossaNorAPowerWithoutAPlayer) {
  TMajorCountry* vichy = major(MC::mcVichyFrance);
  vichy->Player = player(0);
  vichy->SetSide(TSides::sdAxis);
  // The label column counts as well: it, Germany, Italy, Japan and Vichy France make 5.
  EXPECT_EQ(F(session()).AxisLosses.ColCount(), 5) << "Vichy France played";
  session().setup.scenario = TScenarioType::scBarbarossa;
  EXPECT_EQ(F(session()).AxisLosses.ColCount(), 4);
  session().setup.scenario = TScenarioType::scGlobalWar;
  major(MC::mcItaly)->Player = nullptr;
  // Outside Barbarossa Vichy France has its column again, while Italy, now without a player, drops
  // out and the later powers move left.
  EXPECT_EQ(Row(F(session()).AxisLosses, 0),
            (std::vector<std::string>{"", "Germany", "Japan", vichy->Name()}));
}

TEST_F(SBLosses, SavedPointsOnTheMapAddUpByControllingPower) {
  session().gameUnits = std::make_unique<TUnitTable>();
  BuildStackWorld(session());
  Rule(TOptionalRule::SavingResources);
  // Two counters in the same hex, to be added up as 3 + 4 = 7.
  for (std::uint8_t points : {3, 4}) {
    (new TOilPoints(fixture::Germany, points))->MoveInto({TUnitPlacement::upOnMap, kLand.x, kLand.y, TTurn::tJanFeb}, false);
  }
  (new TBuildPoints(fixture::Germany, 200))->MoveInto({TUnitPlacement::upOnMap, kLand.x, kLand.y, TTurn::tJanFeb}, false);
  (new TBuildPoints(fixture::Germany, 100))->MoveInto({TUnitPlacement::upOnMap, kOtherLand.x, kOtherLand.y, TTurn::tJanFeb}, false);
  const F form(session());
  const std::vector<std::string> labels = Column(form.AxisLosses, 0);
  // Finds a row by its label, since row numbers depend on the rules in force; -1 if no row has it.
  const auto row = [&](const std::string& label) {
    for (std::size_t r = 0; r < labels.size(); ++r) {
      if (labels[r] == label) return static_cast<int>(r);
    }
    return -1;
  };
  EXPECT_EQ(form.AxisLosses.Cell(1, row("Saved Oil Resources")), "7");
  // 200 in one hex and 100 in another; a sum kept in one byte would show 44.
  EXPECT_EQ(form.AxisLosses.Cell(1, row("Saved Build Points")), "300") << "above 255 in full";
  EXPECT_EQ(form.AxisLosses.Cell(2, row("Saved Oil Resources")), "0") << "Italy has none";
}

TEST_F(SBLosses, TheTabsSwapTheGridsAndEachOpeningStartsOnTheAxisGrid) {
  int opened = 0;
  // Runs in place of the shown dialog, the only time here when the view's form pointer may be
  // used.
  shell().dialogFakes[F::kDialogNumber] = [&] {
    ++opened;
    F& form = *session().view.sbLossesForm;
    EXPECT_TRUE(form.AxisVisible());
    form.TabClick(1);
    EXPECT_FALSE(form.AxisVisible());
    form.KeyDown();
    EXPECT_TRUE(form.Closed());
    return 0;
  };
  OpenGameDialog(session(), F::kDialogNumber);
  // The first opening ended on the Allied grid, so this one proves that the choice of tab is not
  // carried over.
  OpenGameDialog(session(), F::kDialogNumber);
  // Also makes sure that the checks inside the fake really ran.
  EXPECT_EQ(opened, 2);
  EXPECT_EQ(session().view.sbLossesForm, nullptr) << "the form goes with the dialog";
}

}  // namespace sb_losses_form_test
}  // namespace veltrana
