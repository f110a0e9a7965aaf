#pragma once
// The naval and anti-aircraft results table: one constant table of 17 rows
// by 9 columns read by four kinds of combat (anti-aircraft fire, naval air
// combat, submarine and ASW fire, surface combat). Each kind turns its raw
// numbers into a row and a column through its own pair of band lists; a
// column shift bought with surprise points moves the row before the cell
// is read. Every cell holds a naval result and an anti-aircraft dice rule.

#include <array>
#include <cstdint>
#include <string>

#include "countries/country_types.h"

namespace veltrana {

class Session;
class TUnitStack;

struct TNavalCombatResult {
  std::uint8_t NCX = 0;  // destroyed
  std::uint8_t NCD = 0;  // damaged
  std::uint8_t NCA = 0;  // aborted
  // Anti-aircraft dice kept: n > 0 the n highest, -n the n lowest; 0 no roll.
  std::int16_t NCAA1 = 0;
  std::uint8_t NCAA2 = 0;  // ten-sided dice rolled

  friend constexpr bool operator==(const TNavalCombatResult&, const TNavalCombatResult&) = default;
};

inline constexpr std::int32_t kNavalAARows = 17;
inline constexpr std::int32_t kNavalAAColumns = 9;
using TNavalAACombatTable =
    std::array<std::array<TNavalCombatResult, kNavalAAColumns>, kNavalAARows>;

// The table, and the all-zero cell a lookup that falls off it gives.
const TNavalAACombatTable& NavalAACombatTable();
inline constexpr TNavalCombatResult kNoNavalCombatResult{};

// --- The band lists: a whole number to a row 0..16 or a column 0..8 -----------------
std::int32_t CombatRowBand(std::int32_t Factors);     // surface and anti-aircraft factors
std::int32_t SubCombatRowBand(std::int32_t Factors);  // submarine attack and ASW factors
std::int32_t AirSeaRowBand(std::int32_t Factors);     // air-to-sea factors
std::int32_t BomberColumnBand(std::uint16_t Bombers);
std::int32_t ShipColumnBand(std::uint16_t Ships);

// --- The four lookups ----------------------------------------------------------------
// A 0 factor gives the all-zero cell; the shift moves the row, which stops
// at 16 and gives the all-zero cell below 0.
TNavalCombatResult GetCombatTableResult(std::int32_t AAFactors, std::int32_t Bombers,
                                        std::int32_t Shift);
TNavalCombatResult GetCombatTableResultClamped(std::int32_t AirSeaFactors, std::int32_t Ships,
                                               std::int32_t Shift);
TNavalCombatResult GetCombatTableResultAlt(std::int32_t SubFactors, std::int32_t Ships,
                                           std::int32_t Shift);
TNavalCombatResult GetCombatTableResultMixed(std::int32_t SurfaceFactors, std::int32_t Ships,
                                             std::int32_t Shift);

// --- Sums for air attacks at sea --------------------------------------------------------
// The target ships of a side in a port: 1 a ship not aboard a transport,
// half its points a convoy, a submarine only when the first air attack hex
// of the phase takes in submarines.
double NavalStackTotal(const Session& session, TSides Side, const TUnitStack& Stack);
// The air-to-sea factors of the flying bombers of the stack not of the
// target side; outside a port attack only those with the bomber role that
// the current naval combat includes (none without a combat).
double NavalCombatStackTotal(const Session& session, TSides TargetSide, const TUnitStack& Stack);

// --- The result texts -----------------------------------------------------------------
// "No effect", or "AA pts = %d; " and "Highest %d of %d" / "Lowest %d of %d".
std::string FormatAntiAirResult(std::int32_t AAPoints, const TNavalCombatResult& Cell);
// "1 Destroyed + 2 Damaged", or "No effect".
std::string FormatNavalResult(const TNavalCombatResult& Cell);

}  // namespace veltrana
