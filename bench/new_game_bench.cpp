// Creating a game of "Global War" from its opening records, as a computer
// that receives them does: the records applied one by one, then the whole
// creation on the shipped map and unit data. Against reading the same data
// files and splitting them into lines and comma fields.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bench_floor.h"
#include "bench_new_game.h"
#include "bench_world.h"
#include "game/session.h"
#include "units/unit_data_files.h"
#include "world/map_loader.h"

namespace veltrana {
namespace {

void BM_CreateGlobalWarFromItsRecords(benchmark::State& state) {
  const std::string folder = bench::ShippedFolder();
  const std::vector<std::string> lines = bench::GlobalWarOpeningLines(folder);
  std::unique_ptr<bench::WorldSession> computer;
  std::vector<std::string> files;
  {
    bench::WorldSession names(folder);
    SessionScope scope(names.session);
    files = bench::NativeFileNames(names.session, StandardMapPath(names.session));
    const std::string units = folder + "/Data/Unit Data/";
    for (const char* suffix : {"LND.CSV", "AIR.CSV", "NAV.CSV", "SPC.CSV"}) {
      files.push_back(units + UnitDataFileName(kStandardUnitsFile, suffix));
    }
  }
  bool failed = false;
  // The creation must stay under a second; the floor reads some 2.3 MB of
  // files in about 5 ms, so a ratio of 100 keeps well inside it.
  bench::RunAgainstFloor(
      state, 100.0,
      [&] {
        // The computer before the game: it knows the players and waits.
        computer.reset();
        computer = std::make_unique<bench::WorldSession>(folder);
        Session& s = computer->session;
        SessionScope scope(s);
        bench::PrepareReceiver(s);
      },
      [&] {
        Session& s = computer->session;
        SessionScope scope(s);
        if (!bench::ApplyOpeningLines(s, lines)) failed = true;
        benchmark::DoNotOptimize(s.Game());
      },
      [&] { benchmark::DoNotOptimize(bench::ReadAndSplit(files)); });
  if (failed) state.SkipWithError(computer ? computer->Shown().c_str() : "no computer");
  {
    // The last game goes with its session.
    if (computer) {
      SessionScope scope(computer->session);
      computer.reset();
    }
  }
}
BENCHMARK(BM_CreateGlobalWarFromItsRecords)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace
}  // namespace veltrana
