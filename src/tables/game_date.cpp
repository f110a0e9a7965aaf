/*
 * Date arithmetic that treats the turn as a base-six digit below the year and carries between the
 * two.
 */
#include "tables/game_date.h"

#include <array>

namespace veltrana {

namespace {
constexpr std::array<std::string_view, kTurnsPerYear> kTurnNames{"Jan/Feb", "Mar/Apr", "May/Jun",
                                                                 "Jul/Aug", "Sep/Oct", "Nov/Dec"};
}

std::string_view TurnName(TTurn turn) {
  return kTurnNames[static_cast<std::size_t>(turn)];
}

void TDate::AddTurns(std::uint8_t Amt) {
  // Summed as int so that the excess carries into Year: Nov/Dec 1941 plus one turn is 5 + 1 = 6,
  // which gives one more year and turn 0, Jan/Feb 1942.
  const int total = static_cast<int>(Turn) + Amt;
  Year = static_cast<std::uint16_t>(Year + total / kTurnsPerYear);
  Turn = static_cast<TTurn>(total % kTurnsPerYear);
}

bool TDate::After(int AYear, int AMonth) const {
  // Two months share a turn: 1 and 2 give 0, 11 and 12 give 5.
  const int monthTurn = (AMonth - 1) / 2;
  return Year > AYear || (Year == AYear && static_cast<int>(Turn) > monthTurn);
}

bool TDate::Before(int AYear, TTurn ATurn) const {
  return Year < AYear || (Year == AYear && Turn < ATurn);
}

int TDate::TurnDifference(int AYear, TTurn ATurn) const {
  return (Year - AYear) * kTurnsPerYear + static_cast<int>(Turn) - static_cast<int>(ATurn);
}

std::string TDate::AsString() const {
  std::string text(TurnName(Turn));
  text += ' ';
  text += std::to_string(Year);
  return text;
}

}  // namespace veltrana
