/*
 * Lets the player choose which units of a moving naval stack stop at a place while the rest go on.
 * ChooseUnitsToDropOff shows the form and then gathers the selected units with their cargo into
 * the session's DropOffStack. FormShow fills Units, ForceDrop and Selected in step, so one row
 * number serves all three and they must stay equally long. Clicks change Selected, CloseQuery can
 * refuse a split choice, and FormClose settles it by clearing the undo of the units that stop.
 */
#include "ui/drop_off_form.h"

#include <algorithm>

#include "game/session.h"
#include "units/move_results.h"
#include "units/moving_stack.h"
#include "units/unit_locations.h"
#include "platform/messages.h"
#include "ui/load_commands.h"
#include "game/questions.h"
#include "units/stack_grid.h"
#include "units/unit.h"
#include "units/unit_game_moment.h"
#include "units/unit_stacks.h"
#include "world/hex_node_lists.h"

namespace veltrana {

namespace {

// The unit and what it carries (one or two transport links, by its
// transport state).
void AddWithCargo(TUnitStack& To, TUnit& U) {
  // The membership tests keep a unit from being entered twice, for instance when its cargo was
  // already added on its own.
  if (!To.UnitInStack(&U)) To.Add(&U);
  const TTransType carrying = U.TransType();
  const int links = carrying == TTransType::trtyIng2 ? 2 : carrying == TTransType::trtyIng1 ? 1 : 0;
  // Links are numbered from 1, and an empty link is skipped. Only the unit's direct cargo is
  // added; what the cargo itself may carry isn't followed.
  for (int link = 1; link <= links; ++link) {
    TUnit* cargo = U.GetTransLink(link);
    if (cargo != nullptr && !To.UnitInStack(cargo)) To.Add(cargo);
  }
}

}  // namespace

TDropOffForm::TDropOffForm(Session& session, TMovingStack& Stack, const TUnitLocationFull& Place)
    : PortLocation(Place), session_(session), stack_(Stack) {}

void TDropOffForm::FormShow() {
  Units.clear();
  Selected.clear();
  ForceDrop.clear();
  const TUnitLocationFull L = MapLocationFullForSide(stack_.Side(), stack_.NavalMoveLocation);
  AllTogether = stack_.AllMustMoveTogether(L);
  stack_.SetStackValues(false, false);
  TNavalHexRecord there;
  std::int32_t index = -1;
  if (stack_.NavalHexList() != nullptr)
    stack_.NavalHexList()->Search(L.RefCol, L.RefRow, index, there);
  // The stack has no movement or range left beyond the place (landing after
  // a start at sea, or in an overrun, needs one more of each): all stop.
  const std::int32_t range = stack_.MaxNavalRange;
  const std::int32_t move = stack_.MaxNavalMovement;
  const bool landing =
      !L.AtSea && (stack_.StartedAtSea || DigressionIs(session_, TDigression::digOverrun));
  // With a range of 10 and AvoidRange 9, a landing is forced because 9 + 1 reaches 10, while a
  // stack that isn't landing may still go on. Range and movement are tested separately, and either
  // one is enough.
  const bool forced = (landing && (there.AvoidRange + 1 >= range || there.AvoidMP + 1 >= move)) ||
                      there.AvoidRange >= range || there.AvoidMP >= move;
  // A carried unit stops or goes on with its transport: the transports are
  // listed.
  for (std::int32_t i = 0; i < stack_.Count(); ++i) {
    TUnit* U = stack_.GetItem(i);
    // Rows are pushed to all three lists together, after this test, so skipped units leave no gap
    // between them.
    if (U == nullptr || U->AboardTransport()) continue;
    Units.push_back(U);
    ForceDrop.push_back(forced);
    Selected.push_back(forced);
  }
  CurrentRow = 0;
  UpdateLoadButton();
}

std::int32_t TDropOffForm::SelectedCount() const {
  // Forced rows are counted too, since FormShow selects them from the start.
  return static_cast<std::int32_t>(std::count(Selected.begin(), Selected.end(), true));
}

std::string TDropOffForm::CountText() const {
  return std::to_string(SelectedCount()) + " units being dropped off.";
}

bool TDropOffForm::CanDropOff(std::size_t Row) const {
  if (Row >= Units.size()) return false;
  const TUnitLocationFull L = MapLocationFullForSide(stack_.Side(), stack_.NavalMoveLocation);
  // At sea no move needs checking. Otherwise the unit and its cargo are tried alone in a scratch
  // stack, which leaves the real moving stack as it is.
  if (L.AtSea) return true;
  TMovingStack scratch(true);
  AddWithCargo(scratch, *Units[Row]);
  // The trial takes over the real stack's pick-up point before its values are set and the move is
  // tested.
  scratch.PickUpPoint = stack_.PickUpPoint;
  scratch.SetStackValues(false, false);
  bool disrupt = false;
  const bool can = scratch.CanMoveTo(PortLocation, disrupt, true, TMoveKeys{}) == TMoveResult::mvOK;
  scratch.Clear();
  return can;
}

void TDropOffForm::UnitClick(std::size_t Row, bool Select) {
  if (Row >= Units.size()) return;
  // The row becomes current even if its selection is refused, so the load button follows the
  // click.
  CurrentRow = Row;
  if (ForceDrop[Row]) {
    Selected[Row] = true;
  } else {
    // Deselecting skips the move test, as CanDropOff is asked only when Select is true.
    Selected[Row] = Select && CanDropOff(Row);
  }
  UpdateLoadButton();
}

void TDropOffForm::SetCurrentRow(std::size_t Row) {
  if (Row >= Units.size()) return;
  CurrentRow = Row;
  UpdateLoadButton();
}

void TDropOffForm::SelectAllClick() {
  for (std::size_t i = 0; i < Units.size(); ++i) Selected[i] = CanDropOff(i);
}

void TDropOffForm::SelectNoneClick() {
  // Forced rows stay selected. FormShow gives all rows the same forced value, so this leaves
  // either no row or every row on.
  Selected = ForceDrop;
}

void TDropOffForm::LoadButtonClick() {
  if (!LoadVisible || !LoadEnabled || CurrentRow >= Units.size()) return;
  // AnyLoaded is only ever switched on here, so a later failed attempt doesn't hide an earlier
  // load from ChooseUnitsToDropOff.
  if (SelectUnitToTransport(session_, *Units[CurrentRow], LdType)) AnyLoaded = true;
  // Loading may have changed what the transport can still take, so the button is worked out again.
  UpdateLoadButton();
}

bool TDropOffForm::OKButClick() {
  // FormClose must wait for this check, because it clears undo and that can't be reversed by
  // staying in the form.
  if (!CloseQuery()) return false;
  FormClose();
  return true;
}

bool TDropOffForm::CancelButClick() {
  // Back to the forced rows alone, which is none or all of them, so the all-together check in
  // CloseQuery lets the form close.
  SelectNoneClick();
  return OKButClick();
}

bool TDropOffForm::CloseQuery() {
  const std::int32_t selected = SelectedCount();
  // Of three units that must move together, selecting none or three passes, while one or two
  // brings up the message and keeps the form open.
  if (!AllTogether || selected == 0 || selected == static_cast<std::int32_t>(Units.size())) {
    return true;
  }
  ShowErrorMessage(session_, "move.drop_off_together",
                   "There are insufficient naval moves to drop off some units while others "
                   "continue moving.  Either all must stop, or all must continue moving.");
  return false;
}

void TDropOffForm::FormClose() {
  Closed = true;
  const std::int32_t selected = SelectedCount();
  // When the whole stack stops or goes on together, undo is left alone.
  if (selected == 0 || selected == static_cast<std::int32_t>(Units.size())) return;
  // Units that stop while others go on cannot be taken back.
  TUnitStack stopping;
  for (std::size_t i = 0; i < Units.size(); ++i) {
    if (Selected[i]) AddWithCargo(stopping, *Units[i]);
  }
  // Going through a stack rather than the rows reaches the cargo as well, and each unit just once.
  for (std::int32_t i = 0; i < stopping.Count(); ++i) stopping.GetItem(i)->UndoClear();
}

void TDropOffForm::UpdateLoadButton() {
  LoadVisible = !PortLocation.AtSea;
  // Off until a fitting unit is found, so each early return below leaves the button disabled.
  LoadEnabled = false;
  if (CurrentRow >= Units.size() || !Units[CurrentRow]->CanLoad()) return;
  const TUnit& transport = *Units[CurrentRow];
  const TUnitStacks* stacks = session_.unitStacks.get();
  if (stacks == nullptr || !stacks->UnitStackTable || !PortLocation.OnMap) return;
  const TMapStack* hex = stacks->UnitStackTable->GetItem(PortLocation.Column, PortLocation.Row);
  const TPhase phase = PhaseNow(session_);
  const TAirSubPhase sub = AirSubPhaseNow(session_);
  // One unit in the hex that could board the current transport in this phase is enough, and the
  // search ends there. A hex without a stack gives no passes.
  for (std::int32_t i = 0; hex != nullptr && i < hex->Count(); ++i) {
    const TUnit* U = hex->GetItem(i);
    if (U != nullptr && U->CanLoadOnto(phase, sub, &transport)) {
      LoadEnabled = true;
      return;
    }
  }
}

bool ChooseUnitsToDropOff(Session& session, const TUnitLocationFull& Place,
                          std::uint8_t& Cancelled) {
  TUnitStacks& stacks = UnitStacks(session);
  if (!stacks.MovingStack) {
    Cancelled = 1;
    // Emptied so that units from an earlier choice aren't taken for this one.
    stacks.DropOffStack.Clear();
    return false;
  }
  return ChooseUnitsToDropOff(session, *stacks.MovingStack, Place, Cancelled);
}

bool ChooseUnitsToDropOff(Session& session, TMovingStack& Stack, const TUnitLocationFull& Place,
                          std::uint8_t& Cancelled) {
  Cancelled = 0;
  TUnitStack& dropOff = UnitStacks(session).DropOffStack;
  dropOff.Clear();
  TDropOffForm form(session, Stack, Place);
  session.Messages().ShowDropOffForm(form);
  // The selection is read from the form after it was shown, so it has to be final when
  // ShowDropOffForm returns.
  for (std::size_t i = 0; i < form.Units.size(); ++i) {
    if (form.Selected[i]) AddWithCargo(dropOff, *form.Units[i]);
  }
  // Cancelled follows from the result, not from the button pressed: forced units still count as
  // dropped off after a cancel. If units were only loaded, the answer is true with an empty
  // DropOffStack.
  if (dropOff.Count() > 0 || form.AnyLoaded) return true;
  Cancelled = 1;
  return false;
}

}  // namespace veltrana
