#pragma once
// The recording procedures: each records one frequent action of units, pools
// or hexes. It fills the record from its arguments and makes it through
// MakeGRLRecord, which numbers the entry (opening a transaction where the
// action is a new one), builds it and applies it from its line.
//
// The ones that create units (kinds 25 and 27) return the unit that applying
// the record made, or null while no effect makes one.

#include <cstdint>
#include <span>
#include <string>

#include "countries/country_types.h"
#include "tables/small_point.h"
#include "units/unit_location.h"
#include "units/unit_type.h"

namespace veltrana {

enum class TGRLTransaction;  // recordlog/grl_builder.h

class Session;
class TUnit;

// Kind 38: a unit leaves one place for another; a new transaction.
void RecordUnitPlacement(Session& session, const TUnit& U, const TUnitLocation& From,
                         const TUnitLocation& To, bool Flag);

// The pool family: the unit goes from its own location to a pool. Each but
// PlaceUnitInFutureForcePool does nothing when the unit is already there.
void PlaceUnitInForcePool(Session& session, const TUnit& U);
void PlaceUnitInFutureForcePool(Session& session, const TUnit& U);
void PlaceUnitBrokenDown(Session& session, const TUnit& U);
void PlaceUnitInLendLeasePool(Session& session, const TUnit& U);
void PlaceUnitInConstruction(Session& session, const TUnit& U);
void PlaceUnitInTransferPool(Session& session, const TUnit& U);
void PlaceUnitInReserve(Session& session, const TUnit& U);
void PlaceUnitInSetup(Session& session, const TUnit& U);
void RemoveConqueredUnit(Session& session, const TUnit& U);
// These two record within the current transaction.
void PlaceUnitRemoved(Session& session, const TUnit& U);
void RecordNavalCombatDamage(Session& session, const TUnit& U);

// A unit and one value each.
void RecordPilotAssigned(Session& session, const TUnit& U, bool Value);
// Tags the rules set travel online only while oil is used (every computer
// works the others out alike); one the player sets (Sent) always travels.
void RecordUnitTag(Session& session, const TUnit& U, std::uint16_t Value, bool Sent = false);
// The same in the given transaction: a tag marking a unit for the action it
// just took joins that action's transaction (Same).
void RecordUnitTag(Session& session, const TUnit& U, std::uint16_t Value, bool Sent,
                   TGRLTransaction Transaction);
void RecordOrganizationStatus(Session& session, const TUnit& U, bool Value);
void RecordUnitReplaced(Session& session, const TUnit& U, bool Value);
void RecordSectionBox(Session& session, const TUnit& U, std::uint8_t Value);
void RecordUnitDeleted(Session& session, const TUnit& U);
void RecordUnitMoved(Session& session, const TUnit& U, bool MovedInImpulse, bool MovedInTurn,
                     std::uint8_t MPUsed, std::uint8_t RangeUsed);
void RecordFighterOrBomber(Session& session, const TUnit& U, std::uint8_t Role);
void RecordNightMission(Session& session, const TUnit& U, bool Value);
void RecordExtendedRange(Session& session, const TUnit& U, bool Value);
void RecordForcedExtendedRange(Session& session, const TUnit& U, bool Value);
void RecordReturnToBase(Session& session, const TUnit& U, bool Value);
void RecordSentry(Session& session, const TUnit& U, bool Value);
void RecordStayAtSea(Session& session, const TUnit& U, bool Value);
void RecordUnitSelected(Session& session, const TUnit& U, bool Value);
void RecordEmergencySupply(Session& session, const TUnit& U);
void RecordHQEmergencySupply(Session& session, const TUnit& U);
void RecordHQSupplySource(Session& session, const TUnit& U, bool Value);
void RecordFirstCycleStarted(Session& session, const TUnit& U, bool Value);
void RecordConvoyPoints(Session& session, const TUnit& U, std::uint8_t Value);
void RecordCombatEngineer(Session& session, const TUnit& U, bool Value);
void RecordDoubleAttackFactors(Session& session, const TUnit& U, bool Value);
// The offensive points left to an offensive HQ (record 593).
void RecordOffensivePoints(Session& session, const TUnit& HQ, std::uint8_t Points);
void RecordInterceptionUnit(Session& session, const TUnit& U, bool Value);
void RecordUnitRename(Session& session, const TUnit& U, const std::string& NewName);

// Nothing when the unit's overrunning state already is Value.
void RecordOverrun(Session& session, const TUnit& U, bool Value);
// Kind 40. In Internet and play-by-e-mail games the line is sent only when
// Send says so.
void RecordSupplyStatus(Session& session, const TUnit& U, bool OutOfSupply, bool Isolated,
                        bool Send);
// Kind 84: the unit's country, or with RecordUnitSourceCountryChange its
// source country, becomes Country; nothing when it already is.
void RecordUnitCountryChange(Session& session, const TUnit& U, TCountryID Country, bool Flag);
void RecordUnitSourceCountryChange(Session& session, const TUnit& U, TCountryID Country, bool Flag);
// Kind 273. Controller is the hex's controlling country now; nothing is
// recorded when it is already Country.
void RecordHexControlChange(Session& session, TSmallPoint Hex, TCountryID Controller,
                            TCountryID Country);

// Without a unit.
void RecordCarrierAirDone(Session& session, std::uint8_t Value);
void RecordUndoAllMoves(Session& session, bool Value);
void RecordOffensiveChits(Session& session, TMajorCountries MajorPower, std::int32_t Value);
void RecordPilots(Session& session, TMajorCountries MajorPower, std::uint16_t Value);
void RecordFactoryDestroyed(Session& session, std::int32_t Column, std::int32_t Row,
                            std::uint8_t FactoryType);
void RecordActivityLimit(Session& session, bool Raise, TMajorCountries MajorPower,
                         std::uint8_t Country, std::uint8_t Amount, std::uint8_t LimitKind);
void RecordConquestAcknowledged(Session& session, const std::string& Text, TCountryID Conquered,
                                TCountryID Conqueror, bool Complete);

// Kind 25: a unit of the given type for the country. CreateBuildPointsUnit
// sends its line outside the Vichy phase only; CreateOilPointsUnit always.
TUnit* CreateBuildPointsUnit(Session& session, TCountryID Country, std::uint8_t Value);
// Flag is whether the record's line travels when it is applied online.
TUnit* CreateConvoyUnit(Session& session, TCountryID Country, TCountryID Country2,
                        std::uint8_t Value, bool Flag);
TUnit* CreateUnitInTransaction(Session& session, TCountryID Country, TUnitType UnitType,
                               std::uint8_t Value, std::uint8_t Value2);
TUnit* CreateFortUnit(Session& session, TCountryID Country);
TUnit* CreateOilPointsUnit(Session& session, TCountryID Country, std::uint8_t Value);
TUnit* CreateUnitOfType(Session& session, TCountryID Country, TUnitType UnitType);
// Kind 27.
TUnit* CreateFactoryUnit(Session& session, TCountryID Country, bool Flag, bool Flag2, bool Flag3,
                         std::uint8_t Value);

// Kind 51: an annual addition goes to the force pool; an aircraft lent by
// another country goes to the lend-lease pool, or is removed while it is not
// legal (but the USSR's in Barbarossa go to the force pool).
void RecordAnnualAddition(Session& session, const TUnit& U);

// Kind 42. A plane flies onto a carrier only when the local player commands
// its major power; an emptied carrier records the plane as 10000.
void RecordFlyOnCarrier(Session& session, const TUnit& AirUnit, const TUnit& Carrier);
void RecordCarrierEmptied(Session& session, const TUnit& Carrier);

// Kind 413: the unit goes into production and arrives in Turns turns, or
// (RecordBuildUnitDue) at the given turn and year.
void RecordBuildUnit(Session& session, const TUnit& U, std::uint8_t Turns, std::uint8_t Value,
                     bool InFirstCycle);
void RecordBuildUnitDue(Session& session, const TUnit& U, TTurn DueTurn, std::uint16_t DueYear,
                        bool InFirstCycle);
// Kind 211 (repaired where it stands) with Flag, else kind 414 (repaired in
// production in Turns turns).
void RecordUnitToRepair(Session& session, const TUnit& U, bool Flag, std::uint8_t Value,
                        std::uint8_t Turns);

// Kind 106: the units of a stack join the abort queue, the first one
// emptying it.
void RecordAbortQueueStack(Session& session, std::span<const TUnit* const> Units);
// Kind 553: the naval units of a conquered country that wait for a new
// owner, each with the major power that decides about it (Working8Bits).
void RecordNewNavalOwners(Session& session, std::span<const TUnit* const> Units);
// Kind 116: the flag and the game's Vichy subphase.
void RecordWaitForVichy(Session& session, bool Flag);

}  // namespace veltrana
