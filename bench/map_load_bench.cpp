// Loading the whole world from its sixteen map data files, against reading
// the same files and splitting them into lines and comma fields: the shipped
// world (data/Map Data) and a generated full-size one. And the most heap the
// load of the shipped world takes, against the size of its files.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench_floor.h"
#include "bench_world.h"
#include "support/world_fixture.h"
#include "world/map.h"
#include "world/map_loader.h"

namespace veltrana {
namespace {

using bench::NativeFileNames;
using bench::ShippedFolder;
using bench::WorldSession;

void LoadAgainstReading(benchmark::State& state, const std::string& folder,
                        const std::string& path) {
  WorldSession world(folder);
  SessionScope scope(world.session);
  const std::string mapPath = path.empty() ? StandardMapPath(world.session) : path;
  const std::vector<std::string> files = NativeFileNames(world.session, mapPath);
  bool failed = false;
  bench::RunAgainstFloor(
      state, 3.0,
      [&] {
        if (!failed && !LoadMapCSVFiles(world.session, mapPath)) failed = true;
        benchmark::DoNotOptimize(world.session.map.get());
      },
      [&] { benchmark::DoNotOptimize(bench::ReadAndSplit(files)); });
  if (failed) state.SkipWithError(world.Shown().c_str());
}

void BM_LoadShippedWorld(benchmark::State& state) {
  LoadAgainstReading(state, ShippedFolder(), {});
}
BENCHMARK(BM_LoadShippedWorld)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_LoadGeneratedWorld(benchmark::State& state) {
  std::random_device random;
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("veltrana-bench-" + std::to_string(random()));
  const std::string path = testing::WorldFixture().Write(folder.generic_string());
  LoadAgainstReading(state, folder.generic_string(), path);
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_LoadGeneratedWorld)->Unit(benchmark::kMillisecond)->UseManualTime();

// The heap a first load takes at its peak, the world it builds included.
void BM_LoadShippedWorldPeakHeap(benchmark::State& state) {
  std::size_t peak = 0;
  std::size_t bytes = 0;
  bool failed = false;
  for (auto _ : state) {
    WorldSession world(ShippedFolder());
    SessionScope scope(world.session);
    const std::string path = StandardMapPath(world.session);
    std::vector<std::string> contents;
    bytes = bench::ReadFiles(NativeFileNames(world.session, path), contents);
    contents.clear();
    contents.shrink_to_fit();
    const std::size_t before = bench::HeapInUse();
    bench::ResetHeapPeak();
    failed = failed || !LoadMapCSVFiles(world.session, path);
    peak = std::max(peak, bench::HeapPeak() - before);
  }
  if (failed) state.SkipWithError("the shipped world does not load");
  bench::ReportBytes(state, static_cast<double>(peak), static_cast<double>(bytes), 2.0);
}
BENCHMARK(BM_LoadShippedWorldPeakHeap)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace veltrana
