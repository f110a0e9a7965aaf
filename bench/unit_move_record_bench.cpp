// The unit move record at its largest: 200 units and a path of ten hexes,
// written to its line and read back, against the floor of splitting the same
// line into its fields. The goal: well under 20 microseconds for the pair.

#include <benchmark/benchmark.h>

#include <string>
#include <string_view>

#include "bench_floor.h"
#include "recordlog/grl_kind.h"
#include "recordlog/records_unit_move.h"

namespace veltrana {
namespace {

TRL_UMov LargestMove() {
  TRL_UMov move;
  move.EntryNum = 123456;
  move.TransNum = 4567;
  move.FromColumn = 120;
  move.FromRow = 35;
  move.ToColumn = 130;
  move.ToRow = 38;
  move.PathCount = 10;
  for (std::size_t i = 0; i < kGRLMovePathHexes; ++i) {
    move.PathHex(i) = {static_cast<std::int16_t>(121 + i), 36};
  }
  move.UnitCount = 200;
  for (std::uint16_t i = 0; i < 200; ++i) {
    move.Units.push_back({static_cast<std::uint16_t>(1000 + i), 3, 0});
  }
  return move;
}

std::size_t SplitFields(std::string_view line) {
  std::size_t fields = 1;
  for (std::size_t comma = line.find(','); comma != std::string_view::npos;
       comma = line.find(',', comma + 1)) {
    benchmark::DoNotOptimize(line.data() + comma);
    ++fields;
  }
  return fields;
}

void BM_UnitMoveRecordRoundTrip(benchmark::State& state) {
  const TGRLKind& kind = *GRLKinds().Find(TRL_UMov::Kind);
  const TRL_UMov move = LargestMove();
  const std::string line = kind.Write(move);
  TRL_UMov read;
  std::string error;
  bench::RunAgainstFloor(
      state, 8.0,
      [&] {
        const std::string written = kind.Write(move);
        benchmark::DoNotOptimize(kind.ReadInto(written, read, error));
      },
      [&] { benchmark::DoNotOptimize(SplitFields(line)); });
  state.SetLabel("200 units, 10 path hexes: written and read back");
}
BENCHMARK(BM_UnitMoveRecordRoundTrip)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace veltrana
