// Supply across the sea on a chain of sea areas: a source on a port supplies
// the port's sea areas and every sea area the country may sail on to, but
// not one it may not trace through nor those no country may use; the
// power's statuses reach its aligned minors; the Black Sea is not the
// Commonwealth's; an iced-in or threatened port gives nothing. And which
// secondary sources reach a primary one across the sea, by the basic range
// left beyond their ports.

#include <gtest/gtest.h>

#include <string>

#include "countries/major_country.h"
#include "movement/sea_area_supply.h"
#include "movement/supply_search.h"
#include "supply_fixture.h"
#include "units/naval_unit.h"
#include "world/coast.h"
#include "world/sea_area.h"

namespace veltrana {
namespace {

using namespace testing::fixture;
using MC = TMajorCountries;

constexpr auto kBasic = static_cast<std::size_t>(TPathType::pthBasic);
constexpr auto kRail = static_cast<std::size_t>(TPathType::pthRail);

class SeaAreaSupplyTest : public testing::SupplyWorldTest {
 protected:
  void SetUp() override {
    SupplyWorldTest::SetUp();
    TSeaAreaTable& seas = *session().seaAreas;
    for (int id = seas.Count(); id <= 10; ++id) {
      auto* area = new TSeaArea(id == kBlack ? "Black Sea" : "Sea " + std::to_string(id));
      area->ID = static_cast<std::uint8_t>(id);
      seas.Add(area);
    }
    for (int id = 0; id < seas.Count(); ++id) seas.GetItem(id)->LegalSeaArea = true;
    // The chain: 0 - 1 - 2 - 3 - 4, 2 - 4 round 3, and 4 - 9 - 10.
    for (const auto& [a, b] : {std::pair{0, 1}, {1, 2}, {2, 3}, {3, 4}, {2, 4}, {4, 9}, {9, 10}})
      seas.GetItem(a)->SetAdjacent(static_cast<std::uint8_t>(b), true, seas);
    for (MC power : {MC::mcUSSR, MC::mcCommonwealth}) War(MC::mcGermany, power);
    for (TCountryID id : {Germany, USSR, Commonwealth, Spain}) tables().SupplyCountries[id] = true;
    major(MC::mcGermany)->SetRelations(Spain, TRelations::crAligned);
  }
  void War(MC A, MC B) {
    major(A)->SetRelations(major(B)->ID, TRelations::crWar);
    major(B)->SetRelations(major(A)->ID, TRelations::crWar);
  }
  // A port of the country on the sea area with a primary source of its own
  // standing on it.
  std::int32_t PortWithSource(TSmallPoint Hex, std::uint8_t Sea, TCountryID Country) {
    Own(Hex.x, Hex.y, Country);
    testing::CoastalPort(session(), Hex, Sea);
    TSubCountry& owner = *country(Country)->AsSubCountry();
    TSupply_Source& s =
        tables().Sources.Create(tables().Paths, "Port", Hex.x, Hex.y, -1, &owner, true);
    owner.PriSupCities.Add(s.MasterIndex);
    return s.MasterIndex;
  }
  // The sea-area steps of a recompute over the basic range from every port.
  void Build() {
    InitSeaAreaSupplyStatus(session());
    IdentifySeaAreasSupply(session(), true, true, true, true);
  }
  std::uint8_t Status(TCountryID Country, std::uint8_t Sea) {
    return country(Country)->AsSubCountry()->SeaAreasPureSP[Sea][kBasic].Status;
  }
  static constexpr int kBlack = 5;
};

TEST_F(SeaAreaSupplyTest, ASourceOnAPortSuppliesTheChainItMaySail) {
  const std::int32_t berlin = PortWithSource({20, 20}, 0, Germany);
  // A Soviet cruiser alone in sea area 3: Germany may not trace through it.
  TSeaArea& third = *session().seaAreas->GetItem(3);
  for (int box = 0; box < 5; ++box) {
    third.SeaBoxes().SetBox(TSides::sdAllied, box, {static_cast<std::int16_t>(50 + box), 50});
    third.SeaBoxes().SetBox(TSides::sdAxis, box, {static_cast<std::int16_t>(50 + box), 51});
    map().SetHexSeaArea(50 + box, 50, 3);
  }
  (new TNavalUnit("Cruiser", USSR, TUnitType::utCruiser, 1940))
      ->MoveInto({TUnitPlacement::upOnMap, 50, 50, TTurn::tJanFeb}, false);
  InitSeaAreaSupplyStatus(session());
  // Spain, aligned with Germany, may not trace through sea area 1 itself.
  minor(Spain)->SeaAreasPureSP[1][kBasic].Status = 5;
  IdentifySeaAreasSupply(session(), true, true, true, true);

  const std::uint8_t expected[] = {1, 1, 1, 5, 1, 0, 0, 0, 0, 6, 6};
  for (std::uint8_t sea = 0; sea <= 10; ++sea) {
    SCOPED_TRACE(::testing::Message() << "sea area " << int{sea});
    EXPECT_EQ(Status(Germany, sea), expected[sea]);
    // The power's own statuses serve its partners' sources too, and its
    // aligned minor, whose 5 they overwrite.
    if (expected[sea] != 1) continue;
    EXPECT_EQ(Status(Spain, sea), 1);
    EXPECT_EQ(major(MC::mcGermany)->SeaAreasImpureSP[sea][kBasic].Status, 1);
  }
  // Each area names the next toward the port, the port's its own.
  const TSeaAreaSupplyEntry& far = major(MC::mcGermany)->SeaAreasPureSP[4][kBasic];
  EXPECT_EQ(far.SeaAreaLink, 2);
  const TSeaAreaSupplyEntry& home = major(MC::mcGermany)->SeaAreasPureSP[0][kBasic];
  EXPECT_EQ(home.SeaAreaLink, session().seaAreas->Count());
  EXPECT_EQ(far.Path, home.Path);
  const TSupplyConnection& leg =
      *tables().Connections.GetItem(tables().SeaPaths.GetItem(home.Path)->Connection);
  EXPECT_EQ(leg.EndSupplySource, berlin);
  EXPECT_EQ(leg.ConnectionType, TConnectionTypes::ptUnitPrimary);
  EXPECT_EQ(leg.Links.GetItem(0)->StartNode.NodeType, TNodeTypes::nodPort);
}

// A coast naming a sea area beyond the tables (a damaged map) is written to
// the trace and passed over; the port's other sea area is still supplied.
TEST_F(SeaAreaSupplyTest, ASeaAreaBeyondTheTablesIsLoggedAndPassedOver) {
  PortWithSource({48, 20}, 6, Germany);
  TCoastalData coast = map().GetAdjacentSeaAreaData(48, 20);
  coast.AdjacentTotal = 2;
  coast.Adjacent[0] = 90;
  coast.Adjacent[1] = 6;
  map().SetAdjacentSeaAreaData(48, 20, coast);
  Build();
  EXPECT_EQ(Status(Germany, 6), 1);
  EXPECT_TRUE(computer.trace().Has("[ValidatePortNode]: no sea area 90"));
}

TEST_F(SeaAreaSupplyTest, ABlackSeaPortIsNeverTheCommonwealths) {
  PortWithSource({30, 20}, kBlack, Commonwealth);
  PortWithSource({34, 20}, 6, Commonwealth);
  Build();
  EXPECT_EQ(Status(Commonwealth, kBlack), 0);
  EXPECT_EQ(Status(Commonwealth, 6), 1);
  PortWithSource({38, 20}, kBlack, Germany);
  Build();
  EXPECT_EQ(Status(Germany, kBlack), 1);
}

TEST_F(SeaAreaSupplyTest, AnIcedInPortYieldsNothing) {
  PortWithSource({40, 20}, 6, Germany);
  map().SetIcedIn(40, 20, true);
  session().weather.fill(TWeatherTypes::wSnow);
  Build();
  EXPECT_EQ(Status(Germany, 6), 0);
  session().weather.fill(TWeatherTypes::wFine);
  Build();
  EXPECT_EQ(Status(Germany, 6), 1);
}

// An enemy zone of control closes a port that holds units but no land
// combat unit of the country's side (a supply unit); an empty port stays
// open.
TEST_F(SeaAreaSupplyTest, AnEnemyZoneOfControlClosesOnlyAPortHoldingUnits) {
  PortWithSource({44, 20}, 7, Germany);
  Own(45, 20, USSR);
  Unit(TUnitType::utInfantry, 45, 20, USSR);
  Build();
  EXPECT_EQ(Status(Germany, 7), 1);
  Unit(TUnitType::utSupply, 44, 20, Germany);
  Build();
  EXPECT_EQ(Status(Germany, 7), 0);
  Unit(TUnitType::utInfantry, 44, 20, Germany);
  Build();
  EXPECT_EQ(Status(Germany, 7), 1);
}

// A German HQ reaching a port by rail, the port's sea area supplied (by
// rail) to a status, and the far port's land leg to Berlin.
class OverseasSourcesTest : public SeaAreaSupplyTest {
 protected:
  void SetUp() override {
    SeaAreaSupplyTest::SetUp();
    Own(60, 20, Germany);
    testing::CoastalPort(session(), {61, 20}, 1);
    Own(61, 20, Germany);
    berlin = PortWithSource({70, 20}, 1, Germany);
  }
  TMajorCountry& germany() { return *major(MC::mcGermany); }
  // The land leg beyond the sea and the sea area's entry at the status.
  const TSupplyLink& FarLeg(std::uint8_t Status) {
    TSupplyConnection& leg =
        tables().Connections.Add(TConnectionTypes::ptSecondaryPrimary, berlin, false);
    leg.Links
        .Add(TSupplyLinkTypes::sltRail, {TNodeTypes::nodPort, 70, 20},
             {TNodeTypes::nodCityPrimary, 70, 20}, TSupplyTypes::sptPrimary, true)
        .LandLink->push_back({70, 20, 0, 6});
    TSupplyPath far;
    far.Connection = tables().Connections.Count() - 1;
    germany().SeaAreasPureSP[1][kRail] = {
        Status, static_cast<std::uint8_t>(session().seaAreas->Count()),
        tables().SeaPaths.Add(std::move(far))};
    return *leg.Links.GetItem(0);
  }
  // The HQ, a candidate of Germany's, and its way to the port, reached at
  // the cost.
  TSupply_Source& HQ() {
    TSupply_Source& hq =
        tables().Sources.Create(tables().Paths, "HQ", 60, 20, 900, &germany(), false);
    hq.SourceNodeType = TNodeTypes::nodHQSecondary;
    germany().SecSupHQsAll.Add(hq.MasterIndex);
    return hq;
  }
  void AddPort(TSupply_Source& HQ, std::uint8_t Cost) {
    TSupplyConnection& toPort =
        tables().Connections.Add(TConnectionTypes::ptSecondaryPrimary, HQ.MasterIndex, true);
    toPort.Links
        .Add(TSupplyLinkTypes::sltRail, {TNodeTypes::nodHQSecondary, 60, 20},
             {TNodeTypes::nodPort, 61, 20}, TSupplyTypes::sptPrimary, true)
        .LandLink->assign({{60, 20, 0, 6}, {61, 20, 0, 3}});
    TSupplyPath port;
    port.Connection = tables().Connections.Count() - 1;
    HQ.ReachablePorts.push_back({0, -1, Cost, tables().SeaPaths.Add(std::move(port)), 1});
  }
  std::int32_t berlin = -1;
};

// The HQ joins Germany's valid sources across the sea when the status and
// the port's cost fit within its basic range (3 in snow).
TEST_F(OverseasSourcesTest, TheBasicRangeLeftBeyondThePortDecides) {
  session().weather.fill(TWeatherTypes::wSnow);
  struct Case {
    std::uint8_t status;
    std::uint8_t cost;
    bool served;
  };
  const Case cases[] = {{2, 1, true}, {2, 2, false}, {1, 2, true}, {5, 0, false}, {6, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "status " << int{c.status} << ", cost " << int{c.cost});
    tables().SeaPaths.Clear();
    germany().SecSupHQsAll.Clear();
    germany().SecSupHQs.Clear();
    const TSupplyLink& leg = FarLeg(c.status);
    TSupply_Source& hq = HQ();
    AddPort(hq, c.cost);

    IdentifyOverseasSupplySources(session());
    EXPECT_EQ(germany().SecSupHQs.Holds(hq.MasterIndex), c.served);
    const TSupplyPath& pure = *tables().Paths.GetItem(hq.PurePathIndex);
    EXPECT_EQ(pure.Defined, c.served);
    if (!c.served) continue;
    // The port's way, carried across the sea to Berlin's land leg.
    const TSupplyConnection& conn = *tables().Connections.GetItem(pure.Connection);
    EXPECT_TRUE(conn.Goes_Overseas);
    EXPECT_EQ(conn.EndSupplySource, berlin);
    ASSERT_EQ(conn.Links.Count(), 3);
    EXPECT_EQ(conn.Links.GetItem(1)->LinkType, TSupplyLinkTypes::sltOverseas);
    EXPECT_EQ(*conn.Links.GetItem(1)->SeaLink, (std::vector<std::uint8_t>{1}));
    EXPECT_EQ(conn.Links.GetItem(2), &leg);
  }
}

// The port's way is carried across the sea once: a later step of the same
// build that finds the port again uses it as it is, where appending the
// sea again would lengthen the path past the range it was found in.
TEST_F(OverseasSourcesTest, APortsWayIsCarriedAcrossTheSeaOnce) {
  FarLeg(1);
  TSupply_Source& hq = HQ();
  AddPort(hq, 0);
  for (int step = 0; step < 3; ++step) {
    germany().SecSupHQs.Clear();
    tables().Paths.GetItem(hq.PurePathIndex)->Defined = false;
    IdentifyOverseasSupplySources(session());
  }
  const TSupplyPath& pure = *tables().Paths.GetItem(hq.PurePathIndex);
  ASSERT_TRUE(pure.Defined);
  EXPECT_EQ(tables().Connections.GetItem(pure.Connection)->Links.Count(), 3);
}

// A reachable port that names no port or no sea path, or whose coast names
// a sea area beyond the tables, is written to the trace and passed over;
// the next port still serves.
TEST_F(OverseasSourcesTest, APortThatCannotBeSearchedIsLoggedAndSkipped) {
  FarLeg(1);
  TSupply_Source& hq = HQ();
  hq.ReachablePorts.push_back({99, -1, 0, 0, 1});
  hq.ReachablePorts.push_back({0, -1, 0, -1, 1});
  AddPort(hq, 0);
  // The HQ's own hex on a coast that names a sea area beyond the tables.
  TCoastalData coast;
  coast.Column = 60;
  coast.Row = 20;
  coast.AdjacentTotal = 1;
  coast.Adjacent[0] = 90;
  map().SetAdjacentSeaAreaData(60, 20, coast);
  hq.ReachablePorts.insert(hq.ReachablePorts.begin(),
                           {-1, 900, 0, hq.ReachablePorts.back().PortPathIndex, 0});
  IdentifyOverseasSupplySources(session());
  EXPECT_TRUE(germany().SecSupHQs.Holds(hq.MasterIndex));
  EXPECT_TRUE(computer.trace().Has("[IdentifyOverseasSupplySources]: no port 99"));
  EXPECT_TRUE(computer.trace().Has("[IdentifyOverseasSupplySources]: no sea path -1"));
  EXPECT_TRUE(computer.trace().Has("[IdentifyOverseasSupplySources]: no sea area 90"));
}

// The sea path table is emptied by every build; the reachable ports that
// name its paths go with it, so that none names another build's path.
TEST_F(OverseasSourcesTest, TheReachablePortsGoWithTheSeaPaths) {
  FarLeg(1);
  TSupply_Source& hq = HQ();
  AddPort(hq, 0);
  InitSeaAreaSupplyStatus(session());
  EXPECT_EQ(tables().SeaPaths.Count(), 0);
  EXPECT_TRUE(hq.ReachablePorts.empty());
}

}  // namespace
}  // namespace veltrana
