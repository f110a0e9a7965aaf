#pragma once
// The result of a land combat and what the game keeps while one is being
// resolved. A results table cell has the same 14 bytes as the result: the
// tables fill six of them, the resolution the rest. Every computer holds
// these alike: they change only through the effects of the combat records.

#include <cstdint>
#include <string>
#include <vector>

namespace veltrana {

class TStateDigest;

enum class TLandCombatRetreat : std::uint8_t { lcrNone, lcrRetreat, lcrShatter, lcrBreakthrough };

struct TLandCombatResult {
  std::uint8_t LUnitsA = 0;
  std::uint8_t LUnitsInvading = 0;
  std::uint8_t LUnitsD = 0;
  TLandCombatRetreat LRetreat = TLandCombatRetreat::lcrNone;
  bool LStayUp = false;
  bool LHalfStayUp = false;
  bool LExtraLoss = false;
  bool LSnowA = false;
  bool LSnowD = false;
  bool LCombatEngineers = false;
  bool LArmor = false;
  std::uint8_t LDisruptCount = 0;
  bool LInvadingDestroyed = false;
  bool LNotionalDestroyed = false;

  friend bool operator==(const TLandCombatResult&, const TLandCombatResult&) = default;
};
static_assert(sizeof(TLandCombatResult) == 14);

// The resolution of the current combat as the records leave it, with the
// lines the land combat dialog shows of it.
struct TLandCombatResolution {
  bool IsAssault = false;
  std::uint8_t ResolvedColumn = 0;
  std::int32_t ResolvedDRM = 0;
  std::int32_t Roll = 0;
  std::int32_t ModifiedRoll = 0;
  bool AutomaticVictory = false;
  bool AllDefected = false;
  bool DefendersStayOrganized = false;
  bool ConvertedToRetreat = false;
  // The fractional odds roll of the current combat (record 322) and
  // whether one was made since the combat was chosen.
  bool FracColumn = false;
  bool FracRolled = false;
  std::int32_t FracThousandths = 0;
  std::int32_t FracRoll = 0;
  bool FracSuccess = false;
  // The odds shown: the modifiers, the odds column, the column shifts; and
  // the result, one sentence a line.
  std::vector<std::string> DRMText;
  std::string ColumnOddsLab;
  std::vector<std::string> ColShiftsText;
  std::vector<std::string> ResultMessage;
  bool ResultShown = false;

  // A combat is chosen: nothing of the last one's odds, roll or result
  // stays to be shown.
  void NewCombat();
  void Digest(TStateDigest& d) const;
};

}  // namespace veltrana
