/*
 * Checks how a route, a list of hexes in travel order, finds where it leaves land and where it
 * comes ashore, which sea areas it crosses, and how it is copied. Build turns a pattern such as
 * "LLSSLL" into a route, and RowOneIsSea answers as the map would for those hexes. The two must
 * agree: a sea hex has LandHex false and also stands in row 1.
 */
#include "world/route_hex_list.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>

namespace veltrana {
namespace {

// Hexes in row 1 are at sea, in sea area 40 + column; all others are land.
struct RowOneIsSea : TSeaLocator {
  // The sea area is written for land hexes too, so only the returned value tells whether it
  // counts.
  bool AtSea(std::int32_t Column, std::int32_t Row, std::uint8_t& SeaAreaID) const override {
    SeaAreaID = static_cast<std::uint8_t>(40 + Column);
    return Row == 1;
  }
};

// A route from a pattern: 'L' a land hex, 'S' a sea hex, one column each.
void Build(TRouteHexList& route, const std::string& pattern) {
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    TRouteHex hex;
    hex.Column = static_cast<std::int32_t>(i);
    hex.Row = pattern[i] == 'S' ? 1 : 0;
    hex.LandHex = pattern[i] != 'S';
    hex.RouteHexNum = static_cast<std::int32_t>(i);
    route.Add(hex);
  }
}

TEST(RouteHexList, FindsItsPortsAndSeaAreas) {
  struct Case {
    std::string route;
    int departure, arrival;
    bool overseas, usesDeparture, usesArrival;
  };
  // Ports are indexes into the route, or -1 for none. In "LLSSLL" hex 1 is the last land before
  // the sea and hex 4 the first after it. In "LSL" the ports are the route's own ends, 0 and 2, so
  // neither counts as used. UsesArrivalPort compares with the last index: "LLL" has arrival -1
  // against 2 and reads true, the empty route -1 against -1 and reads false.
  const Case cases[] = {
      {"LLSSLL", 1, 4, true, true, true},  {"LSL", 0, 2, true, false, false},
      {"SSLL", -1, 2, false, false, true},  // starts at sea
      {"LLL", -1, -1, false, false, true}, {"LLSS", 1, -1, true, true, true},
      {"", -1, -1, false, false, false},
  };
  const RowOneIsSea map;
  for (const Case& c : cases) {
    TRouteHexList route;
    Build(route, c.route);
    EXPECT_EQ(route.DeparturePort(map), c.departure) << c.route;
    EXPECT_EQ(route.ArrivalPort(map), c.arrival) << c.route;
    EXPECT_EQ(route.OverseasRoute(map), c.overseas) << c.route;
    EXPECT_EQ(route.UsesDeparturePort(map), c.usesDeparture) << c.route;
    EXPECT_EQ(route.UsesArrivalPort(map), c.usesArrival) << c.route;
  }
}

TEST(RouteHexList, TraversesOnlyTheSeaAreasOfAnOverseasRoute) {
  const RowOneIsSea map;
  TRouteHexList route;
  Build(route, "LLSSLL");
  // Columns 2 and 3 are the sea hexes, hence areas 42 and 43. Column 4 is land, so 44 is not
  // crossed.
  EXPECT_TRUE(route.TraversesSeaArea(42, map));
  EXPECT_TRUE(route.TraversesSeaArea(43, map));
  EXPECT_FALSE(route.TraversesSeaArea(44, map));
  TRouteHexList fromSea;
  Build(fromSea, "SSLL");
  // Column 0 does lie in area 40, but a route that starts at sea has no departure port and so is
  // not overseas.
  EXPECT_FALSE(fromSea.TraversesSeaArea(40, map));
  EXPECT_FALSE(TRouteHexList().TraversesSeaArea(40, map));
}

TEST(RouteHexList, CopyToAppendsEveryHexEvenOfALongRoute) {
  for (const std::size_t length :
       {std::size_t{3}, std::size_t{1000}, std::size_t{1001}, std::size_t{2500}}) {
    TRouteHexList route, copy;
    Build(route, std::string(length, 'L'));
    Build(copy, "S");
    // The copy already holds one sea hex, which must stay at index 0; the copied hexes keep their
    // RouteHexNum, so index i holds number i - 1.
    route.CopyTo(copy);
    ASSERT_EQ(copy.Count(), static_cast<std::int32_t>(length) + 1);
    EXPECT_EQ(copy.GetItem(0).Row, 1);
    for (std::int32_t i = 1; i < copy.Count(); ++i) {
      ASSERT_EQ(copy.GetItem(i).RouteHexNum, i - 1);
    }
  }
}

}  // namespace
}  // namespace veltrana
