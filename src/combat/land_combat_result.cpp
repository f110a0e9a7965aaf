/*
 * Applies the records of a land combat's resolution to the session and builds the odds and result
 * records that the master sends. The handlers work through state shared in the game's LandCombat
 * and CombatResult: the fractional roll, the column and die modifier, and the die roll are stored
 * as their records come, and ShowResult reads them back, so the result record has to come last.
 * ShowResult then fits the carried result to the units present in the hex, writes the message
 * lines and lets the master choose the next subphase. A record that comes while no combat is
 * current is logged and changes nothing.
 */
#include "combat/land_combat_result.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "game/land_combat.h"
#include "combat/land_combat_tables.h"
#include "game/central_control.h"
#include "game/deciders.h"
#include "game/dice.h"
#include "game/krov_game.h"
#include "game/options.h"
#include "game/session.h"
#include "recordlog/grl_builder.h"
#include "recordlog/records_land_combat.h"
#include "tables/number_text.h"
#include "tables/numbers.h"
#include "units/land_unit.h"
#include "units/map_stack.h"
#include "units/stack_grid.h"
#include "units/unit.h"
#include "units/unit_stacks.h"
#include "world/hex_grid.h"
#include "world/map.h"

namespace veltrana {

namespace {

using enum TLandCombatRetreat;
using enum TUnitType;

// The subphases the master moves on to once a result is shown: the choice
// to convert a shatter, or the assignment of losses.
constexpr std::uint8_t kConvertShatteredSubPhase = 5;
constexpr std::uint8_t kAssignLossesSubPhase = 6;

// Dereferences the game without a test, so a handler calls CombatOfRecord first and goes on only
// when that returns a combat.
TLandCombatResolution& Resolution(Session& session) {
  return session.Game()->LandCombat;
}

// The combat the records of a resolution are about: a line that comes while
// no combat is being resolved is refused.
TLandCombatHex* CombatOfRecord(Session& session, std::string_view Code) {
  // The game is tested before CurrLandCombat is asked, so a session without a game ends in the
  // same refusal as one without a combat. Callers must return on null.
  TLandCombatHex* combat = session.Game() != nullptr ? CurrLandCombat(session) : nullptr;
  if (combat == nullptr) {
    session.Trace().Line("[UseGRL]: " + std::string(Code) +
                         " comes while no land combat is resolved; refused");
  }
  return combat;
}

// Null when the unit stacks or their grid do not exist yet; DefendersLeft turns that into a count
// of zero.
const TMapStack* ResultMapStackOf(const Session& session, TSmallPoint Hex) {
  if (!session.unitStacks || !session.unitStacks->UnitStackTable) return nullptr;
  return session.unitStacks->UnitStackTable->GetItem(Hex.x, Hex.y);
}

// B: the land combat units of the side not moving in the combat's hex.
std::int32_t DefendersLeft(const Session& session, const TLandCombatHex& Combat) {
  const TMapStack* stack = ResultMapStackOf(session, Combat.Hex);
  return stack != nullptr ? stack->LandCombatUnitsSide(session.Game()->FNonPhasingSide) : 0;
}

// Counted from the combat's own unit list, because the result record does not carry this number.
// Empty slots in the list are passed over.
std::int32_t InvadingUnits(const TLandCombatHex& Combat) {
  std::int32_t n = 0;
  for (std::int32_t i = 0; i < Combat.CombatHexUnits.Count(); ++i) {
    const TUnit* U = Combat.CombatHexUnits.GetItem(i);
    if (U != nullptr && U->Invading()) ++n;
  }
  return n;
}

// Text beyond 159 characters is cut off, not overrun. The values go through C varargs, so they
// must match the pattern's conversions and cannot be std::string.
std::string Format(const char* Pattern, auto... Values) {
  char text[160];
  std::snprintf(text, sizeof text, Pattern, Values...);
  return text;
}

std::string Units(std::int32_t N) {
  return std::to_string(N) + " " + UnitOrUnits(N);
}

// One qualifying attacker is enough: it must be of a listed type, attack from a hex that is not
// sea, and enter the combat hex for less than 2 movement points. ShowResult downgrades a
// breakthrough when this returns false.
bool CanExploitBreakthrough(const Session& session, const TLandCombatHex& Combat) {
  const TMap& map = *session.map;
  for (std::int32_t i = 0; i < Combat.CombatHexUnits.Count(); ++i) {
    const TUnit* U = Combat.CombatHexUnits.GetItem(i);
    if (U == nullptr) continue;
    const TUnitType t = U->UnitType();
    if (t != utArmorHQ && t != utMechanized && t != utArmor && t != utArmoredMarine &&
        t != utArmoredParatroop && t != utSelfPropelled && t != utTankDestroyer) {
      continue;
    }
    const TSmallPoint from = AttackerPosition(session, *U);
    if (map.SeaHex(from.x, from.y)) continue;
    // Hexside and terrain costs are added before the test: 0 for the hexside and 1 for the terrain
    // gives 1 and passes, while 1 and 1 gives 2 and fails.
    if (U->GetHexsideMP(from, Combat.Hex) + U->GetTerrainMP(Combat.Hex.x, Combat.Hex.y) < 2) {
      return true;
    }
  }
  return false;
}

// Undoes the scaling of OddsRecord: 150 becomes 1.5. The divisor is a double because integer
// division would drop the fraction.
std::string Hundredths(std::int32_t Value) {
  return FloatToSignedStr(2, Value / 100.0);
}

}  // namespace

void SetAllDefected(Session& session, const TRL_LCDF& record) {
  TLandCombatHex* combat = CombatOfRecord(session, "LCDF");
  if (combat == nullptr) return;
  TLandCombatResolution& r = Resolution(session);
  r.AllDefected = record.Value;
  // Taking the defection back recomputes the combat's values and leaves the assault flag, column
  // and modifier as they stand.
  if (!record.Value) {
    combat->ComputeValues(session);
    return;
  }
  r.IsAssault = false;
  if (OptionOn(session, TOptionalRule::TwoD10LandCRT)) {
    // Any value of 22 or more counts as automatic in the 2D10 game, so with 100 the test for a die
    // roll fails.
    r.ResolvedDRM = 100;
  } else {
    r.ResolvedColumn = kAutomaticColumn;
  }
}

void SetFracColumn(Session& session, const TRL_LCFO& record) {
  if (CombatOfRecord(session, "LCFO") == nullptr) return;
  // Both numbers are thousandths, 0 to 999, and are printed with three digits after the point. The
  // check comes before any field is written, so a refused record leaves the earlier roll intact.
  if (record.Fraction < 0 || record.Fraction > 999 || record.FracRoll < 0 ||
      record.FracRoll > 999) {
    session.Trace().Line("[UseGRL]: LCFO carries no fraction of a thousand; refused");
    return;
  }
  TLandCombatResolution& r = Resolution(session);
  r.FracColumn = record.FracSucceeds;
  // Without this flag ShowResult leaves out the line about the fractional odds roll.
  r.FracRolled = true;
  r.FracThousandths = record.Fraction;
  r.FracRoll = record.FracRoll;
  r.FracSuccess = record.FracSucceeds;
}

// Stores the column and net modifier, which the resolver reads back right after sending this
// record to decide whether to roll, and rebuilds the modifier text from nothing.
void LandCombatCRT(Session& session, const TRL_LCRT& record) {
  if (CombatOfRecord(session, "LCRT") == nullptr) return;
  if (record.Column > kAutomaticColumn) {
    session.Trace().Line("[UseGRL]: LCRT names no odds column; refused");
    return;
  }
  TLandCombatResolution& r = Resolution(session);
  r.ResolvedColumn = record.Column;
  r.ResolvedDRM = record.NetDRM;
  std::vector<std::string>& text = r.DRMText;
  text.clear();
  // A modifier of zero gets no line. The flag tells values carried in hundredths from those
  // carried whole; it must agree with the scaling in OddsRecord, or the text is wrong by a factor
  // of 100.
  const auto line = [&text](std::string_view label, std::int32_t value, bool hundredths) {
    if (value != 0)
      text.push_back(std::string(label) + (hundredths ? Hundredths(value) : IntToSignedStr(value)));
  };
  const bool fractional = OptionOn(session, TOptionalRule::FractionalOdds);
  if (OptionOn(session, TOptionalRule::TwoD10LandCRT)) {
    r.AutomaticVictory = false;
    // With fractional odds the net modifier shown is rounded here from its hundredths, so 250
    // becomes 2.5 and then 3; otherwise the whole NetDRM is shown.
    const double v = RoundHalfUp(record.NetDRMHundredths / 100.0);
    text.push_back("Die mod. (net): " +
                   (fractional ? FloatToSignedStr(-1, v) : IntToSignedStr(record.NetDRM)));
    text.emplace_back();
    text.push_back("Combat Ratio: " + Hundredths(record.CombatRatio));
    line("Terrain & City: ", record.TerrainCity, true);
    line("Weather: ", record.Weather, true);
    line("Disorganized: ", record.Disorganized, false);
    line("Territorials: ", record.Territorials, false);
    line("Allied combat friction: ", record.AlliedFriction, false);
    line("Paradrop: ", record.Paradrop, true);
    line("Armor: ", record.Armor, true);
    line("HQ support:", record.HQSupport, true);
    if (fractional) text.push_back("Fractional Odds: " + IntToSignedStr(record.FractionalOdds));
    return;
  }
  // Returning here keeps the automatic column away from the label lookup below, which has to be
  // given an ordinary odds column.
  if (record.Column == kAutomaticColumn) {
    r.AutomaticVictory = true;
    text.emplace_back("Automatic Victory");
    r.ColumnOddsLab.clear();
    r.ColShiftsText.clear();
    return;
  }
  r.AutomaticVictory = false;
  const auto& labels = r.IsAssault ? AssaultColumnLabels : BlitzColumnLabels;
  r.ColumnOddsLab = "Odds Column: " + std::string(labels[record.Column]);
  text.push_back("Die mod. (net): " + IntToSignedStr(record.NetDRM));
  line("Combat Ratio: ", record.CombatRatio, true);
  line("Terrain & City: ", record.TerrainCity, true);
  line("Weather: ", record.Weather, true);
  line("Disorganized: ", record.Disorganized, false);
  line("Territorials: ", record.Territorials, false);
  line("Paradrop: ", record.Paradrop, true);
  line("Armor: ", record.Armor, true);
  // Unlike the modifiers above, the shifts are listed even when they are zero.
  r.ColShiftsText = {"Total shifts (net): " + IntToSignedStr(record.TotalShifts),
                     "Terrain: " + IntToSignedStr(record.TerrainShifts),
                     "Weather: " + IntToSignedStr(record.WeatherShifts),
                     "HQ support: " + IntToSignedStr(record.HQShifts),
                     "Fractional odds: " + IntToSignedStr(record.FractionalShifts)};
}

void LandCombatRoll(Session& session, const TRL_LCRo& record) {
  if (CombatOfRecord(session, "LCRo") == nullptr) return;
  TLandCombatResolution& r = Resolution(session);
  r.Roll = record.Roll;
  // Row -1 of the 2D10 tables travels as a byte.
  r.ModifiedRoll = static_cast<std::int8_t>(record.ModifiedRoll);
  // ShowResult clears these lines and writes this one again from the stored rolls, so that the
  // fractional odds line can stand before it.
  r.ResultMessage.push_back(Format("Unmodified roll = %d, Modified = %d.", r.Roll, r.ModifiedRoll));
}

// Rebuilds CombatResult from the record, then corrects it against the units present. The order
// matters: the attacker's loss S feeds the test for defenders staying organized, and the
// defender's loss must be capped before the retreat is judged.
void ShowResult(Session& session, const TRL_LCSR& record) {
  TLandCombatHex* combat = CombatOfRecord(session, "LCSR");
  if (combat == nullptr) return;
  if (record.LRetreat > static_cast<std::uint8_t>(lcrBreakthrough)) {
    session.Trace().Line("[UseGRL]: LCSR carries no retreat " + std::to_string(record.LRetreat) +
                         "; refused");
    return;
  }
  TKROVGame& game = *session.Game();
  TLandCombatResolution& r = game.LandCombat;
  TLandCombatResult& cr = game.CombatResult;
  const std::int32_t N = combat->CombatHexUnits.Count();
  const std::int32_t B = DefendersLeft(session, *combat);
  const bool twoD10 = OptionOn(session, TOptionalRule::TwoD10LandCRT);

  // 1. The result as carried; the invading units as counted here.
  const bool invadingDestroyed = cr.LInvadingDestroyed;
  // The reset keeps anything of an earlier result from surviving, except LInvadingDestroyed, which
  // the record does not carry and which is therefore saved above and put back below.
  cr = TLandCombatResult{};
  cr.LUnitsA = record.LUnitsA;
  cr.LUnitsInvading = static_cast<std::uint8_t>(InvadingUnits(*combat));
  cr.LUnitsD = record.LUnitsD;
  cr.LRetreat = static_cast<TLandCombatRetreat>(record.LRetreat);
  cr.LStayUp = record.LStayUp;
  cr.LHalfStayUp = record.LHalfStayUp;
  cr.LExtraLoss = record.LExtraLoss;
  cr.LSnowA = record.LSnowA;
  cr.LSnowD = record.LSnowD;
  cr.LCombatEngineers = record.LCombatEngineers;
  cr.LArmor = record.LArmor;
  cr.LDisruptCount = record.LDisruptCount;
  cr.LInvadingDestroyed = invadingDestroyed;
  cr.LNotionalDestroyed = record.LNotionalDestroyed;
  std::vector<std::string>& lines = r.ResultMessage;
  lines.clear();

  // 2. and 3. The fractional odds roll and the die roll, when made.
  if (OptionOn(session, TOptionalRule::FractionalOdds) && r.FracRolled) {
    lines.push_back(Format("Fractional odds (.%03d) roll was (.%03d) %s.", r.FracThousandths,
                           r.FracRoll, r.FracSuccess ? " - Yes" : " - No"));
  }
  // The same condition by which the resolver decides to roll. The two must stay alike, or an
  // automatic victory would show a roll left from before.
  if (twoD10 ? r.ResolvedDRM < 22 : r.ResolvedColumn != kAutomaticColumn) {
    lines.push_back(Format("Unmodified roll = %d, Modified = %d.", r.Roll, r.ModifiedRoll));
  }

  // 4. to 6. The attacker's losses and organization.
  std::int32_t S = cr.LUnitsA;
  // With a retreat result, or with the notional unit and the whole defence gone, losses are stated
  // as one number. Otherwise invading units are counted off first: a loss of 3 with 1 unit
  // invading leaves S at 2, shown as invading units plus 2 units.
  if (cr.LRetreat != lcrNone || (cr.LNotionalDestroyed && cr.LUnitsD >= B)) {
    lines.push_back("Attacker loses " + Units(S) + ".");
  } else if (cr.LUnitsInvading < cr.LUnitsA) {
    S = cr.LUnitsA - cr.LUnitsInvading;
    lines.push_back(
        (cr.LUnitsInvading > 0 ? "Attacker loses invading units plus " : "Attacker loses ") +
        Units(S) + ".");
  } else {
    lines.emplace_back("Attacker loses invading units plus no other units.");
  }
  if (cr.LExtraLoss) lines.emplace_back("Attacker takes an extra loss.");
  if (!cr.LStayUp) {
    if (cr.LHalfStayUp) {
      // The half is rounded down: 5 attackers losing 2 leave 3, so 1 is disorganized, while 3
      // losing 2 leave 1 and no line is written.
      if ((N - S) / 2 > 0)
        lines.emplace_back("Half of the surviving attacking units are disorganized.");
    } else if (S < N) {
      lines.emplace_back("Attacking units are disorganized.");
    }
  }

  // 7. and 8. The defender's losses capped at the defenders present.
  cr.LUnitsD = static_cast<std::uint8_t>(std::min<std::int32_t>(cr.LUnitsD, B));
  // Once the capped loss equals the defenders present, nobody is left to retreat or shatter. A
  // loss of 3 against 2 defenders becomes 2 and cancels either result; a breakthrough is kept for
  // the test further down.
  if (cr.LUnitsD == B && (cr.LRetreat == lcrRetreat || cr.LRetreat == lcrShatter)) {
    cr.LRetreat = lcrNone;
  }
  // Defenders stay organized if they need not retreat and the attacker loses at least as many
  // units. With S at 1 and an extra loss, a defender's loss of 2 leaves them organized and a loss
  // of 3 does not.
  r.DefendersStayOrganized =
      !(S + (cr.LExtraLoss ? 1 : 0) < cr.LUnitsD || cr.LRetreat == lcrRetreat);

  // 9. to 12. The defender's lines.
  if (combat->Invasion && cr.LNotionalDestroyed && !combat->NotionalDefected) {
    lines.emplace_back("Defender loses the notional unit.");
  }
  lines.push_back("Defender loses " + Units(cr.LUnitsD) + ".");
  if (cr.LRetreat == lcrShatter || cr.LRetreat == lcrBreakthrough || cr.LUnitsD >= B ||
      r.DefendersStayOrganized) {
    if (cr.LRetreat == lcrBreakthrough &&
        (!CanExploitBreakthrough(session, *combat) || (!combat->Include_Notional() && B == 0))) {
      // A breakthrough that cannot be exploited, or that meets neither a defender nor a notional
      // unit, falls back to a shatter if defenders were present and to no retreat otherwise. This
      // precedes the lines and the subphase choice below, which use the corrected value.
      cr.LRetreat = B > 0 ? lcrShatter : lcrNone;
    }
  } else {
    lines.emplace_back("Defending units are disorganized.");
  }
  if (cr.LRetreat == lcrRetreat) {
    if (r.ConvertedToRetreat) lines.emplace_back("The result was converted to a retreat.");
    lines.emplace_back("Defending units must retreat.");
  } else if (cr.LRetreat == lcrShatter || cr.LRetreat == lcrBreakthrough) {
    if (cr.LUnitsD < B) lines.emplace_back("Defending units are shattered.");
    if (cr.LRetreat == lcrBreakthrough) lines.emplace_back("A breakthrough occurs.");
  }

  // 13. The master moves on; the others wait for its records.
  r.ResultShown = true;
  // The choice to convert a shatter needs surviving defenders; if the losses take them all, the
  // master goes straight to assigning losses.
  const bool shattered =
      (cr.LRetreat == lcrShatter || cr.LRetreat == lcrBreakthrough) && cr.LUnitsD < B;
  if (IsMasterComputer(session)) {
    game.SetPendingLCRSubPhase(shattered ? kConvertShatteredSubPhase : kAssignLossesSubPhase);
  } else {
    SetIdleCheckOn(session);
  }
}

// Compares the loss in the stored result with the defenders in the hex at the time of the call. An
// empty hex counts as eliminated, 0 against 0, unless a notional unit is included and survives a
// result with no retreat. Without a current combat the answer is false.
bool AllOppositionEliminated(const Session& session) {
  const TKROVGame& game = *session.Game();
  const TLandCombatResult& cr = game.CombatResult;
  const TLandCombatHex* combat = CurrLandCombat(session);
  if (combat == nullptr) return false;
  if (cr.LRetreat == lcrNone && cr.LUnitsD == 0 && combat->Include_Notional() &&
      !cr.LNotionalDestroyed) {
    return false;
  }
  return cr.LUnitsD >= DefendersLeft(session, *combat);
}

// Scales fractional modifiers to integer hundredths, so 1.25 travels as 125, while those sent
// whole are cut toward zero. The net modifier and column are separate arguments because the
// resolver sets them itself when all have defected, without computing odds.
TRL_LCRT OddsRecord(const TLandCombatOdds& Odds, std::int32_t DRM, std::uint8_t Column) {
  const TLandCombatOddsBreakdown& b = Odds.Breakdown;
  const auto hundredths = [](double v) { return RoundHalfUp(v * 100); };
  const auto whole = [](double v) { return static_cast<std::int32_t>(v); };
  TRL_LCRT record;
  record.Column = Column;
  record.NetDRMHundredths = hundredths(Odds.Value);
  record.NetDRM = DRM;
  record.CombatRatio = hundredths(b.RatioDRM);
  record.TerrainCity = hundredths(b.TerrainCityDRM);
  record.Weather = hundredths(b.WeatherDRM);
  record.Disorganized = whole(b.DisorganizedDRM);
  record.HQSupport = hundredths(b.HQSupportDRM);
  record.Armor = hundredths(b.ArmorDRM);
  record.Paradrop = hundredths(b.ParadropDRM);
  record.FractionalOdds = b.FractionalAdjust;
  record.Territorials = whole(b.TerritorialsDRM);
  record.AlliedFriction = whole(b.FrictionDRM);
  record.TotalShifts = b.TotalShifts;
  record.TerrainShifts = b.TerrainShift;
  record.WeatherShifts = b.WeatherShift;
  record.HQShifts = b.HQShift;
  record.FractionalShifts = b.FractionalShift;
  return record;
}

// LUnitsInvading and LInvadingDestroyed are not sent: ShowResult counts the first and keeps its
// own value of the second. A field added to the result must be copied both here and there, or it
// arrives as its default.
void TransmitLCSR(Session& session, const TLandCombatResult& Result) {
  TRL_LCSR record;
  record.LUnitsA = Result.LUnitsA;
  record.LUnitsD = Result.LUnitsD;
  record.LRetreat = static_cast<std::uint8_t>(Result.LRetreat);
  record.LStayUp = Result.LStayUp;
  record.LHalfStayUp = Result.LHalfStayUp;
  record.LExtraLoss = Result.LExtraLoss;
  record.LSnowA = Result.LSnowA;
  record.LSnowD = Result.LSnowD;
  record.LCombatEngineers = Result.LCombatEngineers;
  record.LArmor = Result.LArmor;
  record.LDisruptCount = Result.LDisruptCount;
  record.LNotionalDestroyed = Result.LNotionalDestroyed;
  MakeGRLRecord(session, record, TGRLTransaction::New, true);
}

}  // namespace veltrana
