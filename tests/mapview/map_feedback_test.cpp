// What the map tells the player while a stack is held, from the facts of
// one mouse position: the move cursors and their names, the hint line's
// texts, key hints, range suffixes and colours, and the combat totals that
// the odds texts show.

#include <gtest/gtest.h>

#include <string>

#include "mapview/combat_preview.h"
#include "mapview/status_feedback.h"
#include "movement/move_cursors.h"
#include "units/move_results.h"

namespace veltrana {
namespace map_feedback_test {

using enum TPhase;
using enum TMoveResult;

// --- Move cursors ----------------------------------------------------------------------------

TEST(MoveCursors, EachAnswerGivesItsCursor) {
  // A refusal gives 101 whatever the phase. For a disorganising move the phase picks 104 or 103,
  // but SingleMove takes precedence and gives the plain 102. At sea outside naval air the numbers
  // fit 106 + 2 * section, plus 1 if the enemy can intercept: section 2 gives 110, and section 1
  // with an enemy gives 109.
  struct Case {
    const char* what;
    TMoveResult res;
    TMovingCursorFacts facts;
    int cursor;
  } cases[] = {
      {"disorganising flight", mvDisruptedExt, {.Phase = pStrategicBombardment}, 104},
      {"disorganising land move", mvDisruptedExt, {.Phase = pLandMovement}, 103},
      {"single move", mvDisruptedExt, {.Phase = pLandMovement, .SingleMove = true}, 102},
      {"through enemy sea", mvMoveThroughEnemySeaArea, {.Phase = pNavalMovement}, 105},
      {"refused", mvEnemyZOC, {.Phase = pLandMovement}, 101},
      {"a port", mvOK, {.Phase = pNavalMovement, .NavalUnitsMovingPossible = true}, 102},
      {"sea, no naval move now", mvOK, {.Phase = pLandMovement, .AtSea = true, .MaxSection = 2}, 102},
      {"sea in the set-up", mvOK, {.Phase = pSetup, .AtSea = true, .MaxSection = 2, .MaxExtSection = 2}, 110},
      {"naval move, enemy there",
       mvOK,
       {.Phase = pNavalMovement, .NavalUnitsMovingPossible = true, .AtSea = true, .MaxSection = 1,
        .MaxExtSection = 1, .EnemyCanIntercept = true},
       109},
      {"naval air, sections 2 and 3",
       mvOK,
       {.Phase = pNavalAir, .NavalAirMode = true, .AtSea = true, .MaxSection = 2, .MaxExtSection = 3},
       140},
      {"naval air beyond both ranges",
       mvOK,
       {.Phase = pNavalAir, .NavalAirMode = true, .AtSea = true, .MaxSection = -1, .MaxExtSection = -1},
       101},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(MovingCursorFor(c.res, c.facts), c.cursor);
  }
  EXPECT_EQ(MoveCursorName(140), "SECTION23");
}

TEST(MoveCursors, SectionCursorsAndTheirNames) {
  // With naval air the name holds both sections when they differ and one when they are equal, and
  // X stands for a normal section of -1. The E for an enemy is added last, except when both
  // sections are -1: then the name is a bare X even with the flag set.
  struct Case {
    bool navalAir;
    int max, ext;
    bool e;
    const char* name;
  } cases[] = {
      {false, 0, 0, false, "SECTION0"},   {false, 4, 4, true, "SECTION4E"},
      {true, 3, 3, false, "SECTION3"},    {true, -1, 2, true, "SECTIONX2E"},
      {true, -1, 0, false, "SECTIONX0"},  {true, 0, 1, false, "SECTION01"},
      {true, 0, 4, true, "SECTION04E"},   {true, 1, 2, false, "SECTION12"},
      {true, 1, 4, true, "SECTION14E"},   {true, 2, 4, false, "SECTION24"},
      {true, 3, 4, true, "SECTION34E"},   {true, -1, -1, true, "X"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(MoveCursorName(SectionCursor(c.navalAir, c.max, c.ext, c.e)), c.name);
  }
  // 100 and 146 lie just outside the named cursors and give an empty name rather than failing.
  EXPECT_EQ(MoveCursorName(100), "");
  EXPECT_EQ(MoveCursorName(146), "");
}

TEST(MoveCursors, TheLegalMoveAndInterceptionSets) {
  // The range runs past both ends of the sets, so the gaps are checked too: 101, the refusal, and
  // 105, the move through enemy sea, are not legal moves. Interception holds only the odd numbers
  // from 107 to 115, so the two-section naval air cursors are legal but never in it.
  for (int cursor = -21; cursor <= 150; ++cursor) {
    const bool legal = (cursor >= 102 && cursor <= 104) || (cursor >= 106 && cursor <= 145);
    EXPECT_EQ(InLegalMoveSet(cursor), legal) << cursor;
    const bool intercept = cursor == 107 || cursor == 109 || cursor == 111 || cursor == 113 ||
                           cursor == 115;
    EXPECT_EQ(InEnemyInterceptionSet(cursor), intercept) << cursor;
  }
}

// --- The hint line ---------------------------------------------------------------------------

// A land move of two units with 2 and 3 movement points left to a hex that
// costs 1 to 2; no key hint unless a case asks for one.
TStatusInputs LandMove() {
  TStatusInputs in;
  in.Phase = pLandMovement;
  in.LowCurrMove = 2;
  in.HighCurrMove = 3;
  in.LandMP = 1;
  in.LandHighMP = 2;
  in.Odds = [](double A, double D) {
    return "<" + FormatG(A) + "|" + FormatG(D) + ">";
  };
  return in;
}

// The cursor is fixed at 102, since these tests read only the text; the colour by cursor has its
// own test.
std::string TextOf(const TStatusInputs& in) {
  return StatusFeedback(in, 102).Text;
}

TEST(StatusText, OKTextsByPhaseAndMove) {
  struct Case {
    const char* what;
    TStatusInputs in;
    std::string text;
  };
  std::vector<Case> cases;
  cases.push_back({"land move", LandMove(), "1-2 of 2-3 MP"});
  {
    TStatusInputs in = LandMove();
    in.CanUseEsc = true;
    cases.push_back({"the Esc hint", in, "1-2 of 2-3 MP (Esc cancels move)."});
    // CanUseEsc is still set here, but on the pick-up point the cancel text replaces the whole
    // line, hint included.
    in.OnPickUpPoint = true;
    cases.push_back({"cancel without the Esc hint", in, "Cancel move"});
  }
  {
    TStatusInputs in = LandMove();
    in.Res = mvDisruptedExt;
    // With the low and high cost both 1 the range shrinks to a single number.
    in.LandHighMP = 1;
    cases.push_back({"disorganising", in, "1 of 2-3 MP (at least one unit will be disorganized)."});
  }
  {
    TStatusInputs in = LandMove();
    in.Phase = pNavalMovement;
    in.NavalStackMovingPossible = true;
    // Both routes cost 3 points, so the differing ranges of 4 and 6 are enough to list them
    // separately. Once the ranges are equal too, a single text is shown.
    in.DirectMP = in.AvoidMP = 3;
    in.DirectRange = 4;
    in.AvoidRange = 6;
    cases.push_back({"two naval routes", in, "Avoid enemy 3 MP, 6 Range; Fastest 3 MP, 4 Range."});
    in.DirectRange = 6;
    cases.push_back({"one naval route", in, "OK to naval move (3 MP, 6 Range)."});
  }
  {
    TStatusInputs in = LandMove();
    in.Phase = pGroundSupport;
    in.AirSubPhase = TAirSubPhase::AspFlyA;
    // Y is the held stack's own share. A flying unit shows it apart and leaves the odds at 6:4. A
    // bombarding stack adds it to the side it supports: 6 + 3 = 9 against 4 when attacking, or 6
    // against 4 + 3 = 7 when defending.
    in.Factors = {.Combat = true, .A = 6, .D = 4, .Y = 3};
    in.HoldsAirUnit = true;
    in.FirstUnitAir = true;
    cases.push_back({"ground support flying", in, "OK to fly [Odds: 6:4 = <6|4>] (Air factors: 3)"});
    in.HoldsAirUnit = in.FirstUnitAir = false;
    cases.push_back({"ground support bombarding", in, "OK to bombard [Odds: (6 + 3):4 = <9|4>]"});
    in.AirSubPhase = TAirSubPhase::AspFlyD;
    cases.push_back({"defending bombardment", in, "OK to bombard [Odds: 6:(4 + 3) = <6|7>]"});
    // Without a combat in the hex there is nothing to support, and the empty text wins over the
    // digression.
    in.Factors.Combat = false;
    in.DigressionInProgress = true;
    cases.push_back({"nothing to support, even relocating", in, ""});
  }
  {
    TStatusInputs in = LandMove();
    in.Phase = pRailMovement;
    in.RailCost = in.RailHexes = 1;
    cases.push_back({"one rail move", in, "1 rail move (1 hex)"});
    in.RailCost = 2;
    in.RailHexes = 5;
    cases.push_back({"two rail moves", in, "2 rail moves (5 hexes)"});
    // Here the relocation does replace the phase's own text, so the rail cost is not shown.
    in.DigressionInProgress = true;
    in.CurrentDigression = TDigression::digRelocate;
    cases.push_back({"relocating", in, "OK to move"});
  }
  {
    TStatusInputs in = LandMove();
    in.Phase = pGroundStrike;
    in.NavalCombatAbortDigress = true;
    // A bonus is written after the factors as its own term and is not added to the 7.5.
    in.Factors = {.Y = 7.5, .Bonus = 2};
    cases.push_back({"bombardment factors", in, "OK to bombard (Bombardment factors: 7.5 (+2D))"});
  }
  {
    TStatusInputs in = LandMove();
    in.Phase = pLandCombatDeclaration;
    // A is what the combat already holds and X what the held stack brings, so joining gives 3 + 4
    // = 7 against 2. When Combat is cleared below, A is ignored although it is still 3, and the
    // odds become 4:2.
    in.Factors = {.Combat = true, .A = 3, .X = 4, .D = 2};
    cases.push_back({"attack joining a combat", in, "OK to attack [Odds: (3 + 4):2 = <7|2>]"});
    in.Factors.Combat = false;
    cases.push_back({"attack", in, "OK to attack [Odds: 4:2 = <4|2>]"});
    in.Phase = pShoreBombardmentD;
    // X is 10, but only D - 2 * DShoreSupport = 6 - 2 * 1 = 4 of it counts, so the defence comes
    // to 6 + 4 = 10.
    in.Factors = {.Combat = true, .A = 5, .X = 10, .D = 6, .DShoreSupport = 1};
    cases.push_back({"defending shore bombardment held to D - 2 shore", in,
                     "OK to shore bombard [Odds: 5:(6 + 4) = <5|10>]"});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(TextOf(c.in), c.text);
  }
}

TEST(StatusText, RefusalsKeyHintsAndRange) {
  TMoveMessageFacts facts;
  facts.Phase = pReturnToBaseA;
  TStatusInputs in = LandMove();
  in.Res = mvNoAbortPort;
  in.RefusalText = MoveResultMessage(mvNoAbortPort, facts);
  EXPECT_EQ(TextOf(in), "There is no valid port to which the unit(s) can return.");
  // With both keys the hints share one bracket, parted by a semicolon and closed with a full stop;
  // a single Backspace hint has no full stop.
  in.CanUseBackspace = in.CanUseEsc = true;
  EXPECT_EQ(TextOf(in), in.RefusalText + " (Backspace destroys unit(s); Esc cancels move.)");
  in.CanUseEsc = false;
  EXPECT_EQ(TextOf(in), in.RefusalText + " (Backspace destroys unit(s))");

  // An air rebase to a hex with no air record, farther than the range of 4.
  TStatusInputs air = LandMove();
  air.Phase = pAirRebase;
  air.FirstUnitAir = air.HoldsAirUnit = true;
  // A refusal shows the limit of 4, not the distance of 6. An accepted move shows the smaller of
  // distance and limit: 4 for a distance of 6, and 3 for a distance of 3.
  air.Air = {.IsAirFlight = true, .Distance = 6, .RebaseRange = 4};
  air.Res = mvOutOfRange;
  air.RefusalText = "Out of range";
  EXPECT_EQ(TextOf(air), "Out of range (range > 4)");
  air.Res = mvOK;
  EXPECT_EQ(TextOf(air), "OK to rebase (range = 4)");
  air.Air.Distance = 3;
  EXPECT_EQ(TextOf(air), "OK to rebase (range = 3)");
  // A found record takes the place of the distance, and its two costs are shown as the direct and
  // the safe range.
  air.Air.RecordFound = true;
  air.Air.RecordMP = 5;
  air.Air.RecordAvoidMP = 7;
  EXPECT_EQ(TextOf(air), "OK to rebase (range = 5 direct; 7 safe)");
  // A flight from a sea box counts the box's extra range.
  air.Air.RecordFound = false;
  // The distance is still 3 from above, and section 2 adds 3, which gives 6. The limit is raised
  // to 9 so that it does not cut the sum.
  air.Air.StartedAtSea = true;
  air.SectionRangePhase = true;
  air.Air.PickUpSection = 2;
  air.Air.RebaseRange = 9;
  EXPECT_EQ(TextOf(air), "OK to rebase (range = 6)");
}

TEST(StatusText, ColoursAndNumbers) {
  // The colour does not follow the legal-move set: 105 is blue and -21 green, though neither is in
  // that set.
  struct Case {
    int cursor;
    TColor colour;
  } cases[] = {{0, kStatusGrey},    {101, kStatusPink},  {103, kStatusBlue},  {104, kStatusBlue},
               {105, kStatusBlue},  {102, kStatusGreen}, {106, kStatusGreen}, {145, kStatusGreen},
               {-21, kStatusGreen}};
  for (const Case& c : cases) EXPECT_EQ(StatusColor(c.cursor), c.colour) << c.cursor;
  EXPECT_EQ(FormatG(3), "3");
  EXPECT_EQ(FormatG(1.5), "1.5");
  EXPECT_EQ(FormatG(0.25, ','), "0,25");
  // Up to 15 significant digits are kept, and trailing zeros are dropped, as 3 and 1.5 show.
  EXPECT_EQ(FormatG(1.0 / 3), "0.333333333333333");
  EXPECT_EQ(AttackOddsText(7.5, 2, "3:1", '.'), "Attack odds: 7.5:2 = 3:1");
}

// --- Combat totals ---------------------------------------------------------------------------

TEST(CombatTotals, SupportsAreCappedAtTheCommittedFactors) {
  // Each kind of support is capped on its own at the 6 committed factors. Shore 10 counts as 6,
  // giving 12; in the next line shore 6, bombardment 2 and tactical 6 give 6 + 6 + 2 + 6 = 20.
  EXPECT_EQ(WithSupports(6, {.Shore = 10}, pLandCombatDeclaration), 12);
  EXPECT_EQ(WithSupports(6, {.Shore = 10, .Bombardment = 2, .Tactical = 9}, pGroundSupport), 20);
  // Bombardment and tactical support count only while the combat is fought.
  EXPECT_EQ(WithSupports(6, {.Shore = 1, .Bombardment = 2, .Tactical = 9}, pInvasion), 7);
  // The numbers fit 4 / 2 = 2 when the flag is true, and half of that when it is false.
  EXPECT_EQ(InvaderAttack(4, false, 2), 1);
  EXPECT_EQ(InvaderAttack(4, true, 2), 2);
}

TEST(CombatTotals, BomberSharesAndBonus) {
  TBomberFacts strike{.Phase = pGroundStrike, .Tactical = 3, .TankBuster = true,
                      .EnemyArmourInHex = true, .HostileUndisruptedInHex = true};
  const TAirFactorShare s = BomberShare(strike);
  // The bonus is reported beside the factors, which stay at 3.
  EXPECT_EQ(s.Bonus, 2);
  EXPECT_EQ(s.F, 3);

  // The 3 tactical factors count as 6 on a surprised hex, but no more than the attack less its
  // bombardment support. That leaves room for 10 - 5 = 5 here. With an attacker of 4 the room
  // would be negative and the share is 0, and with 20 the room is 15, so the full 6 counts.
  TBomberFacts support{.Phase = pGroundSupport, .AirSubPhase = TAirSubPhase::AspFlyA, .Tactical = 3,
                       .SurprisedHex = true, .Attacker = 10, .ABombardmentSupport = 5};
  EXPECT_EQ(BomberShare(support).F, 5);
  support.Attacker = 4;
  EXPECT_EQ(BomberShare(support).F, 0);
  support.Attacker = 20;
  EXPECT_EQ(BomberShare(support).F, 6);
  // Defending, against the defence less its bombardment support.
  support.AirSubPhase = TAirSubPhase::AspFlyD;
  // The room is now 4 - 2 = 2, taken from the defence; the attacker's 20 no longer matters.
  support.Defender = 4;
  support.DBombardmentSupport = 2;
  EXPECT_EQ(BomberShare(support).F, 2);

  // The 2 factors double to 4 when only hostile land units defend, well within the attack of 10,
  // and stay at 2 otherwise.
  TBombardmentFacts guns{.Phase = pGroundSupport, .F = 2, .OnlyHostileLandDefenders = true,
                         .Attacker = 10};
  EXPECT_EQ(BombardmentShare(guns).F, 4);
  guns.OnlyHostileLandDefenders = false;
  EXPECT_EQ(BombardmentShare(guns).F, 2);
}

}  // namespace map_feedback_test
}  // namespace veltrana
