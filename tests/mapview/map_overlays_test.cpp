// What a paint puts over the hexes: labels by zoom level and across the
// seam, the markers of a hex, the walk over the hexes in view, and the
// counters of the map stacks.

#include <gtest/gtest.h>

#include <algorithm>

#include "map_paint_fixture.h"
#include "mapview/counter_drawing.h"
#include "mapview/map_mouse.h"
#include "support/recording_painter.h"
#include "units/stack_fixture.h"

namespace veltrana {
namespace {

using namespace testing;
using namespace testing::fixture;

// The comparison is with the whole text, so looking for "2" isn't satisfied by "1*". It sees what
// the painter recorded since its last Clear, which is why tests that paint twice clear in between.
bool DrewText(const RecordingPainter& p, const std::string& text) {
  const auto texts = p.Of(PaintOp::Text);
  return std::any_of(texts.begin(), texts.end(),
                     [&](const PaintOp& op) { return op.name == text; });
}

// The last two label arguments are the font size and a colour index, so the sizes here are 8, 14,
// 6 and 14. "None" has the same size as "Large" and still must not appear: that text stands for a
// label without a name.
TEST_F(MapPaintTest, AtZoomLevelZeroOnlyTheLargeLabels) {
  map().AddLabel(new TMapLabel("Small", 12, 12, 0, 0, 0, 0, 0, 0, 8, 0));
  map().AddLabel(new TMapLabel("Large", 14, 14, 0, 0, 0, 0, 0, 0, 14, 0));
  map().AddLabel(new TMapLabel("Tiny", 16, 14, 0, 0, 0, 0, 0, 0, 6, 0));
  map().AddLabel(new TMapLabel("None", 16, 16, 0, 0, 0, 0, 0, 0, 14, 0));
  // The range is computed once and reused. Only display.ZoomLevel changes below, not the view's
  // own zoom, so the same hexes are covered each time and the label size alone decides what
  // appears.
  const THexRange range = view.PaintRange({0, 0, 1400, 700});
  display.ZoomLevel = 0;
  paint().DrawLabels(range);
  EXPECT_FALSE(DrewText(painter, "Small"));
  EXPECT_TRUE(DrewText(painter, "Large"));
  EXPECT_FALSE(DrewText(painter, "None"));
  // The limit falls step by step: level 4 lets size 8 through but not 6, and level 5 lets 6
  // through as well.
  display.ZoomLevel = 4;
  painter.Clear();
  paint().DrawLabels(range);
  EXPECT_TRUE(DrewText(painter, "Small"));
  EXPECT_FALSE(DrewText(painter, "Tiny"));
  display.ZoomLevel = 5;
  painter.Clear();
  paint().DrawLabels(range);
  EXPECT_TRUE(DrewText(painter, "Tiny"));
  // A large label at zoom level 1 and above gets a white shadow first.
  const auto texts = painter.Of(PaintOp::Text);
  // find_if stops at the earliest match, which has to be the shadow. Painted after the label, the
  // shadow would cover it.
  const auto large = std::find_if(texts.begin(), texts.end(),
                                  [](const PaintOp& op) { return op.name == "Large"; });
  ASSERT_NE(large, texts.end());
  EXPECT_EQ(large->colour, 0xFFFFFF);
}

// The colour indexes 9 and 15 come out as 0x0000FF and 0xFFFFFF; TColor keeps red in its lowest
// byte, so the first is red.
TEST_F(MapPaintTest, SmallLabelsGetAShadowByTheirWeather) {
  map().AddLabel(new TMapLabel("Red", 12, 12, 0, 0, 0, 0, 0, 0, 8, 9));
  map().AddLabel(new TMapLabel("White", 20, 12, 0, 0, 0, 0, 0, 0, 8, 15));
  map().SetWeatherZone(12, 12, TWeatherZones::wzArctic);
  map().SetWeatherZone(20, 12, TWeatherZones::wzMediterranean);
  // The weather is stored by zone: slot 0 goes with the Arctic hex of "Red", slot 2 with the
  // Mediterranean hex of "White".
  session().weather[0] = TWeatherTypes::wBlizzard;
  session().weather[2] = TWeatherTypes::wRain;
  const THexRange range = view.PaintRange({0, 0, 1400, 700});
  // Colours are gathered in paint order, so comparing the vectors checks both the number of passes
  // and their order: {0, 0x0000FF} means a black shadow first and the red text over it.
  const auto colours = [&](const std::string& text) {
    std::vector<TColor> out;
    for (const PaintOp& op : painter.Of(PaintOp::Text)) {
      if (op.name == text) out.push_back(op.colour);
    }
    return out;
  };
  paint().DrawLabels(range);
  EXPECT_EQ(colours("Red"), std::vector<TColor>{0x0000FF});  // the switch is off
  display.WeatherSwitch = true;
  painter.Clear();
  paint().DrawLabels(range);
  EXPECT_EQ(colours("Red"), (std::vector<TColor>{0, 0x0000FF}));
  EXPECT_EQ(colours("White"), std::vector<TColor>{0xFFFFFF});
}

TEST_F(MapPaintTest, InvasionParadropAndNotionalMarkers) {
  view.Geometry().SetCurrentHex(15, 15);
  // Painted positions are recorded in logical units, before zoom, so the hex corner is converted
  // back to them. SetCurrentHex has to come first, as HexStart refers to the current hex.
  const TPoint p = view.Geometry().BeforeZoomPt(view.Geometry().HexStart());
  painter.sizes["Paradrop"] = {30, 20};
  painter.sizes["Invasion"] = {40, 24};
  // Bit 0 of the mask is side 0, the east side, and gives arrow (0 + 3) mod 6 = 3. The empty last
  // field means no headquarters hex, so no further arrow is added.
  markers.LandCombats = {TLandCombatMark{{15, 15}, 0b1, true, true, true, false, {}}};
  markers.NotionalHexes = {{15, 15}};
  paint().DrawSpecial(15, 15);
  const auto pictures = painter.Of(PaintOp::Picture);
  // The exact count guards the indexing and rules out extra pictures. With the sizes above,
  // "Paradrop" lands at p + (22, 101), "Invasion" at p + (79, 98) and "Notional" at p + (79, 66).
  ASSERT_EQ(pictures.size(), 4u);
  EXPECT_EQ(pictures[0].name, "Paradrop");
  EXPECT_EQ(pictures[0].a, (TPoint{p.x + (136 - 30) / 5 + 1, p.y + ((152 - 20) / 4) * 3 + 2}));
  EXPECT_EQ(pictures[1].name, "Invasion");
  EXPECT_EQ(pictures[1].a,
            (TPoint{p.x + ((136 - 40) * 4) / 5 + 3, p.y + ((152 - 24) / 4) * 3 + 2}));
  EXPECT_EQ(pictures[2].name, "attack 3 arrow");
  EXPECT_EQ(pictures[2].a, (TPoint{p.x + 96, p.y + 46}));
  EXPECT_EQ(pictures[3].name, "Notional");
  EXPECT_EQ(pictures[3].a, (TPoint{p.x + ((136 - 40) * 4) / 5 + 3, p.y + (152 - 24) / 2 + 2}));
}

TEST_F(MapPaintTest, ALabelAcrossTheSeamIsDrawnWhenColumnZeroIsPainted) {
  auto* label = new TMapLabel("Seam", 358, 20, 0, 0, 0, 0, 0, 0, 10, 0);
  map().AddLabel(label);
  // Columns run from 0 to 359, so a right edge of 360 reaches over the seam into column 0.
  label->Loc.Right = 360;
  view.SetFirstColumnRow(0, 15);
  // The strip is 100 pixels wide, less than two columns of 68, so column 358 comes into it only by
  // wrapping round.
  paint().DrawLabels(view.PaintRange({0, 0, 100, 700}));
  EXPECT_TRUE(DrewText(painter, "Seam"));
  // Its rectangle starts two columns left of the window.
  const TRect r = paint().LabelRect(*label);
  // Column 358 counts as 358 - 360 = -2 here, which puts the left edge at -136.
  EXPECT_EQ(r.Left, -2 * 68);
}

TEST_F(MapPaintTest, CombatWinsOverOverstacked) {
  const TSmallPoint hex{15, 15};
  markers.CombatHex = hex;
  markers.Overstacked = {hex};
  paint().DrawSpecial(15, 15);
  EXPECT_EQ(painter.Pictures(), std::vector<std::string>{"COMBAT"});
  // No hex has the coordinates (-1, -1), so this switches the combat marker off and leaves the
  // overstacked one to show.
  markers.CombatHex = {-1, -1};
  painter.Clear();
  paint().DrawSpecial(15, 15);
  EXPECT_EQ(painter.Pictures(), std::vector<std::string>{"Overstacked"});
}

TEST_F(MapPaintTest, TheDefendingHeadquartersArrowFacesIt) {
  // Arrow i stands at the hex box's offset for i, on side (i + 3) mod 6.
  struct Case {
    TSmallPoint hq;
    TPoint at;
    const char* picture;
  };
  const Case cases[] = {
      {{14, 15}, {-20, 46}, "attack 0 arrow"},  // west
      {{16, 15}, {96, 46}, "attack 3 arrow"},   // east
      {{15, 14}, {10, 0}, "attack 1 arrow"},    // north-west of an odd row
      {{16, 16}, {66, 92}, "attack 4 arrow"},   // south-east of an odd row
  };
  view.Geometry().SetCurrentHex(15, 15);
  const TPoint p = view.Geometry().BeforeZoomPt(view.Geometry().HexStart());
  for (const Case& c : cases) {
    // The side mask is 0, so the single arrow can come only from the headquarters hex. For
    // example, (14, 15) is the west neighbour, side 3, and arrow 0 belongs there since (0 + 3) mod
    // 6 = 3.
    markers.LandCombats = {TLandCombatMark{{15, 15}, 0, false, false, false, false, c.hq}};
    painter.Clear();
    paint().DrawSpecial(15, 15);
    const auto pictures = painter.Of(PaintOp::Picture);
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(pictures[0].name, c.picture);
    EXPECT_EQ(pictures[0].a, (TPoint{p.x + c.at.x, p.y + c.at.y}));
    EXPECT_TRUE(DrewText(painter, "D"));
  }
  // The headquarters inside the hex: "D" without an arrow.
  markers.LandCombats = {
      TLandCombatMark{{15, 15}, 0, false, false, false, true, TSmallPoint{15, 15}}};
  painter.Clear();
  paint().DrawSpecial(15, 15);
  EXPECT_TRUE(painter.Pictures().empty());
  // The flag before the headquarters hex is true only in this mark, and "A" is expected along with
  // it.
  EXPECT_TRUE(DrewText(painter, "A"));
  EXPECT_TRUE(DrewText(painter, "D"));
}

TEST_F(MapPaintTest, TheUnitsWalkReachesOneColumnBeyondEachEdge) {
  const int first = view.FirstColumn();
  const int beyond = first + view.VisibleColumns();
  // The combat marker serves as a probe: its picture is recorded only if the walk visits the
  // marked hex. If the first column were 10 with 20 visible, columns 9 and 30 would be reached, 8
  // and 31 not.
  const auto marked = [&](TSmallPoint hex) {
    markers.CombatHex = hex;
    painter.Clear();
    paint().DrawUnits();
    return painter.Drew("COMBAT");
  };
  EXPECT_TRUE(marked({static_cast<std::int16_t>(first - 1), 11}));
  EXPECT_TRUE(marked({static_cast<std::int16_t>(beyond), 11}));
  EXPECT_FALSE(marked({static_cast<std::int16_t>(first - 2), 11}));
  EXPECT_FALSE(marked({static_cast<std::int16_t>(beyond + 1), 11}));
}

TEST_F(MapPaintTest, ASeaBoxShowsItsSideNumberAndLabel) {
  // The hex is entered twice, in the sea area's box table with its side and box, and as a flag on
  // the map.
  session().seaAreas->GetItem(0)->SeaBoxes().SetBox(TSides::sdAllied, 2, {5, 5});
  map().SetHexSeaBox(5, 5, true);
  DrawHex(5, 5);
  EXPECT_EQ(painter.Of(PaintOp::Rect).size(), 1u);
  const auto texts = painter.Of(PaintOp::Text);
  // The texts are checked by index, so their order of painting counts. A side name 42 wide would
  // start at 20 + (92 - 42) / 2 = 45.
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[0].name, "Allied");
  EXPECT_EQ(texts[1].name, "1*");
  EXPECT_EQ(texts[2].name, "2");
  EXPECT_TRUE(texts[2].font.Bold);
  // Centred between x 20 and 112 by the measured width.
  EXPECT_EQ(texts[0].a.x,
            20 + (92 - textMeasurer().TextWidth({"Verdana", 16, false}, "Allied")) / 2);
}

TEST_F(MapPaintTest, WeatherZoneAbbreviationsOnTheirZoneColour) {
  map().SetWeatherZone(15, 15, TWeatherZones::wzMediterranean);
  const THexRange range = view.PaintRange({0, 0, 1400, 700});
  // This switch alone must not bring up the abbreviations; they appear once ShowWeatherZone is on
  // too.
  display.ShowWeather = true;
  paint().DrawWeatherZones(range);
  EXPECT_TRUE(painter.Of(PaintOp::Text).empty());
  display.ShowWeatherZone = true;
  paint().DrawWeatherZones(range);
  const auto texts = painter.Of(PaintOp::Text);
  const auto md =
      std::find_if(texts.begin(), texts.end(), [](const PaintOp& op) { return op.name == "MD"; });
  ASSERT_NE(md, texts.end());
  // The whole value is compared, top byte included, so a colour cut down to its lower three bytes
  // would fail.
  EXPECT_EQ(md->background, 0x020080FF);
}

// Built on the stack world instead of the paint fixture, so each test sets up its own view,
// painter, display and markers.
class MapCounterTest : public StackTest {};

TEST_F(MapCounterTest, AMapCounterIsNinetySixLogicalUnits) {
  TLandUnit* first = Infantry();
  TLandUnit* second = Infantry();
  Place(*first, kLand);
  Place(*second, kLand);
  TMapViewport view;
  view.SetClientSize(800, 600);
  view.SetFirstColumnRow(50, 18);
  RecordingPainter painter;
  TMapDisplay display;
  TMapMarkers markers;
  TGameMapPaint(session(), view, painter, display, markers).DrawStack(kLand.x, kLand.y);
  // The shadow, then the face from one unit before the corner to the size.
  const auto faces = painter.Of(PaintOp::RoundRect);
  ASSERT_GE(faces.size(), 2u);
  const PaintOp& counter = faces[1];
  view.Geometry().SetCurrentHex(kLand.x, kLand.y);
  const TPoint p = view.Geometry().BeforeZoomPt(view.Geometry().HexStart());
  // The face runs from p.x + 20 to p.x + 117: 96 units from the corner at p.x + 21, plus the one
  // before it. The shadow lies one unit further right and down.
  EXPECT_EQ(counter.a, (TPoint{p.x + 20, p.y + 27}));
  EXPECT_EQ(counter.b.x - counter.a.x, 97);
  EXPECT_EQ(counter.b.y - counter.a.y, 97);
  EXPECT_EQ(faces[0].a, (TPoint{p.x + 21, p.y + 28}));
  EXPECT_EQ(view.Geometry().AfterZoom(96), 48);
  // Two units: their number above the counter.
  EXPECT_TRUE(DrewText(painter, "2"));
  // The counter sizes of the kinds of drawing.
  const TCounterMetrics none{};
  // The size does not rise steadily with the second argument: for kind 1, 3 gives 72, 4 gives 48
  // and 5 gives 60.
  EXPECT_EQ(SetCounterDrawMetrics(1, 4, none).CounterSize, 48);
  EXPECT_EQ(SetCounterDrawMetrics(1, 5, none).CounterSize, 60);
  EXPECT_EQ(SetCounterDrawMetrics(1, 3, none).CounterSize, 72);
  EXPECT_EQ(SetCounterDrawMetrics(2, 3, none).CounterSize, 48);
  EXPECT_EQ(SetCounterDrawMetrics(4, 3, none).CountFontSize, 16);
  // For kind 9 the expected 48 is the size in the metrics passed in, which come from the inner
  // call for kind 2.
  EXPECT_EQ(SetCounterDrawMetrics(9, 3, SetCounterDrawMetrics(2, 0, none)).CounterSize, 48);
}

// The map shows the unit the player turned to the top of the stack on this
// computer; the game's own order stays as it was.
TEST_F(MapCounterTest, TheMapShowsThePlayersTopUnit) {
  TLandUnit* first = Infantry();
  TLandUnit* second = Infantry();
  first->SetName("Alpha");
  second->SetName("Bravo");
  Place(*first, kLand);
  Place(*second, kLand);
  TMapViewport view;
  view.SetClientSize(800, 600);
  view.SetZoomFactor(200);  // the names legible
  view.SetFirstColumnRow(50, 18);
  TMapDisplay display;
  TMapMarkers markers;
  // Each call paints with a fresh painter, so names from an earlier paint can't leak in. The pair
  // tells whether Alpha and Bravo were drawn; just one should be, as only the top counter shows
  // its name.
  const auto drawn = [&] {
    RecordingPainter painter;
    TGameMapPaint(session(), view, painter, display, markers).DrawStack(kLand.x, kLand.y);
    return std::pair(painter.FindText("Alpha") != nullptr, painter.FindText("Bravo") != nullptr);
  };
  EXPECT_EQ(drawn(), std::pair(true, false));
  const TMapStack& stack = *UnitStacks(session()).UnitStackTable->GetItem(kLand.x, kLand.y);
  SetDisplayOrder(session(), stack, {second, first});
  EXPECT_EQ(drawn(), std::pair(false, true));
  // The display order is a separate list, so the stack itself must still begin with Alpha.
  EXPECT_EQ(stack.GetItem(0), first);
  // Once a unit comes or goes the game's order shows again.
  TLandUnit* third = Infantry();
  third->SetName("Charlie");
  // The stored order lists two units and the stack now has three, so it no longer applies and
  // Alpha, first in the game's order, is on top again.
  Place(*third, kLand);
  EXPECT_EQ(drawn(), std::pair(true, false));
}

}  // namespace
}  // namespace veltrana
