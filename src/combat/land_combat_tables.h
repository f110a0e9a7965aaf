#pragma once
// The land combat results tables: one ten-sided die on an odds column
// (Blitzkrieg and Assault), or, with the 2D10 Land CRT rule, two dice and a
// die roll modifier with no column. A cell fills only the losses, the
// retreat and the attacker's organization of a TLandCombatResult.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "game/land_combat_result.h"

namespace veltrana {

class Session;

// The rows of the tables: the modified roll, clamped by the caller.
inline constexpr int kLandCRTFirstRow = 1;
inline constexpr int kLandCRTLastRow = 13;
inline constexpr int kLandCRT2D10FirstRow = -1;
inline constexpr int kLandCRT2D10LastRow = 23;
// One past the last odds column: the automatic victory, which has no cells
// of its own (read as column 8, row 1, or row 23 with two dice).
inline constexpr std::uint8_t kAutomaticColumn = 9;

using TLandCRTColumn = std::array<TLandCombatResult, 13>;
extern const std::array<TLandCRTColumn, 9> LandCRTBlitz;
extern const std::array<TLandCRTColumn, 9> LandCRTAssault;
extern const std::array<TLandCombatResult, 25> LandCRT2D10Blitz;
extern const std::array<TLandCombatResult, 25> LandCRT2D10Assault;

extern const std::array<std::string_view, 9> BlitzColumnLabels;
extern const std::array<std::string_view, 9> AssaultColumnLabels;
// "R", "S", "B" by the retreat; nothing for none.
std::string_view RetreatLetter(TLandCombatRetreat Retreat);

// A copy of one cell; the caller keeps Column (0..8) and Row in range.
// With two dice the column is ignored.
TLandCombatResult LookupLandCombatResult(bool TwoD10, bool IsAssault, std::uint8_t Column,
                                         std::int32_t Row);
// The same with the rule as the session's game has it.
TLandCombatResult LookupLandCombatResult(const Session& session, bool IsAssault,
                                         std::uint8_t Column, std::int32_t Row);

// The chart text of a cell: "2/-", "-/1R", "*/2S", "§¶/B".
std::string LandCombatResultText(const TLandCombatResult& Result);

}  // namespace veltrana
