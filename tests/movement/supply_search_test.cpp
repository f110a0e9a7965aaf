// The nodes of the supply searches: which neighbours CalcAdjHexes opens,
// closes or records as bad, what a step costs on land and along a railway,
// when a listed node is re-costed, and the connection SaveValidPath makes of
// the path found.

#include <gtest/gtest.h>

#include <array>

#include "countries/major_country.h"
#include "game/options.h"
#include "movement/supply_search.h"
#include "supply_fixture.h"
#include "world/hex_grid.h"

namespace veltrana {
namespace {

using namespace testing::fixture;
using MC = TMajorCountries;
using HS = THexsideTerrainTypes;

// Fixture for one-node expansions. A test shapes the hexes around kStart, starts a search there
// with Begin, expands one node, then reads what CalcAdjHexes left in DestDist, HSCost and the node
// itself. Because the neighbours are German by default, a closed hexside comes from what the test
// itself set up.
class SupplySearchTest : public testing::SupplyWorldTest {
 protected:
  void SetUp() override {
    SupplyWorldTest::SetUp();
    // Nine columns by nine rows with kStart in the centre. The longest path built here ends three
    // steps from kStart, so it stays inside German land.
    for (std::int32_t c = 16; c <= 24; ++c)
      for (std::int32_t r = 16; r <= 24; ++r) Own(c, r, Germany);
  }
  TSupplySearch& search() { return tables().Search(); }
  static TSmallPoint Next(TSmallPoint Hex, THexsideRange h) {
    return TMap::AdjacentHex(Hex.x, Hex.y, h);
  }
  // Germany fills both country arguments, so the tracing power and the owner of the land agree
  // unless a test changes control or relations. BasicP true expands as a basic path, false as a
  // rail path, which changes step costs and whether listed nodes may be re-costed.
  void Expand(std::int32_t Node, bool BasicP) {
    search().CalcAdjHexes(*major(MC::mcGermany), *major(MC::mcGermany), false, Node, BasicP);
  }
  void Side(TSmallPoint Hex, THexsideRange h, HS Kind) {
    map().SetHexsideTerrain(Hex.x, Hex.y, h, Kind, true);
  }
  static constexpr TSmallPoint kStart{20, 20};
};

// Five of the six hexsides are barred, three by their own terrain and two by the hex beyond, so
// hexside 3 is the one way out.
TEST_F(SupplySearchTest, ClosedHexsidesAndBadHexes) {
  Side(kStart, 0, HS::hsCoast);
  Side(kStart, 1, HS::hsLake);
  Side(kStart, 2, HS::hsAlpine);
  map().SetTerrain(Next(kStart, 4).x, Next(kStart, 4).y, TTerrainTypes::teSea);
  map().SetTerrain(Next(kStart, 5).x, Next(kStart, 5).y, TTerrainTypes::teQattaraDepression);
  const std::int32_t start = search().Begin(kStart);
  Expand(start, true);

  const TSearchHex& node = *search().HSL.GetItem(start);
  // -1 means the neighbour is not to be entered; kFarAway means it is open but has no distance
  // yet.
  EXPECT_EQ(search().DestDist, (std::array<std::int32_t, 6>{-1, -1, -1, kFarAway, -1, -1}));
  // The node keeps its own view of the hexsides: -3 is closed, -4 open and still to be followed. A
  // bad hex beyond closes the hexside just as blocking terrain does.
  EXPECT_EQ(node.HSN, (std::array<std::int32_t, 6>{-3, -3, -3, -4, -3, -3}));
  EXPECT_EQ(node.AdjHexes[3], Next(kStart, 3).Packed());
  EXPECT_EQ(node.AdjHexes[0], kNoHexPacked);
  // -1 says the node still has an open hexside; it becomes 0 once nothing is left to explore, as
  // the end of this test shows.
  EXPECT_EQ(node.Exploration, -1);
  EXPECT_EQ(search().HSCost[3], 1);
  // The sea and the depression are listed once, as bad hexes never entered.
  ASSERT_EQ(search().HSL.Count(), 3);
  // Index 0 is the start node, so the two bad hexes follow it at 1 and 2.
  for (std::int32_t i : {1, 2}) {
    const TSearchHex& bad = *search().HSL.GetItem(i);
    EXPECT_EQ(bad.Exploration, -2);
    EXPECT_EQ(bad.DistStart, kFarAway);
    EXPECT_EQ(bad.FromHexside, -1);
  }
  // Expanding the same node again must find the bad hexes already listed; otherwise the count
  // would grow from 3 to 5.
  Expand(start, true);
  EXPECT_EQ(search().HSL.Count(), 3);

  // With the last hexside closed nothing is left to explore.
  Side(kStart, 3, HS::hsAlpine);
  // Begin drops the earlier nodes, so the new start is at index 0, while the terrain set on the
  // map stays.
  Expand(search().Begin(kStart), true);
  EXPECT_EQ(search().HSL.GetItem(0)->Exploration, 0);
}

TEST_F(SupplySearchTest, ALakeCanBeCrossedOnlyWhenFrozen) {
  const TSmallPoint lake = Next(kStart, 3);
  map().SetTerrain(lake.x, lake.y, TTerrainTypes::teLake);
  // With the other five hexsides closed, the start's Exploration depends on the lake alone.
  for (THexsideRange h : {0, 1, 2, 4, 5}) Side(kStart, h, HS::hsAlpine);
  struct Case {
    TWeatherTypes weather;
    bool open;
  };
  for (const Case& c : {Case{TWeatherTypes::wFine, false}, Case{TWeatherTypes::wRain, false},
                        Case{TWeatherTypes::wSnow, true}, Case{TWeatherTypes::wBlizzard, true}}) {
    SCOPED_TRACE(static_cast<int>(c.weather));
    // Every weather entry gets the same value, so the result does not depend on which one applies
    // to the lake.
    session().weather.fill(c.weather);
    Expand(search().Begin(kStart), true);
    EXPECT_EQ(search().DestDist[3], c.open ? kFarAway : -1);
    EXPECT_EQ(search().HSL.GetItem(0)->Exploration, c.open ? -1 : 0);
  }
}

TEST_F(SupplySearchTest, StraitsAreCrossedUnlessTheSeaBesideIsClosed) {
  for (THexsideRange h : {0, 1, 2, 4, 5}) Side(kStart, h, HS::hsAlpine);
  // A coast by itself closes a hexside, as the first test shows, so an open result here is due to
  // the straits added next.
  Side(kStart, 3, HS::hsCoast);
  Side(kStart, 3, HS::hsStraits);
  ASSERT_TRUE(InSet(map().GetHexsideTerrainSet(kStart.x, kStart.y, 3), HS::hsStraits));
  for (bool limited : {false, true}) {
    SCOPED_TRACE(limited);
    SetOption(TOptionalRule::LimitedSupplyAcrossStraits, limited);
    Expand(search().Begin(kStart), true);
    // Limited, the trace needs an open sea area beside either hex; there is
    // none here.
    EXPECT_EQ(search().DestDist[3], limited ? -1 : kFarAway);
  }
  // Without convoys in it a sea area carries no supply under limited
  // overseas supply; otherwise an empty one does.
  SetOption(TOptionalRule::LimitedOverseasSupply, false);
  EXPECT_TRUE(major(MC::mcGermany)->CanTraceThroughSeaArea(1));
  SetOption(TOptionalRule::LimitedOverseasSupply, true);
  EXPECT_FALSE(major(MC::mcGermany)->CanTraceThroughSeaArea(1));
}

TEST_F(SupplySearchTest, EnemiesMakeBadHexes) {
  for (THexsideRange h : {0, 1, 2, 4, 5}) Side(kStart, h, HS::hsAlpine);
  const TSmallPoint east = Next(kStart, 3);
  // A Soviet-held hex, then a German hex with a Soviet army in it.
  map().SetHexControlID(east.x, east.y, USSR);
  // The Soviet-held hex is not entered but is still listed as a bad hex, which with the start
  // makes two nodes.
  Expand(search().Begin(kStart), true);
  EXPECT_EQ(search().DestDist[3], -1);
  EXPECT_EQ(search().HSL.Count(), 2);

  // Control goes back to Germany first, so the army is the sole reason left for closing the
  // hexside.
  map().SetHexControlID(east.x, east.y, Germany);
  Unit(TUnitType::utInfantry, east.x, east.y, USSR);
  Expand(search().Begin(kStart), true);
  EXPECT_EQ(search().DestDist[3], -1);
  EXPECT_EQ(search().HSL.GetItem(0)->HSN[3], kHSNClosed);
}

// Each neighbour is judged by its own controller, also where the next one
// differs and the one after is the first again; a zone of control bars only
// while the tracer is at war.
TEST_F(SupplySearchTest, EachNeighbourIsJudgedByItsOwnController) {
  // Hexsides 0 and 2 lead to Spanish hexes with a German one between them. A controller's verdict
  // carried over from one neighbour to the next would give hexside 1 or 2 the wrong answer.
  for (THexsideRange h : {0, 2}) {
    const TSmallPoint neutral = Next(kStart, h);
    Own(neutral.x, neutral.y, Spain);
  }
  const TSmallPoint east = Next(kStart, 4);
  // The army stands two hexes out along hexside 4, so it is next to that neighbour but not to
  // kStart or its other neighbours. Hexside 4 is thus the one whose result changes between war and
  // peace.
  Unit(TUnitType::utInfantry, Next(east, 4).x, Next(east, 4).y, USSR);
  struct Case {
    bool atWar;
    std::array<std::int32_t, 6> destDist;
  };
  constexpr std::int32_t kOpen = kFarAway;
  for (const Case& c : {Case{true, {-1, kOpen, -1, kOpen, -1, kOpen}},
                        Case{false, {-1, kOpen, -1, kOpen, kOpen, kOpen}}}) {
    SCOPED_TRACE(c.atWar ? "at war" : "at peace");
    const TRelations relation = c.atWar ? TRelations::crWar : TRelations::crNeutral;
    // The relation is set from both sides, so the two countries agree whichever one is asked.
    major(MC::mcGermany)->SetRelations(USSR, relation);
    major(MC::mcUSSR)->SetRelations(Germany, relation);
    Expand(search().Begin(kStart), true);
    for (std::size_t h = 0; h < 6; ++h) EXPECT_EQ(search().DestDist[h], c.destDist[h]) << h;
  }
}

TEST_F(SupplySearchTest, RailAndRoadStepsAreFreeOnlyInARailPath) {
  const TSmallPoint east = Next(kStart, 3);
  const TSmallPoint west = Next(kStart, 0);
  Side(kStart, 3, HS::hsRail);
  map().SetTerrain(west.x, west.y, TTerrainTypes::teDesert);
  const std::int32_t start = search().Begin(kStart);
  Expand(start, false);
  // In a rail path the railway step costs 0, the desert step 2 and the ordinary step 1.
  EXPECT_EQ(search().HSCost[3], 0);
  EXPECT_EQ(search().HSCost[0], 2);
  EXPECT_EQ(search().HSCost[1], 1);
  EXPECT_TRUE(search().HSL.GetItem(start)->UnexploredRailHexside);
  EXPECT_TRUE(search().HSL.GetItem(start)->RailHexside[3]);
  EXPECT_FALSE(search().HSL.GetItem(start)->RailHexside[0]);

  Expand(search().Begin(kStart), true);
  // A basic path pays the ordinary 1 across the same railway. The hexside is still recorded as
  // rail, but it no longer counts as a rail hexside waiting to be explored.
  EXPECT_EQ(search().HSCost[3], 1);
  EXPECT_FALSE(search().HSL.GetItem(0)->UnexploredRailHexside);
  EXPECT_TRUE(search().HSL.GetItem(0)->RailHexside[3]);

  // A node reached across the railway costs nothing more than its parent.
  const TSearchHex node(map(), east.x, east.y, 3, start, 4, false);
  // The parent's distance of 4 plus 1 for the ordinary hex gives 5; with the last argument true
  // the step is free and the distance stays 4.
  EXPECT_EQ(node.DistStart, 5);
  EXPECT_EQ(TSearchHex(map(), east.x, east.y, 3, start, 4, true).DistStart, 4);
  // Crossing hexside 3 means entering through the opposite one, (3 + 3) % 6 = 0, and that hexside
  // links back to the parent.
  EXPECT_EQ(node.FromHexside, 0);
  EXPECT_EQ(node.HSN[0], start);
}

// A listed node is re-costed in a rail path only when the new way is strictly
// cheaper; it is then reopened with its parent changed. A basic path never
// re-costs.
TEST_F(SupplySearchTest, AListedNodeIsReCostedOnlyWhenStrictlyCheaper) {
  const TSmallPoint east = Next(kStart, 3);
  const TSmallPoint southEast = Next(kStart, 4);
  const THexsideRange toEast = ConnectingHexsideRange(southEast, east);
  Side(southEast, toEast, HS::hsRail);
  struct Case {
    const char* name;
    std::int32_t eastCost;
    bool basic;
    bool relinked;
  };
  // The south-east node lies at distance 1 and the railway adds 0, so the new way costs 1: better
  // than 3, no better than 1. In the basic case the step costs 1, and even that total of 2 against
  // 3 changes nothing.
  for (const Case& c : {Case{"dearer", 3, false, true}, Case{"equal", 1, false, false},
                        Case{"basic path", 3, true, false}}) {
    SCOPED_TRACE(c.name);
    const std::int32_t start = search().Begin(kStart);
    const std::int32_t e = search().HSL.Add(TSearchHex(map(), east.x, east.y, 3, start, 0, false));
    search().HSL.GetItem(e)->DistStart = c.eastCost;
    // The node is made to look fully explored, so a later -1 proves that it was reopened.
    search().HSL.GetItem(e)->Exploration = 0;
    // Two different marks are planted: re-costing must turn out-of-range back to open, since a
    // cheaper distance may bring that neighbour within reach, but must leave a closed hexside
    // closed.
    search().HSL.GetItem(e)->HSN[2] = kHSNOutOfRange;
    search().HSL.GetItem(e)->HSN[1] = kHSNClosed;
    const std::int32_t se =
        search().HSL.Add(TSearchHex(map(), southEast.x, southEast.y, 4, start, 0, false));
    Expand(se, c.basic);
    const TSearchHex& node = *search().HSL.GetItem(e);
    if (c.relinked) {
      EXPECT_EQ(node.DistStart, 1);
      EXPECT_EQ(node.Parent(), se);
      EXPECT_EQ(node.FromHexside, (toEast + 3) % 6);
      EXPECT_EQ(node.Exploration, -1);
      EXPECT_TRUE(node.UnexploredRailHexside);
      // Hexside 0 used to link to the start as parent; with the new parent it is an open hexside
      // again.
      EXPECT_EQ(node.HSN[0], kHSNOpen);
      EXPECT_EQ(node.HSN[2], kHSNOpen);
      EXPECT_EQ(node.HSN[1], kHSNClosed);
      EXPECT_EQ(search().DestDist[toEast], kFarAway);
    } else {
      EXPECT_EQ(node.DistStart, c.eastCost);
      EXPECT_EQ(node.Parent(), start);
      EXPECT_EQ(search().DestDist[toEast], -1);
      // When the old way stands, the expanding node links to the listed one instead of leaving the
      // hexside open, so the step is not offered again.
      EXPECT_EQ(search().HSL.GetItem(se)->HSN[toEast], e);
    }
  }
}

TEST_F(SupplySearchTest, SaveValidPathMakesAConnectionOfThePathFound) {
  const std::int32_t start = search().Begin(kStart);
  const TSupplyNode unit{TNodeTypes::nodUnit, kStart.x, kStart.y};
  // The path ends in the hex where it starts, so it holds a single hex. Its HexSide is 6, outside
  // the range 0 to 5, because no hexside was crossed.
  const std::int32_t here =
      search().SaveValidPath(TSupplyLinkTypes::sltBasic, unit, false,
                             TConnectionTypes::ptUnitPrimary, start, 0, true, -1, 4, unit);
  ASSERT_EQ(here, tables().Connections.Count() - 1);
  const TSupplyConnection& inHex = *tables().Connections.GetItem(here);
  EXPECT_EQ(inHex.EndSupplySource, 4);
  ASSERT_EQ(inHex.Links.Count(), 1);
  const TSupplyLink& one = *inHex.Links.GetItem(0);
  ASSERT_TRUE(one.LandLink.has_value());
  ASSERT_EQ(one.LandLink->size(), 1u);
  EXPECT_EQ((*one.LandLink)[0].HexSide, 6);
  EXPECT_EQ((*one.LandLink)[0].Column, kStart.x);
  EXPECT_EQ(one.EndNode.Column, kStart.x);

  // Start, east, east again, and one step further south-east to the source.
  const TSmallPoint a = Next(kStart, 3);
  const TSmallPoint b = Next(a, 3);
  const TSmallPoint source = Next(b, 4);
  map().SetTerrain(b.x, b.y, TTerrainTypes::teDesert);
  const std::int32_t ia = search().HSL.Add(TSearchHex(map(), a.x, a.y, 3, start, 0, false));
  const std::int32_t ib = search().HSL.Add(TSearchHex(map(), b.x, b.y, 3, ia, 1, false));
  // The source hex is not a listed node. The path is followed from b through its parents to the
  // start, put in travel order, and the last step across hexside 4 is added.
  const std::int32_t made = search().SaveValidPath(
      TSupplyLinkTypes::sltBasic, unit, false, TConnectionTypes::ptUnitSecondary, ib, 4, true, 7, 4,
      {TNodeTypes::nodCitySecondary, source.x, source.y});
  const TSupplyConnection& path = *tables().Connections.GetItem(made);
  // The first call passed -1 and 4 and ended at source 4; here 7 stands in place of the -1 and is
  // the one kept.
  EXPECT_EQ(path.EndSupplySource, 7);
  EXPECT_EQ(path.ConnectionType, TConnectionTypes::ptUnitSecondary);
  const TSupplyLink& link = *path.Links.GetItem(0);
  EXPECT_EQ(link.OSSupplySource, TSupplyTypes::sptSecondary);
  ASSERT_EQ(link.LandLink->size(), 4u);
  const std::array<TSmallPoint, 4> hexes{kStart, a, b, source};
  const std::array<int, 4> sides{6, 3, 3, 4};
  // Running cost from the start: 1 for a, 2 more for the desert at b makes 3, and 1 for the source
  // makes 4.
  const std::array<int, 4> counts{0, 1, 3, 4};
  for (std::size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const TLinkHex& hex = (*link.LandLink)[i];
    EXPECT_EQ(hex.Column, hexes[i].x);
    EXPECT_EQ(hex.Row, hexes[i].y);
    EXPECT_EQ(hex.HexSide, sides[i]);
    EXPECT_EQ(hex.BasicPathHexCount, counts[i]);
  }
}

TEST_F(SupplySearchTest, TheListFindsTheFirstNodeOfAHexUntilTheNextSearch) {
  const std::int32_t start = search().Begin(kStart);
  const TSmallPoint east = Next(kStart, 3);
  // The 9 is a value no lookup here returns, so the -1 below shows that a miss overwrites the
  // index.
  std::int32_t index = 9;
  EXPECT_FALSE(search().HSL.HexInList(east, index));
  EXPECT_EQ(index, -1);
  const std::int32_t first =
      search().HSL.Add(TSearchHex(map(), east.x, east.y, 3, start, 0, false));
  // A second node for the same hex, which the lookup must not return in place of the first.
  search().HSL.Add(TSearchHex(map(), east.x, east.y, -2, start, kFarAway, false));
  EXPECT_TRUE(search().HSL.HexInList(east, index));
  EXPECT_EQ(index, first);
  EXPECT_TRUE(search().HSL.HexInList(kStart, index));
  EXPECT_EQ(index, start);
  // A search begun elsewhere must forget the hexes of the last one, or stale indexes would point
  // into the new list.
  search().Begin({30, 30});
  EXPECT_FALSE(search().HSL.HexInList(east, index));
  // A column off the map is answered as not listed.
  EXPECT_FALSE(search().HSL.HexInList({-1, 5}, index));
}

}  // namespace
}  // namespace veltrana
