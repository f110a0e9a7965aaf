#pragma once
// The land combats of the impulse: one attack on one hex each, with its
// attacking units, its supports and the factors computed from the units,
// kept in one list sorted by hex that every computer changes alike through
// the effects of game records.

#include <cstdint>

#include "countries/country_types.h"
#include "tables/pointer_table.h"
#include "tables/small_point.h"
#include "units/unit_stack.h"

namespace veltrana {

class Session;
class TLandUnit;
class TMajorCountry;
class TUnit;

class TLandCombatHex {
 public:
  TLandCombatHex();
  virtual ~TLandCombatHex();
  TLandCombatHex(const TLandCombatHex&) = delete;
  TLandCombatHex& operator=(const TLandCombatHex&) = delete;

  // The units now taking part in the attack: attacking land units and
  // bombarding artillery.
  TUnitStack CombatHexUnits;
  // Every unit that joined the attack; units destroyed while the combat is
  // resolved stay listed.
  TUnitStack AllAttUnits;
  TSmallPoint Hex = kNoHex;
  TMajorCountrySet AttLandMPs = 0;
  // The directions of the land attacks, hexsides 0..7 as bits: for each
  // attacker not invading, the hexside of its own hex that faces Hex.
  std::uint8_t Hexsides = 0;
  bool HasHexside(std::int32_t Hexside) const {
    return Hexside >= 0 && Hexside < 8 && (Hexsides & (1u << Hexside)) != 0;
  }
  void AddHexside(std::int32_t Hexside) {
    if (Hexside >= 0 && Hexside < 8) Hexsides = static_cast<std::uint8_t>(Hexsides | (1u << Hexside));
  }
  bool Invasion = false;
  bool Fort = false;
  bool AttackerArmor = false;
  double Attacker = 0;
  bool AArmor = false;
  double Defender = 0;
  bool DArmor = false;
  TLandUnit* HQA = nullptr;
  TLandUnit* HQD = nullptr;
  bool HQADisrupted = false;
  bool HQDDisrupted = false;
  bool ASnowUnits = false;
  bool DSnowUnits = false;
  double ABombardmentSupport = 0;
  double DBombardmentSupport = 0;
  double ATacticalSupport = 0;
  double DTacticalSupport = 0;
  double AShoreSupport = 0;
  double DShoreSupport = 0;
  bool FIncludeNotional = false;
  TMajorCountry* DefenderCountry = nullptr;
  bool NotionalSupplied = false;
  bool NotionalDefected = false;
  bool Resolved = false;

  // The attacker's factors with its supports: bombardment and ground support
  // together, and shore bombardment alone, each add at most the attacker's
  // own factors.
  double AttackerTotal() const;
  double DefenderTotal() const;

  // Recomputes the armor flags, the factors, Hexsides, Fort, Invasion,
  // AttackerArmor and DefenderCountry from the units.
  void ComputeValues(Session& session);
  // The leading major power of side ASide among the units of Stac; null
  // when no unit of that side counts.
  static TMajorCountry* MPLeader(Session& session, const TUnitStack& Stac, TSides ASide);
  // Stores the flag and recomputes.
  void SetInclude_Notional(Session& session, bool Value);
  bool Include_Notional() const { return FIncludeNotional; }
};

// The list owns its combats; sorted by hex, column first, then row.
class TLandCombatHexList : public TObjectTable<TLandCombatHex> {
 public:
  TLandCombatHexList();

  std::int32_t Compare(const std::byte* Item1, const std::byte* Item2) const override;

  // The combat declared on SHex: true with its index and the combat; false
  // with -1 and null when there is none.
  bool Search(TSmallPoint SHex, std::int32_t& Index, TLandCombatHex*& CR) const;
  TLandCombatHex* FindCombat(TSmallPoint SHex) const;
  // The first combat whose attacking units hold SUnit.
  bool UnitSearch(const TUnit* SUnit, TLandCombatHex*& CR) const;
  void ComputeAll(Session& session);

  // AUnit joins the attack on DHex, the combat made when the hex has none;
  // true when the list of combats changed (a new combat, a first invasion,
  // a new direction of attack).
  bool AddLAUnit(Session& session, TLandUnit& AUnit, TSmallPoint DHex);
  // AUnit leaves the attack it takes part in: DLoc is that combat's hex and
  // HexDeleted tells whether the combat went with its last attacking unit.
  void DeleteAttackingUnit(Session& session, TUnit& AUnit, TSmallPoint& DLoc, bool& HexDeleted);
};

// The list is made with a game (and afresh by a restore) and goes with it.
void CreateLandCombats(Session& session);
void FreeLandCombats(Session& session);

// The combat the game is resolving (its CurrCombatID), or null.
TLandCombatHex* CurrLandCombat(const Session& session);

// Where an attacker attacks from: its hex, or for a unit being moved the
// hex its moving stack was picked up from.
TSmallPoint AttackerPosition(const Session& session, const TUnit& U);

// Armor-class units: armor HQs, mechanized, armor, armored marines and
// armored paratroops.
bool IsArmorClassUnit(const TUnit& U);

}  // namespace veltrana
