// Restoring a new game of "Global War": the file GameSaveGAM writes read
// back into a session (the header, every section, the unit list of some
// 2,000 units), the map data loaded again and supply worked out again
// apart, the game in hand left beforehand (untimed, as the restore proper
// begins once it is gone). Against splitting the same bytes into lines and
// comma fields. The whole restore, those two included, must stay within
// 0.5 s.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "bench_floor.h"
#include "bench_new_game.h"
#include "bench_world.h"
#include "game/flag_scope.h"
#include "game/session.h"
#include "savegame/game_restore.h"
#include "savegame/saved_game.h"

namespace veltrana {
namespace {

// Times the steps a restore runs besides reading its sections.
class TApartClock : public TRestoreStages {
 public:
  void BeginApart() override {
    wall_ = std::chrono::steady_clock::now();
    cpu_ = bench::ThreadCpuNs();
  }
  void EndApart() override {
    apart_.CpuNs += bench::ThreadCpuNs() - cpu_;
    apart_.Ns +=
        std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - wall_).count();
  }
  bench::TApartNs Take() { return std::exchange(apart_, bench::TApartNs{}); }

 private:
  std::chrono::steady_clock::time_point wall_;
  double cpu_ = 0;
  bench::TApartNs apart_;
};

// Sections: the map load and the supply worked out again are left out of
// the time (they have benchmarks of their own); Whole: all of it, within
// 0.5 s.
void RestoreANewGlobalWarGame(benchmark::State& state, bool Sections) {
  namespace fs = std::filesystem;
  const std::string folder = bench::ShippedFolder();
  bench::WorldSession computer(folder);
  Session& s = computer.session;
  SessionScope scope(s);
  if (!bench::CreateGlobalWarGame(s, folder)) {
    state.SkipWithError(computer.Shown().c_str());
    return;
  }
  TSavedGameFile file;
  file.FileName = (fs::path(folder) / "Restored.GAM").generic_string();
  file.Text = SavedGameText(s, false, SaveTimeText(s.Clock().Now()));
  bench::WorldSession reader(folder);
  Session& r = reader.session;
  SessionScope readerScope(r);
  std::string failure;
  TApartClock apart;
  // The game in hand is left before the file is read, as a restore leaves
  // it (keeping the map): no part of the restore's time.
  const auto leave = [&] {
    if (r.Game() == nullptr) return;
    const TFlagScope leaving(r.control.LeavingForRestore, true);
    const TFlagScope freeing(r.control.FreeingGame, true);
    r.FreeGame();
  };
  const auto restore = [&] {
    try {
      RestoreCheckedGame(r, file, &apart);
    } catch (const std::exception& error) {
      failure = error.what();
    }
  };
  const auto floor = [&] { benchmark::DoNotOptimize(bench::SplitLinesAndFields(file.Text)); };
  if (Sections) {
    bench::RunAgainstFloor(
        state, 10.0, leave,
        [&] {
          restore();
          return apart.Take();
        },
        floor);
  } else {
    bench::RunAgainstFloor(state, 0.0, leave, restore, floor);
    state.counters["goal_ms"] = 500;
  }
  if (!failure.empty()) state.SkipWithError(failure.c_str());
}

void BM_RestoreANewGlobalWarGame(benchmark::State& state) {
  RestoreANewGlobalWarGame(state, true);
}
BENCHMARK(BM_RestoreANewGlobalWarGame)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_RestoreANewGlobalWarGameWhole(benchmark::State& state) {
  RestoreANewGlobalWarGame(state, false);
}
BENCHMARK(BM_RestoreANewGlobalWarGameWhole)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace
}  // namespace veltrana
