// The master computer's resolution of the current land combat: the odds,
// the rolls and the result, each carried to every computer by its record.
// Nothing of the result is written here before its record: the effects set
// it alike everywhere.

#include <algorithm>

#include "game/land_combat.h"
#include "combat/land_combat_result.h"
#include "combat/land_combat_tables.h"
#include "game/dice.h"
#include "game/krov_game.h"
#include "game/options.h"
#include "game/session.h"
#include "recordlog/grl_builder.h"
#include "recordlog/records_land_combat.h"
#include "tables/numbers.h"
#include "units/land_unit.h"
#include "units/unit.h"
#include "units/unit_type.h"
#include "world/hex_grid.h"
#include "world/map.h"

namespace veltrana {

namespace {

using enum TTerrainTypes;
using enum TUnitType;
using enum TWeatherTypes;

bool AnyAttacker(const TLandCombatHex& Combat, auto&& Test) {
  for (std::int32_t i = 0; i < Combat.CombatHexUnits.Count(); ++i) {
    const TUnit* U = Combat.CombatHexUnits.GetItem(i);
    if (U != nullptr && Test(*U)) return true;
  }
  return false;
}

// An attacker crosses into the hex plainly when it does not invade and its
// hexside has no river, straits or canal, or has a fort.
bool CrossesPlainly(const Session& session, const TLandCombatHex& Combat, const TUnit& U) {
  if (U.Invading()) return false;
  const TMap& map = *session.map;
  const TSmallPoint from = AttackerPosition(session, U);
  if (!AdjacentHexes(Combat.Hex.x, Combat.Hex.y, from.x, from.y)) return false;
  const THexsideRange side = ConnectingHexsideRange(Combat.Hex, from);
  const auto has = [&](THexsideTerrainTypes t) {
    return map.GetHexsideTerrain(Combat.Hex.x, Combat.Hex.y, side, t);
  };
  using enum THexsideTerrainTypes;
  const bool water = has(hsRiver) || has(hsStraits) || has(hsCanal);
  return !water || map.GetFortHexside(from, Combat.Hex);
}

// The extra loss of a cell stands only where the ground, the weather or the
// defence give it a reason, and while the attacker has units to spare.
bool ExtraLossStands(const Session& session, const TLandCombatHex& Combat,
                     const TLandCombatResult& Result) {
  if (Result.LUnitsA >= Combat.CombatHexUnits.Count()) return false;
  const TMap& map = *session.map;
  const TSmallPoint hex = Combat.Hex;
  const TTerrainTypes terrain = map.GetWeatherTerrain(hex.x, hex.y);
  const TWeatherTypes weather = map.GetHexWeather(hex.x, hex.y);
  const bool city = map.GetCity(hex.x, hex.y) != TCityTypes::cyNone;
  if (terrain == teForest || terrain == teJungle || terrain == teMountain || terrain == teSwamp ||
      terrain == teDesertMountain || city) {
    return true;
  }
  if ((terrain == teClear || terrain == teDesert) && Combat.DArmor && weather == wFine) return true;
  if (!AnyAttacker(Combat, [&](const TUnit& U) { return CrossesPlainly(session, Combat, U); })) {
    return true;
  }
  if (weather == wRain || weather == wStorm) return true;
  return (weather == wSnow || weather == wBlizzard) &&
         (!Combat.ASnowUnits || !Combat.CombatHexUnits.SnowStack(true));
}

}  // namespace

void ResolveCurrentLandCombat(Session& session) {
  TKROVGame& game = *session.Game();
  TLandCombatHex* combat = CurrLandCombat(session);
  if (combat == nullptr) return;
  TLandCombatResolution& r = game.LandCombat;
  const bool twoD10 = OptionOn(session, TOptionalRule::TwoD10LandCRT);
  combat->ComputeValues(session);

  // The odds, with the fractional roll made against them first.
  TLandCombatOdds odds;
  std::int32_t drm = 0;
  std::uint8_t column = 0;
  if (r.AllDefected) {
    const bool allied = game.FPhasingSide == TSides::sdAllied;
    drm = allied ? 23 : -21;
    odds.Value = drm;
    column = allied ? kAutomaticColumn : 0;
  } else {
    TLandCombatOddsState state{r.FracColumn, true, false};
    odds = CombatOdds(session, *combat, r.IsAssault, state);
    if (OptionOn(session, TOptionalRule::FractionalOdds)) {
      RollFractionalOdds(session, odds);
      state.FracColumn = r.FracColumn;
      odds = CombatOdds(session, *combat, r.IsAssault, state);
    }
    drm = odds.DRM;
    column = odds.Column;
  }
  MakeGRLRecord(session, OddsRecord(odds, drm, column), TGRLTransaction::New, false);

  // The roll, unless the victory is automatic.
  TLandCombatResult result;
  if (twoD10 ? r.ResolvedDRM < 22 : r.ResolvedColumn != kAutomaticColumn) {
    const std::int32_t roll =
        twoD10 ? Roll2D10(session, "Land Combat") : RollD10(session, "Land Combat");
    const std::int32_t modified =
        twoD10 ? ClampInt(roll + r.ResolvedDRM, kLandCRT2D10FirstRow, kLandCRT2D10LastRow)
               : ClampInt(roll + r.ResolvedDRM, kLandCRTFirstRow, kLandCRTLastRow);
    result = LookupLandCombatResult(session, r.IsAssault, r.ResolvedColumn, modified);
    TRL_LCRo rolled;
    rolled.Roll = static_cast<std::uint8_t>(roll);
    rolled.ModifiedRoll = static_cast<std::uint8_t>(modified);
    MakeGRLRecord(session, rolled, TGRLTransaction::Same, false);
  } else {
    result = LookupLandCombatResult(session, r.IsAssault, 8, twoD10 ? kLandCRT2D10LastRow : 1);
  }

  // What the cell leaves to the combat.
  result.LSnowA = combat->ASnowUnits;
  result.LSnowD = combat->DSnowUnits;
  result.LCombatEngineers = OptionOn(session, TOptionalRule::CombatEngineers) &&
                            AnyAttacker(*combat, [](const TUnit& U) { return U.CombatEngineer(); });
  result.LArmor = twoD10 && !r.IsAssault && AnyAttacker(*combat, [](const TUnit& U) {
                    const TUnitType t = U.UnitType();
                    return t == utArmorHQ || InRange(t, utMotorized, utArmoredParatroop);
                  });
  result.LNotionalDestroyed = result.LUnitsD > 0 || result.LRetreat != TLandCombatRetreat::lcrNone;
  if (result.LExtraLoss) result.LExtraLoss = ExtraLossStands(session, *combat, result);
  if (result.LHalfStayUp) {
    const std::int32_t N = combat->CombatHexUnits.Count();
    const std::int32_t left = N - result.LUnitsA - (result.LExtraLoss ? 1 : 0);
    result.LDisruptCount = static_cast<std::uint8_t>(std::max(left / 2, 0));
  }
  TransmitLCSR(session, result);
}

}  // namespace veltrana
