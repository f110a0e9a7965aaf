// The land movement values: step costs by terrain, weather and hexside,
// zones of control, the per-unit cost vector of any size of stack, the
// railway gun, overrun and the land combat declaration targets.

#include <gtest/gtest.h>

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

// An overrun is weighed only into clear or desert without a city;
// weighing it asks the land combat odds, and the supply asked on
// the way (the movers' and the defenders') leaves the game as it was.
struct OverrunCase {
  const char* what;
  TTerrainTypes terrain;
  bool city;
  bool weighed;
};

class LandOverrunTest : public LandMoveValuesTest,
                        public ::testing::WithParamInterface<OverrunCase> {};

TEST_P(LandOverrunTest, AnOverrunIsWeighedOnlyOnOpenGroundAndChangesNothing) {
  const OverrunCase& c = GetParam();
  const TSmallPoint enemy = Next(kStart, 0);
  map().SetTerrain(enemy.x, enemy.y, c.terrain);
  if (c.city) City(enemy.x, enemy.y, "Town");
  Unit(utInfantry, enemy.x, enemy.y, USSR);
  TLandUnit* tank = Mover(utArmor, 4);
  tank->SetCombat(5);
  tank->SetSupplyStatus(TSupplyStatus::ussInSupply);
  PickUp({tank});
  const std::uint64_t digest = StateDigest(session());
  const std::int32_t entries = session().GRL().GRLEntryNum;
  if (c.weighed) {
    EXPECT_THROW(moving().SetStackValues(false, false), ERuleNotBuilt);
  } else {
    EXPECT_NO_THROW(moving().SetStackValues(false, false));
    EXPECT_EQ(Record(enemy), nullptr);
  }
  EXPECT_EQ(StateDigest(session()), digest);
  EXPECT_EQ(session().GRL().GRLEntryNum, entries);
}

INSTANTIATE_TEST_SUITE_P(Cases, LandOverrunTest,
                         ::testing::Values(OverrunCase{"clear", teClear, false, true},
                                           OverrunCase{"desert", teDesert, false, true},
                                           OverrunCase{"forest", teForest, false, false},
                                           OverrunCase{"city", teClear, true, false}));

}  // namespace
}  // namespace veltrana
