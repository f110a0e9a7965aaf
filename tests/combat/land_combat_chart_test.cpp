// The land combat charts as a function of the page, the cell and what the
// resolution shows: the headings, the reachable cells of the table chosen,
// the rolled cell, the automatic column, and no marks outside the phase.

#include "combat/land_combat_chart.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace veltrana {
namespace land_combat_chart_test {

using enum TLandCombatChartPage;
using enum TLandCombatChartCellKind;
using Cells = std::set<std::pair<int, int>>;

// The cells of a page drawn in Kind.
Cells Marked(TLandCombatChartPage Page, const TLandCombatChartState& State,
             TLandCombatChartCellKind Kind) {
  const int columns = Page == TwoD10 ? 3 : 10;
  const int rows = Page == TwoD10 ? 26 : 14;
  Cells cells;
  for (int c = 0; c < columns; ++c) {
    for (int r = 0; r < rows; ++r) {
      if (LandCombatChartCell(Page, c, r, State).Kind == Kind) cells.insert({c, r});
    }
  }
  return cells;
}

Cells Column(int c, int from, int to) {
  Cells cells;
  for (int r = from; r <= to; ++r) cells.insert({c, r});
  return cells;
}

TLandCombatChartState Blitz3To2() {
  TLandCombatChartState s;
  s.InResolutionPhase = true;
  s.SubPhase = 3;
  s.CombatType = "Blitzkrieg";
  s.BlitzColumn = 2;  // 3:2
  s.BlitzDRM = -1;
  s.AssaultColumn = 4;
  return s;
}

TEST(LandCombatChart, TheHeadingsAndCellsReadTheTables) {
  const TLandCombatChartState none;
  EXPECT_EQ(LandCombatChartCell(Blitz, 0, 0, none).Text, "Die");
  EXPECT_EQ(LandCombatChartCell(Blitz, 1, 0, none).Text, "1:2");
  EXPECT_EQ(LandCombatChartCell(Assault, 9, 0, none).Text, "10:1");
  EXPECT_EQ(LandCombatChartCell(Blitz, 0, 13, none).Text, "13+");
  EXPECT_EQ(LandCombatChartCell(Blitz, 1, 1, none).Text, "2/-");
  EXPECT_EQ(LandCombatChartCell(Assault, 9, 13, none).Text, "*/2S");
  EXPECT_EQ(LandCombatChartCell(TwoD10, 2, 0, none).Text, "Blitzkrieg");
  EXPECT_EQ(LandCombatChartCell(TwoD10, 0, 1, none).Text, "-1");
  EXPECT_EQ(LandCombatChartCell(TwoD10, 1, 1, none).Text, "5/-");
  EXPECT_EQ(LandCombatChartCell(Blitz, 0, 5, none).Kind, RowHeader);
  EXPECT_EQ(LandCombatChartCell(Blitz, 4, 0, none).Kind, ColumnHeader);
}

TEST(LandCombatChart, TheChosenTableMarksItsReachAndTheRolledCell) {
  TLandCombatChartState s = Blitz3To2();
  EXPECT_EQ(Marked(Blitz, s, Range), Column(3, 1, 9));
  EXPECT_TRUE(Marked(Assault, s, Range).empty()) << "the Blitzkrieg table was chosen";
  // Before the type is chosen both tables are marked.
  s.CombatType.clear();
  EXPECT_EQ(Marked(Assault, s, Range), Column(5, 1, 10));
  // A roll of 4 with -1 reads row 3.
  s = Blitz3To2();
  s.SubPhase = 6;
  s.ModifiedRoll = 3;
  EXPECT_EQ(Marked(Blitz, s, DieRoll), (Cells{{3, 3}}));
  EXPECT_EQ(Marked(Blitz, s, Range).size(), 8u);
  // Automatic Blitzkrieg odds mark the whole last column, before and after
  // the roll.
  for (std::uint8_t sub : {std::uint8_t{0}, std::uint8_t{6}}) {
    TLandCombatChartState a = Blitz3To2();
    a.SubPhase = sub;
    a.BlitzColumn = 8;
    EXPECT_EQ(Marked(Blitz, a, Range), Column(9, 1, 13)) << int{sub};
  }
}

TEST(LandCombatChart, TheTwoDiceTableMarksFromTheModifierToTheLastRow) {
  TLandCombatChartState s;
  s.InResolutionPhase = true;
  s.SubPhase = 4;
  s.IsAssault = true;
  s.AssaultDRM = 5;
  s.ModifiedRoll = 30;  // beyond the table: no row of its own
  // The rows headed 7 to 23.
  EXPECT_EQ(Marked(TwoD10, s, Range), Column(1, 9, 25));
  EXPECT_TRUE(Marked(TwoD10, s, DieRoll).empty());
  s.ModifiedRoll = 12;
  EXPECT_EQ(Marked(TwoD10, s, DieRoll), (Cells{{1, 14}}));
}

TEST(LandCombatChart, NothingIsMarkedOutsideTheResolutionPhase) {
  TLandCombatChartState s = Blitz3To2();
  s.InResolutionPhase = false;
  for (TLandCombatChartPage page : {Blitz, Assault, TwoD10}) {
    EXPECT_TRUE(Marked(page, s, Range).empty());
    EXPECT_TRUE(Marked(page, s, DieRoll).empty());
  }
}

}  // namespace land_combat_chart_test
}  // namespace veltrana
