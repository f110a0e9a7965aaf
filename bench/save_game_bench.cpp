// Saving a new game of "Global War": the whole file written by GameSaveGAM
// (every section, the unit list of some 2,000 units, the file replaced
// through a temporary one). Against splitting the same bytes into lines and
// comma fields, as a reader of the file would. The save must stay within
// 100 ms.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench_floor.h"
#include "bench_new_game.h"
#include "bench_world.h"
#include "game/session.h"
#include "savegame/saved_game.h"

namespace veltrana {
namespace {

void BM_SaveANewGlobalWarGame(benchmark::State& state) {
  namespace fs = std::filesystem;
  const std::string folder = bench::ShippedFolder();
  bench::WorldSession computer(folder);
  Session& s = computer.session;
  SessionScope scope(s);
  if (!bench::CreateGlobalWarGame(s, folder)) {
    state.SkipWithError(computer.Shown().c_str());
    return;
  }
  const fs::path saves = fs::path(folder) / "Saves";
  fs::create_directories(saves);
  const std::string target = (saves / "New.GAM").generic_string();
  // The floor reads as many bytes as the save writes.
  const std::string bytes = SavedGameText(s, false, SaveTimeText(s.Clock().Now()));
  bool failed = false;
  bench::RunAgainstFloor(
      state, 40.0,
      [&] {
        if (!GameSaveGAM(s, target, false, true)) failed = true;
      },
      [&] { benchmark::DoNotOptimize(bench::SplitLinesAndFields(bytes)); });
  if (failed) {
    state.SkipWithError(computer.Shown().c_str());
    return;
  }
  // An Internet game's save is named after its local power ("NP - New - ...").
  for (const fs::directory_entry& entry : fs::directory_iterator(saves)) {
    state.counters["file_bytes"] = static_cast<double>(entry.file_size());
  }
}
BENCHMARK(BM_SaveANewGlobalWarGame)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace
}  // namespace veltrana
