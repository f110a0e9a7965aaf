/*
 * Runs the interception of a moving naval task force as a digression from whatever was going on,
 * with each decision sent as a record and carried out by an Apply function. ApplyNvIc puts the
 * task force on the moving stack table; powers with opposing units in the sea area then decline or
 * search, and a successful search puts a question to the owner. The question waits in
 * session.control until InterceptionControlStep asks it, and the answer goes out as another
 * record. ApplyNIDo ends the digression and hands the units back from the table to the ordinary
 * moving stack. Values needed from the task force must be copied before Pop takes it off the
 * table.
 */
#include "phases/naval_interception.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "game/central_control.h"
#include "game/deciders.h"
#include "game/dice.h"
#include "game/krov_game.h"
#include "game/player.h"
#include "game/session.h"
#include "game/unit_resets.h"
#include "movement/move_execution.h"
#include "movement/move_execution_steps.h"
#include "units/moving_stack.h"
#include "units/moving_stack_table.h"
#include "units/unit_locations.h"
#include "game/digressions.h"
#include "phases/naval_interception_form.h"
#include "platform/messages.h"
#include "recordlog/grl_builder.h"
#include "recordlog/records_dice_resources.h"
#include "recordlog/records_naval_combat.h"
#include "recordlog/records_try_moves.h"
#include "recordlog/records_unit_move.h"
#include "recordlog/records_units.h"
#include "combat/naval_combat_form.h"
#include "combat/naval_combat_step.h"
#include "recordlog/records_setup.h"
#include "ui/drop_off_form.h"
#include "game/questions.h"
#include "ui/section_form.h"
#include "units/naval_unit.h"
#include "units/stack_grid.h"
#include "units/unit.h"
#include "units/unit_filter_inputs.h"
#include "units/unit_filters_naval.h"
#include "units/unit_stacks.h"
#include "units/unit_table.h"
#include "world/sea_area.h"

namespace veltrana {

namespace {

using enum TDigression;
using enum TDigressionReturns;
using enum TInterceptionQuestion;

// Compared with GameMode when this computer has no deciders left: in this mode it takes over the
// remaining ones instead of waiting for them.
constexpr std::uint8_t kInterceptionHotSeat = 1;

// The task force under interception is the table's current entry, while Moving() is the ordinary
// moving stack that carries on after Pop. The two must not be mixed up: callers read the location
// and the owner here first, then pop, then work on Moving().
TMovingStack* Current(Session& session) {
  return session.unitStacks ? session.unitStacks->CurrentMovingStack() : nullptr;
}

TMovingStackTable* Table(Session& session) {
  return session.unitStacks ? session.unitStacks->MovingStackTable.get() : nullptr;
}

TMovingStack* Moving(Session& session) {
  return session.unitStacks ? session.unitStacks->MovingStack.get() : nullptr;
}

// Any index outside 0 to Count() - 1 gives null, so an area number from a record or a location can
// be passed in unchecked as long as the result is tested.
TSeaArea* SeaAreaOf(Session& session, std::int32_t SA) {
  if (!session.seaAreas || SA < 0 || SA >= session.seaAreas->Count()) return nullptr;
  return session.seaAreas->GetItem(SA);
}

std::string SeaAreaName(Session& session, std::int32_t SA) {
  const TSeaArea* area = SeaAreaOf(session, SA);
  return area != nullptr ? area->Name() : std::string();
}

std::uint8_t LocalPower(const Session& session) {
  const TMajorCountry* local = session.Game()->LocalMajorPower();
  return local != nullptr ? static_cast<std::uint8_t>(local->Value) : 0;
}

// Both the flag and the kind have to match. A kind left in CurrentDigression does not count while
// no digression is in progress.
bool DigressionKindIs(const Session& session, TDigression Kind) {
  const TKROVGame* game = session.Game();
  return game != nullptr && game->DigressionInProgress &&
         game->CurrentDigression == static_cast<std::uint8_t>(Kind);
}

// The task force's owner decides here: the local major power is on the
// stack's side and its player is the deciding one.
bool OwnerComputer(Session& session, const TMovingStack& Stack) {
  const TKROVGame& game = *session.Game();
  const TMajorCountry* local = game.LocalMajorPower();
  const TMajorCountry* mover = Stack.MovingCountry;
  if (local == nullptr || mover == nullptr) return false;
  // Online, having the moving power as a local one is enough. In the other modes the local power
  // must be on the mover's side and the mover's player must be the one deciding now. Without a
  // local power or a moving country no computer counts as owner, and the owner's steps are
  // skipped.
  if (OnlinePlay(session.GRL())) return mover->Local();
  return local->Side() == mover->Side() && mover->Player == game.DeciderP();
}

bool HasTaskForce(Session& session) {
  const TMovingStack* stack = Current(session);
  return stack != nullptr && stack->Count() > 0;
}

// Keeps the moving stack in its updating state while the table is popped. The stack is looked up
// again afterwards rather than reused, so nothing here depends on the pop leaving the same object
// in place.
void Pop(Session& session, bool NoMoreUnits) {
  if (TMovingStackTable* table = Table(session)) {
    if (TMovingStack* moving = Moving(session)) moving->SetUpdating(true);
    table->PopNavalMovingStack(session, NoMoreUnits);
    if (TMovingStack* moving = Moving(session)) moving->SetUpdating(false);
  }
}

// The search or the end is recorded: a dialog 25 still open here goes.
void CloseInterceptionDialog(Session& session) {
  // Moving the pointer out empties the view first, so code reached from Close finds no open
  // dialog, and the local copy keeps the form alive until Close returns. A second call finds
  // nothing and does nothing.
  if (const std::shared_ptr<TNavalInterceptionForm> form =
          std::move(session.view.navalInterception)) {
    form->Close();
  }
}

// Only posts the question; InterceptionControlStep puts it to the player in a later step. There is
// room for one question, so a new one replaces one not yet asked.
void Ask(Session& session, TInterceptionQuestion Question) {
  session.control.InterceptionQuestion = static_cast<std::uint8_t>(Question);
  // A move that waits for the interception to be resolved ends here, so
  // that the next control step can ask the owner.
  session.control.InterceptionResolved = true;
  SetIdleCheckOn(session);
}

// Where the task force stands: fighting through takes it from the box it
// arrived in to the box fought in, and the stack's arrival is not moved
// with it.
TUnitLocationFull WhereTaskForceStands(const TMovingStack& Stack) {
  // The first unit that is on the map and not cargo speaks for the whole stack. An empty stack, or
  // one with no such unit, falls back on the stack's own arrival.
  for (std::int32_t i = 0; i < Stack.Count(); ++i) {
    const TUnit* U = Stack.GetItem(i);
    if (U != nullptr && U->OnMap && !U->AboardTransport()) return GetUnitLocationFull(*U);
  }
  return Stack.NewLocation;
}

// A copy of the task force for the records the owner makes.
TMovingStack& InterceptCopy(Session& session, const TMovingStack& Stack) {
  // The copy is made once, kept by the unit stacks and filled anew on each call, so a reference
  // returned earlier shows the later task force. It is cleared first because it may still hold the
  // units of the last interception.
  TUnitStacks& stacks = UnitStacks(session);
  if (!stacks.InterceptMovingStack)
    stacks.InterceptMovingStack = std::make_unique<TMovingStack>(true);
  TMovingStack& copy = *stacks.InterceptMovingStack;
  copy.Clear();
  Stack.AssignTo2(copy);
  copy.PickUpPoint = Stack.PickUpPoint;
  copy.StartedAtSea = Stack.StartedAtSea;
  copy.MovingCountry = Stack.MovingCountry;
  copy.InterceptAsked = true;
  return copy;
}

// The owner picks the box of the sea area its task force goes to; the box
// has to be chosen.
TSmallPoint ChooseBoxHex(Session& session, TMovingStack& Stack) {
  const std::int32_t SA = Stack.NewLocation.SeaAreaID;
  const TSeaArea* area = SeaAreaOf(session, SA);
  std::int32_t ext = 0;
  // The highest section the stack can still reach from its arrival with the movement it has used;
  // it limits what the player may choose below.
  std::int32_t most = Stack.MaxNewSection(Stack.NewLocation.Column, Stack.NewLocation.Row,
                                          Stack.MPUsedSoFar(), ext);
  std::int32_t section = 0;
  if (area != nullptr) {
    std::uint8_t sentry = 0;
    bool extended = false;
    ChooseSeaSectionBox(session, "interception.choose_section_box", section_kind::kFightThrough,
                        *area, Stack, most, sentry, extended, ext, section);
  }
  // Without a valid sea area the choice is skipped and section stays 0. The clamp keeps the result
  // to boxes 0 to 4, whatever the dialog returned. The session's sea areas must exist even in that
  // case.
  return session.seaAreas->SeaAreaHex(SA, std::clamp(section, 0, 4), Stack.Side());
}

// InProgress is true only when the end of the interception leads back into an outer digression. In
// an internet game the idle check stays off while the phase, the selectable units and the Done
// button are being changed, and comes back on once they agree.
void ResumeAfterNavalInterception(Session& session, bool InProgress) {
  if (InternetGame(session)) SetIdleCheckOff(session);
  SetDigressionInProgress(session, InProgress);
  RecomputeSelectableUnits(session);
  session.Shell().ShowPhase(false);
  EnableDoneConditionally(session);
  if (InternetGame(session)) {
    session.control.InterceptionResolved = true;
    SetIdleCheckOn(session);
  }
}

void ContinueNavalMoveAfterInterception(Session& session) {
  TMovingStack* stack = Current(session);
  if (stack == nullptr) return;
  // Both places are copied now because the pop below takes this stack off the table; they are put
  // on the moving stack afterwards.
  const TUnitLocationFull pickUp = stack->PickUpPoint;
  const TUnitLocationFull newLocation = stack->NewLocation;
  Pop(session, false);
  TMovingStack* moving = Moving(session);
  SetDigressionInProgress(session, false);
  if (moving != nullptr) {
    moving->DroppedOff = false;
    moving->PickUpPoint = pickUp;
    moving->NewLocation = newLocation;
    // The pick-up point is set before SetStackValues, as in the other places here that take the
    // stack up again. Keep this order when adding another.
    moving->SetStackValues(false, false);
    moving->UnitsStillMoving = true;
    moving->SetStackMoving(false);
    // Only the computer that is deciding may move the stack on; elsewhere it is held but not
    // active.
    moving->SetMoving(session.Game()->LocalDeciding);
  }
  RecomputeSelectableUnits(session);
  session.Shell().ShowPhase(false);
  EnableDoneConditionally(session);
  if (InternetGame(session)) ResumeGameControl(session, true);
  SetIdleCheckOn(session);
}

// The owner goes on, drops some units off or stops, as it answered.
void AfterAnswer(Session& session, bool KeepMoving, bool DropSome) {
  if (KeepMoving) {
    ContinueNavalMoveAfterInterception(session);
  } else if (DropSome) {
    SetDigressionInProgress(session, false);
    session.control.ResumedAfterInterception = true;
    if (TMovingStack* stack = Current(session)) {
      // Clears each unit's undo data before the drop-off is asked for, as is also done before a
      // stop or a fight.
      for (std::int32_t i = 0; i < stack->Count(); ++i) {
        if (TUnit* U = stack->GetItem(i)) U->UndoClear();
      }
    }
    // The drop-off window and the record's effect both add to this stack, so units left from an
    // earlier drop-off would be sent along with the new ones.
    UnitStacks(session).DropOffStack.Clear();
    Ask(session, iqDropOff);
  } else {
    Ask(session, iqStop);
  }
}

// The question after an interception that nobody won.
void AskContinueMovingAfterInterception(Session& session) {
  TMovingStack* stack = Current(session);
  if (stack == nullptr) return;
  // A task force that started at sea is not asked: it goes straight on.
  if (stack->StartedAtSea) {
    ContinueNavalMoveAfterInterception(session);
    return;
  }
  // Going on takes both movement and range. With 2 movement left but range 0, the owner is not
  // offered the choice and only picks the box to stop in.
  if (stack->NavalSeaAreaMovement() > 0 && stack->NavalSeaAreaRange() > 0) {
    if (InternetGame(session)) ResumeGameControl(session, true);
    Ask(session, iqContinue);
    return;
  }
  Ask(session, iqStop);
}

// The units not dropped off form the moving stack again, from where the
// task force stands; each dropped unit moves on its own (record 578).
void DropOff(Session& session) {
  TUnitStacks& stacks = UnitStacks(session);
  TMovingStack* stack = Current(session);
  if (stack == nullptr) return;
  // The place, the owner and the units going on are all worked out before the pop, while the task
  // force is still the current entry of the table.
  const TUnitLocationFull at = WhereTaskForceStands(*stack);
  const bool owner = OwnerComputer(session, *stack);
  std::vector<TUnit*> going;
  for (std::int32_t i = 0; i < stack->Count(); ++i) {
    TUnit* U = stack->GetItem(i);
    if (U != nullptr && !stacks.DropOffStack.UnitInStack(U)) going.push_back(U);
  }
  // The dropped units stay where they stand until their own move takes
  // them: picked up here they would leave the stacks of their hex and sea
  // area on the owner's computer only, and come back in another order.
  for (std::int32_t i = 0; i < stacks.DropOffStack.Count(); ++i) {
    if (const TUnit* U = stacks.DropOffStack.GetItem(i)) stack->DeleteUnit(U);
  }
  Pop(session, false);
  TMovingStack* moving = Moving(session);
  // The pop may have filled the moving stack. It is emptied here so that the drop-off move is made
  // first and only the units in going are added afterwards.
  if (moving != nullptr) moving->Clear();
  if (InternetGame(session)) ResumeGameControl(session, true);
  // Only the owner's computer makes the move record and takes up the rest of the stack. The others
  // drop their copy of the choice and return to the phase.
  if (!owner || moving == nullptr) {
    stacks.DropOffStack.Clear();
    ResumeAfterNavalInterception(session, false);
    return;
  }
  if (stacks.DropOffStack.Count() > 0) {
    TRL_TNM tried;
    tried.Player = static_cast<std::uint8_t>(LocalPlayerNumber(session));
    tried.FromUnitPlace = tried.ToUnitPlace = static_cast<std::uint8_t>(TUnitPlacement::upOnMap);
    tried.FromColumn = tried.ToColumn = at.Column;
    tried.FromRow = tried.ToRow = at.Row;
    // At sea they stop in the box their owner chose with them.
    TGameControl& c = session.control;
    if (at.AtSea && c.DropOffBoxColumn >= 0) {
      tried.ToColumn = c.DropOffBoxColumn;
      tried.ToRow = c.DropOffBoxRow;
    }
    // The chosen box serves one drop-off; -1 marks it as used, so a later drop-off without a
    // choice keeps the units where they stand.
    c.DropOffBoxColumn = c.DropOffBoxRow = -1;
    std::int32_t ships = 0;
    std::int32_t convoyPoints = 0;
    bool convoys = false;
    for (std::int32_t i = stacks.DropOffStack.Count() - 1; i >= 0; --i) {
      TUnit* U = stacks.DropOffStack.GetItem(i);
      if (U == nullptr) continue;
      tried.Units.push_back({static_cast<std::uint16_t>(U->ID), U->MPUsed(), U->RangeUsed()});
      // The ships keep what they used coming here: the move sets every
      // ship's movement and range used to the record's.
      if (U->IsNavalUnit() && !U->AboardTransport()) {
        tried.MaxMP = std::max(tried.MaxMP, U->MPUsed());
        tried.MaxRange = std::max(tried.MaxRange, U->RangeUsed());
      }
      // Convoys are tested before other naval units so that they count by their points and not as
      // ships as well.
      if (U->UnitType() == TUnitType::utConvoy) {
        convoys = true;
        convoyPoints += static_cast<const TNavalUnit*>(U)->Convoy();
      } else if (U->IsNavalUnit()) {
        ++ships;
      }
    }
    tried.SM = convoys ? 1 : 0;
    // Convoy points count half, rounded up, on top of one for each ship: 2 ships and 3 convoy
    // points give 2 + (3 + 1) / 2 = 4. The cap at 255 keeps the sum from wrapping in the record's
    // byte.
    tried.NavalMoves = static_cast<std::uint8_t>(std::min(255, ships + (convoyPoints + 1) / 2));
    tried.UnitCount = static_cast<std::uint8_t>(tried.Units.size());
    MakeGRLRecord(session, tried, TGRLTransaction::New, true);
  }
  // Emptied only now, since the record above was built from it.
  stacks.DropOffStack.Clear();
  moving->SetUpdating(true);
  session.Views().PlaySoundEffect("StackClick", false);
  for (TUnit* U : going) {
    // A unit destroyed since the list was made is left out of the stack that goes on.
    if (U->Destroyed()) continue;
    U->SetSelectable(true);
    moving->Add(U);
  }
  moving->StartedAtSea = false;
  moving->PickUpPoint = at;
  moving->SetUpdating(false);
  moving->SetStackValues(false, false);
  moving->UnitsStillMoving = true;
  moving->SetStackMoving(true);
  // Outside an internet game the stack is active at once; in one, only where the local player is
  // deciding.
  moving->SetMoving(!InternetGame(session) || session.Game()->LocalDeciding);
  if (InternetGame(session)) ResumeGameControl(session, true);
  ResumeAfterNavalInterception(session, false);
}

}  // namespace

bool MovingStackTableNotEmpty(Session& session) {
  const TMovingStackTable* table = Table(session);
  return table != nullptr && table->Count() > 0;
}

TSides MovingStackSide(Session& session) {
  const TKROVGame* game = session.Game();
  if (game == nullptr) return TSides::sdNone;
  // While a naval combat phase is still in sub-phase 0 and no digression runs, no side is
  // reported, even if a task force stands on the table.
  const bool choosing =
      (game->Phase() == TPhase::pNavalCombatA || game->Phase() == TPhase::pNavalCombatD) &&
      game->NCSubPhase() == 0 && !game->DigressionInProgress;
  if (choosing || !HasTaskForce(session)) return TSides::sdNone;
  return Current(session)->Side();
}

// Having no side passes through unchanged, so OppositeSide is never asked for the opposite of
// sdNone.
TSides MovingStackOpponentSide(Session& session) {
  const TSides side = MovingStackSide(session);
  return side == TSides::sdNone ? side : OppositeSide(side);
}

// True only once the interception has a current naval combat. The digression alone, with the
// search or a question still open, is not enough while the combat number is -1.
bool NavalInterceptionInProgress(const Session& session) {
  const TKROVGame* game = session.Game();
  return DigressionKindIs(session, digNavalInterception) && game->CurrNavalCombatID != -1;
}

// --- 564 ---------------------------------------------------------------------------------

void RecordNavalInterception(Session& session, const TRL_TNM& Tried) {
  // A move without units, or whose first unit or major power cannot be found, is not recorded at
  // all, so no interception starts from it.
  if (Tried.Units.empty() || !session.gameUnits) return;
  // The first unit stands for the whole move: its major power becomes the owner, and its two bytes
  // fill the record's MPUsed and RangeUsed. The values for each unit travel in Units, and those
  // are the ones ApplyNvIc puts back.
  const TUnit* first = session.gameUnits->GetItem(Tried.Units.front().UNum);
  const TMajorCountry* owner = first != nullptr ? UnitMajorCountry(*first) : nullptr;
  if (owner == nullptr) return;
  // The side is part of the lookup because the same hex is resolved to a sea area and section for
  // one side.
  const TUnitLocationFull to = MapLocationFullForSideXY(owner->Side(), Tried.ToColumn, Tried.ToRow);
  TRL_NvIc record;
  record.MajPow = static_cast<std::uint8_t>(owner->Value);
  record.SA = to.SeaAreaID;
  record.Section = static_cast<std::uint8_t>(to.Section);
  record.StartedAtSea = Tried.StartedAtSea;
  record.MPUsed = Tried.Units.front().Byte1;
  record.RangeUsed = Tried.Units.front().Byte2;
  record.Units = Tried.Units;
  record.Count = static_cast<std::uint8_t>(record.Units.size());
  MakeGRLRecord(session, record, TGRLTransaction::New, true);
}

// Builds the task force from the record as a new entry on the moving stack table, filling in every
// flag afresh, and then starts the digression. A bad power, an unknown sea area or a missing table
// refuses the record before anything is changed.
void ApplyNvIc(Session& session, const TRL_NvIc& record) {
  TKROVGame* game = session.Game();
  TMovingStackTable* table = Table(session);
  TMajorCountry* owner = record.MajPow < kMajorCountryCount && session.countries
                             ? session.countries->Major(static_cast<TMajorCountries>(record.MajPow))
                             : nullptr;
  if (game == nullptr || table == nullptr || owner == nullptr || !session.seaAreas ||
      SeaAreaOf(session, record.SA) == nullptr) {
    session.Trace().Line("[ApplyNavalInterception]: refused: no such task force");
    return;
  }
  if (TMovingStack* moving = Moving(session)) moving->Clear();
  // The return point and the occasion have to agree, as ApplyNIDo goes by both. With no digression
  // running the interception returns to the move phase, during a combat abort to the abort, and
  // during any other digression to the overrun.
  TDigressionReturns back = drNavalMovePhase;
  TNavalMovementOccasions occasion = TNavalMovementOccasions::NMOCurrentPhase;
  if (game->DigressionInProgress) {
    if (game->CurrentDigression == static_cast<std::uint8_t>(digNavalCombatAbort)) {
      back = drNavalCombatAbort;
      occasion = TNavalMovementOccasions::NMONavalCombatAbort;
    } else {
      back = drOverrun;
      occasion = TNavalMovementOccasions::NMOOverrun;
    }
  }
  TMovingStack& stack =
      table->AddMovingStack(occasion, game->DeciderMPGroup(), game->LocalMajorPower());
  stack.StartedAtSea = record.StartedAtSea;
  stack.MovingCountry = owner;
  stack.NewLocation = session.seaAreas->SeaAreaLocation(record.SA, record.Section, owner->Side());
  stack.Column = stack.NewLocation.Column;
  stack.Row = stack.NewLocation.Row;
  // The task force is picked up where it arrives, so a continued move starts from this box and not
  // from where the ships set out.
  stack.PickUpPoint = stack.NewLocation;
  // Assumed true until the loop meets a unit that is not a convoy.
  stack.IsConvoyOnly = true;
  session.Views().UnitsChanging(true);
  for (const TGRLUnitItem& item : record.Units) {
    TUnit* U = session.gameUnits ? session.gameUnits->GetItem(item.UNum) : nullptr;
    if (U == nullptr) continue;
    if (U->UnitType() != TUnitType::utConvoy) stack.IsConvoyOnly = false;
    // Units aboard a transport keep their own movement and range; only ships moving by themselves
    // take the recorded values.
    if (U->IsNavalUnit() && !U->AboardTransport()) {
      U->SetMPUsed(item.Byte1);
      U->SetRangeUsed(item.Byte2);
    }
    stack.Add(U);
  }
  // Taken after the loop because both limits depend on the units in the stack and on the movement
  // and range just set.
  stack.MaxNavalMovement = stack.NavalSeaAreaMovement();
  stack.MaxNavalRange = stack.NavalSeaAreaRange();
  stack.FixTransportedUnits(false);
  stack.NavalMoveLocation = stack.NewLocation.Hex;
  stack.DroppedOff = false;
  stack.LoadedInPort = false;
  stack.LoadedOnArrivalInSeaArea = false;
  stack.UnitsStillMoving = false;
  stack.UnitsNotMoved = false;
  stack.NoValidAirRTBHex = false;
  stack.MultipleMove = false;
  stack.LastMultipleMove = false;
  stack.InterceptAsked = false;
  session.Views().UnitsChanging(false);
  // This runs on each computer that gets the record, so the start is left to the master to happen
  // once; the others only take up game control again.
  if (IsMasterComputer(session)) {
    StartDigression(session, digNavalInterception, back);
  } else {
    ResumeGameControl(session, true);
  }
}

// --- The start and the decision ----------------------------------------------------------

void StartNavalInterceptionDigression(Session& session, TDigressionReturns Return) {
  TKROVGame& game = *session.Game();
  TMovingStack* stack = Current(session);
  // Kept in the game state until ApplyNIDo reads it to choose where play resumes.
  game.DigNIReturn = static_cast<std::uint8_t>(Return);
  // The deciders come back alike on every computer: the task force's
  // power, which is the power that moved it, rather than each computer's
  // own local major power.
  game.DigNISavedMP = stack != nullptr && stack->MovingCountry != nullptr ? stack->MovingCountry
                                                                          : game.FLocalMajorPower;
  // Saved before SetDeciderGroup below replaces the deciding powers with those that may search.
  game.DigNISavedMPG = game.DeciderMPGroup();
  SetDigressionInProgress(session, true);
  game.CurrentDigression = static_cast<std::uint8_t>(digNavalInterception);
  game.FNCSubPhase = 0;
  session.Shell().ShowPhase(false);
  TGameControl& c = session.control;
  // Results of an earlier interception are wiped, so that an end without any search reports
  // nothing attempted, found or stopped.
  c.NIAttempted = c.NIIntercepted = c.NIStopped = false;
  c.InterceptionQuestion = 0;
  game.DigNIMajorPowersToDecide = 0;
  game.DigNIMajorPowersSkipped = 0;
  const TUnitStack* sea = stack != nullptr && stack->Count() > 0 && session.unitStacks
                              ? session.unitStacks->SeaAreaStack(stack->NewLocation.SeaAreaID)
                              : nullptr;
  if (stack != nullptr) stack->InterceptAsked = true;
  if (sea != nullptr) {
    // IsNavalCombatOpponentOfRef takes only the unit under test and measures it against this
    // reference, so the task force's first unit must be set before the loop.
    UnitFilterInputs(session).FilterUnit = stack->GetItem(0);
    for (int mc = 0; mc < kMajorCountryCount; ++mc) {
      const TMajorCountry* power = session.countries->Major(static_cast<TMajorCountries>(mc));
      if (power == nullptr || !power->LegalCountry()) continue;
      if (sea->HasUnit([power](const TUnit& U) {
            return UnitMajorCountry(U) == power && ufilter::IsNavalCombatOpponentOfRef(U);
          })) {
        // Each power with at least one opposing unit in the sea area adds its own member to the
        // set; legal powers without one are never asked.
        game.DigNIMajorPowersToDecide |= MajorSetOf(power->Value);
      }
    }
  }
  EnableDone(session, false);
  game.ForceDeciderMP = true;
  SetDeciderGroup(session, game.DigNIMajorPowersToDecide);
  RecomputeSelectableUnits(session);
  if (InternetGame(session)) {
    ResumeGameControl(session, true);
    // From here a waiting move stays held until the interception is marked as resolved.
    c.InterceptionResolved = false;
  }
  if (const TSeaArea* area =
          stack != nullptr ? SeaAreaOf(session, stack->NewLocation.SeaAreaID) : nullptr) {
    session.Views().CenterOnHex(area->CenterHex().x, area->CenterTextHex().y);
  }
  if (game.DigNIMajorPowersToDecide == 0) {
    // Nobody can search: the interception is over at once, reported by the
    // master, rather than waiting for a Done nobody can press.
    SendNavalInterceptionDone(session, IsMasterComputer(session));
    return;
  }
  if (game.LocalDeciding) OpenNavalInterceptionDialog(session);
}

// Takes a power that has finished out of the deciding sets and finds who decides next. The shared
// sets are changed on each computer that runs this; the rest concerns only a computer that decides
// for that power.
void NavalInterceptionDecisionDone(Session& session, TMajorCountries MajPow) {
  TKROVGame& game = *session.Game();
  // A declined interception leaves no single combat behind, on every
  // computer alike.
  if (TNavalCombatHexList& list = NavalCombats(session); list.Count() == 1) list.Clear();
  const TMajorCountrySet done = MajorSetOf(MajPow);
  game.DigNIMajorPowersToDecide &= static_cast<TMajorCountrySet>(~done);
  game.SetDeciderMPGroup(game.DeciderMPGroup() & static_cast<TMajorCountrySet>(~done));
  if (!InMajorSet(game.FLocalDeciderMPGroup, MajPow)) return;
  // A power that was only skipped stays in the local set, because it still gets its turn later.
  if (!InMajorSet(game.DigNIMajorPowersSkipped, MajPow)) {
    game.FLocalDeciderMPGroup &= static_cast<TMajorCountrySet>(~done);
  }
  // Everybody has declined. Only the computer that held the last power gets this far, so it sends
  // the end itself without asking whether it is the master.
  if (game.DeciderMPGroup() == 0 && game.DigNIMajorPowersSkipped == 0) {
    TGameControl& c = session.control;
    c.NIAttempted = c.NIIntercepted = c.NIStopped = false;
    SendNavalInterceptionDone(session, true);
    return;
  }
  // When only skipped powers are left here, they get their turn now. With powers 1 and 2 as bits,
  // power 1 skipped and power 2 finished: the local set goes from 3 to 1, and 1 without the
  // skipped 1 is 0, so power 1 returns to the deciders and the skipped set is emptied.
  if (game.FLocalDeciderMPGroup != 0 &&
      (game.FLocalDeciderMPGroup & static_cast<TMajorCountrySet>(~game.DigNIMajorPowersSkipped)) ==
          0) {
    game.FLocalDeciderMPGroup = game.DigNIMajorPowersSkipped;
    game.SetDeciderMPGroup(game.DeciderMPGroup() | game.DigNIMajorPowersSkipped);
    game.DigNIMajorPowersSkipped = 0;
  } else if (game.FLocalDeciderMPGroup == 0) {
    // With no local decider left, one shared computer takes over the powers still deciding, while
    // in the other modes this computer stops deciding and waits.
    if (session.GRL().GameMode == kInterceptionHotSeat) {
      game.FLocalDeciderMPGroup = game.DeciderMPGroup();
    } else {
      game.LocalDeciding = false;
      SetIdleCheckOn(session);
      return;
    }
  }
  const TMajorCountrySet next =
      game.DigNIMajorPowersToDecide & static_cast<TMajorCountrySet>(~game.DigNIMajorPowersSkipped);
  // The local power changes before the dialog opens, so that the dialog belongs to the next power
  // to decide.
  if (TMajorCountry* power = FirstMajorCountryIn(session, next))
    ChangeLocalMajorPower(session, power);
  OpenNavalInterceptionDialog(session);
}

// Declining, having no task force or sea area, and choosing no initiator all end the power's turn
// through MajorPowerDone without a roll. Otherwise the initiator is marked, the die is rolled here
// once, and the outcome travels in the record for ApplyNIAt to use as it stands.
void DecideNavalInterception(Session& session, bool Intercept, bool CommitSubs) {
  TMovingStack* stack = Current(session);
  if (!Intercept || stack == nullptr || stack->Count() == 0) {
    MajorPowerDone(session);
    return;
  }
  const TSides side = MovingStackOpponentSide(session);
  const std::int32_t SA = stack->NewLocation.SeaAreaID;
  TSeaArea* area = SeaAreaOf(session, SA);
  if (area == nullptr || side == TSides::sdNone) {
    MajorPowerDone(session);
    return;
  }
  // The standing interception unit of the side, else the player's choice;
  // record 8 marks it on every computer before the search.
  const TUnit* initiator = ChooseNavalCombatInitiator(session, *area, true);
  if (initiator == nullptr) {
    MajorPowerDone(session);
    return;
  }
  const auto unit = static_cast<std::uint16_t>(initiator->ID);
  {
    TRL_UInt marked;
    marked.NCNum = 0;
    marked.UNum = unit;
    marked.Value = true;
    MakeGRLRecord(session, marked, TGRLTransaction::New, true);
  }
  // Off while the die is rolled and the search recorded.
  SetIdleCheckOff(session);
  const std::int32_t modifier = area->SASearchRollModifier(side, stack, false);
  const std::int32_t roll = RollD10(
      session, "Interception Search in " + area->Name() + " (" + std::string(SideName(side)) + ")");
  const std::int32_t search = area->SearchNumber(side, CommitSubs);
  TRL_NIAt record;
  record.CNum = LocalPower(session);
  record.UNum = unit;
  record.Bool1 = true;
  record.CommitSubs = CommitSubs;
  record.SeaArea = SA;
  record.SearchNumber = search;
  record.DieMod = modifier;
  record.Roll = static_cast<std::uint8_t>(roll);
  // The modifier is added to the roll, so a positive one makes the search harder. With search
  // number 5 and modifier 1, a roll of 4 gives 5 and succeeds, while a roll of 5 gives 6 and
  // fails.
  record.Succeeded = search >= roll + modifier;
  MakeGRLRecord(session, record, TGRLTransaction::New, true);
}

// Each caller loses its selectable units, but only one may send the record. Callers reached on all
// computers pass whether they are the master; those reached on a single computer pass true.
void SendNavalInterceptionDone(Session& session, bool Send) {
  ClearSelectableUnits(session);
  if (!Send) return;
  const TGameControl& c = session.control;
  TRL_NIDo record;
  record.By = LocalPower(session);
  record.NIAttempted = c.NIAttempted;
  record.NIIntercepted = c.NIIntercepted;
  record.NIStopped = c.NIStopped;
  // Switched on because this can be called from within another record's effect, and the end still
  // has to go out.
  session.GRL().SendGRLOn = true;
  MakeGRLRecord(session, record, TGRLTransaction::New, true);
}

// --- 174, 175, 176 -----------------------------------------------------------------------

void ApplyNIAt(Session& session, const TRL_NIAt& record) {
  TKROVGame* game = session.Game();
  TMovingStack* stack = Current(session);
  // Besides a running interception and a known moving country, the roll must be that of a
  // ten-sided die, 1 to 10; otherwise nothing is changed.
  if (game == nullptr || !DigressionKindIs(session, digNavalInterception) || stack == nullptr ||
      stack->MovingCountry == nullptr || record.Roll < 1 || record.Roll > 10) {
    session.Trace().Line(
        "[ExecuteNavalInterceptionAttempt]: refused: no interception to search for");
    return;
  }
  CloseInterceptionDialog(session);
  TGameControl& c = session.control;
  c.NIAttempted = true;
  c.NIIntercepted = record.Succeeded;
  const std::string text = "Interception of " + stack->MovingCountry->Name() + "'s units in " +
                           SeaAreaName(session, record.SeaArea) + " " +
                           (record.Succeeded ? "succeeded" : "failed") +
                           ".  Search # = " + std::to_string(record.SearchNumber) +
                           ".  Die mod = " + std::to_string(record.DieMod) +
                           ".  Die roll = " + std::to_string(record.Roll) + ".";
  // A failed search ends the interception at once. The flags then say attempted but not
  // intercepted, which ApplyNIDo takes as leave for the task force to go on.
  if (!record.Succeeded) {
    c.NIStopped = false;
    ShowInformativeMessage(session, "interception.failed", text);
    if (InternetGame(session)) ResumeGameControl(session, true);
    SendNavalInterceptionDone(session, IsMasterComputer(session));
    return;
  }
  // The decision passes from the searching side to the task force's power before the question is
  // posted, since outside online play the owner is recognised by being the decider.
  game->ForceDeciderMP = true;
  SetDeciderMajorPower(session, stack->MovingCountry);
  ShowInformativeMessage(session, "interception.succeeded", text);
  // Kept for the owner's fight-through record, which carries the same roll and submarine choice on
  // into the naval combat.
  c.InterceptionRoll = record.Roll;
  c.InterceptionCommitSubs = record.CommitSubs;
  if (InternetGame(session)) ResumeGameControl(session, true);
  Ask(session, iqFightThrough);
}

// Ends the digression and pops the task force on each computer, but only the owner's makes the
// move into the chosen box. The others empty their moving stack and show a message.
void ApplyNISt(Session& session, const TRL_NISt& record) {
  TMovingStack* stack = Current(session);
  if (session.Game() == nullptr || stack == nullptr) {
    session.Trace().Line("[ExecuteNavalInterceptionStop]: refused: no task force");
    return;
  }
  // Owner and place are taken from the task force before the pop removes it.
  const bool owner = OwnerComputer(session, *stack);
  const TUnitLocationFull at = WhereTaskForceStands(*stack);
  SetDigressionInProgress(session, false);
  session.Shell().ShowPhase(false);
  session.control.InterceptionQuestion = 0;
  Pop(session, false);
  TMovingStack* moving = Moving(session);
  const TUnitLocationFull stop = MapLocationFullForSideXY(
      moving != nullptr ? moving->Side() : TSides::sdNone, record.Hex.x, record.Hex.y);
  if (!owner || moving == nullptr) {
    if (moving != nullptr) moving->Clear();
    session.Messages().Show(
        platform::MessageKind::Simple, "interception.stopping",
        "The moving naval units in " + SeaAreaName(session, stop.SeaAreaID) + " are stopping.");
    return;
  }
  moving->StartedAtSea = false;
  // Taken up where the task force stands: a stop in its own box puts it
  // back there, as the other computers hold it.
  moving->PickUpPoint = at;
  moving->SetStackValues(false, false);
  moving->DroppedOff = false;
  moving->NewLocation = stop;
  for (std::int32_t i = 0; i < moving->Count(); ++i) {
    if (TUnit* U = moving->GetItem(i)) U->UndoClear();
  }
  TMoveRequest request;
  request.Column = record.Hex.x;
  request.Row = record.Hex.y;
  // The task force is only put in its box; this move is not to be made as a further naval move.
  request.NoNavalMove = true;
  MoveStackTo(session, *moving, request);
  moving->SetStackMoving(false);
  moving->SetMoving(false);
  // Bool1 is false when the stop answers the search itself, so the interception still has to be
  // ended. It is true for a stop asked for after ApplyNIDo has run, where a second end record
  // would be wrong.
  if (!record.Bool1) SendNavalInterceptionDone(session, true);
}

void ApplyNIFi(Session& session, const TRL_NIFi& record) {
  TKROVGame* game = session.Game();
  TMovingStack* stack = Current(session);
  if (game == nullptr || stack == nullptr) {
    session.Trace().Line("[ExecuteNavalInterceptionFightThrough]: refused: no task force");
    return;
  }
  session.control.InterceptionQuestion = 0;
  // Resolved for the task force's side before the move, and used afterwards for the movement cost
  // and the combat.
  const TUnitLocationFull fight =
      MapLocationFullForSideXY(stack->Side(), record.Hex.x, record.Hex.y);
  if (!OwnerComputer(session, *stack)) {
    session.Messages().Show(platform::MessageKind::Simple, "interception.fighting_through",
                            "The moving naval units in " + SeaAreaName(session, fight.SeaAreaID) +
                                " are fighting through.");
  }
  // The ships that pay for the box are listed before the move, leaving out those aboard a
  // transport.
  std::vector<TUnit*> ships;
  for (std::int32_t i = 0; i < stack->Count(); ++i) {
    TUnit* U = stack->GetItem(i);
    if (U == nullptr) continue;
    U->UndoClear();
    if (U->IsNavalUnit() && !U->AboardTransport()) ships.push_back(U);
  }
  TGameControl& c = session.control;
  // Set only around the move, so that the task force is kept together for the combat that follows.
  c.KeepMovingStack = true;
  stack->DroppedOff = false;
  {
    // Each computer makes this move itself from the same record, so the move must not send records
    // of its own. The scope ends before the combat step starts.
    const TSendGRLScope quiet(session, false);
    TMoveRequest request;
    request.Column = record.Hex.x;
    request.Row = record.Hex.y;
    request.NoNavalMove = true;
    MoveStackTo(session, *stack, request);
  }
  stack->SetStackMoving(false);
  stack->SetMoving(false);
  c.KeepMovingStack = false;
  // The box fought in costs its number in movement points to every ship not
  // aboard a transport; the move to the box sets the movement used its
  // own way, so the cost is added once the task force is there. A ship
  // that has used all it has keeps that: the count does not wrap.
  if (fight.Section > 0) {
    // A ship with 2 movement points used after the move that fights in box 3 ends with 5, or with
    // the field's maximum if that is lower. Box 0 costs nothing.
    for (TUnit* U : ships) {
      U->SetMPUsed(static_cast<std::uint8_t>(
          std::min<std::uint32_t>(U->MPUsed() + fight.Section, TUnit::kMPUsed.Max())));
    }
  }
  // The naval combat follows; when no combat is left the step reports the
  // interception as over, the task force found and not stopped.
  c.NIStopped = false;
  FightThroughNavalCombat(session, fight.SeaAreaID, record.Roll, record.CommitSubs);
}

// --- 68 -----------------------------------------------------------------------------------

void ApplyNIDo(Session& session, const TRL_NIDo& record) {
  TKROVGame* game = session.Game();
  // Only the kind is tested, not whether a digression is in progress: ApplyNISt switches that off
  // before it sends this record, and a stopped interception would otherwise be refused its end.
  if (game == nullptr ||
      game->CurrentDigression != static_cast<std::uint8_t>(digNavalInterception)) {
    session.Trace().Line("[EndNavalInterceptionDigression]: refused: no interception in progress");
    return;
  }
  CloseInterceptionDialog(session);
  TGameControl& c = session.control;
  c.NIAttempted = record.NIAttempted;
  c.NIIntercepted = record.NIIntercepted;
  c.NIStopped = record.NIStopped;
  c.InterceptionQuestion = 0;
  c.ResumedAfterInterception = false;
  UndoClearAll(session);
  TMovingStack* stack = Current(session);
  // The entry can still be on the table with no units left, for instance after a lost combat, so
  // the count decides and not the pointer alone.
  const bool taskForce = stack != nullptr && stack->Count() > 0;
  game->SkippedMajorPowers = 0;
  // The deciders from before the interception come back first, whichever way play returns below.
  game->NeedToDecideMajorPowers = game->DigNISavedMPG;
  game->ForceDeciderMP = true;
  SetDeciderGroup(session, game->DigNISavedMPG, game->DigNISavedMP);
  const auto back = static_cast<TDigressionReturns>(game->DigNIReturn);
  // Back into the overrun: its digression is taken up again. If the task force is gone, the units
  // still waiting to rebase decide whether the overrun goes on or ends.
  if (back == drOverrun) {
    SetDigressionInProgress(session, true);
    game->CurrentDigression = static_cast<std::uint8_t>(digOverrun);
    session.Shell().ShowPhase(false);
    if (!taskForce) {
      Pop(session, true);
      if (TMovingStack* moving = Moving(session)) moving->Clear();
      TUnitStack& rebase = UnitStacks(session).RebaseStack;
      // Counts down because deleting an entry shifts the later ones.
      for (std::int32_t i = rebase.Count() - 1; i >= 0; --i) {
        const TUnit* U = rebase.GetItem(i);
        if (U == nullptr || !U->OnMap) rebase.DeleteAmt(i, 1);
      }
      // Units that have used no movement still have to rebase, and their powers must decide. Empty
      // entries were deleted by the loop above, so U needs no test here.
      TMajorCountrySet unmoved = 0;
      for (std::int32_t i = 0; i < rebase.Count(); ++i) {
        const TUnit* U = rebase.GetItem(i);
        const TMajorCountry* owner = U->MPUsed() == 0 ? UnitMajorCountry(*U) : nullptr;
        if (owner != nullptr) unmoved |= MajorSetOf(owner->Value);
      }
      c.InterceptionResolved = true;
      if (unmoved == 0) {
        EndOverrunDigression(session);
        return;
      }
      game->DigOverrunMajorPowersToDecide = unmoved;
      game->DigOverrunMajorPowersSkipped = 0;
      EnableDone(session, false);
      game->ForceDeciderMP = true;
      session.GRL().ProcessingGRLsOK = true;
      SetDeciderGroup(session, unmoved);
      RecomputeSelectableUnits(session);
      session.Shell().ShowPhase(false);
      return;
    }
    // Copied before the pop, to become the pick-up point of the stack that goes on.
    const TUnitLocationFull saved = stack->NewLocation;
    Pop(session, false);
    TMovingStack* moving = Moving(session);
    if (moving != nullptr && moving->Count() > 0) {
      const TMajorCountry* first = UnitMajorCountry(*moving->GetItem(0));
      // In an internet game only the computer to which the first unit's power is local keeps the
      // stack; the others clear theirs.
      if (InternetGame(session) && (first == nullptr || !first->Local())) {
        moving->Clear();
      } else {
        moving->DroppedOff = false;
        moving->StartedAtSea = true;
        moving->PickUpPoint = saved;
        moving->SetStackValues(false, false);
        moving->UnitsStillMoving = true;
        session.Views().CenterOnHex(moving->NavalMoveLocation.x, moving->NavalMoveLocation.y);
        moving->SetMoving(true);
      }
    }
    c.InterceptionResolved = true;
    return;
  }
  if (back == drNavalCombatAbort) {
    // The table's last entry tells which kind of movement was interrupted, and it has to be read
    // before the pop. An empty table counts as the current phase, which leaves no digression
    // running.
    const TMovingStackTable* table = Table(session);
    const TNavalMovementOccasions occasion = table != nullptr && table->Count() > 0
                                                 ? table->NavalMovementOccasion(table->Count() - 1)
                                                 : TNavalMovementOccasions::NMOCurrentPhase;
    if (occasion == TNavalMovementOccasions::NMOCurrentPhase) {
      SetDigressionInProgress(session, false);
      game->DigNIReturn = static_cast<std::uint8_t>(drNavalMovePhase);
    } else if (occasion == TNavalMovementOccasions::NMOOverrun) {
      SetDigressionInProgress(session, true);
      game->CurrentDigression = static_cast<std::uint8_t>(digOverrun);
      game->DigNIReturn = static_cast<std::uint8_t>(drOverrun);
    } else {
      SetDigressionInProgress(session, true);
      game->CurrentDigression = static_cast<std::uint8_t>(digNavalCombatAbort);
    }
    const TUnitLocationFull saved = taskForce ? stack->NewLocation : TUnitLocationFull{};
    Pop(session, true);
    TMovingStack* moving = Moving(session);
    if (moving != nullptr) {
      moving->SetMoving(game->LocalDeciding);
      if (taskForce && moving->Count() > 0) {
        moving->DroppedOff = false;
        moving->PickUpPoint = saved;
        moving->SetStackValues(false, false);
        moving->UnitsStillMoving = true;
      } else {
        // Nothing survived to go on, so the movement is marked as over rather than left waiting
        // for units.
        moving->UnitsStillMoving = false;
      }
    }
    c.InterceptionResolved = true;
    ResumeAfterNavalInterception(session, game->DigressionInProgress);
    return;
  }
  if (back != drNavalMovePhase) return;
  // The search found the task force. Stopped, it is popped and left where it is; having fought
  // through with units left, its owner is asked whether to go on; with none left, the moving stack
  // is simply emptied.
  if (record.NIAttempted && record.NIIntercepted) {
    if (record.NIStopped) {
      Pop(session, false);
    } else if (taskForce) {
      AskContinueMovingAfterInterception(session);
      return;
    } else {
      Pop(session, stack != nullptr);
      if (TMovingStack* moving = Moving(session)) moving->Clear();
    }
    if (TMovingStack* moving = Moving(session)) {
      moving->UnitsStillMoving = false;
      moving->SetMoving(false);
      // After a stop the owner's computer keeps the units in its moving stack, while the others
      // let go of them. After a loss everyone does.
      if (!record.NIStopped || !OwnerComputer(session, *moving)) moving->Clear();
    }
    ResumeAfterNavalInterception(session, false);
    return;
  }
  if (!taskForce) {
    Pop(session, stack != nullptr);
    ResumeAfterNavalInterception(session, false);
    return;
  }
  // From here the task force was not found. One that did not start at sea still asks its owner
  // whether to go on; one that did goes on by itself below.
  if (!stack->StartedAtSea) {
    AskContinueMovingAfterInterception(session);
    return;
  }
  // The area and the side are read before the pop, as the pick-up point is worked out from them
  // afterwards.
  const TSeaArea* area = SeaAreaOf(session, stack->NewLocation.SeaAreaID);
  const TSides side = stack->Side();
  Pop(session, false);
  TMovingStack* moving = Moving(session);
  SetDigressionInProgress(session, false);
  if (moving != nullptr) {
    moving->DroppedOff = false;
    if (area != nullptr) {
      // The move goes on from box 0 of the sea area, on the task force's own side, and not from
      // the box the task force arrived in. With an unknown area the pick-up point is left as it
      // is.
      const TSmallPoint zero = area->BoxZero(side);
      moving->PickUpPoint = MapLocationFullForSideXY(side, zero.x, zero.y);
    }
    moving->SetStackValues(false, false);
    moving->UnitsStillMoving = true;
    moving->SetMoving(game->LocalDeciding);
  }
  ResumeAfterNavalInterception(session, false);
}

// --- 591, 592 -----------------------------------------------------------------------------

void ApplyNDrp(Session& session, const TRL_NDrp& record) {
  TGameControl& c = session.control;
  // Read before it is cleared, since the two answer flags mean different things for each question.
  // After iqContinue, DropOffAnswer means the whole stack goes on and DropOffFlag that some drop
  // off. After iqDropOff, DropOffFlag means no unit was chosen and DropOffAnswer that some were.
  const auto question = static_cast<TInterceptionQuestion>(c.InterceptionQuestion);
  c.DropOffFlag = record.DropOffFlag;
  c.DropOffAnswer = record.DropOffAnswer;
  TUnitStacks& stacks = UnitStacks(session);
  for (const TGRLUnitItem& item : record.Units) {
    TUnit* U = session.gameUnits ? session.gameUnits->GetItem(item.UNum) : nullptr;
    if (U == nullptr) continue;
    if (U->IsNavalUnit() && !U->AboardTransport()) {
      U->SetMPUsed(item.Byte1);
      U->SetRangeUsed(item.Byte2);
    }
    stacks.DropOffStack.Add(U);
  }
  c.DropOffDone = true;
  c.InterceptionQuestion = 0;
  if (session.Game() == nullptr || !HasTaskForce(session)) return;
  if (question == iqContinue) {
    AfterAnswer(session, record.DropOffAnswer, record.DropOffFlag);
  } else if (question == iqDropOff) {
    // No unit was chosen after all, so the entire stack goes on as if the owner had said so at
    // first.
    if (record.DropOffFlag) {
      ContinueNavalMoveAfterInterception(session);
    } else if (record.DropOffAnswer) {
      DropOff(session);
    } else {
      Ask(session, iqStop);
    }
  }
}

// Only stores the answer and marks it as decided. The fight or the stop itself comes with the
// owner's next record.
void ApplyNCFS(Session& session, const TRL_NCFS& record) {
  session.control.FightThroughAnswer = record.FightThrough;
  session.control.NavalStopDecided = true;
}

// --- The owner's questions ----------------------------------------------------------------

void InterceptionControlStep(Session& session) {
  TGameControl& c = session.control;
  const auto question = static_cast<TInterceptionQuestion>(c.InterceptionQuestion);
  if (question == iqNone || session.Game() == nullptr) return;
  TMovingStack* stack = Current(session);
  // On the other computers the question stays set, and the effect of the owner's answer record
  // clears it there.
  if (stack == nullptr || stack->Count() == 0 || !OwnerComputer(session, *stack)) return;
  TKROVGame& game = *session.Game();
  // Cleared before a dialog opens, so that a control step run in the meantime does not ask the
  // same question again.
  c.InterceptionQuestion = 0;
  switch (question) {
    case iqFightThrough: {
      // The choice is offered only to a task force that did not start at sea, in an interception
      // that returns to the move phase. In all other cases it fights through without being asked.
      const bool forced = stack->StartedAtSea || DigressionKindIs(session, digOverrun) ||
                          DigressionKindIs(session, digNavalCombatAbort) ||
                          game.DigNIReturn != static_cast<std::uint8_t>(drNavalMovePhase);
      bool fight = true;
      if (!forced) {
        fight = session.Messages().AskYesNo(
            "interception.fight_through",
            "Fight through (" + SeaAreaName(session, stack->NewLocation.SeaAreaID) + ")?");
        if (InternetGame(session)) {
          TRL_NCFS answer;
          answer.FightThrough = fight;
          MakeGRLRecord(session, answer, TGRLTransaction::New, true);
        }
      }
      // Set on the owner's computer only; the other computers learn it from the end record.
      c.NIStopped = !fight;
      InterceptCopy(session, *stack);
      const TSmallPoint hex = ChooseBoxHex(session, *stack);
      session.GRL().SendGRLOn = true;
      if (fight) {
        TRL_NIFi record;
        record.CNum = LocalPower(session);
        record.Hex = hex;
        record.Roll = c.InterceptionRoll;
        record.CommitSubs = c.InterceptionCommitSubs;
        MakeGRLRecord(session, record, TGRLTransaction::New, true);
      } else {
        TRL_NISt record;
        record.CNum = LocalPower(session);
        record.Hex = hex;
        record.Bool1 = false;
        record.StartedAtSea = stack->StartedAtSea;
        MakeGRLRecord(session, record, TGRLTransaction::New, true);
      }
      return;
    }
    case iqContinue: {
      platform::Messages::ListRequest request;
      request.caption = "Continue Moving Decision";
      request.prompt = "Do you want to keep moving?";
      request.items = {"Yes, the entire stack.", "Yes, but drop some off.",
                       "No, stop in sea area."};
      const std::optional<int> answer =
          session.Messages().ChooseFromList("interception.continue_moving", request);
      // Put back because ApplyNDrp reads it to tell which question the record answers.
      c.InterceptionQuestion = static_cast<std::uint8_t>(iqContinue);
      TRL_NDrp record;
      // Closing the list without a choice leaves both flags false, which AfterAnswer takes as a
      // stop in the sea area.
      record.DropOffAnswer = answer == 0;
      record.DropOffFlag = answer == 1;
      c.DropOffDone = false;
      MakeGRLRecord(session, record, TGRLTransaction::New, true);
      return;
    }
    case iqDropOff: {
      // The drop-off window over the task force; a chosen unit takes what
      // it carries with it. The record carries them: its effect fills the
      // drop-off stack on every computer.
      TUnitStack& dropOff = UnitStacks(session).DropOffStack;
      std::uint8_t cancelled = 0;
      ChooseUnitsToDropOff(session, *stack, stack->NewLocation, cancelled);
      c.InterceptionQuestion = static_cast<std::uint8_t>(iqDropOff);
      TRL_NDrp record;
      for (std::int32_t i = 0; i < dropOff.Count(); ++i) {
        const TUnit* U = dropOff.GetItem(i);
        if (U == nullptr) continue;
        record.Units.push_back({static_cast<std::uint16_t>(U->ID), U->MPUsed(), U->RangeUsed()});
      }
      // Once the units are in the record the stack is emptied, or the record's effect would add
      // them to it a second time here.
      dropOff.Clear();
      record.UnitCount = static_cast<std::int32_t>(record.Units.size());
      record.DropOffFlag = record.Units.empty();
      record.DropOffAnswer = !record.Units.empty();
      // Dropped off at sea, they stop in a box of the sea area: the owner
      // picks it now, before the record, for the move its effect makes.
      c.DropOffBoxColumn = c.DropOffBoxRow = -1;
      // Only units dropped at sea need a box. On land or in port the -1 set above stays, and they
      // are dropped where they stand.
      if (!record.Units.empty() && stack->NewLocation.AtSea) {
        const TSmallPoint box = ChooseBoxHex(session, *stack);
        c.DropOffBoxColumn = box.x;
        c.DropOffBoxRow = box.y;
      }
      c.DropOffDone = false;
      MakeGRLRecord(session, record, TGRLTransaction::New, true);
      return;
    }
    case iqStop: {
      TMovingStack& copy = InterceptCopy(session, *stack);
      copy.StartedAtSea = false;
      copy.UnitsStillMoving = false;
      copy.SetStackMoving(false);
      copy.SetMoving(false);
      TRL_NISt record;
      record.CNum = LocalPower(session);
      record.Hex = ChooseBoxHex(session, *stack);
      // Tells ApplyNISt that the interception itself is already over, so it sends no end record.
      record.Bool1 = true;
      record.StartedAtSea = stack->StartedAtSea;
      if (InternetGame(session)) ResumeGameControl(session, true);
      session.GRL().SendGRLOn = true;
      MakeGRLRecord(session, record, TGRLTransaction::New, true);
      // With no end record to follow this kind of stop, the phase is taken up again here.
      ResumeAfterNavalInterception(session, false);
      return;
    }
    case iqNone:
      return;
  }
}

}  // namespace veltrana
