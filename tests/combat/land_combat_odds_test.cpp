// The odds of a land combat on the small combat fixture: the 1D10 column
// with its shifts, the 2D10 modifier with its parts, the empty defence,
// an attack without factors, and the odds text of both combat types.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "combat/land_combat_odds.h"
#include "game/options.h"
#include "land_combat_fixture.h"
#include "world/map.h"

namespace veltrana {
namespace {

using namespace testing;
using enum TUnitType;
using Rule = TOptionalRule;

// The totals are passed in by hand and need not match the factors of the units placed; the units
// matter for the parts that depend on who attacks, such as armour, engineers and friction.
// Attackers stay in the units list, so a later call in the same test sees those added before it.
class LandCombatOddsTest : public LandCombatTest {
 protected:
  TLandCombatOdds Odds(bool assault, double a, double d, std::uint8_t column = 0,
                       TLandCombatOddsState state = {}) {
    TLandCombatOddsInput in;
    in.IsAssault = assault;
    in.AttackerTotal = a;
    in.DefenderTotal = d;
    in.Column = column;
    in.Hex = kTarget;
    return CalculateLandCombatOdds(session(), in, units, state);
  }
  // Every attacker is placed in the same hex, Across(0), so whatever is set on that one hexside,
  // such as a fort, bears on all of them.
  TLandUnit* Attacker(TCountryID country = fixture::Germany, TUnitType type = utInfantry,
                      std::uint8_t combat = 4) {
    TLandUnit* u = PlaceLandUnit(country, Across(0), combat, type);
    units.Attackers.push_back(u);
    return u;
  }
  // A failed ASSERT_EQ leaves only this helper, not the test that called it, which would go on
  // with the wrong printed count.
  void Factories(int n) {
    map().SetCity(kTarget.x, kTarget.y, TCityTypes::cyCity);
    for (int i = 0; i < n; ++i) map().FFactoryList.FactoryAdd(kTarget.x, kTarget.y, false);
    map().FFactoryList.SetPrintedFactory(kTarget.x, kTarget.y, n);
    ASSERT_EQ(map().FFactoryList.GetPrintedFactory(kTarget.x, kTarget.y), n);
  }
  TMap& map() { return *session().map; }

  TLandCombatOddsUnits units;
};

// The fields are filled by position in the table below, so a new one in the middle shifts every
// row.
struct OddsCase {
  const char* what;
  bool twoD10;
  bool assault;
  double a, d;
  bool jungle;  // with one German attacker: one left shift (1D10)
  std::uint8_t column;
  std::int32_t drm;
  double ratioDRM;
};

class LandCombatOddsCases : public LandCombatOddsTest,
                            public ::testing::WithParamInterface<OddsCase> {};

TEST_P(LandCombatOddsCases, ColumnAndModifier) {
  const OddsCase& c = GetParam();
  SetOption(Rule::TwoD10LandCRT, c.twoD10);
  if (c.jungle) {
    map().SetTerrain(kTarget.x, kTarget.y, TTerrainTypes::teJungle);
    Attacker();
  }
  // The starting column of 5 is a marker: the 2D10 rows with an empty defence expect it back
  // untouched.
  const TLandCombatOdds odds = Odds(c.assault, c.a, c.d, 5);
  EXPECT_TRUE(odds.Result);
  EXPECT_EQ(odds.Column, c.column);
  EXPECT_EQ(odds.DRM, c.drm);
  EXPECT_DOUBLE_EQ(odds.Breakdown.RatioDRM, c.ratioDRM);
}

// In 1D10 the totals are rounded first: 2.5 against 1.4 becomes 3:1, where the raw ratio would be
// below 2:1, and a defence of 0.3 becomes none, giving the automatic column 9. Odds too low for
// column 0 go into the modifier, as 1:5 does with -3. In 2D10 the rows with the defender equal or
// stronger fit 4 - 2 * d / a: 3:3 gives 2, 3:6 gives 0, 2:6 gives -2 and 3:5 gives 2/3, which is
// rounded to a modifier of 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, LandCombatOddsCases,
    ::testing::Values(
        OddsCase{"blitz 14:2 is automatic", false, false, 14, 2, false, 9, 0, 0},
        OddsCase{"blitz 14:2 shifted left reads 6:1", false, false, 14, 2, true, 7, 0, 0},
        OddsCase{"assault 11:1 shifted left stays automatic", false, true, 11, 1, true, 9, 0, 0},
        OddsCase{"assault 10:1 shifted left reads 7:1", false, true, 10, 1, true, 7, 0, 0},
        OddsCase{"1:5 falls three columns short", false, true, 1, 5, false, 0, -3, -3},
        OddsCase{"assault 6:1 reads 5:1", false, true, 6, 1, false, 6, 0, 0},
        OddsCase{"blitz 6:1 reads 6:1", false, false, 6, 1, false, 7, 0, 0},
        OddsCase{"halves round up: 2.5:1.4 is 3:1", false, false, 2.5, 1.4, false, 4, 0, 0},
        OddsCase{"2D10 3:3", true, true, 3, 3, false, 8, 2, 2},
        OddsCase{"2D10 3:6", true, true, 3, 6, false, 0, 0, 0},
        OddsCase{"2D10 2:6", true, true, 2, 6, false, 0, -2, -2},
        OddsCase{"2D10 3 against 5 is 2/3", true, false, 3, 5, false, 5, 1, 2.0 / 3},
        OddsCase{"2D10 empty defence leaves the column", true, true, 4, 0, false, 5, 21, 0},
        OddsCase{"2D10 a defence of 0.3 is none", true, true, 4, 0.3, false, 5, 21, 0},
        OddsCase{"1D10 a defence of 0.3 is none", false, false, 4, 0.3, false, 9, 0, 0}),
    [](const auto& info) {
      // GoogleTest accepts only letters, digits and underscores here and needs unique names, so
      // two labels must differ in more than punctuation.
      std::string name = info.param.what;
      for (char& ch : name) {
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      }
      return name;
    });

TEST_F(LandCombatOddsTest, AnAttackWithoutFactorsHasNoOdds) {
  // An attack of 0.4 rounds to nothing. The column passed in, 6, comes back as 0, unlike the empty
  // 2D10 defence, which keeps it.
  const TLandCombatOdds odds = Odds(false, 0.4, 3, 6);
  EXPECT_FALSE(odds.Result);
  EXPECT_EQ(odds.Column, 0);
  EXPECT_EQ(odds.DRM, 0);
}

TEST_F(LandCombatOddsTest, ACityWithFactoriesTakesOffButAnEngineerNeverAdds) {
  SetOption(Rule::TwoD10LandCRT, true);
  Factories(2);
  // No attacker is placed yet, so the city's -3 stands in full.
  EXPECT_DOUBLE_EQ(Odds(true, 6, 3).Breakdown.TerrainCityDRM, -3);
  // An engineer of 5 attacking across a plain hexside cancels the city and
  // more; the surplus adds nothing.
  Attacker(fixture::Germany, utEngineer, 5);
  EXPECT_DOUBLE_EQ(Odds(true, 6, 3).Breakdown.TerrainCityDRM, 0);
}

TEST_F(LandCombatOddsTest, ArmourOnOpenGroundHelpsABlitzkriegAttackUnlessAFortStands) {
  SetOption(Rule::TwoD10LandCRT, true);
  Attacker(fixture::Germany, utArmor, 5);
  Attacker(fixture::Germany, utInfantry, 4);
  EXPECT_DOUBLE_EQ(Odds(false, 9, 3).Breakdown.ArmorDRM, 1);
  EXPECT_DOUBLE_EQ(Odds(true, 9, 3).Breakdown.ArmorDRM, 0);
  // The fort faces the hex both corps attack from. It comes last because it stays on the map for
  // any later call.
  TemporaryFortFacing(Across(0));
  EXPECT_DOUBLE_EQ(Odds(false, 9, 3).Breakdown.ArmorDRM, 0);
}

TEST_F(LandCombatOddsTest, AlliedCombatFrictionCountsThePowersAttacking) {
  SetOption(Rule::AlliedCombatFriction, true);
  Attacker(fixture::Germany);
  EXPECT_DOUBLE_EQ(Odds(false, 6, 3).Breakdown.FrictionDRM, 0);
  Attacker(fixture::Italy);
  Attacker(fixture::Japan);
  EXPECT_DOUBLE_EQ(Odds(false, 6, 3).Breakdown.FrictionDRM, -2);
  // Friction is the whole modifier here: one power costs nothing, three cost 2.
  EXPECT_EQ(Odds(false, 6, 3).DRM, -2);
}

TEST_F(LandCombatOddsTest, TwoD10FractionsInTheResolutionPhaseGoDownBelowZero) {
  SetOption(Rule::TwoD10LandCRT, true);
  session().Game()->BypassPhase(TPhase::pLandCombatResolution);
  // 5 against 13 is -1.2 and 5 against 7 is +1.2.
  const TLandCombatOdds below = Odds(true, 5, 13);
  // Going down means towards minus infinity: -1.2 is cut to -1 and the adjustment of -1 makes it
  // -2, while 1.2 just drops to 1.
  EXPECT_DOUBLE_EQ(below.Value, -2);
  EXPECT_EQ(below.DRM, -2);
  EXPECT_EQ(below.Breakdown.FractionalAdjust, -1);
  const TLandCombatOdds above = Odds(true, 5, 7);
  EXPECT_NEAR(above.Value, 1.2, 1e-9);
  EXPECT_EQ(above.DRM, 1);
  // A won fractional roll raises it to the next whole modifier.
  EXPECT_EQ(Odds(true, 5, 7, 0, {.FracColumn = true}).DRM, 2);
}

TEST_F(LandCombatOddsTest, OneD10FractionalColumnShiftsOnlyWhenResolving) {
  // Outside the resolution phase a won roll is ignored: 5:2 stays in the 2:1 column, 3. Once
  // resolving, the same roll moves it to 4.
  EXPECT_EQ(Odds(false, 5, 2, 0, {.FracColumn = true}).Column, 3);
  session().Game()->BypassPhase(TPhase::pLandCombatResolution);
  const TLandCombatOdds odds = Odds(false, 5, 2, 0, {.FracColumn = true});
  EXPECT_EQ(odds.Column, 4);
  EXPECT_EQ(odds.Breakdown.FractionalShift, 1);
  EXPECT_EQ(odds.Breakdown.TotalShifts, 1);
}

TEST_F(LandCombatOddsTest, FractionalThousandthsFollowTheRatio) {
  struct Case {
    bool twoD10;
    double a, d;
    bool rolled;
    std::int32_t thousandths;
  };
  // The thousandths are the share of the way to the next column or modifier. In 1D10, 7:4 is 1.75,
  // halfway from 3:2 to 2:1, so 500; 6:5 is 1.2, two fifths of the way from 1:1 to 3:2, so 400. In
  // 2D10, 5:13 is -1.2, which lies 0.8 above -2, so 800.
  for (const Case& c :
       {Case{false, 5, 2, true, 500}, Case{false, 7, 4, true, 500}, Case{false, 6, 5, true, 400},
        Case{false, 3, 4, true, 500}, Case{false, 6, 3, true, 0}, Case{false, 2, 4, false, 0},
        Case{true, 5, 7, true, 200}, Case{true, 5, 13, true, 800}}) {
    SetOption(Rule::TwoD10LandCRT, c.twoD10);
    // No share can be -1, so a roll reported without a value written fails the check below.
    std::int32_t thousandths = -1;
    SCOPED_TRACE(std::to_string(c.a) + " against " + std::to_string(c.d));
    EXPECT_EQ(FractionalThousandths(session(), Odds(true, c.a, c.d), thousandths), c.rolled);
    if (c.rolled) {
      EXPECT_EQ(thousandths, c.thousandths);
    }
  }
}

TEST_F(LandCombatOddsTest, OddsTextOfBothTypes) {
  struct Case {
    double a, d;
    const char* text;
  };
  // 8:1 is automatic only for a Blitzkrieg attack, which no label names.
  for (const Case& c : {Case{3, 1, "3:1"}, Case{6, 1, "5:1;6:1B"}, Case{8, 1, "7:1;AutoB"},
                        Case{10, 1, "Automatic"}}) {
    EXPECT_EQ(LandCombatOddsText(session(), kTarget, false, c.a, c.d), c.text) << c.a;
  }
  // Set only after the loop, since the ratio texts above need the 1D10 table.
  SetOption(Rule::TwoD10LandCRT, true);
  EXPECT_EQ(LandCombatOddsText(session(), kTarget, false, 3, 3), "+2");
}

}  // namespace
}  // namespace veltrana
