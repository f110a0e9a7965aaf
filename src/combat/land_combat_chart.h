#pragma once
// The land combat charts: every cell of the three result grids as text, its
// colour kind and whether the combat being resolved can reach it or rolled
// it. A pure function of the page, the cell and what the resolution shows.

#include <cstdint>
#include <string>

namespace veltrana {

enum class TLandCombatChartPage : std::uint8_t { Blitz, Assault, TwoD10 };
enum class TLandCombatChartCellKind : std::uint8_t {
  RowHeader,
  ColumnHeader,
  Interior,
  Range,
  DieRoll
};

// What the charts read of the resolution.
struct TLandCombatChartState {
  bool InResolutionPhase = false;
  std::uint8_t SubPhase = 0;
  // The dialog's type label: "", "Assault" or "Blitzkrieg".
  std::string CombatType;
  bool IsAssault = false;
  bool AutomaticVictory = false;
  std::int32_t ModifiedRoll = 0;
  std::int32_t AssaultColumn = 0;
  std::int32_t AssaultDRM = 0;
  std::int32_t BlitzColumn = 0;
  std::int32_t BlitzDRM = 0;
};

struct TLandCombatChartCell {
  std::string Text;
  TLandCombatChartCellKind Kind = TLandCombatChartCellKind::Interior;
};

// The 1D10 grids are 10 columns by 14 rows, the 2D10 grid 3 by 26.
TLandCombatChartCell LandCombatChartCell(TLandCombatChartPage Page, std::int32_t Column,
                                         std::int32_t Row, const TLandCombatChartState& State);

}  // namespace veltrana
