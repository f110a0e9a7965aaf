/*
 * Builds random numbers in layers. NextRaw32 steps a 64-bit state and yields 32 bits, GetRndRaw
 * reduces them to 0..9999, and GetRndShuffled uses two raw values to pick a table entry and then
 * replaces that entry from the pool. All layers advance one shared state, so an added, dropped or
 * reordered draw, the self-test's included, changes the draws after it. The same seed with the
 * same calls gives the same numbers.
 */
#include "game/dice.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <sstream>

#include "game/state_digest.h"

namespace veltrana {

namespace {

constexpr std::uint64_t kPcgMultiplier = 6364136223846793005ull;
// Raw values are uniform over 0..99998.
constexpr std::uint32_t kRawSpan = 99999;

}  // namespace

TRandom::TRandom(std::uint64_t seed)
    : Results(kTableSize),
      Runs(kTableSize),
      Gaps(kTableSize),
      Last(kTableSize),
      FSeed(static_cast<std::int32_t>(static_cast<std::uint32_t>(seed))) {
  state_ = 0;
  // The increment must be odd for the generator to run through its full period of 2^64 states.
  inc_ = (seed << 1u) | 1u;
  NextRaw32();
  state_ += seed ^ 0x9E3779B97F4A7C15ull;
  NextRaw32();
  // The order of warm-up, table and pool is part of what a seed means: changing it gives other
  // dice for the same seed.
  for (int i = 0; i < kTableSize; ++i) GetRndRaw();
  for (std::int32_t& entry : ShuffleTable) entry = GetRndRaw();
  FillReps();
}

std::uint64_t TRandom::ClockSeed() {
  return static_cast<std::uint32_t>(
      std::chrono::high_resolution_clock::now().time_since_epoch().count());
}

std::uint32_t TRandom::NextRaw32() {
  const std::uint64_t old = state_;
  state_ = old * kPcgMultiplier + inc_;
  const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
  const auto rot = static_cast<std::uint32_t>(old >> 59u);
  // The top five bits of the old state give a rotation of 0..31. The mask turns a left shift of
  // 32, undefined when rot is 0, into a shift of 0.
  return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

std::int32_t TRandom::GetRndRaw() {
  // Values past the last whole span are drawn again, so every value of the
  // span is equally likely.
  constexpr std::uint32_t limit = 0xFFFFFFFFu - (0xFFFFFFFFu % kRawSpan) - 1u;
  // The limit is 4294957049: 42950 whole spans of 99999 values fit below it, and the 10246 values
  // above are refused.
  std::uint32_t value = NextRaw32();
  while (value > limit) value = NextRaw32();
  // The highest remainder, 99998, gives 9999, so the result can index the shuffle table directly.
  return static_cast<std::int32_t>((value % kRawSpan) / 10u);
}

void TRandom::FillReps() {
  for (std::int32_t& entry : Reps) entry = GetRndRaw();
  // The pool is used from its last entry down to entry 0.
  CurRepIdx = kRepsSize - 1;
}

std::int32_t TRandom::GetRndShuffled() {
  const std::int32_t r1 = GetRndRaw();
  const std::int32_t r2 = GetRndRaw();
  // The first value picks the hundred and the second the place in it: 4217 and 8950 give 4200 + 89
  // = 4289. The highest index is 9900 + 99 = 9999.
  const std::int32_t index = (r1 / 100) * 100 + r2 / 100;
  const std::int32_t result = ShuffleTable[static_cast<std::size_t>(index)];
  ShuffleTable[static_cast<std::size_t>(index)] = Reps[static_cast<std::size_t>(CurRepIdx)];
  // Entry 0 has just been used, so the pool is refilled before the next draw needs it.
  if (CurRepIdx == 0) {
    FillReps();
  } else {
    --CurRepIdx;
  }
  return result;
}

std::int32_t TRandom::GetRndRange(std::int32_t LowValue, std::int32_t HighValue) {
  const std::int32_t n = HighValue - LowValue + 1;
  if (n <= 0 || n > kTableSize) return LowValue;  // no band to draw from
  // For 2..8, n is 7, b is 1428 and top is 9995: draws of 9996..9999 are repeated, and 5000 gives
  // 2 + 5000 / 1428 = 5.
  const std::int32_t b = kTableSize / n;
  const std::int32_t top = n * b - 1;
  std::int32_t a = GetRndShuffled();
  if (top < kTableSize - 1) {
    while (a > top) a = GetRndShuffled();
  }
  return LowValue + a / b;
}

void TRandom::Test(bool IsRaw, std::int32_t NumRolls) {
  std::fill(Results.begin(), Results.end(), 0);
  std::fill(Runs.begin(), Runs.end(), 0);
  std::fill(Gaps.begin(), Gaps.end(), 0);
  std::fill(Last.begin(), Last.end(), -1);
  std::int32_t previous = -1;
  std::int32_t run = 0;
  for (std::int32_t i = 0; i <= NumRolls; ++i) {
    // Division by 10 leaves 0..999, so just the first 1000 entries of the statistics are used.
    const std::int32_t value = (IsRaw ? GetRndRaw() : GetRndShuffled()) / 10;
    const auto v = static_cast<std::size_t>(value);
    ++Results[v];
    run = value == previous ? run + 1 : 1;
    Runs[v] = std::max(Runs[v], run);
    // A gap is the distance between two appearances, so an immediate repeat counts 1 and a first
    // appearance, with Last still -1, counts nothing.
    if (Last[v] >= 0) Gaps[v] = std::max(Gaps[v], i - Last[v]);
    Last[v] = i;
    previous = value;
  }
}

std::string TRandom::SaveState() const {
  std::ostringstream out;
  out << state_ << ',' << inc_ << ',' << CurRepIdx;
  for (std::int32_t entry : ShuffleTable) out << ',' << entry;
  for (std::int32_t entry : Reps) out << ',' << entry;
  return out.str();
}

bool TRandom::RestoreState(std::string_view text) {
  std::vector<std::string> fields;
  std::string field;
  for (char c : text) {
    if (c == ',') {
      fields.push_back(field);
      field.clear();
    } else {
      field += c;
    }
  }
  fields.push_back(field);
  // Three leading numbers, 10000 table entries and 100 pool entries make 10103 fields.
  if (fields.size() != 3u + kTableSize + kRepsSize) return false;
  auto number = [](const std::string& f, std::uint64_t max, std::uint64_t& out) {
    if (f.empty() || f.size() > 20) return false;
    std::uint64_t v = 0;
    for (char c : f) {
      if (c < '0' || c > '9') return false;
      const std::uint64_t digit = static_cast<std::uint64_t>(c - '0');
      // Tested before the multiplication, because an unsigned overflow would wrap around
      // unnoticed.
      if (v > (UINT64_MAX - digit) / 10) return false;
      v = v * 10 + digit;
    }
    if (v > max) return false;
    out = v;
    return true;
  };
  std::uint64_t state = 0, inc = 0, rep = 0;
  if (!number(fields[0], UINT64_MAX, state) || !number(fields[1], UINT64_MAX, inc) ||
      (inc & 1u) == 0 || !number(fields[2], kRepsSize - 1, rep)) {
    return false;
  }
  // Everything is parsed into locals first, so a bad field near the end leaves the running dice
  // untouched.
  std::array<std::int32_t, kTableSize> table{};
  std::array<std::int32_t, kRepsSize> reps{};
  for (std::size_t i = 0; i < table.size() + reps.size(); ++i) {
    std::uint64_t v = 0;
    if (!number(fields[3 + i], kTableSize - 1, v)) return false;
    if (i < table.size()) {
      table[i] = static_cast<std::int32_t>(v);
    } else {
      reps[i - table.size()] = static_cast<std::int32_t>(v);
    }
  }
  state_ = state;
  inc_ = inc;
  CurRepIdx = static_cast<std::int32_t>(rep);
  ShuffleTable = table;
  Reps = reps;
  return true;
}

void TRandom::Digest(TStateDigest& digest) const {
  digest.Add(state_, 8);
  digest.Add(inc_, 8);
  digest.Add(static_cast<std::uint32_t>(CurRepIdx), 4);
  for (std::int32_t entry : ShuffleTable) digest.Add(static_cast<std::uint32_t>(entry), 2);
  for (std::int32_t entry : Reps) digest.Add(static_cast<std::uint32_t>(entry), 2);
}

}  // namespace veltrana
