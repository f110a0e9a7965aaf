/*
 * Turns game actions on units, hexes and major powers into numbered log records and carries them
 * out through those records instead of changing the game directly. An entry point starts a record
 * with NewGRLEntry, fills it from the arguments and the unit's present state, and hands it to
 * RecordAndApply. Small templates serve the kinds that share a shape, such as pool moves and
 * one-value changes, while kinds with fields of their own are filled by hand. Functions that
 * create a unit get it back through GRLNewUnit in the session's TGRLState. That state also holds
 * SendGRLOn, which some functions set so that a record is sent to other computers or kept here.
 */
#include "recordlog/grl_entry_points.h"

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

// Mode 2 is the value grl_applier.cpp names kInternetGame. Callers use the answer to decide
// whether their own send rule replaces the current SendGRLOn or leaves it as it stands.
bool InternetOrByMail(Session& session) {
  const std::uint8_t mode = session.GRL().GameMode;
  return mode == 2 || mode == 4;
}

// Keeps the low 16 bits of the ID, so a number names one unit only while IDs stay at or below
// 65535. Some records below take U.ID itself, without this cast.
std::uint16_t UnitNumber(const TUnit& U) {
  return static_cast<std::uint16_t>(U.ID);
}

// R is any kind with the fields CNum, UNum, OldLoc and NewLoc. Passing the kind as a parameter
// lets the same move be recorded as a plain placement, a conquest or combat damage.
template <class R>
void RecordPoolMove(Session& session, const TUnit& U, TUnitPlacement pool, Transaction transaction,
                    bool force, bool guard = true) {
  // A unit already in the pool makes no record at all, so repeating the call is harmless. With
  // guard false the move is recorded even when the unit does not change its place.
  if (guard && U.UnitPlace() == pool) return;
  R record = NewGRLEntry<R>(session, transaction);
  record.CNum = U.Country();
  record.UNum = UnitNumber(U);
  // Read before the record is applied, since applying it may move the unit and the old place would
  // then be lost.
  record.OldLoc = U.GetUnitLocation();
  // A pool has no hex, so column and row are 0 and the turn is just the fixed tJanFeb.
  record.NewLoc = TUnitLocation{pool, 0, 0, TTurn::tJanFeb};
  // The test is made at compile time: kinds without a Flag member drop the assignment, so they can
  // share this template.
  if constexpr (requires { record.Flag; }) record.Flag = false;
  RecordAndApply(session, record, force);
}

// The kinds of a unit and one value.
template <class R, class V>
void RecordUnitValue(Session& session, const TUnit& U, V R::*field, V value, bool force,
                     bool carriesBy = false) {
  // The field arrives as a member pointer, so each kind can name its value as it likes (Tag,
  // Section, Role) and the compiler still checks that the value has the field's type.
  R record = NewGRLEntry<R>(session, Transaction::New, carriesBy);
  record.UNum = UnitNumber(U);
  record.*field = value;
  RecordAndApply(session, record, force);
}

// For kinds whose bool member is called Value. Kinds that name it otherwise, such as Disrupted or
// Primary, go to RecordUnitValue with their own field.
template <class R>
void RecordUnitToggle(Session& session, const TUnit& U, bool value, bool force) {
  RecordUnitValue<R, bool>(session, U, &R::Value, value, force);
}

}  // namespace

// Both places come from the caller and are not compared with each other or with the unit, so a
// move to the same place is recorded too. The pool functions below read the old place from the
// unit instead.
void RecordUnitPlacement(Session& session, const TUnit& U, const TUnitLocation& From,
                         const TUnitLocation& To, bool Flag) {
  TRL_UPlc record = NewGRLEntry<TRL_UPlc>(session, Transaction::New);
  record.CNum = U.Country();
  record.UNum = UnitNumber(U);
  record.OldLoc = From;
  record.NewLoc = To;
  record.Flag = Flag;
  RecordAndApply(session, record, false);
}

// The forced flag matters while a received record is being applied: ShouldSendGRL then holds back
// unforced records, as ReceivedGRLDepth is not 0, but lets a forced one through.
void PlaceUnitInForcePool(Session& session, const TUnit& U) {
  RecordPoolMove<TRL_UPlc>(session, U, TUnitPlacement::upForcePool, Transaction::New, true);
}
// The one pool move without the guard: a unit already in the future force pool is recorded again.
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
// Recorded as TRL_HRei, not as the TRL_UPlc the other construction-free pools use, so the effect
// is that of a different kind.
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
// The kind TRL_CqUX keeps a removal by conquest apart from an ordinary placement in the log.
void RemoveConqueredUnit(Session& session, const TUnit& U) {
  RecordPoolMove<TRL_CqUX>(session, U, TUnitPlacement::upConquered, Transaction::New, false);
}
// Same keeps the removal in the transaction of the action that caused it, where the placements
// above open a new one.
void PlaceUnitRemoved(Session& session, const TUnit& U) {
  RecordPoolMove<TRL_UPlc>(session, U, TUnitPlacement::upRemoved, Transaction::Same, false);
}
// Shares TRL_NCDD with RecordUnitToRepair, but here the new place is the repair pool, while there
// the unit's old and new places are equal.
void RecordNavalCombatDamage(Session& session, const TUnit& U) {
  RecordPoolMove<TRL_NCDD>(session, U, TUnitPlacement::upRepair, Transaction::Same, false);
}

void RecordPilotAssigned(Session& session, const TUnit& U, bool Value) {
  RecordUnitToggle<TRL_PPlc>(session, U, Value, true);
}

void RecordUnitTag(Session& session, const TUnit& U, std::uint16_t Value) {
  // Tags travel online only while oil is being used.
  const bool online = InternetOrByMail(session);
  // In modes 2 and 4 the switch is on only in pUseOil, and a session without a game counts as
  // outside that phase. In the other modes the present setting is kept. Forcing the record does
  // not get round this, because ShouldSendGRL tests SendGRLOn before it looks at the forced flag.
  const TKROVGame* game = session.Game();
  TSendGRLScope sending(session, online ? (game != nullptr && game->Phase() == TPhase::pUseOil)
                                        : session.GRL().SendGRLOn);
  RecordUnitValue<TRL_UTag>(session, U, &TRL_UTag::Tag, Value, true);
}

void RecordOrganizationStatus(Session& session, const TUnit& U, bool Value) {
  RecordUnitValue<TRL_OrSt>(session, U, &TRL_OrSt::Disrupted, Value, true);
}
void RecordUnitReplaced(Session& session, const TUnit& U, bool Value) {
  RecordUnitToggle<TRL_URep>(session, U, Value, true);
}
// Unlike the toggles around it, this kind is started with carriesBy set.
void RecordSectionBox(Session& session, const TUnit& U, std::uint8_t Value) {
  RecordUnitValue<TRL_Sect>(session, U, &TRL_Sect::Section, Value, true, /*carriesBy=*/true);
}

void RecordUnitDeleted(Session& session, const TUnit& U) {
  TRL_UDel record = NewGRLEntry<TRL_UDel>(session, Transaction::New);
  record.UNum = U.ID;
  RecordAndApply(session, record, false);
}

// One record carries both movement flags and both amounts, so a caller that changes one must still
// pass the present values of the other three.
void RecordUnitMoved(Session& session, const TUnit& U, bool MovedInImpulse, bool MovedInTurn,
                     std::uint8_t MPUsed, std::uint8_t RangeUsed) {
  TRL_ChMo record = NewGRLEntry<TRL_ChMo>(session, Transaction::New, /*carriesBy=*/true);
  record.UNum = UnitNumber(U);
  record.MovedInImpulse = MovedInImpulse;
  record.MovedInTurn = MovedInTurn;
  record.MPUsed = MPUsed;
  record.RangeUsed = RangeUsed;
  RecordAndApply(session, record, false);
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
// Not forced, unlike the mission toggles above: when it is made while a received record is being
// applied, ShouldSendGRL keeps it on this computer.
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
  TRL_ESup record = NewGRLEntry<TRL_ESup>(session, Transaction::New);
  record.UNum = UnitNumber(U);
  RecordAndApply(session, record, true);
}
// The scope turns sending on for this record even if the caller had it off, and puts the earlier
// setting back on return. RecordEmergencySupply leaves the switch as it finds it.
void RecordHQEmergencySupply(Session& session, const TUnit& U) {
  TSendGRLScope sending(session, true);
  TRL_ESHQ record = NewGRLEntry<TRL_ESHQ>(session, Transaction::New);
  record.UNum = UnitNumber(U);
  RecordAndApply(session, record, true);
}
void RecordHQSupplySource(Session& session, const TUnit& U, bool Value) {
  RecordUnitValue<TRL_SpHQ>(session, U, &TRL_SpHQ::Primary, Value, true);
}
void RecordFirstCycleStarted(Session& session, const TUnit& U, bool Value) {
  TRL_FrCy record = NewGRLEntry<TRL_FrCy>(session, Transaction::New);
  record.UNum = U.ID;
  record.InFirstCycle = Value;
  RecordAndApply(session, record, true);
}
void RecordConvoyPoints(Session& session, const TUnit& U, std::uint8_t Value) {
  RecordUnitValue<TRL_CnPt>(session, U, &TRL_CnPt::Convoy, Value, false);
}
void RecordCombatEngineer(Session& session, const TUnit& U, bool Value) {
  TRL_CEng record = NewGRLEntry<TRL_CEng>(session, Transaction::New);
  record.UNum = U.ID;
  record.Value = Value;
  RecordAndApply(session, record, false);
}
void RecordDoubleAttackFactors(Session& session, const TUnit& U, bool Value) {
  TRL_DoubleAttackFactors record = NewGRLEntry<TRL_DoubleAttackFactors>(session, Transaction::New);
  record.UNum = U.ID;
  record.Value = Value;
  RecordAndApply(session, record, true);
}
void RecordInterceptionUnit(Session& session, const TUnit& U, bool Value) {
  RecordUnitToggle<TRL_UInt>(session, U, Value, true);
}
// The unit's ID goes into CUnitID here, not into UNum as in the other unit records.
void RecordUnitRename(Session& session, const TUnit& U, const std::string& NewName) {
  TRL_URen record = NewGRLEntry<TRL_URen>(session, Transaction::New);
  record.CUnitID = U.ID;
  record.NewName = NewName;
  RecordAndApply(session, record, false);
}

// Nothing is recorded when the unit already has this state, so callers may set it without testing
// first.
void RecordOverrun(Session& session, const TUnit& U, bool Value) {
  if (U.Overrunning() == Value) return;
  RecordUnitToggle<TRL_Over>(session, U, Value, true);
}

// In modes 2 and 4 the caller's Send decides whether the status travels. In the other modes Send
// is ignored and the current switch holds.
void RecordSupplyStatus(Session& session, const TUnit& U, bool OutOfSupply, bool Isolated,
                        bool Send) {
  TSendGRLScope sending(session, InternetOrByMail(session) ? Send : session.GRL().SendGRLOn);
  TRL_Supp record = NewGRLEntry<TRL_Supp>(session, Transaction::New);
  record.UNum = UnitNumber(U);
  record.OutOfSupply = OutOfSupply;
  record.Isolated = Isolated;
  RecordAndApply(session, record, true);
}

namespace {
// Serves both country fields of a unit. Source picks the one that is compared with the new country
// and is written into the record, so the test and the effect speak of the same field. An unchanged
// country makes no record.
void RecordCountryChange(Session& session, const TUnit& U, TCountryID Country, bool Source,
                         bool Flag) {
  if ((Source ? U.SourceCountry() : U.Country()) == Country) return;
  TSendGRLScope sending(session, true);
  TRL_ChCo record = NewGRLEntry<TRL_ChCo>(session, Transaction::New, /*carriesBy=*/true);
  record.UNum = UnitNumber(U);
  record.CNum = Country;
  record.SourceCountry = Source;
  record.Flag = Flag;
  RecordAndApply(session, record, true);
}
}  // namespace

void RecordUnitCountryChange(Session& session, const TUnit& U, TCountryID Country, bool Flag) {
  RecordCountryChange(session, U, Country, false, Flag);
}
void RecordUnitSourceCountryChange(Session& session, const TUnit& U, TCountryID Country,
                                   bool Flag) {
  RecordCountryChange(session, U, Country, true, Flag);
}

// Controller is the hex's present holder as the caller knows it. It is used only for the
// comparison and is not written, so a stale value could suppress a needed record or let a needless
// one through.
void RecordHexControlChange(Session& session, TSmallPoint Hex, TCountryID Controller,
                            TCountryID Country) {
  if (Controller == Country) return;
  TRL_HexC record = NewGRLEntry<TRL_HexC>(session, Transaction::New, /*carriesBy=*/true);
  record.Hex = Hex;
  record.CNum = Country;
  RecordAndApply(session, record, true);
}

void RecordCarrierAirDone(Session& session, std::uint8_t Value) {
  TRL_FyDo record = NewGRLEntry<TRL_FyDo>(session, Transaction::Same);
  const TKROVGame* game = session.Game();
  // Without a game or a local major power, CNum keeps the value the new record came with.
  if (game != nullptr && game->LocalMajorPower() != nullptr) {
    record.CNum = game->LocalMajorPower()->ID;
  }
  record.Value = Value;
  RecordAndApply(session, record, true);
}

void RecordUndoAllMoves(Session& session, bool Value) {
  TRL_UnAl record = NewGRLEntry<TRL_UnAl>(session, Transaction::New);
  record.Flag = Value;
  RecordAndApply(session, record, false);
}

void RecordOffensiveChits(Session& session, TMajorCountries MajorPower, std::int32_t Value) {
  TRL_Off record = NewGRLEntry<TRL_Off>(session, Transaction::New);
  record.MajPow = static_cast<std::uint8_t>(MajorPower);
  record.Offensives = Value;
  RecordAndApply(session, record, true);
}

void RecordPilots(Session& session, TMajorCountries MajorPower, std::uint16_t Value) {
  TRL_Pil record = NewGRLEntry<TRL_Pil>(session, Transaction::New);
  record.MajPow = static_cast<std::uint8_t>(MajorPower);
  record.AvailablePilots = Value;
  RecordAndApply(session, record, true);
}

// Only the hex and the factory type identify the target. The turn in the location is a filler, as
// in the pool moves.
void RecordFactoryDestroyed(Session& session, std::int32_t Column, std::int32_t Row,
                            std::uint8_t FactoryType) {
  TRL_FacD record = NewGRLEntry<TRL_FacD>(session, Transaction::New);
  record.NewLoc = TUnitLocation{TUnitPlacement::upOnMap, Column, Row, TTurn::tJanFeb};
  record.FactoryType = FactoryType;
  RecordAndApply(session, record, true);
}

void RecordActivityLimit(Session& session, bool Raise, TMajorCountries MajorPower,
                         std::uint8_t Country, std::uint8_t Amount, std::uint8_t LimitKind) {
  TRL_ActL record = NewGRLEntry<TRL_ActL>(session, Transaction::New);
  record.Raise = Raise;
  record.MajPow = static_cast<std::uint8_t>(MajorPower);
  record.CNum = Country;
  record.Amount = Amount;
  record.LimitKind = LimitKind;
  RecordAndApply(session, record, true);
}

// The arguments name the conquered country first, but the record's fields are C_er for the
// conqueror and C_ed for the conquered. Both have the type TCountryID, so the compiler would not
// notice a swap.
void RecordConquestAcknowledged(Session& session, const std::string& Text, TCountryID Conquered,
                                TCountryID Conqueror, bool Complete) {
  TRL_CqAk record = NewGRLEntry<TRL_CqAk>(session, Transaction::New, /*carriesBy=*/true);
  record.ConqMessage = Text;
  record.C_er = Conqueror;
  record.C_ed = Conquered;
  record.Comp_Conq = Complete;
  RecordAndApply(session, record, true);
}

namespace {

// Records a unit-creating kind and answers the unit its applier made.
template <class R>
TUnit* RecordCreation(Session& session, const R& record, bool force) {
  TGRLState& grl = session.GRL();
  // Cleared first, so that a record that is refused or creates nothing answers null and not the
  // unit some earlier record left here.
  grl.GRLNewUnit = nullptr;
  RecordAndApply(session, record, force);
  return grl.GRLNewUnit;
}

// Common to the creating functions that use TRL_UCre. Only CreateConvoyUnit lets Country2 differ;
// the others pass the same country twice. The answer may be null, as RecordCreation explains.
TUnit* CreateUnit(Session& session, Transaction transaction, bool force, TCountryID Country,
                  TCountryID Country2, TUnitType UnitType, bool Flag, std::uint8_t Value,
                  std::uint8_t Value2) {
  TRL_UCre record = NewGRLEntry<TRL_UCre>(session, transaction, /*carriesBy=*/true);
  record.CNum = Country;
  record.CNum2 = Country2;
  record.UnitType = static_cast<std::uint8_t>(UnitType);
  record.Flag = Flag;
  record.Value = Value;
  record.Value2 = Value2;
  return RecordCreation(session, record, force);
}

// A session without a game counts as being in setup, so callers need no null test of their own.
TPhase CurrentPhase(Session& session) {
  const TKROVGame* game = session.Game();
  return game != nullptr ? game->Phase() : TPhase::pSetup;
}

// Without a game this is a default TDate, and due turns and years are then reckoned from that.
TDate CurrentDate(Session& session) {
  const TKROVGame* game = session.Game();
  return game != nullptr ? game->Date() : TDate{};
}

int TurnIndex(TTurn turn) {
  return static_cast<int>(turn);
}

// Wraps past the last turn of the year and drops the year. DueYear works out the year that belongs
// to the result.
TTurn TurnAfter(TTurn turn, int turns) {
  return static_cast<TTurn>((TurnIndex(turn) + turns) % kTurnsPerYear);
}

// The year a unit arriving in `turns` turns arrives in: a turn index that
// wraps round, or a whole year of turns, moves it into a later year.
std::uint16_t DueYear(const TDate& now, int turns) {
  // With six turns to a year, index 4 and 9 turns to go, the due index is 13 % 6 = 1. The division
  // gives one year, and 1 < 4 adds another, so the unit is due two years on. With exactly 6 turns
  // the index stays 4, the strict comparison adds nothing, and the result is one year on.
  const TTurn due = TurnAfter(now.Turn, turns);
  return static_cast<std::uint16_t>(now.Year + turns / kTurnsPerYear +
                                    (TurnIndex(due) < TurnIndex(now.Turn) ? 1 : 0));
}

// For a unit in production the turn is a real part of the place: it says when the unit is due.
// Column and row are unused.
TUnitLocation InProduction(TTurn turn) {
  return TUnitLocation{TUnitPlacement::upProduction, 0, 0, turn};
}

// Only ships that have a first cycle of construction carry the flag.
bool HasFirstCycle(TUnitType t) {
  // Relies on the order of TUnitType: a type inserted between utCarrier and utLiner gets a first
  // cycle without any change here.
  return (t >= TUnitType::utCarrier && t <= TUnitType::utLiner) || t == TUnitType::utSubmarine ||
         t == TUnitType::utFrogmen;
}

// The caller supplies the turns and the due year, and both must describe the same date, since only
// the due turn is worked out here.
void RecordBuild(Session& session, const TUnit& U, int turns, std::uint8_t Value,
                 std::uint16_t yearDue, bool InFirstCycle, bool force) {
  const TDate now = CurrentDate(session);
  TRL_BldU record = NewGRLEntry<TRL_BldU>(session, Transaction::New);
  record.CNum = U.Country();
  record.UNum = UnitNumber(U);
  record.OldLoc = U.GetUnitLocation();
  record.NewLoc = InProduction(TurnAfter(now.Turn, turns));
  record.Byte1 = Value;
  record.TurnsToGo = static_cast<std::uint8_t>(turns);
  // A caller may ask for a first cycle for any unit; the flag is dropped for types that have none.
  record.InFirstCycle = InFirstCycle && HasFirstCycle(U.UnitType());
  record.YearDue = yearDue;
  RecordAndApply(session, record, force);
}

}  // namespace

// Outside the Vichy phase, and also when there is no game, the send switch is turned on before the
// unit is made.
TUnit* CreateBuildPointsUnit(Session& session, TCountryID Country, std::uint8_t Value) {
  // Build points made in the Vichy phase are made alike on every computer.
  session.GRL().SendGRLOn = CurrentPhase(session) != TPhase::pVichy;
  return CreateUnit(session, Transaction::New, true, Country, Country, TUnitType::utBuildPoints,
                    false, Value, 0);
}

// The one creating function that takes a second country, and the only TRL_UCre caller that passes
// its Flag on.
TUnit* CreateConvoyUnit(Session& session, TCountryID Country, TCountryID Country2,
                        std::uint8_t Value, bool Flag) {
  return CreateUnit(session, Transaction::New, true, Country, Country2, TUnitType::utConvoy, Flag,
                    Value, 0);
}

// For units that come about as part of a larger action: the record stays in the current
// transaction and is not forced, so it is held back while a received record is being applied.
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
  session.GRL().SendGRLOn = true;
  return CreateUnit(session, Transaction::New, true, Country, Country, TUnitType::utOilPoints,
                    false, Value, 0);
}

TUnit* CreateUnitOfType(Session& session, TCountryID Country, TUnitType UnitType) {
  return CreateUnit(session, Transaction::New, false, Country, Country, UnitType, false, 0, 0);
}

// Factories have a creating kind of their own, TRL_UCrF, because TRL_UCre as filled by CreateUnit
// has room for one flag and this needs three.
TUnit* CreateFactoryUnit(Session& session, TCountryID Country, bool Flag, bool Flag2, bool Flag3,
                         std::uint8_t Value) {
  TRL_UCrF record = NewGRLEntry<TRL_UCrF>(session, Transaction::New);
  record.CNum = Country;
  record.Flag = Flag;
  record.Flag2 = Flag2;
  record.Flag3 = Flag3;
  record.Value = Value;
  return RecordCreation(session, record, true);
}

void RecordAnnualAddition(Session& session, const TUnit& U) {
  // The force pool is the answer for everything but lend-lease aircraft. Those are in the
  // utFighter to utABomb range, are a TAirUnit and have a nonzero FLendLeaseSource.
  TUnitPlacement target = TUnitPlacement::upForcePool;
  const auto* air = dynamic_cast<const TAirUnit*>(&U);
  if (air != nullptr && U.UnitType() >= TUnitType::utFighter &&
      U.UnitType() <= TUnitType::utABomb && air->FLendLeaseSource != 0) {
    // HasCountries is tested before Countries is used, and the major power for null before its ID
    // is read. Soviet units in the Barbarossa scenario keep the force pool even when they have a
    // lend-lease source.
    const bool sovietInBarbarossa = session.setup.scenario == TScenarioType::scBarbarossa &&
                                    HasCountries() &&
                                    Countries().Major(TMajorCountries::mcUSSR) != nullptr &&
                                    U.Country() == Countries().Major(TMajorCountries::mcUSSR)->ID;
    if (!sovietInBarbarossa) {
      // A legal lend-lease aircraft goes to its own pool; one that is not legal is removed from
      // play instead of waiting there.
      target = U.Legal() ? TUnitPlacement::upLendLeasePool : TUnitPlacement::upRemoved;
    }
  }
  // The addition is logged and applied here but not sent.
  TSendGRLScope sending(session, false);
  TRL_UAAd record = NewGRLEntry<TRL_UAAd>(session, Transaction::Same);
  record.CNum = U.Country();
  record.UNum = UnitNumber(U);
  record.OldLoc = U.GetUnitLocation();
  record.NewLoc = TUnitLocation{target, 0, 0, TTurn::tJanFeb};
  RecordAndApply(session, record, false);
}

// Makes a record only on the computer whose local player controls the aircraft's major power.
// Anywhere else, or when the game, player or owner is missing, it returns without a trace, so
// callers must not take a return as proof that the aircraft landed.
void RecordFlyOnCarrier(Session& session, const TUnit& AirUnit, const TUnit& Carrier) {
  const TKROVGame* game = session.Game();
  const TMajorCountry* local = game != nullptr ? game->LocalMajorPower() : nullptr;
  const TMajorCountry* owner = AirUnit.ControllingMajorPower();
  if (local == nullptr || local->Player == nullptr || owner == nullptr ||
      !InMajorSet(local->Player->CountrySet(), owner->Value)) {
    return;
  }
  TSendGRLScope sending(session, true);
  TRL_FyOn record = NewGRLEntry<TRL_FyOn>(session, Transaction::New);
  record.CNum = AirUnit.Country();
  record.UNum2 = UnitNumber(AirUnit);
  record.UNum3 = UnitNumber(Carrier);
  RecordAndApply(session, record, true);
}

void RecordCarrierEmptied(Session& session, const TUnit& Carrier) {
  TRL_FyOn record = NewGRLEntry<TRL_FyOn>(session, Transaction::New);
  record.CNum = Carrier.Country();
  // This field holds the aircraft's number in RecordFlyOnCarrier. No aircraft is involved here, so
  // 10000 takes its place, and a real unit must not have that number. CNum is the carrier's
  // country for the same reason.
  record.UNum2 = 10000;
  record.UNum3 = UnitNumber(Carrier);
  RecordAndApply(session, record, true);
}

// For a delay counted in turns: the due year is derived from the current date. RecordBuildUnitDue
// starts from the due date instead.
void RecordBuildUnit(Session& session, const TUnit& U, std::uint8_t Turns, std::uint8_t Value,
                     bool InFirstCycle) {
  RecordBuild(session, U, Turns, Value, DueYear(CurrentDate(session), Turns), InFirstCycle, true);
}

void RecordBuildUnitDue(Session& session, const TUnit& U, TTurn DueTurn, std::uint16_t DueYear,
                        bool InFirstCycle) {
  const TDate now = CurrentDate(session);
  // Both dates become a running count of turns and are subtracted. With six turns to a year, from
  // 1940 index 1 to 1941 index 0 is 11646 - 11641 = 5 turns. The due date should not lie before
  // the current one, as the count is stored unsigned.
  const int turns = DueYear * kTurnsPerYear + TurnIndex(DueTurn) -
                    (now.Year * kTurnsPerYear + TurnIndex(now.Turn));
  // The parameter DueYear hides the function of that name here, so the caller's year is recorded
  // as given. The build is not forced, unlike that of RecordBuildUnit.
  RecordBuild(session, U, turns, 0, DueYear, InFirstCycle, false);
}

void RecordUnitToRepair(Session& session, const TUnit& U, bool Flag, std::uint8_t Value,
                        std::uint8_t Turns) {
  // With Flag set the unit stays where it is: old and new place are equal, and Value and Turns are
  // not used. Otherwise it goes into production and comes back after Turns turns.
  if (Flag) {
    TRL_NCDD record = NewGRLEntry<TRL_NCDD>(session, Transaction::Same);
    record.CNum = U.Country();
    record.UNum = UnitNumber(U);
    record.OldLoc = U.GetUnitLocation();
    record.NewLoc = U.GetUnitLocation();
    RecordAndApply(session, record, true);
    return;
  }
  const TDate now = CurrentDate(session);
  TRL_URpr record = NewGRLEntry<TRL_URpr>(session, Transaction::Same);
  record.CNum = U.Country();
  record.UNum = UnitNumber(U);
  record.OldLoc = U.GetUnitLocation();
  record.NewLoc = InProduction(TurnAfter(now.Turn, Turns));
  record.Value = Value;
  record.TurnsToGo = Turns;
  record.YearDue = DueYear(now, Turns);
  RecordAndApply(session, record, true);
}

void RecordAbortQueueStack(Session& session, std::span<const TUnit* const> Units) {
  bool first = true;
  for (const TUnit* U : Units) {
    // Three units give three records: the first opens a transaction with Clear set, and the other
    // two join it with Clear false. The stack is thus one action, and only its start carries
    // Clear. An empty span records nothing, not even a Clear.
    TRL_UAQS record = NewGRLEntry<TRL_UAQS>(session, first ? Transaction::New : Transaction::Same);
    record.Clear = first;
    record.UNum = U->ID;
    RecordAndApply(session, record, true);
    first = false;
  }
}

// Unlike the abort queue, the whole stack travels in one record, so the new owners take effect
// together. An empty span still makes a record, with a count of 0.
void RecordNewNavalOwners(Session& session, std::span<const TUnit* const> Units) {
  TSendGRLScope sending(session, true);
  TRL_NOwn record = NewGRLEntry<TRL_NOwn>(session, Transaction::New);
  record.Count = static_cast<std::uint8_t>(Units.size());
  for (const TUnit* U : Units) {
    // The new owner is not an argument: each unit's Working8Bits is read here, so callers must
    // have set it before the call.
    record.Units.push_back(TGRLUnitItem{UnitNumber(*U), 0, U->Working8Bits()});
  }
  RecordAndApply(session, record, true);
}

void RecordWaitForVichy(Session& session) {
  TRL_ViDc record = NewGRLEntry<TRL_ViDc>(session, Transaction::New);
  // GRLFlag is taken from the shared state and not passed in, so it must hold the wanted value
  // before this is called.
  record.Flag = session.GRL().GRLFlag;
  const TKROVGame* game = session.Game();
  record.VichySubPhase = game != nullptr ? static_cast<std::uint8_t>(game->VichySubPhase) : 0;
  RecordAndApply(session, record, true);
}

}  // namespace veltrana
