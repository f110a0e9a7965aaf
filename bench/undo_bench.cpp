// Whether any unit on the map can take back its last move (AnyCanUndo), as
// the phases ask it at every idle step, on the whole-world position in the
// land movement phase with nothing to take back: every unit is looked at
// (goal: ratio 3), against the same walk over the map's stacks reading each
// unit's undo record.

#include <benchmark/benchmark.h>

#include <memory>

#include "bench_floor.h"
#include "bench_world.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "support/world_position.h"
#include "tables/undo_data.h"
#include "ui/undo_commands.h"
#include "units/map_stack.h"
#include "units/stack_grid.h"
#include "units/unit.h"
#include "units/unit_stacks.h"
#include "world/hex_grid.h"

namespace veltrana {
namespace {

struct UndoWorld {
  UndoWorld() {
    world = std::make_unique<bench::WorldSession>(bench::ShippedFolder());
    session = &world->session;
    position = testing::BuildWorldPosition(*session);
    if (!position.loaded) return;
    SessionScope scope(*session);
    session->Game()->BypassPhase(TPhase::pLandMovement);
  }
  std::unique_ptr<bench::WorldSession> world;
  Session* session = nullptr;
  testing::WorldPosition position;
};

void BM_AnyCanUndoNothingToTakeBack(benchmark::State& state) {
  static UndoWorld w;
  if (!w.position.loaded) {
    state.SkipWithError("the shipped world did not load");
    return;
  }
  SessionScope scope(*w.session);
  const TUnitStackTable& grid = *UnitStacks(*w.session).UnitStackTable;
  const auto any = [&] { benchmark::DoNotOptimize(AnyCanUndo(*w.session)); };
  const auto walk = [&] {
    std::int32_t withUndo = 0;
    for (std::int32_t r = 0; r < kMapRows; ++r) {
      for (std::int32_t c = 0; c < kMapColumns; ++c) {
        const TMapStack* stack = grid.GetItem(c, r);
        for (std::int32_t i = 0; i < stack->Count(); ++i) {
          withUndo += stack->GetItem(i)->UndoData != nullptr ? 1 : 0;
        }
      }
    }
    benchmark::DoNotOptimize(withUndo);
  };
  bench::RunAgainstFloor(state, 3.0, any, walk);
  state.counters["units"] = w.position.units;
}
BENCHMARK(BM_AnyCanUndoNothingToTakeBack)->Unit(benchmark::kMicrosecond)->UseManualTime();

}  // namespace
}  // namespace veltrana
