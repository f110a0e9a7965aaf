#pragma once
// The mouse over a game map window (TMapMouseController): a press picks
// units up into the moving stack, sends it to the hex under the mouse,
// brings another unit of a hex's stack to the top, opens the unit menu,
// switches a stack's selectability, attacks a hex with everything adjacent
// or switches the hover windows; every move of the mouse refreshes the
// cursor and the hint line that say what a press would do. Standard C++
// only: the Qt widget turns its events into TMapMouseArgs.
//
// Hovering changes nothing the computers share. Picking up stays on this
// computer until MoveTo's records; a player's own rotation of a stack is
// this computer's display order (TMapMouseState), never saved nor hashed.

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "countries/unit_colors.h"
#include "units/move_results.h"
#include "tables/small_point.h"
#include "ui/key_state.h"
#include "units/unit_location.h"

namespace veltrana {

class Session;
class TMapStack;
class TMovingStack;
class TUnit;
struct TStatusInputs;

// The shift state of a mouse event, compared as a whole.
namespace mouse_shift {
inline constexpr std::uint16_t ssShift = 1;
inline constexpr std::uint16_t ssAlt = 2;
inline constexpr std::uint16_t ssCtrl = 4;
inline constexpr std::uint16_t ssLeft = 8;
inline constexpr std::uint16_t ssRight = 16;
inline constexpr std::uint16_t ssMiddle = 32;
inline constexpr std::uint16_t ssDouble = 64;
}  // namespace mouse_shift

// A press or a move of the mouse over a map area.
struct TMapMouseArgs {
  std::uint16_t Shift = 0;
  // The position in the map's drawing units (before zoom).
  std::int32_t X = 0, Y = 0;
  TSmallPoint Hex{-1, -1};
  std::uint8_t Hexside = 0;
  // On no legal hex, on no legal hexside.
  bool Illegal = false;
  bool IllegalHS = false;
};

// The gestures, each one exact shift value; every other value does nothing.
enum class TMouseGesture : std::uint8_t {
  None,
  LeftClick,         // 8
  CtrlClick,         // 12
  NextUnitToTop,     // 9: Shift + left
  BottomUnitToTop,   // 10: Alt + left
  DoubleClick,       // 72
  UnitMenu,          // 16, 20
  UnitMenuSecond,    // 18: Alt + right
  ToggleSelectable,  // 17: Shift + right
};
TMouseGesture MouseGestureOf(std::uint16_t Shift);

// "Move Ctrl Key": over a legal-move cursor Ctrl swaps its meaning for the
// left button; elsewhere the keys keep theirs.
std::uint16_t ApplyMoveCtrlKey(std::uint16_t Shift, bool MoveCtrlKey, int Cursor);

// This computer's state of the map's mouse: view state, never saved.
struct TMapMouseState {
  // The last screen position the mouse was found at.
  std::int32_t LastScreenX = -1, LastScreenY = -1;
  // The last plain click, and whether the next move's undo goes back to it
  // (a Ctrl-click step move keeps its undo place there).
  TUnitLocationFull LastClickedLocation;
  bool Continuation = false;
  // The unit menu: its stack's hex, its unit (none: -1), its index and the
  // press that "Next Unit" replays.
  TSmallPoint UnitMenuHex{-1, -1};
  std::int32_t UnitMenuUnit = -1;
  std::int32_t UnitMenuIndex = -1;
  std::optional<TMapMouseArgs> UnitMenuPress;
  // The target hex of the unit commands, the reference hex of the filters.
  TSmallPoint TargetHex{-1, -1};
  TSmallPoint ReferenceHex{-1, -1};
  // The hover windows.
  bool FlyoutOn = false;
  bool NavalReviewOn = false;
  // The pick-up (its first unit) whose refusal outcome was taken.
  std::int32_t OutcomePickUp = -1;
  // The hint line's colour.
  TColor HelpTextColor = 0x808080;
  // A player's own order of a hex's stack (Shift+left, Alt+left): the
  // units' numbers, top first. Read while it names the stack's units.
  std::map<std::int32_t, std::vector<std::int32_t>> DisplayOrder;
};

TMapMouseState& MapMouseStateOf(Session& S);

// The units of a hex's stack in this computer's display order: the game's
// order, unless the player rotated the stack here.
std::vector<TUnit*> DisplayOrderOf(Session& S, const TMapStack& Stack);
// The unit shown on top of the stack; null for an empty stack.
TUnit* DisplayTopUnit(Session& S, const TMapStack& Stack);
// This computer's display order of the stack becomes Units (top first).
void SetDisplayOrder(Session& S, const TMapStack& Stack, const std::vector<TUnit*>& Units);
// The unit menu's Next Unit: the top unit of the hex goes to the bottom so
// the next one shows on top, as Shift + left on the map does.
void MapNextUnitInHex(Session& S, TSmallPoint Hex);

class TMapMouseController {
 public:
  explicit TMapMouseController(Session& S);
  void MouseDown(const TMapMouseArgs& Args, std::int32_t ScreenX = -1, std::int32_t ScreenY = -1);
  void MouseMove(const TMapMouseArgs& Args);

 private:
  struct TPress;
  void LeftClick(TPress& P);
  void CtrlClick(TPress& P);
  void RotateStack(TPress& P, bool NextToTop);
  void DoubleClick(TPress& P);
  void UnitMenu(TPress& P, bool Second);
  void PickUpTopUnit(TPress& P);
  void PickUpGroup(TPress& P);
  bool UnitsInHexPickUp(TPress& P);
  void CtrlClickMove(TPress& P);
  bool LandAttackPossible(TSmallPoint Hex) const;
  Session& FSession;
};

void MapMouseDown(Session& S, const TMapMouseArgs& Args);
void MapMouseMove(Session& S, const TMapMouseArgs& Args);
// The move of the mouse as the main window's tests and key commands give it.
void MapMouseMove(Session& S, TSmallPoint Hex, bool Illegal, TShiftState Shift);
// The mouse left a game map window: the hint line and the status panels of
// the hex under the cursor are emptied (the theatre, area and land region
// panels keep theirs), a locked Units-in-Hex window shows its locked hex
// again, no hex is under the cursor and the moving stack's picture is
// taken off the map.
void MapMouseLeave(Session& S);

// The facts of the status line for the moving stack over Hex, as the map's
// mouse handling gathers them (the feedback itself is status_feedback.h).
TStatusInputs StatusInputsFor(Session& S, TSmallPoint Hex, std::uint16_t Shift, TMoveResult Res,
                              const TUnitLocationFull& Location);
// The refusals whose showing costs something, once per pick-up on the
// deciding computer: a factory with no place to set up is lost (record
// 56), a partisan with none marks the stack (NoValidAirRTBHex).
void MapMoveOutcomes(Session& S, TMovingStack& Stack, const TUnitLocationFull& Location,
                     TMoveResult Res);

}  // namespace veltrana
