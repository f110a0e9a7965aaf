// What the map drawing shows of hexes and hexsides: the base pictures, the
// weather, rivers, borders and outlines, alpine hexsides, rails and roads,
// forts, factories, and the painted range with the rows off the map.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "countries/governed_area.h"
#include "countries/major_country.h"
#include "map_paint_fixture.h"

namespace veltrana {
namespace {

using namespace testing;
using namespace testing::fixture;
using enum THexsideTerrainTypes;
using enum TTerrainTypes;

TEST_F(MapPaintTest, ClearHexesCycleThroughSixPictures) {
  for (const auto& [c, r, expected] : {std::tuple{0, 0, "Clear1"}, std::tuple{2, 1, "Clear6"},
                                       std::tuple{3, 2, "Clear1"}, std::tuple{1, 1, "Clear5"}}) {
    Land(c, r, Germany);
    painter.Clear();
    DrawHex(c, r);
    ASSERT_FALSE(painter.Pictures().empty());
    EXPECT_EQ(painter.Pictures().front(), expected) << c << ", " << r;
  }
}

TEST_F(MapPaintTest, SeaWeatherShowsOnlyWhileTheWeatherSwitchIsOn) {
  map().SetWeatherZone(5, 5, TWeatherZones::wzArctic);
  session().weather[0] = TWeatherTypes::wSnow;
  DrawHex(5, 5);
  EXPECT_EQ(painter.Pictures(), std::vector<std::string>{"Sea"});
  display.WeatherSwitch = true;
  painter.Clear();
  DrawHex(5, 5);
  EXPECT_EQ(painter.Pictures(), std::vector<std::string>{"Rough Seas"});
  session().weather[0] = TWeatherTypes::wBlizzard;
  painter.Clear();
  DrawHex(5, 5);
  EXPECT_EQ(painter.Pictures(), std::vector<std::string>{"Typhoon"});
  // A land hex gets the weather's overlay over its terrain.
  map().SetWeatherZone(12, 12, TWeatherZones::wzArctic);
  painter.Clear();
  DrawHex(12, 12);
  EXPECT_TRUE(painter.Drew("Blizzard"));
}

TEST_F(MapPaintTest, RiversAndCountryBorders) {
  ASSERT_TRUE(country(NationalistChina)->IsExactly(TCountryClass::SubCountry));
  Land(12, 12, China);
  Land(13, 12, NationalistChina);
  Side(13, 12, 0, hsRiver);
  DrawSide(13, 12, 0);
  auto lines = Lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].colour, 0xFF0000);
  EXPECT_EQ(lines[0].width, 5);
  EXPECT_EQ(lines[1].colour, 0x8C0064);
  EXPECT_EQ(lines[1].width, 3);
  // Along any other country border the river is purple, 5 wide.
  Land(12, 12, Poland);
  painter.Clear();
  DrawSide(13, 12, 0);
  lines = Lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].colour, 0x8C0064);
  EXPECT_EQ(lines[0].width, 5);
  // Without a river: a maroon border 7 wide.
  map().SetHexsideTerrain(13, 12, 0, hsRiver, false);
  painter.Clear();
  DrawSide(13, 12, 0);
  lines = Lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].colour, 0x000080);
  EXPECT_EQ(lines[0].width, 7);
}

TEST_F(MapPaintTest, TheThinOutlineShowsFromZoomLevelTwo) {
  display.ZoomLevel = 1;
  DrawSide(15, 15, 0);
  EXPECT_TRUE(Lines().empty());
  display.ZoomLevel = 2;
  DrawSide(15, 15, 0);
  const auto lines = Lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].width, 1);
  EXPECT_EQ(lines[0].colour, 0x303030);
  // An alpine side inside one country shows neither line nor outline.
  Side(15, 15, 0, hsAlpine);
  painter.Clear();
  DrawSide(15, 15, 0);
  EXPECT_TRUE(Lines().empty());
}

TEST_F(MapPaintTest, AlpineHexsides) {
  const auto alpine = [&](std::initializer_list<int> sides, int c, int r) {
    Land(c, r, Germany, teMountain);
    for (const int s : sides) Side(c, r, s, hsAlpine);
    painter.Clear();
    DrawHex(c, r);
    std::vector<std::string> out;
    for (const std::string& p : painter.Pictures()) {
      if (p.rfind("Alpine", 0) == 0) out.push_back(p);
    }
    return out;
  };
  EXPECT_EQ(alpine({0, 1}, 12, 12), std::vector<std::string>{"AlpineD0"});
  EXPECT_EQ(alpine({5, 0}, 16, 12), std::vector<std::string>{"AlpineD5"});
  EXPECT_EQ(alpine({0, 2}, 20, 12), (std::vector<std::string>{"AlpineS0", "AlpineS2"}));
  EXPECT_EQ(alpine({5, 0, 1}, 24, 12), (std::vector<std::string>{"AlpineD0", "AlpineT0"}));
  // The vertex test reads the hex across the seam.
  Land(359, 40, Germany, teMountain);
  Side(359, 40, 2, hsAlpine);
  EXPECT_EQ(alpine({0, 1}, 0, 40), (std::vector<std::string>{"AlpineD0", "AlpineV0"}));
}

TEST_F(MapPaintTest, RailLinesByZoom) {
  Side(15, 15, 3, hsRail);
  view.SetZoomFactor(75);
  DrawHex(15, 15);
  const auto lines = Lines();
  // The bed from the junction (102, 76) to the side's middle (136, 76): 34
  // long, so 4 parts and 3 ties.
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0].colour, 0x808080);
  EXPECT_EQ(lines[0].width, 8);
  EXPECT_EQ(lines[0].a, (TPoint{102, 76}));
  EXPECT_EQ(lines[0].b, (TPoint{136, 76}));
  const auto count = [&](TColor colour, int width) {
    return std::count_if(lines.begin(), lines.end(), [&](const PaintOp& op) {
      return op.colour == colour && op.width == width;
    });
  };
  EXPECT_EQ(count(0xA1EDED, 3), 4);
  EXPECT_EQ(count(0x808080, 8), 1 + 3);
  view.SetZoomFactor(25);
  painter.Clear();
  DrawHex(15, 15);
  ASSERT_EQ(Lines().size(), 1u);
  EXPECT_EQ(Lines()[0].colour, 0);
  EXPECT_EQ(Lines()[0].width, 4);
  map().SetHexsideTerrain(15, 15, 3, hsRail, false);
  Side(15, 15, 3, hsRoad);
  painter.Clear();
  DrawHex(15, 15);
  EXPECT_TRUE(Lines().empty());
  display.ShowRailLines = true;
  view.SetZoomFactor(50);
  painter.Clear();
  DrawHex(15, 15);
  ASSERT_EQ(Lines().size(), 1u);
  EXPECT_EQ(Lines()[0].colour, 0x02004080);
}

TEST_F(MapPaintTest, RailTiesCrossTheStripeOnEveryHexside) {
  view.SetZoomFactor(75);
  for (int side = 0; side < 6; ++side) {
    map().ClearAllHexsideTerrain(15, 15);
    for (int s = 0; s < 6; ++s) {
      TSmallPoint n;
      TMap::AdjacentHexLegal(15, 15, static_cast<THexsideRange>(s), n);
      map().ClearAllHexsideTerrain(n.x, n.y);
    }
    Side(15, 15, side, hsRail);
    painter.Clear();
    DrawHex(15, 15);
    const auto lines = Lines();
    ASSERT_FALSE(lines.empty()) << side;
    int ties = 0;
    for (std::size_t i = 1; i < lines.size(); ++i) {
      if (lines[i].width != 8) continue;
      ++ties;
      EXPECT_NE(lines[i].a, lines[i].b) << "side " << side;
    }
    EXPECT_GE(ties, 1) << side;
  }
}

TEST_F(MapPaintTest, FortsOfVichyFranceDrawWithTheFrenchPictures) {
  const TGovernedArea* vichy = country(VichyFrance);
  ASSERT_TRUE(vichy->IsExactly(TCountryClass::MajorCountry));
  country(VichyFrance)->SetControlStart(major(TMajorCountries::mcVichyFrance));
  Land(15, 15, VichyFrance);
  Side(15, 15, 2, hsFortR);
  DrawHex(15, 15);
  EXPECT_TRUE(painter.Drew("French P2"));
  Land(17, 15, Germany);
  map().SetHexControlID(17, 15, 255);
  Side(17, 15, 0, hsTempFortL);
  painter.Clear();
  DrawHex(17, 15);
  EXPECT_TRUE(painter.Drew("Commonwealth N0"));  // nobody controls the hex
}

TEST_F(MapPaintTest, FourFactoriesShowOnlyTheGreenFrame) {
  map().FFactoryList.Add(TSiteClass::FactoryHex, 15, 15, nullptr);
  TFactoryHex& f = *map().FFactoryList.Search(15, 15);
  f.RedFact = 2;
  f.BlueFact = 2;
  DrawHex(15, 15);
  EXPECT_TRUE(painter.Drew("FACTORYFRAME1GREEN"));
  for (const std::string& p : painter.Pictures())
    EXPECT_EQ(p.find("FACTORYSTACK"), std::string::npos);
  f.RedFact = 0;
  f.BlueFact = 0;
  f.GreenDestroyed = true;
  painter.Clear();
  DrawHex(15, 15);
  EXPECT_TRUE(painter.Drew("FACTORYSTACKBLACK"));
}

TEST_F(MapPaintTest, SeaAreaBoundariesReachIntoCoastalHexes) {
  const auto seaAreas = [&](int c, int r, std::initializer_list<std::uint8_t> ids) {
    TCoastalData data;
    data.Column = static_cast<std::int16_t>(c);
    data.Row = static_cast<std::int16_t>(r);
    for (const std::uint8_t id : ids) data.Adjacent[data.AdjacentTotal++] = id;
    map().SetAdjacentSeaAreaData(c, r, data);
  };
  const auto navyFrom = [&](TPoint from, TPoint offset) {
    const auto lines = Lines();
    return std::any_of(lines.begin(), lines.end(), [&](const PaintOp& op) {
      return op.colour == 0x800000 && op.width == 7 && op.a == from &&
             op.b == TPoint{from.x + offset.x, from.y + offset.y};
    });
  };
  // Two land hexes on different single sea areas, with sea at the corner
  // of their border: the boundary runs on along the border from that corner.
  map().SetTerrain(15, 14, teSea);  // north-west of (15, 15)
  seaAreas(15, 15, {1});
  seaAreas(14, 15, {2});
  DrawSide(15, 15, 0);
  EXPECT_TRUE(navyFrom({0, 38}, {0, 27}));
  // A hex between two sea areas: the boundary from the corner of the two
  // sea hexsides.
  map().SetTerrain(14, 15, teSea);
  map().SetHexSeaArea(15, 14, 1);
  seaAreas(15, 15, {0, 1});
  painter.Clear();
  DrawHex(15, 15);
  EXPECT_TRUE(navyFrom({0, 38}, {33, 21}));  // corner spur 6 at corner 5
}

TEST_F(MapPaintTest, RowsOffTheMapAreFilledWithoutBorders) {
  view.SetFirstColumnRow(10, 0);
  display.IllegalHexColor = 0x123456;
  paint().PaintHexes(view.PaintRange({0, 0, 200, 40}));
  const auto fills = painter.Of(PaintOp::Fill);
  ASSERT_FALSE(fills.empty());
  for (const PaintOp& f : fills) {
    EXPECT_EQ(f.colour, 0x123456);
    EXPECT_LT(f.origin.y, 0);  // the row above the map
    for (const PaintOp& l : Lines()) EXPECT_NE(l.origin, f.origin);
  }
}

TEST_F(MapPaintTest, AFullPaintDrawsEveryHexInRange) {
  paint().Paint({0, 0, 1400, 700});
  // The base picture of each hex comes first in it.
  EXPECT_GE(painter.Of(PaintOp::Picture).size(), 21u * 13u);
  EXPECT_EQ(painter.zoomFactor, 100);
}

}  // namespace
}  // namespace veltrana
