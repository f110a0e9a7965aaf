#pragma once
// Every benchmark here measures its work beside the floor of that work: the
// same job done with no rules (the same bytes read and split into lines and
// fields, the same record lines split, the same hexes walked breadth-first,
// the same units walked). Both run in the same binary and the same run,
// interleaved iteration by iteration, so that what the machine is doing at
// the time weighs on both alike: an absolute time drifts from run to run on a
// shared machine, the ratio does not.
//
// A benchmark reports these counters, which tools/bench-table reads:
//   "work_ns"      the work, nanoseconds an iteration (median)
//   "work_cpu_ns"  the CPU time of the work, nanoseconds an iteration (median)
//   "baseline_ns"  the floor, nanoseconds an iteration (median)
//   "ratio"        work_ns / baseline_ns
//   "goal"         the ratio the work must stay within; 0 while it has none
// A figure in bytes in place of time reports "work_bytes" and
// "baseline_bytes" instead of the two times.
// A work with a goal in time as well sets "goal_us" or "goal_ms": the table
// judges the work's CPU time against it (its time where it has no CPU time),
// as a core this process waited for is no part of the work.
//
// A new benchmark: register it with ->UseManualTime() and run
// RunAgainstFloor(state, goal, work, floor) as its whole body.

#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace veltrana::bench {

inline double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  const std::size_t middle = values.size() / 2;
  std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(middle),
                   values.end());
  return values[middle];
}

// The CPU time this thread has used so far, in nanoseconds.
inline double ThreadCpuNs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e9 + static_cast<double>(now.tv_nsec);
}

// What reading the CPU time twice costs by itself (a call into the kernel,
// slow on a virtual machine): taken off a work's CPU time, so that a work of
// a few nanoseconds is not judged by the clock's cost.
inline double ThreadCpuClockCostNs() {
  std::vector<double> costs;
  for (int i = 0; i < 101; ++i) {
    const double before = ThreadCpuNs();
    costs.push_back(ThreadCpuNs() - before);
  }
  return Median(costs);
}

// Sets the counters of a work measured against its floor; WorkCpuNs, when the
// work's CPU time was measured.
inline void ReportRatio(benchmark::State& state, double WorkNs, double BaselineNs, double Goal,
                        double WorkCpuNs = -1) {
  state.counters["work_ns"] = WorkNs;
  if (WorkCpuNs >= 0) state.counters["work_cpu_ns"] = WorkCpuNs;
  state.counters["baseline_ns"] = BaselineNs;
  state.counters["ratio"] = BaselineNs > 0 ? WorkNs / BaselineNs : 0;
  state.counters["goal"] = Goal;
}

// The same for a figure in bytes (a peak of memory against the size of what
// was read).
inline void ReportBytes(benchmark::State& state, double WorkBytes, double BaselineBytes,
                        double Goal) {
  state.counters["work_bytes"] = WorkBytes;
  state.counters["baseline_bytes"] = BaselineBytes;
  state.counters["ratio"] = BaselineBytes > 0 ? WorkBytes / BaselineBytes : 0;
  state.counters["goal"] = Goal;
}

// What a work leaves out of its own time: the wall and CPU nanoseconds of
// steps it runs that are measured elsewhere.
struct TApartNs {
  double Ns = 0;
  double CpuNs = 0;
};

// Each iteration runs Floor and then Work, each timed whole; the work's time
// is the benchmark's own (manual timing). A Work that answers a TApartNs
// has that taken off its times.
// With Prepare, each iteration first makes what both take (untimed), then
// runs Floor and Work on it.
template <class Prepare, class Work, class Floor>
void RunAgainstFloor(benchmark::State& state, double Goal, Prepare&& prepare, Work&& work,
                     Floor&& floor) {
  using Clock = std::chrono::steady_clock;
  const double clockCost = ThreadCpuClockCostNs();
  std::vector<double> workNs;
  std::vector<double> workCpuNs;
  std::vector<double> floorNs;
  for (auto _ : state) {
    prepare();
    const auto t0 = Clock::now();
    floor();
    const auto t1 = Clock::now();
    // The CPU clock is read outside the two timed spans.
    const double cpu0 = ThreadCpuNs();
    const auto t2 = Clock::now();
    TApartNs apart;
    if constexpr (std::is_void_v<decltype(work())>) {
      work();
    } else {
      apart = work();
    }
    const auto t3 = Clock::now();
    const double cpu1 = ThreadCpuNs();
    const double w = std::chrono::duration<double, std::nano>(t3 - t2).count() - apart.Ns;
    workNs.push_back(w);
    workCpuNs.push_back(cpu1 - cpu0 - apart.CpuNs);
    floorNs.push_back(std::chrono::duration<double, std::nano>(t1 - t0).count());
    state.SetIterationTime(w * 1e-9);
  }
  ReportRatio(state, Median(workNs), Median(floorNs), Goal,
              std::max(0.0, Median(workCpuNs) - clockCost));
}

template <class Work, class Floor>
void RunAgainstFloor(benchmark::State& state, double Goal, Work&& work, Floor&& floor) {
  RunAgainstFloor(
      state, Goal, [] {}, work, floor);
}

// --- Floors

// Splits the text into lines and each line into comma fields, as the data
// files are read; answers the number of fields so that nothing is skipped.
inline std::size_t SplitLinesAndFields(std::string_view Text) {
  std::size_t fields = 0;
  std::size_t pos = 0;
  while (pos < Text.size()) {
    std::size_t end = Text.find('\n', pos);
    if (end == std::string_view::npos) end = Text.size();
    std::string_view line = Text.substr(pos, end - pos);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    pos = end + 1;
    for (;;) {
      ++fields;
      const std::size_t comma = line.find(',');
      if (comma == std::string_view::npos) break;
      benchmark::DoNotOptimize(line.data());
      line.remove_prefix(comma + 1);
    }
  }
  return fields;
}

// Reads each file whole into memory; the bytes of all of them.
std::size_t ReadFiles(const std::vector<std::string>& Files, std::vector<std::string>& Contents);

// The floor of a load: the same files read and split into lines and fields.
std::size_t ReadAndSplit(const std::vector<std::string>& Files);

// --- The heap

// Bytes in use on the heap now, and the most in use since the last reset.
// Counted by this binary's operator new and delete.
std::size_t HeapInUse();
std::size_t HeapPeak();
void ResetHeapPeak();
// Heap allocations made so far.
long AllocationCount();

}  // namespace veltrana::bench
