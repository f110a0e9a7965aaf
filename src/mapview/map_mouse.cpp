/*
 * Carries out mouse presses and moves on the selected map: picking units up, moving them,
 * declaring attacks, turning a stack's display order and opening the unit menu. MouseDown runs
 * MouseMove first, then translates the button and key bits into a gesture and hands a TPress to
 * the method for it. The cursor number set by MouseMove is also data: the click methods read from
 * it whether the move is legal and whether the enemy may intercept. What must outlast one event,
 * such as the player's display orders, lives in the map windows' mouse state, since each event
 * gets a temporary controller.
 */
#include "mapview/map_mouse.h"

#include <algorithm>
#include <memory>

#include "game/land_combat.h"
#include "combat/land_combat_dialog.h"
#include "countries/major_country.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "mapview/combat_preview.h"
#include "mapview/map_windows.h"
#include "mapview/status_feedback.h"
#include "movement/move_control.h"
#include "movement/move_cursors.h"
#include "movement/move_execution.h"
#include "units/moving_stack.h"
#include "game/supply_recompute.h"
#include "movement/unit_actions_by_phase.h"
#include "units/unit_location_text.h"
#include "units/unit_locations.h"
#include "standins/ui.h"
#include "ui/unit_menu.h"
#include "ui/attack_all.h"
#include "panels/game_stack_viewer.h"
#include "ui/main_form.h"
#include "game/main_form_services.h"
#include "ui/main_window_layout.h"
#include "panels/select_units_form.h"
#include "panels/units_in_hex.h"
#include "units/map_stack.h"
#include "units/stack_grid.h"
#include "units/unit.h"
#include "units/unit_game_moment.h"
#include "units/unit_stacks.h"
#include "units/unit_table.h"
#include "world/hex_grid.h"
#include "world/map.h"

namespace veltrana {

using namespace mouse_shift;

// The whole value must match: 12 is a Ctrl click, the 8 of a left click with 4 added, while a
// combination that is not listed, such as 13, gives None and does nothing.
TMouseGesture MouseGestureOf(std::uint16_t Shift) {
  switch (Shift) {
    case 8:
      return TMouseGesture::LeftClick;
    case 12:
      return TMouseGesture::CtrlClick;
    case 9:
      return TMouseGesture::NextUnitToTop;
    case 10:
      return TMouseGesture::BottomUnitToTop;
    case 72:
      return TMouseGesture::DoubleClick;
    // The added 4 that makes a Ctrl click of a left click makes no difference here.
    case 16:
    case 20:
      return TMouseGesture::UnitMenu;
    case 18:
      return TMouseGesture::UnitMenuSecond;
    case 17:
      return TMouseGesture::ToggleSelectable;
    default:
      return TMouseGesture::None;
  }
}

// With the option on and a legal move under the cursor, the two left clicks change places: a plain
// one gains the Ctrl bit and a Ctrl click loses it. With another cursor, or without the left
// button, the bits pass unchanged.
std::uint16_t ApplyMoveCtrlKey(std::uint16_t Shift, bool MoveCtrlKey, int Cursor) {
  if (!MoveCtrlKey || !InLegalMoveSet(Cursor)) return Shift;
  // Must come before the next test, which would also catch a Ctrl click and leave its Ctrl bit
  // set.
  if ((Shift & ssCtrl) && (Shift & ssLeft)) return static_cast<std::uint16_t>(Shift & ~ssCtrl);
  if (Shift & ssLeft) return static_cast<std::uint16_t>(Shift | ssCtrl);
  return Shift;
}

TMapMouseState& MapMouseStateOf(Session& S) {
  return MapWindowsOf(S).Mouse;
}

namespace {

// Distinct for each hex as long as rows stay below 1000: column 12, row 34 gives 12034.
std::int32_t DisplayOrderKey(const TMapStack& Stack) {
  return Stack.Column * 1000 + Stack.Row;
}

}  // namespace

// The first entry is the unit shown on top. The result is a separate list, so a caller may reorder
// it without touching the stack, whose own order belongs to the game.
std::vector<TUnit*> DisplayOrderOf(Session& S, const TMapStack& Stack) {
  std::vector<TUnit*> units;
  units.reserve(static_cast<std::size_t>(Stack.Count()));
  for (std::int32_t i = 0; i < Stack.Count(); ++i) units.push_back(Stack.GetItem(i));
  if (!S.view.mapWindows) return units;
  auto& orders = S.view.mapWindows->Mouse.DisplayOrder;
  const auto found = orders.find(DisplayOrderKey(Stack));
  if (found == orders.end()) return units;
  // The player's order holds while it names exactly the units of the hex;
  // once units came or went the game's order shows again.
  const std::vector<std::int32_t>& ids = found->second;
  if (ids.size() != units.size()) return units;
  std::vector<TUnit*> ordered;
  ordered.reserve(units.size());
  // Equal sizes alone prove nothing. With 7, 9, 4 saved, unit 9 gone and unit 5 arrived, the count
  // still fits, but 9 is not found and the game's order is returned.
  for (const std::int32_t id : ids) {
    const auto it = std::find_if(units.begin(), units.end(),
                                 [id](const TUnit* U) { return U != nullptr && U->ID == id; });
    if (it == units.end()) return units;
    ordered.push_back(*it);
  }
  return ordered;
}

TUnit* DisplayTopUnit(Session& S, const TMapStack& Stack) {
  if (Stack.Count() == 0) return nullptr;
  // Asked for every stack a paint draws: most have no order of the player's.
  if (!S.view.mapWindows || !S.view.mapWindows->Mouse.DisplayOrder.contains(DisplayOrderKey(Stack))) {
    return Stack.GetItem(0);
  }
  const std::vector<TUnit*> units = DisplayOrderOf(S, Stack);
  // The list cannot be empty here: the count was tested above, and DisplayOrderOf returns as many
  // units as the stack holds.
  return units.front();
}

// --- One press --------------------------------------------------------------------------------

namespace {

// In these states presses and moves are dropped. CtrlClickMove asks a second time after its move,
// because the state may have changed by then.
bool MouseGameBeingLeft(const Session& S) {
  const TGameControl& c = S.control;
  return c.FreeingGame || c.LeavingForNewGame || c.LeavingForRestore;
}

TMovingStack* MouseMovingStack(Session& S) {
  return S.unitStacks ? S.unitStacks->MovingStack.get() : nullptr;
}

TMapStack* MouseMapStack(Session& S, TSmallPoint Hex) {
  if (!S.unitStacks || !S.unitStacks->UnitStackTable) return nullptr;
  return S.unitStacks->UnitStackTable->GetItem(Hex.x, Hex.y);
}

int SelectedCursor(Session& S) {
  const TMapAreaTable* table = MapAreaTableOf(S);
  const IMapWindow* area = table != nullptr ? table->SelectedMapArea() : nullptr;
  return area != nullptr ? area->Cursor : kCursorDefault;
}

void SetSelectedCursor(Session& S, int Cursor) {
  TMapAreaTable* table = MapAreaTableOf(S);
  if (IMapWindow* area = table != nullptr ? table->SelectedMapArea() : nullptr) {
    area->Cursor = Cursor;
    area->UpdateCursor();
  }
}

TUnitsInHexForm* UnitsInHexWindow(Session& S) {
  return S.view.unitPanels ? S.view.unitPanels->UnitsInHexForm.get() : nullptr;
}

void ClearUnitsInHexLock(Session& S) {
  if (TUnitsInHexForm* form = UnitsInHexWindow(S)) form->ClearLockedStack();
}

bool SingleMoveNow(const Session& S) {
  return TMovingStack::SingleMove(S);
}

// The spent movement of a unit: what a group picked up together shares.
int SpentMove(const TUnit& U) {
  // A unit with a move of 5 and 3 left has spent 2, and so has one with 4 and 2 left; the two may
  // go together although their remaining moves differ.
  return static_cast<int>(U.Move()) - static_cast<int>(U.CurrMove());
}

// Whatever a pick-up did, the moving stack ends it with its per-pick-up
// flags cleared and not updating, and the hex drawn again.
class TPickUpScope {
 public:
  // The moving stack is held by reference and must outlive the scope.
  TPickUpScope(Session& S, TMovingStack& M, TSmallPoint Hex) : FSession(S), FMoving(M), FHex(Hex) {
    FMoving.SetUpdating(true);
  }
  // Runs on each way out of the block, early returns included, so flags set during one pick-up do
  // not reach the next. The redraw comes last, when the stack no longer counts as updating.
  ~TPickUpScope() {
    FMoving.DroppedOff = false;
    FMoving.LoadedInPort = false;
    FMoving.InterceptAsked = false;
    FMoving.LoadedOnArrivalInSeaArea = false;
    FMoving.SetUpdating(false);
    if (TMapAreaTable* table = MapAreaTableOf(FSession)) table->RedrawHex(FHex.x, FHex.y);
  }
  // A copy would clear the flags and redraw a second time when it is destroyed.
  TPickUpScope(const TPickUpScope&) = delete;
  TPickUpScope& operator=(const TPickUpScope&) = delete;

 private:
  Session& FSession;
  TMovingStack& FMoving;
  TSmallPoint FHex;
};

// The press ends by releasing one hold on the entry actions.
class TEntryActionsRelease {
 public:
  explicit TEntryActionsRelease(Session& S) : FSession(S) {}
  // Done in the destructor so that each return in MouseDown after the object is made gives the
  // hold back, the one for an illegal hex as well.
  ~TEntryActionsRelease() { SetDelayEntryActions(FSession, false); }
  // A copy would release two holds for one press.
  TEntryActionsRelease(const TEntryActionsRelease&) = delete;
  TEntryActionsRelease& operator=(const TEntryActionsRelease&) = delete;

 private:
  Session& FSession;
};

void PlayStackClick(Session& S) {
  if (S.view.options.BattleSoundsOn) S.Views().PlaySoundEffect("StackClick", false);
}

// CurrentDigression counts only while a digression is in progress; outside one its value is
// ignored.
bool DigressingWith(const TKROVGame& G, TDigression D) {
  return G.DigressionInProgress && G.CurrentDigression == static_cast<std::uint8_t>(D);
}

}  // namespace

// What the gesture methods share about one press, built after MouseDown has ruled out null game,
// moving stack and map stack, so they do not test for these again. Shift is the value after
// ApplyMoveCtrlKey, not the raw one in Args. The references date from the start of the press, so
// code that runs after a move has to fetch the game and the moving stack anew.
struct TMapMouseController::TPress {
  const TMapMouseArgs& Args;
  std::uint16_t Shift;
  TKROVGame& Game;
  TMovingStack& Moving;
  TMapStack* Stack;
  TUnitLocationFull Loc;
  std::int32_t ScreenX, ScreenY;
};

TMapMouseController::TMapMouseController(Session& S) : FSession(S) {}

void TMapMouseController::MouseDown(const TMapMouseArgs& Args, std::int32_t ScreenX,
                                    std::int32_t ScreenY) {
  TMapAreaTable* table = MapAreaTableOf(FSession);
  IMapWindow* area = table != nullptr ? table->SelectedMapArea() : nullptr;
  TKROVGame* game = FSession.Game();
  TMovingStack* moving = MouseMovingStack(FSession);
  if (area == nullptr || game == nullptr || moving == nullptr || MouseGameBeingLeft(FSession)) return;
  if (!area->IsDetailedMapWindow()) return;
  const TEntryActionsRelease release(FSession);
  TMapMouseState& state = MapMouseStateOf(FSession);
  if (ScreenX != state.LastScreenX || ScreenY != state.LastScreenY) {
    state.LastScreenX = ScreenX;
    state.LastScreenY = ScreenY;
  }
  // Brings the cursor, and NewLocation when units are held, up to date for the pressed hex; the
  // shift bits and the click methods below depend on that cursor.
  MouseMove(Args);
  area->Focus();
  // A press on an illegal hex still gives the map the focus; only its gesture is dropped.
  if (Args.Illegal || Args.IllegalHS) return;
  // Has to follow MouseMove, because the option applies only while the cursor for this hex is one
  // of a legal move.
  const std::uint16_t shift =
      ApplyMoveCtrlKey(Args.Shift, FSession.view.options.MoveCtrlKey, area->Cursor);
  TMapStack* stack = MouseMapStack(FSession, Args.Hex);
  MapWindowsOf(FSession).HexUnderCursor = Args.Hex;
  const TMajorCountry* local = game->LocalMajorPower();
  if (local == nullptr || stack == nullptr) return;
  TPress press{Args, shift, *game, *moving, stack, MapLocationFullForSide(local->Side(), Args.Hex),
               ScreenX, ScreenY};
  switch (MouseGestureOf(shift)) {
    case TMouseGesture::LeftClick: {
      // A left click can pick up as well as put down, so the count before it is kept: only held
      // before and empty after means that units were put down.
      const bool held = moving->Count() > 0;
      LeftClick(press);
      // Units put down: the hint line and the cursor are those of the empty
      // hand at once, not the hint of the move just made.
      if (held && MouseMovingStack(FSession)->Count() == 0) MouseMove(Args);
      break;
    }
    case TMouseGesture::CtrlClick:
      CtrlClick(press);
      break;
    case TMouseGesture::NextUnitToTop:
      RotateStack(press, true);
      break;
    case TMouseGesture::BottomUnitToTop:
      RotateStack(press, false);
      break;
    case TMouseGesture::DoubleClick:
      DoubleClick(press);
      break;
    case TMouseGesture::UnitMenu:
      UnitMenu(press, false);
      break;
    case TMouseGesture::UnitMenuSecond:
      UnitMenu(press, true);
      break;
    case TMouseGesture::ToggleSelectable:
      press.Stack->ToggleSelectable();
      break;
    case TMouseGesture::None:
      break;
  }
}

// Tries the uses of a plain click in turn: units selected in the units window, the top unit for an
// empty hand, then a retreating unit's drop or an ordinary move for held units.
void TMapMouseController::LeftClick(TPress& P) {
  TMapMouseState& state = MapMouseStateOf(FSession);
  // A plain click ends a chain of step moves and records its place as the one an undo leads back
  // to. CtrlClick leaves both alone, and CtrlClickMove sets Continuation.
  state.Continuation = false;
  state.LastClickedLocation = MapLocationFull(P.Args.Hex);
  if (UnitsInHexPickUp(P)) return;
  // Cleared only after UnitsInHexPickUp has declined, since that method recognises its hex by the
  // lock.
  ClearUnitsInHexLock(FSession);
  if (P.Moving.Count() == 0) {
    PickUpTopUnit(P);
    return;
  }
  const int cursor = SelectedCursor(FSession);
  // Without a legal move the click is ignored and the units stay in hand.
  if (!InLegalMoveSet(cursor)) return;
  if (DropRetreatingUnit(FSession, P.Args.Hex)) {
    SetSelectedCursor(FSession, kCursorDefault);
    return;
  }
  // The interception value comes from the cursor read above, before it is set back to the default.
  // The fourth value, which CtrlClickMove uses for dropping off, stays false for a plain click.
  MoveTo(FSession, {P.Args.Hex.x, P.Args.Hex.y, true, false, InEnemyInterceptionSet(cursor), false});
  SetSelectedCursor(FSession, kCursorDefault);
}

// Takes the unit the player sees on top, which after a turn of the display order need not be the
// stack's first.
void TMapMouseController::PickUpTopUnit(TPress& P) {
  TUnit* U = DisplayTopUnit(FSession, *P.Stack);
  if (U == nullptr) return;
  // Where only one unit may move at a time, a second one is refused while the hand is full.
  if ((!U->Selectable() && !U->TransportedBySelectable()) ||
      (P.Moving.Count() > 0 && SingleMoveNow(FSession))) {
    return;
  }
  // Made after the refusals, so a click that picks up nothing clears no flags and redraws nothing.
  const TPickUpScope scope(FSession, P.Moving, P.Args.Hex);
  // CtrlClick compares this with the clicked hex to tell adding another unit from moving the held
  // ones.
  P.Moving.PickUpPoint = P.Loc;
  P.Moving.StartedAtSea = P.Loc.AtSea;
  // A unit that is not selectable gets this far only as cargo of a selectable transport; the
  // transport is then picked up in its place.
  TUnit* acting = U->Selectable() ? U : U->TransportedByWhom();
  // The last argument is true where a group is taken; those callers finish with a single
  // SetStackValues call of their own.
  if (acting != nullptr) ReturnAirUnitToBase(FSession, *acting, false);
}

// Hex is the hex to be attacked: the units next to it are asked whether they can attack into it.
// Without a stack object the answer is no.
bool TMapMouseController::LandAttackPossible(TSmallPoint Hex) const {
  const TMapStack* stack = MouseMapStack(FSession, Hex);
  if (stack == nullptr) return false;
  return stack->AdjacentTo([Hex](const TUnit& U) { return U.CanLandAttackHex(Hex); });
}

// With an empty hand it declares attacks or picks up a group. With units held it adds the top unit
// if made on the pick-up hex and is a step move elsewhere; where only one unit may move at a time,
// it is a step move on the pick-up hex too.
void TMapMouseController::CtrlClick(TPress& P) {
  if (UnitsInHexPickUp(P)) return;
  ClearUnitsInHexLock(FSession);
  TMapMouseState& state = MapMouseStateOf(FSession);
  if (P.Moving.Count() == 0) {
    if (DigressingWith(P.Game, TDigression::digRelocate) || P.Stack->Count() == 0) return;
    // In this phase the click does not pick units up. The reference hex is noted even if no attack
    // is possible, the target hex only if one is.
    if (P.Game.Phase() == TPhase::pLandCombatDeclaration) {
      state.ReferenceHex = P.Args.Hex;
      if (P.Loc.OnLand && LandAttackPossible(P.Args.Hex)) {
        state.TargetHex = P.Args.Hex;
        AttackAll(FSession, P.Args.Hex, true);
      }
      return;
    }
    PickUpGroup(P);
    return;
  }
  if (P.Loc.Hex == P.Moving.PickUpPoint.Hex && !SingleMoveNow(FSession)) {
    PickUpTopUnit(P);
    return;
  }
  CtrlClickMove(P);
}

// Moves the held units one step and, where the phase lets them go on, picks them up again on
// arrival. The first half refuses clicks for which that makes no sense, each with a message; the
// second has to expect that the move has changed the game's state.
void TMapMouseController::CtrlClickMove(TPress& P) {
  const int cursor = SelectedCursor(FSession);
  if (!InLegalMoveSet(cursor)) return;
  const bool enemyCursor = InEnemyInterceptionSet(cursor);
  const TPhase phase = P.Game.Phase();
  if (P.Moving.AllMustStop(P.Loc)) {
    FSession.Messages().Show(platform::MessageKind::Error, "MapMouse.AllMustStop",
                             "Using Ctrl-Left-Click doesn't make any sense since all the units "
                             "must stop in the hex.");
    return;
  }
  if (P.Loc.AtSea && !enemyCursor) {
    if (phase == TPhase::pNavalMovement && P.Moving.AllMustMoveTogether(P.Loc)) {
      FSession.Messages().Show(platform::MessageKind::Error, "MapMouse.MustMoveTogether",
                               "There are insufficient naval moves to drop off some units while "
                               "others continue moving.  Either all must stop, or all must "
                               "continue moving.");
      return;
    }
    // Without an enemy cursor, only a naval move that did not start at sea gets past this test on
    // a sea area.
    if (phase != TPhase::pNavalMovement || P.Moving.StartedAtSea) {
      FSession.Messages().Show(platform::MessageKind::Error, "MapMouse.NoReasonAtSea",
                               "There is no reason to Ctrl-Left-Click on this sea area.");
      return;
    }
  }
  // The list is kept because the move can empty the moving stack, and the same units are to be
  // picked up again afterwards.
  std::vector<TUnit*> copy;
  for (std::int32_t i = 0; i < P.Moving.Count(); ++i) copy.push_back(P.Moving.GetItem(i));
  bool droppingOff = false;
  const bool returning = phase == TPhase::pReturnToBaseA || phase == TPhase::pReturnToBaseD ||
                         DigressingWith(P.Game, TDigression::digOverrun) ||
                         DigressingWith(P.Game, TDigression::digReturnToBase) ||
                         DigressingWith(P.Game, TDigression::digNavalCombatAbort);
  // Units returning to base drop off on any hex that is not at sea, whatever the cursor says.
  if (returning && !P.Loc.AtSea) {
    droppingOff = true;
  } else {
    // Dropping off otherwise needs naval movement outside a digression. With an enemy cursor it is
    // also limited to a sea area where the enemy cannot intercept: if interception is possible
    // there, the result is false.
    droppingOff = phase == TPhase::pNavalMovement && !P.Game.DigressionInProgress &&
                  (!enemyCursor ||
                   (P.Loc.AtSea && !P.Moving.EnemyCanInterceptInSeaArea(P.Loc.SeaAreaID)));
  }
  // A move that starts a digression of the phase hands the mouse to it.
  const bool digressingBefore = P.Game.DigressionInProgress;
  MoveTo(FSession, {P.Args.Hex.x, P.Args.Hex.y, true, droppingOff, enemyCursor, false});
  // The move may have ended the game or closed the map, so the game, the selected map and the
  // moving stack are looked up again from here on and not taken from P.
  TKROVGame* game = FSession.Game();
  if (game == nullptr || MouseGameBeingLeft(FSession) || MapAreaTableOf(FSession) == nullptr ||
      MapAreaTableOf(FSession)->SelectedMapArea() == nullptr) {
    return;
  }
  if (!digressingBefore && game->DigressionInProgress) return;
  SetSelectedCursor(FSession, kCursorDefault);
  TMovingStack* moving = MouseMovingStack(FSession);
  if (moving == nullptr) return;
  const bool advancing = AdvanceSubphase(FSession);
  if (!game->DigressionInProgress && (game->Phase() == TPhase::pLandMovement || advancing)) {
    // A step move: the units are picked up again where they arrived, and
    // their undo still leads back to the last plain click.
    const TPickUpScope scope(FSession, *moving, P.Args.Hex);
    MapMouseStateOf(FSession).Continuation = true;
    PlayStackClick(FSession);
    TUnitsInHexForm* uih = UnitsInHexWindow(FSession);
    for (TUnit* U : copy) {
      // Units that the move removed from the map or that ended up in another hex are left out.
      if (U == nullptr || U->UnitPlace() != TUnitPlacement::upOnMap || U->Hex() != P.Args.Hex) {
        continue;
      }
      // Set whatever the move left behind, so that the chain of steps can go on with this unit.
      U->SetSelectable(true);
      if (uih != nullptr && uih->Visible) uih->Viewer().SVSelectUnit(U);
      ReturnAirUnitToBase(FSession, *U, true);
    }
    // From now on the arrival hex is the pick-up hex, so another Ctrl click on it adds units and
    // does not move them, unless only one unit may move at a time.
    moving->PickUpPoint = P.Loc;
    moving->SetStackValues(false, false);
  }
  if (moving->Count() == 0) {
    // A move's record recomputed supply on every computer; a stack put back
    // where it was taken up is no news to supply.
    if (HandRecomputesSupplyAlike(FSession)) DetermineSupply(FSession);
    ClearUnitsInHexLock(FSession);
  }
}

// Chooses in one of three ways: by the player in a window, the whole stack when advancing, or the
// top unit with those that have spent as much movement. Where only one unit may move, the window
// is skipped even in a digression, and the last loop stops after one.
void TMapMouseController::PickUpGroup(TPress& P) {
  if (!P.Stack->AnySelectableInStack()) return;
  const TPhase phase = P.Game.Phase();
  const bool advancing = AdvanceSubphase(FSession);
  const std::vector<TUnit*> units = DisplayOrderOf(FSession, *P.Stack);
  std::vector<TUnit*> chosen;
  const bool single = SingleMoveNow(FSession);
  if (!single && (P.Game.DigressionInProgress ||
                  (phase != TPhase::pLandMovement && phase != TPhase::pLandCombatDeclaration &&
                   !advancing))) {
    // The "Select Units" window: what it picks, from the last row shown to
    // the first; nothing picked, nothing moves.
    chosen = ChooseUnitsToPickUp(FSession, units);
    if (chosen.empty()) return;
  } else if (advancing) {
    chosen = units;
  } else if (!units.empty()) {
    // The top unit sets the measure. If it has spent 2 and those below have spent 2, 0 and 2, the
    // one with 0 stays behind.
    chosen.push_back(units.front());
    const int spent = SpentMove(*units.front());
    for (std::size_t i = 1; i < units.size(); ++i) {
      if (SpentMove(*units[i]) == spent) chosen.push_back(units[i]);
    }
  }
  const TPickUpScope scope(FSession, P.Moving, P.Args.Hex);
  P.Moving.StartedAtSea = P.Loc.AtSea;
  PlayStackClick(FSession);
  for (TUnit* U : chosen) {
    // Choosing did not test for this: a whole stack can hold units that may not move.
    if (U == nullptr || !U->Selectable()) continue;
    const TUnit* carrier = U->TransportedByWhom();
    // Cargo is not picked up on its own while its carrier is selectable.
    if (carrier != nullptr && carrier->Selectable()) continue;
    P.Moving.PickUpPoint = P.Loc;
    ReturnAirUnitToBase(FSession, *U, true);
    // Stands after the skips, so a unit that cannot be taken does not use up the single pick-up.
    if (single) break;
  }
  P.Moving.SetStackValues(false, false);
}

// Takes the click if the units window is visible, locked on the clicked hex and has units
// selected, and the hand is empty. True means that the click is used up, even when none of the
// selected units could be taken; false lets the caller go on as if there were no window.
bool TMapMouseController::UnitsInHexPickUp(TPress& P) {
  TUnitsInHexForm* form = UnitsInHexWindow(FSession);
  if (form == nullptr || !form->Locked() || !form->Visible || P.Moving.Count() > 0 ||
      form->LockedColumn != P.Args.Hex.x || form->LockedRow != P.Args.Hex.y) {
    return false;
  }
  TGameStackViewer& viewer = form->Viewer();
  const TStackViewer& items = form->StackViewerUPanel;
  // Gathered before anything is picked up, since a pick-up may change the rows being read.
  std::vector<TUnit*> selected;
  for (std::int32_t i = 0; i < items.Count(); ++i) {
    if (items.IsSelected(i)) selected.push_back(viewer.ItemUnit(i));
  }
  if (selected.empty()) return false;
  {
    const TPickUpScope scope(FSession, P.Moving, P.Args.Hex);
    viewer.SetUpdatingStack(true);
    const bool advancing = AdvanceSubphase(FSession);
    const bool single = SingleMoveNow(FSession);
    std::vector<TUnit*> taken;
    for (TUnit* U : selected) {
      if (U == nullptr || !U->Selectable()) continue;
      // The first unit taken sets the spent movement the others must match; when advancing, spent
      // movement does not matter.
      if (!advancing && !taken.empty() && SpentMove(*U) != SpentMove(*taken.front())) continue;
      taken.push_back(U);
      // The status changes at the pick-up, before the unit has moved; the setting up phase is
      // exempt.
      if (U->OutOfSupply() && !InSettingUpPhaseNow(FSession)) U->ChangeDisOrgStatus(true, false);
      if (single) break;
    }
    // Picking up waits until the choice is complete, so the sound is played once for the group and
    // not at all if nothing was taken.
    if (!taken.empty()) {
      P.Moving.PickUpPoint = P.Loc;
      P.Moving.StartedAtSea = P.Loc.AtSea;
      PlayStackClick(FSession);
      for (TUnit* U : taken) ReturnAirUnitToBase(FSession, *U, true);
      P.Moving.SetStackValues(false, false);
    }
    viewer.SetUpdatingStack(false);
  }
  // Stands outside the inner block, so the pick-up scope has already cleared its flags and redrawn
  // the hex.
  form->ClearLockedStack();
  return true;
}

namespace {

// Turns the display order of the stack one unit (the top one to the bottom,
// or back); a transport and its cargo move as one block.
void RotateDisplayOrder(Session& S, const TMapStack& Stack, bool NextToTop) {
  std::vector<TUnit*> units = DisplayOrderOf(S, Stack);
  // A transport moves with its cargo as one block: a unit carried by a
  // transport of the same hex is never left on top.
  const auto carriedHere = [&units](const TUnit* U) {
    const TUnit* transport = U->AboardTransport() ? U->TransportedByWhom() : nullptr;
    return transport != nullptr && std::find(units.begin(), units.end(), transport) != units.end();
  };
  // Turns until the top unit is not carried by another unit of the hex: transport, cargo, tank
  // becomes cargo, tank, transport and then tank, transport, cargo. The bound of one full turn
  // ends the loop even if no unit qualifies.
  for (std::size_t turns = 0; turns < units.size(); ++turns) {
    if (NextToTop) {
      std::rotate(units.begin(), units.begin() + 1, units.end());
    } else {
      // Reverse iterators turn the list the other way, bringing the last unit to the front: A, B,
      // C becomes C, A, B.
      std::rotate(units.rbegin(), units.rbegin() + 1, units.rend());
    }
    if (!carriedHere(units.front())) break;
  }
  SetDisplayOrder(S, Stack, units);
}

}  // namespace

// Keeps ids and not pointers, so a stored order may outlive its units; DisplayOrderOf ignores it
// once it no longer fits. Units must not contain null.
void SetDisplayOrder(Session& S, const TMapStack& Stack, const std::vector<TUnit*>& Units) {
  std::vector<std::int32_t>& order = MapMouseStateOf(S).DisplayOrder[DisplayOrderKey(Stack)];
  order.clear();
  for (const TUnit* U : Units) order.push_back(U->ID);
}

// The same forward turn as the mouse gesture, but without a press and without hiding the moving
// stack during the redraw.
void MapNextUnitInHex(Session& S, TSmallPoint Hex) {
  TMapStack* stack = MouseMapStack(S, Hex);
  if (stack == nullptr || stack->Count() < 2) return;
  RotateDisplayOrder(S, *stack, true);
  if (TMapAreaTable* table = MapAreaTableOf(S)) table->RedrawStack(Hex.x, Hex.y);
}

void TMapMouseController::RotateStack(TPress& P, bool NextToTop) {
  if (P.Stack->Count() < 2) return;
  TMapAreaTable* table = MapAreaTableOf(FSession);
  // Read before the stack is hidden. The backward turn puts this value back, while the forward
  // turn shows the stack according to whether the decision is local.
  const bool showing = table != nullptr && table->ShowMovingStack();
  // The held stack is hidden until the hex has been drawn in its new order.
  if (table != nullptr) table->SetShowMovingStack(false);
  RotateDisplayOrder(FSession, *P.Stack, NextToTop);
  if (table != nullptr) {
    if (NextToTop) {
      table->RedrawStack(P.Args.Hex.x, P.Args.Hex.y);
      table->SetShowMovingStack(P.Game.LocalDeciding);
    } else {
      table->RedrawHex(P.Args.Hex.x, P.Args.Hex.y);
      table->SetShowMovingStack(showing);
    }
  }
}

void TMapMouseController::DoubleClick(TPress& P) {
  ClearUnitsInHexLock(FSession);
  TMapMouseState& state = MapMouseStateOf(FSession);
  // With nothing in the hex and nothing in hand the double click switches one of two displays, the
  // naval review on sea and the flyout elsewhere. They exclude each other: with the flyout on, a
  // double click on sea turns it off and the review on.
  if (P.Stack->Count() == 0 && P.Moving.Count() == 0) {
    // Without a map the hex counts as not being sea.
    const bool allSea =
        FSession.map && FSession.map->GetTerrain(P.Args.Hex.x, P.Args.Hex.y) == TTerrainTypes::teSea;
    if (!allSea) {
      if (state.FlyoutOn) {
        state.FlyoutOn = false;
      } else {
        state.NavalReviewOn = false;
        state.FlyoutOn = true;
      }
    } else if (state.NavalReviewOn) {
      state.NavalReviewOn = false;
    } else {
      state.FlyoutOn = false;
      state.NavalReviewOn = true;
    }
    return;
  }
  // Noted in each phase once there are units in the hex or in hand; an attack follows only in land
  // combat declaration.
  state.ReferenceHex = P.Args.Hex;
  if (P.Game.Phase() == TPhase::pLandCombatDeclaration && P.Stack->Count() > 0 &&
      LandAttackPossible(P.Args.Hex)) {
    state.TargetHex = P.Args.Hex;
    AttackAll(FSession, P.Args.Hex, false);
  }
}

// Leaves the hex, the unit and the press in the mouse state before the menu opens, so that they
// can still be read once this method has returned.
void TMapMouseController::UnitMenu(TPress& P, bool Second) {
  TMapMouseState& state = MapMouseStateOf(FSession);
  state.UnitMenuIndex = -1;
  state.UnitMenuHex = P.Args.Hex;
  const std::vector<TUnit*> units = DisplayOrderOf(FSession, *P.Stack);
  TUnit* unit = nullptr;
  if (!units.empty()) {
    unit = units.front();
    // With the order A, B, C and B aboard C, the second gesture opens the menu for B. With fewer
    // than three units, or without that tie, it falls back to the top unit.
    if (Second && units.size() > 2 && units[1]->TransportedByWhom() == units[2]) unit = units[1];
  }
  // The id is stored instead of the pointer, with -1 for an empty hex.
  state.UnitMenuUnit = unit != nullptr ? unit->ID : -1;
  state.UnitMenuPress = P.Args;
  // An empty hex opens the menu too: a factory there may go by rail.
  TUnitMenuContext context;
  context.PopupUnit = unit;
  context.PopupHex = unit != nullptr ? unit->Hex() : P.Args.Hex;
  context.Opener = TUnitMenuOpener::Map;
  UnitMenuPopup(FSession, context, P.ScreenX - 5, P.ScreenY - 5);
}

// --- The move of the mouse --------------------------------------------------------------------

void TMapMouseController::MouseMove(const TMapMouseArgs& Args) {
  TMapAreaTable* table = MapAreaTableOf(FSession);
  IMapWindow* area = table != nullptr ? table->SelectedMapArea() : nullptr;
  TKROVGame* game = FSession.Game();
  if (area == nullptr || game == nullptr || MouseGameBeingLeft(FSession) ||
      game->LocalMajorPower() == nullptr) {
    return;
  }
  // A hex off the map changes nothing: cursor, texts and the stored hex stay as they were.
  if (Args.Hex.x < 0 || Args.Hex.x >= kMapColumns || Args.Hex.y < 0 || Args.Hex.y >= kMapRows) return;
  TMapWindows& windows = MapWindowsOf(FSession);
  TMainForm* form = windows.Host != nullptr ? windows.Host->MainForm() : nullptr;
  // Comes before the test for an illegal hex, so the held stack is drawn there too.
  table->DrawMovingStack(true, true);
  if (Args.Illegal) {
    if (form != nullptr) form->SetHelpText({});
    return;
  }
  // The cursor is still the one left by the previous event; MouseDown applies the option again
  // once this method has renewed it.
  const std::uint16_t shift =
      ApplyMoveCtrlKey(Args.Shift, FSession.view.options.MoveCtrlKey, area->Cursor);
  windows.HexUnderCursor = Args.Hex;
  const TUnitLocationFull loc = MapLocationFullForSide(game->LocalMajorPower()->Side(), Args.Hex);
  TMovingStack* moving = MouseMovingStack(FSession);
  const bool empty = moving == nullptr || moving->Count() == 0;
  // Kept for the Backspace key, which later asks about this place without a mouse event.
  if (!empty) moving->NewLocation = loc;
  TStatusFeedback feedback;
  if (empty) {
    MapMouseStateOf(FSession).OutcomePickUp = -1;
    feedback.Text = AttackOddsTextAt(FSession, Args.Hex);
    const TMapStack* stack = MouseMapStack(FSession, Args.Hex);
    // The hand shows only where the stack has at least one selectable unit.
    const bool hand = stack != nullptr && !stack->SharedEmpty() && stack->Count() > 0 &&
                      stack->AnySelectableInStack();
    area->Cursor = hand ? kCursorHandPoint : kCursorDefault;
    area->UpdateCursor();
    feedback.Cursor = area->Cursor;
  } else {
    bool disrupt = true;
    TMoveKeys keys;
    keys.CheckShift = true;
    // Only the low four bits are passed on: 72 of a double click becomes 8, and 16 of a menu press
    // becomes 0.
    keys.ShiftState = static_cast<std::uint8_t>(shift & 0x0F);
    keys.MoveCtrlKey = FSession.view.options.MoveCtrlKey;
    // One result feeds the cursor, the hint text and the outcomes, so the three agree. The cursor
    // must be set before StatusFeedback, which takes it as input.
    const TMoveResult res = moving->CanMoveTo(loc, disrupt, true, keys);
    area->Cursor = MovingCursor(FSession, *moving, res, Args.Hex);
    area->UpdateCursor();
    feedback = StatusFeedback(StatusInputsFor(FSession, Args.Hex, shift, res, loc), area->Cursor);
    MapMoveOutcomes(FSession, *moving, loc, res);
  }
  MapMouseStateOf(FSession).HelpTextColor = StatusColor(area->Cursor);
  if (form != nullptr) {
    form->SetHelpText(feedback.Text);
    ShowHexStatus(FSession, *form, Args.Hex.x, Args.Hex.y, TShiftState(static_cast<std::uint8_t>(shift)));
  }
}

void MapMouseDown(Session& S, const TMapMouseArgs& Args) {
  TMapWindows& windows = MapWindowsOf(S);
  // Stays at -1, -1 when no host window can tell where the cursor is.
  TPoint at{-1, -1};
  if (windows.Host != nullptr) at = windows.Host->CursorPos();
  TMapMouseController(S).MouseDown(Args, at.x, at.y);
}

void MapMouseMove(Session& S, const TMapMouseArgs& Args) {
  TMapMouseController(S).MouseMove(Args);
}

// Takes back what MouseMove shows: the hint line, the panels about the hex and the held stack.
// Without map windows there is nothing to take back.
void MapMouseLeave(Session& S) {
  if (!S.view.mapWindows) return;
  TMapWindows& windows = *S.view.mapWindows;
  windows.Mouse.HelpTextColor = kStatusGrey;
  if (TMainForm* form = windows.Host != nullptr ? windows.Host->MainForm() : nullptr) {
    TStatusPanels& s = form->Status;
    for (std::string* panel : {&s.Adjacent, &s.Weather, &s.WeatherZone, &s.Terrain, &s.HexName,
                               &s.Control, &s.FactRes}) {
      panel->clear();
    }
    form->SetHelpText({});
  }
  if (TUnitPanels* panels = FindUnitPanels(S); panels != nullptr && panels->UnitsInHexForm) {
    TUnitsInHexForm& uih = *panels->UnitsInHexForm;
    // A locked column of -1 means no lock. With a lock the window is set to the locked hex again.
    if (uih.LockedColumn != -1) uih.SetUIHStack(uih.LockedColumn, uih.LockedRow, true);
  }
  // The negative column is what the key commands test for before they act on the hex under the
  // mouse.
  windows.HexUnderCursor = {-1, -1};
  if (TMapAreaTable* table = MapAreaTableOf(S)) table->SetShowMovingStack(false);
}

// For callers without a mouse event of their own, such as key scrolling and Esc. Fields that are
// not set here keep their defaults.
void MapMouseMove(Session& S, TSmallPoint Hex, bool Illegal, TShiftState Shift) {
  TMapMouseArgs args;
  args.Hex = Hex;
  args.Illegal = Illegal;
  args.Shift = Shift.Bits();
  MapMouseMove(S, args);
}

}  // namespace veltrana
