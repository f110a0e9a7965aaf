/*
 * Fills a window with the units of one hex or sea area and keeps the main unit data panel in step
 * with it. SetUIHStack sorts the source stack into FUIHStack, Refill passes that through the side
 * and section filter into the viewer, and ShowSummary then describes what the viewer holds. A lock
 * records its own place and copy of the stack, and ShowHexStatusUnits leaves the window alone
 * while it lasts. The Last and Locked fields use -1 for no place, and comparing against them is
 * what skips needless refills.
 */
#include "panels/units_in_hex.h"

#include "game/session.h"
#include "game/wait_cursor.h"
#include "mapview/map_mouse.h"
#include "mapview/map_windows.h"
#include "units/moving_stack.h"
#include "units/unit_location_text.h"
#include "ui/form_placement.h"
#include "panels/game_stack_viewer.h"
#include "ui/unit_cycling.h"
#include "units/map_stack.h"
#include "units/stack_grid.h"
#include "units/unit.h"
#include "units/unit_stacks.h"
#include "world/sea_area.h"

namespace veltrana {

namespace {

// The hex's own units; null for none.
TMapStack* UnitsOfHex(Session& S, std::int32_t Col, std::int32_t Row) {
  // A stack without units counts as none, so callers need only test the pointer.
  if (!S.unitStacks || !S.unitStacks->UnitStackTable) return nullptr;
  TMapStack* stack = S.unitStacks->UnitStackTable->OwnStack(Col, Row);
  return stack != nullptr && stack->Count() > 0 ? stack : nullptr;
}

// Gives null for an unknown area number, but may also return an empty stack, so callers check
// Count as well.
TUnitStack* UnitsOfSeaArea(Session& S, std::uint8_t SeaArea) {
  if (!S.seaAreas || SeaArea >= S.seaAreas->Count()) return nullptr;
  return S.seaAreas->GetItem(SeaArea)->SeaStack();
}

}  // namespace

TUnitsInHexForm::TUnitsInHexForm(TUnitPanels& Panels)
    : FPanels(Panels),
      FUIHStack(std::make_unique<TUnitStack>()),
      FLockedStack(std::make_unique<TUnitStack>()) {
  TStackViewer& ViewerControl = StackViewerUPanel;
  ViewerControl.SetRows(2);
  TGameStackViewer& v = Viewer();
  v.AssignServerAndUnitData(&ViewerControl, &FPanels.UniversalUnitData);
  // The filter and the hover callback below capture this form, while the viewer belongs to
  // FPanels; the destructor therefore unbinds the viewer.
  v.SetSVFilter([this](const TUnit& U) { return Passes(U, true); });
  ViewerControl.OnMoveOverUnit = [this](TStackViewer&, std::int32_t Index) { MoveOverUnit(Index); };
  Session& s = FPanels.session();
  Left = s.view.DesktopBounds.Left + 2;
  Top = FormTop(s, Height) + 30;
  LockedImageVisible = false;
}

TUnitsInHexForm::~TUnitsInHexForm() {
  FUIHStack->Clear();
  FLockedStack->Clear();
  TGameStackViewer& v = Viewer();
  v.OwnStack().Clear();
  v.Unbind();
}

TGameStackViewer& TUnitsInHexForm::Viewer() {
  return FPanels.GetItem(kUnitsInHexViewer);
}

bool TUnitsInHexForm::Passes(const TUnit& U, bool SideTest) const {
  // The choice index runs opposite to the section number: index 1 is section 4 and index 5 is
  // section 0. Index 0 lets every section through, and units not at sea ignore the choice.
  if (U.AtSea && GSeaSection > 0 && U.Section() != 5 - GSeaSection) return false;
  if (!SideTest) return true;
  return U.Side() == TSides::sdAllied ? CAllied : CAxis;
}

// The side flags and section index are copied as they are now, but Filter calls back into this
// form, so the context must not be used after the form is gone. Filter omits the side test because
// the sides are counted apart.
TStackTextContext TUnitsInHexForm::TextContext() const {
  TStackTextContext c;
  c.Owner = TUnitDataOwner::MainWindow;
  c.Filtered = true;
  c.AlliedAllowed = CAllied;
  c.AxisAllowed = CAxis;
  c.SectionIndex = GSeaSection;
  c.Filter = [this](const TUnit& U) { return Passes(U, false); };
  return c;
}

void TUnitsInHexForm::Refill() {
  Session& s = FPanels.session();
  BeginWaitCursor(s);
  TGameStackViewer& v = Viewer();
  // Holds the viewer while its stack is replaced; each hold needs its matching release.
  v.SetUpdatingStack(true);
  v.FillStack(*FUIHStack, [this](const TUnit& U) { return Passes(U, true); });
  v.SetUpdatingStack(false);
  EndWaitCursor(s);
  ++Refills;
}

void TUnitsInHexForm::ShowSummary() {
  if (FPanels.MainWindowVisible) {
    ShowStackData(FPanels.session(), FPanels.UniversalUnitData, Viewer().SVStack());
  }
}

// A hex's own units take precedence over those of its sea area. ClearLStack false keeps the lock,
// which SetLockedStack and UnitsMoved rely on.
void TUnitsInHexForm::SetUIHStack(std::int32_t Col, std::int32_t Row, bool ClearLStack) {
  Session& s = FPanels.session();
  const TUnitLocationFull location = MapLocationFullXY(Col, Row);
  const TSmallPoint hex{static_cast<std::int16_t>(Col), static_cast<std::int16_t>(Row)};
  // Recorded ahead of the early returns, because LastColumn and LastRow become -1 for a sea area
  // and UnitsMoved still needs a hex to show again.
  FShownColumn = Col;
  FShownRow = Row;
  if (TMapStack* stack = UnitsOfHex(s, Col, Row)) {
    if (!LastStackSeaArea && LastColumn == Col && LastRow == Row) return;
    // Clearing also resets the Last fields and the caption, so it has to come before both are set
    // below.
    if (ClearLStack) {
      ClearLockedStack();
    } else {
      FUIHStack->Clear();
    }
    LastStackSeaArea = false;
    LastSeaArea = -1;
    LastColumn = Col;
    LastRow = Row;
    stack->SortStack(hex, *FUIHStack);
  } else {
    if (!location.AtSea) {
      ClearLockedStack();
      return;
    }
    // Moving the pointer between hexes of one sea area changes nothing in the list, so no refill
    // is made.
    if (LastStackSeaArea && LastSeaArea == location.SeaAreaID) return;
    TUnitStack* sea = UnitsOfSeaArea(s, location.SeaAreaID);
    if (sea == nullptr || sea->Count() == 0) {
      ClearLockedStack();
      return;
    }
    if (ClearLStack) {
      ClearLockedStack();
    } else {
      FUIHStack->Clear();
    }
    LastStackSeaArea = true;
    LastSeaArea = location.SeaAreaID;
    LastColumn = LastRow = -1;
    sea->SortStack(hex, *FUIHStack);
  }
  // The refill comes first because the summary reads the viewer's stack, not FUIHStack.
  Refill();
  Caption = std::string(kCaption) + ": " + LocationFullText(location);
  ShowSummary();
  Notify();
}

// Locks a hex or sea area that has units; a place without any clears the lock instead. Locking the
// same place again does nothing.
void TUnitsInHexForm::SetLockedStack(std::int32_t Col, std::int32_t Row) {
  Session& s = FPanels.session();
  if (TMapStack* stack = UnitsOfHex(s, Col, Row)) {
    if (!LockedStackSeaArea && LockedColumn == Col && LockedRow == Row) return;
    LockedStackSeaArea = false;
    LockedSeaArea = -1;
    LockedColumn = Col;
    LockedRow = Row;
    stack->CopyTo(*FLockedStack);
  } else {
    const TUnitLocationFull location = MapLocationFullXY(Col, Row);
    if (!location.AtSea) {
      ClearLockedStack();
      return;
    }
    if (LockedStackSeaArea && LockedSeaArea == location.SeaAreaID) return;
    TUnitStack* sea = UnitsOfSeaArea(s, location.SeaAreaID);
    if (sea == nullptr || sea->Count() == 0) {
      ClearLockedStack();
      return;
    }
    LockedStackSeaArea = true;
    LockedSeaArea = location.SeaAreaID;
    LockedColumn = Col;
    LockedRow = Row;
    sea->CopyTo(*FLockedStack);
  }
  // Passing true here would wipe the lock just recorded above.
  SetUIHStack(Col, Row, false);
  LockedImageVisible = true;
  Notify();
}

// Drops the lock and the shown units together, leaving the window blank.
void TUnitsInHexForm::ClearLockedStack() {
  LockedStackSeaArea = false;
  LockedSeaArea = LockedColumn = LockedRow = -1;
  FLockedStack->Clear();
  LockedImageVisible = false;
  ClearUIHStack();
}

void TUnitsInHexForm::ClearUIHStack() {
  LastStackSeaArea = false;
  LastSeaArea = LastColumn = LastRow = -1;
  FUIHStack->Clear();
  TGameStackViewer& v = Viewer();
  // The viewer has a stack of its own, so emptying FUIHStack does not empty the display.
  if (v.SVStack() != nullptr && v.SVStack()->Count() > 0) {
    v.SetUpdatingStack(true);
    v.SVStack()->Clear();
    v.SetUpdatingStack(false);
  }
  Caption = kCaption;
  if (FPanels.MainWindowVisible)
    ShowStackData(FPanels.session(), FPanels.UniversalUnitData, nullptr);
  Notify();
}

// Call after units have moved. A lock whose place has emptied is dropped; otherwise the shown
// place is read again.
void TUnitsInHexForm::UnitsMoved() {
  Session& s = FPanels.session();
  if (Locked()) {
    const bool empty =
        LockedStackSeaArea
            ? [&] {
                TUnitStack* sea = UnitsOfSeaArea(s, static_cast<std::uint8_t>(LockedSeaArea));
                return sea == nullptr || sea->Count() == 0;
              }()
            : UnitsOfHex(s, LockedColumn, LockedRow) == nullptr;
    if (empty) {
      ClearLockedStack();
      return;
    }
  }
  // The hex or sea area shown is shown anew.
  if (LastColumn < 0 && LastSeaArea < 0) return;
  // Forgetting the last place defeats the same-place test in SetUIHStack, which would otherwise
  // return without refilling.
  LastColumn = LastRow = LastSeaArea = -1;
  LastStackSeaArea = false;
  SetUIHStack(FShownColumn, FShownRow, false);
}

void TUnitsInHexForm::CAlliedClick(bool Checked) {
  CAllied = Checked;
  // One side stays checked at all times: with only Allied on, unchecking it turns Axis on.
  if (!Checked && !CAxis) CAxis = true;
  Refill();
  Notify();
}

void TUnitsInHexForm::CAxisClick(bool Checked) {
  CAxis = Checked;
  if (!Checked && !CAllied) CAllied = true;
  Refill();
  Notify();
}

void TUnitsInHexForm::GSeaSectionClick(int Item) {
  // An index outside 0 to 5 falls back to 0, so -1 or 6 shows all sections.
  GSeaSection = Item < 0 || Item > 5 ? 0 : Item;
  Refill();
  Notify();
}

void TUnitsInHexForm::FormShow() {
  Session& s = FPanels.session();
  if (const TMapWindows* windows = s.view.mapWindows.get();
      windows != nullptr && windows->CurrentScreenLayout &&
      windows->CurrentScreenLayout->UnitPanelFor.ForPos.Exists) {
    const TUnitPanel& place = windows->CurrentScreenLayout->UnitPanelFor;
    Left = place.ForPos.Left;
    Top = place.ForPos.Top;
    Width = place.ForSize.Width;
    Height = place.ForSize.Height;
    const auto& d = s.view.DesktopBounds;
    // The stored place is moved back onto the desktop when that has a real area. With a right edge
    // of 1920, a width of 600 and a left of 1500, the window would end at 2100, so Left becomes
    // 1320.
    if (d.Right > d.Left && d.Bottom > d.Top) {
      if (Left < d.Left) {
        Left = d.Left;
      } else if (Left + Width > d.Right) {
        Left = d.Right - Width;
      }
      if (Top < d.Top) {
        Top = d.Top;
      } else if (Top + Height > d.Bottom) {
        Top = d.Bottom - Height;
      }
    }
  }
  int w = Width, h = Height;
  FormResize(w, h);
  Width = w;
  Height = h;
  // Starts blank and unlocked, so the next hex shown is not taken for one already on display.
  ClearLockedStack();
  Visible = true;
  Notify();
}

// Adjusts the proposed size in place, so callers must read both arguments back. A width of 530
// gets the full button captions, 529 the short ones.
void TUnitsInHexForm::FormResize(int& NewWidth, int& NewHeight) {
  if (NewWidth < kMinWidth) {
    NewWidth = kMinWidth;
  } else {
    ViewerWidth = NewWidth - 48;
  }
  if (NewWidth >= 530) {
    ButtonWidth = 60;
    CloseCaption = "&Close";
    HelpCaption = "&Help";
    HelpLeft = 422;
  } else {
    ButtonWidth = 40;
    CloseCaption = "&C";
    HelpCaption = "&H";
    HelpLeft = 402;
  }
  if (NewHeight > kMaxHeight) NewHeight = kMaxHeight;
}

void TUnitsInHexForm::StackViewerEnter() {
  if (FPanels.MainWindowVisible) ShowSummary();
}

void TUnitsInHexForm::MoveOverUnit(std::int32_t StackIndex) {
  if (!FPanels.MainWindowVisible) return;
  TGameStackViewer& v = Viewer();
  std::int32_t index = StackIndex;
  // A negative index means no unit under the pointer, so the selected item is used; if that gives
  // no valid index either, the summary is shown.
  if (index < 0 && v.SVr != nullptr) index = v.SVr->GetItem(v.SVr->ItemIndex);
  TUnitStack* stack = v.SVStack();
  if (stack != nullptr && index >= 0 && index < stack->Count()) {
    ShowUnitData(FPanels.session(), FPanels.UniversalUnitData, stack->GetItem(index));
  } else {
    ShowSummary();
  }
}

// Toggles the window. Hiding keeps the form for reuse, so it is created only once, and the
// creation hook runs before the first FormShow.
void AUnitsInHexExecute(Session& session) {
  TUnitPanels& panels = UnitPanelsOf(session);
  if (panels.UnitsInHexForm && panels.UnitsInHexForm->Visible) {
    panels.UnitsInHexForm->Visible = false;
    if (panels.UnitsInHexForm->Changed) panels.UnitsInHexForm->Changed();
    return;
  }
  if (!panels.UnitsInHexForm) {
    panels.UnitsInHexForm = std::make_unique<TUnitsInHexForm>(panels);
    if (panels.UnitsInHexFormCreated) panels.UnitsInHexFormCreated(*panels.UnitsInHexForm);
  }
  panels.UnitsInHexForm->FormShow();
  // Opened over the map, it shows the hex under the pointer at once rather
  // than waiting for the pointer to move to another hex.
  if (session.view.mapWindows && !panels.UnitsInHexForm->Locked()) {
    const TSmallPoint hex = session.view.mapWindows->HexUnderCursor;
    if (hex.x >= 0 && hex.y >= 0) panels.UnitsInHexForm->SetUIHStack(hex.x, hex.y, true);
  }
}

bool UnitsInHexShowing(Session& session) {
  TUnitPanels* panels = FindUnitPanels(session);
  return panels != nullptr && panels->UnitsInHexForm && panels->UnitsInHexForm->Visible;
}

void UnitsInHexPreviousNextRightClick(Session& session, bool Next) {
  TUnitPanels* panels = FindUnitPanels(session);
  const TUnitsInHexForm* form = panels != nullptr ? panels->UnitsInHexForm.get() : nullptr;
  const bool shown = form != nullptr && form->Visible;
  // Locked is asked only when shown is true, which also guards against a null form.
  PreviousNextRightClick(session, Next ? TCycleDirection::cdNext : TCycleDirection::cdPrevious,
                         shown, shown && form->Locked());
}

TStackTextContext StackTextContextFor(Session& session, const TUnitData& Panel) {
  TUnitPanels* panels = FindUnitPanels(session);
  // The main panel is recognised by its address and takes the form's filters even while the form
  // is hidden. Other panels use their own callback, with Owner overwritten afterwards.
  if (panels != nullptr && &Panel == &panels->UniversalUnitData && panels->UnitsInHexForm) {
    return panels->UnitsInHexForm->TextContext();
  }
  TStackTextContext c;
  if (Panel.StackTextContext) c = Panel.StackTextContext();
  c.Owner = Panel.Owner();
  return c;
}

void UnitsInHexChanging(Session& session, bool Changing) {
  TUnitPanels* panels = FindUnitPanels(session);
  if (panels == nullptr || !panels->UnitsInHexForm) return;
  TGameStackViewer& viewer = panels->UnitsInHexForm->Viewer();
  // A release always counts down, so that a window hidden meanwhile is not
  // left held.
  if (Changing && !panels->UnitsInHexForm->Visible) return;
  viewer.SetUpdatingStack(Changing);
}

void ShowHexStatusUnits(Session& session, std::int32_t Column, std::int32_t Row,
                        TMouseShift Shift) {
  TUnitPanels& panels = UnitPanelsOf(session);
  if (TUnitsInHexForm* form = panels.UnitsInHexForm.get(); form != nullptr && form->Visible) {
    if (form->Locked()) return;
    // Done before the panel is written below, since SetUIHStack may put its own summary in the
    // same panel.
    form->SetUIHStack(Column, Row, true);
  }
  TMapStack* stack = UnitsOfHex(session, Column, Row);
  TUnitData& panel = panels.UniversalUnitData;
  if (stack == nullptr) {
    ShowUnitData(session, panel, nullptr);
    return;
  }
  if (stack->Count() == 1) {
    ShowUnitData(session, panel, stack->GetItem(0));
    return;
  }
  // The whole shift state must match, so left with both Shift and Alt fits none of the cases and
  // shows the totals.
  const auto exactly = [&Shift](TMouseShift S) { return Shift == S; };
  TMouseShift leftShift, leftAlt, right, left;
  leftShift.Left = leftShift.Shift = true;
  leftAlt.Left = leftAlt.Alt = true;
  right.Right = true;
  left.Left = true;
  const TUnitStack* moving =
      session.unitStacks ? session.unitStacks->CurrentMovingStack() : nullptr;
  const bool movingEmpty = moving == nullptr || moving->Count() == 0;
  // A plain left click shows the top unit only while no stack is being moved; during a move it
  // shows the totals.
  if (exactly(leftShift) || exactly(leftAlt) || exactly(right) || (exactly(left) && movingEmpty)) {
    // The unit on top as the map shows it, after the player's rotations.
    ShowUnitData(session, panel, DisplayTopUnit(session, *stack));
  } else {
    ShowStackData(session, panel, stack);
  }
}

}  // namespace veltrana
