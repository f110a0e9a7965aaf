// The memory of a whole turn of Global War on two computers, played by the
// scripted player of the whole-turn tests: the most heap the two sessions
// hold at once, from before the two computers are made, through the set-up
// from the shipped lists and the first turn, to the initiative of the second.
// The goal is the two sessions' peak under 400 MB (goal_mb). The floor is
// what the two games are once written: both computers' saved-game texts at
// the turn's end. Counters besides those of bench_floor.h:
//   rss_bytes   the process's resident peak (getrusage) after the turn; it
//               holds whatever ran before in this process, so it is the
//               turn's own only when this benchmark runs alone
//               (--benchmark_filter=WholeTurnMemory)
//   records     record lines the two computers sent in the turn

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "bench_floor.h"
#include "game/krov_game.h"
#include "game/phase_types.h"
#include "setup/new_game_fixture.h"
#include "support/end_of_turn_answers.h"
#include "support/entry_pools_player.h"
#include "support/scripted_player.h"
#include "support/shared_game_text.h"
#include "support/turn_player.h"
#include "support/two_computers.h"

namespace veltrana {
namespace {

using testing::TwoComputerGame;
using testing::TwoComputers;

constexpr std::uint32_t kSeed = 1010;
constexpr double kGoalMB = 400;

struct TTurnMemory {
  std::size_t peakBytes = 0;
  std::size_t textBytes = 0;
  std::size_t records = 0;
  std::string stopped;
};

TTurnMemory PlayGlobalWarTurn() {
  TTurnMemory memory;
  const std::size_t before = bench::HeapInUse();
  bench::ResetHeapPeak();
  {
    auto game = std::make_unique<TwoComputerGame>();
    TwoComputers& tc = game->tc;
    game->ChooseOnForm(TScenarioType::scGlobalWar);
    int unitsBuilt = 0;
    testing::AnswerTurnQuestions(tc.a);
    testing::AnswerTurnQuestions(tc.b);
    testing::AnswerEndOfTurnDialogs(tc.a, kSeed, &unitsBuilt);
    testing::AnswerEndOfTurnDialogs(tc.b, kSeed + 1, &unitsBuilt);
    testing::PlayEntryPoolsDialogs(tc.a);
    testing::PlayEntryPoolsDialogs(tc.b);
    testing::RollFromSeed(tc, kSeed);
    game->Start();
    testing::ScriptedTurnPlayer player(kSeed);
    memory.stopped = player.SetUp(tc);
    if (memory.stopped.empty()) {
      player.Join(tc);
      const std::size_t sentBefore = tc.a.transport().sent.size() + tc.b.transport().sent.size();
      const int turn = static_cast<int>(tc.a.session.Game()->Turn());
      memory.stopped = player.Play(tc, (turn + 1) % 6, TPhase::pInitiative).refusal;
      memory.records = tc.a.transport().sent.size() + tc.b.transport().sent.size() - sentBefore;
      memory.textBytes = testing::SharedTextOf(tc.a).size() + testing::SharedTextOf(tc.b).size();
    }
    memory.peakBytes = bench::HeapPeak() - before;
  }
  return memory;
}

void BM_WholeTurnMemoryOnTwoComputers(benchmark::State& state) {
  TTurnMemory memory;
  for (auto _ : state) memory = PlayGlobalWarTurn();
  if (!memory.stopped.empty()) state.SkipWithError(("the turn stopped: " + memory.stopped).c_str());
  bench::ReportBytes(state, static_cast<double>(memory.peakBytes), static_cast<double>(memory.textBytes), 0);
  state.counters["goal_mb"] = kGoalMB;
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["rss_bytes"] = static_cast<double>(usage.ru_maxrss) * 1024;
  state.counters["records"] = static_cast<double>(memory.records);
}

BENCHMARK(BM_WholeTurnMemoryOnTwoComputers)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace veltrana
