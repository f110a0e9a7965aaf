// Four map windows open on the shipped world (1920 x 910 at zoom level 4,
// three of 960 x 540): a land move's notices (two hexes and one stack) routed
// through the map-area table to the windows that show them and painted, and
// all four windows painted whole. The floor is the map paint's hex walk over
// a 1920 x 1080 window. Goals are in time: the notices within 2 ms, the four
// windows within the map paint's 8 ms per 1920 x 1080, scaled by area.

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRegion>
#include <memory>
#include <string>
#include <vector>

#include "bench_floor.h"
#include "map_paint_world.h"
#include "bench_world.h"
#include "game/session.h"
#include "mapview/forms/map_picture_cache.h"
#include "mapview/forms/qt_map_painter.h"
#include "mapview/game_map_paint.h"
#include "mapview/map_windows.h"
#include "support/recording_painter.h"
#include "units/land_unit.h"
#include "units/stack_grid.h"
#include "units/unit_stacks.h"
#include "units/unit_table.h"
#include "world/map.h"
#include "world/map_loader.h"

namespace veltrana {
namespace {

// A map window painting into an image: invalidated rectangles wait for the
// flush, as the window system would paint them; a stack paints at once.
class BenchWindow : public IMapWindow {
 public:
  BenchWindow(Session& S, int Width, int Height) : session(S), image(Width, Height, QImage::Format_RGB32) {
    view.SetClientSize(Width, Height);
    view.SetZoomFactor(kZoomFactors[4]);
  }
  std::string Caption() const override { return caption; }
  void SetCaption(const std::string& Value) override { caption = Value; }
  TFormRect Bounds() const override { return {0, 0, image.width(), image.height()}; }
  void SetBounds(const TFormRect&) override {}
  bool Visible() const override { return true; }
  void SetVisible(bool) override {}
  bool Minimized() const override { return false; }
  bool Showing() const override { return true; }
  void Focus() override {}
  void PlaceMapArea(int) override {}
  TMapViewport& Viewport() override { return view; }
  TMapDisplay& Display() override { return display; }
  int ZoomLevel() const override { return 4; }
  void SetZoomLevel(int) override {}
  void InvalidateHex(int Column, int Row) override {
    const TRect r = view.HexRect(Column, Row);
    pending += QRect(QPoint(r.Left, r.Top), QPoint(r.Right - 1, r.Bottom - 1));
  }
  void PaintStackNow(int Column, int Row) override {
    const TRect r = view.HexRect(Column, Row);
    Paint(QRect(QPoint(r.Left, r.Top), QPoint(r.Right - 1, r.Bottom - 1)));
  }
  void PaintUnitsNow() override {}
  void Invalidate() override { pending = QRegion(image.rect()); }
  void Validate() override { pending = QRegion(); }
  void UpdateNow() override {
    for (const QRect& r : pending) Paint(r);
    pending = QRegion();
  }
  void UpdateCursor() override {}
  TPoint ScreenToClient(TPoint Screen) const override { return Screen; }
  bool ClientContains(TPoint) const override { return false; }
  void ShowStackPicture(std::optional<TPoint>) override {}

  void Paint(const QRect& r) {
    QPainter qp(&image);
    qp.setClipRect(r);
    TQtMapPainter painter(qp, TMapPictureCache::Program());
    PaintGameMap(session, view, painter, {r.left(), r.top(), r.right() + 1, r.bottom() + 1},
                 display, markers);
  }

  Session& session;
  QImage image;
  TMapViewport view;
  TMapDisplay display;
  TMapMarkers markers;
  QRegion pending;
  std::string caption;
};

class BenchHost : public TMapWindowHost {
 public:
  TFormRect MainWindowBounds() const override { return {164, 0, 896, 170}; }
  void PlaceMainWindow(int, int) override {}
  IMapWindow* CreateDetailedMapWindow() override { return nullptr; }
  void FreeDetailedMapWindow(IMapWindow*) override {}
  TPoint CursorPos() const override { return {-1, -1}; }
  void RunMainCommand(TMainCommand) override {}
};

struct WindowsWorld {
  WindowsWorld() {
    world = std::make_unique<bench::WorldSession>(bench::ShippedFolder());
    session = &world->session;
    SessionScope scope(*session);
    loaded = LoadMapCSVFiles(*session, StandardMapPath(*session));
    if (!loaded) return;
    bench::AddPaintStacks(*session);
    paris = session->map->FindCityInCountry("Paris", 255);
    AttachMapWindowHost(*session, &host);
    CreateMapAreaTable(*session);
    const int sizes[4][2] = {{1920, 910}, {960, 540}, {960, 540}, {960, 540}};
    const int offsets[4][2] = {{4, 0}, {0, 0}, {8, 2}, {-6, -3}};
    for (int i = 0; i < 4; ++i) {
      windows.push_back(std::make_unique<BenchWindow>(*session, sizes[i][0], sizes[i][1]));
      windows.back()->view.CenterOnHex(paris.x + offsets[i][0], paris.y + offsets[i][1]);
      MapAreaTableOf(*session)->Add(windows.back().get());
    }
    floorView.SetClientSize(1920, 1080);
    floorView.SetZoomFactor(125);
    floorView.CenterOnHex(paris.x + 4, paris.y);
  }
  std::unique_ptr<bench::WorldSession> world;
  Session* session = nullptr;
  bool loaded = false;
  TSmallPoint paris{};
  BenchHost host;
  std::vector<std::unique_ptr<BenchWindow>> windows;
  TMapViewport floorView;
};

WindowsWorld& World() {
  static WindowsWorld world;
  return world;
}

void PaintAll(WindowsWorld& w) {
  for (auto& window : w.windows) {
    window->Invalidate();
    window->UpdateNow();
  }
}

// The world with its four windows painted once (the pictures are scaled
// once per zoom factor); none when the shipped world did not load.
WindowsWorld* PaintedWorld(benchmark::State& state) {
  bench::PaintApplication();
  WindowsWorld& w = World();
  if (!w.loaded) {
    state.SkipWithError("the shipped world did not load");
    return nullptr;
  }
  SessionScope scope(*w.session);
  PaintAll(w);
  return &w;
}

void BM_LandMoveNotices(benchmark::State& state) {
  WindowsWorld* world = PaintedWorld(state);
  if (world == nullptr) return;
  WindowsWorld& w = *world;
  SessionScope scope(*w.session);
  TMapAreaTable& table = *MapAreaTableOf(*w.session);
  const TSmallPoint from{static_cast<std::int16_t>(w.paris.x + 1), w.paris.y};
  const TSmallPoint to{static_cast<std::int16_t>(w.paris.x + 2), w.paris.y};
  testing::NullPainter nullPainter;
  bench::RunAgainstFloor(
      state, 0.0,
      [&] {
        table.RedrawHex(from.x, from.y);
        table.RedrawHex(to.x, to.y);
        table.RedrawStack(to.x, to.y);
        for (auto& window : w.windows) window->UpdateNow();
      },
      [&] { bench::WalkPaintHexes(*w.session->map, w.floorView, nullPainter); });
  state.counters["goal_ms"] = 2.0;
}
BENCHMARK(BM_LandMoveNotices)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_PaintFourMapWindows(benchmark::State& state) {
  WindowsWorld* world = PaintedWorld(state);
  if (world == nullptr) return;
  WindowsWorld& w = *world;
  SessionScope scope(*w.session);
  testing::NullPainter nullPainter;
  bench::RunAgainstFloor(state, 0.0, [&] { PaintAll(w); }, [&] { bench::WalkPaintHexes(*w.session->map, w.floorView, nullPainter); });
  // 8 ms per 1920 x 1080, scaled by the windows' area.
  state.counters["goal_ms"] = 8.0 * (1920.0 * 910 + 3 * 960.0 * 540) / (1920.0 * 1080);
}
BENCHMARK(BM_PaintFourMapWindows)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace
}  // namespace veltrana
