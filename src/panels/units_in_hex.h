#pragma once
// The Units-in-Hex window: a small stay-on-top panel that shows the units
// of the hex or sea area under the mouse pointer, or of the hex or sea area
// it is locked to, filtered by side and by sea-area section. Pointing at a
// counter shows the unit in the main window's unit data panel. Display
// only: pointing and locking write no record.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "panels/stack_viewer.h"
#include "panels/unit_texts.h"

namespace veltrana {

class Session;
class TUnitPanels;
class TUnitStack;
class TGameStackViewer;
class TStackViewer;

class TUnitsInHexForm {
 public:
  static constexpr const char* kCaption = "Units in Hex";
  static constexpr int kMinWidth = 490;
  static constexpr int kMaxHeight = 232;

  // Made by the main window's toggle: its viewer bound to entry 63 with
  // the main window's unit data panel.
  explicit TUnitsInHexForm(TUnitPanels& Panels);
  ~TUnitsInHexForm();
  TUnitsInHexForm(const TUnitsInHexForm&) = delete;
  TUnitsInHexForm& operator=(const TUnitsInHexForm&) = delete;

  std::string Caption = kCaption;
  int Left = 0, Top = 0, Width = 450, Height = 344;
  bool Visible = false;
  bool LockedImageVisible = false;
  // The check boxes and the section group ("All", "4" ... "0").
  bool CAllied = true;
  bool CAxis = true;
  int GSeaSection = 0;
  // The buttons' captions and places (FormResize).
  std::string CloseCaption = "&C", HelpCaption = "&H";
  int ButtonWidth = 40, HelpLeft = 402, ViewerWidth = 0;

  // Before filtering, in display order.
  TUnitStack& UIHStack() { return *FUIHStack; }
  TUnitStack& LockedStack() { return *FLockedStack; }
  bool LastStackSeaArea = false;
  std::int32_t LastSeaArea = -1, LastColumn = -1, LastRow = -1;
  bool LockedStackSeaArea = false;
  std::int32_t LockedSeaArea = -1, LockedColumn = -1, LockedRow = -1;
  bool Locked() const { return LockedColumn != -1 || LockedSeaArea != -1 || LockedStackSeaArea; }
  // How often the viewer was refilled.
  std::int32_t Refills = 0;

  TGameStackViewer& Viewer();
  // The stack viewer (a TStackViewerSts of two rows).
  TStackViewer StackViewerUPanel{TStackViewerKind::Sts, 402};

  // Shows the units of the hex (or of its sea area when the hex has none).
  void SetUIHStack(std::int32_t Col, std::int32_t Row, bool ClearLStack);
  void SetLockedStack(std::int32_t Col, std::int32_t Row);
  void ClearLockedStack();
  void ClearUIHStack();
  // Units moved: a locked hex left without units unlocks; the hex shown is
  // shown anew.
  void UnitsMoved();

  // The controls.
  void CAlliedClick(bool Checked);
  void CAxisClick(bool Checked);
  void GSeaSectionClick(int Item);
  void FormShow();
  void FormResize(int& NewWidth, int& NewHeight);
  void StackViewerEnter();
  void MoveOverUnit(std::int32_t StackIndex);

  // Whether a unit passes the panel's filter; with SideTest off only the
  // section counts (the stack totals count the sides apart).
  bool Passes(const TUnit& U, bool SideTest) const;
  TStackTextContext TextContext() const;

  std::function<void()> Changed;

 private:
  void Refill();
  void ShowSummary();
  void Notify() {
    if (Changed) Changed();
  }
  TUnitPanels& FPanels;
  // The hex last pointed at (the sea area's units show for a sea hex).
  std::int32_t FShownColumn = -1, FShownRow = -1;
  std::unique_ptr<TUnitStack> FUIHStack;
  std::unique_ptr<TUnitStack> FLockedStack;
};

// The main window's "Toggle Units in Hex Panel On/Off": made and shown, or
// hidden when it shows.
void AUnitsInHexExecute(Session& session);
bool UnitsInHexShowing(Session& session);
// A right-click on Previous or Next: with the window up and not locked, the
// selected hex's units change whether they may act and the command runs.
void UnitsInHexPreviousNextRightClick(Session& session, bool Next);

// Units are being changed (true) or are done (false): the Units-in-Hex
// window's viewer, while the window shows, holds still and repaints once
// when the outermost change is done.
void UnitsInHexChanging(Session& session, bool Changing);

// Holds the Units-in-Hex viewer still for the time of a scope.
class TUnitsInHexHold {
 public:
  explicit TUnitsInHexHold(Session& session) : FSession(session) {
    UnitsInHexChanging(FSession, true);
  }
  ~TUnitsInHexHold() { UnitsInHexChanging(FSession, false); }
  TUnitsInHexHold(const TUnitsInHexHold&) = delete;
  TUnitsInHexHold& operator=(const TUnitsInHexHold&) = delete;

 private:
  Session& FSession;
};

// The stack texts' context of a panel: the main window's panel follows the
// Units-in-Hex window's filter while the window exists; another panel its
// owning form's filter, when the form gives one.
TStackTextContext StackTextContextFor(Session& session, const TUnitData& Panel);

// ShowHexStatus, steps 5 and 6: the Units-in-Hex window follows the hex
// unless locked; the main window's unit data panel shows the hex's lone
// unit, its first unit for the shift states that pick it, else the summary.
void ShowHexStatusUnits(Session& session, std::int32_t Column, std::int32_t Row, TMouseShift Shift);

}  // namespace veltrana
