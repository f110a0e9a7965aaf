// The four land combat results tables read cell by cell through the lookup
// and the chart text, against the printed charts; the fields a few cells
// stand for; and what no cell ever fills.

#include <gtest/gtest.h>

#include <string>

#include "combat/land_combat_tables.h"

namespace veltrana {
namespace {

using enum TLandCombatRetreat;

// The printed charts, row by row (rows 1..13, columns 0..8; with two dice
// rows -1..23).
const char* const kBlitz[13][9] = {
    {"2/-", "2/-", "2/-", "2/-", "1/-", "1/-", "1/1", "1/R", "*/2B"},
    {"2/-", "2/-", "2/-", "1/-", "1/-", "1/1", "1/R", "*/B", "*/2B"},
    {"2/-", "2/-", "1/-", "1/-", "1/1", "-/1", "-/1R", "*/B", "*/2B"},
    {"2/-", "1/-", "1/-", "1/1", "-/1", "1/R", "*/B", "*/1B", "*/2B"},
    {"1/-", "1/-", "1/1", "-/1", "1/R", "-/1R", "*/B", "*/1B", "*/2B"},
    {"1/-", "1/-", "-/1", "1/R", "-/R", "*/B", "*/1B", "*/2B", "*/2B"},
    {"1/-", "-/1", "1/R", "-/R", "-/1R", "*/B", "*/1B", "*/2B", "*/2B"},
    {"1/-", "1/R", "-/R", "-/1R", "*/B", "*/1B", "*/2B", "*/2B", "*/2B"},
    {"-/1", "-/R", "-/1R", "*/B", "*/1B", "*/1B", "*/2B", "*/2B", "*/2B"},
    {"1/R", "-/1R", "*/B", "*/1B", "*/1B", "*/2B", "*/2B", "*/2B", "*/2B"},
    {"-/R", "*/B", "*/1B", "*/1B", "*/2B", "*/2B", "*/2B", "*/2B", "*/2B"},
    {"*/B", "*/1B", "*/1B", "*/2B", "*/2B", "*/2B", "*/2B", "*/2B", "*/2B"},
    {"*/1B", "*/1B", "*/2B", "*/2B", "*/2B", "*/2B", "*/2B", "*/2B", "*/2B"},
};
const char* const kAssault[13][9] = {
    {"3/-", "3/-", "2/-", "2/-", "2/-", "1/-", "2/1", "1/1", "*/2S"},
    {"3/-", "2/-", "2/-", "2/-", "1/-", "2/1", "1/1", "-/1S", "*/2S"},
    {"2/-", "2/-", "2/-", "1/-", "1/-", "1/1", "-/1", "-/2S", "*/2S"},
    {"2/-", "2/-", "1/-", "1/-", "2/1", "-/1", "-/1S", "*/2S", "*/2S"},
    {"2/-", "1/-", "1/-", "2/1", "1/1", "1/2", "-/2S", "*/2S", "*/2S"},
    {"1/-", "1/-", "2/1", "1/1", "-/1", "-/1S", "*/2S", "*/2S", "*/2S"},
    {"1/-", "2/1", "1/1", "-/1", "1/2", "-/1S", "*/2S", "*/2S", "*/2S"},
    {"2/1", "1/1", "-/1", "1/2", "-/1S", "*/2S", "*/2S", "*/2S", "*/2S"},
    {"1/1", "-/1", "1/2", "-/1S", "-/2S", "*/2S", "*/2S", "*/2S", "*/2S"},
    {"-/1", "1/2", "-/1S", "-/2S", "*/2S", "*/2S", "*/2S", "*/2S", "*/2S"},
    {"1/2", "-/1S", "-/2S", "*/2S", "*/2S", "*/2S", "*/2S", "*/2S", "*/2S"},
    {"-/1S", "-/2S", "*/2S", "*/2S", "*/2S", "*/2S", "*/2S", "*/2S", "*/2S"},
    {"-/2S", "*/2S", "*/2S", "*/2S", "*/2S", "*/2S", "*/2S", "*/2S", "*/2S"},
};
const char* const k2D10Blitz[25] = {"\u00a74/-", "4/-",
                                    "4/-",       "\u00a73/-",
                                    "3/-",       "3/-",
                                    "\u00a72/-", "2/-",
                                    "2/-",       "\u00a71/-",
                                    "1/-",       "1/-",
                                    "\u00a7/-",  "-/-",
                                    "\u00a71/1", "1/1",
                                    "\u00a7/1",  "1/R",
                                    "\u00b6/R",  "\u00b6/R",
                                    "\u00b61/B", "\u00a7\u00b6/B",
                                    "*/B",       "*/1B",
                                    "*/2B"};
// Same layout as the blitzkrieg chart, but the values are shifted: the empty cell "-/-" is row 13
// here and row 12 there. Keep 25 entries, as a shorter list would still compile and leave null
// pointers at the end.
const char* const k2D10Assault[25] = {"5/-",        "\u00a74/-", "4/-",
                                      "4/-",        "\u00a73/-", "3/-",
                                      "3/-",        "\u00a72/-", "2/-",
                                      "2/-",        "\u00a71/-", "1/-",
                                      "1/-",        "\u00a7/-",  "-/-",
                                      "\u00a72/1",  "2/1",       "\u00a71/1",
                                      "1/1",        "-/1",       "\u00a7\u00b61/2",
                                      "\u00b61/2S", "\u00b6/1S", "\u00a7\u00b6/2S",
                                      "*/2S"};

// Bytes 1 and 7 to 13 are the resolution's, never a cell's.
void ExpectOnlyCellFields(const TLandCombatResult& r) {
  // Called for the cells of both dice systems, since the text comparison cannot notice a stray
  // value in a field the text does not print. The six flags share one expectation, so a failure
  // names the cell through the caller's trace but not the flag.
  EXPECT_EQ(r.LUnitsInvading, 0);
  EXPECT_FALSE(r.LSnowA || r.LSnowD || r.LCombatEngineers || r.LArmor || r.LInvadingDestroyed ||
               r.LNotionalDestroyed);
  EXPECT_EQ(r.LDisruptCount, 0);
}

TEST(LandCombatTables, EveryOneDieCellReadsAsItsChart) {
  for (bool assault : {false, true}) {
    // Both charts have the same array type, so one reference can stand for either. The loops below
    // cover 2 x 13 x 9 = 234 cells.
    const auto& chart = assault ? kAssault : kBlitz;
    for (int row = 1; row <= 13; ++row) {
      for (std::uint8_t column = 0; column < 9; ++column) {
        SCOPED_TRACE((assault ? "Assault" : "Blitzkrieg") + std::string(" column ") +
                     std::to_string(column) + " row " + std::to_string(row));
        const TLandCombatResult cell = LookupLandCombatResult(false, assault, column, row);
        // Rows count from 1 but the array from 0, while columns count from 0 in both: row 13,
        // column 8 is chart[12][8], the bottom right cell.
        EXPECT_EQ(LandCombatResultText(cell), chart[row - 1][column]);
        ExpectOnlyCellFields(cell);
      }
    }
  }
}

TEST(LandCombatTables, EveryTwoDiceCellReadsAsItsChartWhateverTheColumn) {
  for (bool assault : {false, true}) {
    const auto& chart = assault ? k2D10Assault : k2D10Blitz;
    for (int row = -1; row <= 23; ++row) {
      // Column 9 lies beyond the one-die charts, whose last is 8. A lookup that still used the
      // column with two dice would show a difference between these four or read past its row.
      for (std::uint8_t column : {0, 4, 8, 9}) {
        SCOPED_TRACE((assault ? "Assault" : "Blitzkrieg") + std::string(" row ") +
                     std::to_string(row) + " column " + std::to_string(column));
        const TLandCombatResult cell = LookupLandCombatResult(true, assault, column, row);
        // Row -1 reads entry 0 and row 23 entry 24, the two ends of the chart.
        EXPECT_EQ(LandCombatResultText(cell), chart[row + 1]);
        ExpectOnlyCellFields(cell);
      }
    }
  }
}

// The first three comparisons take the whole struct, so a field that should have stayed at its
// default fails as surely as a wrong one. The chart tests above compare text alone and could not
// tell which field a sign came from.
TEST(LandCombatTables, CellsCarryTheFieldsTheirTextShows) {
  TLandCombatResult twoLost;
  twoLost.LUnitsA = 2;
  // Blitzkrieg, row 1, column 0: the chart's "2/-".
  EXPECT_EQ(LookupLandCombatResult(false, false, 0, 1), twoLost);

  TLandCombatResult shattered;
  shattered.LUnitsD = 2;
  shattered.LRetreat = lcrShatter;
  shattered.LStayUp = true;
  EXPECT_EQ(LookupLandCombatResult(false, true, 8, 13), shattered);

  TLandCombatResult fiveLost;
  fiveLost.LUnitsA = 5;
  // Row -1 of the two-dice assault chart, "5/-"; the column of 3 plays no part.
  EXPECT_EQ(LookupLandCombatResult(true, true, 3, -1), fiveLost);

  // Row 20 is entry 21 of the two-dice blitzkrieg chart, the one with both signs and "/B". It has
  // no loss on either side, so both counts must be 0 although LExtraLoss is set.
  const TLandCombatResult extraHalf = LookupLandCombatResult(true, false, 0, 20);
  EXPECT_TRUE(extraHalf.LExtraLoss);
  EXPECT_TRUE(extraHalf.LHalfStayUp);
  // The star and the pilcrow are separate fields; half staying up must not set LStayUp too.
  EXPECT_FALSE(extraHalf.LStayUp);
  EXPECT_EQ(extraHalf.LRetreat, lcrBreakthrough);
  EXPECT_EQ(extraHalf.LUnitsA + extraHalf.LUnitsD, 0);
}

TEST(LandCombatTables, ChartTextOfCellsNoTableHolds) {
  struct Case {
    TLandCombatResult cell;
    const char* text;
  };
  // With no attacker lost, the sign alone fills the left side and no dash follows it.
  TLandCombatResult extraOnly;
  extraOnly.LExtraLoss = true;
  TLandCombatResult retreatOnly;
  retreatOnly.LRetreat = lcrRetreat;
  TLandCombatResult stayUpBreak;
  stayUpBreak.LStayUp = true;
  stayUpBreak.LRetreat = lcrBreakthrough;
  // The charts go no higher than 5, so two-digit losses show that the text prints the number in
  // full and puts the sign directly before it.
  TLandCombatResult extraWithLosses;
  extraWithLosses.LExtraLoss = true;
  extraWithLosses.LUnitsA = 12;
  extraWithLosses.LUnitsD = 10;
  for (const Case& c : {Case{{}, "-/-"}, Case{extraOnly, "\u00a7/-"}, Case{retreatOnly, "-/R"},
                        Case{stayUpBreak, "*/B"}, Case{extraWithLosses, "\u00a712/10"}}) {
    EXPECT_EQ(LandCombatResultText(c.cell), c.text);
  }
}

}  // namespace
}  // namespace veltrana
