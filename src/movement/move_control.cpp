/*
 * Handles the stack a player holds between pick-up and put-down: cancelling the move, destroying
 * units that have nowhere to go, and setting a move aside to resume it later. The held stack and
 * the saved one both belong to the session's unit stacks. Esc and Backspace first test whether
 * they are allowed, then lead to CancelStackMove, which returns units to the pick-up point and
 * restores their old order there. Loops that move units walk a copy of the list, since the stack
 * changes beneath them. Supply is recomputed here only inside a record's effect.
 */
#include "movement/move_control.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "game/land_combat_phase.h"
#include "countries/major_country.h"
#include "game/deciders.h"
#include "game/flag_scope.h"
#include "game/krov_game.h"
#include "game/options.h"
#include "game/session.h"
#include "units/air_unit_actions.h"
#include "units/moving_stack.h"
#include "game/setup_tray.h"
#include "game/supply_notes.h"
#include "game/supply_recompute.h"
#include "units/unit_locations.h"
#include "recordlog/grl_state.h"
#include "game/setup_groups.h"
#include "standins/phases.h"
#include "game/message_pump.h"
#include "game/questions.h"
#include "tables/undo_data.h"
#include "units/map_stack.h"
#include "units/recording_procedures.h"
#include "units/unit.h"
#include "units/unit_game_moment.h"
#include "units/stack_grid.h"
#include "units/unit_stacks.h"
#include "world/map.h"

namespace veltrana {

namespace {

using enum TPhase;

constexpr std::uint8_t kInternetGame = 2;

// The session keeps ownership of the stacks; the pointer is null while it has none, so callers
// test it before use.
TUnitStacks* StacksOf(const Session& session) {
  return session.unitStacks.get();
}

// Null both when the session has no stacks and when the stacks hold no moving stack. A result that
// is not null therefore also proves that StacksOf is not null.
TMovingStack* MovingStackOf(const Session& session) {
  const TUnitStacks* stacks = StacksOf(session);
  return stacks != nullptr ? stacks->MovingStack.get() : nullptr;
}

bool DigressionInProgress(const Session& session) {
  const TKROVGame* game = session.Game();
  return game != nullptr && game->DigressionInProgress;
}

// Narrows a full location to the four fields that MoveToLoc is given; sea area, section and the
// reference hex are dropped.
TUnitLocation Reduced(const TUnitLocationFull& L) {
  return {L.UnitPlace, L.Column, L.Row, L.ProdTurn};
}

// A unit with no controlling major power gives an empty name, so the text built from it still
// forms.
std::string OwnerName(const TUnit& U) {
  const TMajorCountry* major = U.ControllingMajorPower();
  return major != nullptr ? major->GetName() : std::string();
}

// One unit the owner chose to destroy: its pilot under "Pilots", then the
// unit itself (record 56).
void DestroyChosenUnit(Session& session, TUnit& U) {
  if (OptionOn(session, TOptionalRule::Pilots) && U.IsAirUnit()) RecordUnitDestroyed(session, U);
  U.MoveToDestroyStack("  There was no valid hex for " + U.ViewName() + ", belonging to " +
                           OwnerName(U) + ", and its owner chose to destroy it.",
                       true, true);
}

// A snapshot in stack order, with null entries left out. Callers loop over it while units leave
// the stack, which would shift the indices of a direct loop.
std::vector<TUnit*> UnitsOf(const TUnitStack& S) {
  std::vector<TUnit*> units;
  units.reserve(static_cast<std::size_t>(S.Count()));
  for (std::int32_t i = 0; i < S.Count(); ++i) {
    if (TUnit* unit = S.GetItem(i)) units.push_back(unit);
  }
  return units;
}

// Partisans have nowhere to set up: each leaves its set-up group and the
// moving stack and is taken out of play.
void DestroyPartisans(Session& session, TMovingStack& Moving) {
  const std::vector<TUnit*> units = UnitsOf(Moving);
  for (auto unit = units.rbegin(); unit != units.rend(); ++unit) {
    TUnit& U = **unit;
    if (session.setupGroups != nullptr) {
      auto& groups = session.setupGroups->SetupStackTable;
      // SetupGroupIndex counts from one: a unit with index 3 is in groups[2], and 0 means no
      // group. The range test also covers an index beyond the table, and an empty slot is passed
      // over.
      const std::size_t group = U.SetupGroupIndex();
      if (group >= 1 && group <= groups.size() && groups[group - 1]) {
        groups[group - 1]->DeleteUnit(&U);
      }
    }
    // The unit leaves its group and the moving stack before its deletion is recorded, so neither
    // container still points to it when it is taken out of play.
    Moving.DeleteUnit(&U);
    RecordUnitDeleted(session, U);
    PlaceUnitRemoved(session, U);
  }
}

// The held-back units of a cancelled move go out of play: a factory of a
// rail move, and a temporary carrier plane, whose carrier may act again.
void RemoveHeldBackUnit(Session& session, TUnit& U) {
  if (U.IsTempCarrierPlane()) {
    if (TUnit* carrier = U.ParentCarrier()) {
      // The disrupted status is cleared only in an air mission phase, but the carrier becomes
      // selectable again in any phase. This comes before the plane is removed, because the carrier
      // is reached through the plane.
      if (IsAirMissionPhase(PhaseNow(session))) carrier->ChangeDisOrgStatus(false, true);
      RecordUnitSelected(session, *carrier, false);
      carrier->SetSelectable(true);
    }
  }
  RecordUnitDeleted(session, U);
  PlaceUnitRemoved(session, U);
}

// After a drop-off the dropped units have left the stack, and its pick-up
// point is where they were dropped: what is still held goes back there, as
// it stands, with no record (every computer has it there already). Each
// ship kept there is tied to the undo of the ships dropped off with it, so
// that taking one move back takes the other with it; undo data is saved
// with the game, so the ties are made only where one computer holds the
// whole game.
void PutBackAfterDropOff(Session& session, TMovingStack& Moving, const std::vector<TUnit*>& Copy,
                         const TUnitLocationFull& P, bool MoveToTop) {
  // The first ship of the held units serves as a probe: a unit on the hex whose undo data names
  // this ship was dropped off from the same move. Without a ship there is nothing to tie, and the
  // search is skipped.
  const TUnit* naval = nullptr;
  for (const TUnit* unit : Copy) {
    if (unit->IsNavalUnit()) {
      naval = unit;
      break;
    }
  }
  // Filled before the held units go back to the hex, so that the search sees the stack as the
  // drop-off left it.
  std::vector<TUnit*> heldBack;
  const TUnitStacks* stacks = StacksOf(session);
  if (naval != nullptr && P.OnMap && stacks != nullptr && stacks->UnitStackTable) {
    if (const TMapStack* there = stacks->UnitStackTable->OwnStack(P.Column, P.Row)) {
      for (TUnit* unit : UnitsOf(*there)) {
        TAffectedUnitRecord found;
        if (unit->UndoData && unit->UndoData->UAffected &&
            unit->UndoData->UAffected->Find(static_cast<std::uint16_t>(naval->ID), found)) {
          heldBack.push_back(unit);
        }
      }
    }
  }
  session.Views().ShowMovingStack(false);
  for (TUnit* unit : Copy) {
    unit->MoveToLoc(Reduced(P), MoveToTop);
    unit->OnTheMove = false;
    unit->CheckSelectable();
  }
  Moving.Clear();
  // A pick-up point off the map has no hex to redraw; EndCancel makes the same distinction when it
  // selects the hex.
  if (P.OnMap) session.Views().RedrawHex(P.Column, P.Row);
  const TGRLState& grl = session.GRL();
  if (grl.NetPlayActive || grl.GameMode == kInternetGame) return;
  for (TUnit* U : Copy) {
    for (const TUnit* V : heldBack) {
      // Only ships under the same controlling major power are tied. The entry is written on U's
      // side alone, since V was chosen because its undo data already names the first held ship.
      if (U->IsNavalUnit() && V->IsNavalUnit() &&
          U->ControllingMajorPower() == V->ControllingMajorPower() && U->UndoData) {
        U->UndoData->AddAffectedItem(static_cast<std::uint16_t>(V->ID), 0);
      }
    }
  }
}

// The end of every cancel: the put-back hex becomes the selected hex and
// the selected map shows it.
void EndCancel(Session& session, TMovingStack& Moving, const TUnitLocationFull& P) {
  // A stack that came from a pool leaves the selected hex and the map's centre as they are; the
  // two moving flags are dropped in either case.
  if (P.OnMap) {
    session.Views().SelectHex(P.Column, P.Row);
    session.Views().CenterSelectedMapOn(P.Column, P.Row);
  }
  Moving.SetStackMoving(false);
  Moving.SetMoving(false);
}

// The units of Places go back to the places Index gives them in Stack, the
// last one picked up first, to the place it left.
template <class Index>
void ReorderAsPickedUp(TUnitStack& Stack,
                       const std::vector<const TMovingStack::TPickUpPlace*>& Places,
                       Index IndexOf) {
  // Begins with the units that were not picked up, in their present order; the others are then
  // inserted among them.
  std::vector<TUnit*> order;
  for (std::int32_t i = 0; i < Stack.Count(); ++i) {
    TUnit* unit = Stack.GetItem(i);
    if (std::none_of(Places.begin(), Places.end(),
                     [unit](const auto* place) { return place->Unit == unit; })) {
      order.push_back(unit);
    }
  }
  for (auto place = Places.rbegin(); place != Places.rend(); ++place) {
    // Each index was valid when its unit left, so undoing the pick-ups in reverse makes it valid
    // again. Take A B C D with B picked up at 1, then C at 1: from A D, C goes in at 1 for A C D,
    // then B at 1 for A B C D. An index past the end is cut to the end. Callers drop negative
    // indices first.
    const auto at = std::min<std::size_t>(static_cast<std::size_t>(IndexOf(**place)), order.size());
    order.insert(order.begin() + static_cast<std::ptrdiff_t>(at), (*place)->Unit);
  }
  // Works from the front: after step i the positions 0 to i are final, so a unit still out of
  // place is found further back and pulled forward. Units already in place cause no move.
  for (std::int32_t i = 0; i < static_cast<std::int32_t>(order.size()); ++i) {
    const std::int32_t now = Stack.IndexOf(order[static_cast<std::size_t>(i)]);
    if (now != i) Stack.MoveItem(now, i);
  }
}

// The units put back go to the places they were picked up from in the stack
// of their hex or pool, and at sea in their sea area's stack too, so that the
// stacks read as before the pick-up (as they still read on the other
// computers). A sorted pool keeps its own order.
template <class Chosen>
void RestorePickUpPlacesOf(Session& session, const TMovingStack& Moving,
                           const TUnitLocationFull& P, Chosen&& chosen) {
  // Finds the stack the units came back to, picks the recorded places that still apply, and
  // reorders the hex or pool stack before the sea area's. A missing stack ends the work quietly.
  TUnitStacks* stacks = StacksOf(session);
  if (stacks == nullptr) return;
  TUnitStack* stack = nullptr;
  // A pool is found by its place and production turn, a hex by its column and row, which must be
  // legal before the grid is asked.
  if (P.UnitPlace != TUnitPlacement::upOnMap) {
    stack = stacks->PoolStack(P.UnitPlace, P.ProdTurn);
  } else if (stacks->UnitStackTable && TMap::LegalHex(P.Column, P.Row)) {
    stack = stacks->UnitStackTable->GetItem(P.Column, P.Row);
  }
  if (stack == nullptr || stack->Sorted()) return;
  std::vector<const TMovingStack::TPickUpPlace*> places;
  for (const TMovingStack::TPickUpPlace& place : Moving.PickUpPlaces) {
    // A place counts only if it was recorded at this same location, has a known index and its unit
    // is really back in the stack. ReorderAsPickedUp relies on the last point, as it looks each
    // unit up in the stack.
    if (SameUnitLocation(place.From, P) && place.Index >= 0 && stack->UnitInStack(place.Unit) &&
        chosen(place.Unit)) {
      places.push_back(&place);
    }
  }
  if (places.empty()) return;
  ReorderAsPickedUp(*stack, places, [](const TMovingStack::TPickUpPlace& p) { return p.Index; });
  // The same list of places is used again for the sea area, less those with no sea index or whose
  // unit is not in that stack. If no place applied to the hex, the function has already returned
  // and the sea stack keeps its order.
  TUnitStack* sea = P.AtSea ? stacks->SeaAreaStack(P.SeaAreaID) : nullptr;
  if (sea == nullptr) return;
  std::erase_if(places, [sea](const TMovingStack::TPickUpPlace* place) {
    return place->SeaAreaIndex < 0 || !sea->UnitInStack(place->Unit);
  });
  ReorderAsPickedUp(*sea, places,
                    [](const TMovingStack::TPickUpPlace& p) { return p.SeaAreaIndex; });
}

void RestorePickUpPlaces(Session& session, const TMovingStack& Moving, const TUnitLocationFull& P) {
  RestorePickUpPlacesOf(session, Moving, P, [](const TUnit*) { return true; });
}

}  // namespace

void KeepPickUpPlaces(Session& session, const TUnitLocationFull& P,
                      const std::vector<const TUnit*>& Units) {
  const TMovingStack* moving = MovingStackOf(session);
  // Pools are left out: the places are restored only for a pick-up point on the map. With no units
  // listed there is nothing to restore.
  if (moving == nullptr || Units.empty() || !P.OnMap) return;
  // Limits the reordering to the units just put down, so that other places recorded in the moving
  // stack have no influence.
  RestorePickUpPlacesOf(session, *moving, P, [&Units](const TUnit* U) {
    return std::find(Units.begin(), Units.end(), U) != Units.end();
  });
}

bool StackHandledAlike(const Session& session) {
  return session.GRL().GRLEffect;
}

bool HandRecomputesSupplyAlike(const Session& session) {
  return StackHandledAlike(session) || !OnlinePlay(session.GRL());
}

bool RetreatSubphase(const Session& session) {
  if (PhaseNow(session) != pLandCombatResolution) return false;
  return LandCombatSubPhaseNow(session) == TLandCombatResSubPhase::LCRspRetreats;
}

bool AdvanceSubphase(const Session& session) {
  if (PhaseNow(session) != pLandCombatResolution) return false;
  return LandCombatSubPhaseNow(session) == TLandCombatResSubPhase::LCRspAdvanceAfterCombat;
}

void BackToDigressionList(const Session& session, TUnit& U) {
  if (DigressionIs(session, TDigression::digRelocate)) {
    U.MoveToRelocateStack(true);
  } else if (DigressionIs(session, TDigression::digOverrun)) {
    // In an overrun, land units go to the retreat list, while aircraft and ships go to the rebase
    // list.
    if (U.IsLandUnit()) {
      U.MoveToRetreatStack(true);
    } else {
      U.MoveToRebaseStack(true);
    }
  } else if (DigressionIs(session, TDigression::digReturnToBase)) {
    U.MoveToReturnToBaseStack(true);
  }
}

// --- The stack's own operations ------------------------------------------------------

bool TMovingStack::SingleMove(const Session& session) {
  const TKROVGame* game = session.Game();
  if (game == nullptr) return false;
  // The digression and subphase tests come before the switch because they answer true whatever the
  // phase is.
  if (DigressionIs(session, TDigression::digRelocate)) return true;
  if (NavalAirSupportSubphase(session)) return true;
  const TPhase phase = game->Phase();
  if (IsAirMissionPhase(phase)) {
    const TAirSubPhase sub = AirSubPhaseNow(session);
    if (sub == TAirSubPhase::AspAntiAirD || sub == TAirSubPhase::AspAntiAirA) return true;
  }
  switch (phase) {
    case pNavalAir:
    case pHQSupportD:
    case pHQSupportA:
    case pAirRebase:
    case pHQReorganization:
    case pTRSSupply:
    case pBreakDown:
    case pReform:
    case pFactoryDestruction:
      return true;
    case pRailMovement:
      // A digression during rail movement lifts the one-at-a-time rule, except for digRelocate,
      // which has already answered true above.
      return !game->DigressionInProgress;
    default:
      return false;
  }
}

// Backspace destroys units, so it is allowed only for particular dead ends: a refusal code, a flag
// set on the stack, or ships with no hex to reach. A plain refusal falls through to false.
bool TMovingStack::CanUseBackspace(const Session& session, TMoveResult Res) const {
  using enum TMoveResult;
  if (Count() == 0) return false;
  if (Res == mvNoAbortPort || Res == mvNoRelocateHex || NoValidAirRTBHex) return true;
  // Set when a naval combat abort picked the stack up.
  if (NoValidAbortPort && DigressionIs(session, TDigression::digNavalCombatAbort)) return true;
  // A missing list of naval hexes counts the same as an empty one: the ships can reach nothing.
  if (HasNavalUnit() && (NavalHexList() == nullptr || NavalHexList()->Count() == 0)) return true;
  const TPhase phase = PhaseNow(session);
  // A foreign commitment refusal opens the key only where the move is forced on the units: a
  // retreat, an overrun or a return to base. In an ordinary move the player can choose another
  // hex.
  if (Res == mvForeignCommitment &&
      (RetreatSubphase(session) || DigressionIs(session, TDigression::digOverrun) ||
       DigressionIs(session, TDigression::digReturnToBase))) {
    return true;
  }
  if (Res == mvStackingNoCoop && (phase == pReturnToBaseA || phase == pReturnToBaseD)) {
    // The first unit's controlling power stands for the whole stack here, and only Vichy France
    // qualifies. A first unit without such a power gives false.
    const TMajorCountry* owner = GetItem(0) != nullptr ? GetItem(0)->ControllingMajorPower()
                                                       : nullptr;
    return owner != nullptr && owner->Value == TMajorCountries::mcVichyFrance;
  }
  return false;
}

bool TMovingStack::CanUseEsc() const {
  // A stack loaded in port cannot be put back with Esc. EscMovingStack tests further conditions of
  // its own, such as the stack being in motion or the retreat subphase.
  return Count() > 0 && CanCancelMove() && !LoadedInPort;
}

void TMovingStack::WaitForNotMoving() const {
  WaitWhileSet(FStackMoving, false);
}

void TMovingStack::TransferToMovingStack(Session& session) {
  TUnitStacks* stacks = StacksOf(session);
  TMovingStack* moving = MovingStackOf(session);
  // Transferring the moving stack into itself would take up units already in hand, so that case
  // ends here.
  if (moving == nullptr || moving == this) return;
  // The stack kept by HoldMoveForUSEntry is recognised by address, so it must still be the
  // session's SavedMovingStack when this runs.
  const bool saved = stacks->SavedMovingStack.get() == this;
  const TKROVGame* game = session.Game();
  const TMajorCountry* local = game != nullptr ? game->LocalMajorPower() : nullptr;
  const bool internet = session.GRL().GameMode == kInternetGame;
  const bool vichy = PhaseNow(session) == pVichy;
  // Online, only the computer of the task force's side takes its units up:
  // the others leave them standing, so the supply rules hear of them only
  // from the move that puts them down.
  const TFlagScope handOnly(session.view.handOnly, session.view.handOnly || (internet && !saved && !vichy));
  for (TUnit* unit : UnitsOf(*this)) {
    // A unit aboard a transport is made unselectable, which also keeps it from being taken up by
    // the selectable test below; it can still qualify through the Vichy or the side test.
    unit->SetSelectable(unit->NotAboardTransport());
    // Units of the saved stack were in hand before, so they are simply added. Others go through
    // MoveToMovingStack: in pVichy each unit, otherwise those of the local side and, outside an
    // internet game, the selectable ones.
    if (saved) {
      moving->Add(unit);
    } else if ((unit->Selectable() && !internet) || vichy ||
               (local != nullptr && unit->Side() == local->Side())) {
      unit->MoveToMovingStack(false);
    }
  }
  // The saved stack hands over its other values through AssignTo2; any other stack passes on only
  // whether it started at sea.
  if (saved) {
    AssignTo2(*moving);
  } else {
    moving->StartedAtSea = StartedAtSea;
  }
}

// --- The map's operations on the moving stack -----------------------------------------

void CancelStackMove(Session& session, bool MoveToTop) {
  TMovingStack* moving = MovingStackOf(session);
  if (moving == nullptr || moving->Count() == 0) return;
  // Holds the cancelling flag for the whole function, including the early return after a drop-off.
  const TFlagScope cancelling(session.view.cancellingMove, true);
  // Units, pick-up point and phase are copied before anything moves. The stack is emptied further
  // down, yet the set-up tray and EndCancel still need these values afterwards.
  const std::vector<TUnit*> copy = UnitsOf(*moving);
  const TUnitLocationFull P = moving->PickUpPoint;
  const TPhase phase = PhaseNow(session);
  if (moving->DroppedOff) {
    PutBackAfterDropOff(session, *moving, copy, P, MoveToTop);
    EndCancel(session, *moving, P);
    return;
  }
  const bool alike = StackHandledAlike(session);
  std::vector<TUnit*> heldBack;
  session.Views().ShowMovingStack(false);
  for (auto it = copy.rbegin(); it != copy.rend(); ++it) {
    TUnit& U = **it;
    // These units have no place to return to. They are set aside here and removed only after the
    // stack is empty and supply has been worked out.
    if ((phase == pRailMovement && U.UnitType() == TUnitType::utFactory) ||
        U.IsTempCarrierPlane()) {
      heldBack.push_back(&U);
    } else {
      // The disrupted status is read before the unit travels and written back afterwards, so the
      // journey back does not alter it.
      const bool disrupted = U.Disrupted();
      U.ReturnToTransport();
      U.MoveToLoc(Reduced(P), MoveToTop);
      if (alike) DetermineSupply(session);
      // Read after the unit is back but before its status is written, then set again below for a
      // land move or an advance. A change that the status call makes to the points used therefore
      // does not last in those cases.
      const std::uint8_t mpUsed = U.MPUsed();
      U.ChangeDisOrgStatus(disrupted, true);
      U.OnTheMove = false;
      if ((phase == pLandMovement || AdvanceSubphase(session)) &&
          !DigressionInProgress(session)) {
        U.SetMPUsed(mpUsed);
      }
      // This must follow MoveToLoc: the unit first returns to its location and then joins the list
      // of the digression, from which it can be taken up again.
      if (DigressionInProgress(session)) BackToDigressionList(session, U);
      U.CheckSelectable();
      session.Views().FixPreviousNext();
    }
    if (P.OnMap) session.Views().RedrawHex(P.Column, P.Row);
  }
  // Reads the recorded places from the moving stack, so it comes after the units are back and
  // before that stack is emptied.
  RestorePickUpPlaces(session, *moving, P);
  moving->Clear();
  // With units still in hand the supply found inside the loop was provisional; this run sees the
  // emptied moving stack.
  if (alike) DetermineSupply(session);
  for (TUnit* unit : heldBack) RemoveHeldBackUnit(session, *unit);
  // Units picked from the set-up tray are back in it, ready again.
  if (TSetupForm* tray = SetupFormOf(session)) tray->MoveCancelled(copy);
  EndCancel(session, *moving, P);
}

bool BackspaceMovingStack(Session& session, TMoveResult Res) {
  TMovingStack* moving = MovingStackOf(session);
  // Res decides whether the key applies, so the caller must pass the answer for the hex the player
  // is pointing at. An empty stack is refused before its units are looked at.
  if (moving == nullptr || moving->Count() == 0 || !moving->CanUseBackspace(session, Res)) {
    return false;
  }
  if (PhaseNow(session) == pPartisan) {
    if (!AskNoYes(session, "move.destroy_all_units", "Destroy all of the units?")) return false;
    DestroyPartisans(session, *moving);
    CancelStackMove(session);
    return true;
  }
  if (moving->Count() == 1) {
    TUnit& U = *moving->GetItem(0);
    const char* kind = U.IsAirUnit() ? "Air" : U.IsNavalUnit() ? "naval" : "land";
    if (!AskNoYes(session, "move.destroy_unit",
                  std::string("Destroy the ") + kind + " unit?")) {
      return false;
    }
    // A single unit is first put back and then destroyed from its old location. For several units
    // the order is the other way round: they are destroyed from the moving stack, and the cancel
    // then deals with what is still held.
    CancelStackMove(session);
    DestroyChosenUnit(session, U);
    EnableDoneConditionally(session);
    return true;
  }
  if (!AskNoYes(session, "move.destroy_all_units", "Destroy all of the units?")) return false;
  for (TUnit* unit : UnitsOf(*moving)) DestroyChosenUnit(session, *unit);
  CancelStackMove(session);
  EnableDoneConditionally(session);
  return true;
}

bool EscMovingStack(Session& session) {
  // Comes before the tests, so the locked stack is cleared even when Esc then does nothing and
  // returns false.
  session.Views().ClearLockedStack();
  TMovingStack* moving = MovingStackOf(session);
  if (moving == nullptr || moving->Count() == 0 || moving->CantCancelMove() ||
      moving->LoadedInPort || moving->StackMoving() || RetreatSubphase(session)) {
    return false;
  }
  const TPhase phase = PhaseNow(session);
  // Lists the units that will be back on the map. Rail factories and temporary carrier planes are
  // skipped because CancelStackMove takes them out of play, and the steps after it must not touch
  // them.
  TUnitStack copy;
  for (TUnit* unit : UnitsOf(*moving)) {
    if ((phase == pRailMovement && unit->UnitType() == TUnitType::utFactory) ||
        unit->IsTempCarrierPlane()) {
      continue;
    }
    copy.Add(unit);
  }
  session.Views().StopSoundEffect();
  CancelStackMove(session);
  for (TUnit* unit : UnitsOf(copy)) {
    if (unit->IsLandUnit()) RecordOverrun(session, *unit, false);
  }
  // Supply changes matter here only for a land move or an advance, and are noted only inside a
  // record's effect. The note comes first so that the recompute can take it into account.
  if ((phase == pLandMovement || AdvanceSubphase(session)) && StackHandledAlike(session)) {
    NoteStackMoveSupplyChange(session, copy);
    DetermineSupply(session);
  }
  session.Views().UpdateCursors();
  return true;
}

std::string RefusedMoveKeyHint(const Session& session, TMoveResult Res) {
  const TMovingStack* moving = MovingStackOf(session);
  if (moving == nullptr) return {};
  const bool backspace = moving->CanUseBackspace(session, Res);
  const bool esc = moving->CanUseEsc();
  if (backspace && esc) return " (Backspace destroys unit(s); Esc cancels move.)";
  if (backspace) return " (Backspace destroys unit(s))";
  // Land units in a retreat get no Esc hint, because EscMovingStack refuses the key in that
  // subphase.
  if (esc && !(RetreatSubphase(session) && moving->HasLandUnit())) {
    return " (Esc cancels move).";
  }
  return {};
}

// --- The move kept across a US entry action -----------------------------------------------

void HoldMoveForUSEntry(Session& session) {
  TUnitStacks* stacks = StacksOf(session);
  TMovingStack* moving = MovingStackOf(session);
  if (moving == nullptr || moving->Count() == 0) return;
  // No test of stacks is needed, since a moving stack was found through it. A stack left from an
  // earlier hold is emptied before it is replaced.
  if (stacks->SavedMovingStack) stacks->SavedMovingStack->Clear();
  stacks->SavedMovingStack = std::make_unique<TMovingStack>(true);
  TMovingStack& saved = *stacks->SavedMovingStack;
  // The units are listed in the saved stack, and the pick-up point copied, before the moving stack
  // is cleared; afterwards both would be lost.
  for (TUnit* unit : UnitsOf(*moving)) saved.Add(unit);
  saved.PickUpPoint = moving->PickUpPoint;
  moving->Clear();
}

void ResumeMoveAfterUSEntry(Session& session) {
  TUnitStacks* stacks = StacksOf(session);
  if (stacks == nullptr || !stacks->SavedMovingStack) return;
  TMovingStack& saved = *stacks->SavedMovingStack;
  // Must run while SavedMovingStack still owns this stack, as the transfer compares addresses to
  // recognise it.
  saved.TransferToMovingStack(session);
  if (TMovingStack* moving = MovingStackOf(session)) {
    moving->PickUpPoint = saved.PickUpPoint;
    moving->SetStackValues(false, false);
  }
  session.Views().ShowMovingStack(true);
  // Freed last, because the reference saved points into it until the pick-up point has been
  // copied.
  stacks->SavedMovingStack.reset();
}

}  // namespace veltrana
