// The global map's convoy overlay over the stack world: the lines between
// sea areas, split at the east-west edge; the labels; the unused points.

#include <gtest/gtest.h>

#include <algorithm>

#include "../units/stack_fixture.h"
#include "countries/country_unit_picks.h"
#include "countries/major_country.h"
#include "mapview/globe_display.h"
#include "mapview/globe_pictures.h"
#include "support/recording_painter.h"

namespace veltrana::testing {
namespace {

class GlobeOverlayTest : public StackTest {
 protected:
  // A German convoy of Points in sea area Area, whose centre is Hex.
  void ConvoyIn(std::uint8_t Area, TSmallPoint Hex, std::uint8_t Points) {
    map().SetHexSeaArea(Hex.x, Hex.y, Area);
    map().SetHexSeaBox(Hex.x, Hex.y, true);
    session().seaAreas->GetItem(Area)->SeaBoxes().SetBox(TSides::sdAxis, 0, Hex);
    session().seaAreas->GetItem(Area)->SeaBoxes().SetBox(TSides::sdAllied, 0, Hex);
    session().seaAreas->GetItem(Area)->SetCenterHex(Hex);
    TNavalUnit* convoy = PickConvoy(*country(fixture::Germany)->AsSubCountry(), Points);
    Place(*convoy, Hex);
  }
  TMap& map() { return *session().map; }
  std::vector<PaintOp> Ops(PaintOp::Kind Kind, const RecordingPainter& P) {
    std::vector<PaintOp> ops;
    for (const PaintOp& op : P.ops) {
      if (op.kind == Kind) ops.push_back(op);
    }
    return ops;
  }
};

TEST_F(GlobeOverlayTest, AdjacentSeaAreasAcrossTheEdgeGetTwoSegments) {
  ConvoyIn(1, {2, 30}, 2);
  ConvoyIn(2, {357, 30}, 3);
  session().seaAreas->GetItem(2)->AdjacentSeaAreas().Add(1);
  session().seaAreas->GetItem(1)->AdjacentSeaAreas().Add(2);
  TGlobePictures pictures;
  TGlobeDisplay globe(session(), pictures);
  EXPECT_EQ(globe.Figures(2).ConvoyPoints, 0) << "no viewpoint, no figures";
  globe.SetConvoyCountry(static_cast<int>(TMajorCountries::mcGermany));
  ASSERT_EQ(globe.Figures(2).ConvoyPoints, 3);
  RecordingPainter painter;
  globe.UpdateConvoyMap(painter);
  EXPECT_FALSE(globe.NeedsConvoyUpdate);
  const std::vector<PaintOp> lines = Ops(PaintOp::Line, painter);
  ASSERT_EQ(lines.size(), 2u);
  // East (357, 30) to west shifted a world east, and west to east shifted a
  // world west: one segment at each edge.
  const TPoint east = globe.HexToPixel(357, 30);
  const TPoint west = globe.HexToPixel(2, 30);
  EXPECT_EQ(lines[0].a, east);
  EXPECT_EQ(lines[0].b, (TPoint{west.x + 1440, west.y}));
  EXPECT_EQ(lines[1].a, west);
  EXPECT_EQ(lines[1].b, (TPoint{east.x - 1440, east.y}));
  EXPECT_EQ(lines[0].width, 3);
  // Each sea area's label: its convoy points alone.
  std::vector<std::string> texts;
  for (const PaintOp& op : Ops(PaintOp::Text, painter)) texts.push_back(op.name);
  EXPECT_NE(std::find(texts.begin(), texts.end(), "2"), texts.end());
  EXPECT_NE(std::find(texts.begin(), texts.end(), "3"), texts.end());
  // Viewpoint None draws nothing.
  globe.SetConvoyCountry(kViewpointNone);
  RecordingPainter none;
  globe.UpdateConvoyMap(none);
  EXPECT_TRUE(none.ops.empty());
}

TEST_F(GlobeOverlayTest, UnusedConvoyPointsAreTheCapacityLessThoseReturning) {
  TSeaArea& area = *session().seaAreas->GetItem(kSeaArea);
  area.ConvoyCapacity[static_cast<std::size_t>(TMajorCountries::mcGermany)] = 3;
  TGlobePictures pictures;
  TGlobeDisplay globe(session(), pictures);
  globe.SetConvoyCountry(static_cast<int>(TMajorCountries::mcGermany));
  globe.SetShowUnusedConvoys(true);
  EXPECT_EQ(globe.Figures(kSeaArea).UnusedConvoyPoints, 3);
  EXPECT_EQ(SeaAreaLabel(globe.Figures(kSeaArea), true), "3U");
  RecordingPainter painter;
  globe.UpdateConvoyMap(painter);
  bool labelled = false;
  for (const PaintOp& op : Ops(PaintOp::Text, painter)) labelled = labelled || op.name == "3U";
  EXPECT_TRUE(labelled);
  // The Allied viewpoint does not count Germany's capacity.
  globe.SetConvoyCountry(kViewpointActiveAllied);
  EXPECT_EQ(globe.Figures(kSeaArea).UnusedConvoyPoints, 0);
}

}  // namespace
}  // namespace veltrana::testing
