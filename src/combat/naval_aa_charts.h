#pragma once
// The naval, anti-aircraft and ASW charts: the text of every cell of their
// grids, drawn from the results table when asked, the dice summary worked
// out from the dice themselves, the notes and the highlighted rows.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace veltrana {

// The anti-aircraft chart and its ASW twin share the grid of dice rules.
enum class TDiceChartKind : std::uint8_t { AntiAir, ASW };

// 18 columns by 11 rows: bands of factors across, bombers (or ships) down.
inline constexpr std::int32_t kDiceChartColumns = 18;
inline constexpr std::int32_t kDiceChartRows = 11;
std::string DiceChartCell(TDiceChartKind Kind, std::int32_t Column, std::int32_t Row);
// The row of 4-5 bombers.
inline constexpr std::int32_t kDiceChartHighlightedRow = 5;
const std::vector<std::string>& DiceChartNotes(TDiceChartKind Kind);
std::string DiceChartCaption(TDiceChartKind Kind);
// The three labels: the table's title, the process, the summary's title.
std::array<std::string, 3> DiceChartLabels(TDiceChartKind Kind);

// One dice rule of the table and what it gives: its texts as the summary
// shows them ("Dice", "Range", "Mode", "Mean", "Std").
struct TDiceRuleSummary {
  std::int16_t Kept = 0;
  std::uint8_t Dice = 0;
  std::array<std::string, 5> Texts;
};
// The table's distinct dice rules, from the weakest mean to the strongest.
const std::vector<TDiceRuleSummary>& DiceRuleSummaries();
TDiceRuleSummary SummarizeDiceRule(std::int16_t Kept, std::uint8_t Dice);
// The summary grid: 14 rows by 10 columns, headers, rules 1-13 on the left
// and 14-26 on the right.
inline constexpr std::int32_t kDiceSummaryRows = 14;
inline constexpr std::int32_t kDiceSummaryColumns = 10;
inline constexpr std::int32_t kDiceSummaryHighlightedRow = 7;
std::string DiceSummaryCell(std::int32_t Column, std::int32_t Row);

// The naval chart: 18 columns by 13 rows, three header rows of factor
// bands, "Enemy Ships", then the ship bands.
inline constexpr std::int32_t kNavalChartColumns = 18;
inline constexpr std::int32_t kNavalChartRows = 13;
std::string NavalChartCell(std::int32_t Column, std::int32_t Row);
// The rows of 3-4 and 17-22 ships.
bool NavalChartRowHighlighted(std::int32_t Row);
const std::vector<std::string>& NavalChartNotes();

// The column widths of the grids.
const std::vector<std::int32_t>& DiceChartColumnWidths();
const std::vector<std::int32_t>& NavalChartColumnWidths();

}  // namespace veltrana
