#pragma once
// An ordered list of units: the units of one hex (TMapStack), of a sea area,
// of a pool, on the move, or any selection a rule builds. A stack refers to
// units that the game's unit table owns; it never frees one. Items are
// matched by the unit's number (ID), not by the reference.
//
// Whoever shows a stack (a stack viewer of the interface) watches it through
// TStackObserver: every insertion, deletion and move of a unit tells the
// observer. AttachViewer and DetachViewer keep the count of viewers.

#include <cstdint>
#include <memory>
#include <string>

#include "countries/country_types.h"
#include "units/unit_filter.h"
#include "units/unit_location.h"
#include "units/unit_table.h"

namespace veltrana {

class TUnitStack;
enum class TSentryMode : std::uint8_t;

class TStackObserver {
 public:
  virtual ~TStackObserver() = default;
  // The stack changed; called with the stack as sender.
  virtual void SVStackChanged(TUnitStack& Sender) = 0;
};

// The summary that the unit data panels and stack viewers show.
struct TStackValues {
  std::string SCountries;
  double LAtt = 0, LAttA = 0, LBmb = 0;
  std::int32_t LDef = 0, LDefA = 0;
  bool LArm = false;
  std::int32_t LArmA = 0, LArmD = 0, LMech = 0, LMovMin = 0, LMovMax = 0, LRrg = 0, LAA = 0;
  double AAtt = 0, ADef = 0, ANav = 0, ATac = 0, AStr = 0;
  std::int32_t ARngMin = 0, ARngMax = 0;
  bool ATRs = false;
  double NAtt = 0;
  std::int32_t NDef = 0;
  double NAA = 0, NASW = 0;
  std::int32_t NACp = 0, NBmb = 0, NConv = 0, NMovMin = 0, NMovMax = 0, NRngMin = 0, NRngMax = 0;
  bool NTrs = false;
  std::int16_t NSearch = 0;
};

// First fails to cooperate with Second (leaders, the special counters and
// the air transports never do): the pair test of the stacks' cooperation.
bool FailsToCooperate(const TUnit& First, const TUnit& Second);

class TUnitStack : public TUnitTable {
 public:
  TUnitStack();
  ~TUnitStack() override;

  // --- Viewers ---------------------------------------------------------------
  std::int32_t ViewCount() const { return FViewCount; }
  void SetViewCount(std::int32_t Value) { FViewCount = Value; }
  TStackObserver* OnChanged() const { return FOnChanged; }
  void SetOnChanged(TStackObserver* Value) { FOnChanged = Value; }
  // A copy of another stack's units (CopyTo sets it on the copy).
  bool Duplicat = false;

  // --- Table operations ------------------------------------------------------
  void MoveItem(std::int32_t FromIndex, std::int32_t ToIndex) override;
  void DeleteAmt(std::int32_t Index, std::int32_t Amt) override;
  std::int32_t IndexOf(const std::byte* Item) const override;
  using TObjectTable<TUnit>::IndexOf;
  void Sort() override;
  void Changed() override;
  // Places U at Index (a sorted stack by its order) and answers where.
  virtual std::int32_t Insert(std::int32_t Index, TUnit* U);
  using TUnitTable::Insert;

  std::int32_t Add(TUnit* U) { return Insert(Count(), U); }
  // Appends U whatever the sort order (a new unit, whose sort keys are not
  // set yet).
  std::int32_t Append(TUnit* U);
  // Every unit of S that passes Filter (all of them without one), in order.
  void AddStack(const TUnitStack& S, const TUnitFilter& Filter = nullptr);
  // Null for any index that holds no unit.
  TUnit* GetItem(std::int32_t Index) const { return TUnitTable::GetItem(Index); }
  bool UnitInStack(const TUnit* U) const {
    return U != nullptr && IndexOf(const_cast<TUnit*>(U)) >= 0;
  }
  // Removes the unit with U's number; false when there is none.
  bool DeleteUnit(const TUnit* U);
  // Removes this very unit (not another of its number); false when absent.
  bool DeleteUnitObject(const TUnit* U);
  // S becomes a copy of this stack (sorted by its own order when it sorts).
  void CopyTo(TUnitStack& S) const;
  virtual void AssignTo(TUnitStack& S) const { CopyTo(S); }
  // A new stack, the caller's, of the units that pass.
  std::unique_ptr<TUnitStack> BuildStack(const TUnitFilter& UFilter) const;
  // Every unit carried by a transport stands just before that transport.
  void FixTransportedUnits(bool MustBeMapStack);
  // OutputStack: the stack sorted for a flyout of the hex, each transport
  // followed by what it carries.
  void SortStack(TSmallPoint Hex, TUnitStack& OutputStack) const;

  // --- Searches with a filter ------------------------------------------------
  std::int32_t HasUnitIndex(const TUnitFilter& UFilter) const;
  bool HasUnit(const TUnitFilter& UFilter) const { return HasUnitIndex(UFilter) != -1; }
  bool NotHasUnit(const TUnitFilter& UFilter) const { return HasUnitIndex(UFilter) == -1; }
  bool HasAllUnit(const TUnitFilter& UFilter) const;
  TUnit* FindUnit(const TUnitFilter& UFilter) const;
  std::int32_t UnitCount(const TUnitFilter& UFilter) const;
  std::int32_t MinorCountryUnitCount(const TUnitFilter& UFilter) const;
  std::int32_t MinorCountryLargestUnit(const TUnitFilter& UFilter) const;
  // Some (every) unit of this stack, as reference, finds a unit of S that
  // passes; the count sums over the units of this stack.
  bool OtherStackFilter(const TUnitStack& S, const TUnitPairFilter& UFilter) const;
  bool OtherStackFilterAll(const TUnitStack& S, const TUnitPairFilter& UFilter) const;
  std::int32_t OtherStackUnitCount(const TUnitStack& S, const TUnitPairFilter& UFilter) const;

  // --- Derived counts and tests ----------------------------------------------
  std::int32_t AirUnitsInStack(bool OnGroundOnly) const;
  std::int32_t AirUnitStackingBonus() const;
  std::int32_t Bombers() const;
  std::int32_t CarrierAirUnits() const;
  std::int32_t Divisions() const;
  std::int32_t Factories() const;
  std::int32_t InvadingLandUnits() const;
  std::int32_t LandUnitsInStack() const;
  std::int32_t LandCombatUnits() const;
  std::int32_t LandCombatUnitsCanShatter() const;
  std::int32_t LandCombatUnitsSide(TSides Side) const;
  std::int32_t MilitiaUnitsInStack() const;
  std::int32_t SelectableCount() const;
  std::int32_t SnowCount() const;
  std::int32_t NavalUnits() const;
  bool HasAirUnit() const;
  bool HasFlyingUnit() const;
  bool HasLandUnit() const;
  bool HasLandCombatUnit() const;
  bool HasLandCombatUnitSide(TSides Side) const;
  bool HasLandCombatUnitSideNotFrance(TSides Side) const;
  bool HasNavalUnit() const;
  bool HasSpecialUnitSide(TSides Side) const;
  bool HasUnitSide(TSides Side) const;
  bool HasAirAndNaval() const;
  bool HasSurfaceAndConvoy() const;
  bool HasSurfaceAndSubs() const;
  bool SubGroup() const;
  bool ForeignNavalUnits(TCountryID Country) const;
  bool AnySelectableInStack() const;
  // Some unit is an enemy (an enemy in naval combat) of U.
  bool EnemyUnit(const TUnit& U) const;
  bool EnemyNavalCombatUnitStack(const TUnit& U) const;
  // Some unit may act in the game's current air subphase.
  bool AnyCanMoveInPhase() const;
  // Some unit sees the hex as enemy territory.
  bool EnemyHex(std::int32_t X, std::int32_t Y) const;
  TUnit* BuildPointsUnit() const;
  TUnit* OilPointsUnit() const;

  // --- Cooperation ---------------------------------------------------------------
  // Leaders, the special counters and the air transports cooperate with
  // everyone; a flying unit is an air unit in the air.
  bool CooperatesFlying(const TUnitStack& S) const;
  bool CooperatesNotFlying(const TUnitStack& S) const;
  bool Cooperates(const TUnitStack& S) const;
  bool CooperatesFlyingWithUnit(const TUnit& U) const;
  bool CooperatesNotFlyingWithUnit(const TUnit& U) const;
  bool CooperatesWithUnit(const TUnit& U) const;
  bool CooperatesWithCountry(TCountryID CID, bool IgnoreInvading) const;
  // Some unit has in S an enemy below utSupply on the ground (not flying,
  // not bombarding) / a land unit of another side.
  bool EnemyLandStack(const TUnitStack& S) const;
  bool OtherSideLandStack(const TUnitStack& S) const;

  // --- Aggregates --------------------------------------------------------------
  std::uint8_t AirNormalRange() const;
  std::uint8_t AirRangeOfStack() const;
  std::uint8_t CurrLandMovement() const;
  // 255 when no unit counts.
  std::uint8_t CurrLegMovement() const;
  std::uint8_t CurrMotorizedMovement() const;
  std::uint8_t LandMovement() const;
  std::uint8_t MotorizedMovementStack() const;
  std::uint8_t MPUsedSoFar() const;
  std::uint8_t RangeUsedSoFar() const;
  std::uint8_t NavalMovement() const;
  std::uint8_t NavalSeaAreaMovement() const;
  std::uint8_t NavalSeaAreaRange() const;
  TSectionRange MaxSection() const;
  std::uint8_t LargestAirClass() const;
  std::uint8_t SmallestAirClass() const;
  // Sums of convoy points: whole numbers, never cut to a byte.
  std::int32_t Convoy() const;
  std::int32_t ConvoyMajorCountry(TMajorCountries M) const;
  std::int32_t BuildPoints() const;
  std::int32_t OilPoints(bool ForMajorPower) const;
  double UnitSetupCount() const;

  // --- Other queries -------------------------------------------------------------
  bool AnySelectableCurrentMP(bool ExcludeSentryUnits) const;
  TCountrySet HomeCountrySet() const;
  TMajorCountrySet MajorPowersInStack(bool BarbException, TSides MSide, bool NavalOnly) const;
  TMajorCountrySet MajorPowersInStackPure() const;
  // The country (or major power) that controls the stack by count of its
  // units; 255 for none.
  TCountryID ControllingCountryFilter(bool CheckFlying, bool IncludeInvading, bool LiberatingFrance,
                                      const TUnitFilter& Filter, TSides CSide, bool CheckAction,
                                      bool EnemyOnly, bool FetchMajorCountry,
                                      TMajorCountrySet PossibleMPs) const;
  TCountryID Controlling_Country(bool CheckFlying, bool IncludeInvading, TSides CSide,
                                 bool CheckAction, bool EnemyOnly, bool FetchMajorCountry) const;
  TCountryID StackControllingMP(bool CheckFlying, bool IncludeInvading, bool LiberatingFrance,
                                TSides CSide, bool CheckAction, bool EnemyOnly,
                                TMajorCountrySet Possibles) const;
  bool SnowStack(bool CheckHalfOrMore) const;
  // The hex's controller is at war with every unit (for a major power: with
  // each unit's home country; else each unit's major power with it).
  bool EnemyHexAll(std::int32_t X, std::int32_t Y) const;
  // Every unit of S on StackSide is surprised by the units of the other side
  // here; without such a pair the hex of a map stack S decides.
  bool SurprisedStack(const TUnitStack& S, TSides StackSide, const TUnitFilter& UFilterSelf,
                      const TUnitFilter& UFilterStack) const;
  // The longest air distance between the hexes over the home countries of
  // the air units; 0 without air units.
  std::int32_t AirDistanceFromTo(TSmallPoint Hex1, TSmallPoint Hex2,
                                 std::int32_t MaxDistance) const;
  std::int32_t AirDistanceFromTo(const TUnitLocationFull& Loc1, TSmallPoint Hex2,
                                 std::int32_t MaxDistance) const;
  void ApplySentryMode(TSentryMode SM);
  // Flying fighters meet enemy aircraft that have not surprised them.
  bool NeedsAirCombat(bool UseNight) const;
  // Every bombarding land unit, last first, goes back disorganised to the
  // top of the hex it came from (records 586, 55 and 38).
  void ClearBombardment();
  TStackValues Values(const TUnitFilter& Filter, TSides VSide, bool Display) const;

  // Whether this object is exactly a map stack (moving stacks excluded).
  virtual bool IsExactlyMapStack() const { return false; }
  virtual bool IsMapStack() const { return false; }

 protected:
  // Puts U at Index without looking at the sort order.
  std::int32_t PlaceAt(std::int32_t Index, TUnit* U);

 private:
  std::int32_t FViewCount = 0;
  TStackObserver* FOnChanged = nullptr;
};

}  // namespace veltrana
