#pragma once
// Partisans: the game-wide survey of where partisans may appear and how many
// (CheckPartisans), each country's partisan number, the chances the
// partisan dialog shows, the units a roll creates, and the effect of record
// 28 that creates one partisan.

#include <array>
#include <cstdint>

#include "countries/country_types.h"

namespace veltrana {

class Session;
class TSubCountry;
class TUnit;
struct TRL_UCrP;

// Recomputes the game's PartisanMaxCount and PartisanEligible and every
// country's Garrison and PartisanCount. Always true.
bool CheckPartisans(Session& session);

// The country is in its first partisan year: its home country (a member of
// the Commonwealth as the Commonwealth), its starting controller or its
// parent was neutral at some time this year.
bool PartisanFirstYear(const Session& session, const TSubCountry& C);
// Its base number is halved: in its first year, unless it has red
// partisans and is none of Iraq, Persia and Saudi Arabia.
bool PartisanNumberHalved(const Session& session, const TSubCountry& C);
// The base number, halved and rounded up where it is.
int PartisanBase(const Session& session, const TSubCountry& C);
// The partisan number N: the base, plus the partisans there, less the enemy
// garrison rounded half up.
int PartisanNumber(const Session& session, const TSubCountry& C);

// Percent chances of 0 to 3 partisans appearing, and which were shifted to
// fewer partisans for want of room ("*").
struct TPartisanChances {
  std::array<int, 4> Percent{};
  std::array<bool, 4> Marked{};
};
TPartisanChances PartisanChances(int N, int Chance, int MaxCount);

// Units the second roll creates for partisan number N: 0 when the roll is
// above N, else 3, 2 or 1 as N - 21 or N - 11 reaches the roll.
int PartisanUnitsForRoll(int N, int Roll);
// The partisans a country holds from which only a growth roll of 6 or more
// lets one more appear.
int PartisanGrowthLimit(const TSubCountry& C);

// The effect of record 28: a new partisan unit of the country, of this
// year, with the record's combat factor and movement allowance.
TUnit* ApplyCreatePartisan(Session& session, const TRL_UCrP& record);

}  // namespace veltrana
