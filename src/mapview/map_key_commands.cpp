/*
 * Turns key events into scrolling of the selected map, main window commands, changes of the local
 * major power and operations on the held stack. The three entry points turn a key away while the
 * game is busy or no game is active, and a flag in the shared map windows state keeps each from
 * being entered again while it runs. Scroll targets are worked out from the viewport and applied
 * by ScrollSelected, which shifts the hex under the cursor with the view so that the feedback for
 * held units still fits. Forced adjacent movement needs both halves of a key stroke: MapKeyDown
 * starts it and MapKeyUp ends it.
 */
#include "mapview/map_key_commands.h"

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "game/deciders.h"
#include "game/flag_scope.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "game/game_subphases.h"
#include "mapview/map_windows.h"
#include "movement/move_control.h"
#include "units/moving_stack.h"
#include "game/phase_obj.h"
#include "game/central_control.h"
#include "ui/main_form.h"
#include "game/questions.h"
#include "units/map_stack.h"
#include "units/stack_grid.h"
#include "units/unit_stacks.h"
#include "world/hex_grid.h"

namespace veltrana {

namespace {

bool KeysIgnored(const Session& S) {
  return GameBusy(S) || S.control.NoGameActive;
}

// Null when there are no unit stacks, so callers have to test the result before using it.
TMovingStack* MovingStackOf(Session& S) {
  return S.unitStacks ? S.unitStacks->MovingStack.get() : nullptr;
}

// A missing moving stack counts as empty, so true means no units in hand and needs no further null
// test.
bool MovingStackEmpty(Session& S) {
  const TMovingStack* moving = MovingStackOf(S);
  return moving == nullptr || moving->Count() == 0;
}

// Without a host window the command is dropped, yet the calling key handlers still report the key
// as consumed.
void RunMain(Session& S, TMainCommand Command) {
  TMapWindows& windows = MapWindowsOf(S);
  if (windows.Host != nullptr) windows.Host->RunMainCommand(Command);
}

bool KeyLocalDeciding(const Session& S) {
  const TKROVGame* game = S.Game();
  return game != nullptr && game->LocalDeciding;
}

// The view moved by (Dc, Dr): with a held stack, the feedback is for the
// hex now under the mouse, which moved with the view.
void FollowViewWithFeedback(Session& S, int Dc, int Dr) {
  TMapWindows& windows = MapWindowsOf(S);
  TSmallPoint& hex = windows.HexUnderCursor;
  if (!MovingStackEmpty(S) && hex.x >= 0) {
    // Columns wrap round the map. The inner remainder can be negative in C++, so the width is
    // added and the remainder taken again: column 0 moved by -1 gives -1 and then kMapColumns - 1.
    hex.x = static_cast<std::int16_t>(((hex.x + Dc) % kMapColumns + kMapColumns) % kMapColumns);
    // Rows do not wrap, so the difference is added plainly; MouseMove ignores a hex whose row is
    // off the map.
    hex.y = static_cast<std::int16_t>(hex.y + Dr);
    MapMouseMove(S, hex, false, CurrentShiftState());
  }
  if (windows.MapAreaTable) windows.MapAreaTable->SetShowMovingStack(KeyLocalDeciding(S));
}

// Scrolls the selected map to the first column and row.
void ScrollSelected(Session& S, IMapWindow& W, int Column, int Row) {
  TMapViewport& v = W.Viewport();
  // The difference is brought to the shorter way round: from the last column to column 0 it is 1 -
  // kMapColumns, which becomes 1 once the width is added.
  int dc = Column - v.FirstColumn();
  if (dc > kMapColumns / 2) dc -= kMapColumns;
  if (dc < -kMapColumns / 2) dc += kMapColumns;
  const int dr = Row - v.FirstRow();
  // Both differences must be taken before this call, because it changes the position they are
  // measured from.
  v.SetFirstColumnRow(Column, Row);
  FollowViewWithFeedback(S, dc, dr);
}

// Shows the message itself when it answers true, so the caller only has to stop.
bool ForbiddenNow(Session& S) {
  TKROVGame* game = S.Game();
  if (game == nullptr || game->Phase() != TPhase::pDeclareWar) return false;
  const TPhaseObj* dow = game->PhaseObject(TPhase::pDeclareWar);
  // The subphase is kept per major power, so some power must be named even when none is local; a
  // missing phase object counts as subphase 0.
  const TMajorCountries mp =
      game->LocalMajorPower() != nullptr ? game->LocalMajorPower()->Value : TMajorCountries::mcGermany;
  const auto sub = static_cast<TDOWSubPhase>(dow != nullptr ? dow->CurrentSubPhase(mp) : 0);
  if (sub != TDOWSubPhase::DspReserves && sub != TDOWSubPhase::DspSetupAttackedMinor &&
      sub != TDOWSubPhase::DspSetupAlignedMinor) {
    return false;
  }
  ShowInformativeMessage(S, map_key_ids::kNoChangeNow,
                         "You may not change the current major power at this time.");
  return true;
}

// The decider group is a bit set indexed by the country's value: value 3 is tested with mask 8.
// Being a decider is not enough, the country must also be local.
bool MayBecomeLocal(const TKROVGame& game, const TMajorCountry* M) {
  return M != nullptr && (game.FDeciderMPGroup & (1u << static_cast<int>(M->Value))) != 0 &&
         M->Local();
}

void SelectMajorPower(Session& S, int Index) {
  TKROVGame* game = S.Game();
  if (game == nullptr || !S.countries) return;
  TMajorCountry* M = S.countries->Major(static_cast<TMajorCountries>(Index));
  if (M == nullptr || M == game->LocalMajorPower() || !MayBecomeLocal(*game, M)) return;
  // Asked after the other refusals, so a key that would change nothing brings up no message.
  if (ForbiddenNow(S)) return;
  ChangeLocalMajorPower(S, M);
  if (M->AnySelectableForMP() && MovingStackEmpty(S)) RunMain(S, TMainCommand::ANext);
}

// Walks the major countries as a ring, Step being 1 or -1. The added count keeps the remainder
// from going negative, so -1 from index 0 leads to the last one. Coming back to the starting power
// ends the walk with nothing changed.
void StepMajorPower(Session& S, int Step) {
  TKROVGame* game = S.Game();
  if (game == nullptr || game->LocalMajorPower() == nullptr || !S.countries) return;
  if (ForbiddenNow(S)) return;
  TMajorCountry* start = game->LocalMajorPower();
  const int from = static_cast<int>(start->Value);
  for (int i = (from + Step + kMajorCountryCount) % kMajorCountryCount; i != from;
       i = (i + Step + kMajorCountryCount) % kMajorCountryCount) {
    TMajorCountry* M = S.countries->Major(static_cast<TMajorCountries>(i));
    if (!MayBecomeLocal(*game, M)) continue;
    ChangeLocalMajorPower(S, M);
    break;
  }
  if (game->LocalMajorPower() != start && MovingStackEmpty(S)) RunMain(S, TMainCommand::ANext);
}

// Judges the held units at NewLocation, the place MouseMove last stored, since a key press brings
// no hex of its own. The idle check is switched on only if BackspaceMovingStack returns true.
void Backspace(Session& S) {
  TMovingStack* moving = MovingStackOf(S);
  if (moving == nullptr || moving->Count() == 0) return;
  bool disrupt = false;
  const TMoveResult res = moving->CanMoveTo(moving->NewLocation, disrupt, true, TMoveKeys{});
  if (BackspaceMovingStack(S, res)) SetIdleCheckOn(S);
}

void ToggleStackSelectable(Session& S) {
  const TSmallPoint hex = MapWindowsOf(S).HexUnderCursor;
  // A negative column means that the mouse is off the map, as MapMouseLeave leaves it.
  if (hex.x < 0 || !S.unitStacks || !S.unitStacks->UnitStackTable) return;
  if (TMapStack* stack = S.unitStacks->UnitStackTable->OwnStack(hex.x, hex.y)) {
    stack->ToggleSelectable();
  }
}

// Forced adjacent movement: switched on while Ctrl and Alt are both held in
// land movement.
void ForceAdjacent(Session& S, TKeyShift Shift) {
  const TKROVGame* game = S.Game();
  TMovingStack* moving = MovingStackOf(S);
  if (game == nullptr || game->Phase() != TPhase::pLandMovement || moving == nullptr) return;
  // A held key sends repeated key-down events; once the stack is marked they end here and do not
  // set its values again.
  if (!(Shift.Ctrl && Shift.Alt) || moving->ForcedAdjacent) return;
  moving->SetStackValues(false, true);
  if (TMapAreaTable* table = MapAreaTableOf(S)) table->UpdateCursor();
}

}  // namespace

// False means the key was not taken: busy, entered again, no table or no selected map. With a map
// selected even a key without a command counts as consumed.
bool MapKeyDown(Session& S, TMapKey Key, TKeyShift Shift) {
  TMapWindows& windows = MapWindowsOf(S);
  if (KeysIgnored(S) || windows.InKeyDown) return false;
  const TFlagScope entry(windows.InKeyDown, true);
  TMapAreaTable* table = windows.MapAreaTable.get();
  if (table == nullptr) return false;
  // Tested before the keys are consumed, so that it works with a map
  // selected as well.
  if (Key == TMapKey::Control || Key == TMapKey::Alt) ForceAdjacent(S, Shift);
  IMapWindow* W = table->SelectedMapArea();
  if (W == nullptr) return false;
  const bool page = Shift.Ctrl;
  const TMapViewport& v = W->Viewport();
  // Both start from the present view, so a key for one axis keeps the other. The viewport itself
  // is changed only in ScrollSelected, which needs the old position.
  int column = v.FirstColumn();
  int row = v.FirstRow();
  switch (Key) {
    // The four diagonal keys follow their places on the numeric keypad: Home goes left and up,
    // PageUp right and up, End left and down, PageDown right and down.
    case TMapKey::PageUp:
      column = v.IncColumn(page);
      row = v.DecRow(page);
      break;
    case TMapKey::PageDown:
      column = v.IncColumn(page);
      row = v.IncRow(page);
      break;
    case TMapKey::End:
      column = v.DecColumn(page);
      row = v.IncRow(page);
      break;
    case TMapKey::Home:
      column = v.DecColumn(page);
      row = v.DecRow(page);
      break;
    case TMapKey::Left:
      column = v.DecColumn(page);
      break;
    case TMapKey::Right:
      column = v.IncColumn(page);
      break;
    case TMapKey::Up:
      row = v.DecRow(page);
      break;
    case TMapKey::Down:
      row = v.IncRow(page);
      break;
    case TMapKey::Insert:
      RunMain(S, TMainCommand::APrevious);
      return true;
    case TMapKey::Delete:
      RunMain(S, TMainCommand::ANext);
      return true;
    default:
      return true;
  }
  ScrollSelected(S, *W, column, row);
  table->UpdateCursor();
  return true;
}

void MapKeyUp(Session& S, TMapKey Key, TKeyShift Shift) {
  TMapWindows& windows = MapWindowsOf(S);
  if (KeysIgnored(S) || windows.InKeyUp) return;
  const TFlagScope entry(windows.InKeyUp, true);
  const TKROVGame* game = S.Game();
  TMovingStack* moving = MovingStackOf(S);
  // The forced move ends once Ctrl and Alt are no longer both held. The ForcedAdjacent test keeps
  // an ordinary release of Ctrl from setting the stack's values again.
  if ((Key != TMapKey::Control && Key != TMapKey::Alt) || game == nullptr ||
      game->Phase() != TPhase::pLandMovement || moving == nullptr || !moving->ForcedAdjacent ||
      (Shift.Ctrl && Shift.Alt)) {
    return;
  }
  moving->SetStackValues(false, false);
  if (TMapAreaTable* table = MapAreaTableOf(S)) table->UpdateCursor();
}

// Works without a selected map too; only the letter moves need one and do nothing without it. Past
// the guards every character is reported as consumed.
bool MapKeyPress(Session& S, char Key) {
  TMapWindows& windows = MapWindowsOf(S);
  if (KeysIgnored(S) || windows.InKeyPress) return false;
  const TFlagScope entry(windows.InKeyPress, true);
  TMapAreaTable* table = windows.MapAreaTable.get();
  IMapWindow* W = table != nullptr ? table->SelectedMapArea() : nullptr;
  // The four letter moves scroll the selected map.
  auto scroll = [&](bool horizontal, bool forward, bool page) {
    if (W == nullptr) return;
    const TMapViewport& v = W->Viewport();
    if (horizontal) {
      ScrollSelected(S, *W, forward ? v.IncColumn(page) : v.DecColumn(page), v.FirstRow());
    } else {
      ScrollSelected(S, *W, v.FirstColumn(), forward ? v.IncRow(page) : v.DecRow(page));
    }
  };
  switch (Key) {
    case ' ':
      RunMain(S, TMainCommand::LockStack);
      return true;
    case '+':
      RunMain(S, TMainCommand::AZoomIn);
      return true;
    case '-':
      RunMain(S, TMainCommand::AZoomOut);
      return true;
    // The capital letter scrolls by a page, as Ctrl does for the arrow keys.
    case 'a':
    case 'A':
      scroll(true, false, Key == 'A');
      return true;
    case 'd':
    case 'D':
      scroll(true, true, Key == 'D');
      return true;
    case 's':
    case 'S':
      scroll(false, true, Key == 'S');
      return true;
    case 'w':
    case 'W':
      scroll(false, false, Key == 'W');
      return true;
    case '\b':
      Backspace(S);
      return true;
    case '\x1b':
      // The hint line and the cursor show the hex under the mouse with the
      // hand now empty, without waiting for the mouse to move.
      if (EscMovingStack(S) && windows.HexUnderCursor.x >= 0) {
        MapMouseMove(S, windows.HexUnderCursor, false, CurrentShiftState());
      }
      return true;
    case '/':
      ToggleStackSelectable(S);
      return true;
    case 'x':
    case 'X':
      StepMajorPower(S, 1);
      return true;
    case 'z':
    case 'Z':
      StepMajorPower(S, -1);
      return true;
    default:
      break;
  }
  // Key 1 selects index 0 and key 9 index 8; other characters that reach this point do nothing.
  if (Key >= '1' && Key <= '9') SelectMajorPower(S, Key - '1');
  return true;
}

}  // namespace veltrana
