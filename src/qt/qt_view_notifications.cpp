/*
 * Turns notices from the rules into direct calls on the attached session's map table, globe
 * pictures, unit panels and shell, and for some notices into a Qt signal as well. With no session
 * attached the direct work is skipped, yet a notice that has a signal still emits it. Where a
 * notice does both, the direct call comes first, so a directly connected slot runs after that work
 * is finished.
 */
#include "qt/qt_view_notifications.h"

#include "game/krov_game.h"
#include "game/session.h"
#include "mapview/globe_pictures.h"
#include "mapview/map_windows.h"
#include "platform/shell.h"
#include "panels/game_stack_viewer.h"
#include "panels/selectable_units.h"
#include "ui/unit_cycling.h"
#include "panels/unit_texts.h"
#include "panels/units_in_hex.h"
#include "world/hex_grid.h"

namespace veltrana::qt {

QtViewNotifications::~QtViewNotifications() = default;

// Looked up afresh at each notice and not kept, so callers must test the result for null. A table
// in hand also proves that session_ is set, which ReshowMovingStack relies on.
TMapAreaTable* QtViewNotifications::Table() const {
  return session_ != nullptr ? MapAreaTableOf(*session_) : nullptr;
}

void QtViewNotifications::RedrawHex(int column, int row) {
  if (TMapAreaTable* table = Table()) table->RedrawHex(column, row);
  emit hexChanged(column, row);
}

void QtViewNotifications::ChangeDisplayedCountry(int countryId) {
  if (session_ != nullptr) GlobeChangeDisplayedCountry(*session_, countryId);
  emit countryChanged(countryId);
}

void QtViewNotifications::UnitsControllersChanged() {
  if (session_ != nullptr) GlobeUnitsControllersChanged(*session_);
}

// The globe call gets only the hex; the colour travels with the signal alone.
void QtViewNotifications::UnitsMapHexColor(int column, int row, std::uint32_t color) {
  if (session_ != nullptr) GlobeUnitsMapHexColor(*session_, column, row);
  emit unitsMapHexColored(column, row, color);
}

void QtViewNotifications::ControlMapHexColor(int column, int row, std::uint32_t) {
  if (session_ != nullptr) GlobeControlMapHexColor(*session_, column, row);
}

void QtViewNotifications::WeatherMapHexColor(int column, int row, std::uint32_t) {
  if (session_ != nullptr) GlobeWeatherMapHexColor(*session_, column, row);
}

void QtViewNotifications::RefreshProductionMap() {
  if (session_ != nullptr) GlobeRefreshProductionMap(*session_);
}

void QtViewNotifications::RedrawConvoyMap(int majorPower) {
  if (session_ != nullptr) GlobeRedrawConvoyMap(*session_, majorPower);
  emit convoyMapChanged(majorPower);
}

void QtViewNotifications::RedrawStack(int column, int row) {
  if (TMapAreaTable* table = Table()) table->RedrawStack(column, row);
}

void QtViewNotifications::RedrawHexControl(int column, int row) {
  if (TMapAreaTable* table = Table()) table->RedrawHexControl(column, row);
}

void QtViewNotifications::InvalidateMaps() {
  if (TMapAreaTable* table = Table()) table->Invalidate();
}

void QtViewNotifications::CenterOnHex(int column, int row) {
  if (TMapAreaTable* table = Table()) table->CenterOnHex(column, row);
}

void QtViewNotifications::CenterSelectedMapOn(int column, int row) {
  TMapAreaTable* table = Table();
  IMapWindow* map = table != nullptr ? table->SelectedMapArea() : nullptr;
  // The order of the tests matters: the map must exist before its viewport is asked, and the hex
  // must lie on the map before ShowsHex sees it. Only the pair (0, 0) counts as no place; column 0
  // with row 5 goes on to the later tests.
  if (map == nullptr || (column == 0 && row == 0) || column < 0 || column >= kMapColumns ||
      row < 0 || row >= kMapRows || map->Viewport().ShowsHex(column, row)) {
    return;
  }
  table->CenterOnHex(column, row);
}

void QtViewNotifications::ShowActivities() {
  if (session_ != nullptr) session_->Shell().ShowActivities();
}

void QtViewNotifications::FixPreviousNext() {
  // The qualified name is needed: inside the class a plain FixPreviousNext finds this member,
  // which takes no argument. AutoCycle below needs it for the same reason.
  if (session_ != nullptr) veltrana::FixPreviousNext(*session_);
  emit previousNextChanged();
}

void QtViewNotifications::AutoCycle() {
  if (session_ != nullptr) veltrana::AutoCycle(*session_);
  emit autoCycleRequested();
}

void QtViewNotifications::GoToNextSelectableUnit() {
  if (session_ != nullptr) APreviousNextExecute(*session_, TCycleDirection::cdNext);
  emit nextSelectableUnitRequested();
}

void QtViewNotifications::RefreshSelectableUnits() {
  if (session_ != nullptr) ShowSelectableUnits(*session_);
  emit selectableUnitsChanged();
}

void QtViewNotifications::SelectHex(int column, int row) {
  if (session_ != nullptr) {
    // The casts narrow without a check, so callers must keep both numbers within 16 bits; 40000
    // would arrive as -25536.
    SetCurrSelectedHex(*session_, {static_cast<std::int16_t>(column), static_cast<std::int16_t>(row)});
  }
}

void QtViewNotifications::UpdateCursors() {
  if (TMapAreaTable* table = Table()) table->UpdateCursor();
}

void QtViewNotifications::ShowMovingStack(bool show) {
  if (TMapAreaTable* table = Table()) table->SetShowMovingStack(show);
}

void QtViewNotifications::ReshowMovingStack() {
  TMapAreaTable* table = Table();
  if (table == nullptr) return;
  // Switched off first, so that a stack already showing goes through off and on again instead of
  // just being told to stay on.
  table->SetShowMovingStack(false);
  const TKROVGame* game = session_->Game();
  // Without a game, or while the local player is not deciding, the stack stays off after the call
  // above.
  table->SetShowMovingStack(game != nullptr && game->LocalDeciding);
}

void QtViewNotifications::UnitsChanging(bool changing) {
  if (session_ != nullptr) UnitsInHexChanging(*session_, changing);
  emit unitsChanging(changing);
}

void QtViewNotifications::UnitChanged() {
  if (session_ == nullptr) return;
  if (TUnitPanels* panels = FindUnitPanels(*session_)) {
    // The data panel is refreshed even when there is no Units-in-Hex form; only the viewer's
    // repaint depends on the form.
    RefreshUnitData(*session_, panels->UniversalUnitData);
    if (panels->UnitsInHexForm) panels->UnitsInHexForm->StackViewerUPanel.Invalidate();
  }
}

void QtViewNotifications::UnitsMoved() {
  if (session_ == nullptr) return;
  TUnitPanels* panels = FindUnitPanels(*session_);
  // A hidden form is not told of moves, whereas ClearLockedStack below reaches the form whether it
  // is visible or not.
  if (panels != nullptr && panels->UnitsInHexForm && panels->UnitsInHexForm->Visible) {
    panels->UnitsInHexForm->UnitsMoved();
  }
}

void QtViewNotifications::ClearLockedStack() {
  if (session_ == nullptr) return;
  TUnitPanels* panels = FindUnitPanels(*session_);
  if (panels != nullptr && panels->UnitsInHexForm) panels->UnitsInHexForm->ClearLockedStack();
}

}  // namespace veltrana::qt
