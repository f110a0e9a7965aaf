/*
 * Pins the pixel geometry of the hex map view, from logical hex sizes through zoomed pixels and
 * back to hexes and hexsides. View prepares wrap, first hex and zoom; SetCurrentHex then moves the
 * one current hex, whose origin and corners HexStart and ZoomHexPts report. WhichHex and
 * WhichHexside go the other way, from a pixel to the map. Even rows start flush with the first
 * column and odd rows half a hex further right, while rows advance by three quarters of a hex
 * height, so neighbouring rows interlock.
 */
#include "world/hex_area_geometry.h"

#include <gtest/gtest.h>

namespace veltrana {
namespace hex_area_geometry_test {

constexpr TSmallPoint H(int c, int r) {
  return {static_cast<std::int16_t>(c), static_cast<std::int16_t>(r)};
}

// Returns a fresh geometry for each call, so no current hex carries over between cases. The view's
// top-left hex is already current on return, and some tests read its corners without calling
// SetCurrentHex.
THexAreaGeometry View(int zoom, bool wrap, int firstColumn, int firstRow) {
  THexAreaGeometry g;
  g.SetWrapAround(wrap);
  g.SetFirstColumnRow(firstColumn, firstRow);
  g.SetZoomFactor(zoom);
  return g;
}

TEST(HexAreaGeometry, ZoomedPitchesAtEveryZoomLevel) {
  struct Case {
    int zoom, width, height, hexHeight;
  };
  // Lengths scale by zoom / 200 and truncate. At 75 the row pitch is 114 * 75 / 200 = 42.75, kept
  // as 42, while the full height 152 gives exactly 57.
  const Case cases[] = {{25, 17, 14, 19},    {50, 34, 28, 38},    {75, 51, 42, 57},
                        {100, 68, 57, 76},   {125, 85, 71, 95},   {150, 102, 85, 114},
                        {175, 119, 99, 133}, {200, 136, 114, 152}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.zoom);
    const THexAreaGeometry g = View(c.zoom, true, 0, 0);
    EXPECT_EQ(g.ZoomWidth(), c.width);
    EXPECT_EQ(g.ZoomWidth2(), c.width / 2);
    EXPECT_EQ(g.ZoomHeight(), c.height);
    EXPECT_EQ(g.AfterZoom(g.FullHexHeight()), c.hexHeight);
  }
}

TEST(HexAreaGeometry, LogicalPointSetsOfTheStandardHex) {
  const THexAreaGeometry g;
  EXPECT_EQ(g.HexWidth(), 136);
  EXPECT_EQ(g.FullHexHeight(), 152);
  EXPECT_EQ(g.HexHeight(), 114);
  // Corners run clockwise from the top one. The side points below are indexed by hexside instead:
  // 0 is W, then NW, NE, E, SE and SW.
  EXPECT_EQ(g.HexPts(),
            (THexPoints{TPoint{68, 0}, {136, 38}, {136, 114}, {68, 152}, {0, 114}, {0, 38}}));
  EXPECT_EQ(g.HexMidPt(), (TPoint{68, 76}));
  EXPECT_EQ(g.HexMidPts(),
            (THexPoints{TPoint{0, 76}, {34, 19}, {102, 19}, {136, 76}, {102, 133}, {34, 133}}));
  // L points lie near the side's first corner, R points near its second.
  EXPECT_EQ(g.Hex3rdPtsL()[1], (TPoint{22, 25}));
  EXPECT_EQ(g.Hex3rdPtsR()[1], (TPoint{45, 12}));
  EXPECT_EQ(g.HexQtrPtsL()[2], (TPoint{85, 9}));
  EXPECT_EQ(g.HexQtrPtsR()[2], (TPoint{119, 28}));
  // These points lie a seventh of the side in from each corner. On the W side, 76 long from y 114
  // up to 38, that gives 114 - 76 / 7 = 103 and 38 + 76 / 7 = 48, truncated.
  EXPECT_EQ(g.Hex5thPtsL()[4], (TPoint{126, 119}));
  EXPECT_EQ(g.Hex5thPtsR()[4], (TPoint{77, 146}));
  EXPECT_EQ(g.Hex5thPtsL()[0], (TPoint{0, 103}));
  EXPECT_EQ(g.Hex5thPtsR()[0], (TPoint{0, 48}));
}

TEST(HexAreaGeometry, HexSizeIsEvenAndWithinLimits) {
  THexAreaGeometry g;
  // Odd sizes go up to the next even one, and the result is held within 4 to 300: 77 becomes 78, 2
  // becomes 4, 500 becomes 300.
  const int cases[][2] = {{77, 78}, {2, 4}, {-10, 4}, {500, 300}, {299, 300}, {40, 40}};
  for (const auto& c : cases) {
    g.SetHexSize(c[0]);
    EXPECT_EQ(g.HexSize(), c[1]) << c[0];
    EXPECT_EQ(g.FullHexHeight(), 2 * c[1]);
  }
  g.SetHexSize(40);
  // The row pitch and the lower side corners both sit at one and a half times the size, 40 * 3 / 2
  // = 60; the width stays 136.
  EXPECT_EQ(g.HexHeight(), 60);
  EXPECT_EQ(g.HexPts()[2], (TPoint{136, 60}));
}

TEST(HexAreaGeometry, ZoomedCornersOfTheCurrentHex) {
  EXPECT_EQ(View(100, true, 0, 0).ZoomHexPts(),
            (THexPoints{TPoint{34, 0}, {68, 19}, {68, 57}, {34, 76}, {0, 57}, {0, 19}}));
  EXPECT_EQ(View(50, true, 0, 0).ZoomHexPts(),
            (THexPoints{TPoint{17, 0}, {34, 9}, {34, 28}, {17, 38}, {0, 28}, {0, 9}}));
  // At 75, 125 and 175 the lower side corners reach one pixel further.
  EXPECT_EQ(View(75, true, 0, 0).ZoomHexPts(),
            (THexPoints{TPoint{25, 0}, {51, 14}, {51, 43}, {25, 57}, {0, 43}, {0, 14}}));
  // The row pitch at this zoom is 99, so the corner at 100 cannot be taken from ZoomHeight.
  EXPECT_EQ(View(175, true, 0, 0).ZoomHexPts()[2], (TPoint{119, 100}));
  // An odd first row makes the shifted top-left hex current.
  const THexAreaGeometry odd = View(100, true, 0, 3);
  EXPECT_EQ(odd.HexStart(), (TPoint{34, 0}));
  EXPECT_EQ(odd.ZoomHexPts()[0], (TPoint{68, 0}));
}

TEST(HexAreaGeometry, HexOriginsWrapExceptTheHalfHexAtTheLeftOfOddRows) {
  struct Case {
    bool wrap;
    int column, row;
    TPoint origin;
  };
  // An origin is (column - 358) * 68, plus 34 in an odd row, and (row - 10) * 57. With wrap, a
  // column left of the first counts as 360 further on, so 357 in row 12 lands at 359 * 68. In odd
  // row 11 it stays at -68 + 34 = -34, because its right half shows at the left edge.
  const Case cases[] = {
      {true, 358, 10, {0, 0}},   {true, 359, 10, {68, 0}},     {true, 0, 10, {136, 0}},
      {true, 0, 11, {170, 57}},  {true, 357, 11, {-34, 57}},   {true, 357, 12, {359 * 68, 114}},
      {true, 358, 9, {34, -57}}, {false, 357, 12, {-68, 114}}, {false, 0, 11, {-358 * 68 + 34, 57}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.column << "," << c.row << " wrap " << c.wrap);
    THexAreaGeometry g = View(100, c.wrap, 358, 10);
    g.SetCurrentHex(c.column, c.row);
    EXPECT_EQ(g.HexStart(), c.origin);
    EXPECT_EQ(g.ZoomHexPts()[3], (TPoint{c.origin.x + 34, c.origin.y + 76}));
  }
}

TEST(HexAreaGeometry, AbsurdPitchesAreRepairedBeforeAnOriginIsComputed) {
  THexAreaGeometry g = View(100, true, 0, 0);
  g.SetZoomWidth(2000);
  g.SetZoomHeight(-3);
  // The pitches are read only after this call, which must leave the width within 17 to 136 and the
  // height within 9 to 76.
  g.SetCurrentHex(1, 1);
  EXPECT_EQ(g.ZoomWidth(), 136);
  EXPECT_EQ(g.ZoomHeight(), 9);
  g.SetZoomWidth(-1);
  g.SetZoomHeight(1001);
  g.SetCurrentHex(1, 1);
  EXPECT_EQ(g.ZoomWidth(), 17);
  EXPECT_EQ(g.ZoomHeight(), 76);
  // A pitch of zero cannot be divided by: no hex is found.
  g.SetZoomWidth(0);
  TSmallPoint hex = H(7, 7);
  // No SetCurrentHex comes between, so WhichHex itself has to turn down the zero width, and it
  // must leave the caller's hex untouched.
  EXPECT_FALSE(g.WhichHex(30, 30, hex));
  EXPECT_EQ(hex, H(7, 7));
}

// Where the corners fall on whole pixels the hexes tile the plane: every pixel
// lies in exactly one hex, and WhichHex finds it.
TEST(HexAreaGeometry, EveryPixelLiesInExactlyOneHexAtExactZooms) {
  // The side corner at 38 scales to 19 and 38 here; at zoom 50 it would fall on 9.5.
  for (int zoom : {100, 200}) {
    THexAreaGeometry g = View(zoom, true, 358, 1);
    // The search moves the current hex of a copy, so g keeps the state View gave it.
    THexAreaGeometry probe = g;
    for (int y = 0; y < 260; ++y) {
      for (int x = 0; x < 300; ++x) {
        int owners = 0;
        TSmallPoint owner = kNoHex;
        // The ranges reach past the pixels scanned on each side, so hexes cut by the view's edge
        // are tried too. Columns 360 to 363 stay unwrapped for placing and are wrapped only for
        // the comparison.
        for (int r = -1; r <= 6; ++r) {
          for (int c = 356; c <= 363; ++c) {
            probe.SetCurrentHex(c, r);
            if (!probe.PointInCurrentHex(x, y)) continue;
            ++owners;
            owner = H(WrapColumn(c), r);
          }
        }
        // Zero owners would mean a gap between hexes, two an overlap along a shared side.
        ASSERT_EQ(owners, 1) << "zoom " << zoom << " pixel " << x << "," << y;
        TSmallPoint found = kNoHex;
        ASSERT_TRUE(g.WhichHex(x, y, found)) << "zoom " << zoom << " pixel " << x << "," << y;
        ASSERT_EQ(found, owner) << "zoom " << zoom << " pixel " << x << "," << y;
      }
    }
  }
}

TEST(HexAreaGeometry, TheCentreOfAHexFindsItAtEveryZoom) {
  for (int zoom : {25, 50, 75, 100, 125, 150, 175, 200}) {
    THexAreaGeometry g = View(zoom, true, 357, 4);
    // Both row parities and both sides of the seam: from first column 357, column 0 lies three
    // columns in.
    for (TSmallPoint hex : {H(357, 4), H(359, 5), H(0, 6), H(1, 7), H(358, 8)}) {
      g.SetCurrentHex(hex.x, hex.y);
      const TPoint start = g.HexStart();
      TSmallPoint found = kNoHex;
      // The centre is half a width and half a full height from the origin, +34 and +38 at zoom
      // 100.
      ASSERT_TRUE(g.WhichHex(start.x + g.ZoomWidth2(), start.y + g.AfterZoom(g.HexSize()), found))
          << zoom;
      EXPECT_EQ(found, hex) << zoom;
    }
  }
}

struct PixelCase {
  bool wrap;
  int firstColumn, firstRow;
  int x, y;
  bool found;
  TSmallPoint hex;
};

TEST(HexAreaGeometry, WhichHexCharacterization) {
  // Where no hex is found, the expected hex is the 9,9 put in beforehand, which shows that the
  // output was left alone.
  const PixelCase cases[] = {
      {true, 0, 0, 34, 38, true, H(0, 0)},
      {true, 0, 0, 102, 38, true, H(1, 0)},
      {true, 0, 0, 68, 95, true, H(0, 1)},
      {true, 0, 0, 10, 95, true, H(359, 1)},  // the half hex left of an odd row
      {false, 0, 0, 10, 95, false, H(9, 9)},
      {true, 0, 0, 0, 0, false, H(9, 9)},  // the corner above row 0 is row -1
      {true, 358, 0, 102, 38, true, H(359, 0)},
      {true, 358, 0, 170, 38, true, H(0, 0)},  // across the seam
      {true, 355, 0, 340 + 34, 38, true, H(0, 0)},
      {false, 292, 0, 67 * 68 + 34, 38, true, H(359, 0)},
      {true, 0, 190, 34, 4 * 57 + 38, true, H(0, 194)},
      {true, 0, 190, 34, 5 * 57 + 38, false, H(9, 9)},  // row 195
      {true, -3, 0, 34, 38, true, H(357, 0)},           // a first column left below 0 by a zoom
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "view " << c.firstColumn << "," << c.firstRow << " pixel "
                                    << c.x << "," << c.y << " wrap " << c.wrap);
    THexAreaGeometry g = View(100, c.wrap, c.firstColumn, c.firstRow);
    TSmallPoint hex = H(9, 9);
    EXPECT_EQ(g.WhichHex(c.x, c.y, hex), c.found);
    EXPECT_EQ(hex, c.hex);
  }
}

struct HexsideCase {
  bool wrap;
  int firstColumn, firstRow;
  int x, y;
  bool legal;
  TSmallPoint hex;
  THexside side;
};

TEST(HexAreaGeometry, WhichHexsideNamesTheOwnerOfTheNearestSide) {
  // A hex owns its sides 0 to 2 (W, NW, NE); sides 3 to 5 are named as side 0 to 2 of the
  // neighbour across them. An illegal side still reports that hex and side, even off the map as in
  // row 195. Only a pixel without a hex leaves the hex at 9,9, and then the side becomes 0.
  const HexsideCase cases[] = {
      // Hex (0, 0) at zoom 100 spans x 0..68, y 0..76; corners at y 19 and 57.
      {true, 0, 0, 34, 10, false, H(0, 0), 1},  // the map's top edge has no NW side
      {true, 0, 0, 50, 10, false, H(0, 0), 2},
      {true, 0, 0, 3, 38, true, H(0, 0), 0},
      {false, 0, 0, 3, 38, false, H(0, 0), 0},   // no hex west of column 0
      {true, 0, 0, 60, 38, true, H(1, 0), 0},    // E: the eastern neighbour's W side
      {true, 0, 0, 50, 62, true, H(0, 1), 1},    // SE: the south-eastern neighbour's NW side
      {true, 0, 0, 20, 62, true, H(359, 1), 2},  // SW across the seam
      {true, 0, 2, 50, 62, true, H(0, 3), 1},
      {true, 0, 1, 34 + 20, 62, true, H(0, 2), 2},    // SW of an odd row keeps the column
      {true, 0, 1, 34 + 50, 62, true, H(1, 2), 1},    // SE of an odd row moves east
      {true, 358, 0, 68 + 60, 38, true, H(0, 0), 0},  // E across the seam
      {true, 358, 1, 34 + 68 + 50, 62, true, H(0, 2), 1},
      {false, 355, 0, 272 + 60, 38, false, H(0, 0), 0},
      {true, 0, 190, 20, 4 * 57 + 62, false, H(359, 195), 2},  // below the bottom row
      {true, 0, 0, 0, 0, false, H(9, 9), 0},                   // no hex under the pixel
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "view " << c.firstColumn << "," << c.firstRow << " pixel "
                                    << c.x << "," << c.y << " wrap " << c.wrap);
    THexAreaGeometry g = View(100, c.wrap, c.firstColumn, c.firstRow);
    TSmallPoint hex = H(9, 9);
    THexside side = 9;
    EXPECT_EQ(g.WhichHexside(c.x, c.y, hex, side), c.legal);
    EXPECT_EQ(hex, c.hex);
    EXPECT_EQ(side, c.side);
  }
}

TEST(HexAreaGeometry, ScalingClampingAndViewExtent) {
  THexAreaGeometry g = View(75, true, 350, 10);
  EXPECT_EQ(g.AfterZoom(136), 51);
  EXPECT_EQ(g.AfterZoom(-3), -1);  // truncates toward zero
  EXPECT_EQ(g.BeforeZoom(51), 136);
  EXPECT_EQ(g.BeforeZoom(-1), -2);
  EXPECT_EQ(g.AfterZoomPt({136, 152}), (TPoint{51, 57}));
  EXPECT_EQ(g.BeforeZoomPt({51, 57}), (TPoint{136, 152}));
  EXPECT_EQ(THexAreaGeometry::Range(5, 0, 10), 5);
  EXPECT_EQ(THexAreaGeometry::Range(-5, 0, 10), 0);
  EXPECT_EQ(THexAreaGeometry::Range(15, 0, 10), 10);
  EXPECT_EQ(THexAreaGeometry::Range(5, 8, 3), 8);  // Low wins

  // The last column is 350 + 15 - 1 = 364, wrapped to 4; the last row is 10 + 8 - 1 = 17.
  g.SetVisibleColumnsRows(15, 8);
  EXPECT_EQ(g.LastColumn(), 4);
  EXPECT_EQ(g.LastRow(), 17);
  g.SetFirstColumnRow(190, 190);
  EXPECT_EQ(g.LastColumn(), 204);
  EXPECT_EQ(g.LastRow(), 197);  // not limited to the map

  EXPECT_EQ(g.Distance(H(0, 7), H(359, 7)), 1);
  // Distance follows the view's own wrap setting: the same two hexes are one step apart across the
  // seam, or 359 without it.
  g.SetWrapAround(false);
  EXPECT_EQ(g.Distance(H(0, 7), H(359, 7)), 359);

  // A zoom factor of zero would divide by zero when scaling back.
  g.SetZoomFactor(0);
  // Zero is raised to 1, so scaling back gives 1 * 200 / 1 = 200.
  EXPECT_EQ(g.ZoomFactor(), 1);
  EXPECT_EQ(g.BeforeZoom(1), 200);
}

TEST(HexAreaGeometry, LegalHexesOfTheView) {
  THexAreaGeometry g = View(100, true, 0, 0);
  TSmallPoint hex;
  EXPECT_TRUE(g.LegalHex(-1, 4));
  EXPECT_TRUE(g.AdjacentHexLegal(0, 4, 0, hex));
  EXPECT_EQ(hex, H(359, 4));
  EXPECT_FALSE(g.AdjacentHexLegal(10, 0, 1, hex));
  EXPECT_FALSE(g.AdjacentHexLegal(10, 194, 4, hex));
  g.SetWrapAround(false);
  EXPECT_FALSE(g.LegalHex(-1, 4));
  EXPECT_FALSE(g.AdjacentHexLegal(0, 4, 0, hex));
  // The output is filled even for an illegal neighbour, and without wrap it keeps the raw column
  // -1, so callers must test the result before using the hex as an index.
  EXPECT_EQ(hex, H(-1, 4));
}

}  // namespace hex_area_geometry_test
}  // namespace veltrana
