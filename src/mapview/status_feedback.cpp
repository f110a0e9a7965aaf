/*
 * Composes the status line for units being moved: its cursor, colour and text. StatusFeedback asks
 * MoveStatusText for the main text, which is the given refusal for an illegal move and otherwise
 * the first rule of OKText that applies. Key hints and the air range are then added, unless the
 * main text is empty. A flag saying that the text already offers a cancel travels from OKText to
 * KeyHintText. Everything is worked out from TStatusInputs and nothing is kept between calls, so
 * the order of the tests carries the meaning.
 */
#include "mapview/status_feedback.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>

#include "movement/move_cursors.h"
#include "tables/text_utils.h"

namespace veltrana {

namespace {

using enum TPhase;
using enum TAirSubPhase;

bool PhaseIn(TPhase P, std::initializer_list<TPhase> Set) {
  return std::find(Set.begin(), Set.end(), P) != Set.end();
}

bool SubIn(TAirSubPhase S, std::initializer_list<TAirSubPhase> Set) {
  return std::find(Set.begin(), Set.end(), S) != Set.end();
}

// Shared by AirMoveText and by the disorganization rule of OKText, which leaves these phases to
// AirMoveText; both have to use the same set.
bool AirPhase(TPhase P) {
  return IsAirMissionPhase(P) || P == pNavalAir || P == pAirRebase;
}

// CurrentDigression counts only while a digression is in progress; a value left in it otherwise is
// ignored.
bool Digressing(const TStatusInputs& In, TDigression D) {
  return In.DigressionInProgress && In.CurrentDigression == D;
}

std::string G(const TStatusInputs& In, double V) {
  return FormatG(V, In.DecimalSeparator);
}

// Odds is a callable that may be unset; the text then simply ends after the equals sign.
std::string OddsOf(const TStatusInputs& In, double A, double D) {
  return In.Odds ? In.Odds(A, D) : std::string();
}

// With Y at 12 and a bonus of 2 this gives "12 (+2D)"; a bonus of zero or less is left out.
std::string FactorsText(const TStatusInputs& In) {
  const TCombatFactors& f = In.Factors;
  if (f.Bonus > 0) return G(In, f.Y) + " (+" + std::to_string(f.Bonus) + "D)";
  return G(In, f.Y);
}

// Putting the units down where they were picked up normally cancels the move. The tests after the
// first one name the moments when it does not, and OKText then goes on to its later rules.
bool CancelRule1(const TStatusInputs& In) {
  if (!In.OnPickUpPoint || In.CantCancelMove) return false;
  if (PhaseIn(In.Phase, {pHQSupportD, pHQSupportA, pAirRebase, pAirReorganization})) return false;
  if (In.AdvanceSubphase && In.CtrlHeld) return false;
  if (IsAirMissionPhase(In.Phase) &&
      (SubIn(In.AirSubPhase, {AspCAP, AspFlyD, AspInterceptD, AspReturnA, AspReturnD}) ||
       Digressing(In, TDigression::digReturnToBase))) {
    return false;
  }
  return !(In.Phase == pAirTransport && In.AirSubPhase == AspFlyA);
}

// Leaves off the unit "MP" because the callers continue differently. Land figures 3 and 4 with a
// move of 5 at both ends give "3-4 of 5".
std::string MPText(const TStatusInputs& In) {
  return LandMoveMPText(In.LandMP, In.LandHighMP) + " of " +
         MovingStackMoveText(In.LowCurrMove, In.HighCurrMove);
}

// Rule 4: the flights and the bombardments of the air phases.
std::optional<std::string> AirMoveText(const TStatusInputs& In) {
  // No value means that the rule does not apply and OKText tries the next one, which is different
  // from an empty text.
  const bool airMoment = AirPhase(In.Phase) || In.NavalAirSupportSubphase ||
                         Digressing(In, TDigression::digOverrun) ||
                         Digressing(In, TDigression::digReturnToBase);
  if (!airMoment) return std::nullopt;
  // Aborting a naval combat counts as an air move whatever unit comes first, except in the two
  // return to base phases.
  const bool airFirst = In.FirstUnitAir || (In.NavalCombatAbortDigress &&
                                            !PhaseIn(In.Phase, {pReturnToBaseA, pReturnToBaseD}));
  if (!airFirst) return std::nullopt;
  // Flights of ground support are left to SupportText, which shows the odds; only the patrol and
  // return steps are answered here.
  if (In.Phase == pGroundSupport && !SubIn(In.AirSubPhase, {AspCAP, AspReturnA, AspReturnD})) {
    return std::nullopt;
  }
  if (!In.HoldsAirUnit) return "OK to bombard (Bombardment factors: " + FactorsText(In) + ")";
  std::string text;
  // Tested ahead of the extended range, so a paradrop shows its odds even when the result is
  // mvDisruptedExt.
  if (In.Phase == pParadrop) {
    const TCombatFactors& f = In.Factors;
    text = "  OK to paradrop [Odds: " + G(In, f.X) + ":" + G(In, f.D) + " = " +
           OddsOf(In, f.X, f.D) + "]";
  } else if (In.Res == TMoveResult::mvDisruptedExt) {
    text = "OK to fly, at least one unit will fly at extended range";
  } else if (In.Phase == pAirRebase) {
    text = "OK to rebase";
  } else {
    text = "OK to fly";
  }
  // The factors are added only for bombers on the flying steps of these three phases, as in "OK to
  // fly (Air factors: 8)".
  if (In.HoldsBomber && PhaseIn(In.Phase, {pStrategicBombardment, pCarpetBombing, pGroundStrike}) &&
      SubIn(In.AirSubPhase, {AspFlyA, AspFlyD})) {
    text += " (Air factors: " + FactorsText(In) + ")";
  }
  return text;
}

std::string NavalMoveText(const TStatusInputs& In) {
  if (In.FirstUnitAir) return "OK to fly";
  if (In.Phase == pVichy &&
      (In.VichySubPhase == TVichySubPhase::vspMoveFrenchAtSea ||
       In.VichySubPhase == TVichySubPhase::vspMoveFrenchNavalAxis ||
       In.VichySubPhase == TVichySubPhase::vspMoveFrenchNavalAllied)) {
    return "OK to naval move (nearest port).";
  }
  // When the route that avoids the enemy costs the same as the direct one, a single pair of
  // figures is enough; otherwise both are shown, the avoiding one first.
  if (In.DirectMP == In.AvoidMP && In.DirectRange == In.AvoidRange) {
    return "OK to naval move (" + std::to_string(In.AvoidMP) + " MP, " +
           std::to_string(In.AvoidRange) + " Range).";
  }
  return "Avoid enemy " + std::to_string(In.AvoidMP) + " MP, " + std::to_string(In.AvoidRange) +
         " Range; Fastest " + std::to_string(In.DirectMP) + " MP, " +
         std::to_string(In.DirectRange) + " Range.";
}

std::string AttackText(const TStatusInputs& In) {
  // A copy, because X is cut down below for the shore bombardment phases.
  TCombatFactors f = In.Factors;
  if (f.Combat && In.Phase == pShoreBombardmentD) {
    // Support counts only up to what the side's own factors leave after twice its shore support,
    // and not below zero. With D at 10, DShoreSupport at 3 and X at 6, X becomes 4; with
    // DShoreSupport at 6 the limit would be -2 and X becomes 0.
    f.X = std::max(0.0, std::min(f.X, f.D - 2 * f.DShoreSupport));
  } else if (f.Combat && In.Phase == pShoreBombardmentA) {
    f.X = std::max(0.0, std::min(f.X, f.A - 2 * f.AShoreSupport));
  }
  const std::string verb = In.Phase == pInvasion                  ? "invade"
                           : In.Phase == pLandCombatDeclaration ? "attack"
                                                                  : "shore bombard";
  std::string text = "OK to " + verb + " [Odds: ";
  // The defender's bombardment adds X to the right side of the odds. In the other phases X joins
  // the attacker when there is a combat, and stands alone against D when there is none.
  if (In.Phase == pShoreBombardmentD) {
    if (f.Combat) {
      text += G(In, f.A) + ":(" + G(In, f.D) + " + " + G(In, f.X) + ") = " +
              OddsOf(In, f.A, f.D + f.X) + "]";
    } else {
      text += G(In, f.A) + ":" + G(In, f.D) + " = " + OddsOf(In, f.A, f.D) + "]";
    }
  } else if (f.Combat) {
    text += "(" + G(In, f.A) + " + " + G(In, f.X) + "):" + G(In, f.D) + " = " +
            OddsOf(In, f.A + f.X, f.D) + "]";
  } else {
    text += G(In, f.X) + ":" + G(In, f.D) + " = " + OddsOf(In, f.X, f.D) + "]";
  }
  // OKText keeps invasions out of its own disorganization rule so that the warning can follow the
  // odds here.
  if (In.Phase == pInvasion && In.Res == TMoveResult::mvDisruptedExt) {
    text += " (at least one unit will be disorganized)";
  }
  return text;
}

// Called only when there is a combat.
std::string SupportText(const TStatusInputs& In) {
  const TCombatFactors& f = In.Factors;
  const std::string verb = In.Phase == pHQSupportD   ? "provide defending HQ support"
                           : In.Phase == pHQSupportA ? "provide attacking HQ support"
                           : In.HoldsAirUnit         ? "fly"
                                                     : "bombard";
  const std::string head = "OK to " + verb + " [Odds: ";
  if (In.Phase == pGroundSupport && SubIn(In.AirSubPhase, {AspFlyA, AspFlyD})) {
    // An aircraft's factors are shown beside the odds and not counted in them. A bombarding unit's
    // factors go into the sum, on the attacker's side for AspFlyA and on the defender's otherwise:
    // A 8, D 4 and Y 2 give "(8 + 2):4" or "8:(4 + 2)".
    if (In.HoldsAirUnit) {
      return head + G(In, f.A) + ":" + G(In, f.D) + " = " + OddsOf(In, f.A, f.D) +
             "] (Air factors: " + G(In, f.Y) + ")";
    }
    if (In.AirSubPhase == AspFlyA) {
      return head + "(" + G(In, f.A) + " + " + G(In, f.Y) + "):" + G(In, f.D) + " = " +
             OddsOf(In, f.A + f.Y, f.D) + "]";
    }
    return head + G(In, f.A) + ":(" + G(In, f.D) + " + " + G(In, f.Y) + ") = " +
           OddsOf(In, f.A, f.D + f.Y) + "]";
  }
  return head + G(In, f.A) + ":" + G(In, f.D) + " = " + OddsOf(In, f.A, f.D) + "]";
}

std::string OKText(const TStatusInputs& In, bool& CancelText) {
  // The second condition also catches moves that CancelRule1 turned down: over the sea in an air
  // mission phase, the pick-up point cancels even so.
  if (CancelRule1(In) || (In.OnPickUpPoint && In.LocationAtSea && IsAirMissionPhase(In.Phase))) {
    CancelText = true;
    return "Cancel move";
  }
  // Must come before the general rules, which would lose the warning. Invasions and air moves are
  // left out because they word this result themselves.
  if (In.Res == TMoveResult::mvDisruptedExt && !In.SingleMove && In.Phase != pInvasion &&
      !AirPhase(In.Phase) && !In.NavalAirSupportSubphase) {
    if (In.Phase == pUnloadLandUnits) return "OK to debark (at least one unit will be disorganized)";
    if (In.AdvanceSubphase) return "OK to advance (at least one unit will be disorganized)";
    return MPText(In) + " MP (at least one unit will be disorganized).";
  }
  // Air comes before naval, and both before the switch, so the phase texts below serve only what
  // neither rule claimed.
  if (std::optional<std::string> air = AirMoveText(In)) return *air;
  if (In.NavalStackMovingPossible) return NavalMoveText(In);
  if (Digressing(In, TDigression::digOverrun)) return "OK to rebase";
  std::string text;
  // Some phases leave the text empty outside their own subphase, and StatusFeedback then shows no
  // hints either.
  switch (In.Phase) {
    case pSetup:
    case pReinforcement:
    case pPartisan:
      text = "OK to set up.";
      break;
    case pDeclareWar:
      if (In.DOWSetupSubphase) text = "OK to set up.";
      break;
    case pVichy:
      if (In.VichySetup) text = "OK to set up.";
      break;
    case pRailMovement:
      text = RailMoveText(In.RailCost, In.RailHexes);
      break;
    case pUnloadLandUnits:
      text = "OK to debark";
      break;
    case pInvasion:
    case pLandCombatDeclaration:
    case pShoreBombardmentD:
    case pShoreBombardmentA:
      text = AttackText(In);
      break;
    case pHQSupportD:
    case pHQSupportA:
    case pGroundSupport:
      // Without a combat there is nothing to support: no text at all.
      if (!In.Factors.Combat) return {};
      text = SupportText(In);
      break;
    case pLandCombatResolution:
      if (In.RetreatSubphase) {
        text = "OK to retreat";
      } else if (In.AdvanceSubphase) {
        text = "OK to advance";
      }
      break;
    default:
      text = MPText(In) + " MP";
      break;
  }
  // Replaces whatever the switch chose, an empty text included; only the early return for support
  // without a combat gets past it.
  if (Digressing(In, TDigression::digRelocate)) text = "OK to move";
  return text;
}

}  // namespace

TColor StatusColor(int Cursor) {
  if (Cursor == kCursorDefault) return kStatusGrey;
  if (Cursor == kCursorX) return kStatusPink;
  // Relies on the crosshair cursors being numbered without a gap between these two; a cursor
  // outside the range turns green.
  if (Cursor >= kCursorCrosshairDisrupt && Cursor <= kCursorCrosshairX) return kStatusBlue;
  return kStatusGreen;
}

std::string FormatG(double Value, char DecimalSeparator) {
  char buffer[64];
  // Fifteen significant digits hide binary rounding, and %g drops trailing zeros: 3.0 shows as
  // "3", 2.5 as "2.5", or "2,5" with a comma as separator.
  std::snprintf(buffer, sizeof buffer, "%.15g", Value);
  std::string text = buffer;
  if (DecimalSeparator != '.') std::replace(text.begin(), text.end(), '.', DecimalSeparator);
  return text;
}

// Equal ends collapse to one number: 3 and 3 give "3", 3 and 4 give "3-4".
std::string LandMoveMPText(std::uint8_t MP, std::uint8_t HighMP) {
  if (HighMP == MP) return std::to_string(MP);
  return std::to_string(MP) + "-" + std::to_string(HighMP);
}

std::string MovingStackMoveText(std::uint8_t Low, std::uint8_t High) {
  if (Low == High) return std::to_string(Low);
  return std::to_string(Low) + "-" + std::to_string(High);
}

std::string RailMoveText(std::int32_t Cost, std::int32_t Hexes) {
  return std::to_string(Cost) + " " + AddPluralSuffix("rail move", "s", Cost) + " (" +
         std::to_string(Hexes) + " " + AddPluralSuffix("hex", "es", Hexes) + ")";
}

std::string AttackOddsText(double A, double D, const std::string& Odds, char DecimalSeparator) {
  return "Attack odds: " + FormatG(A, DecimalSeparator) + ":" + FormatG(D, DecimalSeparator) +
         " = " + Odds;
}

std::string MoveStatusText(const TStatusInputs& In, bool& CancelText) {
  // Cleared first, so a refused move does not pass on a value the caller had in it.
  CancelText = false;
  if (MoveResultLegal(In.Res)) return OKText(In, CancelText);
  return In.RefusalText;
}

std::string KeyHintText(const TStatusInputs& In, bool CancelText) {
  // The Backspace hint comes first and is shown even when the text already offers a cancel.
  if (In.CanUseBackspace) {
    return In.CanUseEsc ? " (Backspace destroys unit(s); Esc cancels move.)"
                        : " (Backspace destroys unit(s))";
  }
  // No Esc hint when the text itself says cancel, when cancelling is barred, or for a land unit in
  // retreat.
  if (!CancelText && !In.CantCancelMove && !(In.RetreatSubphase && In.FirstUnitLand) &&
      In.CanUseEsc) {
    return " (Esc cancels move).";
  }
  return {};
}

std::string AirRangeText(const TStatusInputs& In) {
  const TStatusInputs::TAirRange& a = In.Air;
  if (!a.IsAirFlight) return {};
  // Only for a rebase with land at both ends; a rebase that touches the sea falls through to the
  // single figure below.
  if (a.RecordFound && In.Phase == pAirRebase && !a.StackAtSea && !In.LocationAtSea) {
    return " (range = " + std::to_string(a.RecordMP) + " direct; " +
           std::to_string(a.RecordAvoidMP) + " safe)";
  }
  // Y is printed before X.
  if (a.ListNotEmpty && In.Phase != pAirRebase) {
    return " [" + std::to_string(a.FirstY) + ", " + std::to_string(a.FirstX) +
           "] is the closest destination.";
  }
  std::int32_t range = a.Distance;
  if (a.StartedAtSea && !In.OnPickUpPoint && (In.SectionRangePhase || a.DigressionReturnToBase)) {
    if (In.Phase == pAirRebase && a.RecordFound && (!a.WasAboardTransport || a.WasOnCarrier)) {
      // With a usable record the smaller of its two figures replaces the distance. A unit that was
      // aboard a transport qualifies only if it was also on a carrier.
      range = std::min(a.RecordMP, a.RecordAvoidMP);
    } else {
      static constexpr std::int32_t kSectionExtra[5] = {0, 1, 3, 6, 10};
      // The section where the flight began lengthens it: a distance of 5 from section 3 becomes 5
      // + 6 = 11. The cap at 4 keeps the index inside the table.
      range += kSectionExtra[std::min<std::uint8_t>(a.PickUpSection, 4)];
    }
  }
  const std::int32_t m = a.RebaseRange;
  // The rebase range caps the figure. With a cap of 8 and a range of 11 the text is "(range > 8)"
  // for a move out of range and "(range = 8)" otherwise.
  if (m < range) {
    return (In.Res == TMoveResult::mvOutOfRange ? " (range > " : " (range = ") +
           std::to_string(m) + ")";
  }
  return " (range = " + std::to_string(range) + ")";
}

TStatusFeedback StatusFeedback(const TStatusInputs& In, int Cursor) {
  TStatusFeedback out;
  out.Cursor = Cursor;
  out.Colour = StatusColor(Cursor);
  bool cancelText = false;
  // Must run before the hints are built, because it sets cancelText for KeyHintText.
  out.Text = MoveStatusText(In, cancelText);
  // Hints and ranges only complete a main text; alone they would say nothing about the move.
  if (!out.Text.empty()) out.Text += KeyHintText(In, cancelText) + AirRangeText(In);
  return out;
}

}  // namespace veltrana
