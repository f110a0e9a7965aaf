// Applying records: received lines read back and applied, lines per second.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "game/krov_game.h"
#include "game/session.h"
#include "recordlog/grl_applier.h"
#include "recordlog/grl_state.h"

namespace veltrana {
namespace {

void BM_ApplyRecords(benchmark::State& state) {
  Session session{platform::Platform{}};
  SessionScope scope(session);
  session.CreateGame();
  // A mix: phase changes, skips taken back, optional rules and a log-only kind.
  const std::vector<std::pair<TGRLKindId, std::string>> lines = {
      {12, "12,41,0,0,2,0,2,0,0"},
      {16, "16,42,0,0,4"},
      {3, "3,43,2,17,-1"},
      {21, "21,44,0,0,4,5"},
      {1, "1,45,1,2,1234567,|01/05/2024|,|10:15:00|,|Player One, Berlin|"},
  };
  std::size_t applied = 0;
  for (auto _ : state) {
    for (const auto& [kind, line] : lines) {
      session.GRL().GRLReadText = line;
      benchmark::DoNotOptimize(UseGRL(session, kind, false));
      ++applied;
    }
  }
  state.counters["lines/s"] =
      benchmark::Counter(static_cast<double>(applied), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ApplyRecords);

}  // namespace
}  // namespace veltrana
