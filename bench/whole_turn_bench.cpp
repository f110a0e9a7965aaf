// A whole turn of Guadalcanal played on two computers by the scripted player
// of the whole-turn tests: from the initiative of the first turn to the
// initiative of the second, through every phase the turn enters, both
// computers stepped until still and their digests compared at each still
// point, as the test does. The set-up before it is made in each iteration,
// untimed. The floor is the same turn's record lines (both computers'),
// split into their fields. Counters besides those of bench_floor.h:
//   records   record lines the two computers sent in the turn
//   stills    still points compared in the turn
// The turn must stay within 3 s (goal_ms).

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench_floor.h"
#include "game/krov_game.h"
#include "phases/phase_types.h"
#include "setup/new_game_fixture.h"
#include "support/end_of_turn_answers.h"
#include "support/entry_pools_player.h"
#include "support/scripted_player.h"
#include "support/turn_player.h"
#include "support/two_computers.h"

namespace veltrana {
namespace {

using testing::TwoComputerGame;
using testing::TwoComputers;

constexpr std::uint32_t kSeed = 1001;

// Two computers whose set-up is done, standing at the first initiative.
struct TSetUpGame {
  std::unique_ptr<TwoComputerGame> game;
  std::unique_ptr<testing::ScriptedTurnPlayer> player;
  int unitsBuilt = 0;
  bool ready = false;
};

void SetUpGuadalcanal(TSetUpGame& g) {
  g = {};
  g.game = std::make_unique<TwoComputerGame>();
  TwoComputers& tc = g.game->tc;
  g.game->ChooseOnForm(TScenarioType::scGuadalcanal);
  testing::AnswerTurnQuestions(tc.a);
  testing::AnswerTurnQuestions(tc.b);
  testing::AnswerEndOfTurnDialogs(tc.a, kSeed, &g.unitsBuilt);
  testing::AnswerEndOfTurnDialogs(tc.b, kSeed + 1, &g.unitsBuilt);
  testing::PlayEntryPoolsDialogs(tc.a);
  testing::PlayEntryPoolsDialogs(tc.b);
  testing::RollFromSeed(tc, kSeed);
  g.game->Start();
  g.player = std::make_unique<testing::ScriptedTurnPlayer>(kSeed);
  g.ready = g.player->SetUp(tc).empty();
  if (g.ready) g.player->Join(tc);
}

std::size_t SentCount(TwoComputers& tc) {
  return tc.a.transport().sent.size() + tc.b.transport().sent.size();
}

// The lines both computers sent from the counts given on.
std::string SentSince(TwoComputers& tc, std::size_t FromA, std::size_t FromB) {
  std::string text;
  const auto add = [&text](const std::vector<std::string>& sent, std::size_t from) {
    for (std::size_t i = from; i < sent.size(); ++i) text += sent[i] + "\n";
  };
  add(tc.a.transport().sent, FromA);
  add(tc.b.transport().sent, FromB);
  return text;
}

void BM_WholeTurnOnTwoComputers(benchmark::State& state) {
  TSetUpGame g;
  std::size_t fromA = 0;
  std::size_t fromB = 0;
  std::string lines;
  int stills = 0;
  std::size_t records = 0;
  bool played = true;
  bench::RunAgainstFloor(
      state, 0,
      [&] {
        SetUpGuadalcanal(g);
        if (!g.ready) {
          state.SkipWithError("the set-up did not end");
          return;
        }
        fromA = g.game->tc.a.transport().sent.size();
        fromB = g.game->tc.b.transport().sent.size();
      },
      [&] {
        if (!g.ready) return;
        TwoComputers& tc = g.game->tc;
        const int turn = static_cast<int>(tc.a.session.Game()->Turn());
        const auto reached = g.player->Play(tc, (turn + 1) % 6, TPhase::pInitiative);
        played = played && reached.refusal.empty();
        stills = reached.comparisons;
        records = SentCount(tc) - fromA - fromB;
        lines = SentSince(tc, fromA, fromB);
      },
      [&] {
        // The floor splits the lines of the turn before, or of this one
        // once it is known: the same lines every iteration after the first.
        benchmark::DoNotOptimize(bench::SplitLinesAndFields(lines));
      });
  if (!played) state.SkipWithError("the turn stopped before its end");
  state.counters["goal_ms"] = 3000;
  state.counters["records"] = static_cast<double>(records);
  state.counters["stills"] = stills;
}

BENCHMARK(BM_WholeTurnOnTwoComputers)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace veltrana
