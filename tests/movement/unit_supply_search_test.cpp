// The supply search of one land unit: over land within the range (desert
// doubled), from a source in its own hex, with the range of the notional
// unit, and overseas from the hexes the overland search reached; and the
// queue that picks the next hexside against the plain scan of the list.

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "countries/major_country.h"
#include "movement/supply_search.h"
#include "game/unit_supply_search.h"
#include "literal_frontier_scan.h"
#include "supply_fixture.h"
#include "world/coast.h"
#include "world/hex_grid.h"

namespace veltrana {
namespace {

using namespace testing::fixture;
using MC = TMajorCountries;

class UnitSupplySearchTest : public testing::SupplyWorldTest {
 protected:
  void SetUp() override {
    SupplyWorldTest::SetUp();
    for (std::int32_t c = 4; c <= 60; ++c)
      for (std::int32_t r = 4; r <= 44; ++r) Own(c, r, Germany);
  }
  void TearDown() override {
    SetFrontierScanForTests(nullptr);
    SupplyWorldTest::TearDown();
  }
  static TSmallPoint Step(TSmallPoint Hex, THexsideRange h, int n) {
    for (int i = 0; i < n; ++i) Hex = TMap::AdjacentHex(Hex.x, Hex.y, h);
    return Hex;
  }
  // A primary city source of Germany.
  std::int32_t Source(TSmallPoint Hex) {
    TSupply_Source& source = tables().Sources.Create(tables().Paths, "City", Hex.x, Hex.y, -1,
                                                     major(MC::mcGermany), true);
    major(MC::mcGermany)->PriSupCities.Add(source.MasterIndex);
    return source.MasterIndex;
  }
  // The hexes of the unit's new path, start first.
  std::vector<TLinkHex> LinkOf(const TUnit& U) {
    const TSupplyConnection* conn = tables().Connections.GetItem(PathOf(U).Connection);
    if (conn == nullptr || conn->Links.Count() == 0) return {};
    return *conn->Links.GetItem(0)->LandLink;
  }
  bool Search(TUnit& U) { return FindSupplyPathU(U, false, nullptr, -1, -1); }
  static constexpr TSmallPoint kStart{20, 20};
  // A leader exerts no zone of control of its own, which the zone-of-control
  // rule would have to tell from an enemy's.
  static constexpr TUnitType kSearcher = TUnitType::utLeader;
};

TEST_F(UnitSupplySearchTest, OverLandWithinTheRange) {
  struct Case {
    const char* name;
    int steps;
    int deserts;  // columns of desert across the way, from the start
    bool found;
  };
  const Case cases[] = {
      {"four clear hexes", 4, 0, true},        {"five clear hexes", 5, 0, false},
      {"three hexes, one desert", 3, 1, true}, {"three hexes, two deserts", 3, 2, false},
      {"one desert hex away", 1, 1, true},
  };
  // Each case on a row of its own, eight rows from the next.
  std::int16_t row = 6;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TSmallPoint start{10, row};
    row = static_cast<std::int16_t>(row + 8);
    // A band of desert nine rows high: no way around it within the range.
    for (int i = 1; i <= c.deserts; ++i)
      for (int r = start.y - 4; r <= start.y + 4; ++r)
        Own(start.x + i, r, Germany, TTerrainTypes::teDesert);
    const TSmallPoint at = Step(start, 3, c.steps);
    const std::int32_t source = Source(at);
    TLandUnit* unit = Unit(kSearcher, start.x, start.y, Germany);
    ASSERT_EQ(Search(*unit), c.found);
    if (!c.found) {
      EXPECT_EQ(PathOf(*unit).Connection, -1);
      continue;
    }
    const TSupplyConnection& conn = *tables().Connections.GetItem(PathOf(*unit).Connection);
    EXPECT_EQ(conn.ConnectionType, TConnectionTypes::ptUnitPrimary);
    EXPECT_EQ(conn.EndSupplySource, source);
    EXPECT_EQ(PathOf(*unit).SPType, TSupplyPathTypes::sptPure);
    const std::vector<TLinkHex> link = LinkOf(*unit);
    ASSERT_EQ(link.size(), static_cast<std::size_t>(c.steps + 1));
    EXPECT_EQ(link.front().Column, start.x);
    EXPECT_EQ(link.front().HexSide, 6);
    EXPECT_EQ(link.back().Column, at.x);
    EXPECT_EQ(link.back().Row, at.y);
    EXPECT_EQ(link.back().BasicPathHexCount, c.steps + c.deserts);
  }
}

TEST_F(UnitSupplySearchTest, ASourceInTheUnitsHexGivesAOneHexLink) {
  Source(Step(kStart, 0, 2));
  const std::int32_t here = Source(kStart);
  TLandUnit* unit = Unit(kSearcher, kStart.x, kStart.y, Germany);
  ASSERT_TRUE(Search(*unit));
  const std::vector<TLinkHex> link = LinkOf(*unit);
  ASSERT_EQ(link.size(), 1u);
  EXPECT_EQ(link[0].HexSide, 6);
  EXPECT_EQ(tables().Connections.GetItem(PathOf(*unit).Connection)->EndSupplySource, here);
  // Nothing was explored.
  EXPECT_EQ(tables().Search().HSL.Count(), 1);
}

TEST_F(UnitSupplySearchTest, InSnowASkiUnitPassesNextToAnEnemyZoneOfControl) {
  // The only way within range runs past a Soviet infantry unit, whose zone
  // of control reaches the last two hexes of the way but stands in neither.
  session().weather.fill(TWeatherTypes::wSnow);
  major(MC::mcGermany)->SetRelations(USSR, TRelations::crWar);
  major(MC::mcUSSR)->SetRelations(Germany, TRelations::crWar);
  const TSmallPoint second = Step(kStart, 3, 2);
  Source(Step(kStart, 3, 3));
  Unit(TUnitType::utInfantry, TMap::AdjacentHex(second.x, second.y, 2).x,
       TMap::AdjacentHex(second.x, second.y, 2).y, USSR);
  struct Case {
    TUnitType type;
    bool found;
  };
  for (const Case& c : {Case{TUnitType::utSki, true}, Case{TUnitType::utInfantry, false}}) {
    SCOPED_TRACE(static_cast<int>(c.type));
    TLandUnit* unit = Unit(c.type, kStart.x, kStart.y, Germany);
    EXPECT_EQ(Search(*unit), c.found);
  }
}

TEST_F(UnitSupplySearchTest, TheNotionalUnitSearchesTwentyNineHexes) {
  Source(Step(kStart, 3, 20));
  auto* notional = new TLandUnit("Notional", false, Germany, kSearcher, 1941);
  flags().SupplyInitialized = false;
  notional->MoveInto({TUnitPlacement::upOnMap, kStart.x, kStart.y, TTurn::tJanFeb}, false);
  flags().SupplyInitialized = true;
  TLandUnit* infantry = Unit(kSearcher, kStart.x, kStart.y, Germany);
  EXPECT_TRUE(Search(*notional));
  EXPECT_EQ(LinkOf(*notional).size(), 21u);
  EXPECT_FALSE(Search(*infantry));
}

TEST_F(UnitSupplySearchTest, NoSourceInRangeExploresOneStepShortAndFails) {
  Source(Step(kStart, 3, 9));
  TLandUnit* unit = Unit(kSearcher, kStart.x, kStart.y, Germany);
  EXPECT_FALSE(SearchBasicLinkUSS(*unit, false, nullptr, {-1, -1}));
  // Every hex within three steps was reached (1 + 6 + 12 + 18).
  std::int32_t reached = 0;
  for (std::int32_t i = 0; i < tables().Search().HSL.Count(); ++i) {
    const TSearchHex& node = *tables().Search().HSL.GetItem(i);
    if (node.Exploration == -2) continue;
    ++reached;
    EXPECT_LE(node.DistStart, 3);
  }
  EXPECT_EQ(reached, 37);
}

TEST_F(UnitSupplySearchTest, AnEmptySourceTableIsNeverRead) {
  TLandUnit* unit = Unit(kSearcher, kStart.x, kStart.y, Germany);
  ASSERT_EQ(tables().Sources.Count(), 0);
  EXPECT_FALSE(Search(*unit));
  EXPECT_EQ(tables().Connections.Count(), 0);
}

TEST_F(UnitSupplySearchTest, EqualEstimatesGoToTheLargerCountThenTheLowerHexside) {
  // Two sources three steps away along hexside 2 and one along hexside 4,
  // all at the same estimate: the search leaves through hexside 2, where
  // two sources share it.
  Source(Step(kStart, 2, 3));
  Source(Step(Step(kStart, 2, 2), 1, 1));
  Source(Step(kStart, 4, 3));
  TLandUnit* unit = Unit(kSearcher, kStart.x, kStart.y, Germany);
  ASSERT_TRUE(Search(*unit));
  EXPECT_EQ(LinkOf(*unit)[1].HexSide, 2);
  const TSearchHex& start = *tables().Search().HSL.GetItem(0);
  EXPECT_GT(start.AdCount[2], start.AdCount[4]);

  // One source each way at the same estimate: the lower hexside.
  constexpr TSmallPoint kFar{44, 32};
  Source(Step(kFar, 4, 3));
  Source(Step(kFar, 1, 3));
  TLandUnit* other = Unit(kSearcher, kFar.x, kFar.y, Germany);
  ASSERT_TRUE(Search(*other));
  EXPECT_EQ(LinkOf(*other)[1].HexSide, 1);
}

// The queue against the plain scan: the same nodes in the same order and the
// same links, for units and sources seeded over rough land.
TEST_F(UnitSupplySearchTest, TheQueueChoosesAsThePlainScan) {
  std::mt19937 random(27);
  const auto pick = [&](int lo, int hi) {
    return std::uniform_int_distribution<int>(lo, hi)(random);
  };
  for (int i = 0; i < 400; ++i) {
    const TSmallPoint hex{static_cast<std::int16_t>(pick(5, 59)),
                          static_cast<std::int16_t>(pick(5, 43))};
    switch (pick(0, 5)) {
      case 0:
        Own(hex.x, hex.y, Germany, TTerrainTypes::teDesert);
        break;
      case 1:
        map().SetTerrain(hex.x, hex.y, TTerrainTypes::teSea);
        break;
      case 2:
        map().SetHexsideTerrain(hex.x, hex.y, pick(0, 5), THexsideTerrainTypes::hsAlpine, true);
        break;
      default:
        break;
    }
  }
  for (int i = 0; i < 60; ++i)
    Source({static_cast<std::int16_t>(pick(5, 59)), static_cast<std::int16_t>(pick(5, 43))});
  std::int32_t found = 0;
  for (int i = 0; i < 300; ++i) {
    const TSmallPoint hex{static_cast<std::int16_t>(pick(6, 58)),
                          static_cast<std::int16_t>(pick(6, 42))};
    if (map().GetTerrain(hex.x, hex.y) == TTerrainTypes::teSea) continue;
    TLandUnit* unit = Unit(kSearcher, hex.x, hex.y, Germany);
    struct Outcome {
      bool found;
      std::vector<std::uint32_t> order;
      std::vector<TLinkHex> link;
    };
    const auto run = [&](TFrontierScan scan) {
      SetFrontierScanForTests(scan);
      Outcome o;
      o.found = SearchBasicLinkUSS(*unit, false, nullptr, {-1, -1});
      const THexSearchList& hsl = tables().Search().HSL;
      for (std::int32_t n = 0; n < hsl.Count(); ++n)
        o.order.push_back(const_cast<THexSearchList&>(hsl).GetItem(n)->Hex().Packed());
      if (o.found) o.link = LinkOf(*unit);
      return o;
    };
    const Outcome fast = run(nullptr);
    const Outcome plain = run(&testing::LiteralScan);
    SCOPED_TRACE(i);
    ASSERT_EQ(fast.found, plain.found);
    ASSERT_EQ(fast.order, plain.order);
    ASSERT_EQ(fast.link.size(), plain.link.size());
    for (std::size_t k = 0; k < fast.link.size(); ++k) {
      EXPECT_EQ(fast.link[k].Column, plain.link[k].Column);
      EXPECT_EQ(fast.link[k].Row, plain.link[k].Row);
      EXPECT_EQ(fast.link[k].HexSide, plain.link[k].HexSide);
      EXPECT_EQ(fast.link[k].BasicPathHexCount, plain.link[k].BasicPathHexCount);
    }
    found += fast.found ? 1 : 0;
  }
  // Both outcomes occurred.
  EXPECT_GT(found, 20);
  EXPECT_LT(found, 280);
}

}  // namespace
}  // namespace veltrana
