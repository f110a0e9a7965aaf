// The land movement values: step costs by terrain, weather and hexside,
// zones of control, the per-unit cost vector of any size of stack, the
// railway gun, overrun and the land combat declaration targets.

#include <gtest/gtest.h>

#include <vector>

#include "game/options.h"
#include "move_search_fixture.h"
#include "movement/land_move_values.h"
#include "recordlog/grl_state.h"
#include "standins/rule_not_built.h"
#include "world/hex_grid.h"

namespace veltrana {
namespace {

using namespace testing::fixture;
using enum TUnitType;
using enum TTerrainTypes;

class LandMoveValuesTest : public testing::MoveSearchTest {
 protected:
  void Weather(TSmallPoint Hex, TWeatherTypes W) {
    map().SetWeatherZone(Hex.x, Hex.y, TWeatherZones(1));
    session().weather[1] = W;
  }
};

TEST_F(LandMoveValuesTest, FourMovementPointsOverClearLandReachEveryHexWithinFour) {
  PickUp({Mover(utInfantry, 4)});
  moving().SetStackValues(false, false);
  const TLandHexRecordList& list = *moving().LandHexList();
  EXPECT_EQ(list.Count(), 1 + 6 + 12 + 18 + 24);
  for (std::int32_t i = 0; i < list.Count(); ++i) {
    const TLandHexRecord& r = list.GetItemData(i);
    const std::int32_t distance =
        HexDistance({static_cast<std::int16_t>(r.X), static_cast<std::int16_t>(r.Y)}, kStart,
                    kMapColumns, true);
    EXPECT_EQ(r.HexCount, distance);
    ASSERT_EQ(r.UnitMP.size(), 1u);
    EXPECT_EQ(r.UnitMP[0], distance);
    EXPECT_FALSE(r.Disrupted);
  }
}

struct StepCase {
  const char* what;
  TTerrainTypes terrain;
  TWeatherTypes weather;
  bool alpine;
  int unitMP;  // -1: no record
  int hexCount;
  bool disrupted;
};

class LandStepCostTest : public LandMoveValuesTest,
                         public ::testing::WithParamInterface<StepCase> {};

TEST_P(LandStepCostTest, AStepCostsTheHexsideAndTheTerrainUnderTheWeather) {
  const StepCase& c = GetParam();
  const TSmallPoint target = Next(kStart, 0);
  map().SetTerrain(target.x, target.y, c.terrain);
  Weather(target, c.weather);
  if (c.alpine) {
    map().SetHexsideTerrain(kStart.x, kStart.y, 0, THexsideTerrainTypes::hsAlpine, true);
  }
  PickUp({Mover(utInfantry, 4)});
  moving().SetStackValues(false, false);
  const TLandHexRecord* r = Record(target);
  if (c.unitMP < 0) {
    EXPECT_EQ(r, nullptr);
    return;
  }
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->UnitMP[0], c.unitMP);
  EXPECT_EQ(r->HexCount, c.hexCount);
  EXPECT_EQ(r->Disrupted, c.disrupted);
  if (c.hexCount == 1) {
    EXPECT_TRUE(r->Last == kStart);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LandStepCostTest,
    ::testing::Values(
        StepCase{"clear", teClear, TWeatherTypes::wFine, false, 1, 1, false},
        StepCase{"forest", teForest, TWeatherTypes::wFine, false, 1, 1, false},
        StepCase{"mountain", teMountain, TWeatherTypes::wFine, false, 2, 1, false},
        StepCase{"mountain in rain", teMountain, TWeatherTypes::wRain, false, 4, 1, false},
        StepCase{"swamp past the allowance", teSwamp, TWeatherTypes::wFine, false, 5, 1, true},
        StepCase{"alpine hexside: round it", teClear, TWeatherTypes::wFine, true, 2, 2, false},
        StepCase{"sea", teSea, TWeatherTypes::wFine, false, -1, 0, false}));

// A corridor of clear, forest across a river, mountain and clear: the
// river costs nothing, the mountain takes the last of 4 movement points.
TEST_F(LandMoveValuesTest, FourMovementPointsOverClearForestAndARiver) {
  const std::vector<TSmallPoint> line = Line(kStart, 0, 4);
  OnlyLand(line);
  map().SetTerrain(line[2].x, line[2].y, teForest);
  map().SetHexsideTerrain(line[1].x, line[1].y, 0, THexsideTerrainTypes::hsRiver, true);
  map().SetTerrain(line[3].x, line[3].y, teMountain);
  PickUp({Mover(utInfantry, 4)});
  moving().SetStackValues(false, false);
  EXPECT_EQ(moving().LandHexList()->Count(), 4);
  const int spent[] = {0, 1, 2, 4};
  for (std::size_t i = 1; i < 4; ++i) {
    const TLandHexRecord* r = Record(line[i]);
    ASSERT_NE(r, nullptr) << i;
    EXPECT_EQ(r->UnitMP[0], spent[i]) << i;
    EXPECT_EQ(r->HexCount, static_cast<int>(i));
    EXPECT_TRUE(r->Last == line[i - 1]);
    EXPECT_FALSE(r->Disrupted);
  }
  EXPECT_EQ(Record(line[4]), nullptr);
}

TEST_F(LandMoveValuesTest, EachUnitOfASevenUnitStackKeepsItsOwnCost) {
  SetOption(TOptionalRule::MotorizedMovementRates, true);
  const TSmallPoint forest = Next(kStart, 0);
  map().SetTerrain(forest.x, forest.y, teForest);
  std::vector<TUnit*> units;
  for (int i = 0; i < 6; ++i) units.push_back(Mover(utInfantry, 4));
  units.push_back(Mover(utMotorized, 6));
  PickUp(units);
  moving().SetStackValues(false, false);
  const TLandHexRecord* r = Record(forest);
  ASSERT_NE(r, nullptr);
  ASSERT_EQ(r->UnitMP.size(), 7u);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(r->UnitMP[static_cast<std::size_t>(i)], 1);
  EXPECT_EQ(r->UnitMP[6], 2);
  EXPECT_EQ(r->MP, 1);
  EXPECT_EQ(r->HighMP, 2);
  SetOption(TOptionalRule::MotorizedMovementRates, false);
}

// A corridor of land from the start across hexside 0, an enemy beside it.
class LandZOCTest : public LandMoveValuesTest {
 protected:
  void SetUp() override {
    LandMoveValuesTest::SetUp();
    line = Line(kStart, 0, 6);
    beside = Next(line[2], 1);
    std::vector<TSmallPoint> land = line;
    land.push_back(beside);
    land.push_back(Next(kStart, 1));
    OnlyLand(land);
  }
  std::vector<TSmallPoint> line;
  TSmallPoint beside{};
};

class LandZOCSkiTest : public LandZOCTest, public ::testing::WithParamInterface<bool> {};

TEST_P(LandZOCSkiTest, AZoneOfControlEnteredEndsThePathUnlessAllAreSkiInSnow) {
  const bool ski = GetParam();
  Unit(utInfantry, beside.x, beside.y, USSR);
  for (TSmallPoint h : line) Weather(h, ski ? TWeatherTypes::wSnow : TWeatherTypes::wFine);
  PickUp({Mover(ski ? utSki : utInfantry, 6)});
  moving().SetStackValues(false, false);
  const TLandHexRecord* zoc = Record(line[2]);
  ASSERT_NE(zoc, nullptr);
  EXPECT_TRUE(zoc->In_Enemy_ZOC);
  EXPECT_EQ(Record(line[4]) != nullptr, ski);
  EXPECT_EQ(Record(beside), nullptr);  // the enemy's hex: no overrun without armour
}
INSTANTIATE_TEST_SUITE_P(InfantryAndSki, LandZOCSkiTest, ::testing::Bool());

class LandZOCStartTest : public LandZOCTest, public ::testing::WithParamInterface<bool> {};

TEST_P(LandZOCStartTest, AStackStartingInAZoneOfControlMayLeaveItOnlyBeforeItHasMoved) {
  const bool movedBefore = GetParam();
  const TSmallPoint enemy = Next(kStart, 1);
  Unit(utInfantry, enemy.x, enemy.y, USSR);
  TLandUnit* u = Mover(utInfantry, 6);
  if (movedBefore) u->SetMPUsed(1);
  PickUp({u});
  moving().SetStackValues(false, false);
  EXPECT_TRUE(Record(kStart)->In_Enemy_ZOC);
  EXPECT_EQ(Record(line[1]) != nullptr, !movedBefore);
}
INSTANTIATE_TEST_SUITE_P(FirstMoveAndLater, LandZOCStartTest, ::testing::Bool());

TEST_F(LandMoveValuesTest, ARailwayGunKeepsToTheRailway) {
  const std::vector<TSmallPoint> rail = Line(kStart, 0, 3);
  for (std::size_t i = 0; i + 1 < rail.size(); ++i) {
    map().SetHexsideTerrain(rail[i].x, rail[i].y, 0, THexsideTerrainTypes::hsRail, true);
  }
  PickUp({Mover(utRailwayGun, 4)});
  moving().SetStackValues(false, false);
  EXPECT_EQ(moving().LandHexList()->Count(), 4);
  for (TSmallPoint h : rail) EXPECT_NE(Record(h), nullptr);
}

TEST_F(LandMoveValuesTest, WithCheckOnlyTheFirstHexAnswers) {
  PickUp({Mover(utInfantry, 4)});
  EXPECT_TRUE(moving().SetStackValues(true, false));
  EXPECT_EQ(moving().LandHexList()->Count(), 2);
}

// An overrun is weighed only into clear or desert without a city or a fort
// on the hexside, by movers that outclass the defenders (armour above the
// defenders' armour, or mechanised above theirs where neither side has
// armour); it reaches the hex only with the odds of an outright win (here
// against defenders of no factors, unless a case gives them some), and the
// supply asked on the way (the movers' and the defenders') leaves the game
// as it was.
struct OverrunCase {
  const char* what;
  TTerrainTypes terrain;
  bool city;
  bool fort;
  std::vector<TUnitType> movers;
  TUnitType defender;
  bool reached;
  std::uint8_t defence = 0;
};

class LandOverrunTest : public LandMoveValuesTest,
                        public ::testing::WithParamInterface<OverrunCase> {};

TEST_P(LandOverrunTest, AnOverrunIsWeighedOnlyOnOpenGroundByStrongerMoversAndChangesNothing) {
  const OverrunCase& c = GetParam();
  // The enemy's hex reached only from the start.
  const TSmallPoint enemy = Next(kStart, 0);
  OnlyLand({kStart, enemy});
  map().SetTerrain(enemy.x, enemy.y, c.terrain);
  if (c.city) City(enemy.x, enemy.y, "Town");
  if (c.fort) {
    // Hexside 0 of the start lies on the east half of the start's hexsides.
    map().SetHexsideTerrain(kStart.x, kStart.y, 0, THexsideTerrainTypes::hsFortR, true);
    ASSERT_TRUE(map().GetFortHexside(kStart, enemy));
  }
  Unit(c.defender, enemy.x, enemy.y, USSR)->SetCombat(c.defence);
  std::vector<TUnit*> movers;
  for (TUnitType type : c.movers) {
    TLandUnit* u = Mover(type, 4);
    u->SetCombat(5);
    u->SetSupplyStatus(TSupplyStatus::ussInSupply);
    movers.push_back(u);
  }
  PickUp(movers);
  const std::uint64_t digest = StateDigest(session());
  const std::int32_t entries = session().GRL().GRLEntryNum;
  EXPECT_NO_THROW(moving().SetStackValues(false, false));
  EXPECT_EQ(Record(enemy) != nullptr, c.reached);
  EXPECT_EQ(StateDigest(session()), digest);
  EXPECT_EQ(session().GRL().GRLEntryNum, entries);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LandOverrunTest,
    ::testing::Values(
        OverrunCase{"clear", teClear, false, false, {utArmor}, utInfantry, true},
        OverrunCase{"desert", teDesert, false, false, {utArmor}, utInfantry, true},
        OverrunCase{"forest", teForest, false, false, {utArmor}, utInfantry, false},
        OverrunCase{"city", teClear, true, false, {utArmor}, utInfantry, false},
        OverrunCase{"fort hexside", teClear, false, true, {utArmor}, utInfantry, false},
        OverrunCase{"infantry movers", teClear, false, false, {utInfantry}, utInfantry, false},
        OverrunCase{"armour against as much armour", teClear, false, false, {utArmor}, utArmor,
                    false},
        OverrunCase{"armour against anti-tank", teClear, false, false, {utArmor}, utAntiTank,
                    false},
        OverrunCase{"more armour than the defenders'", teClear, false, false, {utArmor, utArmor},
                    utArmor, true},
        OverrunCase{"mechanised against as many", teClear, false, false, {utMechanized},
                    utMechanized, false},
        OverrunCase{"mechanised against infantry", teClear, false, false, {utMechanized},
                    utInfantry, true},
        OverrunCase{"armour short of the odds", teClear, false, false, {utArmor}, utInfantry,
                    false, 3}));

// A motorised unit with the railway bonus: straight into the forest next to
// the start across straits costs 3, round by a railway 2 (clear 1, then the
// forest's 2 less 1). With ForceAdjacent the forest keeps its one-hex
// record, though the railway reaches it for less both before and after.
class LandForceAdjacentTest : public LandMoveValuesTest,
                              public ::testing::WithParamInterface<bool> {};

TEST_P(LandForceAdjacentTest, ForceAdjacentKeepsTheOneHexRecord) {
  const bool force = GetParam();
  SetOption(TOptionalRule::MotorizedMovementRates, true);
  SetOption(TOptionalRule::RailwayMovement, true);
  const TSmallPoint forest = Next(kStart, 1);
  map().SetTerrain(forest.x, forest.y, teForest);
  map().SetHexsideTerrainSet(kStart.x, kStart.y, 1,
                             HexsideBit(THexsideTerrainTypes::hsStraits) |
                                 HexsideBit(THexsideTerrainTypes::hsCoast));
  for (THexsideRange from : {0, 2}) {
    const TSmallPoint side = Next(kStart, from);
    map().SetHexsideTerrain(side.x, side.y, ConnectingHexsideRange(side, forest),
                            THexsideTerrainTypes::hsRail, true);
  }
  PickUp({Mover(utMotorized, 6)});
  moving().SetStackValues(false, force);
  const TLandHexRecord* r = Record(forest);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->HexCount, force ? 1 : 2);
  EXPECT_EQ(r->UnitMP[0], force ? 3 : 2);
  EXPECT_TRUE(r->Last == (force ? kStart : Next(kStart, 0)));
  SetOption(TOptionalRule::MotorizedMovementRates, false);
  SetOption(TOptionalRule::RailwayMovement, false);
}
INSTANTIATE_TEST_SUITE_P(WithAndWithout, LandForceAdjacentTest, ::testing::Bool());

// Under "HQ movement" an HQ pays one movement point more on the first
// hexside off the railway of its path, none when it left the railway
// earlier in the turn; the infantry beside it never does.
struct HQCase {
  const char* what;
  bool railFirst;      // the first hexside of the line carries a railway
  bool offRailBefore;  // the HQ left the railway earlier this turn
  int hq[3];           // the HQ's movement points at the line's hexes 1 to 3
};

class LandHQMovementTest : public LandMoveValuesTest,
                           public ::testing::WithParamInterface<HQCase> {};

TEST_P(LandHQMovementTest, AnHQPaysOnceForLeavingTheRailway) {
  const HQCase& c = GetParam();
  SetOption(TOptionalRule::HQMovement, true);
  const std::vector<TSmallPoint> line = Line(kStart, 0, 3);
  OnlyLand(line);
  if (c.railFirst) map().SetHexsideTerrain(kStart.x, kStart.y, 0, THexsideTerrainTypes::hsRail, true);
  TLandUnit* hq = Mover(utInfantryHQ, 6);
  hq->SetHQMovedOffRail(c.offRailBefore);
  PickUp({hq, Mover(utInfantry, 6)});
  moving().SetStackValues(false, false);
  for (std::size_t i = 1; i <= 3; ++i) {
    const TLandHexRecord* r = Record(line[i]);
    ASSERT_NE(r, nullptr) << i;
    EXPECT_EQ(r->UnitMP[0], c.hq[i - 1]) << i;
    EXPECT_EQ(r->UnitMP[1], static_cast<int>(i)) << i;
    EXPECT_EQ(r->MovedOffRail, c.offRailBefore || !c.railFirst || i > 1) << i;
  }
  SetOption(TOptionalRule::HQMovement, false);
}

INSTANTIATE_TEST_SUITE_P(Cases, LandHQMovementTest,
                         ::testing::Values(HQCase{"off the railway at once", false, false, {2, 3, 4}},
                                           HQCase{"off after one rail hexside", true, false, {1, 3, 4}},
                                           HQCase{"off the railway before", false, true, {1, 2, 3}}));

// The advance after combat takes the combat hex; after a breakthrough an
// armoured stack goes one hex further, disrupted where that step cost more
// than 1. Infantry never goes further.
struct AdvanceCase {
  const char* what;
  TUnitType type;
  bool breakthrough;
  bool further;
};

class LandAdvanceTest : public LandMoveValuesTest,
                        public ::testing::WithParamInterface<AdvanceCase> {};

TEST_P(LandAdvanceTest, AnAdvanceTakesTheCombatHexAndOneMoreOnlyAfterABreakthrough) {
  const AdvanceCase& c = GetParam();
  const TSmallPoint combat = Next(kStart, 1);
  const TSmallPoint mountain = Next(combat, 1);
  map().SetTerrain(mountain.x, mountain.y, teMountain);
  PickUp({Mover(c.type, 4)});
  const TLandAdvance advance{combat, c.breakthrough};
  EXPECT_FALSE(SetLandMoveValues(moving(), false, &advance));
  const TLandHexRecord* r = Record(combat);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->HexCount, 1);
  EXPECT_FALSE(r->Disrupted);
  // The start, the combat hex and, further, the combat hex's other five
  // neighbours.
  EXPECT_EQ(moving().LandHexList()->Count(), c.further ? 7 : 2);
  if (c.further) {
    const TLandHexRecord* m = Record(mountain);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->HexCount, 2);
    EXPECT_TRUE(m->Disrupted);
    EXPECT_FALSE(Record(Next(combat, 0))->Disrupted);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LandAdvanceTest,
    ::testing::Values(AdvanceCase{"armour, no breakthrough", utArmor, false, false},
                      AdvanceCase{"armour after a breakthrough", utArmor, true, true},
                      AdvanceCase{"infantry after a breakthrough", utInfantry, true, false}));

}  // namespace
}  // namespace veltrana
