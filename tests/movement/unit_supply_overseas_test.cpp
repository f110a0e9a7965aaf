// The overseas supply search with hand-filled sea tables: which hexes of the
// failed overland search may depart, which sea areas serve within the
// range, and the connection of three links it builds, the last one shared
// with the far port's connection.

#include <gtest/gtest.h>

#include "countries/major_country.h"
#include "movement/supply_search.h"
#include "game/unit_supply_search.h"
#include "supply_fixture.h"
#include "world/coast.h"

namespace veltrana {
namespace {

using namespace testing::fixture;
using MC = TMajorCountries;

class UnitSupplyOverseasTest : public testing::SupplyWorldTest {
 protected:
  void SetUp() override {
    SupplyWorldTest::SetUp();
    for (std::int32_t c = 20; c <= 40; ++c)
      for (std::int32_t r = 20; r <= 30; ++r) Own(c, r, Germany);
    // The source, far inland, and the land link from a port to it.
    TSupply_Source& source =
        tables().Sources.Create(tables().Paths, "Berlin", 38, 25, -1, major(MC::mcGermany), true);
    sourceIndex = source.MasterIndex;
    major(MC::mcGermany)->PriSupCities.Add(sourceIndex);
    TSupplyConnection& far =
        tables().Connections.Add(TConnectionTypes::ptSecondaryPrimary, sourceIndex, true);
    farConnection = tables().Connections.Count() - 1;
    TSupplyLink& link =
        far.Links.Add(TSupplyLinkTypes::sltRail, {TNodeTypes::nodPort, 5, 5},
                      {TNodeTypes::nodCityPrimary, 38, 25}, TSupplyTypes::sptPrimary, true);
    link.LandLink->push_back({5, 5, 0, 6});
    TSupplyPath path;
    path.Defined = true;
    path.Connection = farConnection;
    seaPath = tables().SeaPaths.Add(std::move(path));
  }
  // The hex touches the Baltic Sea (sea area 1).
  void Coast(std::int32_t Column, std::int32_t Row) {
    TCoastalData data;
    data.Column = static_cast<std::int16_t>(Column);
    data.Row = static_cast<std::int16_t>(Row);
    data.AdjacentTotal = 1;
    data.Adjacent[0] = 1;
    map().SetAdjacentSeaAreaData(Column, Row, data);
  }
  // The Baltic Sea supplied for Germany at Status, its chain ending there.
  void Baltic(std::uint8_t Status) {
    TSeaAreaSupplyEntry& entry =
        major(MC::mcGermany)->SeaAreasImpureSP[1][static_cast<std::size_t>(TPathType::pthBasic)];
    entry.Status = Status;
    entry.SeaAreaLink = static_cast<std::uint8_t>(session().seaAreas->Count());
    entry.Path = seaPath;
  }
  TLandUnit* Leader(std::int32_t Column, std::int32_t Row) {
    return Unit(TUnitType::utLeader, Column, Row, Germany);
  }
  bool Search(TUnit& U) { return FindSupplyPathU(U, false, nullptr, -1, -1); }
  std::int32_t sourceIndex = -1;
  std::int32_t farConnection = -1;
  std::int32_t seaPath = -1;
};

TEST_F(UnitSupplyOverseasTest, ACoastalHexDepartsAsTheStartNodeOnly) {
  Coast(20, 25);
  Baltic(1);
  TLandUnit* onCoast = Leader(20, 25);
  ASSERT_TRUE(Search(*onCoast));
  const TSupplyConnection& conn = *tables().Connections.GetItem(PathOf(*onCoast).Connection);
  EXPECT_TRUE(conn.Goes_Overseas);
  EXPECT_EQ(conn.ConnectionType, TConnectionTypes::ptUnitPrimary);
  EXPECT_EQ(conn.EndSupplySource, sourceIndex);
  ASSERT_EQ(conn.Links.Count(), 3);
  EXPECT_EQ(conn.Links.GetItem(0)->LandLink->size(), 1u);
  const TSupplyLink& sea = *conn.Links.GetItem(1);
  EXPECT_EQ(sea.LinkType, TSupplyLinkTypes::sltOverseas);
  EXPECT_EQ(*sea.SeaLink, (std::vector<std::uint8_t>{1}));
  EXPECT_EQ(sea.StartNode.Column, sea.EndNode.Column);
  // The far port's land link is shared, not copied.
  EXPECT_EQ(conn.Links.GetItem(2), tables().Connections.GetItem(farConnection)->Links.GetItem(0));

  // One hex inland, the coastal hex without a port does not depart...
  TLandUnit* inland = Leader(21, 25);
  EXPECT_FALSE(Search(*inland));
  // ...with a port it does, two hexes on the unit's land link.
  map().SetPort(20, 25, TPortTypes::ptMinor);
  ASSERT_TRUE(Search(*inland));
  const TSupplyConnection& viaPort = *tables().Connections.GetItem(PathOf(*inland).Connection);
  EXPECT_EQ(viaPort.Links.GetItem(0)->LandLink->size(), 2u);
  EXPECT_EQ(viaPort.Links.GetItem(0)->EndNode.NodeType, TNodeTypes::nodPort);
}

TEST_F(UnitSupplyOverseasTest, AnIcedInPortDoesNotDepart) {
  Coast(20, 25);
  map().SetPort(20, 25, TPortTypes::ptMinor);
  map().SetIcedIn(20, 25, true);
  Baltic(1);
  TLandUnit* inland = Leader(21, 25);
  session().weather.fill(TWeatherTypes::wSnow);
  EXPECT_FALSE(Search(*inland));
  session().weather.fill(TWeatherTypes::wFine);
  EXPECT_TRUE(Search(*inland));
}

TEST_F(UnitSupplyOverseasTest, TheSeaAreaCountsTowardTheRange) {
  Coast(20, 25);
  map().SetPort(20, 25, TPortTypes::ptMinor);
  struct Case {
    std::uint8_t status;
    bool found;
  };
  // Three steps to the port, a range of four.
  for (const Case c : {Case{1, true}, Case{2, false}, Case{0, false}, Case{5, false}}) {
    SCOPED_TRACE(static_cast<int>(c.status));
    Baltic(c.status);
    TLandUnit* unit = Leader(23, 25);
    EXPECT_EQ(Search(*unit), c.found);
  }
}

TEST_F(UnitSupplyOverseasTest, TheFirstDepartureHexInListOrderIsTried) {
  // Two ports: the one the overland search listed first serves, though the
  // Baltic's status would let either.
  Coast(20, 25);
  map().SetPort(20, 25, TPortTypes::ptMinor);
  Coast(20, 24);
  map().SetPort(20, 24, TPortTypes::ptMinor);
  Baltic(1);
  TLandUnit* unit = Leader(21, 25);
  ASSERT_TRUE(Search(*unit));
  const TSupplyLink& land =
      *tables().Connections.GetItem(PathOf(*unit).Connection)->Links.GetItem(0);
  const TSearchHex* first = nullptr;
  for (std::int32_t i = 1; i < tables().Search().HSL.Count(); ++i) {
    const TSearchHex* node = tables().Search().HSL.GetItem(i);
    if (node->Exploration != -2 && node->Column == 20 && (node->Row == 24 || node->Row == 25)) {
      first = node;
      break;
    }
  }
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(land.EndNode.Column, first->Column);
  EXPECT_EQ(land.EndNode.Row, first->Row);
}

}  // namespace
}  // namespace veltrana
