// The air-to-air results table cell by cell, the column of a differential
// and of a bombing strength, the value of a fighting line with its backup
// bonuses, the leader of a combat side and the text of a differential.

#include <gtest/gtest.h>

#include <string>

#include "combat/air_combat_data.h"
#include "phases/impulse_fixture.h"

namespace veltrana::testing {
namespace air_combat_data_test {

using enum TUnitType;

// The chart as it is printed: rows by the 2D10 total, columns 0 to 11.
constexpr const char* kChart[kA2ARows][kA2AColumns] = {
    {"DX PS", "AX PS", "AX PS", "AX PS", "AX PS", "AX PS", "AX PS", "AX PS", "AX PS", "AX PS", "AX PS", "AX PS"},
    {"AA", "DX PS", "DX PS", "AX PS", "AX PS", "AX PS", "AX PS", "AX PS", "AX PS", "AX PS", "AX PS", "AX PS"},
    {"DA", "AA", "AA", "DX PS", "DX PS", "DX PS", "AX PS", "AX PS", "AX PS", "AX PS", "AX PS", "AX PS"},
    {"-", "DA", "DA", "AA", "AA", "DX PS", "DX PS", "DX PS", "AX PS", "AX PS", "AX PS", "AX PS"},
    {"AC", "-", "DA", "DA", "DA", "AA", "AA", "DX PS", "DX PS", "DX PS", "AX PS", "AX PS"},
    {"AC", "AC", "-", "-", "DA", "DA", "DA", "AA", "AA", "DX PS", "DX PS", "DX PS"},
    {"DC", "AC", "AC", "AC", "-", "-", "DA", "DA", "DA", "AA", "AA", "DX PS"},
    {"DC", "DC", "DC", "AC", "AC", "AC", "AC", "-", "-", "DA", "DA", "AA"},
    {"DC", "DC", "DC", "DC", "DC", "DC", "DC", "DC", "AC", "AC", "AC", "-"},
    {"DC", "DC", "DC", "DC", "DC", "DC", "DC", "DC", "DC", "DC", "AC", "AC"},
    {"DC", "DC", "DC", "DC", "AC", "AC", "AC", "AC", "AC", "-", "-", "DA"},
    {"DC", "DC", "AC", "AC", "AC", "-", "-", "-", "DA", "DA", "AA", "AA"},
    {"AC", "AC", "AC", "-", "-", "DA", "DA", "DA", "AA", "AA", "DX PF", "DX PF"},
    {"AC", "AC", "-", "DA", "DA", "DA", "AA", "AA", "DX PF", "DX PF", "DX PF", "DX PF"},
    {"AC", "-", "DA", "DA", "AA", "AA", "DX PF", "DX PF", "DX PF", "DX PF", "DX PX", "AX PX"},
    {"-", "DA", "AA", "AA", "DX PF", "DX PF", "DX PF", "DX PF", "DX PX", "AX PX", "AX PX", "AX PX"},
    {"DA", "AA", "DX PF", "DX PF", "DX PF", "DX PF", "DX PX", "AX PX", "AX PX", "AX PX", "AX PX", "AX PX"},
    {"AA", "DX PF", "DX PF", "DX PF", "AX PX", "AX PX", "AX PX", "AX PX", "AX PX", "AX PX", "AX PX", "AX PX"},
    {"DX PF", "DX PF", "AX PF", "AX PX", "AX PX", "AX PX", "AX PX", "AX PX", "AX PX", "AX PX", "AX PX", "AX PX"},
};

// Turns a table cell back into the chart's notation so that it can be compared as text. Codes 0
// and 1 are the destroying results, and these alone get a pilot suffix: pilot 0 becomes PS, 1
// becomes PF and anything else PX.
std::string CellText(TA2AResult r) {
  std::string text = A2AResultCodeText(r.Result);
  if (r.Result <= 1) text += std::string(" ") + (r.Pilot == 0 ? "PS" : r.Pilot == 1 ? "PF" : "PX");
  return text;
}

// Walks all 19 totals of two ten-sided dice against the 12 columns. The lowest total is 2, so a
// total's chart row is the total minus 2.
TEST(AirToAirTable, EveryCellIsTheChartsAndPilotCodesGoOnlyWithDestruction) {
  for (int total = 2; total <= 20; ++total) {
    for (int column = 0; column < kA2AColumns; ++column) {
      const TA2AResult cell = AirToAirResultsTable(column, total);
      EXPECT_EQ(CellText(cell), kChart[total - 2][column]) << "total " << total << " column " << column;
      // CellText leaves the pilot code out of a cell that destroys nothing, so the text comparison
      // would not notice a stray one. It has to be 0 there.
      if (cell.Result > 1) {
        EXPECT_EQ(cell.Pilot, 0);
      }
    }
  }
}

TEST(AirToAirTable, TwoAndTwentyAlwaysDestroyTenAndElevenNeverDestroyOrAbort) {
  for (int column = 0; column < kA2AColumns; ++column) {
    for (int total : {2, 20}) EXPECT_LE(AirToAirResultsTable(column, total).Result, 1) << column;
    // In the rows for 10 and 11 the chart holds only -, AC and DC, so a code of 4 or more covers
    // these three and shuts out destruction and aborts.
    for (int total : {10, 11}) EXPECT_GE(AirToAirResultsTable(column, total).Result, 4) << column;
  }
}

// The column comes from roller minus opponent, rounded to a whole number with halves going up,
// also below zero. 0 against 0.5 is -0.5, which rounds to 0 and column 6; 0 against 3.5 is -3.5,
// which rounds to -3 and column 3.
TEST(AirToAirTable, TheDifferentialIsRoundedHalfUpAndLimited) {
  struct Case {
    double Roller, Opponent;
    int Column;
  };
  // Neighbouring differentials can share a column: 2.5 against 1 rounds to 2 and lands in column
  // 8, as a plain 3 does. The ends are clamped, so 30 stays in column 11 and 0.5 against 10 in
  // column 0.
  for (const Case& c : {Case{8.4, 0, 11}, Case{8.5, 0, 11}, Case{30, 0, 11}, Case{0, 0.5, 6},
                        Case{0.5, 10, 0}, Case{2.5, 1, 8}, Case{-1, 0, 5}, Case{-2, 0, 4},
                        Case{3, 0, 8}, Case{0, 3.5, 3}, Case{0, 7, 1}, Case{6, 0, 10}}) {
    EXPECT_EQ(AirToAirColumn(c.Roller, c.Opponent), c.Column) << c.Roller << " - " << c.Opponent;
  }
}

TEST(AirToAirTable, BombingStrengthColumnsStartAtTheirLowestStrength) {
  // Columns 1 to 6 are tested at both edges, such as 4 and 6 for column 2 and 7 for the start of
  // column 3. The last column is open upwards: 25 and 400 both give 7.
  const std::pair<int, int> cases[] = {{1, 0}, {2, 1}, {3, 1}, {4, 2}, {6, 2}, {7, 3}, {9, 3},
                                       {10, 4}, {13, 4}, {14, 5}, {18, 5}, {19, 6}, {24, 6},
                                       {25, 7}, {400, 7}};
  for (auto [strength, column] : cases) {
    EXPECT_EQ(StrengthToColumn(static_cast<std::uint16_t>(strength)), column) << strength;
  }
}

// The first number is added to the difference of the two values before rounding: 1 + (4.5 - 2.5)
// gives +3, and 0 + (2 - 2.5) = -0.5 gives 0 without a sign. A missing unit on either side is
// checked before the no-attack flag, so the second case reads N/A although the flag is set.
TEST(AirToAirTable, OddsTexts) {
  EXPECT_EQ(AirToAirOddsText(0, false, kNoUnitA2AValue, 3), "N/A");
  EXPECT_EQ(AirToAirOddsText(0, true, 3, kNoUnitA2AValue), "N/A");
  EXPECT_EQ(AirToAirOddsText(2, true, 5, 1), "No attack");
  EXPECT_EQ(AirToAirOddsText(1, false, 4.5, 2.5), "+3");
  EXPECT_EQ(AirToAirOddsText(0, false, 2, 2.5), "0");
  EXPECT_EQ(AirToAirOddsText(-1, false, 2, 3), "-2");
}

// Builds small lines of aircraft by hand and asks the combat data for their values, without
// running a combat step.
class AirCombatValues : public ImpulseTest {
 protected:
  void SetUp() override { Build(); }
  // Unlike a bare Plane, the aircraft is active, which is what makes it count as flying; the test
  // of StackMajorPower relies on that difference.
  TAirUnit* Flier(TUnitType Type, TCountryID Country, std::uint8_t AirAir) {
    TAirUnit* plane = Plane(Type, Country, kLand);
    plane->SetAirAir(AirAir);
    plane->SetActiveUnit(true);
    return plane;
  }
  // NoFighters says that the line fights as the bombers of a side without fighters. StackA2AValue
  // reports through a reference whether the line may not attack, and the wrapper passes this on
  // only when asked.
  double Value(const TAirCombatStack& S, bool NoFighters, bool* NoAtt = nullptr) {
    bool noAtt = false;
    const double v = TAirCombatData::StackA2AValue(session(), &S, NoFighters, noAtt);
    if (NoAtt) *NoAtt = noAtt;
    return v;
  }
};

// A front fighter of 5 with a fighter of 4 and a carrier plane of 3 (class
// 2) behind it, and a bomber that never backs up.
TEST_F(AirCombatValues, BackupBonusesByTheTwoOptions) {
  // False makes this a defender's line, whose front is the first aircraft added, so the order of
  // the Add calls decides who fights and who only backs up.
  TAirCombatStack line(false);
  line.Add(Flier(utFighter, fixture::Germany, 5));
  line.Add(Flier(utFighter, fixture::Germany, 4));
  TAirUnit* carrierPlane = Flier(utCarrierAir, fixture::Germany, 3);
  carrierPlane->SetClass1(2);
  line.Add(carrierPlane);
  line.Add(Flier(utLandAir, fixture::Germany, 6));
  struct Case {
    bool Backup, Carrier;
    double Value;
  };
  // With BackupFighters the fighter of 4 adds a tenth of its factor, 0.4. The carrier plane then
  // adds 0.3 with CarrierPlanes on (5.7) and 0.2 with it off (5.6). Without BackupFighters the two
  // add 1.3 or 1.5 together. The bomber of 6 adds nothing in any of the four cases.
  for (const Case& c : {Case{true, true, 5.7}, Case{true, false, 5.6}, Case{false, true, 6.3},
                        Case{false, false, 6.5}}) {
    Option(TOptionalRule::BackupFighters, c.Backup);
    Option(TOptionalRule::CarrierPlanes, c.Carrier);
    EXPECT_DOUBLE_EQ(Value(line, false), c.Value) << c.Backup << c.Carrier;
  }
  // Fighting as the bombers of a side without fighters, no bonus counts.
  EXPECT_DOUBLE_EQ(Value(line, true), 4);
}

// The front fighter of 3 is worth 3 - 1 = 2, and the fighter of 4 behind it gives no bonus. A
// front factor of 0 stays at 0 instead of becoming -1.
TEST_F(AirCombatValues, AFighterFlyingAsABomberLosesOneButNeverGoesBelowNothing) {
  TAirCombatStack line(true);
  TAirUnit* front = Flier(utFighter, fixture::Germany, 3);
  line.Add(Flier(utFighter, fixture::Germany, 4));
  line.Add(front);  // the attacker's front is last
  EXPECT_DOUBLE_EQ(Value(line, true), 2);
  front->SetAirAir(0);
  EXPECT_DOUBLE_EQ(Value(line, true), 0);
  // A real bomber in front adds no backup and keeps its value.
  TAirCombatStack bombers(false);
  bombers.Add(Flier(utLandAir, fixture::Germany, 2));
  bombers.Add(Flier(utFighter, fixture::Germany, 4));
  EXPECT_DOUBLE_EQ(Value(bombers, false), 2);
}

TEST_F(AirCombatValues, ANightFighterThatCannotFlyAtNightBacksNobodyUp) {
  Option(TOptionalRule::NightMissions, true);
  Option(TOptionalRule::BackupFighters, true);
  TAirCombatStack line(false);
  line.Add(Flier(utFighter, fixture::Germany, 5));
  TAirUnit* backup = Flier(utFighter, fixture::Germany, 4);
  // On a night mission but not yet able to fly at night, the backup gives nothing and the line
  // stays at 5. SetNight below brings back its tenth, 0.4.
  backup->SetNightMission(true);
  line.Add(backup);
  EXPECT_DOUBLE_EQ(Value(line, false), 5);
  backup->SetNight(true);
  EXPECT_DOUBLE_EQ(Value(line, false), 5.4);
}

TEST_F(AirCombatValues, AnEmptySideHasNoUnitValueAndNoAttack) {
  TAirCombatData combat(kLand, false);
  TAirUnit* fighter = Flier(utFighter, fixture::Germany, 4);
  // A unit that may not attack keeps its value of 4 and only raises the no-attack flag. An empty
  // side raises the flag too, but is told apart by kNoUnitA2AValue.
  fighter->SetNoAttack(true);
  combat.AFighter->Add(fighter);
  const TA2AValues v = combat.GetA2AValues(session(), TSides::sdAxis);
  EXPECT_DOUBLE_EQ(v.Axis_Value, 4);
  EXPECT_TRUE(v.Axis_No_Att);
  EXPECT_DOUBLE_EQ(v.Allied_Value, kNoUnitA2AValue);
  EXPECT_TRUE(v.Allied_No_Att);
  EXPECT_TRUE(combat.No_D_Fighters);
  EXPECT_FALSE(combat.CombatContinues()) << "attacking fighters facing nobody";
  combat.DBomber->Add(Flier(utLandAir, fixture::UnitedKingdom, 1));
  EXPECT_TRUE(combat.CombatContinues());
  // The side passed in is the attacking one. The A stacks are credited to it whatever country
  // their aircraft belong to, so the same German fighter now gives the Allied value. With no
  // defending fighters, the defender's bombers become the stack that fights.
  const TA2AValues allied = combat.GetA2AValues(session(), TSides::sdAllied);
  EXPECT_DOUBLE_EQ(allied.Allied_Value, 4) << "the attacker's value goes to the attacking side";
  EXPECT_EQ(allied.DStackAtt, combat.DBomber.get());
}

TEST_F(AirCombatValues, CombatGoesOnWhileFightersFaceAircraftOrBombers) {
  struct Case {
    bool AF, AB, DF, DB, Continues;
  };
  // Fighters on one side need an enemy to go on, be it only a bomber. Bombers facing bombers stop,
  // and so does a side left alone, even with both fighters and bombers.
  for (const Case& c : {Case{true, false, false, false, false}, Case{true, false, false, true, true},
                        Case{false, true, false, false, false}, Case{false, true, true, false, true},
                        Case{false, false, true, true, false}, Case{false, true, false, true, false}}) {
    TAirCombatData combat(kLand, false);
    if (c.AF) combat.AFighter->Add(Flier(utFighter, fixture::Germany, 3));
    if (c.AB) combat.ABomber->Add(Flier(utLandAir, fixture::Germany, 3));
    if (c.DF) combat.DFighter->Add(Flier(utFighter, fixture::UnitedKingdom, 3));
    if (c.DB) combat.DBomber->Add(Flier(utLandAir, fixture::UnitedKingdom, 3));
    EXPECT_EQ(combat.CombatContinues(), c.Continues) << c.AF << c.AB << c.DF << c.DB;
  }
}

// Germany and Italy with two units each: more non-bombers lead, then the
// earlier power.
TEST_F(AirCombatValues, LeaderTiesGoToMoreNonBombersThenTheEarlierPower) {
  // Both stacks are counted together. Germany's fighter and bomber tie with Italy's two fighters
  // at two units each, and Italy leads by two non-bombers to one.
  TAirCombatStack fighters(true);
  TAirCombatStack bombers(true);
  fighters.Add(Flier(utFighter, fixture::Germany, 3));
  bombers.Add(Flier(utLandAir, fixture::Germany, 3));
  fighters.Add(Flier(utFighter, fixture::Italy, 3));
  fighters.Add(Flier(utFighter, fixture::Italy, 3));
  EXPECT_EQ(FindAirCombatLeader(session(), fighters, bombers), major(MC::mcItaly));
  // Swapping the German bomber for a fighter makes the non-bombers equal as well, two each, so
  // only the order of the powers is left to decide.
  bombers.Clear();
  fighters.Add(Flier(utFighter, fixture::Germany, 3));
  EXPECT_EQ(FindAirCombatLeader(session(), fighters, bombers), major(MC::mcGermany));
  TAirCombatStack none(false);
  EXPECT_EQ(FindAirCombatLeader(session(), none, none), nullptr);
}

TEST_F(AirCombatValues, StackMajorPowerCountsFlyingBombersAndArtillery) {
  // The German bomber is not active and the German fighter is no bomber, so neither counts and no
  // power is found at first. Italy's flying bomber then leads 1 to 0, until the German gun makes
  // it 1 to 1.
  TUnitStack stack;
  TAirUnit* grounded = Plane(utLandAir, fixture::Germany, kLand);
  stack.Add(grounded);
  stack.Add(Flier(utFighter, fixture::Germany, 3));
  EXPECT_EQ(FindStackMajorPower(session(), stack, TSides::sdAxis), nullptr);
  stack.Add(Flier(utLandAir, fixture::Italy, 3));
  EXPECT_EQ(FindStackMajorPower(session(), stack, TSides::sdAxis), major(MC::mcItaly));
  auto* gun = new TLandUnit("Art", false, fixture::Germany, utArtillery, 1941);
  stack.Add(gun);
  EXPECT_EQ(FindStackMajorPower(session(), stack, TSides::sdAxis), major(MC::mcGermany))
      << "equal counts: the first power";
  // Only units of the side asked for count, so a stack of Axis units has no Allied power.
  EXPECT_EQ(FindStackMajorPower(session(), stack, TSides::sdAllied), nullptr);
}

}  // namespace air_combat_data_test
}  // namespace veltrana::testing
