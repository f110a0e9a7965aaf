/*
 * Lists the land units of the reserve pool that the local major power can call out, and moves the
 * ones still selected when OK is clicked. The constructor does all the set-up: it binds a viewer
 * from the session's unit panels, filters the pool into units_ and fills the viewer from that
 * list, so the viewer's GetItem gives an index into units_. Selection changes end in
 * UpdateReserveButtons, which recomputes the button states and notifies the view. Where the units
 * go depends on whether the pools dialog is open. FormDestroy empties and unbinds the viewer, at
 * the latest from the destructor.
 */
#include "economy/reserves_form.h"

#include "countries/country_state.h"
#include "countries/governed_area.h"
#include "countries/major_country.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "standins/help.h"
#include "panels/game_stack_viewer.h"
#include "game/main_form_services.h"
#include "panels/unit_texts.h"
#include "units/recording_procedures.h"
#include "units/unit.h"
#include "units/unit_stack.h"
#include "units/unit_stacks.h"

namespace veltrana {

namespace {

// The game stack viewer the dialog's unit list is bound to.
constexpr int kReservesViewer = 44;

}  // namespace

TReservesForm::TReservesForm(Session& session) : session_(session) {
  // Its result is dropped, but it has to come first: the next line reads the panels from the
  // session's view. The shared pointer kept here holds them alive for Viewer() until this object
  // goes.
  UnitPanelsOf(session_);
  panels_ = session_.view.unitPanels;
  StackViewerRes.SVZoomLevel = kViewerZoom;
  TGameStackViewer& viewer = Viewer();
  viewer.AssignServerAndUnitData(&StackViewerRes, &UnitData);
  StackViewerRes.OnMoveOverUnit = [this](TStackViewer&, std::int32_t Index) {
    StackViewerResoldMoveOverUnit(Index);
  };
  // A click toggles the unit's selection.
  StackViewerRes.OnClick = [this](TStackViewer&) { UpdateReserveButtons(); };
  session_.view.reservesFormOpen = true;

  // FormShow.
  Caption = CurrCountryCaption(session_, "Call Out Reserves");
  const TKROVGame* game = session_.Game();
  const TMajorCountry* local = game != nullptr ? game->LocalMajorPower() : nullptr;
  const TUnitStack* pool = session_.unitStacks ? session_.unitStacks->ReservePoolStack.get() : nullptr;
  // Without a local power, a pool or the countries the list stays empty, and the dialog still
  // opens.
  if (local != nullptr && pool != nullptr && session_.countries) {
    for (std::int32_t i = 0; i < pool->Count(); ++i) {
      TUnit* u = pool->GetItem(i);
      if (u == nullptr || u->ControllingMajorCountry() != local->ID || !u->IsLandUnit() ||
          !u->InReserve(false)) {
        continue;
      }
      // The home country is tested apart from the controlling power: a unit whose home is missing
      // or not legal is left out even though the local power controls it.
      const TGovernedArea* home = session_.countries->AllCountries.GetItem(u->HomeCountry());
      if (home == nullptr || !home->LegalCountry()) continue;
      units_.push_back(u);
    }
  }
  viewer.SetUpdatingStack(true);
  TUnitStack& shown = viewer.OwnStack();
  {
    // One rebuild for the whole list.
    TStackObserver* observer = shown.OnChanged();
    // With the observer detached, Clear and the Appends trigger no rebuild of their own;
    // UpdateStackViewerStack below does it once after the observer is back.
    shown.SetOnChanged(nullptr);
    shown.Clear();
    for (TUnit* u : units_) shown.Append(u);
    shown.SetOnChanged(observer);
  }
  viewer.UpdateStackViewerStack();
  StackViewerRes.SetShowStrings(true);
  StackViewerRes.Strings.clear();
  // The names go in the same order as units_, so each line belongs to the unit beside it.
  for (const TUnit* u : units_) StackViewerRes.Strings.push_back(u->GetName());
  for (std::int32_t i = 0; i < StackViewerRes.Count(); ++i) StackViewerRes.SelectItem(i, true);
  StackViewerRes.ItemIndex = StackViewerRes.Count() > 0 ? 0 : -1;
  viewer.SetUpdatingStack(false);
  UpdateReserveButtons();
}

TReservesForm::~TReservesForm() {
  FormDestroy();
}

void TReservesForm::FormDestroy() {
  // Both the closing of the dialog and the destructor may call this; the second call must not
  // clear a viewer that something else may have bound by then.
  if (destroyed_) return;
  destroyed_ = true;
  session_.view.reservesFormOpen = false;
  TGameStackViewer& viewer = Viewer();
  viewer.OwnStack().Clear();
  viewer.Unbind();
}

TGameStackViewer& TReservesForm::Viewer() const {
  return panels_->GetItem(kReservesViewer);
}

bool TReservesForm::IsSelected(std::int32_t Index) const {
  return StackViewerRes.IsSelected(Index);
}

void TReservesForm::SelectUnit(std::int32_t Index, bool Selected) {
  // An index outside the list is ignored, with no change to the selection or the buttons.
  if (Index < 0 || Index >= StackViewerRes.Count()) return;
  StackViewerRes.SelectItem(Index, Selected);
  StackViewerRes.ItemIndex = Index;
  UpdateReserveButtons();
}

void TReservesForm::BSelectAllClick() {
  for (std::int32_t i = 0; i < StackViewerRes.Count(); ++i) StackViewerRes.SelectItem(i, true);
  UpdateReserveButtons();
}

void TReservesForm::BSelectNoneClick() {
  StackViewerRes.ClearSelection();
  UpdateReserveButtons();
}

void TReservesForm::UpdateReserveButtons() {
  // With three units and one selected, all ends false and any true, so both buttons are enabled.
  // An empty list leaves all true and any false, which disables both.
  bool all = true, any = false;
  for (std::int32_t i = 0; i < StackViewerRes.Count(); ++i) {
    if (StackViewerRes.IsSelected(i)) {
      any = true;
    } else {
      all = false;
    }
  }
  SelectAllEnabled = !all;
  SelectNoneEnabled = any;
  Notify();
}

void TReservesForm::StackViewerResoldMoveOverUnit(std::int32_t StackIndex) {
  std::int32_t index = StackIndex;
  // A negative index means the pointer is over no unit, so the data of the current item is shown
  // instead.
  if (index < 0) index = StackViewerRes.GetItem(StackViewerRes.ItemIndex);
  const TUnit* u = index >= 0 && static_cast<std::size_t>(index) < units_.size()
                       ? units_[static_cast<std::size_t>(index)]
                       : nullptr;
  ShowUnitData(session_, UnitData, u);
}

void TReservesForm::OKClick() {
  ModResult = 1;
  // The selection, taken before any unit moves.
  std::vector<TUnit*> chosen;
  // Runs from the last position to the first, so with positions 0 and 2 selected the unit at 2 is
  // moved before the one at 0.
  for (std::int32_t i = StackViewerRes.Count(); i-- > 0;) {
    if (!StackViewerRes.IsSelected(i)) continue;
    const std::int32_t index = StackViewerRes.GetItem(i);
    if (index >= 0 && static_cast<std::size_t>(index) < units_.size()) {
      chosen.push_back(units_[static_cast<std::size_t>(index)]);
    }
  }
  const bool fromPools = session_.view.poolFormOpen;
  for (TUnit* u : chosen) {
    if (fromPools) {
      // To the production slot of the next turn: record 413.
      u->MoveToNextTurn();
    } else {
      PlaceUnitInSetup(session_, *u);
    }
  }
  Close();
}

void TReservesForm::ReservesHelpButClick() {
  ShowHelpMessage(session_, "DialogHelpTexts", kDialogNumber);
}

}  // namespace veltrana
