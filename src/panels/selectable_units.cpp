/*
 * Reduces the session's list of selectable units to those the local major power picks up and runs
 * the model of the window that shows them. ShowSelectableUnits drives it: DetermineSelectableUnits
 * fills panels.LocalSelectableUnits, then RefreshSelectableUnitsForm moves that list into the
 * window's viewer and sizes the window. Clicks on a row come back through MouseDown and Click,
 * which work on the session's moving stack. The form, the local list and the listing marks live in
 * TUnitPanels; views follow through the Changed and Destroyed callbacks.
 */
#include "panels/selectable_units.h"

#include <algorithm>

#include "countries/major_country.h"
#include "game/air_mission_state.h"
#include "game/krov_game.h"
#include "game/major_power_colours.h"
#include "game/options.h"
#include "game/session.h"
#include "mapview/map_area_table.h"
#include "mapview/map_windows.h"
#include "movement/move_control.h"
#include "units/moving_stack.h"
#include "movement/unit_actions_by_phase.h"
#include "units/unit_locations.h"
#include "platform/monitors.h"
#include "standins/help.h"
#include "standins/ui.h"
#include "panels/game_stack_viewer.h"
#include "game/questions.h"
#include "ui/unit_cycling.h"
#include "panels/unit_texts.h"
#include "ui/unit_menu.h"
#include "units/unit.h"
#include "units/unit_game_moment.h"
#include "units/unit_selection.h"
#include "units/unit_stacks.h"

namespace veltrana {

namespace {

using enum TPhase;

// The eight phases of air missions: their units come from the air-mission
// stacks of the air subphase, not from the list of selectable units.
bool AirMissionPhase(TPhase P) {
  switch (P) {
    case pPortAttack:
    case pStrategicBombardment:
    case pCarpetBombing:
    case pGroundStrike:
    case pAirTransport:
    case pParadrop:
    case pGroundSupport:
    case pAirReorganization:
      return true;
    default:
      return false;
  }
}

// The mark of the current pass on the unit's number: the unit is listed.
bool MarkListed(TUnitPanels& panels, const TUnit& U) {
  // A negative ID cannot index the marks, so such a unit counts as not yet listed whenever it is
  // offered.
  if (U.ID < 0) return false;
  const auto id = static_cast<std::size_t>(U.ID);
  std::vector<std::uint32_t>& marks = panels.LocalSelectableMarks;
  // Growing to at least double keeps resizes rare: with 100 marks, ID 100 gives 200 entries and ID
  // 500 gives 501. New entries are 0, which no running pass uses, so they read as not listed.
  if (id >= marks.size()) marks.resize(std::max<std::size_t>(id + 1, 2 * marks.size()), 0);
  if (marks[id] == panels.LocalSelectablePass) return true;
  marks[id] = panels.LocalSelectablePass;
  return false;
}

// AddLocalSelectableUnit: the unit joins the local list (once) when the
// major power that picks it up is the one played here.
void AddLocalSelectableUnit(Session& session, TUnitPanels& panels, const TMajorCountry* local,
                            TUnit& U) {
  const TMajorCountry* owner = SelectingMajorPower(session, U);
  // Powers are compared by ID, and a unit that no major power picks up is passed over.
  if (owner == nullptr || owner->ID != local->ID) return;
  if (MarkListed(panels, U)) return;
  panels.LocalSelectableUnits.Append(&U);
  U.SetSelectable(true);
}

// Null stacks and null entries are tolerated. SkipOutOfSupply leaves out units without supply,
// which the air-mission stacks ask for; the return subphases do not come through here and so keep
// them.
void OfferStack(Session& session, TUnitPanels& panels, const TMajorCountry* local,
                const TUnitStack* stack, bool SkipOutOfSupply) {
  if (stack == nullptr) return;
  for (std::int32_t i = 0; i < stack->Count(); ++i) {
    TUnit* U = stack->GetItem(i);
    if (U == nullptr || (SkipOutOfSupply && U->OutOfSupply())) continue;
    AddLocalSelectableUnit(session, panels, local, *U);
  }
}

// The units of the air subphase, from the air-mission stacks.
void OfferAirMissionUnits(Session& session, TUnitPanels& panels, const TMajorCountry* local) {
  using enum TAirSubPhase;
  const TAirMissionState* st = AirMissionsIfAny(session);
  const auto offer = [&](const TUnitStack& Stack) {
    OfferStack(session, panels, local, &Stack, true);
  };
  // A subphase without a case offers nothing, so the local list stays empty and no window is
  // brought up for it.
  switch (AirSubPhaseNow(session)) {
    case AspCAP:
      if (st != nullptr) offer(st->CAPUnits);
      return;
    case AspFlyA:
      if (st != nullptr) {
        offer(st->MissionUnits);
        offer(st->EscortUnits);
      }
      return;
    case AspFlyD:
      // Only ground support flies for the defender, from stacks of its own.
      if (st != nullptr) {
        offer(st->DefendingMissionUnits);
        offer(st->DefendingEscortUnits);
      }
      return;
    case AspInterceptD:
      if (st != nullptr) offer(st->DefendingInterceptors);
      return;
    case AspInterceptA:
      if (st != nullptr) offer(st->AttackingInterceptors);
      return;
    case AspAntiAirD:
    case AspAntiAirA:
      // Only while the defender (or in ground support the attacker) is
      // choosing its anti-aircraft units.
      if (st != nullptr && st->AntiAirSelecting) offer(st->AntiAirUnits);
      return;
    case AspReturnA:
    case AspReturnD: {
      // From the last unit to the first; kamikazes do not come back.
      const TUnitStack& list = UnitStacks(session).SelectableUnits;
      // With the option off, a unit flagged as kamikaze is offered for return like the others.
      const bool kamikazes = OptionOn(session, TOptionalRule::Kamikazes);
      for (std::int32_t i = list.Count() - 1; i >= 0; --i) {
        TUnit* U = list.GetItem(i);
        if (U == nullptr || (kamikazes && U->IsAirUnit() && U->Kamikaze())) continue;
        AddLocalSelectableUnit(session, panels, local, *U);
      }
      return;
    }
    default:
      return;
  }
}

// Empties the stack keeping its storage (Clear gives it back), so that the
// next search fills it without allocating.
void EmptyKeepingStorage(TUnitStack& Stack) {
  if (Stack.Count() > 0) Stack.DeleteAmt(0, Stack.Count());
}

// Hides the window but keeps the form object, so a later refresh can show it again. Changed is
// called only when the window was visible, so repeated calls stay silent.
void CloseWindow(TUnitPanels& panels) {
  TSelectableUnitsForm* form = panels.SelectableUnitsForm.get();
  if (form == nullptr || !form->Visible) return;
  form->Visible = false;
  if (form->Changed) form->Changed();
}

// Right and bottom edges are exclusive: with monitors side by side at 0 to 1920 and 1920 to 3840,
// Left 1920 belongs to the second. A point on no monitor takes the first one's height, and 768
// serves when none is reported.
int MonitorHeightAt(Session& session, int Left, int Top) {
  const std::vector<platform::MonitorRect> rects = session.Monitors().Rects();
  for (const platform::MonitorRect& r : rects) {
    if (Left >= r.Left && Left < r.Right && Top >= r.Top && Top < r.Bottom) return r.Bottom - r.Top;
  }
  return rects.empty() ? 768 : rects.front().Bottom - rects.front().Top;
}

TMovingStack* Moving(Session& session) {
  return session.unitStacks ? session.unitStacks->MovingStack.get() : nullptr;
}

}  // namespace

// --- The window ------------------------------------------------------------------

TSelectableUnitsForm::TSelectableUnitsForm(TUnitPanels& Panels) : FPanels(Panels) {
  Session& s = FPanels.session();
  // Leaving here keeps FBound false, which tells the destructor that no viewer was bound and none
  // must be cleared or unbound.
  if (s.control.ClosingGame || s.control.ProgramClosing) return;
  TGameStackViewer& v = Viewer();
  v.AssignServerAndUnitData(&SelectedUnitsViewer, &FPanels.UniversalUnitData);
  if (TUnitStack* stack = v.SVStack()) stack->SetSortType(TUnitSortTypes::usNone);
  SelectedUnitsViewer.SVZoomLevel = 5;
  SelectedUnitsViewer.SetRows(FPanels.SelectableRows);
  SelectedUnitsViewer.OnClick = [this](TStackViewer&) { Click(); };
  ProcessingClick = false;
  Top = 0;
  Left = 0;
  FBound = true;
}

TSelectableUnitsForm::~TSelectableUnitsForm() {
  // Runs first, while the form's members still exist for the view to read.
  if (Destroyed) Destroyed();
  if (!FBound) return;
  TGameStackViewer& v = Viewer();
  v.OwnStack().Clear();
  // Unbinds only while entry 54 still points at this form's own viewer, because that viewer dies
  // with the form. A binding made by someone else since then is left alone.
  if (v.SVr == &SelectedUnitsViewer) v.Unbind();
}

TGameStackViewer& TSelectableUnitsForm::Viewer() {
  return FPanels.GetItem(kSelectableUnitsViewer);
}

// Rows are positions in the viewer's stack, so a row number holds only until the next refresh
// refills that stack.
TUnit* TSelectableUnitsForm::RowUnit(std::int32_t Row) const {
  const TUnitStack* stack = FPanels.GetItem(kSelectableUnitsViewer).SVStack();
  if (stack == nullptr || Row < 0 || Row >= stack->Count()) return nullptr;
  return stack->GetItem(Row);
}

void TSelectableUnitsForm::FormShow(int MonitorHeight) {
  RefreshSelectableUnitsColours(FPanels.session());
  const TUnitStack* stack = Viewer().SVStack();
  const std::int32_t units = stack != nullptr ? stack->Count() : 0;
  ItemCount = units;
  ItemIndex = 0;
  // On a 1080-pixel monitor (1080 - 60) / 67 gives 15 rows. With 20 units the height becomes 15 *
  // 67 + 60 = 1065; with 2 units it is the minimum, 194.
  int rows = (MonitorHeight - kFrameHeight) / kRowHeight;
  rows = std::min(rows, units);
  FPanels.SelectableRows = rows;
  Height = rows < 3 ? kMinHeight : rows * kRowHeight + kFrameHeight;
  ++Shows;
  // Must come after Height is set, since FormResize works the rows out from it again.
  FormResize();
}

void TSelectableUnitsForm::FormResize() {
  const TUnitStack* stack = Viewer().SVStack();
  if (stack == nullptr) return;
  // At least two rows are kept however small the window is: the minimum height of 194 gives (194 -
  // 60) / 67 = 2.
  const int rows = std::max(2, (Height - kFrameHeight) / kRowHeight);
  FPanels.SelectableRows = rows;
  const int units = stack->Count();
  // The viewer shrinks to the units when they do not fill the window: 5 rows and 3 units give 3.
  // With fewer than two units it keeps the window's row count. SelectableRows stays at the
  // window's count either way.
  SelectedUnitsViewer.SetRows(units >= 2 && units < rows ? units : rows);
  ListHeight = SelectedUnitsViewer.Height();
}

void TSelectableUnitsForm::MoveOverItem(std::int32_t Row) {
  if (ProcessingClick) return;
  if (Row < 0) Row = ItemIndex;
  TUnit* U = RowUnit(Row);
  if (U == nullptr) return;
  ShowUnitData(FPanels.session(), FPanels.UniversalUnitData, U);
}

void TSelectableUnitsForm::MouseDown(std::int32_t Row, int X, bool Right, TScreenPoint Screen) {
  TUnit* U = RowUnit(Row);
  if (U == nullptr) return;
  // Set before Click is called, because Click takes its unit from ItemIndex and not from a
  // parameter.
  ItemIndex = Row;
  Session& s = FPanels.session();
  if (X < kCounterRight) {
    if (Right) {
      // The popup's unit, location and origin are filled in before the menu opens, so that it does
      // not start with those of an earlier unit.
      FPanels.Popup.ItemIndex = -1;
      FPanels.PopupUnit = U;
      FPanels.UnitMenuLocation = U->Location();
      FPanels.UnitMenuFromPointer = false;
      UnitMenuPopup(s, *U, Screen.X, Screen.Y, TUnitMenuOpener::List);
    } else {
      Click();
    }
    return;
  }
  TMapAreaTable* table = MapAreaTableOf(s);
  if (table == nullptr || table->SelectedMapArea() == nullptr) return;
  TMovingStack* moving = Moving(s);
  // Tested before OnMap: a unit held in the moving stack is looked up at the hex where it was
  // picked up, which Click stored in PickUpPoint.
  if (moving != nullptr && moving->UnitInStack(U)) {
    table->CenterOnHex(moving->PickUpPoint.Hex.x, moving->PickUpPoint.Hex.y);
  } else if (U->OnMap) {
    table->CenterOnHex(U->Hex().x, U->Hex().y);
  } else {
    ShowInformativeMessage(s, "selectable.unit_gone", kGone);
  }
}

// Acts as a toggle. With nothing in the moving stack the unit is picked up; a click on a unit
// already in it cancels the move; with other units in it the click does nothing.
void TSelectableUnitsForm::Click() {
  if (ProcessingClick || ItemIndex < 0) return;
  TUnit* U = RowUnit(ItemIndex);
  if (U == nullptr || !U->Selectable()) return;
  Session& s = FPanels.session();
  ProcessingClick = true;
  // Resets the flag on every way out, exceptions included. If it stayed set, the window would
  // ignore later clicks and pointer moves.
  struct TClickEnd {
    bool& Flag;
    ~TClickEnd() { Flag = false; }
  } clickEnd{ProcessingClick};
  TMovingStack* moving = Moving(s);
  if (moving == nullptr || moving->Count() == 0) {
    // Whatever the pick-up does, even when it fails, the moving stack is
    // left neither busy nor marked as having dropped off or loaded.
    struct TPickUpEnd {
      Session& S;
      ~TPickUpEnd() {
        // The stack is fetched again instead of using the pointer from above, so the reset reaches
        // whichever moving stack the session has after the pick-up.
        if (TMovingStack* m = Moving(S)) {
          m->DroppedOff = false;
          m->LoadedInPort = false;
          m->InterceptAsked = false;
          m->LoadedOnArrivalInSeaArea = false;
          m->SetUpdating(false);
        }
      }
    } pickUpEnd{s};
    if (moving != nullptr) moving->SetUpdating(true);
    const TAirSubPhase sub = AirSubPhaseNow(s);
    // While air missions are choosing combat air patrol the unit may be picked up without asking
    // CanMoveInPhase; elsewhere that test decides.
    const bool may = (AirMissionPhase(PhaseNow(s)) && sub == TAirSubPhase::AspCAP) ||
                     U->CanMoveInPhase(sub);
    if (may) {
      // Read before ReturnAirUnitToBase acts on the unit, so the stack and the selected hex record
      // where it stood at the click.
      const TUnitLocationFull where = GetUnitLocationFull(*U);
      if (moving != nullptr) {
        moving->PickUpPoint = where;
        moving->StartedAtSea = U->AtSea;
      }
      SetCurrSelectedHex(s, where.Hex);
      ReturnAirUnitToBase(s, *U, false);
    }
  } else if (moving->UnitInStack(U)) {
    CancelStackMove(s, false);
  }
}

void TSelectableUnitsForm::HeaderClick() {
  ShowHelpMessage(FPanels.session(), "GeneralHelpTexts", 100);
}

void TSelectableUnitsForm::MouseLeave() {
  if (TMapAreaTable* table = MapAreaTableOf(FPanels.session())) table->UpdateCursor();
}

// --- The list ------------------------------------------------------------------

bool DetermineSelectableUnits(Session& session) {
  TUnitPanels& panels = UnitPanelsOf(session);
  const TKROVGame* game = session.Game();
  const TMajorCountry* local = game != nullptr ? game->LocalMajorPower() : nullptr;
  TUnitStack& list = UnitStacks(session).SelectableUnits;
  if (local == nullptr || !StepListsSelectableUnits(session)) {
    CloseWindow(panels);
    list.Clear();
    return false;
  }
  EmptyKeepingStorage(panels.LocalSelectableUnits);
  // A new pass number makes the old marks stale at once, without clearing them. When the counter
  // wraps to 0 it would match entries never marked, so the marks are wiped and counting restarts
  // at 1.
  if (++panels.LocalSelectablePass == 0) {
    std::fill(panels.LocalSelectableMarks.begin(), panels.LocalSelectableMarks.end(), 0u);
    panels.LocalSelectablePass = 1;
  }
  // The air-mission stacks are used in an air-mission phase and also when the session's list is
  // empty.
  if (list.Count() > 0 && !AirMissionPhase(game->Phase())) {
    for (std::int32_t i = 0; i < list.Count(); ++i) {
      if (TUnit* U = list.GetItem(i)) AddLocalSelectableUnit(session, panels, local, *U);
    }
  } else {
    OfferAirMissionUnits(session, panels, local);
  }
  return panels.LocalSelectableUnits.Count() > 0;
}

void RefreshSelectableUnitsForm(Session& session) {
  TUnitPanels& panels = UnitPanelsOf(session);
  TSelectableUnitsForm* form = panels.SelectableUnitsForm.get();
  if (form == nullptr) return;
  RefreshSelectableUnitsColours(session);
  TGameStackViewer& v = form->Viewer();
  // Brackets the clearing and refilling of the viewer's stack, so the end call has to come before
  // the count is used below.
  v.SetUpdatingStack(true);
  if (v.SVStack() == nullptr) v.SetSVStack(&v.OwnStack());
  v.SVStack()->Clear();
  panels.LocalSelectableUnits.CopyTo(*v.SVStack());
  // The local list is used up here. A second refresh without DetermineSelectableUnits in between
  // would find it empty and close the window.
  EmptyKeepingStorage(panels.LocalSelectableUnits);
  v.SetUpdatingStack(false);
  if (v.SVStack()->Count() == 0) {
    CloseWindow(panels);
    return;
  }
  form->Height = std::max(form->Height, TSelectableUnitsForm::kMinHeight);
  form->Visible = true;
  form->FormShow(MonitorHeightAt(session, form->Left, form->Top));
  // Called last, when the rows, height and colours are final, so the view reads a finished model.
  if (form->Changed) form->Changed();
}

void ShowSelectableUnits(Session& session, bool AlsoWhileRestoring) {
  if (session.Game() == nullptr) return;
  if (!AlsoWhileRestoring && session.control.RestoringGame) return;
  TUnitPanels& panels = UnitPanelsOf(session);
  // Stops a nested call made while the list is being determined, which would empty the local list
  // under the outer pass.
  if (panels.DeterminingSelectable) return;
  panels.DeterminingSelectable = true;
  const bool any = DetermineSelectableUnits(session);
  panels.DeterminingSelectable = false;
  if (!any) return;
  if (!panels.SelectableUnitsForm) {
    panels.SelectableUnitsForm = std::make_unique<TSelectableUnitsForm>(panels);
    // The hook gets the form before its first refresh, so a Changed handler set there already
    // hears of the first showing.
    if (panels.SelectableUnitsFormCreated) panels.SelectableUnitsFormCreated(*panels.SelectableUnitsForm);
  }
  RefreshSelectableUnitsForm(session);
}

void FreeSelectableUnitsForm(Session& session) {
  if (TUnitPanels* panels = FindUnitPanels(session)) panels->SelectableUnitsForm.reset();
}

TSelectableUnitsForm* SelectableUnitsForm(Session& session) {
  TUnitPanels* panels = FindUnitPanels(session);
  return panels != nullptr ? panels->SelectableUnitsForm.get() : nullptr;
}

void RefreshSelectableUnitsColours(Session& session) {
  TSelectableUnitsForm* form = SelectableUnitsForm(session);
  if (form == nullptr) return;
  const TMajorPowerColours colours = MajorPowerColours(ThemeIndex(session));
  form->ListColour = colours.Panel;
  form->ListFontColour = colours.Font;
  // Showing the window through RefreshSelectableUnitsForm adds two, since that function and
  // FormShow both come here.
  ++form->ListRepaints;
}

}  // namespace veltrana
