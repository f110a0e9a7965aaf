// The global map on the whole-world position: a full repaint of the window
// at its default size (900 x 600, double size, the terrain picture with the
// Active Allied convoy overlay) as the globe paints it, its display picture
// (32-bit, as the globe keeps it) copied to the screen in at most two
// rectangles, beside its floor, a plain copy of the same pixels; and the overlay drawn anew (the display picture
// copied from the picture, the sea areas' lines, labels and names) before
// such a paint, which the globe does only after a change. Colouring the
// whole world anew (RebuildTerrainMap) and one hex in the five pictures
// (ChangeTerrain) run beside the same squares filled with no rule asked.

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <cstring>
#include <memory>

#include "bench_floor.h"
#include "bench_world.h"
#include "game/session.h"
#include "map_paint_world.h"
#include "mapview/forms/globe_widget.h"
#include "mapview/forms/map_picture_cache.h"
#include "mapview/forms/qt_map_painter.h"
#include "mapview/global_map_window.h"
#include "mapview/globe_display.h"
#include "mapview/globe_pictures.h"
#include "support/world_position.h"
#include "world/map.h"

namespace veltrana {
namespace {

struct GlobeWorld {
  GlobeWorld() {
    world = std::make_unique<bench::WorldSession>(bench::ShippedFolder());
    session = &world->session;
    loaded = testing::BuildWorldPosition(*session).loaded;
    if (!loaded) return;
    SessionScope scope(*session);
    pictures = std::make_unique<TGlobePictures>();
    RebuildTerrainMap(*session, *pictures);
  }
  std::unique_ptr<bench::WorldSession> world;
  Session* session = nullptr;
  bool loaded = false;
  std::unique_ptr<TGlobePictures> pictures;
};

GlobeWorld& World() {
  static GlobeWorld world;
  return world;
}

void CopyPicture(const TGlobePicture& Picture, QImage& Display) {
  CopyGlobePixels(Picture, Display, 0, 0, kGlobePictureWidth, kGlobePictureHeight);
}

void BM_RepaintGlobeWindow(benchmark::State& state) {
  bench::PaintApplication();
  GlobeWorld& w = World();
  if (!w.loaded) {
    state.SkipWithError("the whole-world position did not load");
    return;
  }
  SessionScope scope(*w.session);
  TGlobeDisplay globe(*w.session, *w.pictures);
  globe.PixelsPerHex = 4;
  globe.SetConvoyCountry(kViewpointActiveAllied);
  // The globe of a 900 x 600 window: the window less its frame, the
  // auto-scroll margins and the toolbar.
  const int width = 900 - 2 * 10 - 68;
  const int height = 600 - TGlobalMapWindow::kToolbarHeight - 2 * 10 - 57;
  globe.VisibleColumns = width / 4;
  globe.VisibleRows = height / 4;
  globe.CenterGlobalMapOnHex({0, 60});
  QImage display = NewGlobeDisplayPicture();
  QImage screen(width, height, QImage::Format_RGB32);
  const auto blit = [&] {
    QPainter qp(&screen);
    for (const TGlobeCopy& c : globe.PaintRect({0, 0, width, height})) {
      const QRect dest(c.Dest.Left, c.Dest.Top, c.Dest.Right - c.Dest.Left, c.Dest.Bottom - c.Dest.Top);
      qp.drawImage(dest, display, QRect(c.SourceX, c.SourceY, dest.width(), dest.height()));
    }
  };
  const auto repaint = [&] {
    CopyPicture(globe.CurrentMap(), display);
    {
      QPainter qp(&display);
      TQtMapPainter painter(qp, TMapPictureCache::Program());
      globe.UpdateConvoyMap(painter);
    }
    blit();
  };
  repaint();
  if (state.range(0) == 0) {
    // The paint: the display picture is current.
    QImage plain = display.copy();
    bench::RunAgainstFloor(state, 3.0, blit, [&] {
      for (const TGlobeCopy& c : globe.PaintRect({0, 0, width, height})) {
        for (int y = c.Dest.Top; y < c.Dest.Bottom; ++y) {
          std::memcpy(screen.scanLine(y) + c.Dest.Left * 4, plain.constScanLine(c.SourceY + y - c.Dest.Top) + c.SourceX * 4,
                      static_cast<std::size_t>(c.Dest.Right - c.Dest.Left) * 4);
        }
      }
    });
    state.counters["goal_ms"] = 16;
  } else {
    // The overlay drawn anew, then the paint.
    bench::RunAgainstFloor(state, 0.0, repaint, [&] {
      CopyPicture(globe.CurrentMap(), display);
      blit();
    });
  }
}
BENCHMARK(BM_RepaintGlobeWindow)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime();

// The same squares of the five pictures filled with one colour.
void FillSquares(TGlobePictures& G, int C, int R) {
  const TPoint at = GlobeHexToPixel(C, R, G.PixelsPerHex);
  for (TGlobePicture& picture : G.Maps) picture.Fill(at.x, at.y, G.PixelsPerHex, G.PixelsPerHex, 0x808080);
}

void BM_RebuildTerrainMap(benchmark::State& state) {
  GlobeWorld& w = World();
  if (!w.loaded) {
    state.SkipWithError("the whole-world position did not load");
    return;
  }
  SessionScope scope(*w.session);
  bench::RunAgainstFloor(
      state, 0.0, [&] { RebuildTerrainMap(*w.session, *w.pictures); },
      [&] {
        for (int r = 0; r < kMapRows; ++r) {
          for (int c = 0; c < kMapColumns; ++c) FillSquares(*w.pictures, c, r);
        }
      });
}
BENCHMARK(BM_RebuildTerrainMap)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_ChangeTerrain(benchmark::State& state) {
  GlobeWorld& w = World();
  if (!w.loaded) {
    state.SkipWithError("the whole-world position did not load");
    return;
  }
  SessionScope scope(*w.session);
  const TSmallPoint hex{120, 40};
  bench::RunAgainstFloor(
      state, 0.0, [&] { ChangeTerrain(*w.session, *w.pictures, hex.x, hex.y); },
      [&] { FillSquares(*w.pictures, hex.x, hex.y); });
}
BENCHMARK(BM_ChangeTerrain)->Unit(benchmark::kMicrosecond)->UseManualTime();

}  // namespace
}  // namespace veltrana
