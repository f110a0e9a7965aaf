// Restoring a new game of "Global War": the file GameSaveGAM writes read
// back into a session (the header, the map data loaded again, every section,
// the unit list of some 2,000 units, supply worked out again). Against
// splitting the same bytes into lines and comma fields. The whole read must
// stay within 0.5 s.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench_floor.h"
#include "bench_new_game.h"
#include "bench_world.h"
#include "game/session.h"
#include "savegame/game_restore.h"
#include "savegame/saved_game.h"

namespace veltrana {
namespace {

void BM_RestoreANewGlobalWarGame(benchmark::State& state) {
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
  bench::RunAgainstFloor(
      state, 10.0,
      [&] {
        try {
          if (r.Game() != nullptr) r.FreeGame();
          RestoreCheckedGame(r, file);
        } catch (const std::exception& error) {
          failure = error.what();
        }
      },
      [&] { benchmark::DoNotOptimize(bench::SplitLinesAndFields(file.Text)); });
  if (!failure.empty()) state.SkipWithError(failure.c_str());
  state.counters["goal_ms"] = 500;
}
BENCHMARK(BM_RestoreANewGlobalWarGame)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace
}  // namespace veltrana
