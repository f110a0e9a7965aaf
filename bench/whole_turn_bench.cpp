// A whole turn played on two computers by the scripted player of the
// whole-turn tests: from the initiative of the first turn to the initiative
// of the second, through every phase the turn enters, both computers
// stepped until still and their digests compared at each still point, as
// the test does. Global War (the whole world) and Guadalcanal (the smallest
// one). The set-up before it is made in each iteration, untimed.
// The floor is the same records applied without decisions: two more
// computers set up alike from the same seed (untimed) are handed every line
// of the played turn, in the order of their entry numbers, each applied as
// the computer that made it or received it applied it, with no player, no
// dialog and no comparison. Counters besides those of bench_floor.h:
//   records        record lines the two computers sent in the turn
//   stills         still points compared in the turn
//   floor_alike    1 when the floor's computers ended with the played
//                  game's digest; 0 while the phases a control step enters
//                  between two lines are not entered by the floor (so the
//                  floor is the lower bound of applying those lines)
// The turn must stay within 3 s of CPU (goal_ms).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench_floor.h"
#include "game/krov_game.h"
#include "game/phase_types.h"
#include "recordlog/grl_applier.h"
#include "setup/new_game_fixture.h"
#include "support/end_of_turn_answers.h"
#include "support/entry_pools_player.h"
#include "support/scripted_player.h"
#include "support/turn_player.h"
#include "support/two_computers.h"

namespace veltrana {
namespace {

using testing::Computer;
using testing::TwoComputerGame;
using testing::TwoComputers;

// Two computers whose set-up is done, standing at the first initiative.
struct TSetUpGame {
  std::unique_ptr<TwoComputerGame> game;
  std::unique_ptr<testing::ScriptedTurnPlayer> player;
  int unitsBuilt = 0;
  bool ready = false;
  std::size_t fromA = 0;
  std::size_t fromB = 0;
};

void SetUpScenario(TSetUpGame& g, TScenarioType scenario, std::uint32_t seed) {
  g = {};
  g.game = std::make_unique<TwoComputerGame>();
  TwoComputers& tc = g.game->tc;
  g.game->ChooseOnForm(scenario);
  testing::AnswerTurnQuestions(tc.a);
  testing::AnswerTurnQuestions(tc.b);
  testing::AnswerEndOfTurnDialogs(tc.a, seed, &g.unitsBuilt);
  testing::AnswerEndOfTurnDialogs(tc.b, seed + 1, &g.unitsBuilt);
  testing::PlayEntryPoolsDialogs(tc.a);
  testing::PlayEntryPoolsDialogs(tc.b);
  testing::RollFromSeed(tc, seed);
  g.game->Start();
  g.player = std::make_unique<testing::ScriptedTurnPlayer>(seed);
  g.ready = g.player->SetUp(tc).empty();
  if (g.ready) g.player->Join(tc);
  g.fromA = tc.a.transport().sent.size();
  g.fromB = tc.b.transport().sent.size();
}

// A line of the turn: its entry number, its kind, the text and the
// computer that made it (0 the first, 1 the second).
struct TTurnLine {
  long entry = 0;
  TGRLKindId kind = 0;
  std::string text;
  int madeBy = 0;
};

// The field after the kind: the line's entry number.
long EntryOf(const std::string& line) {
  const std::size_t comma = line.find(',');
  return comma == std::string::npos ? 0 : std::strtol(line.c_str() + comma + 1, nullptr, 10);
}

// Every line both computers sent from the counts given on, in the order of
// their entry numbers (lines of one computer keep their order).
std::vector<TTurnLine> TurnLines(TwoComputers& tc, std::size_t FromA, std::size_t FromB) {
  std::vector<TTurnLine> lines;
  const auto add = [&lines](const std::vector<std::string>& sent, std::size_t from, int by) {
    for (std::size_t i = from; i < sent.size(); ++i) {
      lines.push_back({EntryOf(sent[i]), static_cast<TGRLKindId>(std::atoi(sent[i].c_str())), sent[i], by});
    }
  };
  add(tc.a.transport().sent, FromA, 0);
  add(tc.b.transport().sent, FromB, 1);
  std::stable_sort(lines.begin(), lines.end(),
                   [](const TTurnLine& one, const TTurnLine& other) { return one.entry < other.entry; });
  return lines;
}

// The floor's work: each line applied on both computers, the one that made
// it applying it as its own.
void ApplyWithoutDecisions(TwoComputers& tc, const std::vector<TTurnLine>& lines) {
  for (const TTurnLine& line : lines) {
    int by = 0;
    for (Computer* c : {&tc.a, &tc.b}) {
      SessionScope scope(c->session);
      benchmark::DoNotOptimize(UseGRL(c->session, line.kind, line.text, line.madeBy == by));
      ++by;
    }
  }
}

void WholeTurnAgainstFloor(benchmark::State& state, TScenarioType scenario, std::uint32_t seed) {
  using Clock = std::chrono::steady_clock;
  const double clockCost = bench::ThreadCpuClockCostNs();
  std::vector<double> workNs;
  std::vector<double> workCpuNs;
  std::vector<double> floorNs;
  int stills = 0;
  std::size_t records = 0;
  bool played = true;
  bool alike = true;
  for (auto _ : state) {
    TSetUpGame g;
    SetUpScenario(g, scenario, seed);
    if (!g.ready) {
      state.SkipWithError("the set-up did not end");
      break;
    }
    TwoComputers& tc = g.game->tc;
    const int turn = static_cast<int>(tc.a.session.Game()->Turn());
    const double cpu0 = bench::ThreadCpuNs();
    const auto t0 = Clock::now();
    const auto reached = g.player->Play(tc, (turn + 1) % 6, TPhase::pInitiative);
    const auto t1 = Clock::now();
    const double cpu1 = bench::ThreadCpuNs();
    played = played && reached.refusal.empty();
    stills = reached.comparisons;
    const std::vector<TTurnLine> lines = TurnLines(tc, g.fromA, g.fromB);
    records = lines.size();
    const std::uint64_t playedDigest = TwoComputers::Digest(tc.a);

    TSetUpGame replay;
    SetUpScenario(replay, scenario, seed);
    const auto t2 = Clock::now();
    ApplyWithoutDecisions(replay.game->tc, lines);
    const auto t3 = Clock::now();
    alike = alike && TwoComputers::Digest(replay.game->tc.a) == playedDigest &&
            TwoComputers::Digest(replay.game->tc.b) == playedDigest;

    const double w = std::chrono::duration<double, std::nano>(t1 - t0).count();
    workNs.push_back(w);
    workCpuNs.push_back(cpu1 - cpu0);
    floorNs.push_back(std::chrono::duration<double, std::nano>(t3 - t2).count());
    state.SetIterationTime(w * 1e-9);
  }
  if (!played) state.SkipWithError("the turn stopped before its end");
  bench::ReportRatio(state, bench::Median(workNs), bench::Median(floorNs), 0,
                     std::max(0.0, bench::Median(workCpuNs) - clockCost));
  state.counters["goal_ms"] = 3000;
  state.counters["records"] = static_cast<double>(records);
  state.counters["stills"] = stills;
  state.counters["floor_alike"] = alike ? 1 : 0;
}

void BM_WholeTurnOnTwoComputers_GlobalWar(benchmark::State& state) {
  WholeTurnAgainstFloor(state, TScenarioType::scGlobalWar, 1000u + static_cast<std::uint32_t>(TScenarioType::scGlobalWar));
}
BENCHMARK(BM_WholeTurnOnTwoComputers_GlobalWar)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);

void BM_WholeTurnOnTwoComputers_Guadalcanal(benchmark::State& state) {
  WholeTurnAgainstFloor(state, TScenarioType::scGuadalcanal, 1001);
}
BENCHMARK(BM_WholeTurnOnTwoComputers_Guadalcanal)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace veltrana
