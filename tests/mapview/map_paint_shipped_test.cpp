// A paint of the whole shipped world, with every switch on, reads the game
// and changes nothing a saved game holds.

#include <gtest/gtest.h>

#include "game/session.h"
#include "game/state_digest.h"
#include "mapview/game_map_paint.h"
#include "support/recording_painter.h"
#include "support/session_fixture.h"
#include "units/unit_stacks.h"
#include "world/map_loader.h"
#include "support/test_paths.h"

namespace veltrana {
namespace {

TEST(MapPaintShippedWorld, AFullPaintLeavesTheStateAsItWas) {
  testing::Computer computer;
  SessionScope scope(computer.session);
  Session& session = computer.session;
  computer.scripted.program().programFolder = std::string(VELTRANA_DATA) + "/..";
  ASSERT_TRUE(LoadMapCSVFiles(session, StandardMapPath(session)));
  CreateUnitStacks(session);
  session.weather.fill(TWeatherTypes::wSnow);

  TMapViewport view;
  TMapDisplay display;
  display.ShowWeatherZone = true;
  display.ShowHexControl = true;
  display.WeatherSwitch = true;
  TMapMarkers markers;
  markers.CombatHex = {100, 40};
  testing::RecordingPainter painter;
  const std::uint64_t before = StateDigest(session);
  for (const int level : {0, 4, 7}) {
    view.SetZoomFactor(kZoomFactors[level]);
    display.ZoomLevel = level;
    const auto& g = view.Geometry();
    // Wide enough for the whole world at zoom level 0.
    view.SetClientSize(level == 0 ? 360 * g.ZoomWidth() : 1920,
                       level == 0 ? 196 * g.ZoomHeight() : 1080);
    view.SetFirstColumnRow(level == 0 ? 0 : 0, level == 0 ? 0 : 30);
    painter.Clear();
    PaintGameMap(session, view, painter, {0, 0, view.ClientWidth(), view.ClientHeight()}, display,
                 markers);
    EXPECT_GT(painter.ops.size(), level == 0 ? 70000u : 300u) << level;
  }
  EXPECT_EQ(StateDigest(session), before);
}

}  // namespace
}  // namespace veltrana
