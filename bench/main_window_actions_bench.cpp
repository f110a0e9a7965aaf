// The main window's commands take their states by the enabling rules after
// every control step and command and before a menu opens, so one update
// must cost next to nothing. On the whole-world position (1,200 units on the
// map) in the weather phase, where Undo All is not offered and so the map
// is not scanned for a move to take back:
// - BM_ActionManagerUpdate: every rule over the table of commands (goal:
//   under 0.2 ms), against a walk that sets each command's state once.

#include <benchmark/benchmark.h>

#include <memory>

#include "bench_floor.h"
#include "bench_world.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "support/world_position.h"
#include "ui/action_table.h"
#include "ui/main_form.h"
#include "units/unit_stacks.h"

namespace veltrana {
namespace {

struct ActionsWorld {
  ActionsWorld() {
    world = std::make_unique<bench::WorldSession>(bench::ShippedFolder());
    session = &world->session;
    position = testing::BuildWorldPosition(*session);
    if (!position.loaded) return;
    SessionScope scope(*session);
    session->Game()->BypassPhase(TPhase::pWeather);
    if (!UnitStacks(*session).MovingStack) CreateMovingStacks(*session);
    form = std::make_unique<TMainForm>(*session);
  }
  std::unique_ptr<bench::WorldSession> world;
  Session* session = nullptr;
  testing::WorldPosition position;
  std::unique_ptr<TMainForm> form;
  TActionTable table;
};

ActionsWorld& World() {
  static ActionsWorld w;
  return w;
}

void BM_ActionManagerUpdate(benchmark::State& state) {
  ActionsWorld& w = World();
  if (!w.position.loaded) {
    state.SkipWithError("the shipped world did not load");
    return;
  }
  SessionScope scope(*w.session);
  bench::RunAgainstFloor(
      state, 0.0, [&] { ActionManagerUpdate(*w.session, *w.form, w.table); },
      [&] {
        for (TAction& a : w.table.Actions()) {
          a.Enabled = !a.Enabled;
          benchmark::DoNotOptimize(a);
        }
      });
  state.counters["actions"] = static_cast<double>(w.table.Actions().size());
  state.counters["goal_us"] = 200;
}
BENCHMARK(BM_ActionManagerUpdate)->Unit(benchmark::kMicrosecond)->UseManualTime();

}  // namespace
}  // namespace veltrana
