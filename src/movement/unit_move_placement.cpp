// The per-unit part of applying a unit move: what the digression in
// progress, or else the phase, does to each listed unit as it arrives.

#include <algorithm>
#include <string>

#include "game/land_combat.h"
#include "game/land_combat_phase.h"
#include "countries/activity_limits.h"
#include "countries/country_state.h"
#include "countries/major_country.h"
#include "countries/unit_hex_controller.h"
#include "game/deciders.h"
#include "game/krov_game.h"
#include "game/options.h"
#include "game/session.h"
#include "game/unit_resets.h"
#include "units/unit_locations.h"
#include "units/unit_move_apply.h"
#include "movement/unit_move_apply_steps.h"
#include "platform/view_notifications.h"
#include "recordlog/grl_builder.h"
#include "recordlog/records_dice_resources.h"
#include "units/air_unit.h"
#include "units/change_control_table.h"
#include "units/naval_unit.h"
#include "units/recording_procedures.h"
#include "units/unit.h"
#include "units/unit_game_moment.h"
#include "units/unit_stacks.h"
#include "units/unit_table.h"
#include "world/map.h"

namespace veltrana {

namespace {

using enum TPhase;
using enum TUnitType;

// These numbers go both to LimitOfKind, which reads a limit, and to RecordActivityLimit, which
// spends it, so one value has to mean the same kind in both places.
constexpr std::uint8_t kAirMissions = 0;
constexpr std::uint8_t kNavalMoves = 1;
constexpr std::uint8_t kRailMoves = 2;
constexpr std::uint8_t kLandMoves = 3;
// A limit of this value is never counted down: UseActivity returns before it makes a record.
constexpr std::uint8_t kUnlimited = kUnlimitedActivities;

// The test is on the unit's own country, not on its major power, and it answers false when the
// session has no countries.
bool CommunistChinese(const Session& session, const TUnit& U) {
  return session.countries &&
         session.countries->Is(U.CountryObject(), TNamedCountry::ncCommunistChina);
}

// The power's (or Communist China's) current limit of the kind that the unit
// spends.
std::uint8_t LimitLeft(const TUnitMoveApplication& A, const TUnit& U, std::uint8_t Kind) {
  // A unit without a major power reads as unlimited, so callers that compare with 0 or with
  // kUnlimited need no null test of their own.
  const TMajorCountry* power = UnitMajorCountry(U);
  if (power == nullptr) return kUnlimited;
  // Communist Chinese units are held by two limits at once and the lower one counts: with 2 left
  // for Communist China and 5 for the power the answer is 2, with 2 and 0 it is 0. When Communist
  // China's own limit is unlimited, the power's limit alone decides.
  if (CommunistChinese(A.session, U) &&
      LimitOfKind(A.game.CommunistChinaCurrLimits, Kind) != kUnlimited) {
    return std::min(LimitOfKind(A.game.CommunistChinaCurrLimits, Kind),
                    LimitOfKind(power->CurrLimits(), Kind));
  }
  return LimitOfKind(power->CurrLimits(), Kind);
}

// Unlike LimitLeft, this looks at the power's limit alone, which is the same test UseActivity
// makes before it records anything.
bool LimitedPower(const TUnit& U, std::uint8_t Kind) {
  const TMajorCountry* power = UnitMajorCountry(U);
  return power != nullptr && LimitOfKind(power->CurrLimits(), Kind) != kUnlimited;
}

// The unit's fields are unsigned, so a negative coordinate is raised to 0 before the cast. Without
// that a column of -1 would be stored as 65535 and a row of -1 as 255.
void SetFromHex(TUnitMoveApplication& A, TUnit& U) {
  U.SetFromColumn(static_cast<std::uint16_t>(std::max(A.from.Column, 0)));
  U.SetFromRow(static_cast<std::uint8_t>(std::max(A.from.Row, 0)));
}

void ClearRole(TUnit& U) {
  if (U.IsAirUnit()) U.SetRole(TAirRole::rUndecided);
}

// Links count from 1. A link beyond the number carried gives null instead of asking the unit for
// it.
TUnit* Carried(const TUnit& U, int Link) {
  return Link <= U.TransportingTotal() ? U.GetTransLink(Link) : nullptr;
}

// Visits the cargo in link order and passes over links that give no unit, so the visitor gets a
// real unit each time.
template <class F>
void ForEachCarried(const TUnit& U, F&& Visit) {
  for (int link = 1; link <= U.TransportingTotal(); ++link) {
    if (TUnit* cargo = U.GetTransLink(link)) Visit(*cargo);
  }
}

// The movement a unit has left, a ship's by its own rule.
std::uint8_t MovementLeft(const TUnit& U) {
  // The cast selects the ship's own CurrMove; any other unit answers with the general one.
  if (const auto* ship = dynamic_cast<const TNavalUnit*>(&U)) return ship->CurrMove();
  return U.CurrMove();
}

// --- Shared sub-steps ----------------------------------------------------------------

// A1: the air range flown.
void AirRange(TUnitMoveApplication& A, TUnit& U) {
  // Callers run this for each listed unit without looking at its kind, and the test here leaves
  // ships and land units untouched. Cargo stops being selectable with its plane, but the range
  // used is written on the plane alone.
  if (!U.IsAirUnit()) return;
  U.SetSelectable(false);
  U.SetRangeUsed(A.record.AirDistance);
  ForEachCarried(U, [](TUnit& cargo) { cargo.SetSelectable(false); });
}

// A2: the marks of an air mission.
void AirMissionMarks(TUnitMoveApplication& A, TUnit& U, const TGRLUnitItem& Item) {
  // A placement is not a mission, so it leaves no marks. Extended range is recorded either way: a
  // Byte1 of 1 sets it and any other value clears it, so a mark from an earlier flight does not
  // stay behind.
  if (A.placing || !U.IsAirUnit()) return;
  Session& session = A.session;
  RecordUnitSelected(session, U, true);
  RecordExtendedRange(session, U, Item.Byte1 == 1);
  // For a unit that is aboard something, link 1 is its transport. The plane leaves its carrier
  // here, before the caller moves it, so that it flies as a unit of its own; a plane aboard
  // another kind of transport stays loaded.
  if (U.IsCarrierPlane() && U.AboardTransport()) {
    if (TUnit* carrier = U.GetTransLink(1); carrier != nullptr && IsCarrierType(carrier->UnitType())) {
      carrier->UnloadUnit(U);
    }
  }
}

// A3: one air mission used.
void AirMissionUsed(TUnitMoveApplication& A, TUnit& U) {
  if (A.placing || !A.to.OnMap || !U.IsAirUnit()) return;
  // A rebase that ends in the hex where it began costs no mission. From column 12, row 7 to column
  // 12, row 7 the function returns here, while a change of either coordinate spends one.
  if (A.phase == pAirRebase && A.from.OnMap && A.from.Column == A.to.Column &&
      A.from.Row == A.to.Row) {
    return;
  }
  // The spending comes before the limit is read, so that this mission counts: the one that brings
  // the limit to 0 is the one that sets movedFlag.
  UseActivity(A, U, kAirMissions, 1);
  // Decided from the unit's own power, the same on every computer.
  if (LimitLeft(A, U, kAirMissions) == 0) A.movedFlag = true;
}

// A4: the unit bombards from where it came.
void Bombards(TUnitMoveApplication& A, TUnit& U) {
  U.SetBombarding(true);
  SetFromHex(A, U);
}

// Looks through the sea area or hex the move began in for a ship of another major power. The
// moving unit may still be in that stack, which does no harm because it has the same power as
// itself. Two ships that both lack a major power also compare as equal.
bool OriginHoldsForeignShips(const TUnitMoveApplication& A, const TUnit& U) {
  const TUnitStacks* stacks = A.session.unitStacks.get();
  if (!A.from.OnMap || stacks == nullptr) return false;
  const TUnitStack* stack = nullptr;
  if (A.from.AtSea) {
    stack = stacks->SeaAreaStack(A.from.SeaAreaID);
  } else if (stacks->UnitStackTable) {
    stack = stacks->UnitStackTable->GetItem(A.from.Column, A.from.Row);
  }
  const TMajorCountry* own = UnitMajorCountry(U);
  for (std::int32_t i = 0; stack != nullptr && i < stack->Count(); ++i) {
    const TUnit* other = stack->GetItem(i);
    if (other != nullptr && other->IsNavalUnit() && UnitMajorCountry(*other) != own) return true;
  }
  return false;
}

// N1: the movement and range a ship used.
void NavalValues(TUnitMoveApplication& A, TUnit& U) {
  // Ships that are themselves aboard a transport are left out, as are placements and moves that
  // end off the map: their movement and range fields keep what they held.
  if (!U.IsNavalUnit() || U.AboardTransport() || A.placing || !A.to.OnMap) return;
  int used = A.record.MaxMP;
  U.SetRangeUsed(A.record.MaxRange);
  // An out-of-supply departure, or one from a stack shared with another power's ships, costs at
  // least 7. A record with MaxMP 4 is then charged 7, and one with MaxMP 9 stays at 9.
  // SetMovementUsed may still cut the result to what the field holds.
  if ((U.OutOfSupplyLeaving(A.from.AtSea) && used < 7) || OriginHoldsForeignShips(A, U)) {
    used = std::max(used, 7);
  }
  SetMovementUsed(U, used);
}

// N2: an out-of-supply ship.
void NavalOutOfSupply(TUnitMoveApplication& A, TUnit& U) {
  // Supply is judged by where the ship leaves from, and both callers ask before they move it.
  // Disorganising applies wherever the ship goes, but the supply record is made only when it ends
  // at sea.
  if (!U.IsNavalUnit() || !U.OutOfSupplyLeaving(A.from.AtSea)) return;
  Disorganise(U);
  if (A.to.AtSea) RecordSupplyStatus(A.session, U, true, U.Isolated(), false);
}

// N3: a ship's move ends in port.
void EndOfNavalMove(TUnitMoveApplication& A, TUnit& U) {
  if (!U.IsNavalUnit() || A.placing || !A.to.OnLand) return;
  U.SetStayingAtSea(false);
  U.SetReturningToBase(false);
  // A ship that came in from sea with no movement or no range left is disorganised. The test reads
  // what NavalValues has just charged, so in the naval phases that call must come first. During a
  // digression the test is passed over, and the digression's own steps decide.
  if (A.record.StartedAtSea && !A.digressing && (MovementLeft(U) == 0 || U.RangeRemaining() == 0)) {
    Disorganise(U);
  }
  // The cargo's undo state is saved before its status changes, so that taking the move back can
  // restore it. Cargo is disorganised only in the naval movement phase and only when the move
  // began at sea.
  ForEachCarried(U, [&A](TUnit& cargo) {
    cargo.Send_Undo_Save(-1, 0, 0, false);
    if (A.record.StartedAtSea && A.phase == pNavalMovement) Disorganise(cargo);
  });
}

// N4: the unit has moved; the units of its new hex that counted on it no
// longer do.
void StackUpkeep(TUnitMoveApplication& A, TUnit& U) {
  // This must run after MoveToDestination when the unit's new stack is the one to be searched.
  // Placements and moves off the map do not count as having moved.
  if (A.placing || !A.to.OnMap) return;
  U.SetSelectable(false);
  U.SetMovedInImpulse(true);
  U.SetMovedInTurn(true);
  const TUnitStacks* stacks = A.session.unitStacks.get();
  if (stacks == nullptr) return;
  const TUnitStack* stack = A.to.AtSea ? stacks->SeaAreaStack(A.to.SeaAreaID)
                            : stacks->UnitStackTable
                                ? stacks->UnitStackTable->GetItem(A.to.Column, A.to.Row)
                                : nullptr;
  for (std::int32_t i = 0; stack != nullptr && i < stack->Count(); ++i) {
    TUnit* other = stack->GetItem(i);
    // Only units that hold undo data with a list of affected units can have counted on this one;
    // the rest of the stack is passed over.
    if (other == nullptr || !other->UndoData || !other->UndoData->UAffected) continue;
    TAffectedTable& affected = *other->UndoData->UAffected;
    for (std::int32_t k = 0; k < affected.Count(); ++k) {
      // The entry stays in the list and 255 replaces the movement remembered for this unit.
      // Removing it instead would shift the entries while the loop walks over them.
      if (affected.GetItem(k).AID == U.ID) affected.GetItemData(k).AMPUsed = 255;
    }
  }
}

// N5: a naval combat may follow in the sea area.
void NavalCombatPossible(TUnitMoveApplication& A, const TUnit& U) {
  // A submarine alone does not mark the area, and neither does a move that can still be
  // intercepted.
  if (A.placing || !A.to.AtSea || U.UnitType() == utSubmarine || A.record.InterceptionPossible) {
    return;
  }
  A.game.SeaAreaNavalCombats.set(A.to.SeaAreaID);
}

// The neutral country whose hexes a unit takes keeps its units in the undo.
void NoteTerritoryUnitsAffected(TUnitMoveApplication& A, TUnit& U, TNamedCountry Area) {
  Session& session = A.session;
  // The list is kept in the moving unit's own undo data, so a unit without any has nowhere to put
  // it.
  if (!U.UndoData || !session.countries || !session.map || !session.unitStacks ||
      !session.unitStacks->UnitStackTable) {
    return;
  }
  const TGovernedArea* area = session.countries->Named(Area);
  if (area == nullptr) return;
  session.unitStacks->UnitStackTable->ForEachStack([&](TMapStack& stack) {
    if (stack.Count() == 0) return;
    // The units of a map stack share one hex, so the first stands for all of them when the hex's
    // country is looked up. The empty stack has to be turned away before this, since it has no
    // first unit.
    const TUnit* any = stack.GetItem(0);
    if (session.map->GetHexCountry(any->Column(), any->Row()) != area) return;
    for (std::int32_t i = 0; i < stack.Count(); ++i) {
      const TUnit* unit = stack.GetItem(i);
      if (unit != &U) U.UndoData->AddAffectedItem(static_cast<std::uint16_t>(unit->ID), unit->MPUsed());
    }
  });
}

// A unit whose move can be taken back claims each hex whose control it
// takes, or that the claims of the moves before it already hold.
void ClaimForUndo(TUnitMoveApplication& A, const TUnit& U, TSmallPoint Hex, bool Changes) {
  TChangeControlTable* claims = A.session.hexControlChanges.get();
  if (!A.undoable || !U.UndoData || claims == nullptr || A.session.countries == nullptr) return;
  // A hex that does not change hands is claimed only when an earlier move already claimed it. If
  // one unit takes a hex and a second passes through, both end up in the claims; a hex that was
  // friendly all along gets none.
  if (!Changes && claims->Find(Hex.x, Hex.y) == nullptr) return;
  TGovernedArea* own = A.session.countries->AllCountries.GetItem(U.ControllingHexCountry());
  TSubCountry* country = own != nullptr ? own->AsSubCountry() : nullptr;
  if (country == nullptr) return;
  claims->Add(static_cast<std::uint16_t>(Hex.x), static_cast<std::uint16_t>(Hex.y), country,
              U.LandCombat());
}

// P1: the hexes of the land path, in order.
void Path(TUnitMoveApplication& A, TUnit& U) {
  Session& session = A.session;
  TMap* map = session.map.get();
  // A placement has no path to walk, so it neither takes hexes nor adds to the undo path.
  if (map == nullptr || A.placing) return;
  for (std::size_t i = 0; i < A.record.PathCount; ++i) {
    const TSmallPoint hex = A.record.PathHex(i);
    if (!TMap::LegalHex(hex.x, hex.y)) continue;
    if (A.undoable && U.UndoData) {
      // The path table is made when the first hex needs it. Hexes are added before the control
      // test below, so a unit that cannot control hexes still has its whole path for the undo.
      if (!U.UndoData->UPath) U.UndoData->UPath = std::make_unique<TSmallPointTable>();
      U.UndoData->UPath->Add(hex);
    }
    if (!U.CanControlHex()) continue;
    TGovernedArea* controller = HexControllerForUnit(U, hex);
    TSubCountry* sub = controller != nullptr ? controller->AsSubCountry() : nullptr;
    if (sub == nullptr) continue;
    // Compared before SetHexControl runs; afterwards the two would be equal and no hex would ever
    // count as changed.
    const bool changes = map->GetHexControl(hex.x, hex.y) != controller;
    // The claim that taking the move back gives up again (record 554): made
    // before the change, so that the claim remembers the hex as it was.
    ClaimForUndo(A, U, hex, changes);
    if (!changes) continue;
    map->SetHexControl(hex.x, hex.y, sub);
    session.Views().RedrawHex(hex.x, hex.y);
  }
  // Once either territory has changed, the move cannot be taken back. The state is shared by the
  // units of the record, so clearing undoable here also stops undo saving and claims for the units
  // placed after this one. The check stands after the loop so that the whole path is taken first.
  if (A.game.BessarabiaChanged || A.game.FinnishBorderlandsChanged) {
    UndoClearAll(session);
    A.undoable = false;
    A.noUndo = true;
    if (A.game.BessarabiaChanged) NoteTerritoryUnitsAffected(A, U, TNamedCountry::ncBessarabia);
    if (A.game.FinnishBorderlandsChanged) {
      NoteTerritoryUnitsAffected(A, U, TNamedCountry::ncFinnishBorderlands);
    }
  }
}

// P2: an Axis land unit's arrival may count as reinforcing against the
// United States.
void AxisReinforcing(TUnitMoveApplication& A, TUnit& U) {
  if (A.to.OnLand) U.CheckAxisReinforcing(A.to.Hex);
}

// --- Digressions ---------------------------------------------------------------------

void ReturnToBaseDigression(TUnitMoveApplication& A, TUnit& U) {
  Session& session = A.session;
  if (U.IsAirUnit()) {
    // The save comes ahead of the changes to role, range and status below, so that it holds the
    // plane as it was.
    U.Send_Undo_Save(-1, 0, 0, false);
    ClearRole(U);
    RecordExtendedRange(session, U, false);
    RecordForcedExtendedRange(session, U, false);
    U.SetAborting(false);
    RecordUnitSelected(session, U, false);
  }
  MoveToDestination(A, U);
  // Land units on a transport or paradrop flight count as carried by air and come home
  // disorganised like the planes. In other phases a land unit keeps its status here.
  const bool carriedInAir = U.IsLandUnit() && (A.phase == pAirTransport || A.phase == pParadrop);
  if (U.IsNavalUnit() || U.IsAirUnit() || carriedInAir) Disorganise(U);
  if (U.IsLandUnit() && A.phase == pParadrop) U.SetParadropping(false);
  EndOfNavalMove(A, U);
  StackUpkeep(A, U);
}

// --- Phases --------------------------------------------------------------------------

// The air-mission phases by air subphase; also ground support's returns and
// air transport's. The attacker's fighters sent against the interceptors
// fly as the interceptors do: selected, so that they are in the air for the
// air-to-air combat.
void AirMissionPlacement(TUnitMoveApplication& A, TUnit& U, const TGRLUnitItem& Item) {
  Session& session = A.session;
  // Of the subphases here only AspFlyA spends an air mission: combat air patrol, the defender's
  // flights and interceptions on both sides fly without one. Any other subphase just moves the
  // unit.
  switch (A.airSubPhase) {
    case TAirSubPhase::AspCAP:
    case TAirSubPhase::AspFlyD:
    case TAirSubPhase::AspInterceptD:
    case TAirSubPhase::AspInterceptA:
      AirMissionMarks(A, U, Item);
      if (A.phase == pCarpetBombing) ClearRole(U);
      if (A.phase == pGroundStrike && InRange(U.UnitType(), utArtillery, utSelfPropelled)) {
        Bombards(A, U);
      }
      MoveToDestination(A, U);
      SetFromHex(A, U);
      return;
    case TAirSubPhase::AspFlyA:
      AirMissionMarks(A, U, Item);
      AirMissionUsed(A, U);
      MoveToDestination(A, U);
      SetFromHex(A, U);
      return;
    case TAirSubPhase::AspReturnA:
    case TAirSubPhase::AspReturnD:
      if (U.IsAirUnit()) {
        ClearRole(U);
        RecordUnitSelected(session, U, false);
        U.SetAborting(false);
        // A return from a ground strike leaves the plane disrupted; a return in the other phases
        // that come here goes through Disorganise.
        if (A.phase == pGroundStrike) {
          U.SetDisrupted(true);
        } else {
          Disorganise(U);
        }
      }
      MoveToDestination(A, U);
      EnableDoneConditionally(session);
      return;
    default:
      MoveToDestination(A, U);
      return;
  }
}

void ParadropPlacement(TUnitMoveApplication& A, TUnit& U, const TGRLUnitItem& Item) {
  // Only the AspFlyA flight carries the drop and its costs. The other subphases, returns included,
  // are handled as in any air mission.
  if (A.airSubPhase != TAirSubPhase::AspFlyA) {
    AirMissionPlacement(A, U, Item);
    return;
  }
  AirMissionMarks(A, U, Item);
  AirMissionUsed(A, U);
  // Plane and paratrooper pay from different limits: the plane's mission was spent by
  // AirMissionUsed, which ignores land units, and the land unit spends its land move here.
  if (!A.placing && U.IsLandUnit() && A.to.OnLand && LimitedPower(U, kLandMoves) &&
      !U.LandMovesForFree()) {
    UseActivity(A, U, kLandMoves, 1);
  }
  UseAllMovement(U);
  MoveToDestination(A, U);
  SetFromHex(A, U);
  U.FixDoubled();
}

void AirTransportPlacement(TUnitMoveApplication& A, TUnit& U, const TGRLUnitItem& Item) {
  if (A.airSubPhase == TAirSubPhase::AspFlyA) {
    // The land move is charged to the cargo and not to the plane, which pays its air mission in
    // AirMissionPlacement. The cargo also loses all its movement and cannot be selected again.
    ForEachCarried(U, [&A](TUnit& cargo) {
      cargo.SetLanding(true);
      UseAllMovement(cargo);
      cargo.SetSelectable(false);
      if (!A.placing && cargo.IsLandUnit() && !cargo.LandMovesForFree()) {
        UseActivity(A, cargo, kLandMoves, 1);
      }
    });
  } else if (A.airSubPhase == TAirSubPhase::AspReturnA ||
             A.airSubPhase == TAirSubPhase::AspReturnD) {
    // The cargo is put down before the plane is placed at its base, so that the plane returns
    // empty.
    if (U.TransportingTotal() > 0) U.UnloadAll();
  }
  AirMissionPlacement(A, U, Item);
}

void NavalAirPlacement(TUnitMoveApplication& A, TUnit& U, const TGRLUnitItem& Item) {
  Session& session = A.session;
  U.SetMovedInImpulse(true);
  U.SetMovedInTurn(true);
  // 255 marks a unit that does not end at sea.
  if (Item.Byte1 == 255) Disorganise(U);
  // Recorded here as well because AirMissionMarks returns early for a placement, and this phase
  // wants the unit selected even then.
  RecordUnitSelected(session, U, true);
  AirMissionMarks(A, U, Item);
  ClearRole(U);
  if (U.IsAirUnit()) UseActivity(A, U, kAirMissions, 1);
  MoveToDestination(A, U);
  SetFromHex(A, U);
}

void GroundSupportPlacement(TUnitMoveApplication& A, TUnit& U, const TGRLUnitItem& Item) {
  const TAirSubPhase sp = A.airSubPhase;
  if (sp == TAirSubPhase::AspReturnA || sp == TAirSubPhase::AspReturnD) {
    AirMissionPlacement(A, U, Item);
    return;
  }
  // The comparison relies on the order of the subphase values: whatever lies from AspCAP to
  // AspInterceptA counts as flying.
  if (sp >= TAirSubPhase::AspCAP && sp <= TAirSubPhase::AspInterceptA) {
    AirMissionMarks(A, U, Item);
  }
  if (InRange(U.UnitType(), utArtillery, utSelfPropelled) && A.to.OnMap && A.session.map) {
    // Artillery supports from the proper side of the line: in AspFlyA it bombards a hex controlled
    // by the other side, in AspFlyD one controlled by its own. A hex without a controller
    // satisfies neither test, and the unit only moves.
    const TGovernedArea* controller = A.session.map->GetHexControl(A.to.Column, A.to.Row);
    const bool otherSide = controller != nullptr && controller->Side() != U.Side();
    if ((sp == TAirSubPhase::AspFlyA && otherSide) ||
        (sp == TAirSubPhase::AspFlyD && controller != nullptr && !otherSide)) {
      Bombards(A, U);
    }
  }
  MoveToDestination(A, U);
  SetFromHex(A, U);
}

void NavalMovePlacement(TUnitMoveApplication& A, TUnit& U, const TGRLUnitItem& Item) {
  Session& session = A.session;
  const TRL_UMov& record = A.record;
  // A unit on a carrier is not saved here, because a carrier saves its planes together with itself
  // in the branch below. Cargo that started at sea and reaches land is disorganised, carrier
  // planes excepted.
  if (U.AboardTransport()) {
    const TUnit* transport = U.GetTransLink(1);
    if (transport == nullptr || !IsCarrierType(transport->UnitType())) {
      U.Send_Undo_Save(-1, Item.Byte1, 0, false);
    }
    U.SetMovedInImpulse(true);
    U.SetMovedInTurn(true);
    if (record.StartedAtSea && A.to.OnLand && !U.IsCarrierPlane()) Disorganise(U);
  } else if (A.undoable) {
    if (record.ClearAffectedUndo) U.UndoClearAffected();
    if (U.IsNavalUnit()) {
      U.Send_Undo_Save(record.StraitsID, Item.Byte1, 0, false);
      if (IsCarrierType(U.UnitType())) {
        ForEachCarried(U, [&](TUnit& cargo) {
          cargo.Send_Undo_Save(record.StraitsID, Item.Byte1, 0, false);
        });
      }
    }
  }
  NavalCombatPossible(A, U);
  auto* ship = dynamic_cast<TNavalUnit*>(&U);
  TMajorCountry* power = UnitMajorCountry(U);
  if (!A.placing && ship != nullptr && power != nullptr && LimitedPower(U, kNavalMoves)) {
    if (A.undoable) {
      if (!U.UndoData) U.UndoData = std::make_unique<TUndoData>(static_cast<std::uint16_t>(U.ID));
      A.navalUndoNote = true;
    }
    // The power's Value is the index into the arrays of numbers, which have one place for each
    // major power.
    const auto mp = static_cast<std::size_t>(power->Value);
    if (record.ClearAffectedUndo) {
      const bool convoy = U.UnitType() == utConvoy;
      // Later ships of the record share the number the first one got and spend nothing more. If
      // the first ship of a power gets number 3, the second finds 3 in navalMoveNumber and takes
      // it. A convoy with a pending number is sent on to the next branch, which gives it that
      // number.
      if (A.navalMoveNumber[mp] != 0 && !(convoy && A.pendingConvoyNumber[mp] != 0)) {
        ship->SetNavalMoveNumber(A.navalMoveNumber[mp]);
      } else if (power->NeutralNavalMoves()) {
        if (convoy && A.pendingConvoyNumber[mp] != 0) {
          ship->SetNavalMoveNumber(A.pendingConvoyNumber[mp]);
        } else {
          // The whole move counts its activities once, on its first ship.
          const std::uint8_t number = NextNavalMoveNumber(session, power->Value);
          ship->SetNavalMoveNumber(number);
          A.navalMoveNumber[mp] = number;
          if (convoy) A.pendingConvoyNumber[mp] = number;
          UseActivity(A, U, kNavalMoves, static_cast<std::uint8_t>(record.NavalMoves));
        }
      } else if (ship->NavalMoveNumber() == 0) {
        // The first submarine to leave a hex pays for the move; one that later leaves the same hex
        // finds it in SubStartingHexes and goes free, without a number.
        const bool freeSub =
            U.UnitType() == utSubmarine && A.from.OnMap &&
            A.game.SubStartingHexes[mp].Find(A.from.Column, A.from.Row);
        if (!freeSub) {
          const std::uint8_t number = NextNavalMoveNumber(session, power->Value);
          ship->SetNavalMoveNumber(number);
          A.navalMoveNumber[mp] = number;
          UseActivity(A, U, kNavalMoves, 1);
        }
      }
    }
    // The hex is added after the test above. Added earlier, the first submarine would find its own
    // hex and never pay.
    if (U.UnitType() == utSubmarine && A.from.OnMap) {
      A.game.SubStartingHexes[mp].Add(A.from.Column, A.from.Row);
    }
  }
  // Both steps depend on the origin and come before the move. EndOfNavalMove then needs the
  // movement charged here and the ship at its destination, and StackUpkeep searches the stack the
  // ship has joined.
  NavalValues(A, U);
  NavalOutOfSupply(A, U);
  MoveToDestination(A, U);
  U.ApplySentryMode(static_cast<TSentryMode>(record.SM));
  EndOfNavalMove(A, U);
  StackUpkeep(A, U);
}

// The HQs that stood in the unit's hex and have moved keep it with their own
// move: taking their move back takes it too.
void KeepWithMovedHQs(TUnitMoveApplication& A, const TUnit& U) {
  Session& session = A.session;
  if (!A.from.OnLand || !session.map || !session.unitStacks || !session.unitStacks->UnitStackTable)
    return;
  // An HQ takes no note of a unit that leaves a city or port hex.
  if (session.map->GetCity(A.from.Column, A.from.Row) != TCityTypes::cyNone ||
      session.map->GetPort(A.from.Column, A.from.Row) != TPortTypes::ptNone) {
    return;
  }
  const TMapStack* stack = session.unitStacks->UnitStackTable->GetItem(A.from.Column, A.from.Row);
  for (std::int32_t i = 0; stack != nullptr && i < stack->Count(); ++i) {
    TUnit* hq = stack->GetItem(i);
    if (hq != nullptr && hq != &U && IsHQType(hq->UnitType()) && hq->UndoData) {
      // RailMovePlacement calls this before UseAllMovement, so the movement remembered is what the
      // unit had used before the rail move.
      hq->UndoData->AddAffectedItem(static_cast<std::uint16_t>(U.ID), U.MPUsed());
    }
  }
}

void RailMovePlacement(TUnitMoveApplication& A, TUnit& U, const TGRLUnitItem& Item, bool First) {
  Session& session = A.session;
  if (A.to.OnMap) {
    if (U.UnitType() == utFactory) {
      // The name below is built from the origin, so the first unit's own former location replaces
      // the general one. A factory moved between two named places is then called by both, joined
      // with an arrow.
      if (First) A.from = A.firstUnitFrom;
      if (session.map && A.from.OnMap) {
        const std::string name =
            session.map->GetCityPortNameProper(A.from.Column, A.from.Row) + "->" +
            session.map->GetCityPortNameProper(A.to.Column, A.to.Row);
        RecordUnitRename(session, U, name);
        if (!U.Permanent()) {
          // A factory that is not permanent is also taken off the list of its old hex; a permanent
          // one stays listed there.
          if (TFactoryHex* site = session.map->FFactoryList.Search(A.from.Column, A.from.Row)) {
            site->RemoveFactory(U.Permanent());
          }
        }
      }
    } else {
      Disorganise(U);
    }
    // Byte1 is the number of rail moves this unit costs, so one unit may spend more than one.
    UseActivity(A, U, kRailMoves, Item.Byte1);
    U.SetSelectable(false);
    // Shared undo state: kept alike on every computer, whoever moves.
    KeepWithMovedHQs(A, U);
  }
  MoveToDestination(A, U);
  UseAllMovement(U);
}

void LandMovePlacement(TUnitMoveApplication& A, TUnit& U, const TGRLUnitItem& Item) {
  // Read before any movement is charged. A unit that moves 2 points and later 1 more spends a land
  // move the first time only, because the second time MPUsed is already 2.
  const bool firstMove = U.MPUsed() == 0;
  Path(A, U);
  AxisReinforcing(A, U);
  if (!A.placing && IsHQType(U.UnitType())) U.SetHQMovedOffRail(A.record.HQMovedOffRail);
  // Overspending is allowed at a price. With 2 points left and a cost of 3 the unit is
  // disorganised and has used everything; with 3 left and a cost of 3 it stays organised, and
  // MPUsed rises by 3.
  if (U.CurrMove() < Item.Byte1) {
    Disorganise(U);
    UseAllMovement(U);
  } else {
    SetMovementUsed(U, U.MPUsed() + Item.Byte1);
  }
  if (A.record.BecomesDisorganized) Disorganise(U);
  if (!A.placing && firstMove && LimitLeft(A, U, kLandMoves) != kUnlimited &&
      !U.LandMovesForFree()) {
    UseActivity(A, U, kLandMoves, 1);
  }
  if (U.CurrMove() == 0) U.SetSelectable(false);
  MoveToDestination(A, U);
  U.FixDoubled();
}

// An advance after a land combat: a unit that reaches land is no longer one
// that may advance, nor one of the combat's units.
void AdvancePlacement(TUnitMoveApplication& A, TUnit& U, const TGRLUnitItem& Item) {
  Path(A, U);
  AxisReinforcing(A, U);
  if (IsHQType(U.UnitType())) U.SetHQMovedOffRail(A.record.HQMovedOffRail);
  // In an advance Byte1 is a flag and not a movement cost: any value but 0 disorganises the unit,
  // and no movement or land move is charged.
  if (Item.Byte1 != 0) Disorganise(U);
  U.SetSelectable(false);
  if (A.to.OnLand && A.session.unitStacks) {
    A.session.unitStacks->AdvanceStack.DeleteUnit(&U);
    // There may be no current combat; the unit then only leaves the advance stack. Otherwise it is
    // removed from both of the combat's lists, so that later steps do not treat it as still
    // standing there.
    if (TLandCombatHex* combat = CurrLandCombat(A.session)) {
      combat->CombatHexUnits.DeleteUnit(&U);
      combat->AllAttUnits.DeleteUnit(&U);
    }
  }
  MoveToDestination(A, U);
  U.FixDoubled();
}

// Unloading and invasion spend a land move; a power whose land moves are then
// used up has done what the phase allows.
void LandMoveForLanding(TUnitMoveApplication& A, TUnit& U) {
  if (A.placing) return;
  // No exception is made here for units whose land moves are free, unlike in land movement and
  // paradrops.
  if (LimitLeft(A, U, kLandMoves) == kUnlimited) return;
  UseActivity(A, U, kLandMoves, 1);
  if (LimitLeft(A, U, kLandMoves) == 0) A.movedFlag = true;
}

void UnloadPlacement(TUnitMoveApplication& A, TUnit& U, const TGRLUnitItem& Item) {
  Session& session = A.session;
  Path(A, U);
  AxisReinforcing(A, U);
  if (TUnit* transport = U.WasAboardWhom()) {
    // Saved only when the transport has no undo data yet. When a second unit leaves the same ship,
    // a new save would replace the earlier state with the disorganised one.
    if (!transport->UndoData) transport->Send_Undo_Save(-1, 0, 0, false);
    if (transport->TransType() != TTransType::trtyIng1U) Disorganise(*transport);
  }
  LandMoveForLanding(A, U);
  // The cost is compared before UseAllMovement, since afterwards nothing would be left to compare.
  // With 1 point left and a cost of 2 the unit lands disorganised; either way it has no movement
  // afterwards.
  if (U.CurrMove() < Item.Byte1) Disorganise(U);
  UseAllMovement(U);
  MoveToDestination(A, U);
  // An HQ put ashore where there is no port can change which units may be selected, so they are
  // worked out again once it has arrived.
  if (OptionOn(session, TOptionalRule::AmphibiousRules) && A.to.OnLand && session.map &&
      session.map->GetPort(A.to.Column, A.to.Row) == TPortTypes::ptNone && IsHQType(U.UnitType()) &&
      session.unitStacks && session.unitStacks->UnitStackTable) {
    session.unitStacks->UnitStackTable->ComputeSelectable(false, false, TSides::sdNone);
  }
}

void InvasionPlacement(TUnitMoveApplication& A, TUnit& U) {
  Session& session = A.session;
  Path(A, U);
  AxisReinforcing(A, U);
  if (!A.placing) {
    // The transport is asked for while the unit has not yet been moved ashore.
    if (TUnit* transport = U.WasAboardWhom();
        transport != nullptr && transport->TransType() != TTransType::trtyIng1U) {
      Disorganise(*transport);
    }
    UseAllMovement(U);
    // The sea area comes from the origin of the move, as the destination is the hex invaded.
    U.SetInvasionSeaArea(A.from.SeaAreaID);
    U.SetSeaInvading(true);
    U.SetInvading(true);
    U.SetNoAdjacentZOC(true);
    LandMoveForLanding(A, U);
  }
  MoveToDestination(A, U);
  if (!A.placing) {
    // An invading unit attacks the hex it lands on, so the attack is recorded at once with this
    // single unit. It follows the move, so that the unit is already there when the record is made;
    // a placement starts no attack.
    TRL_LAAd attack;
    attack.Hex = A.to.Hex;
    attack.Count = 1;
    attack.Units.push_back({static_cast<std::uint16_t>(U.ID), 0, 0});
    MakeGRLRecord(session, attack, TGRLTransaction::New, false);
  }
  U.FixDoubled();
}

void AirRebasePlacement(TUnitMoveApplication& A, TUnit& U, const TGRLUnitItem& Item) {
  if (!A.placing) {
    if (U.TransType() == TTransType::trtyFromAirRebase) {
      // A plane that brought cargo along in its rebase disorganises it, unless the cargo is itself
      // a carrier type.
      if (TUnit* cargo = Carried(U, 1);
          cargo != nullptr && !IsCarrierType(cargo->UnitType())) {
        Disorganise(*cargo);
      }
    }
    U.SetWorking8Bits(1);
    AirMissionUsed(A, U);
    RecordUnitSelected(A.session, U, false);
    if (Item.Byte1 == 0) U.SetSelectable(false);
  }
  MoveToDestination(A, U);
}

void ReturnToBasePlacement(TUnitMoveApplication& A, TUnit& U) {
  Session& session = A.session;
  // A unit brought home is marked as moved; a plane that comes down on land
  // (flown home, or carried into port and unloaded there) is no longer in
  // the air, and an active plane on land would count as flying into the
  // next turn's air missions.
  RecordUnitSelected(session, U, !(U.IsAirUnit() && A.to.OnLand));
  // A plane that is still aboard takes its status from its carrier's return, and a disrupted one
  // stays disrupted.
  if (U.IsAirUnit() && !U.AboardTransport() && !U.Disrupted()) Disorganise(U);
  // Cargo is moved one unit at a time ahead of its transport, each saved for undo before it goes.
  ForEachCarried(U, [&](TUnit& cargo) {
    cargo.Send_Undo_Save(-1, 0, 0, false);
    MoveToDestination(A, cargo);
  });
  MoveToDestination(A, U);
  NavalValues(A, U);
  EndOfNavalMove(A, U);
  StackUpkeep(A, U);
  if (session.unitStacks && session.unitStacks->UnitStackTable) {
    session.unitStacks->UnitStackTable->ComputeSelectable(false, false, TSides::sdNone);
  }
}

// A fort placed on a land hex: its own hexsides are the temporary forts of
// that hex that no other fort there holds. The player chose them before the
// move and the fort records (45, 46) put them on the map ahead of this one,
// so every computer reads the same set. A fort placed from the force pool
// outside a placement keeps its hexsides.
void TakeFortHexsides(TUnitMoveApplication& A, TUnit& Fort) {
  if (Fort.UnitType() != utFort || !A.to.OnMap || A.to.AtSea || !A.session.map) return;
  // Hexsides are worked out again only for forts already in play or being placed; a force pool
  // fort outside a placement leaves here unchanged.
  if (A.from.UnitPlace == TUnitPlacement::upForcePool && !A.placing) return;
  const auto listed = [&A](const TUnit* U) {
    return std::find(A.units.begin(), A.units.end(), U) != A.units.end();
  };
  // Starts from all the temporary hexsides and strikes out what others hold. With hexsides 1, 2
  // and 3 on the map, 1 held by a fort already there and 2 by a fort listed earlier, this fort
  // gets 3.
  THexsideRangeSet hexsides = A.session.map->TempFortHexsides(A.to.Column, A.to.Row);
  const auto takenBy = [&hexsides](const TUnit& Other) {
    if (Other.UnitType() == utFort) {
      hexsides = static_cast<THexsideRangeSet>(hexsides & ~Other.FortHexsides());
    }
  };
  const TUnitStacks* stacks = A.session.unitStacks.get();
  if (stacks != nullptr && stacks->UnitStackTable) {
    const TUnitStack* there = stacks->UnitStackTable->GetItem(A.to.Column, A.to.Row);
    for (std::int32_t i = 0; there != nullptr && i < there->Count(); ++i) {
      const TUnit* U = there->GetItem(i);
      // Listed forts are left out of this pass: one that comes later in the record may still carry
      // the hexsides of its former place, which must not count against this fort.
      if (U != nullptr && !listed(U)) takenBy(*U);
    }
  }
  // A fort listed before this one took its share already.
  for (const TUnit* U : A.units) {
    // Relies on the units being placed in the order of the list, so that those before this fort
    // have their new hexsides and those after it do not.
    if (U == &Fort) break;
    takenBy(*U);
  }
  const TUnitLocationFull was = GetUnitLocationFull(Fort);
  const bool sameHex = was.OnMap && !was.AtSea && was.Column == A.to.Column && was.Row == A.to.Row;
  // The same hexsides in the same hex leave nothing to draw. Otherwise the old hex is redrawn as
  // well as the new one, so that the fort does not stay visible where it was.
  if (hexsides == Fort.FortHexsides() && sameHex) return;
  Fort.SetFortHexsides(hexsides);
  if (was.OnMap && !was.AtSea) A.session.Views().RedrawHex(was.Column, was.Row);
  A.session.Views().RedrawHex(A.to.Column, A.to.Row);
}

bool FortListed(const TUnitMoveApplication& A) {
  return std::any_of(A.units.begin(), A.units.end(),
                     [](const TUnit* U) { return U->UnitType() == utFort; });
}

}  // namespace

void MoveToDestination(TUnitMoveApplication& A, TUnit& U) {
  // The former location is lost with this call, so steps that need it must read it from the
  // application's state or run earlier.
  U.MoveToLoc(A.toLoc, true);
  const TMajorCountry* local = A.game.LocalMajorPower();
  // The mark is only ever set here, so one local unit among many is enough and later units do not
  // clear it.
  if (local != nullptr && UnitMajorCountry(U) == local) A.localUnitMoved = true;
}

void Disorganise(TUnit& U) {
  U.ChangeDisOrgStatus(true, false);
}

void UseActivity(TUnitMoveApplication& A, const TUnit& U, std::uint8_t Kind,
                 std::uint8_t Amount) {
  const TMajorCountry* power = UnitMajorCountry(U);
  // The power's limit alone decides: if that is unlimited nothing is recorded, even for a
  // Communist Chinese unit.
  if (power == nullptr || LimitOfKind(power->CurrLimits(), Kind) == kUnlimited) return;
  // A country of 0 charges the power as a whole; a Communist Chinese unit sends its own country,
  // so that the separate limits can be charged.
  const std::uint8_t country = CommunistChinese(A.session, U) ? U.Country() : 0;
  RecordActivityLimit(A.session, false, power->Value, country, Amount, Kind);
}

// The value is cut before it is narrowed to a byte. Without that 300 would be stored as 44, and a
// negative value as a large one.
void SetMovementUsed(TUnit& U, int Value) {
  U.SetMPUsed(static_cast<std::uint8_t>(
      std::clamp(Value, 0, static_cast<int>(TUnit::kMPUsed.Max()))));
}

void UseAllMovement(TUnit& U) {
  // Sets the full allowance and does not add to what was used, so calling it twice changes
  // nothing.
  SetMovementUsed(U, U.Move());
}

// Each digression accepts the move, so the answer is always true; only PlaceByPhase can end the
// application.
bool PlaceByDigression(TUnitMoveApplication& A, TUnit& U, const TGRLUnitItem& Item, bool) {
  Session& session = A.session;
  switch (static_cast<TDigression>(A.digression)) {
    case TDigression::digRelocate:
      MoveToDestination(A, U);
      // All its movement: the field holds no more.
      SetMovementUsed(U, 10);
      break;
    case TDigression::digOverrun:
      if (U.IsAirUnit()) {
        ClearRole(U);
        RecordExtendedRange(session, U, false);
        RecordForcedExtendedRange(session, U, false);
        RecordUnitSelected(session, U, false);
      }
      // Charged and checked for supply while the ship is still at its origin, as in naval
      // movement.
      NavalValues(A, U);
      NavalOutOfSupply(A, U);
      MoveToDestination(A, U);
      if (A.to.OnLand) {
        U.SetSelectable(false);
        Disorganise(U);
      }
      EndOfNavalMove(A, U);
      StackUpkeep(A, U);
      break;
    case TDigression::digReturnToBase:
      ReturnToBaseDigression(A, U);
      break;
    case TDigression::digNavalInterception:
      AirRange(A, U);
      // The range is set even for a placement, but the moved and mission marks are not. The role
      // is cleared after the marks, and for planes only.
      if (!A.placing) {
        U.SetMovedInImpulse(true);
        U.SetMovedInTurn(true);
        if (U.IsAirUnit()) {
          AirMissionMarks(A, U, Item);
          ClearRole(U);
        }
      }
      NavalValues(A, U);
      MoveToDestination(A, U);
      break;
    case TDigression::digNavalCombatAbort:
      if (U.IsAirUnit() && A.to.OnMap) {
        RecordUnitSelected(session, U, false);
        Disorganise(U);
        ClearRole(U);
      }
      NavalValues(A, U);
      MoveToDestination(A, U);
      // Here every unit is disorganised, whatever its kind and wherever it ends, and its abort
      // marks are cleared because the abort is now done.
      Disorganise(U);
      EndOfNavalMove(A, U);
      U.SetForcedAbort(false);
      U.SetAborting(false);
      U.SetSelectable(false);
      StackUpkeep(A, U);
      break;
    case TDigression::digFixOverstacking:
    case TDigression::digCollapseVichy:
    default:
      MoveToDestination(A, U);
      break;
  }
  return true;
}

bool PlaceByPhase(TUnitMoveApplication& A, TUnit& U, const TGRLUnitItem& Item, bool First) {
  switch (A.phase) {
    case pSetup:
      if (First && U.UnitType() == utFactory && A.to.OnMap) A.from = A.firstUnitFrom;
      TakeFortHexsides(A, U);
      MoveToDestination(A, U);
      U.ApplySentryMode(static_cast<TSentryMode>(A.record.SM));
      return true;
    case pReinforcement:
      // One fort anywhere in the record brings each of its units through here, and
      // TakeFortHexsides returns at once for those that are not forts. It runs before the move
      // because it compares the fort's present hex with the destination.
      if (FortListed(A) && A.toLoc.UnitPlace != TUnitPlacement::upSetup) {
        if (First) A.from = A.firstUnitFrom;
        TakeFortHexsides(A, U);
      }
      MoveToDestination(A, U);
      return true;
    case pPortAttack:
    case pStrategicBombardment:
    case pCarpetBombing:
    case pGroundStrike:
    case pAirReorganization:
      AirRange(A, U);
      AirMissionPlacement(A, U, Item);
      return true;
    case pParadrop:
      AirRange(A, U);
      ParadropPlacement(A, U, Item);
      return true;
    case pNavalAir:
      AirRange(A, U);
      NavalAirPlacement(A, U, Item);
      return true;
    case pNavalMovement:
      NavalMovePlacement(A, U, Item);
      return true;
    case pNavalCombatA:
    case pNavalCombatD:
      // Only the air support part of a naval combat flies missions; in its other parts the units
      // are just moved.
      if (NavalAirSupportSubphase(A.session)) {
        AirRange(A, U);
        if (!A.placing && U.IsAirUnit()) {
          AirMissionMarks(A, U, Item);
          ClearRole(U);
        }
      }
      MoveToDestination(A, U);
      return true;
    case pRailMovement:
      RailMovePlacement(A, U, Item, First);
      return true;
    case pLandMovement:
      LandMovePlacement(A, U, Item);
      return true;
    case pAirTransport:
      AirRange(A, U);
      AirTransportPlacement(A, U, Item);
      return true;
    case pUnloadLandUnits:
      UnloadPlacement(A, U, Item);
      return true;
    case pInvasion:
      InvasionPlacement(A, U);
      return true;
    case pGroundSupport:
      AirRange(A, U);
      GroundSupportPlacement(A, U, Item);
      return true;
    case pAirRebase:
      AirRange(A, U);
      AirRebasePlacement(A, U, Item);
      return true;
    case pReturnToBaseA:
    case pReturnToBaseD:
      ReturnToBasePlacement(A, U);
      return true;
    case pLandCombatDeclaration:
    case pShoreBombardmentD:
    case pShoreBombardmentA:
      // Apart from placements, these phases accept only notional units; any other unit ends the
      // application before it is moved.
      if (!A.placing && !U.NotionalUnit()) return false;
      MoveToDestination(A, U);
      return true;
    case pDeclareWar:
    case pProduction:
    case pConquest:
    case pMutualPeace:
    case pLiberation:
    case pSurrender:
    case pIgnoreNotional:
    case pPartisan:
    case pStayAtSeaA:
    case pStayAtSeaD:
    case pBreakDown:
    case pReform:
    case pVichy:
      MoveToDestination(A, U);
      return true;
    case pLandCombatResolution:
      // The advance has its own rules for leaving the combat and for status. In the other
      // subphases the unit takes the hexes of its path and moves, with no further cost.
      if (LandCombatSubPhaseNow(A.session) == TLandCombatResSubPhase::LCRspAdvanceAfterCombat) {
        AdvancePlacement(A, U, Item);
        return true;
      }
      Path(A, U);
      MoveToDestination(A, U);
      return true;
    default:
      // The phases without moves take placements only.
      if (!A.placing) return false;
      MoveToDestination(A, U);
      return true;
  }
}

}  // namespace veltrana
