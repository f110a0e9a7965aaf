// Painting a map window: 1920 x 1080 pixels of the shipped world at zoom
// level 4 (factor 125, the view's default) with a stack in every tenth land
// hex, through QPainter onto an image. Its floor is the same walk over the
// same hexes emitting their terrain and sides into a painter that draws
// nothing, no rule asked; "ratio" is the paint's time over the floor's.

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <memory>
#include <string>

#include "bench_floor.h"
#include "map_paint_world.h"
#include "bench_world.h"
#include "game/session.h"
#include "mapview/forms/map_picture_cache.h"
#include "mapview/forms/qt_map_painter.h"
#include "mapview/game_map_paint.h"
#include "support/recording_painter.h"
#include "units/land_unit.h"
#include "units/stack_grid.h"
#include "units/unit_stacks.h"
#include "units/unit_table.h"
#include "world/map.h"
#include "world/map_loader.h"

namespace veltrana {
namespace {

// The shipped world with an infantry stack in every tenth land hex.
struct PaintWorld {
  PaintWorld() {
    world = std::make_unique<bench::WorldSession>(bench::ShippedFolder());
    session = &world->session;
    SessionScope scope(*session);
    loaded = LoadMapCSVFiles(*session, StandardMapPath(*session));
    if (!loaded) return;
    bench::AddPaintStacks(*session);
    view.SetClientSize(1920, 1080);
    view.SetZoomFactor(125);
    // Western Europe, about Paris.
    const TSmallPoint paris = session->map->FindCityInCountry("Paris", 255);
    view.CenterOnHex(paris.x + 4, paris.y);
    int shown = 0;
    const THexRange range = view.PaintRange({0, 0, 1920, 1080});
    for (int row = std::max(range.Top, 0); row <= std::min(range.Bottom, 194); ++row) {
      for (int c = range.Left - 1; c <= range.OddRight; ++c) {
        const TMapStack* s = UnitStacks(*session).UnitStackTable->GetItem((c + 360) % 360, row);
        if (s && s->Count() > 0) ++shown;
      }
    }
    stacksInView = shown;
  }
  std::unique_ptr<bench::WorldSession> world;
  Session* session = nullptr;
  bool loaded = false;
  int stacksInView = 0;
  TMapViewport view;
  TMapDisplay display;
  TMapMarkers markers;
};

PaintWorld& World() {
  static PaintWorld world;
  return world;
}

void BM_PaintMapWindow(benchmark::State& state) {
  bench::PaintApplication();
  PaintWorld& w = World();
  if (!w.loaded) {
    state.SkipWithError("the shipped world did not load");
    return;
  }
  SessionScope scope(*w.session);
  QImage image(1920, 1080, QImage::Format_RGB32);
  const auto paint = [&] {
    QPainter qp(&image);
    TQtMapPainter painter(qp, TMapPictureCache::Program());
    PaintGameMap(*w.session, w.view, painter, {0, 0, 1920, 1080}, w.display, w.markers);
  };
  // Pictures are scaled once per zoom factor; the first paint fills the cache.
  paint();
  testing::NullPainter nullPainter;
  // The paint's goal is in time (8 ms), not a ratio: its floor only walks.
  bench::RunAgainstFloor(state, 0.0, paint, [&] { bench::WalkPaintHexes(*w.session->map, w.view, nullPainter); });
  state.counters["stacks"] = w.stacksInView;
  state.counters["goal_ms"] = 8;
}
BENCHMARK(BM_PaintMapWindow)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace
}  // namespace veltrana
