// What a move costs a unit: terrain by weather and motorisation, hexsides,
// rail moves by length, and the range a unit has left.

#include <gtest/gtest.h>

#include <memory>

#include "game/krov_game.h"
#include "game/options.h"
#include "units/moving_stack.h"
#include "unit_fixture.h"
#include "units/air_unit.h"
#include "units/land_unit.h"
#include "units/unit_stacks.h"
#include "world/hex_grid.h"
#include "world/map.h"

namespace veltrana::testing {
namespace {

using enum TUnitType;
using enum TTerrainTypes;
using enum TWeatherTypes;
using enum THexsideTerrainTypes;

// The hex the tests in this file move into or out of. It lies well inside the map, so its
// neighbour across side 4 exists.
constexpr TSmallPoint kHex{100, 50};

// Adds a real map and the unit stacks to the base fixture, and gives tests short ways to describe
// a hex and make a unit.
class UnitMovementCostsTest : public UnitTest {
 protected:
  void SetUp() override {
    UnitTest::SetUp();
    // The map comes first, because map() dereferences session().map and the lines below already
    // call it.
    session().map = std::make_unique<TMap>();
    map().Bind(&countries(), nullptr);
    // The countries keep a plain pointer to the map the session owns, so replacing session().map
    // later means setting it again.
    countries().MapSeam = &map();
    // Puts every country in play. A hex of a country whose bit is clear costs 255 whatever its
    // terrain, which would hide the costs under test.
    session().setup.legalCountries.set();
    CreateUnitStacks(session());
    CreateMovingStacks(session());
  }

  TMap& map() { return *session().map; }

  // Sets up what a terrain cost depends on: terrain, owner and weather. Each hex goes into weather
  // zone 1, so the weather of the latest call holds for the hexes set earlier as well.
  void Hex(TSmallPoint Hex, TTerrainTypes Terrain, TWeatherTypes Weather,
           TCountryID Country = fixture::Germany) {
    map().SetTerrain(Hex.x, Hex.y, Terrain);
    map().SetHexCountryID(Hex.x, Hex.y, Country);
    map().SetWeatherZone(Hex.x, Hex.y, TWeatherZones(1));
    session().weather[1] = Weather;
  }
  TLandUnit* Land(TUnitType Type, TCountryID Country = fixture::Germany) {
    return new TLandUnit("", false, Country, Type, 1941);
  }
};

TEST_F(UnitMovementCostsTest, TerrainCostsFollowWeatherAndMotorisation) {
  struct Case {
    const char* what;
    TUnitType type;
    TCountryID country;
    TTerrainTypes terrain;
    TWeatherTypes weather;
    bool motorizedRates;
    int cost;
  };
  // 255 stands for a hex that cannot be entered, and bad weather leaves it as it is. Other costs
  // double in rain, storm or blizzard but not in snow: mountain on foot is 2 in snow and 4 in a
  // storm. Japanese infantry pay 1 for jungle in fine weather but 3 in rain, one less than the
  // German 4, so their discount comes off after the doubling: 4 - 1, not 2 x 1.
  const Case cases[] = {
      {"motorised into swamp in rain", utArmor, fixture::Germany, teSwamp, wRain, true, 16},
      {"foot into swamp in rain", utInfantry, fixture::Germany, teSwamp, wRain, true, 10},
      {"armour moves on foot without the rule", utArmor, fixture::Germany, teSwamp, wRain, false,
       10},
      {"a storm doubles", utInfantry, fixture::Germany, teMountain, wStorm, false, 4},
      {"snow alone doubles nothing", utInfantry, fixture::Germany, teMountain, wSnow, false, 2},
      {"a blizzard doubles", utMotorized, fixture::Germany, teIce, wBlizzard, true, 16},
      {"Japanese infantry in jungle", utInfantry, fixture::Japan, teJungle, wFine, true, 1},
      {"Japanese infantry in jungle in rain", utInfantry, fixture::Japan, teJungle, wRain, true, 3},
      {"Japanese armour in jungle", utArmor, fixture::Japan, teJungle, wFine, true, 4},
      {"Japanese armour in jungle in rain", utArmor, fixture::Japan, teJungle, wRain, true, 8},
      {"Japanese armour on foot in rain", utArmor, fixture::Japan, teJungle, wRain, false, 3},
      {"German infantry in jungle in rain", utInfantry, fixture::Germany, teJungle, wRain, false,
       4},
      {"ski in forest in snow", utSki, fixture::Germany, teForest, wSnow, true, 1},
      {"ski in forest in a blizzard", utSki, fixture::Germany, teForest, wBlizzard, true, 2},
      {"ski in mountain in snow", utSki, fixture::Germany, teMountain, wSnow, true, 2},
      {"supply moves motorised", utSupply, fixture::Germany, teForest, wFine, true, 2},
      {"desert mountain", utMechanized, fixture::Germany, teDesertMountain, wFine, true, 3},
      {"sea", utInfantry, fixture::Germany, teSea, wFine, false, 255},
      {"Qattara depression", utInfantry, fixture::Germany, teQattaraDepression, wFine, false, 255},
      {"a lake in rain", utInfantry, fixture::Germany, teLake, wRain, false, 255},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Written for every case, on or off, since the option would otherwise carry over from the case
    // before.
    SetOption(TOptionalRule::MotorizedMovementRates, c.motorizedRates);
    Hex(kHex, c.terrain, c.weather);
    EXPECT_EQ(Land(c.type, c.country)->GetTerrainMP(kHex.x, kHex.y), c.cost);
  }
}

// The discount needs both the territorial type and the right country. Ethiopia counts as home for
// an AOI territorial, while AOI infantry and an Australian territorial pay the full 2 there.
TEST_F(UnitMovementCostsTest, TerritorialsCrossTheirOwnRoughCountryAsClear) {
  TLandUnit* aoi = Land(utTerritorial, fixture::AOI);
  TLandUnit* australian = Land(utTerritorial, fixture::Australia);
  TLandUnit* infantry = Land(utInfantry, fixture::AOI);
  Hex(kHex, teMountain, wFine, fixture::Ethiopia);
  EXPECT_EQ(aoi->GetTerrainMP(kHex.x, kHex.y), 1);
  EXPECT_EQ(infantry->GetTerrainMP(kHex.x, kHex.y), 2);
  EXPECT_EQ(australian->GetTerrainMP(kHex.x, kHex.y), 2);
  Hex(kHex, teMountain, wRain, fixture::Australia);
  // The clear rate of 1 is still doubled by rain, giving 2, while the foreign territorial pays 2 x
  // 2 = 4.
  EXPECT_EQ(australian->GetTerrainMP(kHex.x, kHex.y), 2);
  EXPECT_EQ(aoi->GetTerrainMP(kHex.x, kHex.y), 4);
  // Only rough terrain: a swamp costs them what it costs anyone.
  Hex(kHex, teSwamp, wFine, fixture::Australia);
  EXPECT_EQ(australian->GetTerrainMP(kHex.x, kHex.y), 5);
}

TEST_F(UnitMovementCostsTest, HexesOutOfPlayCannotBeEntered) {
  TLandUnit* infantry = Land(utInfantry);
  Hex(kHex, teClear, wFine);
  EXPECT_EQ(infantry->GetTerrainMP(kHex.x, kHex.y), 1);
  session().setup.legalCountries.reset(fixture::Germany);
  EXPECT_EQ(infantry->GetTerrainMP(kHex.x, kHex.y), 255);
  EXPECT_EQ(infantry->GetTerrainMP(-1, kHex.y), 255);
  // Rows run from 0 to kMapRows - 1, so this is the first row off the map. Both off-map questions
  // must get 255 instead of a lookup.
  EXPECT_EQ(infantry->GetTerrainMP(kHex.x, kMapRows), 255);
}

TEST_F(UnitMovementCostsTest, MotorisedMovementFollowsTheRuleAndReorganisation) {
  TLandUnit* infantry = Land(utInfantry);
  TLandUnit* leader = Land(utLeader);
  EXPECT_FALSE(leader->MotorizedMovement());
  SetOption(TOptionalRule::MotorizedMovementRates, true);
  EXPECT_TRUE(leader->MotorizedMovement());
  EXPECT_FALSE(infantry->MotorizedMovement());
  // While reorganisation hexes are computed even infantry counts as motorised, but the flag works
  // only together with the optional rule: with the rule off again and the flag still set, the
  // answer is false.
  UnitStacks(session()).ComputingReorgHexes = true;
  EXPECT_TRUE(infantry->MotorizedMovement());
  SetOption(TOptionalRule::MotorizedMovementRates, false);
  EXPECT_FALSE(infantry->MotorizedMovement());
}

TEST_F(UnitMovementCostsTest, HexsideCosts) {
  TLandUnit* infantry = Land(utInfantry);
  TLandUnit* mountain = Land(utMountain);
  TLandUnit* marine = Land(utMarine);
  TAirUnit* plane = new TAirUnit("", 1941, utFighter, fixture::Germany);
  for (const TSmallPoint h : {kHex, AdjacentHex(kHex.x, kHex.y, 4)}) Hex(h, teClear, wFine);
  // Crossed from either side: side 4 of kHex is stored with the neighbour.
  const TSmallPoint across = AdjacentHex(kHex.x, kHex.y, 4);
  // Replaces the whole terrain set of the side, so nothing is left over from the step before.
  auto side = [&](THexsideTerrainSet F) { map().SetHexsideTerrainSet(kHex.x, kHex.y, 4, F); };

  side(0);
  EXPECT_EQ(infantry->GetHexsideMP(kHex, across), 0);
  side(HexsideBit(hsRiver) | HexsideBit(hsFortL));
  EXPECT_EQ(infantry->GetHexsideMP(kHex, across), 0);
  // An alpine side stops infantry but costs a mountain unit 1. The second question runs from the
  // far hex and must find the same stored side.
  side(HexsideBit(hsAlpine));
  EXPECT_EQ(infantry->GetHexsideMP(kHex, across), 255);
  EXPECT_EQ(mountain->GetHexsideMP(across, kHex), 1);
  side(HexsideBit(hsCoast));
  EXPECT_EQ(infantry->GetHexsideMP(kHex, across), 255);
  EXPECT_EQ(marine->GetHexsideMP(kHex, across), 1);

  // Straits are crossed at 1 despite their coast, free along a railway.
  const THexsideTerrainSet straits = HexsideBit(hsStraits) | HexsideBit(hsCoast);
  side(straits | HexsideBit(hsRail));
  EXPECT_EQ(infantry->GetHexsideMP(kHex, across), 1);
  SetOption(TOptionalRule::RailwayMovement, true);
  EXPECT_EQ(infantry->GetHexsideMP(kHex, across), 0);
  side(straits);
  EXPECT_EQ(infantry->GetHexsideMP(kHex, across), 1);
  side(HexsideBit(hsRail));
  // The result is signed. With the rule on, a railway takes one point off: 0 - 1 = -1 here, and 1
  // - 1 = 0 for the straits above.
  EXPECT_EQ(infantry->GetHexsideMP(across, kHex), -1);
  // Only a unit that moves on land takes the railway.
  EXPECT_EQ(plane->GetHexsideMP(kHex, across), 0);
  SetOption(TOptionalRule::RailwayMovement, false);
  EXPECT_EQ(infantry->GetHexsideMP(kHex, across), 0);

  // A hexside stored with a hex below the map.
  const TSmallPoint bottom{10, kMapRows - 1};
  EXPECT_EQ(infantry->GetHexsideMP(bottom, AdjacentHex(bottom.x, bottom.y, 4)), 255);
}

// The hexes are divided by 60, rounded up and capped at 3: 61 gives 2, and 200 would give 4 but
// stays at 3. A factory pays one more, after the cap, except for a move of no hexes, which is free
// for both.
TEST_F(UnitMovementCostsTest, RailCostsOnePointPerStartedSixtyHexes) {
  TLandUnit* infantry = Land(utInfantry);
  TLandUnit* factory = Land(utFactory);
  const struct {
    int hexes, unit, factory;
  } cases[] = {{0, 0, 0}, {1, 1, 2}, {60, 1, 2}, {61, 2, 3}, {200, 3, 4}, {1000, 3, 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.hexes);
    EXPECT_EQ(infantry->RailMoveCost(c.hexes), c.unit);
    EXPECT_EQ(factory->RailMoveCost(c.hexes), c.factory);
  }
}

// A unit that used more range than it has is left with none.
TEST_F(UnitMovementCostsTest, RangeRemainingNeverWrapsBelowZero) {
  auto* plane = new TAirUnit("", 1941, utFighter, fixture::Germany);
  plane->SetRange(5);
  plane->SetRangeUsed(3);
  EXPECT_EQ(plane->RangeRemaining(), 2);
  EXPECT_EQ(plane->ExtRangeRemaining(), 2);
  plane->SetExtended(true);
  // Extending doubles the range before the used part comes off: 2 x 5 - 3 = 7. The ordinary
  // remainder ignores it, so with 7 used it is 0 while the extended one is 10 - 7 = 3.
  EXPECT_EQ(plane->ExtRangeRemaining(), 7);
  plane->SetRangeUsed(7);
  EXPECT_EQ(plane->RangeRemaining(), 0);
  EXPECT_EQ(plane->ExtRangeRemaining(), 3);
  // 11 used exceeds even the doubled range of 10, so the remainder stops at 0.
  plane->SetRangeUsed(11);
  EXPECT_EQ(plane->ExtRangeRemaining(), 0);
}

TEST_F(UnitMovementCostsTest, PartisansOfAConqueredPowerAndDigressionsMoveForFree) {
  session().setup.legalMajorCountries = 0x1FF;
  // Chinese partisans fight for the USSR.
  TLandUnit* partisan = Land(utPartisan, fixture::China);
  TLandUnit* infantry = Land(utInfantry);
  EXPECT_FALSE(partisan->LandMovesForFree());
  session().Game()->DigressionInProgress = true;
  EXPECT_TRUE(infantry->LandMovesForFree());
  // Cleared first, since a digression frees any land unit and would hide whether the conquest
  // alone does it.
  session().Game()->DigressionInProgress = false;
  // The power is taken from the unit itself, because the conquest that matters is that of the
  // power controlling the partisan, not of the country it belongs to.
  TMajorCountry* power = partisan->ControllingMajorPower();
  ASSERT_NE(power, nullptr);
  power->CompletelyConquered = true;
  EXPECT_TRUE(partisan->LandMovesForFree());
}

TEST_F(UnitMovementCostsTest, MovesFromTheHexAskTheMovementValuesAndLeaveTheScratchStackEmpty) {
  TLandUnit* infantry = Land(utInfantry);
  Hex(kHex, teClear, wFine);
  infantry->MoveInto({TUnitPlacement::upOnMap, kHex.x, kHex.y, TTurn::tJanFeb}, false);
  // In the set-up phase a land unit has no movement values.
  EXPECT_FALSE(infantry->CanLandMoveFromHex());
  EXPECT_FALSE(infantry->HasRailDestination());
  // Working stack 3 is shared scratch space: a unit left in it by either question would still be
  // there for the next user.
  EXPECT_EQ(UnitStacks(session()).WorkingMovingStacks[3]->Count(), 0);
}

}  // namespace
}  // namespace veltrana::testing
