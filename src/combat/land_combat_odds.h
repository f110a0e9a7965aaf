#pragma once
// The odds of a land combat: the attack and defence totals and the units on
// both sides turned into an odds column and a die roll modifier (one die),
// or a modifier alone (two dice, the 2D10 Land CRT rule). One query serves
// the land combat dialog, the resolution, the overrun search and the map;
// it reads the game and changes nothing. The fractional odds roll is the
// master computer's, made in the resolution step, and travels in record 322.

#include <cstdint>
#include <string>
#include <vector>

#include "tables/small_point.h"

namespace veltrana {

class Session;
class TLandCombatHex;
class TMovingStack;
class TUnit;

// Every modifier and column shift of one call, as the dialog shows them and
// record 330 carries them.
struct TLandCombatOddsBreakdown {
  double RatioDRM = 0;
  double TerrainCityDRM = 0;
  double WeatherDRM = 0;
  double DisorganizedDRM = 0;
  double HQSupportDRM = 0;
  double ArmorDRM = 0;
  double TerritorialsDRM = 0;
  double FrictionDRM = 0;
  double ParadropDRM = 0;
  std::int32_t FractionalAdjust = 0;
  std::int32_t TotalShifts = 0;
  std::int32_t TerrainShift = 0;
  std::int32_t WeatherShift = 0;
  std::int32_t HQShift = 0;
  std::int32_t FractionalShift = 0;
};

// The units an attack is weighed with; the combat on the hex, or null for
// a prospective attack.
struct TLandCombatOddsUnits {
  const TLandCombatHex* Combat = nullptr;
  std::vector<const TUnit*> Attackers;
  std::vector<const TUnit*> Defenders;
};

// What the resolution of the current combat adds to the odds: the phase's
// fractional column, and whether its subphase is the resolution or a later
// one (the fraction of a 2D10 modifier then goes), or the advance after
// combat.
struct TLandCombatOddsState {
  bool FracColumn = false;
  bool ResolutionOrLater = false;
  bool AdvanceSubphase = false;
};

struct TLandCombatOdds {
  // False when the attack has no attack factors.
  bool Result = false;
  std::int32_t DRM = 0;
  double Value = 0;
  // 1D10: the odds column 0..8, or 9 for an automatic victory; 2D10: the
  // modifier band, or the column passed in for an empty defence.
  std::uint8_t Column = 0;
  TLandCombatOddsBreakdown Breakdown;
  // The rounded totals, and (2D10) the modifier before its fraction was
  // dealt with: what the fractional odds roll is made against.
  std::int32_t A = 0;
  std::int32_t D = 0;
  double UnroundedValue = 0;
  bool EmptyDefence = false;
};

struct TLandCombatOddsInput {
  bool IsAssault = false;
  double AttackerTotal = 0;
  double DefenderTotal = 0;
  std::uint8_t Column = 0;
  TSmallPoint Hex;
  // A prospective invasion, as the map weighs one.
  bool InvasionAttack = false;
  // The attacker, the defender leads with winterized units.
  bool ASnowUnits = false;
  bool DSnowUnits = false;
};

// The attackers and defenders of an attack on Hex: the combat's units of
// the phasing side and the moving stack's as the phase allows, and the
// land units of the hex.
TLandCombatOddsUnits LandCombatOddsUnits(const Session& session, TSmallPoint Hex);
// The same with the stack being moved given (a search's own stack).
TLandCombatOddsUnits LandCombatOddsUnits(const Session& session, TSmallPoint Hex,
                                         const TMovingStack* Moving);

TLandCombatOdds CalculateLandCombatOdds(const Session& session, const TLandCombatOddsInput& In,
                                        const TLandCombatOddsUnits& Units,
                                        const TLandCombatOddsState& State);

// The odds of a declared combat with its totals and winterized leads.
TLandCombatOdds CombatOdds(const Session& session, const TLandCombatHex& Combat, bool IsAssault,
                           const TLandCombatOddsState& State);

// The resolution state as the game holds it outside the resolution step.
TLandCombatOddsState LandCombatOddsStateNow(const Session& session);

// The fraction the fractional odds roll is made against, in thousandths
// (with two dice a negative fraction raised by 1000); false when the combat
// makes no roll and no record at all (one die, D >= 2A or no defence).
bool FractionalThousandths(const Session& session, const TLandCombatOdds& Odds,
                           std::int32_t& Thousandths);

// The master computer's fractional odds roll for the combat being resolved:
// the roll is made against the fraction and record 322 carries it to every
// computer, whose effect sets the phase's fractional column.
void RollFractionalOdds(Session& session, const TLandCombatOdds& Odds);

// The short odds text of both combat types: "Automatic", "3:1",
// "7:1;6:1B", or with two dice "+4 (+5B)".
// AsCombat stands for the hex's combat where a caller weighs a changed copy.
std::string LandCombatOddsText(const Session& session, TSmallPoint Hex, bool UseFraction,
                               double AttackerTotal, double DefenderTotal,
                               const TLandCombatHex* AsCombat = nullptr);

}  // namespace veltrana
