#pragma once
// A world of 20 x 12 land hexes of Germany (columns 10..29, rows 10..21) in a
// sea, shown in a map window of 1400 x 700 pixels at zoom factor 100 with its
// first hex (10, 10); the drawing goes to a recording painter.

#include "mapview/game_map_paint.h"
#include "support/recording_painter.h"
#include "support/small_world.h"

namespace veltrana::testing {

class MapPaintTest : public SmallWorldTest {
 protected:
  void SetUp() override {
    SmallWorldTest::SetUp();
    for (int c = 10; c < 30; ++c) {
      for (int r = 10; r < 22; ++r) Land(c, r, fixture::Germany);
    }
    view.SetClientSize(1400, 700);
    view.SetFirstColumnRow(10, 10);
  }

  TGameMapPaint paint() { return TGameMapPaint(session(), view, painter, display, markers); }
  void DrawHex(int c, int r) {
    TGameMapPaint p = paint();
    painter.SetZoomFactor(view.ZoomFactor());
    view.Geometry().SetCurrentHex(c, r);
    p.DrawHex(c, r);
  }
  // The stored side 0..2 of a hex and its neighbour.
  void DrawSide(int c, int r, int side) {
    TSmallPoint n;
    ASSERT_TRUE(TMap::AdjacentHexLegal(c, r, static_cast<THexsideRange>(side), n));
    const THexPoints& p = view.Geometry().HexPts();
    view.Geometry().SetCurrentHex(c, r);
    paint().DrawBorder(c, r, n.x, n.y, side, p[(side + 4) % 6], p[(side + 5) % 6]);
  }
  void Side(int c, int r, int side, THexsideTerrainTypes t) {
    map().SetHexsideTerrain(c, r, static_cast<THexsideRange>(side), t, true);
  }
  std::vector<PaintOp> Lines() const { return painter.Of(PaintOp::Line); }

  TMapViewport view;
  RecordingPainter painter;
  TMapDisplay display;
  TMapMarkers markers;
};

}  // namespace veltrana::testing
