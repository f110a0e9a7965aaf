// The three charts of the results table: cell texts read from the table,
// the band headers, and the dice summary worked out from the dice.

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "combat/naval_aa_charts.h"

namespace veltrana::testing {
namespace naval_aa_charts_test {

// The cell functions take the column first and then the row, both counting the headings. In the
// dice charts row 0 holds the points bands and column 0 the targets, so (6, 5) is points 21-28
// against 4-5 bombers. The naval chart has three heading rows for its three kinds of attack and a
// fourth for the enemy ships, so its ship bands run from row 4 to row 12.
TEST(NavalAACharts, CellsReadTheTable) {
  struct TCase {
    const char* Name;
    std::string Got;
    std::string Expected;
  };
  constexpr auto AA = TDiceChartKind::AntiAir;
  constexpr auto ASW = TDiceChartKind::ASW;
  // Naval cells leave out a count of zero and drop the digit of a count of 1, giving "X,D" but
  // "2D,3A"; with nothing to show they read "-". The anti-submarine chart shares the anti-aircraft
  // cells and differs in its headings. Column 18 is one past the last and gives an empty text.
  const TCase cases[] = {
      {"AA 21-28 against 4-5 bombers", DiceChartCell(AA, 6, 5), "-2/5"},
      {"AA 1-2 against 1 bomber", DiceChartCell(AA, 1, 2), "-"},
      {"AA 241+ against 20+", DiceChartCell(AA, 17, 10), "5/5"},
      {"AA corner", DiceChartCell(AA, 0, 0), "AA Pts"},
      {"AA band header", DiceChartCell(AA, 17, 0), "241+"},
      {"AA bombers", DiceChartCell(AA, 0, 1), "Bombers"},
      {"AA bomber band", DiceChartCell(AA, 0, 5), "4-5"},
      {"ASW corner", DiceChartCell(ASW, 0, 0), "ASW Pts"},
      {"ASW subs", DiceChartCell(ASW, 0, 1), "Subs"},
      {"ASW ship band", DiceChartCell(ASW, 0, 2), "0-1"},
      {"ASW cell as AA", DiceChartCell(ASW, 6, 5), "-2/5"},
      {"naval 241+ against 30+", NavalChartCell(17, 12), "7X,5D,4A"},
      {"naval 1-2 against 0-1", NavalChartCell(1, 4), "-"},
      {"naval 6-9 against 30+", NavalChartCell(3, 12), "X"},
      {"naval count of 2", NavalChartCell(2, 5), "2A"},
      {"naval counts of 1", NavalChartCell(7, 4), "X,D"},
      {"naval counts above 1", NavalChartCell(4, 7), "2D,3A"},
      {"naval air-to-sea header", NavalChartCell(6, 0), "6-7"},
      {"naval sub header", NavalChartCell(17, 1), "121+"},
      {"naval surface header", NavalChartCell(0, 2), "Surface"},
      {"naval enemy ships", NavalChartCell(0, 3), "Enemy Ships"},
      {"naval ship band", NavalChartCell(0, 12), "30+"},
      {"outside the grid", NavalChartCell(18, 0), ""},
  };
  for (const TCase& c : cases) EXPECT_EQ(c.Got, c.Expected) << c.Name;
  EXPECT_TRUE(NavalChartRowHighlighted(6));
  EXPECT_TRUE(NavalChartRowHighlighted(10));
  EXPECT_FALSE(NavalChartRowHighlighted(5));
  // One heading column and seventeen bands.
  EXPECT_EQ(DiceChartColumnWidths().size(), 18u);
  EXPECT_EQ(NavalChartColumnWidths().size(), 18u);
}

// The summary as the chart has always printed it, but for the spread of
// -1/5: its dice mirror those of 1/5, so both spread 1.3888 and read 1.39.
TEST(NavalAACharts, DiceSummaryIsWorkedOutFromTheDice) {
  // The rules stand in order of rising average, the fourth text. Rule 1/2 keeps the higher of two
  // ten-sided dice: a total k comes up in 2k - 1 of 100 throws, so 10 is the likeliest and the
  // average is 715 / 100 = 7.15. Its mirror -1/2 keeps the lower, and 11 - 7.15 gives 3.85.
  // Trailing zeros are dropped, as in "5.5" and "22".
  const std::array<std::array<const char*, 5>, 26> kPrinted{{
      {"-1/6", "1-10", "1", "1.98", "1.21"},   {"-1/5", "1-10", "1", "2.21", "1.39"},
      {"-1/4", "1-10", "1", "2.53", "1.62"},   {"-1/3", "1-10", "1", "3.03", "1.93"},
      {"-1/2", "1-10", "1", "3.85", "2.35"},   {"1/1", "1-10", "5", "5.5", "2.87"},
      {"-2/5", "2-20", "4", "6.04", "2.87"},   {"-2/4", "2-20", "6", "7.03", "3.26"},
      {"1/2", "1-10", "10", "7.15", "2.35"},   {"1/3", "1-10", "10", "7.98", "1.93"},
      {"1/4", "1-10", "10", "8.47", "1.62"},   {"-2/3", "2-20", "8", "8.53", "3.7"},
      {"1/5", "1-10", "10", "8.79", "1.39"},   {"2/2", "2-20", "11", "11", "4.06"},
      {"-3/5", "3-30", "10", "11.54", "4.35"}, {"2/3", "2-20", "14", "13.48", "3.7"},
      {"-3/4", "3-30", "13", "13.53", "4.76"}, {"2/4", "2-20", "16", "14.97", "3.26"},
      {"2/5", "2-20", "18", "15.96", "2.87"},  {"3/3", "3-30", "16", "16.5", "4.97"},
      {"-4/5", "4-40", "18", "18.71", "5.63"}, {"3/4", "3-30", "20", "19.47", "4.76"},
      {"3/5", "3-30", "23", "21.46", "4.35"},  {"4/4", "4-40", "22", "22", "5.74"},
      {"4/5", "4-40", "26", "25.29", "5.63"},  {"5/5", "5-50", "27", "27.5", "6.42"},
  }};
  for (std::size_t rule = 0; rule < kPrinted.size(); ++rule) {
    // The summary is two blocks of thirteen rules side by side, five columns each, under a heading
    // row. Index 20, the rule -4/5, has 20 % 13 = 7, so it is on row 8 of the second block, and
    // its average is in column 5 + 3 = 8.
    const std::int32_t row = static_cast<std::int32_t>(rule % 13) + 1;
    const std::int32_t first = rule < 13 ? 0 : 5;
    for (std::int32_t field = 0; field < 5; ++field) {
      EXPECT_EQ(DiceSummaryCell(first + field, row),
                kPrinted[rule][static_cast<std::size_t>(field)])
          << "rule " << rule + 1 << ", field " << field;
    }
  }
  EXPECT_EQ(DiceSummaryCell(5, 0), "Dice");
  EXPECT_EQ(DiceSummaryCell(9, 0), "Std");
  // A rule with no dice has nothing to work out and must still give a text.
  EXPECT_EQ(SummarizeDiceRule(0, 0).Texts[0], "No effect");
}

}  // namespace naval_aa_charts_test
}  // namespace veltrana::testing
