#pragma once
// Game time: a year and one of six two-month turns.

#include <cstdint>
#include <string>
#include <string_view>

namespace veltrana {

enum class TTurn : std::uint8_t { tJanFeb, tMarApr, tMayJun, tJulAug, tSepOct, tNovDec };

inline constexpr int kTurnsPerYear = 6;

// "Jan/Feb" .. "Nov/Dec".
std::string_view TurnName(TTurn turn);

class TDate {
 public:
  TDate() = default;
  TDate(TTurn aTurn, std::uint16_t aYear) : Turn(aTurn), Year(aYear) {}

  TTurn Turn = TTurn::tJanFeb;
  std::uint16_t Year = 0;

  // Position on the time line: Year * 6 + Turn.
  int Position() const { return Year * kTurnsPerYear + static_cast<int>(Turn); }

  // Amt (0 to 255) turns later.
  void AddTurns(std::uint8_t Amt);
  void NextTurn() { AddTurns(1); }

  // Later than the turn holding calendar month AMonth (1..12) of AYear.
  bool After(int AYear, int AMonth) const;
  bool Before(int AYear, TTurn ATurn) const;
  bool Equal(int AYear, TTurn ATurn) const { return Year == AYear && Turn == ATurn; }
  bool EqualsDate(const TDate& Other) const { return Year == Other.Year && Turn == Other.Turn; }

  // Turns from the given date to this one; negative when this date is earlier.
  int TurnDifference(int AYear, TTurn ATurn) const;

  // "May/Jun 1941".
  std::string AsString() const;
};

}  // namespace veltrana
