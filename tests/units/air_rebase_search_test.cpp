// The air rebase search with given landing and carrier tests: how far it
// reaches with and without extended rebasing, safe paths, the hexes a unit
// aboard a transport may be put ashore in, and carriers by section cost.

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "stack_fixture.h"
#include "units/air_rebase_search.h"
#include "world/hex_grid.h"
#include "world/sea_area.h"

namespace veltrana::testing {
namespace {

constexpr TSmallPoint kStart{100, 100};

TSmallPoint East(int n) {
  return {static_cast<std::int16_t>(kStart.x + n), kStart.y};
}

class GivenRules : public TAirRebaseRules {
 public:
  TRebaseValue ClassifyLand(TSmallPoint Hex) const override {
    return enemy.count(Hex.Packed()) ? TRebaseValue::rbtEnemy : TRebaseValue::rbtGood;
  }
  bool EnemyHeldSea(std::uint8_t) const override { return false; }
  bool CanLand(TSmallPoint Hex) const override { return landing.count(Hex.Packed()) != 0; }
  std::uint8_t CarrierSections(std::uint8_t SeaArea) const override {
    const auto found = carriers.find(SeaArea);
    return found == carriers.end() ? 0 : found->second;
  }
  bool OtherCarrierInOwnSection() const override { return false; }
  bool MayStayInHex() const override { return false; }

  std::set<std::uint32_t> landing;
  std::set<std::uint32_t> enemy;
  std::map<std::uint8_t, std::uint8_t> carriers;
};

class AirRebaseSearchTest : public StackTest {
 protected:
  void SetUp() override {
    StackTest::SetUp();
    for (int column = 90; column <= 120; ++column) {
      for (int row = 90; row <= 110; ++row)
        Land({static_cast<std::int16_t>(column), static_cast<std::int16_t>(row)});
    }
  }
  void Land(TSmallPoint hex) { session().map->SetTerrain(hex.x, hex.y, TTerrainTypes::teClear); }
  std::vector<TAirHexRecord> Search(const TAirRebaseSetup& setup) {
    std::vector<TAirHexRecord> found;
    SearchAirLandingPlaces(*session().map, *session().seaAreas, setup, rules, found);
    return found;
  }
  static const TAirHexRecord* Find(const std::vector<TAirHexRecord>& found, TSmallPoint hex) {
    for (const TAirHexRecord& r : found) {
      if (r.X == hex.x && r.Y == hex.y) return &r;
    }
    return nullptr;
  }
  TAirRebaseSetup Setup(std::int32_t range) {
    TAirRebaseSetup setup;
    setup.Start = kStart;
    setup.Range = range;
    return setup;
  }
  GivenRules rules;
};

TEST_F(AirRebaseSearchTest, TheRangeEndsTheSearch) {
  // A fighter of air range 4 rebases twice as far in the air rebase phase.
  for (int d : {4, 8, 9}) rules.landing.insert(East(d).Packed());
  const auto rebase = Search(Setup(8));
  ASSERT_NE(Find(rebase, East(8)), nullptr);
  EXPECT_EQ(Find(rebase, East(8))->MP, 8);
  EXPECT_EQ(Find(rebase, East(9)), nullptr);
  const auto other = Search(Setup(4));
  EXPECT_NE(Find(other, East(4)), nullptr);
  EXPECT_EQ(Find(other, East(8)), nullptr);
}

TEST_F(AirRebaseSearchTest, ExtendedRebasingFliesThreeRangesOnlyAlongASafePath) {
  for (int d : {8, 12}) rules.landing.insert(East(d).Packed());
  TAirRebaseSetup setup = Setup(12);
  setup.Extended = true;
  setup.DoubleRange = 8;
  const auto safe = Search(setup);
  ASSERT_NE(Find(safe, East(12)), nullptr);
  EXPECT_EQ(Find(safe, East(12))->AvoidMP, 12);
  // An enemy wall across the whole map: every path crosses an enemy hex.
  for (int row = 0; row < kMapRows; ++row) {
    const TSmallPoint wall{static_cast<std::int16_t>(kStart.x + 3), static_cast<std::int16_t>(row)};
    Land(wall);
    rules.enemy.insert(wall.Packed());
  }
  const auto unsafe = Search(setup);
  EXPECT_EQ(Find(unsafe, East(12)), nullptr);
  ASSERT_NE(Find(unsafe, East(8)), nullptr);
  EXPECT_EQ(Find(unsafe, East(8))->AvoidMP, 255);
}

TEST_F(AirRebaseSearchTest, ASafeWayArrivingWhileAHexWaitsIsKept) {
  // Two seeds side by side, the first enemy: their common neighbour is first
  // queued unsafe, then reached safely while it waits.
  TSmallPoint enemy, good, target;
  AdjacentHexLegal(kStart.x, kStart.y, 0, enemy, true);
  AdjacentHexLegal(kStart.x, kStart.y, 1, good, true);
  for (THexsideRange side = 0; side < 6; ++side) {
    TSmallPoint next;
    AdjacentHexLegal(enemy.x, enemy.y, side, next, true);
    if (next != kStart && AdjacentHexes(next.x, next.y, good.x, good.y)) target = next;
  }
  rules.enemy.insert(enemy.Packed());
  rules.landing.insert(target.Packed());
  TAirRebaseSetup setup = Setup(12);
  setup.Extended = true;
  setup.DoubleRange = 8;
  const auto found = Search(setup);
  ASSERT_NE(Find(found, target), nullptr);
  EXPECT_EQ(Find(found, target)->AvoidMP, 2);
}

TEST_F(AirRebaseSearchTest, FromANavalTransportOnlyTheSeaAreasShoreAt255) {
  TSeaArea& area = *session().seaAreas->GetItem(kSeaArea);
  const TSmallPoint shore{100, 105};
  area.AdjacentHexes().AddHex(shore);
  rules.landing.insert(shore.Packed());
  rules.landing.insert(East(1).Packed());
  TAirRebaseSetup setup = Setup(8);
  setup.Start = {40, 60};
  setup.SeaArea = kSeaArea;
  setup.Where = TRebaseStart::AboardTransport;
  const auto found = Search(setup);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].X, shore.x);
  EXPECT_EQ(found[0].MP, 255);
  EXPECT_EQ(found[0].AvoidMP, 255);
}

TEST_F(AirRebaseSearchTest, ACarrierPlaneReachesACarrierWhoseSectionItsRangeCovers) {
  // Sea on either side of the start: sea area 1 west, sea area 2 east.
  const TSmallPoint west{99, 100};
  const TSmallPoint east{101, 100};
  for (auto [hex, id] : {std::pair{west, 1}, std::pair{east, 2}}) {
    session().map->SetTerrain(hex.x, hex.y, TTerrainTypes::teSea);
    session().map->SetHexSeaArea(hex.x, hex.y, static_cast<std::uint8_t>(id));
    session().seaAreas->GetItem(id)->SeaBoxes().SetBox(TSides::sdAllied, 0,
                                                       {static_cast<std::int16_t>(10 * id), 5});
  }
  rules.carriers[1] = 1u << 2;       // cost 3
  rules.carriers[2] = 1u << 4;       // cost 10
  TAirRebaseSetup setup = Setup(6);  // reaching the sea at 1 leaves 5
  setup.CarrierPlane = true;
  const auto found = Search(setup);
  EXPECT_NE(Find(found, {10, 5}), nullptr);
  EXPECT_EQ(Find(found, {20, 5}), nullptr);
}

}  // namespace
}  // namespace veltrana::testing
