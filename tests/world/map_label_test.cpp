/*
 * Checks how a map label's text, size and offsets give the rectangle of hexes it covers, and how a
 * hex's surroundings or its label give a clock position and a lane. Labels measure their text
 * through the session's text measurer, so the tests that build one run on a session fixture.
 * CalcLabelClockPosition asks about a hex through TClockPositionMap, which HexAround answers from
 * a few fields, so no map has to be loaded. The position found can in turn shift the lane the
 * caller passes in.
 */
#include "world/map_label.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <utility>

#include "support/session_fixture.h"

namespace veltrana {
namespace {

class MapLabelTest : public testing::SessionTest {};

TEST_F(MapLabelTest, CoversTheHexesItsTextTakes) {
  // 10 characters at size 20 are 100 pixels wide; lines are 15 pixels high
  // at size 10.
  TMapLabel label("Ten chars!", 50, 30, 20, 70, 1, 2, 3, 4, 10, 5);
  EXPECT_EQ(label.Width(), 100);
  EXPECT_EQ(label.Loc.Right, 51);   // (100 + 40) div 136
  EXPECT_EQ(label.Loc.Bottom, 31);  // (15 + 140) div 152
  EXPECT_EQ(textMeasurer().fontsUsed.back().name, "Verdana");
  EXPECT_TRUE(textMeasurer().fontsUsed.back().bold);

  label.SetText("Much longer text for this label");  // 31 characters: 310 pixels
  // (310 + 40) div 136 is 2, so the right edge lies two columns past column 50.
  EXPECT_EQ(label.Loc.Right, 52);
  label.SetSize(30);  // 930 pixels wide, 45 high
  // (930 + 40) div 136 is 7, hence 57; the taller line still gives (45 + 140) div 152 = 1 row.
  EXPECT_EQ(label.Loc.Right, 57);
  EXPECT_EQ(label.Loc.Bottom, 31);
  EXPECT_EQ(textMeasurer().fontsUsed.back().size, 30);  // height at Size

  session().view.mapLabelFontName = "Arial";
  TMapLabelTable table;
  table.Add(new TMapLabel("A", 1, 1, 0, 0, 0, 0, 0, 0, 10, 0));
  // A wrong edge put in by hand: Loaded must measure the label again. One character is 10 pixels
  // wide, 10 div 136 is 0, and the edge returns to column 1.
  table.GetItem(0)->Loc.Right = 99;
  table.Loaded();
  EXPECT_EQ(table.GetItem(0)->Loc.Right, 1);
  EXPECT_EQ(textMeasurer().fontsUsed.back().name, "Arial");
}

TEST(AdjustLaneForClock, MovesTheLaneOffTheMarker) {
  // Per hexside: the clock positions that raise the lane and those that lower it.
  const std::pair<std::set<int>, std::set<int>> table[6] = {
      {{10, 11, 12, 1, 2}, {4, 5, 6, 7, 8}}, {{12, 1, 2, 3, 4}, {6, 7, 8, 9, 10}},
      {{2, 3, 4, 5, 6}, {8, 9, 10, 11, 12}}, {{4, 5, 6, 7, 8}, {10, 11, 12, 1, 2}},
      {{6, 7, 8, 9, 10}, {12, 1, 2, 3, 4}},  {{8, 9, 10, 11, 12}, {2, 3, 4, 5, 6}},
  };
  for (int side = 0; side < 6; ++side) {
    for (int clock = 0; clock <= 24; ++clock) {
      // Positions 13 to 24 count as the hours 1 to 12: 15 gives (15 - 1) % 12 + 1 = 3, which is in
      // neither set of side 0, so the lane stays 5. Clock 0 is no hour and moves nothing.
      const int h = clock == 0 ? 0 : (clock - 1) % 12 + 1;
      const int expected = table[side].first.count(h) ? 6 : table[side].second.count(h) ? 4 : 5;
      int lane = 5;
      AdjustLaneForClock(side, clock, lane);
      EXPECT_EQ(lane, expected) << "side " << side << " clock " << clock;
    }
  }
  // Hexsides run from 0 to 5; any lane given with a 6 must come back unchanged.
  int lane = 5;
  AdjustLaneForClock(6, 1, lane);
  EXPECT_EQ(lane, 5);
}

// One hex with water and road hexsides by bit, and an optional label.
struct HexAround : TClockPositionMap {
  int water = 0, road = 0;
  const TMapLabel* label = nullptr;
  bool city = false, port = false;

  // Column and row are ignored in these answers, so the hex looks the same wherever a test places
  // it.
  const TMapLabel* CityPortLabel(std::int32_t, std::int32_t) const override { return label; }
  bool HasCity(std::int32_t, std::int32_t) const override { return city; }
  bool HasPort(std::int32_t, std::int32_t) const override { return port; }
  bool WaterHexside(std::int32_t, std::int32_t, int side) const override {
    return (water >> side) & 1;
  }
  bool RoadHexside(std::int32_t, std::int32_t, int side) const override {
    return (road >> side) & 1;
  }
};

int Bits(std::initializer_list<int> sides) {
  int bits = 0;
  for (const int side : sides) bits |= 1 << side;
  return bits;
}

TEST(CalcLabelClockPosition, FromWaterAndRoadSides) {
  struct Case {
    int water, road, clock;
  };
  // Water draws the label toward the middle of its sides, roads push it to the opposite one: water
  // on 3 and a road on 0 both give 21. Water goes first: the road on side 0 counts for nothing
  // beside six water sides.
  const Case cases[] = {
      {Bits({0}), 0, 15},
      {Bits({3}), 0, 21},
      {Bits({0, 3}), 0, 0},
      {Bits({0, 1}), 0, 4},
      {Bits({0, 4}), 0, 1},
      {Bits({0, 2, 4}), 0, 0},
      {Bits({0, 1, 2}), 0, 5},
      {Bits({0, 4, 5}), 0, 1},
      {Bits({0, 1, 3}), 0, 5},  // 3 - 0 = 3: side 1
      {Bits({0, 1, 2, 3}), 0, 6},
      {Bits({0, 1, 2, 3, 4}), 0, 7},
      {Bits({0, 1, 2, 3, 4, 5}), Bits({0}), 0},
      {0, Bits({0}), 21},
      {0, Bits({0, 3}), 0},
      {0, Bits({2, 4}), 15},
      {0, Bits({1, 3}), 13},
      {0, Bits({0, 1}), 22},
      {0, Bits({0, 4}), 19},
      {0, Bits({0, 1, 2}), 23},
      {0, Bits({0, 2, 4}), 0},
      {0, Bits({0, 1, 2, 4}), 23},
      {0, Bits({0, 1, 3, 4}), 0},
      {0, Bits({1, 2, 4, 5}), 0},
      {0, Bits({1, 2, 3, 5}), 13},
      {0, 0, 0},
  };
  for (const Case& c : cases) {
    HexAround map;
    map.water = c.water;
    map.road = c.road;
    // No case expects -1, so a clock that is never written fails.
    int clock = -1, lane = 0;
    CalcLabelClockPosition(10, 20, 0, clock, lane, map);
    EXPECT_EQ(clock, c.clock) << "water " << c.water << " road " << c.road;
  }
}

TEST(CalcLabelClockPosition, LaneAdjustmentsAndTheMapEdges) {
  HexAround map;
  map.water = Bits({0, 1});  // clock 4: toward hexside 0 two lanes down
  int clock = -1, lane = 5;
  CalcLabelClockPosition(10, 20, 0, clock, lane, map);
  EXPECT_EQ(lane, 3);
  map.water = Bits({0});  // clock 15 lies across hexside 0: unchanged
  lane = 5;
  CalcLabelClockPosition(10, 20, 0, clock, lane, map);
  EXPECT_EQ(lane, 5);
  map.water = Bits({0, 1, 2, 3, 4, 5});
  CalcLabelClockPosition(10, 20, 1, clock, lane, map);
  EXPECT_EQ(lane, 5);
  // On these rows near the top and bottom edges the water is not looked at: the clock is set to 0
  // and the lane is kept.
  for (const int row : {0, 1, 191, 194}) {
    map.water = Bits({1});
    clock = -1;
    lane = 5;
    CalcLabelClockPosition(10, row, 2, clock, lane, map);
    EXPECT_EQ(clock, 0);
    EXPECT_EQ(lane, 5);
  }
}

TEST_F(MapLabelTest, ALabelDecidesTheClockOfItsCityOrPort) {
  TMapLabel label("Port", 1, 1, 0, 0, 0, 7, 0, 0, 10, 0);
  HexAround map;
  map.label = &label;
  map.water = Bits({0});
  map.port = true;
  int clock = -1, lane = 5;
  CalcLabelClockPosition(10, 20, 0, clock, lane, map);
  EXPECT_EQ(clock, 7);
  // The label's position 7 takes one lane off, where the 4 worked out from water above took two.
  EXPECT_EQ(lane, 4);
  // Neither city nor port, city clock 0: the surroundings decide.
  map.port = false;
  CalcLabelClockPosition(10, 20, 0, clock, lane, map);
  EXPECT_EQ(clock, 15);
  // A city position other than 0 counts even though HasCity answers false; otherwise the water on
  // side 0 would give 15 again.
  label.CityClockPos = 26;
  CalcLabelClockPosition(10, 20, 0, clock, lane, map);
  EXPECT_EQ(clock, 1);
}

}  // namespace
}  // namespace veltrana
