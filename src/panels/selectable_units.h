#pragma once
// The selectable-units window: in the steps whose rules leave the player a
// list of units to pick up next (air missions, unloading, invasion, shore
// bombardment, rebasing, reorganising and the others), the units of that
// list that belong to the major power played at this computer show in a
// small stay-on-top window ("Selectable"), one counter per row. A click on a
// counter picks the unit up as a click on the map would; a click to the
// right of it centres the map on the unit.
//
// All of it is this computer's view: the local list, the window and its row
// count are never saved and never hashed. The rules fill the session's list
// of selectable units (TUnitStacks::SelectableUnits); this reduces it.

#include <cstdint>
#include <functional>
#include <vector>

#include "panels/stack_viewer.h"

namespace veltrana {

class Session;
class TGameStackViewer;
class TUnit;
class TUnitPanels;
class TUnitStack;

// The game stack viewer of the window.
inline constexpr int kSelectableUnitsViewer = 54;

class TSelectableUnitsForm {
 public:
  static constexpr const char* kCaption = "Selectable";
  static constexpr const char* kHint =
      "Click on a unit to select it.  Click to the right of a unit to center the map on the unit.";
  static constexpr const char* kListHint = "Click to the right of a unit to center the map on the unit.";
  static constexpr const char* kViewerHint = "Click on a unit to select it.";
  static constexpr const char* kGone = "Unit is no longer on the map.";
  // A row holds one 60-pixel counter; the header and the frame take 60.
  static constexpr int kRowHeight = 67;
  static constexpr int kFrameHeight = 60;
  static constexpr int kMinHeight = 194;
  // Presses left of this (window co-ordinates) are on the counter.
  static constexpr int kCounterRight = 68;
  static constexpr int kCounterOffset = 8;

  // Made by the callers' pattern, owned by the panels: its viewer is bound
  // to entry 54 with the main window's unit data panel, placed at the
  // screen's top-left corner. Nothing is bound while the game or the
  // program closes.
  explicit TSelectableUnitsForm(TUnitPanels& Panels);
  ~TSelectableUnitsForm();
  TSelectableUnitsForm(const TSelectableUnitsForm&) = delete;
  TSelectableUnitsForm& operator=(const TSelectableUnitsForm&) = delete;

  int Left = 0, Top = 0, Width = 120, Height = 179;
  bool Visible = false;
  // A click is being handled: pointing and further clicks are ignored.
  bool ProcessingClick = false;
  // The list: one item per unit, the selected row (-1 for none), its height.
  std::int32_t ItemCount = 0;
  std::int32_t ItemIndex = -1;
  int ListHeight = 155;
  // How often the window was shown (hidden and shown again by a refresh).
  std::int32_t Shows = 0;
  // The list's colours ($00BBGGRR), the local major power's, and how often
  // the list was repainted in them.
  std::uint32_t ListColour = 0xFFFFFF, ListFontColour = 0;
  std::int32_t ListRepaints = 0;

  TGameStackViewer& Viewer();
  // The hidden viewer (60-pixel counters) that carries entry 54's stack.
  TStackViewer SelectedUnitsViewer{TStackViewerKind::Sta5, 107};
  // The unit of a row, null when none.
  TUnit* RowUnit(std::int32_t Row) const;

  // FormShow: the list refilled, the rows by the window's monitor
  // (MonitorHeight pixels high) and the units, the height by the rows.
  void FormShow(int MonitorHeight);
  // FormResize: the rows by the window's height, the viewer's and the
  // list's height by them.
  void FormResize();
  // The pointer over a row (-1: over none; the selected row then counts).
  void MoveOverItem(std::int32_t Row);
  // A button pressed on a row (-1: none) at X in the window's co-ordinates;
  // Right for the right button; Screen: the pressed point on the screen.
  void MouseDown(std::int32_t Row, int X, bool Right, TScreenPoint Screen);
  // The list's click and double click and the viewer's click.
  void Click();
  // A click on the header: the general help on the window.
  void HeaderClick();
  // The mouse left the window: the map areas set their cursors anew.
  void MouseLeave();

  // The view shows the model anew; Destroyed: the model goes, and its view
  // with it.
  std::function<void()> Changed;
  std::function<void()> Destroyed;

 private:
  void Notify() {
    if (Changed) Changed();
  }
  TUnitPanels& FPanels;
  bool FBound = false;
};

// DetermineSelectableUnits: fills the local list with the units of the
// step's list (or of the air-mission stacks of the air subphase) that the
// local major power picks up, marking each selectable; true when any. In a
// step that uses no list, or without a local major power, the window is
// closed, the session's list emptied and the answer false. Allocates
// nothing once the lists have grown to their size.
bool DetermineSelectableUnits(Session& session);
// RefreshSelectableUnitsForm: the window (which must exist) takes the local
// list and shows it, or closes when it is empty.
void RefreshSelectableUnitsForm(Session& session);
// The callers' pattern: with a game (and, unless AlsoWhileRestoring, no
// restore running) and units to offer, the window is made when missing and
// refreshed.
void ShowSelectableUnits(Session& session, bool AlsoWhileRestoring = false);
// The window goes (ClearSelectableUnits frees it).
void FreeSelectableUnitsForm(Session& session);
// The window, null when none.
TSelectableUnitsForm* SelectableUnitsForm(Session& session);
// RefreshGoDragList: the list repaints in the local major power's colours.
void RefreshSelectableUnitsColours(Session& session);

}  // namespace veltrana
