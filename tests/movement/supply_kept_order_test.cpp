// The kept supply is chosen once and read two ways: as values (KeptSupplyOf,
// which a restore puts back) and straight from the tables by the saved
// game's writer. Both name the connections in the order the sources' and
// units' paths first name them, and a link two connections share is written
// once, where it is first met.

#include <gtest/gtest.h>

#include <string>

#include "countries/major_country.h"
#include "movement/supply_kept_paths.h"
#include "savegame/saved_game_sections.h"
#include "savegame/saved_game_writer.h"
#include "supply_fixture.h"

namespace veltrana::testing {
namespace supply_kept_order_test {

using MC = TMajorCountries;

class SupplyKeptOrder : public SupplyWorldTest {
 protected:
  std::int32_t Source(std::int32_t Column) {
    TSupply_Source& s =
        tables().Sources.Create(tables().Paths, "S", Column, 30, -1, major(MC::mcGermany), false);
    s.SourceNodeType = TNodeTypes::nodCitySecondary;
    return s.MasterIndex;
  }
  TSupplyPath& Path(std::int32_t Index) { return *tables().Paths.GetItem(Index); }
  void Define(TSupplyPath& Path, std::int32_t Connection) {
    Path.Defined = true;
    Path.Connection = Connection;
  }
  // The supply paths' section as the saved game writes it.
  std::string Section() {
    TSavedGameWriter w;
    TSaveContext context{session(), w};
    SupplySections()[0].Write(context);
    return w.Take();
  }
};

// Connection 0 of the table is named second; it has a land link, a sea link
// and, last, the land link of connection 1, which the first source's pure
// path names first: that link is written in connection 1 and named from
// connection 0 by its kept place (0,0).
TEST_F(SupplyKeptOrder, ConnectionsInTheOrderNamedAndASharedLinkWrittenOnce) {
  const std::int32_t first = Source(30);
  const std::int32_t second = Source(40);
  tables().Sources.GetItem(second)->RailSearchFailed = true;  // kept, with no path
  Source(50);                                                 // not kept

  TSupplyConnection& overseas =
      tables().Connections.Add(TConnectionTypes::ptUnitPrimary, first, true);
  TSupplyConnection& land = tables().Connections.Add(TConnectionTypes::ptUnitPrimary, first, false);
  TSupplyLink& road =
      land.Links.Add(TSupplyLinkTypes::sltBasic, {}, {}, TSupplyTypes::sptPrimary, true);
  road.LandLink->push_back({31, 30, 1, 2});
  road.LandLink->push_back({32, 30, 2, 3});
  TConnections& connections = tables().Connections;
  connections.GetItem(0)->Links.Add(TSupplyLinkTypes::sltBasic, {}, {}, TSupplyTypes::sptPrimary,
                                    true);
  TSupplyLink& sea = connections.GetItem(0)->Links.Add(TSupplyLinkTypes::sltBasic, {}, {},
                                                       TSupplyTypes::sptPrimary, false);
  sea.SeaLink->push_back(7);
  connections.GetItem(0)->Links.AddShared(connections.GetItem(1)->Links.Share(0));
  (void)overseas;

  const TSupply_Source& s = *tables().Sources.GetItem(first);
  Define(Path(s.PurePathIndex), 1);
  Define(Path(s.MixedPathIndex), 0);
  Define(Path(s.CoopPath[1]), 1);
  // A defined path naming no connection of the table is not kept.
  Define(Path(s.CoopPath[2]), 9);

  const TKeptSupply kept = KeptSupplyOf(session());
  ASSERT_EQ(kept.Connections.size(), 2u);
  EXPECT_EQ(kept.Connections[0].Links.size(), 1u);
  EXPECT_EQ(kept.Connections[0].Links[0].Hexes.size(), 2u);
  ASSERT_EQ(kept.Connections[1].Links.size(), 3u);
  EXPECT_EQ(kept.Connections[1].Links[0].SharedFrom, -1);
  EXPECT_EQ(kept.Connections[1].Links[1].SeaAreas, std::vector<std::uint8_t>{7});
  EXPECT_EQ(kept.Connections[1].Links[2].SharedFrom, 0);
  EXPECT_EQ(kept.Connections[1].Links[2].SharedLink, 0);
  ASSERT_EQ(kept.Sources.size(), 2u);
  ASSERT_EQ(kept.Sources[0].Paths.size(), 3u);
  EXPECT_EQ(kept.Sources[0].Paths[0].first, 0);
  EXPECT_EQ(kept.Sources[0].Paths[0].second.Connection, 0);
  EXPECT_EQ(kept.Sources[0].Paths[1].first, 1);
  EXPECT_EQ(kept.Sources[0].Paths[1].second.Connection, 1);
  EXPECT_EQ(kept.Sources[0].Paths[2].first, 3);
  EXPECT_TRUE(kept.Sources[1].Paths.empty());

  // The section says the same: two connections, two sources, no unit; the
  // connection named first with its own road, the other with its two links
  // and the shared one by place.
  const std::string text = Section();
  const std::string expectedStart =
      "2,2,0,SupplyPaths\r\n"
      "0,-1,30,30,-1,-1,30,30,-1,0,-1,-1,1\r\n"
      "-1,-1,0,9,0,0,9,0,0,-1,-1,0,-1,2,31,30,1,2,32,30,2,3\r\n"
      "0,-1,30,30,-1,-1,30,30,-1,-1,-1,-1,3\r\n"
      "-1,-1,0,9,0,0,9,0,0,-1,-1,0,-1,0\r\n"
      "-1,-1,0,9,0,0,9,0,0,-1,-1,0,0,1,7\r\n"
      "0,0\r\n";
  EXPECT_EQ(text.substr(0, expectedStart.size()), expectedStart);
}

}  // namespace supply_kept_order_test
}  // namespace veltrana::testing
