/*
 * Turns each change to a unit, hex, power or pool into a log record and hands it to MakeGRLRecord,
 * or to MakeGRLUnit when the record creates a unit. The procedures take units by const reference
 * and do not alter them: the change itself belongs to the record's effect, such as ApplyBldU or
 * ApplyNCDD. Small templates fill the common records, and the longer procedures work out due
 * turns, target pools or ownership first. What they share is the session: its sending switch, the
 * GRLBy mark, and the game's phase, date and local power. Old locations are read before the record
 * is made, so they show where the unit stood beforehand.
 */
#include "units/recording_procedures.h"

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "game/krov_game.h"
#include "game/player.h"
#include "game/session.h"
#include "recordlog/grl_builder.h"
#include "recordlog/records_bombing.h"
#include "recordlog/records_conquest_vichy.h"
#include "recordlog/records_dice_resources.h"
#include "recordlog/records_factory_supply.h"
#include "recordlog/records_naval_combat.h"
#include "recordlog/records_production_intel.h"
#include "recordlog/records_setup.h"
#include "recordlog/records_toggles.h"
#include "recordlog/records_try_moves.h"
#include "recordlog/records_turn.h"
#include "recordlog/records_units.h"
#include "units/air_unit.h"
#include "units/unit.h"

namespace veltrana {

namespace {

using Transaction = TGRLTransaction;

// Narrows the ID to sixteen bits, so a number above 65535 would wrap and name another unit.
// Records filled straight from U.ID do not pass through here.
std::uint16_t UnitNumber(const TUnit& U) {
  return static_cast<std::uint16_t>(U.ID);
}

// Records a move into a pool, where no hex or turn applies, so the new location has zeros for the
// hex and tJanFeb for the turn. R chooses the record kind and with it the effect that runs.
template <class R>
void RecordPoolMove(Session& session, const TUnit& U, TUnitPlacement pool, Transaction transaction,
                    bool force, bool guard = true) {
  // A unit already in the pool gives no record, so repeated calls add nothing to the log. Callers
  // that need a record even then pass guard as false.
  if (guard && U.UnitPlace() == pool) return;
  R record;
  record.CNum = U.Country();
  record.UNum = UnitNumber(U);
  record.OldLoc = U.GetUnitLocation();
  record.NewLoc = TUnitLocation{pool, 0, 0, TTurn::tJanFeb};
  // Not every record kind used with this template needs a Flag field; the line is compiled only
  // for those that have one.
  if constexpr (requires { record.Flag; }) record.Flag = false;
  MakeGRLRecord(session, record, transaction, force);
}

// The kinds of a unit and one value.
template <class R, class V>
void RecordUnitValue(Session& session, const TUnit& U, V R::*field, V value, bool force,
                     bool carriesBy = false,
                     TGRLTransaction transaction = TGRLTransaction::New) {
  // The member pointer picks which field takes the value, and V is deduced from both arguments, so
  // the value's type must match the field's exactly.
  R record;
  // This is a run-time test, so a record type used with this template must have a By field even
  // when carriesBy is false. Without carriesBy the field keeps its default.
  if (carriesBy) record.By = session.GRL().GRLBy;
  record.UNum = UnitNumber(U);
  record.*field = value;
  MakeGRLRecord(session, record, transaction, force);
}

template <class R>
void RecordUnitToggle(Session& session, const TUnit& U, bool value, bool force) {
  RecordUnitValue<R, bool>(session, U, &R::Value, value, force);
}

}  // namespace

// The caller supplies both locations and nothing is compared with the unit's present place, so
// even a move to the same spot is recorded. Use the pool procedures below where a repeated move
// should be dropped.
void RecordUnitPlacement(Session& session, const TUnit& U, const TUnitLocation& From,
                         const TUnitLocation& To, bool Flag) {
  TRL_UPlc record;
  record.CNum = U.Country();
  record.UNum = UnitNumber(U);
  record.OldLoc = From;
  record.NewLoc = To;
  record.Flag = Flag;
  MakeGRLRecord(session, record, TGRLTransaction::New, false);
}

void PlaceUnitInForcePool(Session& session, const TUnit& U) {
  RecordPoolMove<TRL_UPlc>(session, U, TUnitPlacement::upForcePool, Transaction::New, true);
}
// The guard is off: a unit already in the future force pool is recorded again, unlike in the other
// pool moves.
void PlaceUnitInFutureForcePool(Session& session, const TUnit& U) {
  RecordPoolMove<TRL_UPlc>(session, U, TUnitPlacement::upFutureForcePool, Transaction::New, false,
                           /*guard=*/false);
}
void PlaceUnitBrokenDown(Session& session, const TUnit& U) {
  RecordPoolMove<TRL_UPlc>(session, U, TUnitPlacement::upBrokenDown, Transaction::New, false);
}
void PlaceUnitInLendLeasePool(Session& session, const TUnit& U) {
  RecordPoolMove<TRL_UPlc>(session, U, TUnitPlacement::upLendLeasePool, Transaction::New, false);
}
// Goes out as an HRei record rather than UPlc, so the effect is that of ApplyHRei and not of a
// plain placement.
void PlaceUnitInConstruction(Session& session, const TUnit& U) {
  RecordPoolMove<TRL_HRei>(session, U, TUnitPlacement::upConstruction, Transaction::New, true);
}
void PlaceUnitInTransferPool(Session& session, const TUnit& U) {
  RecordPoolMove<TRL_UPlc>(session, U, TUnitPlacement::upTransferPool, Transaction::New, false);
}
void PlaceUnitInReserve(Session& session, const TUnit& U) {
  RecordPoolMove<TRL_UPlc>(session, U, TUnitPlacement::upReserve, Transaction::New, false);
}
void PlaceUnitInSetup(Session& session, const TUnit& U) {
  RecordPoolMove<TRL_UPlc>(session, U, TUnitPlacement::upSetup, Transaction::New, false);
}
void RemoveConqueredUnit(Session& session, const TUnit& U) {
  RecordPoolMove<TRL_CqUX>(session, U, TUnitPlacement::upConquered, Transaction::New, false);
}
// Joins the current transaction instead of opening one, so it can follow a record such as the one
// from RecordUnitDeleted and stay together with it.
void PlaceUnitRemoved(Session& session, const TUnit& U) {
  RecordPoolMove<TRL_UPlc>(session, U, TUnitPlacement::upRemoved, Transaction::Same, false);
}
// The new place is upRepair, which leads ApplyNCDD to its repair branch: a ship's cargo is
// unloaded to next turn, the ship is marked damaged and its combat result is cleared. For a ship
// that is damaged but stays where it is, see RecordUnitToRepair with Flag set.
void RecordNavalCombatDamage(Session& session, const TUnit& U) {
  RecordPoolMove<TRL_NCDD>(session, U, TUnitPlacement::upRepair, Transaction::Same, false);
}

// ApplyPPlc acts on air units only; for any other unit the record is logged and changes nothing.
void RecordPilotAssigned(Session& session, const TUnit& U, bool Value) {
  RecordUnitToggle<TRL_PPlc>(session, U, Value, true);
}

void RecordUnitTag(Session& session, const TUnit& U, std::uint16_t Value, bool Sent) {
  RecordUnitTag(session, U, Value, Sent, TGRLTransaction::New);
}

// The transaction can be chosen so that a tag may join a group of changes already under way; the
// shorter overload starts a new one.
void RecordUnitTag(Session& session, const TUnit& U, std::uint16_t Value, bool Sent,
                   TGRLTransaction Transaction) {
  // Tags travel online only while oil is being used.
  const bool online = OnlinePlay(session.GRL());
  const TKROVGame* game = session.Game();
  const bool usingOil = game != nullptr && game->Phase() == TPhase::pUseOil;
  // Online, a tag is sent when the caller asks for it or the phase is pUseOil: with Sent false it
  // goes out in pUseOil and stays local in other phases. Offline the present setting is kept. The
  // scope object must stay a named local, or it would end before the record is made.
  TSendGRLScope sending(session, online ? (Sent || usingOil) : session.GRL().SendGRLOn);
  RecordUnitValue<TRL_UTag>(session, U, &TRL_UTag::Tag, Value, true, false, Transaction);
}

// Value is stored as Disrupted, so true means disorganised and false means organised.
void RecordOrganizationStatus(Session& session, const TUnit& U, bool Value) {
  RecordUnitValue<TRL_OrSt>(session, U, &TRL_OrSt::Disrupted, Value, true);
}
void RecordUnitReplaced(Session& session, const TUnit& U, bool Value) {
  RecordUnitToggle<TRL_URep>(session, U, Value, true);
}
void RecordSectionBox(Session& session, const TUnit& U, std::uint8_t Value) {
  RecordUnitValue<TRL_Sect>(session, U, &TRL_Sect::Section, Value, true, /*carriesBy=*/true);
}

// Opens the transaction; the record that puts the unit among the removed comes after it, as
// ApplyDeleteUnit expects.
void RecordUnitDeleted(Session& session, const TUnit& U) {
  TRL_UDel record;
  record.UNum = U.ID;
  MakeGRLRecord(session, record, TGRLTransaction::New, false);
}

// Carries all four movement values at once, so a caller that changes one must pass the present
// values of the others, or they are recorded wrongly.
void RecordUnitMoved(Session& session, const TUnit& U, bool MovedInImpulse, bool MovedInTurn,
                     std::uint8_t MPUsed, std::uint8_t RangeUsed) {
  TRL_ChMo record;
  record.By = session.GRL().GRLBy;
  record.UNum = UnitNumber(U);
  record.MovedInImpulse = MovedInImpulse;
  record.MovedInTurn = MovedInTurn;
  record.MPUsed = MPUsed;
  record.RangeUsed = RangeUsed;
  MakeGRLRecord(session, record, TGRLTransaction::New, false);
}

void RecordFighterOrBomber(Session& session, const TUnit& U, std::uint8_t Role) {
  RecordUnitValue<TRL_NCFB>(session, U, &TRL_NCFB::Role, Role, true);
}
void RecordNightMission(Session& session, const TUnit& U, bool Value) {
  RecordUnitToggle<TRL_Nght>(session, U, Value, true);
}
void RecordExtendedRange(Session& session, const TUnit& U, bool Value) {
  RecordUnitToggle<TRL_Extd>(session, U, Value, true);
}
void RecordForcedExtendedRange(Session& session, const TUnit& U, bool Value) {
  RecordUnitToggle<TRL_ExtF>(session, U, Value, true);
}
void RecordReturnToBase(Session& session, const TUnit& U, bool Value) {
  RecordUnitToggle<TRL_RtoB>(session, U, Value, false);
}
void RecordSentry(Session& session, const TUnit& U, bool Value) {
  RecordUnitToggle<TRL_Snty>(session, U, Value, true);
}
void RecordStayAtSea(Session& session, const TUnit& U, bool Value) {
  RecordUnitToggle<TRL_Stay>(session, U, Value, true);
}
void RecordUnitSelected(Session& session, const TUnit& U, bool Value) {
  RecordUnitToggle<TRL_USld>(session, U, Value, false);
}
void RecordEmergencySupply(Session& session, const TUnit& U) {
  TRL_ESup record;
  record.UNum = UnitNumber(U);
  MakeGRLRecord(session, record, TGRLTransaction::New, true);
}
// Turns sending on for this record whatever the current setting is, whereas RecordEmergencySupply
// leaves the setting alone.
void RecordHQEmergencySupply(Session& session, const TUnit& U) {
  TSendGRLScope sending(session, true);
  TRL_ESHQ record;
  record.UNum = UnitNumber(U);
  MakeGRLRecord(session, record, TGRLTransaction::New, true);
}
void RecordHQSupplySource(Session& session, const TUnit& U, bool Value) {
  RecordUnitValue<TRL_SpHQ>(session, U, &TRL_SpHQ::Primary, Value, true);
}
void RecordFirstCycleStarted(Session& session, const TUnit& U, bool Value) {
  TRL_FrCy record;
  record.UNum = U.ID;
  record.InFirstCycle = Value;
  MakeGRLRecord(session, record, TGRLTransaction::New, true);
}
void RecordConvoyPoints(Session& session, const TUnit& U, std::uint8_t Value) {
  RecordUnitValue<TRL_CnPt>(session, U, &TRL_CnPt::Convoy, Value, false);
}
void RecordCombatEngineer(Session& session, const TUnit& U, bool Value) {
  TRL_CEng record;
  record.UNum = U.ID;
  record.Value = Value;
  MakeGRLRecord(session, record, TGRLTransaction::New, false);
}
void RecordDoubleAttackFactors(Session& session, const TUnit& U, bool Value) {
  TRL_DoubleAttackFactors record;
  record.UNum = U.ID;
  record.Value = Value;
  MakeGRLRecord(session, record, TGRLTransaction::New, true);
}
void RecordOffensivePoints(Session& session, const TUnit& HQ, std::uint8_t Points) {
  TRL_OfPt record;
  record.UNum = HQ.ID;
  record.Points = Points;
  MakeGRLRecord(session, record, TGRLTransaction::New, true);
}
void RecordInterceptionUnit(Session& session, const TUnit& U, bool Value) {
  RecordUnitToggle<TRL_UInt>(session, U, Value, true);
}
void RecordUnitRename(Session& session, const TUnit& U, const std::string& NewName) {
  TRL_URen record;
  record.CUnitID = U.ID;
  record.NewName = NewName;
  MakeGRLRecord(session, record, TGRLTransaction::New, false);
}

// Records only a real change of the overrun state; setting it to what it already is leaves no
// trace in the log.
void RecordOverrun(Session& session, const TUnit& U, bool Value) {
  if (U.Overrunning() == Value) return;
  RecordUnitToggle<TRL_Over>(session, U, Value, true);
}

// Both supply states travel in one record, so neither can be changed alone. Send counts only in
// online play; offline the current setting stays.
void RecordSupplyStatus(Session& session, const TUnit& U, bool OutOfSupply, bool Isolated,
                        bool Send) {
  TSendGRLScope sending(session, OnlinePlay(session.GRL()) ? Send : session.GRL().SendGRLOn);
  TRL_Supp record;
  record.UNum = UnitNumber(U);
  record.OutOfSupply = OutOfSupply;
  record.Isolated = Isolated;
  MakeGRLRecord(session, record, TGRLTransaction::New, true);
}

namespace {
// Serves both the unit's own country and its source country; Source picks which of the two is
// compared and recorded. If that one already equals Country, no record is made.
void RecordCountryChange(Session& session, const TUnit& U, TCountryID Country, bool Source,
                         bool Flag) {
  if ((Source ? U.SourceCountry() : U.Country()) == Country) return;
  // Every computer makes a new game's changes itself: nothing of it is sent.
  TSendGRLScope sending(session, session.control.CreatingNewGame ? session.GRL().SendGRLOn : true);
  TRL_ChCo record;
  record.By = session.GRL().GRLBy;
  record.UNum = UnitNumber(U);
  record.CNum = Country;
  record.SourceCountry = Source;
  record.Flag = Flag;
  MakeGRLRecord(session, record, TGRLTransaction::New, true);
}
}  // namespace

void RecordUnitCountryChange(Session& session, const TUnit& U, TCountryID Country, bool Flag) {
  RecordCountryChange(session, U, Country, false, Flag);
}
void RecordUnitSourceCountryChange(Session& session, const TUnit& U, TCountryID Country,
                                   bool Flag) {
  RecordCountryChange(session, U, Country, true, Flag);
}

// Controller is the present holder and serves only to skip a change that changes nothing; the
// record carries just the hex and the new country.
void RecordHexControlChange(Session& session, TSmallPoint Hex, TCountryID Controller,
                            TCountryID Country) {
  if (Controller == Country) return;
  TRL_HexC record;
  record.By = session.GRL().GRLBy;
  record.Hex = Hex;
  record.CNum = Country;
  MakeGRLRecord(session, record, TGRLTransaction::New, true);
}

// With no game or no local power CNum keeps its default, and the record is still made.
void RecordCarrierAirDone(Session& session, std::uint8_t Value) {
  TRL_FyDo record;
  const TKROVGame* game = session.Game();
  if (game != nullptr && game->LocalMajorPower() != nullptr) {
    record.CNum = game->LocalMajorPower()->ID;
  }
  record.Value = Value;
  MakeGRLRecord(session, record, TGRLTransaction::Same, true);
}

void RecordUndoAllMoves(Session& session, bool Value) {
  TRL_UnAl record;
  // The power whose moves are taken back.
  const TKROVGame* game = session.Game();
  const TMajorCountry* local = game != nullptr ? game->LocalMajorPower() : nullptr;
  // By holds the local major power's own value here, not the GRLBy mark that other records carry.
  if (local != nullptr) record.By = static_cast<std::uint8_t>(local->Value);
  record.Flag = Value;
  MakeGRLRecord(session, record, TGRLTransaction::New, false);
}

void RecordOffensiveChits(Session& session, TMajorCountries MajorPower, std::int32_t Value) {
  TRL_Off record;
  record.MajPow = static_cast<std::uint8_t>(MajorPower);
  record.Offensives = Value;
  MakeGRLRecord(session, record, TGRLTransaction::New, true);
}

void RecordPilots(Session& session, TMajorCountries MajorPower, std::uint16_t Value) {
  TRL_Pil record;
  record.MajPow = static_cast<std::uint8_t>(MajorPower);
  record.AvailablePilots = Value;
  MakeGRLRecord(session, record, TGRLTransaction::New, true);
}

// No unit is named: the hex is carried in NewLoc as an on-map place, and the factory type tells
// which factory in that hex is meant.
void RecordFactoryDestroyed(Session& session, std::int32_t Column, std::int32_t Row,
                            std::uint8_t FactoryType) {
  TRL_FacD record;
  record.NewLoc = TUnitLocation{TUnitPlacement::upOnMap, Column, Row, TTurn::tJanFeb};
  record.FactoryType = FactoryType;
  MakeGRLRecord(session, record, TGRLTransaction::New, true);
}

// Amount is unsigned, so the direction of the change is carried by Raise alone.
void RecordActivityLimit(Session& session, bool Raise, TMajorCountries MajorPower,
                         std::uint8_t Country, std::uint8_t Amount, std::uint8_t LimitKind) {
  TRL_ActL record;
  record.Raise = Raise;
  record.MajPow = static_cast<std::uint8_t>(MajorPower);
  record.CNum = Country;
  record.Amount = Amount;
  record.LimitKind = LimitKind;
  MakeGRLRecord(session, record, TGRLTransaction::New, true);
}

// Conquered comes before Conqueror in the parameters, while the record is filled the other way
// round. Both have the same type, so the compiler will not notice swapped arguments.
void RecordConquestAcknowledged(Session& session, const std::string& Text, TCountryID Conquered,
                                TCountryID Conqueror, bool Complete) {
  TRL_CqAk record;
  record.By = session.GRL().GRLBy;
  record.ConqMessage = Text;
  record.C_er = Conqueror;
  record.C_ed = Conquered;
  record.Comp_Conq = Complete;
  MakeGRLRecord(session, record, TGRLTransaction::New, true);
}

namespace {

// Common path of the UCre creators, which differ only in transaction, force and these values. The
// pointer returned is whatever MakeGRLUnit gives back.
TUnit* CreateUnit(Session& session, Transaction transaction, bool force, TCountryID Country,
                  TCountryID Country2, TUnitType UnitType, bool Flag, std::uint8_t Value,
                  std::uint8_t Value2) {
  TRL_UCre record;
  record.By = session.GRL().GRLBy;
  record.CNum = Country;
  record.CNum2 = Country2;
  record.UnitType = static_cast<std::uint8_t>(UnitType);
  record.Flag = Flag;
  record.Value = Value;
  record.Value2 = Value2;
  return MakeGRLUnit(session, record, transaction, force);
}

// Without a game the phase counts as setup, so callers need no null check of their own.
TPhase CurrentPhase(Session& session) {
  const TKROVGame* game = session.Game();
  return game != nullptr ? game->Phase() : TPhase::pSetup;
}

TDate CurrentDate(Session& session) {
  const TKROVGame* game = session.Game();
  return game != nullptr ? game->Date() : TDate{};
}

int TurnIndex(TTurn turn) {
  return static_cast<int>(turn);
}

// Wraps round the end of the year: from the last turn, index kTurnsPerYear - 1, one turn on gives
// index 0. The sum must not be negative, because the remainder would then be negative too and name
// no turn.
TTurn TurnAfter(TTurn turn, int turns) {
  return static_cast<TTurn>((TurnIndex(turn) + turns) % kTurnsPerYear);
}

// The year a unit arriving in `turns` turns arrives in: a turn index that
// wraps round, or a whole year of turns, moves it into a later year.
std::uint16_t DueYear(const TDate& now, int turns) {
  // From the last turn, turns of 1 gives no whole year but a due index of 0, below the current
  // one, so the year rises by 1. Turns of kTurnsPerYear gives one whole year and the same index,
  // so again by 1. From the last turn, kTurnsPerYear + 1 turns gives both, so by 2.
  const TTurn due = TurnAfter(now.Turn, turns);
  return static_cast<std::uint16_t>(now.Year + turns / kTurnsPerYear +
                                    (TurnIndex(due) < TurnIndex(now.Turn) ? 1 : 0));
}

TUnitLocation InProduction(TTurn turn) {
  return TUnitLocation{TUnitPlacement::upProduction, 0, 0, turn};
}

// Only ships that have a first cycle of construction carry the flag.
bool HasFirstCycle(TUnitType t) {
  // The first test is a range over the order of TUnitType, so a type inserted between utCarrier
  // and utLiner would gain the flag too.
  return (t >= TUnitType::utCarrier && t <= TUnitType::utLiner) || t == TUnitType::utSubmarine ||
         t == TUnitType::utFrogmen;
}

// Shared by both build procedures. ApplyBldU reads the production turn, the due year and the
// first-cycle flag, so those three decide when and how the unit arrives. TurnsToGo keeps only
// eight bits, so turns should lie between 0 and 255.
void RecordBuild(Session& session, const TUnit& U, int turns, std::uint8_t Value,
                 std::uint16_t yearDue, bool InFirstCycle, bool force) {
  const TDate now = CurrentDate(session);
  TRL_BldU record;
  record.CNum = U.Country();
  record.UNum = UnitNumber(U);
  record.OldLoc = U.GetUnitLocation();
  record.NewLoc = InProduction(TurnAfter(now.Turn, turns));
  record.Byte1 = Value;
  record.TurnsToGo = static_cast<std::uint8_t>(turns);
  // The caller's flag is dropped for types without a first cycle, so callers may pass it without
  // checking the type.
  record.InFirstCycle = InFirstCycle && HasFirstCycle(U.UnitType());
  record.YearDue = yearDue;
  MakeGRLRecord(session, record, TGRLTransaction::New, force);
}

}  // namespace

TUnit* CreateBuildPointsUnit(Session& session, TCountryID Country, std::uint8_t Value) {
  // Build points made in the Vichy phase are made alike on every computer.
  session.GRL().SendGRLOn = CurrentPhase(session) != TPhase::pVichy;
  return CreateUnit(session, Transaction::New, true, Country, Country, TUnitType::utBuildPoints,
                    false, Value, 0);
}

// The only UCre creator here that takes two countries; the others put the same one in both fields.
TUnit* CreateConvoyUnit(Session& session, TCountryID Country, TCountryID Country2,
                        std::uint8_t Value, bool Flag) {
  return CreateUnit(session, Transaction::New, true, Country, Country2, TUnitType::utConvoy, Flag,
                    Value, 0);
}

// Joins the current transaction, so the new unit stays grouped with the records made just before
// it.
TUnit* CreateUnitInTransaction(Session& session, TCountryID Country, TUnitType UnitType,
                               std::uint8_t Value, std::uint8_t Value2) {
  return CreateUnit(session, Transaction::Same, false, Country, Country, UnitType, false, Value,
                    Value2);
}

TUnit* CreateFortUnit(Session& session, TCountryID Country) {
  return CreateUnit(session, Transaction::New, false, Country, Country, TUnitType::utFort, false, 0,
                    0);
}

TUnit* CreateOilPointsUnit(Session& session, TCountryID Country, std::uint8_t Value) {
  // Sending is switched on whatever the phase, and nothing here puts the old setting back.
  session.GRL().SendGRLOn = true;
  return CreateUnit(session, Transaction::New, true, Country, Country, TUnitType::utOilPoints,
                    false, Value, 0);
}

TUnit* CreateUnitOfType(Session& session, TCountryID Country, TUnitType UnitType) {
  return CreateUnit(session, Transaction::New, false, Country, Country, UnitType, false, 0, 0);
}

// Uses its own record kind, UCrF, because a factory needs three flags; unlike CreateUnit it does
// not fill By.
TUnit* CreateFactoryUnit(Session& session, TCountryID Country, bool Flag, bool Flag2, bool Flag3,
                         std::uint8_t Value) {
  TRL_UCrF record;
  record.CNum = Country;
  record.Flag = Flag;
  record.Flag2 = Flag2;
  record.Flag3 = Flag3;
  record.Value = Value;
  return MakeGRLUnit(session, record, TGRLTransaction::New, true);
}

void RecordAnnualAddition(Session& session, const TUnit& U) {
  // The force pool is the default. Only lend-lease aircraft go elsewhere: to the lend-lease pool
  // if legal, otherwise among the removed.
  TUnitPlacement target = TUnitPlacement::upForcePool;
  const auto* air = dynamic_cast<const TAirUnit*>(&U);
  if (air != nullptr && U.UnitType() >= TUnitType::utFighter &&
      U.UnitType() <= TUnitType::utABomb && air->FLendLeaseSource != 0) {
    // In the Barbarossa scenario the USSR's lend-lease aircraft keep the force pool as target. The
    // order of the tests matters: countries must exist and the USSR be found before its ID is
    // read.
    const bool sovietInBarbarossa = session.setup.scenario == TScenarioType::scBarbarossa &&
                                    HasCountries() &&
                                    Countries().Major(TMajorCountries::mcUSSR) != nullptr &&
                                    U.Country() == Countries().Major(TMajorCountries::mcUSSR)->ID;
    if (!sovietInBarbarossa) {
      target = U.Legal() ? TUnitPlacement::upLendLeasePool : TUnitPlacement::upRemoved;
    }
  }
  // Sending is off for this record, whatever the setting outside.
  TSendGRLScope sending(session, false);
  TRL_UAAd record;
  record.CNum = U.Country();
  record.UNum = UnitNumber(U);
  record.OldLoc = U.GetUnitLocation();
  record.NewLoc = TUnitLocation{target, 0, 0, TTurn::tJanFeb};
  MakeGRLRecord(session, record, TGRLTransaction::Same, false);
}

void RecordFlyOnCarrier(Session& session, const TUnit& AirUnit, const TUnit& Carrier) {
  const TKROVGame* game = session.Game();
  const TMajorCountry* local = game != nullptr ? game->LocalMajorPower() : nullptr;
  const TMajorCountry* owner = AirUnit.ControllingMajorPower();
  // Goes on only if the plane's controlling power is among those the local player runs. On other
  // computers, or with no local player, it returns without a record, so the same flight is not
  // recorded by each of them.
  if (local == nullptr || local->Player == nullptr || owner == nullptr ||
      !InMajorSet(local->Player->CountrySet(), owner->Value)) {
    return;
  }
  TSendGRLScope sending(session, true);
  TRL_FyOn record;
  record.CNum = AirUnit.Country();
  record.UNum2 = UnitNumber(AirUnit);
  record.UNum3 = UnitNumber(Carrier);
  MakeGRLRecord(session, record, TGRLTransaction::New, true);
}

// The same record kind as RecordFlyOnCarrier, with the fixed value 10000 where the plane's number
// would stand and the carrier's country in CNum.
void RecordCarrierEmptied(Session& session, const TUnit& Carrier) {
  TRL_FyOn record;
  record.CNum = Carrier.Country();
  record.UNum2 = 10000;
  record.UNum3 = UnitNumber(Carrier);
  MakeGRLRecord(session, record, TGRLTransaction::New, true);
}

// Counts forward from today: the due turn and year both follow from Turns.
void RecordBuildUnit(Session& session, const TUnit& U, std::uint8_t Turns, std::uint8_t Value,
                     bool InFirstCycle) {
  RecordBuild(session, U, Turns, Value, DueYear(CurrentDate(session), Turns), InFirstCycle, true);
}

// Works backward from a known due date to the number of turns. The due date must not lie before
// the current turn, or the count turns negative and TurnAfter no longer gives a valid turn.
void RecordBuildUnitDue(Session& session, const TUnit& U, TTurn DueTurn, std::uint16_t DueYear,
                        bool InFirstCycle) {
  const TDate now = CurrentDate(session);
  // Both dates become a running count of turns. If now is the last turn of a year and the due turn
  // is the first of the next, the difference is kTurnsPerYear - (kTurnsPerYear - 1) = 1, and
  // RecordBuild turns that back into index 0.
  const int turns = DueYear * kTurnsPerYear + TurnIndex(DueTurn) -
                    (now.Year * kTurnsPerYear + TurnIndex(now.Turn));
  RecordBuild(session, U, turns, 0, DueYear, InFirstCycle, false);
}

void RecordUnitToRepair(Session& session, const TUnit& U, bool Flag, std::uint8_t Value,
                        std::uint8_t Turns) {
  // With Flag the unit stays where it is: NewLoc repeats its present place, and Value and Turns
  // are ignored. ApplyNCDD then marks an on-map ship as damaged, while a unit in neither the map
  // nor the repair pool is left unchanged.
  if (Flag) {
    TRL_NCDD record;
    record.CNum = U.Country();
    record.UNum = UnitNumber(U);
    record.OldLoc = U.GetUnitLocation();
    record.NewLoc = U.GetUnitLocation();
    MakeGRLRecord(session, record, TGRLTransaction::Same, true);
    return;
  }
  const TDate now = CurrentDate(session);
  // ApplyURpr clears a ship's damage and first-cycle flags and puts the unit into production for
  // the turn in NewLoc, so the repair is recorded together with its arrival date.
  TRL_URpr record;
  record.CNum = U.Country();
  record.UNum = UnitNumber(U);
  record.OldLoc = U.GetUnitLocation();
  record.NewLoc = InProduction(TurnAfter(now.Turn, Turns));
  record.Value = Value;
  record.TurnsToGo = Turns;
  record.YearDue = DueYear(now, Turns);
  MakeGRLRecord(session, record, TGRLTransaction::Same, true);
}

// Writes one record per unit, in the order given. Only the first has Clear set and opens a
// transaction; the rest join it, so the stack stays one group. An empty span makes no record, and
// so no Clear either.
void RecordAbortQueueStack(Session& session, std::span<const TUnit* const> Units) {
  bool first = true;
  for (const TUnit* U : Units) {
    TRL_UAQS record;
    record.Clear = first;
    record.UNum = U->ID;
    MakeGRLRecord(session, record, first ? Transaction::New : Transaction::Same, true);
    first = false;
  }
}

void RecordNewNavalOwners(Session& session, std::span<const TUnit* const> Units) {
  TSendGRLScope sending(session, true);
  TRL_NOwn record;
  // The count has eight bits while the list has no such limit, so at most 255 units agree with it.
  record.Count = static_cast<std::uint8_t>(Units.size());
  for (const TUnit* U : Units) {
    // Takes each unit's Working8Bits as it is now, so callers must set it before this call.
    record.Units.push_back(TGRLUnitItem{UnitNumber(*U), 0, U->Working8Bits()});
  }
  MakeGRLRecord(session, record, TGRLTransaction::New, true);
}

void RecordWaitForVichy(Session& session, bool Flag) {
  TRL_ViDc record;
  record.Flag = Flag;
  const TKROVGame* game = session.Game();
  // Without a game the sub-phase is recorded as 0.
  record.VichySubPhase = game != nullptr ? static_cast<std::uint8_t>(game->VichySubPhase) : 0;
  MakeGRLRecord(session, record, TGRLTransaction::New, true);
}

}  // namespace veltrana
