#pragma once
// The bombing roll that strategic and carpet bombing share: the bombers'
// strength in the hex picks a column of the bombing results table, one D10
// (plus one when no defending fighters met the bombers there) its row. The
// master rolls it before the hex's record; the record carries the result.

#include <cstdint>
#include <string>

#include "tables/small_point.h"

namespace veltrana {

class Session;
class TUnitStack;
struct TAirAttackHex;

// A cell of the table: the result points and the second value (factory
// hits for strategic bombing, units destroyed for carpet bombing).
struct TBombingResult {
  std::uint8_t Points = 0;
  std::uint8_t Hits = 0;
  bool operator==(const TBombingResult&) const = default;
};

// Column 0..7 (the strength column), modified roll 1..11; outside: 0/0.
TBombingResult BombingResultAt(int Column, int ModifiedRoll);

struct TBombingRoll {
  TSmallPoint Hex;
  std::uint8_t Roll = 0;          // before modification
  std::uint8_t Modification = 0;  // 1 unless defending fighters fought there
  std::uint8_t Factors = 0;       // the bombers' strength, rounded
  TBombingResult Result;
};

// The roll of the hex Entry names, by the flying bombers of Targets (the
// hex's units copied when the hex was started). Label is the phase's name
// in the die's text ("Strategic Bombing", "Carpet Bombing"). Opens a new
// transaction; a strength of 0 rolls no die.
TBombingRoll RollBombing(Session& session, const std::string& Label, const TAirAttackHex& Entry,
                         const TUnitStack& Targets);

}  // namespace veltrana

namespace veltrana {

class TGovernedArea;
class TUnit;

namespace bombing {

// The country that controls the hex, Communist China taken as China; null
// when nobody controls it.
TGovernedArea* BombedController(Session& session, TSmallPoint Hex);
// A unit that may bomb: a carrier-capable unit (with the carrier planes rule,
// one with a strategic factor), or an air unit ready on land, in supply,
// with a strategic factor.
bool StrategicCandidate(Session& session, const TUnit& U);
// The country's home country was surprised by Surpriser's country.
bool SurprisedByCountryOf(const TGovernedArea& Country, const TUnit& Surpriser);

}  // namespace bombing
}  // namespace veltrana
