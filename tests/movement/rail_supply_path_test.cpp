// The railway search of a secondary source: along a railway it uses no
// basic-path hexes, off it at most the basic range; a source across a rail
// hexside is reached without entering its hex; a kept path that still holds
// is not searched again, except while a game is restored. And what the list
// a search leaves tells: the ports it reached, and the aligned capitals on
// the railway, which take over the searching source's ports.

#include <gtest/gtest.h>

#include <vector>

#include "countries/major_country.h"
#include "movement/rail_supply_path.h"
#include "movement/supply_kept_paths.h"
#include "movement/supply_search.h"
#include "supply_fixture.h"
#include "world/coast.h"
#include "world/site.h"

namespace veltrana {
namespace {

using namespace testing::fixture;
using MC = TMajorCountries;

class RailSupplyPathTest : public testing::SupplyWorldTest {
 protected:
  void SetUp() override {
    SupplyWorldTest::SetUp();
    search().RailSearchRange = 400;
    UseRow(30);
  }
  // A fresh strip of German land in the row, and a secondary source at its
  // column 30: the cases of one test each take a row of their own.
  void UseRow(std::int16_t Row) {
    kRow = Row;
    kStart = {30, Row};
    for (std::int32_t c = 20; c <= 70; ++c) Own(c, kRow, Germany);
    secondary = Secondary(kStart.x);
  }
  TSupplySearch& search() { return tables().Search(); }
  TMajorCountry& germany() { return *major(MC::mcGermany); }
  static TSmallPoint East(TSmallPoint Hex, int Steps = 1) {
    for (int i = 0; i < Steps; ++i) Hex = TMap::AdjacentHex(Hex.x, Hex.y, 3);
    return Hex;
  }
  // A railway from the hex eastwards over Steps hexsides.
  void RailEast(TSmallPoint From, int Steps) {
    for (int i = 0; i < Steps; ++i, From = East(From))
      map().SetHexsideTerrain(From.x, From.y, 3, THexsideTerrainTypes::hsRail, true);
  }
  std::int32_t Secondary(std::int32_t Column, std::int32_t UnitID = -1) {
    TSupply_Source& s =
        tables().Sources.Create(tables().Paths, "S", Column, kRow, UnitID, &germany(), false);
    s.SourceNodeType = UnitID < 0 ? TNodeTypes::nodCitySecondary : TNodeTypes::nodHQSecondary;
    return s.MasterIndex;
  }
  std::int32_t Primary(std::int32_t Column) {
    TSupply_Source& p =
        tables().Sources.Create(tables().Paths, "P", Column, kRow, -1, &germany(), true);
    germany().PriSupCities.Add(p.MasterIndex);
    return p.MasterIndex;
  }
  TSupplyNode StartNode(std::int32_t SS) {
    const TSupply_Source& s = *tables().Sources.GetItem(SS);
    return {s.SourceNodeType, s.Column, s.Row};
  }
  struct TOutcome {
    bool found = false;
    bool kept = false;
    std::int32_t connection = -1;
  };
  TOutcome Search(std::int32_t SS) {
    TOutcome o;
    o.found = FindRailwaySupplyPath(session(), germany(), StartNode(SS), SS, o.kept, o.connection);
    return o;
  }
  // A railway of five hexsides east from the source to a primary, searched
  // once.
  TOutcome SearchAlongRail() {
    RailEast(kStart, 5);
    Primary(East(kStart, 5).x);
    return Search(secondary);
  }
  TSupplyPath& PurePath() {
    return *tables().Paths.GetItem(tables().Sources.GetItem(secondary)->PurePathIndex);
  }
  const std::vector<TLinkHex>& LinkOf(std::int32_t Connection) {
    return *tables().Connections.GetItem(Connection)->Links.GetItem(0)->LandLink;
  }
  std::int16_t kRow = 30;
  TSmallPoint kStart{30, 30};
  std::int32_t secondary = -1;
};

TEST_F(RailSupplyPathTest, APrimaryInTheSourcesHexConnectsWithAOneHexRailLink) {
  const std::int32_t berlin = Primary(kStart.x);
  const TOutcome o = Search(secondary);
  ASSERT_TRUE(o.found);
  EXPECT_FALSE(o.kept);
  const TSupplyConnection& conn = *tables().Connections.GetItem(o.connection);
  EXPECT_EQ(conn.ConnectionType, TConnectionTypes::ptSecondaryPrimary);
  EXPECT_EQ(conn.EndSupplySource, berlin);
  EXPECT_EQ(conn.Links.GetItem(0)->LinkType, TSupplyLinkTypes::sltRail);
  const std::vector<TLinkHex>& link = LinkOf(o.connection);
  ASSERT_EQ(link.size(), 1u);
  EXPECT_EQ(link[0].Column, kStart.x);
  EXPECT_EQ(link[0].HexSide, 6);
}

TEST_F(RailSupplyPathTest, ARailwayOfAnyLengthUsesNoBasicHexes) {
  RailEast(kStart, 30);
  Primary(East(kStart, 30).x);
  const TOutcome o = Search(secondary);
  ASSERT_TRUE(o.found);
  const std::vector<TLinkHex>& link = LinkOf(o.connection);
  ASSERT_EQ(link.size(), 31u);
  for (const TLinkHex& h : link) EXPECT_EQ(h.BasicPathHexCount, 0);
  EXPECT_EQ(link.back().Column, East(kStart, 30).x);
}

// Off the railway a path may use the basic range (4 in fine weather) and
// no more; desert counts twice.
TEST_F(RailSupplyPathTest, LeavingTheRailwayCountsTheBasicRange) {
  struct Case {
    const char* name;
    int offRail;
    bool desert;
    bool found;
  };
  const Case cases[] = {{"four clear hexes", 4, false, true},
                        {"five clear hexes", 5, false, false},
                        {"two hexes of desert", 2, true, true},
                        {"three hexes of desert", 3, true, false}};
  std::int16_t row = 40;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UseRow(row += 4);
    RailEast(kStart, 10);
    for (int i = 1; i <= c.offRail; ++i)
      if (c.desert) map().SetTerrain(East(kStart, 10 + i).x, kRow, TTerrainTypes::teDesert);
    Primary(East(kStart, 10 + c.offRail).x);
    const TOutcome o = Search(secondary);
    EXPECT_EQ(o.found, c.found);
    if (!o.found) continue;
    const std::vector<TLinkHex>& link = LinkOf(o.connection);
    EXPECT_EQ(link.back().BasicPathHexCount, c.desert ? 2 * c.offRail : c.offRail);
    EXPECT_EQ(link[10].BasicPathHexCount, 0);
  }
}

// The search reaches no hex farther from the source than its rail range,
// however the railway runs: the Commonwealth's range in Iraq and Persia.
TEST_F(RailSupplyPathTest, TheRailRangeBoundsTheSearch) {
  RailEast(kStart, 30);
  Primary(East(kStart, 25).x);
  search().RailSearchRange = 20;
  EXPECT_FALSE(Search(secondary).found);
  for (std::int32_t i = 0; i < search().HSL.Count(); ++i)
    EXPECT_LE(search().HSL.GetItem(i)->Column, East(kStart, 21).x);
  search().RailSearchRange = 40;
  EXPECT_TRUE(Search(secondary).found);
}

// A primary source next door across a rail hexside is reached from the start
// node; across a clear hexside the search first steps into its hex.
TEST_F(RailSupplyPathTest, ARailHexsideReachesTheNeighboursSourceWithoutEnteringIt) {
  for (const bool rail : {true, false}) {
    SCOPED_TRACE(rail ? "rail" : "clear");
    UseRow(rail ? 40 : 44);
    if (rail) RailEast(kStart, 1);
    Primary(East(kStart).x);
    const TOutcome o = Search(secondary);
    ASSERT_TRUE(o.found);
    const std::vector<TLinkHex>& link = LinkOf(o.connection);
    ASSERT_EQ(link.size(), 2u);
    EXPECT_EQ(link[1].Column, East(kStart).x);
    // Across the railway the step into the source's hex is free: the path
    // uses no basic hex.
    EXPECT_EQ(link[1].BasicPathHexCount, rail ? 0 : 1);
  }
}

TEST_F(RailSupplyPathTest, AValidPathIsKeptAlsoWhileRestoring) {
  const TOutcome first = SearchAlongRail();
  ASSERT_TRUE(first.found);
  TSupplyPath& pure = PurePath();
  pure.Defined = true;
  pure.Connection = first.connection;
  const std::int32_t connections = tables().Connections.Count();
  const TOutcome kept = Search(secondary);
  EXPECT_TRUE(kept.found);
  EXPECT_TRUE(kept.kept);
  EXPECT_EQ(tables().Connections.Count(), connections);

  // A restore keeps what its file kept, checked alike.
  session().control.RestoringGame = true;
  const TOutcome restored = Search(secondary);
  session().control.RestoringGame = false;
  EXPECT_TRUE(restored.found);
  EXPECT_TRUE(restored.kept);
  EXPECT_EQ(tables().Connections.Count(), connections);

  // A path that no longer holds is undefined and searched again.
  Own(East(kStart, 3).x, kRow, USSR);
  germany().SetRelations(major(MC::mcUSSR)->ID, TRelations::crWar);
  major(MC::mcUSSR)->SetRelations(germany().ID, TRelations::crWar);
  pure.Connection = first.connection;
  EXPECT_FALSE(Search(secondary).found);
  EXPECT_FALSE(pure.Defined);
}

// Only a defined path that a railway search found is kept: an undefined one,
// or one a source holds after its search failed (the paths saved from the
// failed search's list), makes the next search run, as the first build's did.
TEST_F(RailSupplyPathTest, OnlyADefinedPathFoundByRailIsKept) {
  const TOutcome first = SearchAlongRail();
  ASSERT_TRUE(first.found);
  TSupplyPath& pure = PurePath();
  pure.Defined = false;
  pure.Connection = first.connection;
  const TOutcome undefined = Search(secondary);
  EXPECT_TRUE(undefined.found);
  EXPECT_FALSE(undefined.kept);

  // The search fails while an enemy holds the railway; a path then defined
  // for the source is not kept once the way is open again.
  const TSmallPoint cut = East(kStart, 3);
  Own(cut.x, kRow, USSR);
  germany().SetRelations(major(MC::mcUSSR)->ID, TRelations::crWar);
  major(MC::mcUSSR)->SetRelations(germany().ID, TRelations::crWar);
  ASSERT_FALSE(Search(secondary).found);
  Own(cut.x, kRow, Germany);
  pure.Defined = true;
  pure.Connection = first.connection;
  const TOutcome afterFailure = Search(secondary);
  EXPECT_TRUE(afterFailure.found);
  EXPECT_FALSE(afterFailure.kept);
  // Found by rail again, its path is kept by the search after.
  pure.Defined = true;
  pure.Connection = afterFailure.connection;
  EXPECT_TRUE(Search(secondary).kept);
}

// The major power keeps no path of the aligned kind (an aligned capital's):
// its railway is searched again in each build. A restored game's file kept
// the one the build before the save had just found, and the restore's
// recompute takes it as that build left it, once.
TEST_F(RailSupplyPathTest, AnAlignedKindPathTheFileKeptHoldsForTheRestoresRecompute) {
  const TOutcome first = SearchAlongRail();
  ASSERT_TRUE(first.found);
  TSupplyPath& pure = PurePath();
  pure.SPType = TSupplyPathTypes::sptAligned;
  pure.Defined = true;
  pure.Connection = first.connection;
  const TOutcome inPlay = Search(secondary);
  EXPECT_TRUE(inPlay.found);
  EXPECT_FALSE(inPlay.kept);

  pure.Defined = true;
  pure.Connection = inPlay.connection;
  const TKeptSupply kept = KeptSupplyOf(session());
  pure.Defined = false;
  RestoreKeptSupply(session(), kept);
  ASSERT_TRUE(pure.Defined);
  const std::int32_t connections = tables().Connections.Count();
  session().control.RestoringGame = true;
  const TOutcome restored = Search(secondary);
  session().control.RestoringGame = false;
  EXPECT_TRUE(restored.found);
  EXPECT_TRUE(restored.kept);
  EXPECT_TRUE(pure.Defined);
  EXPECT_EQ(tables().Connections.Count(), connections);

  ForgetKeptFromFile(session());
  const TOutcome after = Search(secondary);
  EXPECT_TRUE(after.found);
  EXPECT_FALSE(after.kept);
}

class RailSearchResultsTest : public RailSupplyPathTest {
 protected:
  void SetUp() override {
    RailSupplyPathTest::SetUp();
    // A primary source no search from the start reaches: the searches run
    // and fail.
    Primary(69);
  }
  // The hex touches the sea area: a coastal hex.
  void Coast(TSmallPoint Hex) {
    TCoastalData data;
    data.Column = Hex.x;
    data.Row = Hex.y;
    data.AdjacentTotal = 1;
    data.Adjacent[0] = 1;
    map().SetAdjacentSeaAreaData(Hex.x, Hex.y, data);
  }
  std::int32_t AlignedCapital(TSmallPoint Hex) {
    City(Hex.x, Hex.y, "Capital");
    TSupply_Source& c = tables().Sources.Create(tables().Paths, "Capital", Hex.x, Hex.y, -1,
                                                minor(Spain)->AsSubCountry(), false);
    germany().SecSupCitiesAlignAll.Add(c.MasterIndex);
    return c.MasterIndex;
  }
  // A search from an HQ at the start along 6 rail hexsides to no primary
  // source, a port two hexes out, then what it left read.
  void SearchAndRecord(std::int32_t SS) {
    RailEast(kStart, 6);
    Search(SS);
    RecordRailSearchResults(session(), tables().Sources.GetItem(SS), germany(), StartNode(SS), true,
                            false);
  }
  TSupply_Source& S(std::int32_t SS) { return *tables().Sources.GetItem(SS); }
};

TEST_F(RailSearchResultsTest, TheHQsCoastAndThePortsReachedByRailBecomeItsPorts) {
  const std::int32_t hq = Secondary(kStart.x, 900);
  Coast(kStart);
  testing::CoastalPort(session(), East(kStart, 2), 1);
  SearchAndRecord(hq);
  const std::vector<TReachablePort>& ports = S(hq).ReachablePorts;
  ASSERT_EQ(ports.size(), 2u);
  EXPECT_EQ(ports[0].Port_Index, -1);
  EXPECT_EQ(ports[0].HQID, 900);
  EXPECT_EQ(ports[0].HSL_Index, 0);
  EXPECT_EQ(ports[1].Port_Index, 0);
  EXPECT_EQ(ports[1].HQID, -1);
  EXPECT_EQ(ports[1].BPCost, 0);
  for (const TReachablePort& port : ports) {
    const TSupplyPath& path = *tables().SeaPaths.GetItem(port.PortPathIndex);
    const TSupplyConnection& conn = *tables().Connections.GetItem(path.Connection);
    EXPECT_TRUE(conn.Goes_Overseas);
    EXPECT_EQ(conn.EndSupplySource, hq);
  }
  // The way to the port: along the railway, the port its end.
  const std::vector<TLinkHex>& toPort =
      LinkOf(tables().SeaPaths.GetItem(ports[1].PortPathIndex)->Connection);
  ASSERT_EQ(toPort.size(), 3u);
  EXPECT_EQ(toPort.back().Column, East(kStart, 2).x);
  // Reached by rail: flagged for Germany's sea searches.
  ASSERT_FALSE(tables().MajorPortFlags[static_cast<std::size_t>(MC::mcGermany)].empty());
  EXPECT_TRUE(tables().MajorPortFlags[static_cast<std::size_t>(MC::mcGermany)][0]);
}

TEST_F(RailSearchResultsTest, TheAlignedCapitalsOnTheRailwayTakeOverThePorts) {
  const std::int32_t source = Secondary(kStart.x);
  testing::CoastalPort(session(), East(kStart, 4), 1);
  const std::int32_t first = AlignedCapital(East(kStart, 1));
  const std::int32_t second = AlignedCapital(East(kStart, 2));
  SearchAndRecord(source);
  for (std::int32_t capital : {first, second}) {
    EXPECT_TRUE(S(capital).FailedRailLand);
    ASSERT_EQ(S(capital).ReachablePorts.size(), 1u);
    const TReachablePort& port = S(capital).ReachablePorts[0];
    EXPECT_EQ(port.Port_Index, 0);
    const TSupplyPath& path = *tables().SeaPaths.GetItem(port.PortPathIndex);
    // The capital's way to the port: from its own hex along the railway.
    const std::vector<TLinkHex>& link = LinkOf(path.Connection);
    EXPECT_EQ(link.front().Column, S(capital).Column);
    EXPECT_EQ(link.back().Column, East(kStart, 4).x);
  }
}

// Two early ends, as the game has them: a capital already failed ends the
// reading (the capitals after it keep what they had), and so does a city
// nobody holds met by a power with partners' cities.
TEST_F(RailSearchResultsTest, TheReadingEndsEarly) {
  const std::int32_t source = Secondary(kStart.x);
  const std::int32_t first = AlignedCapital(East(kStart, 1));
  const std::int32_t second = AlignedCapital(East(kStart, 2));
  S(first).FailedRailLand = true;
  SearchAndRecord(source);
  EXPECT_FALSE(S(second).FailedRailLand);

  // Another railway: a city nobody holds on it, then a port.
  UseRow(40);
  const std::int32_t other = secondary;
  testing::CoastalPort(session(), East(kStart, 4), 1);
  germany().PriSupCoCoCities.Add(Primary(69));
  const TSmallPoint free = East(kStart, 1);
  map().SetHexControlID(free.x, free.y, kNoCountryID);
  City(free.x, free.y, "Nobody's");
  SearchAndRecord(other);
  EXPECT_TRUE(S(other).ReachablePorts.empty());
  EXPECT_TRUE(tables().MajorPortFlags[static_cast<std::size_t>(MC::mcGermany)].empty());
}

}  // namespace
}  // namespace veltrana
