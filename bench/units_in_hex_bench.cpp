// The Units-in-Hex window over a hex of 30 units of both sides, on the
// whole-world position (the shipped world with about 1,200 units):
// - BM_UnitsInHex30: each iteration points the window at that hex from
//   another one (the copy in display order, the filter, the viewer's items
//   and the two-side summary in the main window's unit data panel), shows
//   each of the 30 units in the panel, and paints the 30 cells offscreen
//   (goal: under 4 ms, ratio 3), against the same 30 counters drawn with
//   no rule asked.
// - BM_StackChangeReachesItsViewers: a unit added to and taken from a
//   viewer's stack while the window shows the hex, reaching only the
//   entries that show its units (goal: under 20 us).

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <memory>
#include <string>
#include <vector>

#include "bench_floor.h"
#include "bench_world.h"
#include "countries/country_state.h"
#include "countries/major_country.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "map_paint_world.h"
#include "mapview/counter_drawing.h"
#include "mapview/forms/map_picture_cache.h"
#include "mapview/forms/qt_map_painter.h"
#include "support/world_position.h"
#include "panels/forms/stack_viewer_widget.h"
#include "panels/game_stack_viewer.h"
#include "panels/unit_texts.h"
#include "panels/units_in_hex.h"
#include "units/land_unit.h"
#include "units/stack_grid.h"
#include "units/unit_stacks.h"
#include "units/unit_table.h"
#include "world/map.h"

namespace veltrana {
namespace {

struct HexWorld {
  HexWorld() {
    world = std::make_unique<bench::WorldSession>(bench::ShippedFolder());
    session = &world->session;
    const testing::WorldPosition position = testing::BuildWorldPosition(*session);
    if (!position.loaded) return;
    SessionScope scope(*session);
    TKROVGame& game = *session->Game();
    game.FLocalMajorPower = session->countries->Major(TMajorCountries::mcGermany);
    // 15 units of each side gathered in one hex, another hex with one unit.
    hex = position.quietHex;
    other = {static_cast<std::int16_t>(hex.x + 2), hex.y};
    int axis = 0, allied = 0;
    const TCountryID german = session->countries->Major(TMajorCountries::mcGermany)->ID;
    const TCountryID soviet = session->countries->Major(TMajorCountries::mcUSSR)->ID;
    for (int i = 0; i < 30; ++i) {
      auto* u = new TLandUnit(i % 2 == 0 ? "Inf" : "Arm", false, i < 15 ? german : soviet,
                              i % 2 == 0 ? TUnitType::utInfantry : TUnitType::utArmor, 1941);
      u->MoveInto({TUnitPlacement::upOnMap, hex.x, hex.y, TTurn::tJanFeb}, false);
      ++(u->Side() == TSides::sdAxis ? axis : allied);
    }
    auto* lone = new TLandUnit("Inf", false, session->map->GetHexCountryID(other.x, other.y),
                               TUnitType::utInfantry, 1941);
    lone->MoveInto({TUnitPlacement::upOnMap, other.x, other.y, TTurn::tJanFeb}, false);
    const TMapStack* stack = UnitStacks(*session).UnitStackTable->OwnStack(hex.x, hex.y);
    loaded = stack != nullptr && stack->Count() == 30 && axis == 15 && allied == 15;
    why = "axis " + std::to_string(axis) + ", allied " + std::to_string(allied) + ", in hex " +
          std::to_string(stack != nullptr ? stack->Count() : -1);
    AUnitsInHexExecute(*session);
  }
  std::unique_ptr<bench::WorldSession> world;
  Session* session = nullptr;
  TSmallPoint hex{}, other{};
  bool loaded = false;
  std::string why;
};

HexWorld& UnitsInHexWorld() {
  static HexWorld world;
  return world;
}

void BM_UnitsInHex30(benchmark::State& state) {
  bench::PaintApplication();
  HexWorld& w = UnitsInHexWorld();
  if (!w.loaded) {
    state.SkipWithError(("the hex of 30 units could not be made: " + w.why).c_str());
    return;
  }
  SessionScope scope(*w.session);
  TUnitPanels& panels = UnitPanelsOf(*w.session);
  TUnitsInHexForm& form = *panels.UnitsInHexForm;
  TStackViewer& viewer = form.StackViewerUPanel;
  const int width = viewer.EffectiveWidth * 16;
  QImage image(width, viewer.EffectiveHeight * 2 + 4, QImage::Format_RGB32);
  const TMapStack& stack = *UnitStacks(*w.session).UnitStackTable->OwnStack(w.hex.x, w.hex.y);
  const auto work = [&] {
    form.SetUIHStack(w.hex.x, w.hex.y, true);
    TUnitStack* shown = form.Viewer().SVStack();
    for (std::int32_t i = 0; i < shown->Count(); ++i) {
      ShowUnitData(*w.session, panels.UniversalUnitData, shown->GetItem(i));
    }
    QPainter painter(&image);
    PaintStackViewerCells(painter, *w.session, viewer, 0, width, Qt::blue);
  };
  const auto floor = [&] {
    QPainter painter(&image);
    TQtMapPainter mapPainter(painter, TMapPictureCache::Program());
    mapPainter.SetZoomFactor(200);
    TUnitCanvas canvas(mapPainter, w.session->countries.get());
    canvas.Metrics = SetCounterDrawMetrics(1, 4, canvas.Metrics);
    canvas.NewImage = true;
    for (std::int32_t i = 0; i < stack.Count(); ++i) {
      DrawUnitCounter(*stack.GetItem(i), canvas, 2 + (i / 2) * viewer.EffectiveWidth + 7,
                      2 + (i % 2) * viewer.EffectiveHeight + 7);
    }
  };
  // The pictures are scaled on first use.
  form.SetUIHStack(w.other.x, w.other.y, true);
  work();
  bench::RunAgainstFloor(
      state, 3.0, [&] { form.SetUIHStack(w.other.x, w.other.y, true); }, work, floor);
  state.counters["units"] = static_cast<double>(form.Viewer().SVStack()->Count());
  // The cells the paint draws (none would mean a phase that draws nothing).
  form.SetUIHStack(w.hex.x, w.hex.y, true);
  int cells = 0;
  for (std::int32_t i = 0; i < viewer.Count(); ++i) {
    const TCellRect r{0, 0, viewer.EffectiveWidth, viewer.EffectiveHeight};
    cells += SVDoDrawItem(*w.session, viewer, i, r, false).Draw ? 1 : 0;
  }
  state.counters["cells"] = cells;
  state.counters["goal_ms"] = 4;
}
BENCHMARK(BM_UnitsInHex30)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_StackChangeReachesItsViewers(benchmark::State& state) {
  HexWorld& w = UnitsInHexWorld();
  if (!w.loaded) {
    state.SkipWithError("the hex of 30 units could not be made");
    return;
  }
  SessionScope scope(*w.session);
  TUnitPanels& panels = UnitPanelsOf(*w.session);
  TUnitsInHexForm& form = *panels.UnitsInHexForm;
  form.SetUIHStack(w.hex.x, w.hex.y, true);
  // A second viewer (the pool form's) that shows none of the hex's units.
  TStackViewer pool(TStackViewerKind::Sts, 400);
  TGameStackViewer& entry = panels.GetItem(40);
  entry.AssignServerAndUnitData(&pool, nullptr);
  const TMapStack& other = *UnitStacks(*w.session).UnitStackTable->OwnStack(w.other.x, w.other.y);
  TUnit* lone = other.GetItem(0);
  const auto work = [&] {
    entry.OwnStack().Add(lone);
    entry.OwnStack().DeleteUnit(lone);
  };
  // The floor: the same unit looked for in every entry's stack.
  const auto floor = [&] {
    int found = 0;
    for (int i = 0; i < kGameStackViewerCount; ++i) {
      if (const TUnitStack* s = panels.GetItem(i).SVStack()) found += s->UnitInStack(lone) ? 1 : 0;
    }
    benchmark::DoNotOptimize(found);
  };
  bench::RunAgainstFloor(state, 0.0, work, floor);
  entry.Unbind();
  state.counters["goal_us"] = 20;
}
BENCHMARK(BM_StackChangeReachesItsViewers)->Unit(benchmark::kMicrosecond)->UseManualTime();

}  // namespace
}  // namespace veltrana
