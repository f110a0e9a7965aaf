// Applying records: received lines read back and applied, against the floor
// of the same work without rules, splitting the same lines into fields, timed
// in the same run. Besides the shared counters of bench_floor.h (the ratio
// of applying to splitting, goal 3):
//   lines/s     record lines applied a second
//   allocs/line heap allocations per applied line (none is the aim for kinds
//               without strings or lists)
// and BM_BuildKindTable the time to declare every kind and attach every
// effect, as the program does once at its start.

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "bench_floor.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "recordlog/grl_applier.h"
#include "recordlog/grl_kind.h"
#include "recordlog/grl_state.h"

namespace veltrana {

// Declared once per program by GRLKinds(); built again here to time it.
#define VELTRANA_RECORD_FAMILY(family) void DeclareRecords_##family(TGRLKindTable& table);
#include "recordlog/record_families.inc"
#undef VELTRANA_RECORD_FAMILY
#define VELTRANA_RECORD_EFFECTS(topic) void AttachRecordEffects_##topic(TGRLKindTable& table);
#include "recordlog/record_effects.inc"
#undef VELTRANA_RECORD_EFFECTS

namespace {

struct TLine {
  TGRLKindId Kind;
  std::string Text;
};

// Kinds of the set-up and the log with their effects: phase changes, skips
// taken back, optional rules, start settings, a scrapping decision with two
// locations; the mixed set adds kinds with strings.
const std::vector<TLine>& ScalarLines() {
  static const std::vector<TLine> lines = {
      {12, "12,41,0,0,2,0,2,0,0"},
      {16, "16,42,0,0,4"},
      {3, "3,43,2,17,-1"},
      {21, "21,44,0,0,4,5"},
      {17, "17,45,0,0,1939,4"},
      {18, "18,46,0,0,-2,1"},
      {19, "19,47,0,0,1"},
      {22, "22,48,0,0,17"},
      {61, "61,49,0,0,3,1893,1894,1895,0,35,120,2,4,0,0,0"},
  };
  return lines;
}

std::vector<TLine> MixedLines() {
  std::vector<TLine> lines = ScalarLines();
  lines.push_back({1, "1,45,1,2,1234567,|01/05/2024|,|10:15:00|,|Player One, Berlin|"});
  lines.push_back({4, "4,50,0,|Player Two|,2,|Rommel|,-1"});
  return lines;
}

// The floor: the line's fields as views, the way any reader of the line
// must at least take it apart.
std::size_t SplitFields(std::string_view line, std::vector<std::string_view>& fields) {
  fields.clear();
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = line.find(',', start);
    fields.push_back(line.substr(start, comma == std::string_view::npos ? comma : comma - start));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return fields.size();
}

void ApplyAgainstSplitting(benchmark::State& state, const std::vector<TLine>& lines) {
  Session session{platform::Platform{}};
  SessionScope scope(session);
  session.CreateGame();
  using Clock = std::chrono::steady_clock;
  std::vector<std::string_view> fields;
  fields.reserve(64);
  // Every kind read once, so that its spare record exists.
  for (const TLine& line : lines) UseGRL(session, line.Kind, line.Text, false);

  constexpr int kRounds = 64;
  Clock::duration applying{};
  Clock::duration splitting{};
  long applied = 0;
  long allocated = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    for (int r = 0; r < kRounds; ++r) {
      for (const TLine& line : lines) {
        benchmark::DoNotOptimize(SplitFields(line.Text, fields));
        benchmark::ClobberMemory();
      }
    }
    const auto t1 = Clock::now();
    const long before = bench::AllocationCount();
    for (int r = 0; r < kRounds; ++r) {
      for (const TLine& line : lines) {
        benchmark::DoNotOptimize(UseGRL(session, line.Kind, line.Text, false));
      }
    }
    allocated += bench::AllocationCount() - before;
    const auto t2 = Clock::now();
    splitting += t1 - t0;
    applying += t2 - t1;
    applied += kRounds * static_cast<long>(lines.size());
  }
  state.counters["lines/s"] =
      benchmark::Counter(static_cast<double>(applied), benchmark::Counter::kIsRate);
  const double lineCount = applied == 0 ? 1.0 : static_cast<double>(applied);
  bench::ReportRatio(state,
                     std::chrono::duration<double, std::nano>(applying).count() / lineCount,
                     std::chrono::duration<double, std::nano>(splitting).count() / lineCount,
                     3.0);
  state.counters["allocs/line"] =
      applied == 0 ? 0.0 : static_cast<double>(allocated) / static_cast<double>(applied);
}

void BM_ApplyRecords(benchmark::State& state) {
  ApplyAgainstSplitting(state, MixedLines());
}
BENCHMARK(BM_ApplyRecords);

void BM_ApplyScalarRecords(benchmark::State& state) {
  ApplyAgainstSplitting(state, ScalarLines());
}
BENCHMARK(BM_ApplyScalarRecords);

void BM_BuildKindTable(benchmark::State& state) {
  for (auto _ : state) {
    TGRLKindTable table;
#define VELTRANA_RECORD_FAMILY(family) DeclareRecords_##family(table);
#include "recordlog/record_families.inc"
#undef VELTRANA_RECORD_FAMILY
#define VELTRANA_RECORD_EFFECTS(topic) AttachRecordEffects_##topic(table);
#include "recordlog/record_effects.inc"
#undef VELTRANA_RECORD_EFFECTS
    benchmark::DoNotOptimize(table.Find(1));
  }
  state.SetLabel("every kind declared, every effect attached");
}
BENCHMARK(BM_BuildKindTable)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace veltrana
