// The shared naval and anti-aircraft results table: its four lookups (row
// and column bands, the shift and its limits, the all-zero cell), the
// target ships of a port and the two result texts.

#include <gtest/gtest.h>

#include <string>

#include "combat/naval_aa_table.h"
#include "phases/impulse_fixture.h"
#include "units/naval_unit.h"
#include "units/unit_stack.h"
#include "world/surprise_hexes.h"

namespace veltrana::testing {
namespace naval_aa_table_test {

using TLookup = TNavalCombatResult (*)(std::int32_t, std::int32_t, std::int32_t);

// The function pointer lets one loop run lookups that differ in how they band their factors. The
// first three numbers of Expected are ships destroyed, damaged and aborted; the last two are the
// dice kept, negative for the lowest, and the dice thrown.
struct TLookupCase {
  const char* Name;
  TLookup Lookup;
  std::int32_t RowFactor;
  std::int32_t ColumnFactor;
  std::int32_t Shift;
  TNavalCombatResult Expected;
};

TEST(NavalAATable, LookupsReadTheirBandsAndShift) {
  constexpr TNavalCombatResult kNone{};
  // The shift is added to the row band, not to the factor, and its two ends differ. A factor of 7
  // is row 2, so -2 reads row 0, while -5 falls below the table and gives no effect. A factor of
  // 201 is row 15, and +3 would be 18 but stops at 16. A factor of 0 gives no effect whatever the
  // other one is.
  const TLookupCase cases[] = {
      {"surface 241 against 30 ships", &GetCombatTableResultMixed, 241, 30, 0, {7, 5, 4, 5, 5}},
      {"2 AA factors against 1 bomber", &GetCombatTableResult, 2, 1, 0, kNone},
      {"a 0 row factor", &GetCombatTableResultMixed, 0, 5, 0, kNone},
      {"a 0 column factor", &GetCombatTableResultAlt, 50, 0, 0, kNone},
      {"-1 on row 0", &GetCombatTableResult, 1, 4, -1, kNone},
      {"-5 on row 2", &GetCombatTableResult, 7, 4, -5, kNone},
      {"-2 on row 2 reads row 0", &GetCombatTableResult, 7, 4, -2, {0, 0, 1, -1, 5}},
      {"+3 on row 15 stops at 16", &GetCombatTableResult, 201, 4, 3, {5, 4, 3, 3, 4}},
      {"AA 21-28 against 4-5 bombers", &GetCombatTableResult, 25, 5, 0, {1, 1, 2, -2, 5}},
      {"air-to-sea 61", &GetCombatTableResultClamped, 61, 1, 0, {4, 1, 0, 2, 4}},
      {"air-to-sea 500", &GetCombatTableResultClamped, 500, 1, 0, {4, 1, 0, 2, 4}},
      {"air-to-sea 6 is row 5", &GetCombatTableResultClamped, 6, 1, 0, {1, 0, 0, -1, 3}},
      {"1 bomber: column 0", &GetCombatTableResult, 3, 1, 0, {0, 0, 1, 0, 0}},
      {"2 bombers: column 1", &GetCombatTableResult, 3, 2, 0, {0, 0, 2, -1, 6}},
      {"1 ship: column 0", &GetCombatTableResultMixed, 3, 1, 0, {0, 0, 1, 0, 0}},
      {"2 ships: column 1", &GetCombatTableResultMixed, 3, 2, 0, {0, 0, 2, -1, 6}},
      {"submarine 121 against 3 ships", &GetCombatTableResultAlt, 121, 3, 0, {5, 3, 2, -4, 5}},
      {"submarine 1 against 1 ship", &GetCombatTableResultAlt, 1, 1, 0, kNone},
  };
  for (const TLookupCase& c : cases) {
    EXPECT_EQ(c.Lookup(c.RowFactor, c.ColumnFactor, c.Shift), c.Expected) << c.Name;
  }
}

// The last row begins at 241 for the common bands, 121 for submarines and 61 for air-to-sea, so
// the same factor can fall in different rows. BomberColumnBand(0) is 0, the column 1 bomber reads
// too, so a band by itself cannot tell none from one.
TEST(NavalAATable, BandEdges) {
  EXPECT_EQ(CombatRowBand(240), 15);
  EXPECT_EQ(CombatRowBand(241), 16);
  EXPECT_EQ(SubCombatRowBand(120), 15);
  EXPECT_EQ(SubCombatRowBand(121), 16);
  EXPECT_EQ(AirSeaRowBand(60), 15);
  EXPECT_EQ(BomberColumnBand(0), 0);
  EXPECT_EQ(BomberColumnBand(19), 7);
  EXPECT_EQ(BomberColumnBand(20), 8);
  EXPECT_EQ(ShipColumnBand(29), 7);
  EXPECT_EQ(ShipColumnBand(65535), 8);
}

// Each formatter reads its own part of the five values. The anti-aircraft text takes the last two,
// where -3 of 5 becomes "Lowest 3 of 5"; the naval text takes the first three, so the dice in {7,
// 5, 4, 5, 5} do not show.
TEST(NavalAATable, ResultTexts) {
  EXPECT_EQ(FormatAntiAirResult(7, {}), "No effect");
  EXPECT_EQ(FormatAntiAirResult(12, {0, 0, 0, 2, 4}), "AA pts = 12; Highest 2 of 4");
  EXPECT_EQ(FormatAntiAirResult(3, {0, 0, 0, -3, 5}), "AA pts = 3; Lowest 3 of 5");
  EXPECT_EQ(FormatNavalResult({}), "No effect");
  EXPECT_EQ(FormatNavalResult({7, 5, 4, 5, 5}), "7 Destroyed + 5 Damaged + 4 Aborted");
  EXPECT_EQ(FormatNavalResult({0, 1, 0, 0, 0}), "1 Damaged");
  EXPECT_EQ(FormatNavalResult({2, 0, 3, 0, 0}), "2 Destroyed + 3 Aborted");
}

class NavalStackTotalTest : public ImpulseTest {
 protected:
  void SetUp() override { Build(); }
  // Puts a British ship straight into the stack without placing it on the map. A Convoy of 0 skips
  // SetConvoy, which the ships without convoy points rely on.
  TNavalUnit* Ship(TUnitType Type, std::uint8_t Convoy = 0) {
    auto* ship = new TNavalUnit("Ship", fixture::UnitedKingdom, Type, 1940);
    if (Convoy > 0) ship->SetConvoy(Convoy);
    stack.Add(ship);
    return ship;
  }
  TUnitStack stack;
};

TEST_F(NavalStackTotalTest, ShipsCountOneAConvoyHalfItsPointsSubmarinesWhenIncluded) {
  Ship(TUnitType::utBattleship);
  Ship(TUnitType::utCruiser);
  Ship(TUnitType::utConvoy, 3);
  Ship(TUnitType::utSubmarine);
  // Battleship 1, cruiser 1, and 3 convoy points halved to 1.5 make 3.5; the submarine adds
  // nothing yet.
  EXPECT_EQ(NavalStackTotal(session(), TSides::sdAllied, stack), 3.5);
  // The ships are British, so the Axis total of the same stack is 0.
  EXPECT_EQ(NavalStackTotal(session(), TSides::sdAxis, stack), 0);
  TAirAttackHex hex;
  // The flag is read from the session's air attack hexes and not from the stack. The stack stays
  // as it was, so the rise to 4.5 is the submarine counting as one.
  hex.AIncludeSubs = true;
  session().airAttackHexes->Add(hex);
  EXPECT_EQ(NavalStackTotal(session(), TSides::sdAllied, stack), 4.5);
}

}  // namespace naval_aa_table_test
}  // namespace veltrana::testing
