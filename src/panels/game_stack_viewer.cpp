/*
 * Links each stack viewer control to a stack of units and works out what its cells look like. A
 * change to an observed stack arrives at TUnitPanels::SVStackChanged, which has the entries
 * showing that stack rebuild their items. An item holds an index into the stack, so drawing, menus
 * and pointer events go from item to index to unit through ItemUnit. Stacks carry a view count and
 * an observer that entries keep in balance as they switch stacks. A control must be bound with
 * AssignServerAndUnitData before its entry can show anything.
 */
#include "panels/game_stack_viewer.h"

#include <array>

#include "game/krov_game.h"
#include "game/session.h"
#include "standins/ui.h"
#include "ui/main_form.h"
#include "panels/selectable_units.h"
#include "panels/unit_texts.h"
#include "panels/units_in_hex.h"
#include "ui/unit_menu.h"
#include "units/naval_unit.h"
#include "units/unit.h"
#include "units/unit_stacks.h"
#include "world/sea_area.h"
#include "world/weather_types.h"

namespace veltrana {

namespace {

// The position is the viewer's index, so the order matters: "UnitsInHex" must stay at 63, the
// value of kUnitsInHexViewer. A name left out would shift the later ones and leave an empty name
// at the end, without a compile error.
constexpr std::array<std::string_view, kGameStackViewerCount> kViewerNames{
    "AirAttackPerforming",
    "AirAttackTargets",
    "AirCombatAttackingBombers",
    "AirCombatAttackingFighters",
    "AirCombatDefendingBombers",
    "AirCombatDefendingFighters",
    "AirCombatAffected",
    "AirReserves",
    "AntiAirCombat",
    "CarrierChoiceAir",
    "CarrierChoiceCarriers",
    "CarrierChoiceOtherCarriers",
    "CommitSubmarines",
    "ContinueMoving",
    "DropOff",
    "FlyOut",
    "LandCombatAttackers",
    "LandCombatDefenders",
    "LendLeaseAir1",
    "LendLeaseAir2",
    "LendLeaseAir3",
    "LendLeaseAir4",
    "LendLeaseAir5",
    "MainUnitFilter",
    "NavalAbortCurrent",
    "NavalAbortChosen",
    "NavalAbortQueued",
    "NavalCombatAxis",
    "NavalCombatAllied",
    "NavalCombatIncludeType1",
    "NavalCombatIncludeType2",
    "NavalCombatResults",
    "NavalInterception1",
    "NavalInterception2",
    "NewOwner",
    "OverstackedCorrection",
    "Placement",
    "PlaneRoleUndecided",
    "PlaneRoleFriendly",
    "PlaneRoleEnemy",
    "Pool",
    "Production",
    "Reform",
    "Reorganize",
    "Reserves",
    "ScrapList",
    "Scrapped",
    "ScrapOnMap",
    "ScrapInProduction",
    "ScrapInForcePool",
    "ScrapEntering",
    "ScrapAirReservesToRepair",
    "SectionMovingStack",
    "SectionSection",
    "SelectableUnits",
    "SelectUnits",
    "SetupAir",
    "SetupLandNaval",
    "StandingOrdersReview04",
    "SupplySources",
    "SurpriseSpendingWinner",
    "SurpriseSpendingLoser",
    "UnitDialog",
    "UnitsInHex",
    "USNavalCombat",
    "UnitsList",
    "BreakDownFirst",
    "BreakDownSecond",
    "NavalMoveTest"};

// The modifier of a section in a weather (fine, rain, storm, snow,
// blizzard), 255 where no unit can be.
constexpr std::uint8_t kSectionWeatherModifiers[5][5] = {
    {255, 2, 1, 0, 0}, {255, 3, 2, 1, 0},         {255, 255, 255, 255, 255},
    {255, 3, 2, 1, 0}, {255, 255, 255, 255, 255},
};

constexpr int kCaptionStartSize = 20;
constexpr int kCaptionLeastSize = 2;
constexpr int kCaptionMaxHeight = 16;

}  // namespace

std::string_view GameStackViewerName(int Index) {
  return Index >= 0 && Index < kGameStackViewerCount ? kViewerNames[static_cast<std::size_t>(Index)]
                                                     : std::string_view();
}

// --- TGameStackViewer ------------------------------------------------------

TGameStackViewer::TGameStackViewer(TUnitPanels& Panels, std::uint8_t Index)
    : GSVIndex(Index), FPanels(Panels), FOwnStack(std::make_unique<TUnitStack>()) {
  // A new entry shows its own stack and counts as its one view, so SetSVStack can later count it
  // down like any other stack.
  FSVStack = FOwnStack.get();
  FSVStack->SetViewCount(1);
  FSVStack->SetOnChanged(&FPanels);
}

// The own stack dies with the entry, so its observer goes first. A stack set by a form lives on:
// the entry gives back its one view, and the observer is removed only when no view is left.
TGameStackViewer::~TGameStackViewer() {
  FOwnStack->SetOnChanged(nullptr);
  if (FSVStack != nullptr && FSVStack != FOwnStack.get() && FSVStack->OnChanged() == &FPanels) {
    FSVStack->SetViewCount(FSVStack->ViewCount() - 1);
    if (FSVStack->ViewCount() <= 0) FSVStack->SetOnChanged(nullptr);
  }
}

// Moves this entry's view from the old stack to the new one. If two entries show the same stack
// and one leaves, its count goes from 2 to 1 and the observer stays for the other; at 0 it is
// removed.
void TGameStackViewer::SetSVStack(TUnitStack* Value) {
  Session& s = FPanels.session();
  if (s.unitStacks && Value == &s.unitStacks->EmptyMapStack) Value = nullptr;
  if (Value == FSVStack) return;
  // The strings belong to items by position, so they would label the wrong units of the new stack.
  if (SVr != nullptr) SVr->Strings.clear();
  if (FSVStack != nullptr) {
    FSVStack->SetViewCount(FSVStack->ViewCount() - 1);
    if (FSVStack->ViewCount() <= 0) FSVStack->SetOnChanged(nullptr);
  }
  FSVStack = Value;
  if (SVr != nullptr && SVr->Destroying) return;
  if (FSVStack != nullptr) {
    FSVStack->SetViewCount(FSVStack->ViewCount() + 1);
    FSVStack->SetOnChanged(&FPanels);
  }
  if (SVUD != nullptr) {
    // The panel gets a unit only when the stack holds exactly one; with none or several it is
    // passed null.
    ShowUnitData(s, *SVUD,
                 FSVStack != nullptr && FSVStack->Count() == 1 ? FSVStack->GetItem(0) : nullptr);
  }
  UpdateStackViewerStack();
}

void TGameStackViewer::SetSVFilter(TUnitFilter Value) {
  FSVFilter = std::move(Value);
  UpdateStackViewerStack();
}

// The stack emptied is the one now shown, which may be one a form has set, so a form has to bind
// first and fill the stack afterwards. A null control ends the binding after the fields are
// stored.
void TGameStackViewer::AssignServerAndUnitData(TStackViewer* SVrIn, TUnitData* UDIn) {
  if (FSVStack == nullptr) SetSVStack(FOwnStack.get());
  FSVStack->Clear();
  SVr = SVrIn;
  SVUD = UDIn;
  if (SVr == nullptr) return;
  SVr->SVIndex = GSVIndex;
  SVr->PopupRequest = &FPanels.Popup;
  SVr->OnMoveOverUnit = nullptr;
  SVr->OnUnitMenuPopup = [this](TStackViewer&) { SVOnUnitMenuPopup(); };
  // Only the Units-in-Hex viewer gets the click handler, which undoes a selection.
  if (GSVIndex == kUnitsInHexViewer) {
    SVr->OnClick = [this](TStackViewer&) { SVOnClick(); };
  }
  UpdateStackViewerStack();
}

// The stack, its view count and its observer stay as they are; SVStackChanged passes over an entry
// without a control. The batch count is dropped because it belonged to the control that is going.
void TGameStackViewer::Unbind() {
  FUpdatingCount = 0;
  SVr = nullptr;
  SVUD = nullptr;
}

// Batches nest by counting. The calls true, true, false, false give 1, 2, 1, 0: the control's
// updates begin at the first call and end at the last. An unbound, empty or hidden control holds
// no batch, and a release without a batch does nothing.
void TGameStackViewer::SetUpdatingStack(bool Value) {
  if (SVr == nullptr || SVr->Count() == 0 || !SVr->Showing) {
    FUpdatingCount = 0;
    return;
  }
  if (Value) {
    if (FUpdatingCount == 0) {
      SVr->BeginUpdate();  // the items
      SVr->BeginUpdate();  // the captions
    }
    ++FUpdatingCount;
    return;
  }
  if (FUpdatingCount == 0) return;
  if (--FUpdatingCount == 0) {
    // Two ends match the two begins above.
    SVr->EndUpdate();
    SVr->EndUpdate();
    if (SVUD != nullptr) RefreshUnitData(FPanels.session(), *SVUD);
  }
}

void TGameStackViewer::UpdateStackViewerStack() {
  Session& s = FPanels.session();
  if (GameBusy(s)) return;
  if (SVr == nullptr) {
    FUpdatingCount = 0;
    InUpdateStack = false;
    return;
  }
  // A rebuild can be entered again from a call it makes. The inner one refills the items but
  // leaves the unit panel and OnStackChanged to the outer one, so listeners don't hear of a
  // half-finished state.
  const bool nested = InUpdateStack;
  InUpdateStack = true;
  const bool wasUpdating = UpdatingStack();
  // An empty control cannot hold an update: it is put into update mode by
  // hand so that the rebuild repaints once.
  const bool bracket = !wasUpdating;
  if (bracket) SVr->BeginUpdate();
  try {
    SVr->ClearItems();
    if (FSVStack != nullptr) {
      for (std::int32_t i = 0; i < FSVStack->Count(); ++i) {
        const TUnit* u = FSVStack->GetItem(i);
        // Items keep the unit's index in the stack, not its rank among those shown. If only units
        // 1 and 3 pass the filter, item 0 holds 1 and item 1 holds 3. A null unit is listed only
        // when there is no filter.
        if (!FSVFilter || (u != nullptr && FSVFilter(*u))) SVr->AddItem(i);
      }
    }
    if (!nested && SVUD != nullptr) RefreshUnitData(s, *SVUD);
    SVr->SetReadOnly(SVr->ReadOnlyWish());
    if (FSVStack == nullptr || FSVStack->Count() == 0) SVr->ItemIndex = -1;
    if (!nested && SVr->OnStackChanged) SVr->OnStackChanged(*SVr);
  } catch (...) {
    // The begun update has to be ended here too, or the control would stay in update mode. The
    // flag goes back to its earlier value, not to false, since an outer rebuild may still be
    // running.
    if (bracket) SVr->EndUpdate();
    InUpdateStack = nested;
    throw;
  }
  if (bracket) {
    SVr->EndUpdate();
    if (SVUD != nullptr) RefreshUnitData(s, *SVUD);
  }
  InUpdateStack = nested;
}

// From must not be the stack shown, because that one is emptied before From is read.
void TGameStackViewer::FillStack(const TUnitStack& From, const TUnitFilter& Filter) {
  if (FSVStack == nullptr) return;
  // One rebuild for the whole fill, not one for each unit added.
  TStackObserver* observer = FSVStack->OnChanged();
  FSVStack->SetOnChanged(nullptr);
  FSVStack->Clear();
  FSVStack->AddStack(From, Filter);
  FSVStack->SetOnChanged(observer);
  // The one notice goes through the observer rather than straight to a rebuild, so other entries
  // showing this stack follow as well.
  if (observer != nullptr) observer->SVStackChanged(*FSVStack);
}

std::int32_t TGameStackViewer::SVStackIndexOf(const TUnit* U) const {
  if (SVr == nullptr || FSVStack == nullptr) return -1;
  for (std::int32_t i = 0; i < SVr->Count() && i < FSVStack->Count(); ++i) {
    if (FSVStack->GetItem(i) == U) return i;
  }
  return -1;
}

void TGameStackViewer::SVSelectUnit(const TUnit* U) {
  const std::int32_t i = SVStackIndexOf(U);
  if (i < 0) return;
  SVr->SelectItem(i, true);
}

// Remembers the selected units themselves, not their positions, so that the selection can be found
// again after the stack has been reordered or rebuilt. The top row is the exception and is kept as
// a number.
void TGameStackViewer::SVSaveSelected() {
  if (!SVSavedSelected) SVSavedSelected = std::make_unique<TUnitStack>();
  SVSavedSelected->Clear();
  SVSavedTopIndex = SVr != nullptr ? SVr->TopIndex : -1;
  SVSavedUnit = nullptr;
  if (FSVStack == nullptr || SVr == nullptr) return;
  SVSavedUnit = ItemUnit(SVr->ItemIndex);
  for (std::int32_t i = 0; i < SVr->Count(); ++i) {
    if (!SVr->IsSelected(i)) continue;
    if (TUnit* u = ItemUnit(i)) SVSavedSelected->Append(u);
  }
}

void TGameStackViewer::SVRestoreSelected() {
  if (!SVSavedSelected || SVr == nullptr) return;
  if (FSVStack != nullptr) {
    SVr->ClearSelection();
    for (std::int32_t i = 0; i < SVSavedSelected->Count(); ++i) {
      const std::int32_t at = FSVStack->IndexOf(SVSavedSelected->GetItem(i));
      // Units that have left the stack since the save are passed over.
      if (at >= 0) SVr->SelectItem(at, true);
    }
    SVr->TopIndex = SVSavedTopIndex;
    if (SVSavedUnit != nullptr) {
      SVr->ItemIndex = FSVStack->IndexOf(const_cast<TUnit*>(SVSavedUnit));
    }
  }
  if (SVr->OnStackChanged) SVr->OnStackChanged(*SVr);
}

// Goes from the item to the stack index and then to the unit. The range is checked because the
// stack may have shrunk since the items were built: an item holding 3 gives null once only two
// units remain.
TUnit* TGameStackViewer::ItemUnit(std::int32_t Item) const {
  if (SVr == nullptr || FSVStack == nullptr) return nullptr;
  const std::int32_t index = SVr->GetItem(Item);
  return index >= 0 && index < FSVStack->Count() ? FSVStack->GetItem(index) : nullptr;
}

// Leaving the items is reported as index -1. Nothing is reported during a batch, when items and
// stack may disagree.
void TGameStackViewer::SVDoMoveOverItem(std::int32_t Item) {
  if (SVr == nullptr) return;
  const std::int32_t index = Item >= 0 ? SVr->GetItem(Item) : -1;
  if (SVr->OnMoveOverUnit && !UpdatingStack()) SVr->OnMoveOverUnit(*SVr, index);
}

void TGameStackViewer::SVOnUnitMenuPopup() {
  // The menu's unit is the one the item stands for, not the item's place.
  TUnit* u = FPanels.Popup.Viewer == SVr ? ItemUnit(FPanels.Popup.ItemIndex) : nullptr;
  // No menu opens for a unit whose setup status is 3 or 5.
  if (u == nullptr || u->SetupStatus() == 5 || u->SetupStatus() == 3) return;
  FPanels.UnitMenuFromPointer = true;
  const TScreenPoint at = FPanels.Popup.ScreenPos;
  // This call uses up the request and sets its item to -1, so the unit has to be looked up before
  // it.
  FPanels.GetPopupStackViewerUnit();
  UnitMenuPopup(FPanels.session(), *u, at.X, at.Y, TUnitMenuOpener::StackViewer);
}

// Only ever takes a selection away: if the current item is selected after the click, it is
// deselected.
void TGameStackViewer::SVOnClick() {
  if (SVr == nullptr || !FPanels.UnitsInHexFormExists()) return;
  if (SVr->IsSelected(SVr->ItemIndex)) SVr->SelectItem(SVr->ItemIndex, false);
}

// --- Drawing -----------------------------------------------------------------

int TransportStrokeKind(const TUnit& U, int Rows, bool First, bool Last) {
  // Picks strokes so that neighbouring cells meet. A lone passenger without a link of its own in
  // the first of three rows draws kind 1, down from its middle, and its transport in the next row
  // draws kind 0, up to its middle. A passenger in the last row draws 7, up the right edge, to
  // meet a transport at the top of a column, which draws 2. With a single row the strokes are
  // level: 8 to the right, 4 to the left, 9 both ways.
  if (U.AboardTransport()) {
    const TUnit* t = U.TransportedByWhom();
    if (t != nullptr && t->TransportingTotal() == 2) {
      if (t->GetTransLink(1) == &U) {
        return Last || Rows == 1 || (First && Rows == 2) ? 8 : 1;
      }
      if (Rows == 1) return 9;
      return Last ? 7 : First ? 1 : 3;
    }
    if (U.GetTransLink(1) != nullptr || Rows == 1) return 8;
    return Last ? 7 : 1;
  }
  if (U.TransportingTotal() > 0) {
    const TUnit* first = U.GetTransLink(1);
    // The first passenger has a link of its own. If it is aboard this very unit, the strokes are
    // those of a middle link; otherwise the line runs on past this cell to the left.
    if (first != nullptr && first->GetTransLink(1) != nullptr) {
      if (first->TransportedByWhom() == &U) return Rows == 1 ? 9 : First ? 1 : 7;
      return Rows == 1 ? 4 : First ? 6 : 5;
    }
    return Rows == 1 ? 4 : First ? 2 : 0;
  }
  return -1;
}

std::vector<TCellLine> TransportStrokeLines(int Kind, const TCellRect& R, int H, int CounterSize) {
  // For a cell from 0,0 to 62,62 with H 7 and a 48 counter, yM is 26, a is 4 and b is 57, so kind
  // 0 runs from 7,26 to 4,26 and up to 4,-1. The top and left ends lie one pixel outside the cell
  // to close the gap to the neighbour.
  const int yM = R.Top + CounterSize / 2 + 2;
  const int xL = R.Left + H, a = xL - 3, xR = R.Right - H, b = xR + 2;
  const int top = R.Top - 1, bottom = R.Bottom, left = R.Left - 1;
  switch (Kind) {
    case 0:
      return {{xL, yM, a, yM}, {a, yM, a, top}};
    case 1:
      return {{xL, yM, a, yM}, {a, yM, a, bottom}};
    case 2:
      return {{xL, yM, a, yM}, {a, yM, a, bottom - 2}, {a, bottom - 2, a - 2, bottom}};
    case 3:
      return {{xL, yM, a, yM}, {a, yM, a, top}, {a, top, a, bottom}};
    case 4:
      return {{xL, yM, left, yM}};
    case 5:
      return {{xL, yM, left, yM}, {a, yM, a, top}};
    case 6:
      return {{xL, yM, left, yM}, {a, yM, a, bottom - 2}, {a, bottom - 2, a - 2, bottom}};
    case 7:
      return {{xR, yM, b, yM}, {b, yM, b, R.Top + 1}, {b, R.Top + 1, b + 2, top}};
    case 8:
      return {{xR, yM, R.Right, yM}};
    case 9:
      return {{xL, yM, left, yM}, {xR, yM, R.Right, yM}};
    default:
      return {};
  }
}

std::string SectionCaption(const Session& session, const TUnit& U) {
  const int section = U.Section();
  std::string text = std::to_string(section);
  int weather = 0;
  // Without sea areas, or with an area number past the end, the weather stays 0 and the first row
  // of the table is used.
  if (session.seaAreas && U.SeaArea() < session.seaAreas->Count()) {
    weather = static_cast<int>(session.seaAreas->GetItem(U.SeaArea())->SeaAreaWeather());
  }
  // This check guards the table lookup; outside its range the caption is the bare section number.
  // In range, weather 0 and section 4 read 0 and give "4 (0)", while weather 1 and section 1 read
  // 3 and give "1 (-3)".
  if (weather < 0 || weather > 4 || section < 0 || section > 4) return text;
  const std::uint8_t m = kSectionWeatherModifiers[weather][section];
  return text + " (" + (m == 255 ? std::string("-") : std::to_string(-static_cast<int>(m))) + ")";
}

// Works out the cell without painting it. Draw stays false when there is nothing to show: the game
// is busy, absent or in phase pNone or pQuit, the control has no entry, or the item has no unit.
TCellDrawing SVDoDrawItem(Session& session, const TStackViewer& Control, std::int32_t Index,
                          const TCellRect& Rect, bool Selected) {
  TCellDrawing d;
  const TKROVGame* game = session.Game();
  if (GameBusy(session) || game == nullptr || game->Phase() == TPhase::pQuit ||
      game->Phase() == TPhase::pNone) {
    return d;
  }
  TUnitPanels* panels = FindUnitPanels(session);
  if (panels == nullptr || Control.SVIndex < 0 || Control.SVIndex >= kGameStackViewerCount) {
    return d;
  }
  TGameStackViewer& entry = panels->GetItem(Control.SVIndex);
  const TUnit* u = entry.ItemUnit(Index);
  if (u == nullptr) return d;
  d.Draw = true;
  d.Unit = u;
  d.H = Control.HRoomForStatusIndicators ? 7 : 1;
  d.V = Control.VRoomForStatusIndicators ? 7 : 1;
  d.StatusIndicators = Control.HRoomForStatusIndicators;
  d.CounterSize = Control.SVZoomLevel == 5 ? 60 : Control.SVZoomLevel == 6 ? 72 : 48;
  // In the Units-in-Hex viewer a unit that isn't selectable is drawn unselected even when its item
  // is selected.
  d.Selected = Selected && !(Control.SVIndex == kUnitsInHexViewer && !u->Selectable());
  if ((u->AtSea && Control.ShowSection()) || Control.ShowStrings() || Control.ShowDamage()) {
    // Strings come before damage, and damage before the section. An item beyond the end of Strings
    // falls through to the other two.
    if (Control.ShowStrings() && Index < static_cast<std::int32_t>(Control.Strings.size())) {
      d.Caption = Control.Strings[static_cast<std::size_t>(Index)];
    } else if (Control.ShowDamage()) {
      const auto* ship = dynamic_cast<const TNavalUnit*>(u);
      d.Caption = ship != nullptr ? std::string(ship->CombatDamageString()) : std::string();
    } else {
      d.Caption = SectionCaption(session, *u);
    }
    platform::TextMeasurer& m = session.TextMeasurer();
    int size = kCaptionStartSize;
    const int room = Rect.Right - Rect.Left - 4;
    // Shrinks the font one step at a time until the text fits both ways, stopping at 2 even if it
    // still doesn't. A cell 62 wide leaves room for 58. A text 40 wide then starts at 11, and with
    // a 48 counter and V 7 it sits at 54, one pixel above the counter's lower edge.
    while (size > kCaptionLeastSize &&
           (m.TextWidth({"Arial", size, false}, d.Caption) > room ||
            m.TextHeight({"Arial", size, false}, d.Caption) > kCaptionMaxHeight)) {
      --size;
    }
    d.CaptionSize = size;
    d.CaptionX = (Rect.Left + Rect.Right - m.TextWidth({"Arial", size, false}, d.Caption)) / 2;
    d.CaptionY = d.CounterSize + Rect.Top + d.V - 1;
  }
  if (Control.ShowTransportConnections()) {
    const int rows = Control.Rows();
    const int r = Control.CellRow(Index);
    const int kind = TransportStrokeKind(*u, rows, r == 0, r == rows - 1);
    d.Lines = TransportStrokeLines(kind, Rect, d.H, d.CounterSize);
  }
  return d;
}

// --- TUnitPanels ---------------------------------------------------------------

TUnitPanels::TUnitPanels(Session& S) : FSession(S) {
  for (int i = 0; i < kGameStackViewerCount; ++i) {
    FEntries[static_cast<std::size_t>(i)] =
        std::make_unique<TGameStackViewer>(*this, static_cast<std::uint8_t>(i));
  }
}

TUnitPanels::~TUnitPanels() {
  // The windows go first by hand: FEntries is declared after them and would otherwise be destroyed
  // before them.
  UnitsInHexForm.reset();
  SelectableUnitsForm.reset();
}

// Finds the entry by the index that binding wrote into the control, not by comparing pointers.
TGameStackViewer* TUnitPanels::EntryOf(const TStackViewer& Control) {
  if (Control.SVIndex < 0 || Control.SVIndex >= kGameStackViewerCount) return nullptr;
  return FEntries[static_cast<std::size_t>(Control.SVIndex)].get();
}

// Takes the pending right-click once. Resetting the item to -1 makes a second call clear
// PopupGameStackViewer, while PopupStack and PopupUnit keep their old values, so a reader has to
// test PopupGameStackViewer first.
void TUnitPanels::GetPopupStackViewerUnit() {
  if (Popup.ItemIndex >= 0 && Popup.Viewer != nullptr) {
    TGameStackViewer* entry = EntryOf(*Popup.Viewer);
    if (entry == nullptr) {
      PopupGameStackViewer = nullptr;
      return;
    }
    PopupViewerIndex = Popup.Viewer->SVIndex;
    PopupGameStackViewer = entry;
    PopupStack = entry->SVStack();
    PopupUnit = entry->ItemUnit(Popup.ItemIndex);
    Popup.ItemIndex = -1;
    UnitMenuLocation = PopupUnit != nullptr ? PopupUnit->Location() : 0;
  } else {
    PopupGameStackViewer = nullptr;
  }
}

void TUnitPanels::SVStackChanged(TUnitStack& Sender) {
  if (GameBusy(FSession)) return;
  for (auto& entry : FEntries) {
    TUnitStack* shown = entry->SVStack();
    if (shown == nullptr || entry->SVr == nullptr) continue;
    // A viewer of another stack is affected only if it shares a unit with the sender. Its own list
    // hasn't changed, so it is repainted, not rebuilt.
    if (&Sender != shown) {
      bool shares = false;
      for (std::int32_t i = 0; i < Sender.Count() && !shares; ++i) {
        shares = shown->UnitInStack(Sender.GetItem(i));
      }
      if (!shares) continue;
    }
    // The panel may be showing a unit that has just left, so it is blanked before the viewer is
    // brought up to date.
    if (entry->SVUD != nullptr && entry->SVUD->Page() != TUnitDataPage::Blank) {
      ShowUnitData(FSession, *entry->SVUD, nullptr);
    }
    if (&Sender == shown) {
      entry->UpdateStackViewerStack();
    } else {
      entry->SVr->Invalidate();
    }
  }
}

void TUnitPanels::GameFreed() {
  SelectableUnitsForm.reset();
  LocalSelectableUnits.Clear();
  if (UnitsInHexForm) {
    UnitsInHexForm->UIHStack().Clear();
    UnitsInHexForm->LockedStack().Clear();
    UnitsInHexForm->LastColumn = UnitsInHexForm->LastRow = UnitsInHexForm->LastSeaArea = -1;
    UnitsInHexForm->LockedColumn = UnitsInHexForm->LockedRow = -1;
    UnitsInHexForm->LockedSeaArea = -1;
    UnitsInHexForm->LockedStackSeaArea = UnitsInHexForm->LastStackSeaArea = false;
    // The window showed the game left: it goes with it, and the toggle
    // shows it again in the next game.
    UnitsInHexForm->Visible = false;
    if (UnitsInHexForm->Changed) UnitsInHexForm->Changed();
  }
  for (auto& entry : FEntries) {
    if (TUnitStack* shown = entry->SVStack()) shown->Clear();
    // An entry showing a form's stack may still hold units in its own, so both are emptied.
    if (entry->SVStack() != &entry->OwnStack()) entry->OwnStack().Clear();
    // Cleared directly, because a rebuild through the observer does nothing while the game is
    // busy.
    if (entry->SVr != nullptr) entry->SVr->ClearItems();
    if (entry->SVUD != nullptr) {
      entry->SVUD->Forget();
      entry->SVUD->ShowBlank();
    }
  }
  UniversalUnitData.Forget();
  UniversalUnitData.ShowBlank();
  Popup = {};
  PopupGameStackViewer = nullptr;
  PopupStack = nullptr;
  PopupUnit = nullptr;
}

// Gives null until UnitPanelsOf has run and never creates the panels, so drawing can ask without
// side effects.
TUnitPanels* FindUnitPanels(Session& S) {
  return S.view.unitPanels.get();
}

TUnitPanels& UnitPanelsOf(Session& S) {
  if (!S.view.unitPanels) {
    S.view.unitPanels = std::make_shared<TUnitPanels>(S);
    // The hook captures nothing and looks the panels up when called, so it does nothing if they
    // are gone by then.
    S.view.unitPanelsGameFreed = [](Session& s) {
      if (TUnitPanels* p = FindUnitPanels(s)) p->GameFreed();
    };
    S.view.selectableUnitsCleared = [](Session& s) { FreeSelectableUnitsForm(s); };
  }
  return *S.view.unitPanels;
}

}  // namespace veltrana
