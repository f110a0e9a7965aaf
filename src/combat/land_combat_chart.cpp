/*
 * Works out the text and the marking of single cells in the land combat charts: the Assault and
 * Blitz tables and the 2D10 table. LandCombatChartCell settles the headers first, then marks the
 * results the dice can still reach and, from subphase 4, the one rolled.
 */
#include "combat/land_combat_chart.h"

#include "combat/land_combat_tables.h"

namespace veltrana {

namespace {

using enum TLandCombatChartPage;
using enum TLandCombatChartCellKind;

std::string ChartText(TLandCombatChartPage Page, std::int32_t Column, std::int32_t Row) {
  if (Page == TwoD10) {
    if (Row == 0) {
      static const char* const kHeads[] = {"Dice", "Assault", "Blitzkrieg"};
      return kHeads[Column];
    }
    // Row 4 is a total of 2, so row and total differ by 2 throughout this page.
    if (Column == 0) return std::to_string(Row - 2);
    return LandCombatResultText(LookupLandCombatResult(true, Column == 1, 0, Row - 2));
  }
  const auto& labels = Page == Assault ? AssaultColumnLabels : BlitzColumnLabels;
  if (Row == 0)
    return Column == 0 ? "Die" : std::string(labels[static_cast<std::size_t>(Column - 1)]);
  if (Column == 0) return Row == 13 ? "13+" : std::to_string(Row);
  return LandCombatResultText(
      LookupLandCombatResult(false, Page == Assault, static_cast<std::uint8_t>(Column - 1), Row));
}

// The table of this grid column takes part in the marking.
bool TableMarked(bool AssaultTable, const TLandCombatChartState& S) {
  // Both tables count until a combat type is chosen in subphase 3; from subphase 4 IsAssault
  // decides.
  if (S.SubPhase <= 2) return true;
  if (S.SubPhase == 3) {
    if (S.CombatType.empty()) return true;
    return (S.CombatType == "Assault") == AssaultTable;
  }
  return S.IsAssault == AssaultTable;
}

bool ChartInRange(TLandCombatChartPage Page, std::int32_t Column, std::int32_t Row,
                  const TLandCombatChartState& S) {
  constexpr std::int32_t kLastColumn = 9;
  switch (Page) {
    case Assault:
      if (!TableMarked(true, S)) return false;
      // An automatic victory adds the whole last column to the usual range; on the Blitz page it
      // replaces that range.
      if (Column == kLastColumn && S.AutomaticVictory) return true;
      if (Column != S.AssaultColumn + 1) return false;
      // The ten faces of one die: a DRM of 2 marks rows 3 to 12. The last column ignores the DRM.
      return Column == kLastColumn || (Row >= S.AssaultDRM + 1 && Row <= S.AssaultDRM + 10);
    case Blitz:
      if (!TableMarked(false, S)) return false;
      if (S.AutomaticVictory || S.BlitzColumn > 7) return Column == kLastColumn;
      return Column == S.BlitzColumn + 1 && Row >= S.BlitzDRM + 1 && Row <= S.BlitzDRM + 10;
    case TwoD10: {
      const bool assault = Column == 1;
      if (!TableMarked(assault, S)) return false;
      const std::int32_t drm = assault ? S.AssaultDRM : S.BlitzDRM;
      // Two dice give 2 to 20, so a DRM of 1 marks rows 5 to 23, the totals 3 to 21.
      return Row >= drm + 4 && Row <= drm + 22;
    }
  }
  return false;
}

}  // namespace

TLandCombatChartCell LandCombatChartCell(TLandCombatChartPage Page, std::int32_t Column,
                                         std::int32_t Row, const TLandCombatChartState& State) {
  TLandCombatChartCell cell{ChartText(Page, Column, Row), Interior};
  // Tested before the row, so the corner cell is a RowHeader.
  if (Column == 0) {
    cell.Kind = RowHeader;
    return cell;
  }
  if (Row == 0) {
    cell.Kind = ColumnHeader;
    return cell;
  }
  if (!State.InResolutionPhase || !ChartInRange(Page, Column, Row, State)) return cell;
  // Matches no row, so nothing is shown as rolled before subphase 4. On the 2D10 page a modified
  // roll of 15 is row 17.
  std::int32_t rolled = -100;
  if (State.SubPhase >= 4) rolled = Page == TwoD10 ? State.ModifiedRoll + 2 : State.ModifiedRoll;
  cell.Kind = Row == rolled ? DieRoll : Range;
  return cell;
}

}  // namespace veltrana
