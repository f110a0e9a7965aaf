/*
 * Turns a roll and a turn into the weather. The table is written as eight-character strings, which
 * are unpacked into numeric entries at compile time, so a lookup only picks a row and a column.
 * The name functions index fixed lists by enum value, so those lists must keep the order of the
 * enums.
 */
#include "game/weather.h"

#include <algorithm>
#include <string_view>

namespace veltrana {

namespace {

// Each cell: the impulse advance, the modifier for the next roll and the six
// zones in TWeatherZones order (F fine, R rain, S storm, N snow, B blizzard).
// Rows by roll 1 to 12, columns by turn from Jan/Feb to Nov/Dec.
constexpr std::string_view kTable[kWeatherRolls][6] = {
    {"10RFFFFF", "32BBNRSS", "22NSRSSS", "10FFFFFF", "10FFFFFF", "10FFFFFF"},
    {"20RRFFFF", "31BNSRSS", "21SRFSRR", "10FFFRFF", "10FFFFFF", "10FFFFFF"},
    {"20SRFFRF", "30NNRRSR", "10RFFSRF", "10FFFRFF", "10FFFFFF", "10RFFFFF"},
    {"21NSFFRF", "30NSRFSR", "10FFFRFF", "10FFFRFF", "10FFFFFF", "20RRFFFF"},
    {"21NNRFRF", "20SSRFRF", "10FFFRFF", "10FFFSFF", "10RFFRFF", "20SRFFFF"},
    {"21NNRFSF", "20SRFFRF", "10FFFRFF", "10FFFSFF", "20RFFRFF", "21NSRFRF"},
    {"31NNSFSF", "20RRFFRF", "10FFFFFF", "10FFFSFF", "20RRFRFF", "21NNRFRF"},
    {"32BNSFSF", "20RFFFFF", "10FFFFFF", "10FFFSFF", "21RRFSFF", "21NNRFRF"},
    {"32BNNFSR", "10RFFFFF", "10FFFFFF", "10FFFSFF", "21SRRSFF", "32BNSFSF"},
    {"32BBNFSR", "10FFFFFF", "10FFFFFF", "11FFFSFF", "22SSRSRF", "32BNNRSR"},
    {"33BBBRSR", "10FFFFFF", "10FFFFFF", "22RFFSRR", "32NSRSRR", "32BBNRSR"},
    {"43BBBRSS", "10FFFFFF", "10FFFFFF", "22SRRSSN", "32BNSSSR", "32BBBSSR"},
};

// F reaches the default, as would any letter not listed here, so a mistyped letter reads as fine
// weather.
constexpr TWeatherTypes WeatherOfLetter(char letter) {
  switch (letter) {
    case 'R':
      return TWeatherTypes::wRain;
    case 'S':
      return TWeatherTypes::wStorm;
    case 'N':
      return TWeatherTypes::wSnow;
    case 'B':
      return TWeatherTypes::wBlizzard;
    default:
      return TWeatherTypes::wFine;
  }
}

using TEntries = std::array<std::array<TWeatherTableEntry, 6>, kWeatherRolls>;

// Row 0, column 1 holds "32BBNRSS": advance 3, modifier 2, then blizzard, blizzard, snow, rain,
// storm, storm for zones 0 to 5.
constexpr TEntries MakeEntries() {
  TEntries entries{};
  for (int roll = 0; roll < kWeatherRolls; ++roll) {
    for (int turn = 0; turn < 6; ++turn) {
      const std::string_view cell = kTable[roll][turn];
      TWeatherTableEntry& e =
          entries[static_cast<std::size_t>(roll)][static_cast<std::size_t>(turn)];
      // Subtracting '0' turns a digit into its value, so the advance and the modifier must each
      // stay a single digit.
      e.ImpulseAdvance = static_cast<std::uint8_t>(cell[0] - '0');
      e.Modifier = static_cast<std::uint8_t>(cell[1] - '0');
      for (int zone = 0; zone < kWeatherZoneCount; ++zone) {
        e.Zones[static_cast<std::size_t>(zone)] = WeatherOfLetter(cell[2 + zone]);
      }
    }
  }
  return entries;
}

constexpr TEntries kEntries = MakeEntries();

}  // namespace

const TWeatherTableEntry& WeatherTableEntry(TTurn Turn, int Roll) {
  // Roll 0 gives row 0 and roll 14 gives row 11, so the index stays inside the table. The
  // reference returned points into a constant and stays valid.
  const int row = std::clamp(Roll, 1, kWeatherRolls) - 1;
  const int column = std::clamp(static_cast<int>(Turn), 0, 5);
  return kEntries[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
}

const char* WeatherName(TWeatherTypes Weather) {
  static constexpr const char* kNames[] = {"Fine", "Rain", "Storm", "Snow", "Blizzard"};
  const auto i = static_cast<std::size_t>(Weather);
  // A value past the last name gives an empty string, not null, so the result can be used as text
  // directly.
  return i < std::size(kNames) ? kNames[i] : "";
}

const char* WeatherZoneName(TWeatherZones Zone) {
  static constexpr const char* kNames[] = {"Arctic",     "N. Temperate", "Mediterranean",
                                           "N. Monsoon", "S. Monsoon",   "S. Temperate"};
  const auto i = static_cast<std::size_t>(Zone);
  return i < std::size(kNames) ? kNames[i] : "";
}

}  // namespace veltrana
