#pragma once
// One counter of the game. Almost all of a unit's state is packed into eight
// 32-bit words, read and written only through the accessors below; saved
// games carry the eight words as they stand. The four kinds of unit (land,
// air, naval, special) override the virtual operations, which are declared
// here in the order of the class's table of virtual operations.
//
// A unit refers to other units only by number: its number is its position in
// the session's unit table, and 8191 (thirteen bits set) means no unit.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "countries/country_types.h"
#include "countries/unit_colors.h"
#include "countries/vichy_types.h"
#include "game/phase_types.h"
#include "tables/bit_fields.h"
#include "tables/currency.h"
#include "tables/named_object.h"
#include "tables/small_point.h"
#include "tables/undo_data.h"
#include "units/air_role.h"
#include "units/force_pool.h"
#include "units/unit_location.h"
#include "units/unit_rules.h"
#include "units/unit_type.h"
#include "units/unit_vocabulary.h"

namespace veltrana {

class TGovernedArea;
class TSubCountry;
class TMinorCountry;
class TMajorCountry;
class TUnitCanvas;
class Session;

inline constexpr std::uint16_t kNoUnitID = 8191;

// One field of a packed word: its word, lowest bit and width.
struct TUnitField {
  std::uint8_t Word;
  std::uint8_t Low;
  std::uint8_t Width;

  constexpr std::uint32_t Mask() const {
    return (Width >= 32 ? 0xFFFFFFFFu : ((1u << Width) - 1u)) << Low;
  }
  constexpr std::uint32_t Max() const { return Mask() >> Low; }
};

// Whether a new unit takes a number in the unit table. A unit that exists
// for one computer's display only (a temporary carrier plane) must not: every
// computer numbers the units of the table alike.
enum class TUnitEntry : std::uint8_t { EnterTable, Detached };

class TUnit : public TNamedObject {
 public:
  TUnit(std::string InitName, TCountryID InitCountry, TUnitType InitUnitType,
        std::uint16_t InitYear, TUnitEntry Entry = TUnitEntry::EnterTable);
  ~TUnit() override;
  TUnit(const TUnit&) = delete;
  TUnit& operator=(const TUnit&) = delete;

  // --- The packed words ---------------------------------------------------
  std::uint32_t GetData(int Index) const { return Data[static_cast<std::size_t>(Index)]; }
  // For saved games, which write and read the words as they stand.
  void SetData(int Index, std::uint32_t Value) { Data[static_cast<std::size_t>(Index)] = Value; }

  // Data0
  TUnitType UnitType() const;
  TUnitType StoredUnitType() const { return static_cast<TUnitType>(Get(kUnitType)); }
  void SetUnitType(TUnitType Value) { Put(kUnitType, static_cast<std::uint32_t>(Value)); }
  TCountryID Country() const { return static_cast<TCountryID>(Get(kCountry)); }
  void SetCountry(TCountryID Value);
  // Years outside the field (1890 to 1953) are clamped into it.
  void SetYear(std::uint16_t Value);
  bool NotBuilt() const { return GetBool(kNotBuilt); }
  void SetNotBuilt(bool Value) { PutBool(kNotBuilt, Value); }
  bool Small() const;
  void SetSmall(bool Value) { PutBool(kSmall, Value); }
  TCountryID SourceCountry() const { return static_cast<TCountryID>(Get(kSourceCountry)); }
  void SetSourceCountry(TCountryID Value);
  // Stores the source country without any effect.
  void ForceSourceCountry(TCountryID Value) { Put(kSourceCountry, Value); }
  bool NoAdjacentZOC() const { return GetBool(kNoAdjacentZOC); }
  void SetNoAdjacentZOC(bool Value) { PutBool(kNoAdjacentZOC, Value); }

  // Data1
  std::uint16_t UnitIDRead() const { return static_cast<std::uint16_t>(Get(kUnitIDRead)); }
  void SetUnitIDRead(std::uint16_t Value) { Put(kUnitIDRead, Value); }
  TTransType TransType() const { return static_cast<TTransType>(Get(kTransType)); }
  void SetTransType(TTransType Value) { Put(kTransType, static_cast<std::uint32_t>(Value)); }
  bool Kamikaze() const { return GetBool(kKamikaze); }
  void SetKamikaze(bool Value) { PutBool(kKamikaze, Value); }
  bool InCurrentNavalCombat() const { return GetBool(kInCurrentNavalCombat); }
  void SetInCurrentNavalCombat(bool Value) { PutBool(kInCurrentNavalCombat, Value); }
  THexsideRangeSet FortHexsides() const {
    return static_cast<THexsideRangeSet>(Get(kFortHexsides));
  }
  void SetFortHexsides(THexsideRangeSet Value) { Put(kFortHexsides, Value); }

  // Data2
  // Index 1 is link 1, any other index link 2; kNoUnitID when there is none.
  std::uint16_t GetTransLinkID(int Index) const;
  // The linked unit from the unit table; null when none.
  TUnit* GetTransLink(int Index) const;
  void SetTransLink(int Index, const TUnit* Unit);
  void SetTransLinkID(int Index, std::uint16_t ID);
  bool Picked() const;
  void SetPicked(bool Value) { PutBool(kPicked, Value); }
  bool Sentry() const { return GetBool(kSentry); }
  void SetSentry(bool Value);
  bool Disrupted() const { return GetBool(kDisrupted); }
  void SetDisrupted(bool Value);
  bool DisruptedAtReorgStart() const;
  void SetDisruptedAtReorgStart(bool Value) { PutBool(kDisruptedAtReorgStart, Value); }
  // The stored out-of-supply mark alone.
  bool CannotTraceSupplyPath() const { return GetBool(kOutOfSupplyMark); }
  bool OutOfSupply() const;
  // Out of supply as a move judges it, from the place the move takes the
  // unit from (the record's origin): a unit leaving a hex at sea counts as
  // at sea, wherever this computer holds it meanwhile.
  bool OutOfSupplyLeaving(bool FromSea) const;
  void SetOutOfSupply(bool Value) { PutBool(kOutOfSupplyMark, Value); }
  bool Isolated() const { return GetBool(kIsolated); }
  void SetIsolated(bool Value) { PutBool(kIsolated, Value); }
  TSupplyStatus SupplyStatus() const;
  void SetSupplyStatus(TSupplyStatus Value);

  // Data3
  std::uint16_t Column() const { return static_cast<std::uint16_t>(Get(kColumn)); }
  void SetColumn(std::uint16_t Value) { Put(kColumn, Value); }
  std::uint16_t Row() const { return static_cast<std::uint16_t>(Get(kRow)); }
  void SetRow(std::uint16_t Value) { Put(kRow, Value); }
  std::uint8_t SeaArea() const { return static_cast<std::uint8_t>(Get(kSeaArea)); }
  void SetSeaArea(std::uint8_t Value) { Put(kSeaArea, Value); }
  TSectionRange Section() const;
  void SetSection(TSectionRange Value) { Put(kSection, Value); }
  TUnitPlacement UnitPlace() const { return static_cast<TUnitPlacement>(Get(kUnitPlace)); }
  void SetUnitPlace(TUnitPlacement Value) { Put(kUnitPlace, static_cast<std::uint32_t>(Value)); }

  // Data4
  std::uint8_t ParentCarrierSeaArea() const;
  void SetParentCarrierSeaArea(std::uint8_t Value) { Put(kParentCarrierSeaArea, Value); }
  TSectionRange ParentCarrierSection() const {
    return static_cast<TSectionRange>(Get(kParentCarrierSection));
  }
  void SetParentCarrierSection(TSectionRange Value) { Put(kParentCarrierSection, Value); }
  bool RoughSeasEntered() const { return GetBool(kRoughSeasEntered); }
  void SetRoughSeasEntered(bool Value) { PutBool(kRoughSeasEntered, Value); }
  bool Permanent() const { return GetBool(kPermanent); }
  void SetPermanent(bool Value) { PutBool(kPermanent, Value); }
  bool Invading() const;
  void SetInvading(bool Value);
  bool SeaInvading() const;
  void SetSeaInvading(bool Value) { PutBool(kSeaInvading, Value); }
  bool Paradropping() const { return GetBool(kParadropping); }
  void SetParadropping(bool Value) { PutBool(kParadropping, Value); }
  bool OffensiveHQActive() const;
  void SetOffensiveHQActive(bool Value) { PutBool(kOffensiveHQActive, Value); }
  bool PrimarySupplySource() const;
  void SetPrimarySupplySource(bool Value) { PutBool(kPrimarySupplySource, Value); }
  bool EmergencySupply() const { return GetBool(kEmergencySupply); }
  void SetEmergencySupply(bool Value) { PutBool(kEmergencySupply, Value); }
  bool EmergencySupplyHQ() const;
  void SetEmergencySupplyHQ(bool Value) { PutBool(kEmergencySupplyHQ, Value); }
  bool CombatEngineer() const;
  void SetCombatEngineer(bool Value) { PutBool(kCombatEngineer, Value); }
  bool FlyingExtended() const;
  void SetFlyingExtended(bool Value) { PutBool(kFlyingExtended, Value); }
  bool NightMission() const { return GetBool(kNightMission); }
  void SetNightMission(bool Value) { PutBool(kNightMission, Value); }
  bool UnitSupplyChecked() const { return GetBool(kUnitSupplyChecked); }
  void SetUnitSupplyChecked(bool Value) { PutBool(kUnitSupplyChecked, Value); }
  bool Selectable() const;
  void SetSelectable(bool Value) { PutBool(kSelectable, Value); }
  bool SelectableCleared() const { return GetBool(kSelectableCleared); }
  void SetSelectableCleared(bool Value) { PutBool(kSelectableCleared, Value); }
  bool ActiveUnit() const { return GetBool(kActiveUnit); }
  void SetActiveUnit(bool Value) { PutBool(kActiveUnit, Value); }
  bool Overrunning() const;
  void SetOverrunning(bool Value) { PutBool(kOverrunning, Value); }
  std::uint8_t OffensivePts() const { return static_cast<std::uint8_t>(Get(kOffensivePts)); }
  void SetOffensivePts(std::uint8_t Value) { Put(kOffensivePts, Value); }
  bool HQMovedOffRail() const { return GetBool(kHQMovedOffRail); }
  void SetHQMovedOffRail(bool Value) { PutBool(kHQMovedOffRail, Value); }

  // Data5
  std::uint8_t InvasionSeaArea() const { return static_cast<std::uint8_t>(Get(kInvasionSeaArea)); }
  void SetInvasionSeaArea(std::uint8_t Value) { Put(kInvasionSeaArea, Value); }
  bool SynthOilLost() const;
  void SetSynthOilLost(bool Value) { PutBool(kSynthOilLost, Value); }
  std::uint8_t Points() const { return static_cast<std::uint8_t>(Get(kPoints)); }
  void SetPoints(std::uint8_t Value) { Put(kPoints, Value); }
  // 1932 to 1963; years outside are clamped into the field.
  std::uint16_t YearArrives() const { return static_cast<std::uint16_t>(Get(kYearArrives) + 1932); }
  void SetYearArrives(std::uint16_t Value);
  TAirRole Role() const { return static_cast<TAirRole>(Get(kRole)); }
  void SetRole(TAirRole Value) { Put(kRole, static_cast<std::uint32_t>(Value)); }
  bool AAFired() const { return GetBool(kAAFired); }
  void SetAAFired(bool Value) { PutBool(kAAFired, Value); }
  bool AbortedThisCombat() const;
  void SetAbortedThisCombat(bool Value);
  bool Aborting() const;
  // An aborting unit leaves its sentry, its interception and the moving
  // stacks, and joins the queue or stack of units that abort.
  void SetAborting(bool Value);
  bool Bombarding() const;
  void SetBombarding(bool Value) { PutBool(kBombarding, Value); }
  bool Landing() const { return GetBool(kLanding); }
  void SetLanding(bool Value) { PutBool(kLanding, Value); }
  bool Doubled() const;
  void SetDoubled(bool Value) { PutBool(kDoubled, Value); }
  bool ForcedAbort() const;
  void SetForcedAbort(bool Value) { PutBool(kForcedAbort, Value); }
  bool ForceExtended() const;
  void SetForceExtended(bool Value) { PutBool(kForceExtended, Value); }
  bool Interception() const;
  // Naval and air units only: an interceptor becomes its side's interception
  // unit of its sea area, and stops being it when it stops intercepting.
  void SetInterception(bool Value);

  // Data6
  bool ReturningToBase() const;
  void SetReturningToBase(bool Value) { PutBool(kReturningToBase, Value); }
  bool StayingAtSea() const;
  void SetStayingAtSea(bool Value) { PutBool(kStayingAtSea, Value); }
  std::uint8_t RangeUsed() const { return static_cast<std::uint8_t>(Get(kRangeUsed)); }
  void SetRangeUsed(std::uint8_t Value) { Put(kRangeUsed, Value); }
  std::uint8_t Working8Bits() const { return static_cast<std::uint8_t>(Get(kWorking8Bits)); }
  void SetWorking8Bits(std::uint8_t Value) { Put(kWorking8Bits, Value); }
  TDestroyUnitType DestroyType() const { return static_cast<TDestroyUnitType>(Working8Bits()); }
  // Through the unit's tag record, so that every computer marks it.
  void SetDestroyType(TDestroyUnitType Value);
  bool UsedArmorHQPts() const { return (Working8Bits() & 0x80) != 0; }
  void SetUsedArmorHQPts(bool Value);
  bool UsedCooperatingReorgPts() const { return (Working8Bits() & 0x40) != 0; }
  void SetUsedCooperatingReorgPts(bool Value);
  bool USNavalCombat() const { return AtSea && GetBool(kUSNavalCombat); }
  void SetUSNavalCombat(bool Value) { PutBool(kUSNavalCombat, Value); }
  std::uint8_t MPUsed() const { return static_cast<std::uint8_t>(Get(kMPUsed)); }
  void SetMPUsed(std::uint8_t Value) { Put(kMPUsed, Value); }
  std::uint8_t SetupStatus() const { return static_cast<std::uint8_t>(Get(kSetupStatus)); }
  void SetSetupStatus(std::uint8_t Value) { Put(kSetupStatus, Value); }
  std::uint16_t SetupGroupIndex() const {
    return static_cast<std::uint16_t>(Get(kSetupGroupIndex));
  }
  void SetSetupGroupIndex(std::uint16_t Value) { Put(kSetupGroupIndex, Value); }
  bool BuiltThisTurn() const { return GetBool(kBuiltThisTurn); }
  void SetBuiltThisTurn(bool Value) { PutBool(kBuiltThisTurn, Value); }

  // Data7
  bool BitmapLoaded() const { return GetBool(kBitmapLoaded); }
  void SetBitmapLoaded(bool Value) { PutBool(kBitmapLoaded, Value); }
  std::uint8_t BitmapPage() const { return static_cast<std::uint8_t>(Get(kBitmapPage)); }
  void SetBitmapPage(std::uint8_t Value) { Put(kBitmapPage, Value); }
  std::uint8_t BitmapCell() const { return static_cast<std::uint8_t>(Get(kBitmapCell)); }
  void SetBitmapCell(std::uint8_t Value) { Put(kBitmapCell, Value); }
  std::uint16_t FromColumn() const { return static_cast<std::uint16_t>(Get(kFromColumn)); }
  void SetFromColumn(std::uint16_t Value) { Put(kFromColumn, Value); }
  std::uint8_t FromRow() const { return static_cast<std::uint8_t>(Get(kFromRow)); }
  void SetFromRow(std::uint8_t Value) { Put(kFromRow, Value); }
  bool MovedInImpulse() const;
  bool MovedThisImpulse() const { return GetBool(kMovedInImpulse); }
  void SetMovedInImpulse(bool Value) { PutBool(kMovedInImpulse, Value); }
  bool MovedInTurn() const;
  void SetMovedInTurn(bool Value) { PutBool(kMovedInTurn, Value); }

  // --- Values that are not plain fields ------------------------------------
  std::uint8_t CurrMove() const;
  std::uint8_t TransportingTotal() const;
  // Carried by a transport (its first link is the transport).
  bool AboardTransport() const;
  // It left a transport (or is carried with an earlier one remembered).
  bool WasAboardTransport() const;
  // The transport it was aboard; null when none.
  TUnit* WasAboardWhom() const;
  // A carrier plane that was aboard a carrier.
  bool WasOnCarrier() const;
  // This transport loads U / unloads U, through their records.
  void LoadUnit(const TUnit& U, bool InSupply);
  void UnloadUnit(const TUnit& U);
  // The carrier a carrier plane belongs to; null when none.
  TUnit* ParentCarrier() const;

  // --- Identity --------------------------------------------------------------
  // The packed hex: the row in the high half, the column in the low half.
  std::uint32_t Location() const;
  TSmallPoint Hex() const {
    return {static_cast<std::int16_t>(Column()), static_cast<std::int16_t>(Row())};
  }
  TUnitLocation GetUnitLocation() const { return {UnitPlace(), Column(), Row(), ProductionTurn}; }
  std::string DisplayName() const;
  std::string ViewName() const;
  std::string_view ShortTypeName() const { return UnitTypeShortNames(UnitType()); }
  bool NotionalUnit() const;
  bool IsCarrierPlane() const { return UnitType() == TUnitType::utCarrierAir; }
  // Without separate carrier planes a carrier's planes fly as a temporary
  // carrier plane, until it goes to the removed pool.
  bool IsTempCarrierPlane() const;
  bool OnLand() const { return OnMap && !AtSea; }
  bool InMove() const { return OnTheMove || InSetupTray; }
  bool Destroyed() const { return UnitPlace() == TUnitPlacement::upDestroyed; }
  bool CanBuild() const { return !BeenRemoved && !BeenConquered; }
  // Half the points of a convoy (a convoy counts by its points), else 1.
  double SetupCount() const;
  bool IsLandUnit() const;
  bool IsNavalUnit() const;
  bool IsAirUnit() const { return IsAirType(UnitType()); }
  // Not in the unit table (a display-only plane).
  bool Detached() const { return ID == kNoUnitID; }
  // The session whose game the unit belongs to: the one whose table it
  // entered, or, for a display-only unit, the one it was made for. The unit
  // rules reach the session through it.
  Session& GameSession() const;

  // The stored type passed through the optional rules that fold a type into
  // another.
  static TUnitType ModifiedUnitType(TUnitType Stored);

  // --- Allegiance ------------------------------------------------------------
  TGovernedArea* CountryObject() const;
  TCountryID HomeCountry() const;
  TCountryID HomeCountryCommonwealth() const;
  TCountryID HomeCountryCommonwealthCooperation() const;
  TCountryID HomeCountryOrTerritory() const;
  TCountryID HomeCountryOrTerritoryCommonwealth() const;
  TCountryID HomeCountrySupply() const;
  TCountryID HomeCountrySupplyCommonwealth() const;
  TCountryID ControllingCountry() const;
  TCountryID ControllingCountryCommonwealth() const;
  TCountryID ControllingMajorCountry() const;
  TMajorCountry* ControllingMajorPower() const;
  TCountryID ControllingOilCountry() const;
  TCountryID ControllingTerritorialCountry() const;
  TCountryID ControllingPartisanCountry() const;
  // The major power that moves the unit in the current phase.
  TMajorCountry* MovingMajorPower() const;
  TCountryID MovingMajorCountry() const;
  TCountryID ControllingSourceCountry() const;
  // The country on whose behalf the unit takes control of hexes.
  TCountryID ControllingHexCountry() const;
  TCountryID ParentCountry() const;
  TCountryID ParentCountryCommonwealth() const;
  TCountryID ForcePoolCountry() const;
  TCountryID MajorCountryForcePool() const;
  TSides Side() const;
  // The unit's controlling major power is played on this computer.
  bool Local() const;

  // --- Rule queries ------------------------------------------------------------
  // In one of the moving stacks of the moving stack table.
  bool InNavalMovingStack() const;
  TGearingType GearingType() const;
  // A Commonwealth warship while the United States gives it destroyers.
  bool IsGiftSCS() const;
  // The factor the unit brings to the current mission (0 without a game).
  double BomberValue() const;
  double AntiAirBomberValue() const;
  // Whether the hex lies within the reorganisation value of the offensive
  // HQ of the unit's major power; the land and air forms also need the
  // power's land or air action.
  bool InOffensiveHQRangeHex(TSmallPoint NewLoc) const;
  bool InLandOffensiveHQRangeHex(TSmallPoint Hex) const;
  bool InAirOffensiveHQRangeHex(TSmallPoint Hex) const;

  // --- Air attacks and land combats (unit_air_attack.cpp) ---------------------
  // An air attack the unit defends against in the land hex: a flying enemy
  // bomber there (or one of the other side beside a unit of the unit's home
  // country), the combat not avoided, and a unit of the hex (non-phasing
  // side) or of its land combat (phasing side) that cooperates with it.
  bool AirAttackHex(TSmallPoint Hex) const;
  // An air attack at the unit's hex or beside it; a hex without a flying
  // enemy bomber answers false without asking anything else.
  bool AdjacentToAirAttack() const;
  // A flying enemy bomber in the unit's hex whose combat was not avoided.
  bool InAirAttackHex() const;
  // The hexside from the unit's hex (its pick-up hex while on the move)
  // towards the first land combat that includes it; none when no land
  // combat includes it.
  std::optional<THexsideRange> AttackingHexside() const;

  // --- Relations (unit_relations.cpp, unit_zone_of_control.cpp, -------------
  // unit_neutral_entry.cpp). Queries, but for CheckAxisReinforcing.
  // May stack and act with U.
  bool Cooperates(const TUnit& U) const;
  bool CooperatesWithCountry(TCountryID C) const;
  // With the units in hex L, or with its controller when it holds none.
  bool CooperatesWithLocation(TSmallPoint L) const;
  bool EnemyCountry(TCountryID CID) const;
  // The land hex is enemy territory; false at sea.
  bool EnemyHex(std::int32_t X, std::int32_t Y) const;
  bool EnemyUnit(const TUnit& U) const;
  bool EnemyLandUnit(const TUnit& U) const;
  bool EnemyNavalCombatUnit(const TUnit& U) const;
  bool Enemy_ZOC(TSmallPoint Hex, bool CheckAdjacent) const;
  bool InEnemyZOC() const;
  bool FriendlyHex(std::int32_t X, std::int32_t Y) const;
  // Both on the same side.
  bool FriendlyUnit(const TUnit& U) const;
  bool FriendlyLandUnit(const TUnit& U) const;
  bool Unit_Neutral_Country(TCountryID ID) const;
  bool NeutralHex(TSmallPoint Hex) const;
  bool NeutralUnit(const TUnit& U) const;
  // Neutrality forbids the unit's country to be in the hex.
  bool NeutralProhibitedHex(std::int32_t Column, std::int32_t Row) const;
  // The unit's home country is surprised by U's country.
  bool Surprised_By(const TUnit& U) const;
  // An Axis land unit entering Hex may force a United States entry option.
  void CheckAxisReinforcing(TSmallPoint Hex);

  // --- Movement costs (unit_movement_costs.cpp) --------------------------------
  // In movement points; 255 means the move is impossible.
  std::uint8_t GetTerrainMP(std::int32_t Column, std::int32_t Row) const;
  // The extra cost of crossing from Hex1 into the adjacent Hex2; -1 along a
  // railway under the railway movement rule.
  std::int32_t GetHexsideMP(TSmallPoint Hex1, TSmallPoint Hex2) const;
  // Only under the motorised movement rates; then every unit while an HQ's
  // reorganisation hexes are computed.
  bool MotorizedMovement() const;
  std::uint8_t RailMoveCost(std::int32_t HexCount) const;
  bool LandMovesForFree() const;
  // Never below 0 nor above 255.
  std::uint8_t RangeRemaining() const;
  std::uint8_t ExtRangeRemaining() const;
  // The unit alone, from its own location, through the movement values of
  // the movement rules' scratch stack.
  bool CanLandMoveFromHex() const;
  bool HasRailDestination() const;

  // --- Placement (unit_placement.cpp) -----------------------------------------
  // A unit enters and leaves hexes, sea areas and pools only through these.
  // The raw operations change the state without a record (they are the
  // effects of applied records, or build a game); the recorded forms write a
  // record and apply it.
  bool SameLocation(const TUnit& U) const { return Location() == U.Location(); }
  // Out of the rebase stack (with FromRebaseStack, or always for an air
  // unit) and out of the retreat stack.
  void DeleteLocation(bool FromRebaseStack);
  bool Rebasing() const;
  void EnterPool(TUnitPlacement UPlace, TTurn ProdTurn);
  void LeavePool();
  // As OffMapMove, for a unit that is in no pool's stack (a restore empties
  // them before the units come back): its place is left without a search.
  void RejoinPool(TUnitPlacement UPlace, TTurn ProdTurn);
  void OffMapMove(TUnitPlacement UPlace, TTurn ProdTurn);
  void MoveOffMap(TUnitPlacement UPlace, TTurn ProdTurn);
  void MoveIntoPool(TUnitPlacement UPlace, TTurn ProdTurn);
  void LeaveMapHex(bool MovingOffTheMap);
  void EnterMapHex(std::int32_t MColumn, std::int32_t MRow, bool Top);
  void MoveInto(const TUnitLocation& UL, bool Top);
  // The minor country that counts the unit (its home country, the
  // Commonwealth standing for its members) counts it on the map and in its
  // own country as it moves from one place to the other.
  void RecountMinorCountry(const TUnitLocationFull& From, const TUnitLocationFull& To);
  void MoveToStack();
  // The complete move of one unit, the effect of record 38.
  void MoveToLoc(const TUnitLocation& ULDest, bool Top);
  // Record 38 to UL, placed at the bottom or on top of the destination.
  void MoveToLocation(const TUnitLocation& UL);
  void MoveToLocationTop(const TUnitLocation& UL);
  // Record 340: the unit moved alone as a stack move.
  void MoveAUnitTo(const TUnitLocationFull& ULF);
  void MoveToMovingStack(bool Recursion);
  // Takes the unit out of every stack that holds this very object: for a unit
  // that leaves the game's table.
  void LeaveAllStacks();
  // --- Foreign troop commitment ----------------------------------------------
  // The country whose commitments the unit counts against.
  TMinorCountry* CommittingCountry() const;
  // The commitment country of the unit's hex.
  TCountryID LocationFTCCountry() const;
  void FTCAdd(const TUnitLocation& UL);
  void FTCDelete(const TUnitLocation& UL);
  // A unit on the move counts at the moving stack's pick-up point.
  void FTCChange(const TUnitLocation& UL, std::int32_t UnitAmt);
  bool FTCNeeded(TCountryID CC) const;

  // What other objects keep of a unit that is freed during the game: its
  // player's note, its waiting places, the moving stacks and the undo
  // records of the units on the map.
  void ForgetUnit(Session& session);

  // --- Selection (unit_selection.cpp, unit_phase_eligibility.cpp) ---------------
  // Recomputes Selectable for the current phase and redraws the hex when it
  // changed.
  void CheckSelectable();
  // Whether the unit may act now, in the current phase, subphase and
  // digression, for the major power that decides for it; SP is the air
  // subphase tested (AspNone outside the air-mission phases). A pure query.
  bool CanMoveInPhase(TAirSubPhase SP) const;

  // --- Rule queries (unit_rule_queries.cpp) -------------------------------------
  bool CanShatter() const;
  // It needs no supply path of its own.
  bool AutoSupplied() const;
  bool CanCollapseVichy() const;
  bool CanMakeVichyHostile() const;
  // -1 for a unit not at sea or aboard a transport.
  std::int16_t Search_Number() const;
  double GarrisonValue() const;
  double CorpsValue() const;
  TCurrency CurrOilNeeded() const;
  bool CanRepair() const;
  bool CanReturnToBase() const;
  bool MustReturnToBase() const;
  bool OtherLandUnitInHex() const;
  // A flying bomber that may be intercepted.
  bool AirTarget() const;
  // The transport it is aboard, else the one it was aboard; null when none.
  TUnit* TransportingUnit() const;
  bool NotAboardTransport() const { return !AboardTransport(); }
  // Carried by one air transport of the normal class, which carries half of it.
  bool HalfTransported() const;
  bool TransportedBySelectable() const;
  bool TransportedSelectable() const;
  void ApplySentryMode(TSentryMode SM);
  bool CanFlyFromCarrier() const;
  bool CanLoadFromHex() const;
  // Old enough to be scrapped (3 years, 4 for a neutral power's unit), or a
  // ship sunk before the game's date at set-up.
  bool CanBeScrapped() const;
  // Not militia, territorials and factories, nor a reserved name.
  bool CanRename() const;
  // The unit alone in a moving stack of its own may end a return to base in
  // the hex (unit_return_to_base.cpp); the stack goes on every way out.
  bool CanReturnToBaseTo(std::int32_t Col, std::int32_t Row) const;
  // An air unit may go back where it flew from: that land hex, or its
  // parent carrier.
  bool CanReturnFromWhence() const;
  // Decides the unit's supply afresh; a change is recorded (record 40) and,
  // with DoRedraw, the hex redrawn.
  void CheckUnitSupply(bool DoRedraw, bool& SupplyChanged);
  // A militia's city (in its country, or for France in Vichy France), a
  // city-based volunteer's city; kNoHex otherwise.
  TSmallPoint UnitCity() const;
  // vgNone off land; else the group of the country of its hex.
  TVichyGroup VichyGroup() const;
  // For a replacement ship, the ship of its name it replaces; for a named
  // ship that is not a replacement, its replacement; null otherwise.
  TUnit* ReplacedUnit() const;
  TUnit* ReplacementUnit() const;

  void SetPlacementFlags(TUnitPlacement Place);

  // --- Pools and waiting stacks (unit_pools.cpp) -----------------------------------
  void MoveToBreakDownPool();
  void MoveToConqueredPool();
  void MoveToConstructionPool();
  void MoveToDestroyedPool();
  void MoveToFutureForcePool();
  void MoveIntoForcePool();
  void MoveToLendLeasePool();
  void MoveToInternmentPool();
  void MoveToRemovedPool();
  void MoveToRepairPool();
  void MoveToReservePool();
  void MoveToScrapPool();
  void MoveToTransferPool();
  void MoveToSetup();
  void MoveFutureForcePoolToForcePool();
  void MoveToProductionAhead(std::uint8_t Turns, std::uint8_t Cost, bool FaceDown);
  void MoveToNextTurn() { MoveToProductionAhead(1, 0, false); }
  void MoveToProduction(TTurn Turn, std::uint16_t ArrivalYear, bool FaceDown);
  void Scrap();
  // The unit goes back to its force pool with what it carries, or leaves the
  // game, changes hands or goes to another pool as its country's fate says.
  void MoveToForcePool();
  void MoveToDestroyStack(const std::string& Reason, bool SendGRL, bool ShowMessage);
  void MoveToRelocateStack(bool LocalOnly);
  void MoveToRebaseStack(bool LocalOnly);
  void MoveToRetreatStack(bool LocalOnly);
  void MoveToReturnToBaseStack(bool LocalOnly);

  // --- Transport links (unit_transport_links.cpp) --------------------------------
  // The transport carrying the unit; null when none.
  TUnit* TransportedByWhom() const;
  void UnloadAll();
  void RemoveSecondTransport();

  // --- Organisation -------------------------------------------------------------------
  // Without LocalOnly through record 55; nothing when already so.
  void ChangeDisOrgStatus(bool BecomesDisorganized, bool LocalOnly);
  bool CanBeReorganizedBy(const TUnit& HQ) const;
  // The reorganisation points HQTRS (an HQ, a transport or none) gives.
  std::int32_t ReorgEffect(const TUnit* HQTRS) const;
  // The part of the HQ's points that reorganising the unit takes.
  double ReorgCost(const TUnit& HQ) const { return ReorgCost(&HQ); }
  // Without an HQ: what the unit data panel shows.
  double ReorgCost(const TUnit* HQ = nullptr) const;
  // Units that left the offensive HQ's range lose their doubling.
  void FixDoubled();

  // --- Overrun (unit_overrun.cpp) -----------------------------------------------
  // The unit's fate when units of OCountries overrun its hex. LocalOnly:
  // every computer overruns it alike, so an aircraft that gets away joins
  // the rebase stack here without a record.
  void Overrun(const TCountrySet& OCountries, bool Partisans, bool LocalOnly = false);
  // Whether that fate may send the unit to the relocate or the rebase stack,
  // whose digression the owner then plays: an aircraft or a ship that gets
  // away (a ship's escape may hang on its roll), a land unit in the conquest
  // phase. Draws and changes nothing.
  bool OverrunMayRelocateOrRebase(const TCountrySet& OCountries) const;
  // Whether an overrun by OCountries rolls the fate of this ship (it does not
  // get away at once), and the caption of that roll.
  bool OverrunRollsFate(const TCountrySet& OCountries) const;
  std::string OverrunFateCaption() const;

  // --- Undo of the last move (unit_undo.cpp) ------------------------------------
  void UndoSave(std::int32_t StraitsID, std::uint8_t MP, std::uint8_t UnSaNavalMoves,
                bool NoChange);
  // Record 584: every computer saves the same undo data.
  void Send_Undo_Save(std::int32_t StraitsID, std::uint8_t MP, std::uint8_t UnSaNavalMoves,
                      bool NoChange);
  void UndoClear();
  // Record 583: every computer forgets the unit's undo data.
  void UndoClear_Unit();
  void UndoClearAffected();
  void UndoClearAffectedUndo();
  // Record 582: every computer takes the move back together.
  void Undo();
  bool CanUndo(bool IfUndoingAll) const;

  // --- Status (unit_status.cpp) --------------------------------------------------
  // The status value 0..7 of status box Box (1..8), with its circle and text
  // colours (white and black unless the status sets them) and its text
  // (empty unless it sets one). Reads the game and changes nothing.
  int GetStatus(int Box, TColor& CircleColor, TColor& TextColor, std::string& Text) const;

  // --- Virtual operations, in slot order --------------------------------------
  // The kept name, as StoredName() reads it (the country's sorted unit list
  // compares that); so does every descendant's.
  std::string GetName() const override;
  void SetName(const std::string& Value) override;
  virtual std::uint8_t Cost() const = 0;
  virtual double CurrAirSea() const { return 0; }
  virtual TAirTransport CurrAirTransport() const { return TAirTransport::atrNone; }
  virtual double CurrASW() const { return 0; }
  virtual double CurrStrategic() const { return 0; }
  virtual double CurrTactical() const { return 0; }
  virtual double CurrTacticalArmor() const { return 0; }
  virtual std::uint8_t Move() const = 0;
  virtual std::uint16_t MovementRange() const { return Range(); }
  virtual std::uint16_t Range() const = 0;
  virtual std::uint8_t Time() const = 0;
  virtual std::uint16_t Year() const { return static_cast<std::uint16_t>(Get(kYear) + 1890); }
  virtual void SetCost(std::uint8_t) {}
  virtual void SetMove(std::uint8_t) {}
  virtual void SetRange(std::uint16_t) {}
  virtual void SetTime(std::uint8_t) {}
  virtual std::uint8_t AirNormalRange(TAirSubPhase) const { return 0; }
  virtual std::uint8_t AirRange(TAirSubPhase, bool) const { return 0; }
  virtual std::uint8_t ArmorPtsAttack() const { return 0; }
  virtual std::uint8_t ArmorPtsDefense() const { return 0; }
  virtual double ASW() const { return 0; }
  virtual bool Assaulting() const { return false; }
  virtual bool Bomber() const { return false; }
  virtual bool Bombing() const { return false; }
  virtual std::uint8_t BombingRange(TAirSubPhase TestSubPhase) const {
    return AirRange(TestSubPhase, true);
  }
  virtual bool CanAirSupply() const { return false; }
  virtual bool CanAirTransport() const { return false; }
  virtual bool CanAntiAirFire() const { return false; }
  virtual bool CanBeParadropped() const { return false; }
  virtual bool CanBombard() const { return false; }
  virtual bool CanBombInPhase(TPhase) const { return false; }
  virtual bool CanBreakDown() const { return false; }
  virtual bool CanCarpetBomb() const { return CanStrategicBombard(); }
  virtual bool CanControlHex() const { return false; }
  virtual bool CanDisrupt() const { return !NotionalUnit(); }
  virtual bool CanFightInNavalAirCombat() const { return false; }
  virtual bool CanFlyAsBomber() const { return false; }
  virtual bool CanFlyAtNight() const { return false; }
  virtual bool CanGroundStrike() const { return false; }
  virtual bool CanGroundSupport() const { return CanGroundStrike(); }
  virtual bool CanHQSupportA() const { return false; }
  virtual bool CanHQSupportD() const { return false; }
  virtual bool CanIntercept() const { return false; }
  virtual bool CanInvade() const { return false; }
  virtual bool CanInvadeIntoHex(TSmallPoint) const { return false; }
  virtual bool CanInvadeWith(const TUnit*) const { return false; }
  virtual bool CanLandAttack() const { return false; }
  virtual bool CanLandAttackHex(TSmallPoint) const { return false; }
  virtual bool CanLandMove() const { return false; }
  virtual bool CanLoad() const { return false; }
  // The common test of loading onto the transport U (unit_loading_rules.cpp).
  virtual bool CanLoadOnto(TPhase P, TAirSubPhase SP, const TUnit* U) const;
  virtual bool CanMerge() const { return false; }
  virtual bool CanMoveBackToForcePool() const { return true; }
  virtual bool CanNavalAir() const { return false; }
  virtual bool CanNavalMove() const { return false; }
  virtual bool CanNavalTransport(const TUnit*) const { return false; }
  virtual bool CanParadrop() const { return false; }
  virtual bool CanPortAttack() const { return false; }
  virtual bool CanRailMove() const { return false; }
  virtual bool CanRebase() const { return false; }
  virtual bool CanReform() const { return false; }
  virtual bool CanReinforce() const;
  virtual bool CanRemoveAir() const { return false; }
  virtual bool CanReorganize() const { return false; }
  virtual bool CanScrap() const { return true; }
  virtual bool CanSetupAtSea() const { return false; }
  virtual bool CanShoreBombard(bool) const { return false; }
  virtual bool CanSplit() const { return false; }
  // A pure query: a ship that can reach no base is lost by a step of the
  // deciding computer (TNavalUnit::DestroyIfNoBaseReachable), never by
  // asking this.
  virtual bool CanStayAtSea() const;
  virtual bool CanStrategicBombard() const { return false; }
  virtual bool CanSwapLiner() const { return false; }
  virtual bool CanSwapReservePool() const { return false; }
  virtual bool CanSwapSiberians() const { return false; }
  virtual bool CanTRSSupply() const { return false; }
  virtual bool CanUnload(TPhase) const { return false; }
  virtual bool CanUnloadFrom(TPhase PhaseCU) const;
  virtual bool CanUnloadIntoHex(TSmallPoint) const { return false; }
  // The counter and its status circles (mapview/counter_drawing.cpp): nothing
  // without a game, while it quits and for utNone.
  virtual void Draw(TUnitCanvas& Canvas, int X, int Y) const;
  virtual void DrawGeneric(TUnitCanvas& Canvas, int X, int Y) const;
  virtual bool Flying() const;
  virtual TForcePool ForcePool() const = 0;
  virtual bool FullyLoaded() const { return false; }
  virtual bool HasZOC() const { return false; }
  virtual bool HasZOCAdjacent() const { return false; }
  virtual THexsideRangeSet HasZOCInto() const { return 0; }
  virtual bool InReserve(bool) const { return false; }
  virtual std::uint16_t LandCombat() const { return 0; }
  virtual bool Legal() const;
  virtual std::uint8_t MechPts() const { return 0; }
  virtual std::uint8_t MinorCountryUnitCount() const { return 0; }
  virtual TCurrency OilNeeded() const { return {}; }
  virtual std::uint8_t RepairCost() const { return 0; }
  virtual void ReturnToTransport() {}

  // --- Plain fields ------------------------------------------------------------
  std::uint8_t FStartingCountry = kNoCountryID;
  std::int32_t ID = kNoUnitID;
  std::string AbbreviatedName;
  std::string History;
  std::unique_ptr<TUndoData> UndoData;
  // The unit goes with its whole table: the other units, whose undo records
  // might name it, go too.
  bool FreedWithTable = false;
  bool AtSea = false;
  bool OnMap = false;
  bool OnTheMove = false;
  // Picked up from a hex at sea: the unit in hand still counts as at sea.
  // Only the computer that holds it reads it; it is neither saved nor
  // hashed.
  bool PickedUpAtSea = false;
  // On sentry when taken up by hand (which takes it off sentry): the undo
  // record of its move keeps this, as every other computer, which never
  // held the unit in hand, sees the unit. Read only while it is in hand;
  // neither saved nor hashed.
  bool SentryWhenTakenUp = false;
  bool InSetupTray = false;
  bool InReservePool = false;
  bool InProduction = false;
  TTurn ProductionTurn = TTurn::tJanFeb;
  bool InConstruction = false;
  bool NeedsRepair = false;
  bool InTransferPool = false;
  bool InForcePool = false;
  bool InFutureForcePool = false;
  bool InLendLeasePool = false;
  bool BrokenDown = false;
  bool Interned = false;
  bool BeenConquered = false;
  bool BeenScrapped = false;
  bool BeenRemoved = false;
  std::int32_t SupplyPathIndex = -1;
  std::int32_t HQSupplySource = -1;

  std::uint8_t StartingCountry() const { return FStartingCountry; }
  void SetStartingCountry(std::uint8_t Value) { FStartingCountry = Value; }

  // The layout of the packed words.
  static constexpr TUnitField kUnitType{0, 0, 7};
  static constexpr TUnitField kCountry{0, 7, 8};
  static constexpr TUnitField kYear{0, 15, 6};
  static constexpr TUnitField kNotBuilt{0, 21, 1};
  static constexpr TUnitField kSmall{0, 22, 1};
  static constexpr TUnitField kSourceCountry{0, 23, 8};
  static constexpr TUnitField kNoAdjacentZOC{0, 31, 1};
  static constexpr TUnitField kUnitIDRead{1, 0, 13};
  static constexpr TUnitField kTransType{1, 13, 4};
  static constexpr TUnitField kKamikaze{1, 17, 1};
  static constexpr TUnitField kInCurrentNavalCombat{1, 18, 1};
  static constexpr TUnitField kFortHexsides{1, 26, 6};
  static constexpr TUnitField kTransLink1{2, 0, 13};
  static constexpr TUnitField kTransLink2{2, 13, 13};
  static constexpr TUnitField kPicked{2, 26, 1};
  static constexpr TUnitField kSentry{2, 27, 1};
  static constexpr TUnitField kDisrupted{2, 28, 1};
  static constexpr TUnitField kDisruptedAtReorgStart{2, 29, 1};
  static constexpr TUnitField kOutOfSupplyMark{2, 30, 1};
  static constexpr TUnitField kIsolated{2, 31, 1};
  static constexpr TUnitField kColumn{3, 0, 9};
  static constexpr TUnitField kRow{3, 9, 8};
  static constexpr TUnitField kSeaArea{3, 17, 7};
  static constexpr TUnitField kSection{3, 24, 3};
  static constexpr TUnitField kUnitPlace{3, 27, 5};
  static constexpr TUnitField kParentCarrierSeaArea{4, 0, 7};
  static constexpr TUnitField kParentCarrierSection{4, 7, 3};
  static constexpr TUnitField kRoughSeasEntered{4, 10, 1};
  static constexpr TUnitField kPermanent{4, 11, 1};
  static constexpr TUnitField kInvading{4, 12, 1};
  static constexpr TUnitField kSeaInvading{4, 13, 1};
  static constexpr TUnitField kParadropping{4, 14, 1};
  static constexpr TUnitField kOffensiveHQActive{4, 15, 1};
  static constexpr TUnitField kPrimarySupplySource{4, 16, 1};
  static constexpr TUnitField kEmergencySupply{4, 17, 1};
  static constexpr TUnitField kEmergencySupplyHQ{4, 18, 1};
  static constexpr TUnitField kCombatEngineer{4, 19, 1};
  static constexpr TUnitField kFlyingExtended{4, 20, 1};
  static constexpr TUnitField kNightMission{4, 21, 1};
  static constexpr TUnitField kUnitSupplyChecked{4, 22, 1};
  static constexpr TUnitField kSelectable{4, 23, 1};
  static constexpr TUnitField kSelectableCleared{4, 24, 1};
  static constexpr TUnitField kActiveUnit{4, 25, 1};
  static constexpr TUnitField kOverrunning{4, 26, 1};
  static constexpr TUnitField kOffensivePts{4, 27, 4};
  static constexpr TUnitField kHQMovedOffRail{4, 31, 1};
  static constexpr TUnitField kInvasionSeaArea{5, 0, 7};
  static constexpr TUnitField kSynthOilLost{5, 7, 1};
  static constexpr TUnitField kPoints{5, 8, 8};
  static constexpr TUnitField kYearArrives{5, 16, 5};
  static constexpr TUnitField kRole{5, 21, 2};
  static constexpr TUnitField kAAFired{5, 23, 1};
  static constexpr TUnitField kAbortedThisCombat{5, 24, 1};
  static constexpr TUnitField kAborting{5, 25, 1};
  static constexpr TUnitField kBombarding{5, 26, 1};
  static constexpr TUnitField kLanding{5, 27, 1};
  static constexpr TUnitField kDoubled{5, 28, 1};
  static constexpr TUnitField kForcedAbort{5, 29, 1};
  static constexpr TUnitField kForceExtended{5, 30, 1};
  static constexpr TUnitField kInterception{5, 31, 1};
  static constexpr TUnitField kReturningToBase{6, 0, 1};
  static constexpr TUnitField kStayingAtSea{6, 1, 1};
  static constexpr TUnitField kRangeUsed{6, 2, 7};
  static constexpr TUnitField kWorking8Bits{6, 9, 8};
  static constexpr TUnitField kUSNavalCombat{6, 17, 1};
  static constexpr TUnitField kMPUsed{6, 18, 3};
  static constexpr TUnitField kSetupStatus{6, 21, 4};
  static constexpr TUnitField kSetupGroupIndex{6, 25, 6};
  static constexpr TUnitField kBuiltThisTurn{6, 31, 1};
  static constexpr TUnitField kBitmapLoaded{7, 0, 1};
  static constexpr TUnitField kBitmapPage{7, 1, 5};
  static constexpr TUnitField kBitmapCell{7, 6, 7};
  static constexpr TUnitField kFromColumn{7, 13, 9};
  static constexpr TUnitField kFromRow{7, 22, 8};
  static constexpr TUnitField kMovedInImpulse{7, 30, 1};
  static constexpr TUnitField kMovedInTurn{7, 31, 1};

 protected:
  std::uint32_t Get(TUnitField f) const { return ExtractBits(Data[f.Word], f.Mask(), f.Low); }
  // Cut to the field, so a value never spills into its neighbours.
  void Put(TUnitField f, std::uint32_t Value) { StoreBits(Data[f.Word], f.Mask(), f.Low, Value); }
  bool GetBool(TUnitField f) const { return Get(f) != 0; }
  void PutBool(TUnitField f, bool Value) { Put(f, Value ? 1u : 0u); }

  // The game's phase; pSetup while no game exists.
  TPhase CurrentPhase() const;
  bool InSettingUpPhase() const;

 private:
  // A new unit of the game goes into the future force pool, appended: its
  // sort keys belong to its kind, which is not yet made while TUnit is.
  void EnterNewUnitPool(TUnitEntry Entry);

  std::array<std::uint32_t, 8> Data{};
  Session* FSession = nullptr;
};

// The unit's country object as a sub-country; null when it has none.
TSubCountry* UnitSubCountry(const TUnit& U);

// "unit", or "units" unless Count is 1 or -1.
std::string UnitOrUnits(std::int32_t Count);

}  // namespace veltrana
