#pragma once
// The game side of the stack viewers. A TGameStackViewer owns the stack its
// control shows, filters it, rebuilds the control's items when the stack
// changes, says how each cell is drawn (counter, caption, transport lines)
// and turns pointer movement and a right-click into unit events. One table
// per session holds a fixed entry for every stack viewer of the program's
// forms; a form binds its control to its entry.
//
// Display only: nothing here writes a record or changes the game. What the
// viewers hold (their stacks, the selection, the unit under the pointer) is
// this computer's view, emptied when the game is freed.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "panels/stack_viewer.h"
#include "panels/unit_data_panel.h"
#include "units/unit_filter.h"
#include "units/unit_stack.h"

namespace veltrana {

class Session;
class TUnit;
class TUnitPanels;
class TUnitsInHexForm;
class TSelectableUnitsForm;

inline constexpr int kGameStackViewerCount = 69;
// The Units-in-Hex window's viewer.
inline constexpr int kUnitsInHexViewer = 63;
// The name of each entry: the form and the control that bind to it.
std::string_view GameStackViewerName(int Index);

class TGameStackViewer {
 public:
  TGameStackViewer(TUnitPanels& Panels, std::uint8_t Index);
  ~TGameStackViewer();
  TGameStackViewer(const TGameStackViewer&) = delete;
  TGameStackViewer& operator=(const TGameStackViewer&) = delete;

  const std::uint8_t GSVIndex;
  TStackViewer* SVr = nullptr;
  TUnitData* SVUD = nullptr;

  // The units shown; null allowed. The viewer's own stack unless a form
  // sets another.
  TUnitStack* SVStack() const { return FSVStack; }
  TUnitStack& OwnStack() { return *FOwnStack; }
  // The shared empty map stack counts as none; the same stack again does
  // nothing.
  void SetSVStack(TUnitStack* Value);
  const TUnitFilter& SVFilter() const { return FSVFilter; }
  void SetSVFilter(TUnitFilter Value);

  // Binds the control (and the panel that shows the unit under the
  // pointer); the viewer's stack is emptied.
  void AssignServerAndUnitData(TStackViewer* SVrIn, TUnitData* UDIn);
  // The control goes away: the viewer forgets it.
  void Unbind();

  // A batch of stack changes: only the outermost release repaints.
  bool UpdatingStack() const { return FUpdatingCount > 0; }
  void SetUpdatingStack(bool Value);
  // The viewer's stack becomes the units of From that pass Filter, and the
  // items are rebuilt once.
  void FillStack(const TUnitStack& From, const TUnitFilter& Filter);
  // The items anew from the stack and the filter.
  void UpdateStackViewerStack();

  std::int32_t SVStackIndexOf(const TUnit* U) const;
  void SVSelectUnit(const TUnit* U);
  void SVSaveSelected();
  void SVRestoreSelected();

  // The control's events.
  void SVDoMoveOverItem(std::int32_t Item);
  void SVOnUnitMenuPopup();
  void SVOnClick();

  // The unit of an item, null when none.
  TUnit* ItemUnit(std::int32_t Item) const;

 private:
  TUnitPanels& FPanels;
  std::unique_ptr<TUnitStack> FOwnStack;
  TUnitStack* FSVStack = nullptr;
  TUnitFilter FSVFilter;
  std::int32_t FUpdatingCount = 0;
  bool InUpdateStack = false;
  std::unique_ptr<TUnitStack> SVSavedSelected;
  const TUnit* SVSavedUnit = nullptr;
  std::int32_t SVSavedTopIndex = -1;
};

// The lines joining transported units and their transports, by the kind a
// cell draws (0 to 9; -1 draws none).
int TransportStrokeKind(const TUnit& U, int Rows, bool First, bool Last);
struct TCellLine {
  int X1, Y1, X2, Y2;
  friend bool operator==(const TCellLine&, const TCellLine&) = default;
};
struct TCellRect {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
};
std::vector<TCellLine> TransportStrokeLines(int Kind, const TCellRect& R, int H, int CounterSize);

// The caption under a unit at sea: its section and the section's modifier
// in the sea area's weather ("1 (-2)", "0 (-)").
std::string SectionCaption(const Session& session, const TUnit& U);

// How one cell is drawn.
struct TCellDrawing {
  bool Draw = false;
  const TUnit* Unit = nullptr;
  bool Selected = false;
  // The counter's offsets in the cell and its size.
  int H = 1, V = 1, CounterSize = 48;
  bool StatusIndicators = true;
  std::string Caption;
  int CaptionSize = 0;
  int CaptionX = 0, CaptionY = 0;
  std::vector<TCellLine> Lines;
};
TCellDrawing SVDoDrawItem(Session& session, const TStackViewer& Control, std::int32_t Index,
                          const TCellRect& Rect, bool Selected);

// Every game stack viewer of the session, the unit menu's context and the
// main window's unit data panel (which follows the pointer).
class TUnitPanels : public TStackObserver {
 public:
  explicit TUnitPanels(Session& S);
  ~TUnitPanels() override;

  Session& session() { return FSession; }
  TGameStackViewer& GetItem(int Index) { return *FEntries[static_cast<std::size_t>(Index)]; }
  // The entry bound to a control, null for none.
  TGameStackViewer* EntryOf(const TStackViewer& Control);

  // A right-click on a cell, and what the unit menu reads of it.
  TStackViewer::TPopupRequest Popup;
  std::int32_t PopupViewerIndex = -1;
  TGameStackViewer* PopupGameStackViewer = nullptr;
  TUnitStack* PopupStack = nullptr;
  const TUnit* PopupUnit = nullptr;
  std::uint32_t UnitMenuLocation = 0;
  bool UnitMenuFromPointer = false;
  void GetPopupStackViewerUnit();

  TUnitData UniversalUnitData{TUnitDataOwner::MainWindow};
  // The Units-in-Hex window, while it exists.
  std::unique_ptr<TUnitsInHexForm> UnitsInHexForm;
  bool UnitsInHexFormExists() const { return UnitsInHexForm != nullptr; }
  // The views make the window's widget for a new window.
  std::function<void(TUnitsInHexForm&)> UnitsInHexFormCreated;
  // The main window is showing (the window's panel then follows).
  bool MainWindowVisible = true;
  // The selectable-units window while it exists, the local major power's
  // share of the selectable units, the rows the next window starts with,
  // and per unit number the pass of the search that listed it
  // (ui/selectable_units.h).
  std::unique_ptr<TSelectableUnitsForm> SelectableUnitsForm;
  std::function<void(TSelectableUnitsForm&)> SelectableUnitsFormCreated;
  TUnitStack LocalSelectableUnits;
  int SelectableRows = 2;
  std::vector<std::uint32_t> LocalSelectableMarks;
  std::uint32_t LocalSelectablePass = 0;
  bool DeterminingSelectable = false;

  // A viewer's stack changed.
  void SVStackChanged(TUnitStack& Sender) override;
  // The game goes: every viewer, panel and the window let go of its units.
  void GameFreed();

 private:
  Session& FSession;
  std::array<std::unique_ptr<TGameStackViewer>, kGameStackViewerCount> FEntries;
};

// The session's unit panels, made on first use.
TUnitPanels& UnitPanelsOf(Session& S);
TUnitPanels* FindUnitPanels(Session& S);

}  // namespace veltrana
