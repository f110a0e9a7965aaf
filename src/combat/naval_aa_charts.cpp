/*
 * Turns the shared naval and anti-aircraft results table into chart text, one grid cell at a time.
 * The cell functions take a column and a row, answer out-of-range positions with an empty string,
 * and otherwise return a header, a band label or text built from a table cell. The charts are
 * transposed: a chart column picks a row of the table and a chart row picks a column. The dice
 * summary comes from the same table, whose distinct dice rules are collected, worked out by trying
 * each possible throw, and sorted once. Later calls read that stored list.
 */
#include "combat/naval_aa_charts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "combat/naval_aa_table.h"

namespace veltrana {

namespace {

// Entry i labels row i of the table, so the strings have to follow kCombatRowEnds in
// naval_aa_table.cpp. Entry 5, "21-28", begins one above the end 20 and stops at the end 28. If a
// band end changes there and the label here does not, the chart shows a range that the lookup no
// longer uses.
const std::array<const char*, 17> kSurfaceBands{
    "1-2",   "3-5",   "6-9",    "10-14",   "15-20",   "21-28",   "29-38",   "39-50", "51-64",
    "65-80", "81-98", "99-118", "119-142", "143-169", "170-200", "201-240", "241+"};
const std::array<const char*, 17> kSubBands{"1",     "2-3",   "4-5",    "6-7",     "8-10",  "11-14",
                                            "15-19", "20-25", "26-32",  "33-40",   "41-49", "50-59",
                                            "60-71", "72-85", "86-100", "101-120", "121+"};
const std::array<const char*, 17> kAirSeaBands{"1",     "2",     "3",     "4",     "5",     "6-7",
                                               "8-10",  "11-13", "14-16", "17-20", "21-24", "25-29",
                                               "30-35", "36-42", "43-50", "51-60", "61+"};
// These nine labels, and the nine for ships below, run along the columns of the table and down the
// rows of the charts.
const std::array<const char*, 9> kBomberBands{"1",    "2",     "3",     "4-5", "6-7",
                                              "8-10", "11-14", "15-19", "20+"};
const std::array<const char*, 9> kShipBands{"0-1",   "2",     "3-4",   "5-7", "8-11",
                                            "12-16", "17-22", "23-29", "30+"};

bool InGrid(std::int32_t Value, std::int32_t Count) {
  return Value >= 0 && Value < Count;
}

// Row and Column are those of the table, not of a chart, and are not checked here. Callers pass
// them only after InGrid and after taking off the header rows and the label column.
const TNavalCombatResult& TableCell(std::int32_t Row, std::int32_t Column) {
  return NavalAACombatTable()[static_cast<std::size_t>(Row)][static_cast<std::size_t>(Column)];
}

std::string DiceText(std::int16_t Kept, std::uint8_t Dice) {
  if (Kept == 0 && Dice == 0) return "No effect";
  return std::to_string(Kept) + "/" + std::to_string(Dice);
}

// The %g format drops trailing zeros, so 5.50 is shown as 5.5 and 7.00 as 7.
std::string General(double Value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", Value);
  return text;
}

// "X" or "nX", then "D"/"nD", "A"/"nA", joined by ",".
std::string NavalCellText(const TNavalCombatResult& Cell) {
  std::string text;
  // A count of one shows only its letter and a zero count adds nothing, so 1 destroyed, 2 damaged
  // and 3 aborted read "X,2D,3A".
  const auto add = [&text](std::uint8_t Count, char Letter) {
    if (Count == 0) return;
    if (!text.empty()) text += ',';
    if (Count != 1) text += std::to_string(Count);
    text += Letter;
  };
  add(Cell.NCX, 'X');
  add(Cell.NCD, 'D');
  add(Cell.NCA, 'A');
  return text.empty() ? "-" : text;
}

}  // namespace

// Rows 0 and 1 are headers and column 0 holds labels, hence the offsets of 1 and 2 into the table.
// Column 3, row 2 reads table row 2, column 0, whose rule is the lowest one of six dice, and gives
// "-1/6". Kind changes the headings and the row labels, while the result cells are the same for
// both kinds.
std::string DiceChartCell(TDiceChartKind Kind, std::int32_t Column, std::int32_t Row) {
  if (!InGrid(Column, kDiceChartColumns) || !InGrid(Row, kDiceChartRows)) return "";
  const bool asw = Kind == TDiceChartKind::ASW;
  if (Row == 0) {
    if (Column == 0) return asw ? "ASW Pts" : "AA Pts";
    return kSurfaceBands[static_cast<std::size_t>(Column - 1)];
  }
  if (Row == 1) return Column == 0 ? (asw ? "Subs" : "Bombers") : "";
  if (Column == 0) {
    return (asw ? kShipBands : kBomberBands)[static_cast<std::size_t>(Row - 2)];
  }
  const TNavalCombatResult& cell = TableCell(Column - 1, Row - 2);
  if (cell.NCAA1 == 0 && cell.NCAA2 == 0) return "-";
  return std::to_string(cell.NCAA1) + "/" + std::to_string(cell.NCAA2);
}

// Each string is one printed line and an empty string is a blank one. Both lists are function
// statics, so the returned reference stays valid for later calls.
const std::vector<std::string>& DiceChartNotes(TDiceChartKind Kind) {
  static const std::vector<std::string> kAntiAir{
      "2/4: Roll 4 ten-sided dice and add the values of the 2 highest.",
      "-3/5: Roll 5 ten-sided dice and add the values of the 3 lowest.",
      "",
      "Losses due to anti-aircraft fire are decided by the owner, ",
      "unless surprise points are used.",
      "",
      "1.  Each 10 points destroys 2 carrier air units or 1 land based ",
      "bomber.",
      "2.  Each remaining 5 points either destroys 1 carrier air unit ",
      "or aborts a land based bomber.",
      "3.  Each remaining point aborts 1 air-to-sea factor."};
  // The blank last line brings this list to eleven lines, as many as the anti-aircraft notes have.
  static const std::vector<std::string> kASW{
      "2/4: Roll 4 ten-sided dice and add the values of the 2 highest.",
      "-3/5: Roll 5 ten-sided dice and add the values of the 3 lowest.",
      "",
      "Losses due to ASW fire are decided by the owner, unless ",
      "surprise points are used.",
      "",
      "1.  Each 10 points destroys 1 submarine",
      "2.  Each remaining 5 points damages 1 submarine.",
      "3.  Each remaining point reduces the remaining submarine ",
      "     attack factors by 1.",
      ""};
  return Kind == TDiceChartKind::ASW ? kASW : kAntiAir;
}

std::string DiceChartCaption(TDiceChartKind Kind) {
  return Kind == TDiceChartKind::ASW ? "Chart for Seawrack ASW pre-fire attack"
                                     : "Anti-aircraft Combat Results Table";
}

std::array<std::string, 3> DiceChartLabels(TDiceChartKind Kind) {
  if (Kind == TDiceChartKind::ASW) {
    return {"ASW Pre-fire Attack Combat Results Table", "Process for using ASW points.",
            "ASW Points Probability Distribution Summary"};
  }
  return {"Anti-aircraft Combat Results Table", "Process for using anti-aircraft points.",
          "AA Points Probability Distribution Summary"};
}

// Works out a rule by exact enumeration instead of a formula: each of the 10^Dice throws is
// formed, sorted and summed. For one die there are 10 throws with sum 55, which gives range
// "1-10", mode "5", mean "5.5" and deviation "2.87". The cost grows tenfold with each die, so a
// six-dice rule takes a million sorts.
TDiceRuleSummary SummarizeDiceRule(std::int16_t Kept, std::uint8_t Dice) {
  TDiceRuleSummary summary;
  summary.Kept = Kept;
  summary.Dice = Dice;
  summary.Texts[0] = DiceText(Kept, Dice);
  const int kept = std::abs(static_cast<int>(Kept));
  // A rule that cannot be thrown, or has more than eight dice, returns with just its first text
  // set. The limit also protects the arrays below: eight dice of 10 make 80, the last index of
  // counts.
  if (kept == 0 || Dice == 0 || kept > Dice || Dice > 8) return summary;
  // Every throw of the dice, each equally likely: the sum kept of each.
  std::array<std::int64_t, 81> counts{};
  std::array<int, 8> dice{};
  const std::size_t n = std::min<std::size_t>(Dice, dice.size());
  dice.fill(1);
  std::int64_t throws = 0;
  std::int64_t sum = 0;
  double squares = 0;
  for (;;) {
    std::array<int, 8> sorted = dice;
    // Sorting works on a copy because dice itself is the counter that steps to the next throw.
    // After the sort the lowest dice are read from the front and the highest from position n - 1
    // downwards.
    std::sort(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(n));
    int total = 0;
    for (std::size_t i = 0; i < static_cast<std::size_t>(kept); ++i) {
      total += Kept < 0 ? sorted[i] : sorted[n - 1 - i];
    }
    ++counts[static_cast<std::size_t>(total)];
    ++throws;
    sum += total;
    squares += static_cast<double>(total) * total;
    // Steps the dice like an odometer: each leading 10 goes back to 1 and the next die rises by
    // one. From 10, 10, 3 the next throw is 1, 1, 4. When all n dice stood at 10, d reaches n and
    // the loop ends.
    std::size_t d = 0;
    while (d < n && dice[d] == 10) dice[d++] = 1;
    if (d == n) break;
    ++dice[d];
  }
  // The most likely sum; among equally likely sums the lower middle one.
  const std::int64_t most = *std::max_element(counts.begin(), counts.end());
  std::vector<int> modes;
  int lowest = -1;
  int highest = 0;
  for (std::size_t value = 0; value < counts.size(); ++value) {
    if (counts[value] == 0) continue;
    if (lowest < 0) lowest = static_cast<int>(value);
    highest = static_cast<int>(value);
    if (counts[value] == most) modes.push_back(static_cast<int>(value));
  }
  // With ten equally likely sums the index is (10 - 1) / 2 = 4, the fifth entry, so one die
  // reports 5.
  const int mode = modes[(modes.size() - 1) / 2];
  // Hundredths, half up, from the exact sum.
  const std::int64_t mean100 = (200 * sum + throws) / (2 * throws);
  const double mean = static_cast<double>(sum) / static_cast<double>(throws);
  const double deviation = std::sqrt(squares / static_cast<double>(throws) - mean * mean);
  summary.Texts[1] = std::to_string(lowest) + "-" + std::to_string(highest);
  summary.Texts[2] = std::to_string(mode);
  summary.Texts[3] = General(static_cast<double>(mean100) / 100.0);
  summary.Texts[4] = General(std::floor(deviation * 100.0 + 0.5) / 100.0);
  return summary;
}

// The list is built on the first call and kept, because the enumeration behind it is slow. Rules
// are compared by kept and rolled dice together, so one that fills several cells is worked out
// once.
const std::vector<TDiceRuleSummary>& DiceRuleSummaries() {
  static const std::vector<TDiceRuleSummary> kRules = [] {
    std::vector<std::pair<double, TDiceRuleSummary>> found;
    for (const auto& row : NavalAACombatTable()) {
      for (const TNavalCombatResult& cell : row) {
        if (cell.NCAA1 == 0 && cell.NCAA2 == 0) continue;
        const bool seen = std::any_of(found.begin(), found.end(), [&](const auto& f) {
          return f.second.Kept == cell.NCAA1 && f.second.Dice == cell.NCAA2;
        });
        if (seen) continue;
        TDiceRuleSummary s = SummarizeDiceRule(cell.NCAA1, cell.NCAA2);
        // The sort key is the rounded mean read back from its text. std::stod throws on an empty
        // string, so each rule in the table must be one that SummarizeDiceRule can work out in
        // full. Rules with equal rounded means stay in the order in which the table first shows
        // them.
        found.emplace_back(std::stod(s.Texts[3]), s);
      }
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& x, const auto& y) { return x.first < y.first; });
    std::vector<TDiceRuleSummary> rules;
    for (auto& f : found) rules.push_back(std::move(f.second));
    return rules;
  }();
  return kRules;
}

std::string DiceSummaryCell(std::int32_t Column, std::int32_t Row) {
  static const std::array<const char*, 5> kHeaders{"Dice", "Range", "Mode", "Mean", "Std"};
  if (!InGrid(Column, kDiceSummaryColumns) || !InGrid(Row, kDiceSummaryRows)) return "";
  const std::size_t field = static_cast<std::size_t>(Column % 5);
  if (Row == 0) return kHeaders[field];
  // The right half continues the list 13 rules further on. Column 7, row 3 has field 2, the mode,
  // and rule 3 - 1 + 13 = 15. The two halves hold 26 rules, so a 27th would have no cell, and a
  // shorter list leaves blanks.
  const std::size_t rule = static_cast<std::size_t>(Row - 1 + (Column >= 5 ? 13 : 0));
  const auto& rules = DiceRuleSummaries();
  return rule < rules.size() ? rules[rule].Texts[field] : "";
}

std::string NavalChartCell(std::int32_t Column, std::int32_t Row) {
  if (!InGrid(Column, kNavalChartColumns) || !InGrid(Row, kNavalChartRows)) return "";
  // The three header rows name the same table row in three scales. In column 5, 5 air-to-sea
  // factors, 8-10 submarine factors and 15-20 surface factors all lead to table row 4.
  if (Row <= 2) {
    static const std::array<const char*, 3> kHeads{"Air-to-Sea", "Sub & ASW", "Surface"};
    if (Column == 0) return kHeads[static_cast<std::size_t>(Row)];
    const auto& bands = Row == 0 ? kAirSeaBands : Row == 1 ? kSubBands : kSurfaceBands;
    return bands[static_cast<std::size_t>(Column - 1)];
  }
  if (Row == 3) return Column == 0 ? "Enemy Ships" : "";
  if (Column == 0) return kShipBands[static_cast<std::size_t>(Row - 4)];
  return NavalCellText(TableCell(Column - 1, Row - 4));
}

bool NavalChartRowHighlighted(std::int32_t Row) {
  // Ship bands start at chart row 4, so these are entries 2 and 6 of kShipBands.
  return Row == 6 || Row == 10;
}

const std::vector<std::string>& NavalChartNotes() {
  static const std::vector<std::string> kNotes{
      "The type of naval combat is decided in the following order:",
      "",
      "1. The surprise winner chooses freely if he spends 4 surprise points.",
      "2. Either side can choose naval air if they have aircraft included.",
      "3. Either side can choose submarine combat if",
      "    (a) they have submarines included and ",
      "    (b) their opponent has convoy points included.",
      "4. Surface combat."};
  return kNotes;
}

// One width for each of the chart's 18 columns, the label column first. A change to the column
// count needs a matching change here, as nothing ties the two together.
const std::vector<std::int32_t>& DiceChartColumnWidths() {
  static const std::vector<std::int32_t> kWidths{64, 42, 42, 42, 54, 54, 54, 54, 54,
                                                 54, 54, 54, 60, 64, 64, 64, 64, 64};
  return kWidths;
}

const std::vector<std::int32_t>& NavalChartColumnWidths() {
  static const std::vector<std::int32_t> kWidths{88, 30, 36, 42, 42, 48, 54, 54, 58,
                                                 58, 58, 58, 58, 60, 60, 60, 60, 62};
  return kWidths;
}

}  // namespace veltrana
