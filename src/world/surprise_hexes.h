#pragma once
// Two tables the combat and air-mission rules keep while a combat or mission
// is resolved: the surprise won in a hex (rolls, points to spend, the
// choices asked and made), and the anti-aircraft factors defending a hex
// attacked from the air.

#include <cstdint>

#include "countries/country_types.h"
#include "tables/pointer_table.h"
#include "tables/record_table.h"
#include "tables/small_point.h"

namespace veltrana {

class Session;

class TSurpriseHex {
 public:
  explicit TSurpriseHex(TSmallPoint ALocation) : Location(ALocation) {}

  TSmallPoint Location;
  std::uint8_t WinningRoll = 0;
  std::uint8_t LosingRoll = 0;
  TMajorCountries WinningMajorPower = TMajorCountries::mcGermany;
  std::uint8_t SurprisePointsAvail = 0;
  bool AvoidAsked = false;
  bool ChooseCombatTypeAsked = false;
  bool IncDecAirAirAsked = false;
  bool Att_AAAsked = false;
  bool Def_AAAsked = false;
  bool Att_IncDecColumnAsked = false;
  bool Def_IncDecColumnAsked = false;
  bool Att_ASW_IncDecColumnAsked = false;
  bool Def_ASW_IncDecColumnAsked = false;
  bool AvoidCombat = false;
  bool ChooseCombatType = false;
  bool SelectTarget = false;
  std::uint8_t IncreaseColumn = 0;
  std::uint8_t DecreaseColumn = 0;
  std::int32_t ColumnShiftWinner = 0;
  std::int32_t ColumnShiftLoser = 0;
  std::uint8_t IncreaseAirAir = 0;
  std::uint8_t DecreaseAirAir = 0;
  std::uint8_t IncreaseAA = 0;
  std::uint8_t DecreaseAA = 0;
};

// The records by hex, row then column; the table owns them.
class TSurpriseHexes : public TObjectTable<TSurpriseHex> {
 public:
  TSurpriseHexes();

  std::int32_t Compare(const std::byte* Item1, const std::byte* Item2) const override;
  // Found by a scan from the front; null when the hex has none.
  TSurpriseHex* SearchHex(TSmallPoint Hex) const;
  TSurpriseHex* Search(std::int32_t Column, std::int32_t Row) const {
    return SearchHex({static_cast<std::int16_t>(Column), static_cast<std::int16_t>(Row)});
  }
  using TObjectTable::Search;
};

// Both tables are made with the game; freeing them clears the game's
// current surprise hex first.
void CreateSurpriseHexes(Session& session);
void FreeSurpriseHexes(Session& session);

// The hex's record becomes the game's current surprise hex, made and added
// when the table has none.
void SelectSurpriseHex(Session& session, TSmallPoint ALocation);

enum class TAirAttackTypes : std::uint8_t { aaDay, aaNight, aaDayNight };

struct TAirAttackHex {
  TSmallPoint ALocation;
  TAirAttackTypes AType = TAirAttackTypes::aaDay;
  // Halves are kept exactly: a surprised ship fires at half its factor.
  double AAFactorsTotal = 0;
  double AAFactorsNew = 0;
  bool AIncludeSubs = false;
  bool SubsDecided = false;
  bool SurpriseDiceRolled = false;
  bool Dice_Rolled = false;
};

// In the order added.
class TAirAttackHexes : public TRecordTable<TAirAttackHex> {
 public:
  explicit TAirAttackHexes(Session& session) : FSession(session) {}
  // The first record of the hex; null when none.
  TAirAttackHex* Find(std::int32_t Column, std::int32_t Row);
  // As a saved game gives it.
  std::int32_t Add(const TAirAttackHex& A) { return TRecordTable::Add(A); }
  // A new record of the hex with the anti-aircraft factors of the ships
  // defending it: in a port attack those in the hex, in a naval combat
  // those of the side defending against the air.
  TAirAttackHex* Add(TAirAttackTypes InitAType, TSmallPoint InitALocation);

 private:
  Session& FSession;
};

}  // namespace veltrana
