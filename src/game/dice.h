#pragma once
// The dice: every random decision of the rules is drawn from the session's
// TRandom, on the one computer that makes the roll; the result travels to the
// others in a record, the generator's state never does.
//
// The draws come from a shuffle table of 10000 values, refilled one entry at
// a time from a pool of 100 replacement values, which is itself refilled
// every 100 draws.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace veltrana {

class Session;
class TStateDigest;

class TRandom {
 public:
  static constexpr int kTableSize = 10000;
  static constexpr int kRepsSize = 100;

  // Create: seeds the generator, discards 10000 raw values, fills the table
  // and the replacement values.
  explicit TRandom(std::uint64_t seed);
  // A seed from the clock, for a new program run: a 32-bit value, so that
  // the seed a player reads (Seed) starts the same dice again.
  static std::uint64_t ClockSeed();
  // The seed the dice were made with, as the player reads and types it.
  std::int32_t Seed() const { return FSeed; }

  // 0..9999: a uniform value of 0..99998 divided by 10.
  std::int32_t GetRndRaw();
  // 0..9999 from the shuffle table.
  std::int32_t GetRndShuffled();
  std::int32_t GetRnd0to999() { return GetRndShuffled() / 10; }
  std::int32_t GetRnd0to99() { return GetRndShuffled() / 100; }
  std::int32_t GetRnd1to10() { return GetRndShuffled() / 1000 + 1; }
  // LowValue..HighValue, uniform: draws that fall past the last whole band
  // are drawn again.
  std::int32_t GetRndRange(std::int32_t LowValue, std::int32_t HighValue);

  // The statistical self-test: counts, longest runs and longest gaps of
  // NumRolls + 1 values (raw or from the table), each divided by 10.
  void Test(bool IsRaw, std::int32_t NumRolls);

  std::vector<std::int32_t> Results, Runs, Gaps, Last;
  std::array<std::int32_t, kTableSize> ShuffleTable{};
  std::array<std::int32_t, kRepsSize> Reps{};
  std::int32_t CurRepIdx = kRepsSize - 1;

  // Program-wide modes while a roll procedure runs.
  bool TwoDiceMode = false;
  bool MultiRollMode = false;

  // The state a saved game keeps: the generator, the table, the replacement
  // values and their index, as one line of numbers.
  std::string SaveState() const;
  // False, with nothing changed, when the text is not a state of the dice.
  bool RestoreState(std::string_view text);
  void Digest(TStateDigest& digest) const;

 private:
  std::uint32_t NextRaw32();
  void FillReps();

  // PCG32: a small generator whose whole state is two numbers.
  std::uint64_t state_ = 0;
  std::uint64_t inc_ = 0;
  std::int32_t FSeed = 0;
};

// A roll's extra text from its result.
using TDiceTextFn = std::function<std::string(std::int32_t result)>;

inline constexpr std::int32_t kNoDiceUnit = -1;

// The general roll: draws Low..High, lets the player pick the result when
// "Set die rolls" is on, and records it (record 548) unless a multi-roll
// procedure runs.
std::int32_t RollDice(Session& session, const std::string& Prompt, std::int32_t Low,
                      std::int32_t High, bool NPChit = false, const TDiceTextFn& TextFn = {},
                      std::int32_t Unit1 = kNoDiceUnit, std::int32_t Unit2 = kNoDiceUnit);
std::int32_t RollD10(Session& session, const std::string& Prompt, std::int32_t Unit1 = kNoDiceUnit,
                     std::int32_t Unit2 = kNoDiceUnit);
std::int32_t RollD100(Session& session, const std::string& Prompt);
std::uint8_t Roll2D10(Session& session, const std::string& Prompt, const TDiceTextFn& TextFn = {});
std::int32_t RollD1000(Session& session, const std::string& Prompt);
// The sum of the N lowest (highest) of M rolls of 1..10; M is at most 6 (5).
std::uint16_t RollLowestOfDice(Session& session, const std::string& Prompt, int N, int M);
std::uint16_t RollHighestOfDice(Session& session, const std::string& Prompt, int N, int M);

// What a recorded roll is against: the striking unit, the target unit and
// the number a roll must not exceed to succeed.
struct TRecordedRollTarget {
  std::uint16_t AttackerUNum = 0;
  std::uint8_t TargetNumber = 0;
  std::uint16_t TargetUNum = 0;
};
// Count rolls of 1..10, each carried by its own record 260 with its
// success, in place of record 548.
void RollDiceRecorded(Session& session, const std::string& Prompt, int Count,
                      const TRecordedRollTarget& Target, std::int32_t Unit1 = kNoDiceUnit,
                      std::int32_t Unit2 = kNoDiceUnit);

// Writes and applies record 548 for a roll made here.
void RecordDiceResult(Session& session, const std::string& Prompt, const std::string& Text,
                      std::int32_t Unit1 = kNoDiceUnit, bool NPChit = false,
                      std::int32_t Unit2 = kNoDiceUnit);

// Record 548 with the text that a roll was set by hand; the other fields keep
// the values of the last record 548, the counters are not advanced.
void RecordChangedDiceRoll(Session& session, const std::string& Value);

// The weather roll and modifier typed in by the player, recorded as the
// turn's weather (record 91).
void SetWeatherRoll(Session& session);

// The number dialog: the number, and false when cancelled. Bit 0 of Flags
// presets Default, bit 1 removes Cancel.
struct TAskNumberResult {
  std::int32_t Number = 0;
  bool OK = false;
};
TAskNumberResult AskNumber(Session& session, const std::string& Caption, const std::string& Prompt,
                           std::int32_t Low, std::uint8_t Flags, std::int32_t HelpContext,
                           std::int32_t Default, std::int32_t High);

}  // namespace veltrana
