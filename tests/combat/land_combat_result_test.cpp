// The outcome of a land combat as its records apply on the small combat
// fixture: the result fitted to the defenders present, the invading units
// counted here, the lines the players read, the odds and roll shown, and a
// line that comes while no combat is resolved.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/land_combat_result.h"
#include "game/options.h"
#include "land_combat_fixture.h"
#include "recordlog/grl_builder.h"
#include "recordlog/records_land_combat.h"

namespace veltrana {
namespace {

using namespace testing;
using enum TUnitType;
using enum TLandCombatRetreat;
using Lines = std::vector<std::string>;

// Stages a combat on one target hex, feeds it records as the game would, and checks what those
// records leave behind. Combat sets up the units and makes their combat the current one, and Apply
// then sends each record through the record log. The outcome is read in two places: LandCombat
// holds the lines and odds shown, CombatResult the numbers after fitting. Combat has to come
// before Apply, since a record changes nothing while no combat is current. The parameterised
// suites below reuse the same steps with tables of cases.
class LandCombatResultTest : public LandCombatTest {
 protected:
  void SetUp() override {
    LandCombatTest::SetUp();
    // An automatic victory, with no roll line, unless a test rolls.
    game().LandCombat.ResolvedColumn = 9;
  }
  TKROVGame& game() { return *session().Game(); }
  const TLandCombatResolution& shown() { return game().LandCombat; }

  // Attackers of the given types from the hexes around the target, the
  // first `invading` of them from the sea, and `defenders` Soviet corps.
  void Combat(std::vector<TUnitType> attackers, int defenders, int invading = 0) {
    // Attackers take the six adjacent hexes in turn, so a seventh would share the first one's hex.
    // The invading flag is set before the unit joins.
    for (std::size_t i = 0; i < attackers.size(); ++i) {
      TLandUnit* u = German(Across(static_cast<THexsideRange>(i % 6)), 4, attackers[i]);
      if (static_cast<int>(i) < invading) u->SetInvading(true);
      // Only the first attacker's join has to report true. A failed assertion here leaves Combat
      // alone, not the test that called it.
      ASSERT_TRUE(Join(u) || i > 0);
    }
    for (int i = 0; i < defenders; ++i) Soviet(kTarget, 3);
    // Declared in the land movement, resolved now.
    game().BypassPhase(TPhase::pLandCombatResolution);
    // Index 0 is the combat just declared; -1 stands for none.
    game().CurrCombatID = 0;
  }
  void Apply(auto record) { MakeGRLRecord(session(), record, TGRLTransaction::New, true); }
  static TRL_LCSR Result(std::uint8_t lostA, std::uint8_t lostD, TLandCombatRetreat retreat,
                         bool stayUp = false) {
    TRL_LCSR r;
    r.LUnitsA = lostA;
    r.LUnitsD = lostD;
    r.LRetreat = static_cast<std::uint8_t>(retreat);
    r.LStayUp = stayUp;
    // Any defender loss or retreat also destroys the notional unit: Result(1, 0, lcrNone) leaves
    // the flag false, Result(0, 1, lcrNone) sets it. A test wanting another mix overwrites the
    // field before applying.
    r.LNotionalDestroyed = lostD > 0 || retreat != lcrNone;
    return r;
  }
};

// Two losses against one corps are cut to one. Nobody is then left to shatter, so the retreat
// becomes lcrNone and no shatter line is written.
TEST_F(LandCombatResultTest, LossesBeyondTheDefendersPresentEmptyTheHexWithNoRetreat) {
  Combat({utInfantry, utInfantry}, 1);
  Apply(Result(0, 2, lcrShatter, true));
  EXPECT_EQ(shown().ResultMessage, (Lines{"Attacker loses 0 units.", "Defender loses 1 unit."}));
  EXPECT_EQ(game().CombatResult.LUnitsD, 1);
  EXPECT_EQ(game().CombatResult.LRetreat, lcrNone);
}

struct BreakthroughCase {
  const char* what;
  std::vector<TUnitType> attackers;
  int defenders;
  TLandCombatRetreat after;
  // The last lines expected, not the whole message.
  Lines end;
};

class BreakthroughTest : public LandCombatResultTest,
                         public ::testing::WithParamInterface<BreakthroughCase> {};

// Without armour a breakthrough drops to a shatter. That holds even when the losses empty the hex,
// where a plain shatter would have been cleared to lcrNone; only the line about shattered units is
// then missing.
TEST_P(BreakthroughTest, ABreakthroughStandsOnlyWithAnArmouredUnitToExploitIt) {
  const BreakthroughCase& c = GetParam();
  Combat(c.attackers, c.defenders);
  // A lone defender is given two losses, which forces the cap; two defenders lose one, so a unit
  // remains to be shattered.
  Apply(Result(0, c.defenders == 1 ? 2 : 1, lcrBreakthrough, true));
  const Lines& lines = shown().ResultMessage;
  // Stops the test if the message is too short, as the subtraction below would otherwise reach
  // before its first line.
  ASSERT_GE(lines.size(), c.end.size());
  EXPECT_EQ(Lines(lines.end() - static_cast<std::ptrdiff_t>(c.end.size()), lines.end()), c.end);
  EXPECT_EQ(game().CombatResult.LRetreat, c.after);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BreakthroughTest,
    ::testing::Values(
        BreakthroughCase{"InfantryShatters",
                         {utInfantry},
                         2,
                         lcrShatter,
                         {"Defender loses 1 unit.", "Defending units are shattered."}},
        BreakthroughCase{
            "ArmourBreaksThrough",
            {utInfantry, utArmor},
            2,
            lcrBreakthrough,
            {"Defender loses 1 unit.", "Defending units are shattered.", "A breakthrough occurs."}},
        // Capped before the test: an emptied hex is still a shatter.
        BreakthroughCase{
            "EmptiedHexStaysAShatter", {utInfantry}, 1, lcrShatter, {"Defender loses 1 unit."}}),
    [](const auto& info) { return std::string(info.param.what); });

struct AttackerLineCase {
  const char* what;
  // Total attacker losses in the record, invading units included.
  std::uint8_t lost;
  int invading;
  TLandCombatRetreat retreat;
  const char* line;
};

class AttackerLineTest : public LandCombatResultTest,
                         public ::testing::WithParamInterface<AttackerLineCase> {};

// With 3 lost and 1 invading the line names 2 others. With 1 lost and 2 invading the difference
// would be negative, so it reads "no other units". LUnitsA keeps the full loss either way.
TEST_P(AttackerLineTest, TheAttackersLossLineTakesTheInvadingUnitsCountedHere) {
  const AttackerLineCase& c = GetParam();
  Combat({utInfantry, utInfantry, utInfantry, utInfantry}, 3, c.invading);
  TRL_LCSR r = Result(c.lost, 1, c.retreat);
  // Result set this because a defender is lost; here the notional unit is to survive.
  r.LNotionalDestroyed = false;
  Apply(r);
  EXPECT_EQ(shown().ResultMessage.at(0), c.line);
  // The record built above sets no invader count, so this number has to come from the units
  // flagged in Combat.
  EXPECT_EQ(game().CombatResult.LUnitsInvading, c.invading);
  EXPECT_EQ(game().CombatResult.LUnitsA, c.lost);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AttackerLineTest,
    ::testing::Values(AttackerLineCase{"OneInvader", 3, 1, lcrNone,
                                       "Attacker loses invading units plus 2 units."},
                      AttackerLineCase{"MoreInvadersThanLosses", 1, 2, lcrNone,
                                       "Attacker loses invading units plus no other units."},
                      AttackerLineCase{"NoInvader", 3, 0, lcrNone, "Attacker loses 3 units."},
                      // A retreat reports the full losses.
                      AttackerLineCase{"Retreat", 3, 1, lcrRetreat, "Attacker loses 3 units."}),
    [](const auto& info) { return std::string(info.param.what); });

// The fraction and its roll are thousandths: 50 shows as .050 and 7 as .007. Unpadded, 7 would
// read as .7 and seem larger than .50.
TEST_F(LandCombatResultTest, TheFractionalOddsLinePadsToThreeDigits) {
  SetOption(TOptionalRule::FractionalOdds, true);
  Combat({utInfantry}, 2);
  // Replaces the automatic victory column from SetUp, under which the result would carry no roll
  // line.
  game().LandCombat.ResolvedColumn = 4;
  TRL_LCFO frac;
  frac.Fraction = 50;
  frac.FracRoll = 7;
  frac.FracSucceeds = true;
  Apply(frac);
  EXPECT_TRUE(shown().FracColumn);
  TRL_LCRo roll;
  roll.Roll = 4;
  roll.ModifiedRoll = 5;
  Apply(roll);
  Apply(Result(1, 0, lcrNone));
  EXPECT_EQ(shown().ResultMessage.at(0), "Fractional odds (.050) roll was (.007)  - Yes.");
  EXPECT_EQ(shown().ResultMessage.at(1), "Unmodified roll = 4, Modified = 5.");
}

// The roll arrives before the odds that make the victory automatic, yet the finished message still
// opens with the attacker's losses.
TEST_F(LandCombatResultTest, AnAutomaticVictoryShowsNoRoll) {
  Combat({utInfantry}, 2);
  TRL_LCRo roll;
  roll.Roll = 9;
  roll.ModifiedRoll = 9;
  Apply(roll);
  TRL_LCRT odds;
  odds.Column = 9;
  Apply(odds);
  EXPECT_TRUE(shown().AutomaticVictory);
  EXPECT_EQ(shown().DRMText, Lines{"Automatic Victory"});
  Apply(Result(0, 2, lcrBreakthrough, true));
  EXPECT_EQ(shown().ResultMessage.at(0), "Attacker loses 0 units.");
}

TEST_F(LandCombatResultTest, TheOddsUsedAreShownFromTheirRecord) {
  Combat({utInfantry}, 2);
  TRL_LCRT odds;
  odds.Column = 4;
  odds.NetDRM = -1;
  odds.CombatRatio = 0;
  // Ratio, terrain and HQ support are in hundredths, so -150 shows as -1.50, while the
  // disorganized modifier is a whole number.
  odds.TerrainCity = -150;
  odds.Disorganized = 1;
  odds.HQSupport = 100;
  odds.TotalShifts = -1;
  odds.WeatherShifts = -1;
  Apply(odds);
  EXPECT_EQ(shown().ColumnOddsLab, "Odds Column: 3:1");
  // One die: no HQ support among the modifiers, it is a column shift.
  EXPECT_EQ(shown().DRMText,
            (Lines{"Die mod. (net): -1", "Terrain & City: -1.50", "Disorganized: +1"}));
  EXPECT_EQ(shown().ColShiftsText, (Lines{"Total shifts (net): -1", "Terrain: 0", "Weather: -1",
                                          "HQ support: 0", "Fractional odds: 0"}));
  EXPECT_EQ(shown().ResolvedColumn, 4);

  // The same record under the two-dice option: the ratio (450 as +4.50) and HQ support (100 as
  // +1.00) now appear among the modifiers. The whole list is compared, so lines from the first
  // record must have been replaced, not added to.
  SetOption(TOptionalRule::TwoD10LandCRT, true);
  odds.NetDRM = 3;
  odds.CombatRatio = 450;
  Apply(odds);
  EXPECT_EQ(shown().DRMText,
            (Lines{"Die mod. (net): +3", "", "Combat Ratio: +4.50", "Terrain & City: -1.50",
                   "Disorganized: +1", "HQ support:+1.00"}));
  EXPECT_FALSE(shown().AutomaticVictory);
}

TEST_F(LandCombatResultTest, TheModifiedRollTravelsAsASignedByte) {
  Combat({utInfantry}, 2);
  TRL_LCRo roll;
  roll.Roll = 2;
  // As a signed byte 255 is -1, the way a roll modified below zero has to be carried.
  roll.ModifiedRoll = 255;
  Apply(roll);
  EXPECT_EQ(shown().ModifiedRoll, -1);
  EXPECT_EQ(shown().ResultMessage.back(), "Unmodified roll = 2, Modified = -1.");
}

TEST_F(LandCombatResultTest, ALineWhileNoCombatIsResolvedChangesNothing) {
  Combat({utInfantry}, 2);
  // The units and their combat stay in place; only the current index is withdrawn.
  game().CurrCombatID = -1;
  Apply(Result(1, 1, lcrRetreat));
  TRL_LCRo roll;
  Apply(roll);
  TRL_LCFO frac;
  frac.FracSucceeds = true;
  Apply(frac);
  // The entries are numbered, but the game is as it was.
  EXPECT_TRUE(shown().ResultMessage.empty());
  // The record said the fractional roll succeeded, which would have set this flag had it been
  // applied.
  EXPECT_FALSE(shown().FracColumn);
  EXPECT_TRUE(trace().Has("no land combat is resolved"));
}

// Two corps defend, so two losses clear the hex and one does not, even with a retreat. Three also
// counts, because the result is set directly here and skips the cap.
TEST_F(LandCombatResultTest, AllOppositionEliminated) {
  Combat({utInfantry}, 2);
  struct Case {
    std::uint8_t lostD;
    TLandCombatRetreat retreat;
    bool eliminated;
  };
  for (const Case& c :
       {Case{2, lcrNone, true}, Case{1, lcrRetreat, false}, Case{3, lcrNone, true}}) {
    // Cleared on each pass so that no field carries over from the case before.
    game().CombatResult = {};
    game().CombatResult.LUnitsD = c.lostD;
    game().CombatResult.LRetreat = c.retreat;
    EXPECT_EQ(AllOppositionEliminated(session()), c.eliminated) << int(c.lostD);
  }
  // A notional unit that stands keeps the hex defended.
  combat().SetInclude_Notional(session(), true);
  game().CombatResult = {};
  EXPECT_FALSE(AllOppositionEliminated(session()));
}

}  // namespace
}  // namespace veltrana
