#pragma once
// Victory points: the count of every player's and major power's points from
// the objective hexes of the map (the Guadalcanal scenario by its own
// rules), who leads or has won, and the owner texts of the objective list.
// The count is a pure query: the victory phase stores its players' totals
// on every computer alike; the "Victory Totals" dialog only shows a count.
//
// Points are kept in 2520ths of a point: an objective shared by the n
// nearest capitals gives each 1/n (n at most 9), which stays exact, so
// equal totals compare equal.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "countries/country_types.h"
#include "countries/unit_colors.h"
#include "tables/small_point.h"

namespace veltrana {

class Session;

inline constexpr std::int64_t kVictoryPointUnit = 2520;

// One line of the objective list.
struct TVictoryHex {
  TSmallPoint Location = kNoHex;  // kNoHex for a line that is not a hex
  TMajorCountries FirstMP = TMajorCountries::mcGermany;
  TMajorCountrySet OwningMPs = 0;
  bool NearestOwner = false;  // credited by nearest capital, not ownership
  int Value = 0;
  std::string Name;
};

struct TVictoryCount {
  std::vector<TVictoryHex> Lines;
  // In kVictoryPointUnit: per major power, and per player by its index in
  // the player table.
  std::array<std::int64_t, kMajorCountryCount> MajorPowerPoints{};
  std::vector<std::int64_t> PlayerPoints;
  // The United States commands Brazil and Mexico: one point less.
  bool BrazilMexico = false;

  double MajorPower(TMajorCountries mc) const;
  double Player(std::size_t Index) const;
};

// Counts every objective as the map stands now; changes nothing.
TVictoryCount CountVictoryPoints(const Session& session);

// Each player's FVictoryPoints becomes its total of the count.
void StoreVictoryPoints(Session& session, const TVictoryCount& Count);

struct TVictoryRanking {
  std::vector<std::string> Winners;  // in table order
  TMajorCountries WinningMP = TMajorCountries::mcGermany;
  bool WinningMPSet = false;
  // "Final Victory" / "Automatic Victory" in the game's end, else empty.
  std::string VictoryLabel;
  std::string WinnerText;
};

TVictoryRanking RankVictory(const Session& session, const TVictoryCount& Count);

// The owner text of a line with its colours; OnlyOne: one major power owns
// the line (the Guadalcanal scenario never says so).
struct TVictoryOwnerText {
  TColor Cell = 0xFFFFFF;
  TColor Font = 0;
  std::string Text;
  bool OnlyOne = false;
};

TVictoryOwnerText DescribeVictoryHex(bool Guadalcanal, const TVictoryHex& Line);

// The cell and text colours of a major power's owner cells.
TColor VictoryCellColor(TMajorCountries mc);
TColor VictoryFontColor(TMajorCountries mc);

// The players grid: one row per player or major power, three columns.
std::vector<std::array<std::string, 3>> VictoryPlayerRows(const Session& session,
                                                          const TVictoryCount& Count);

// Sorts the lines: 0 by location text, 1 by first major power, 2 by row
// then column; equal lines keep their order.
void SortVictoryLines(std::vector<TVictoryHex>& Lines, int SortIndex);

}  // namespace veltrana
