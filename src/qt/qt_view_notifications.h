#pragma once
// The rules' notices to the views, as Qt signals: the map windows, the global
// map and the production planning dialog connect to those they show.

#include <QObject>

#include "platform/view_notifications.h"

namespace veltrana {
class Session;
class TMapAreaTable;
}

namespace veltrana::qt {

class QtViewNotifications : public QObject, public platform::ViewNotifications {
  Q_OBJECT
 public:
  ~QtViewNotifications() override;
  void RedrawHex(int column, int row) override;
  void RedrawStack(int column, int row) override;
  void RedrawHexControl(int column, int row) override;
  void InvalidateMaps() override;
  void CenterOnHex(int column, int row) override;
  void UpdateCursors() override;
  void ShowMovingStack(bool show) override;
  void ReshowMovingStack() override;
  // The global map's pictures follow these whether or not it shows.
  void ChangeDisplayedCountry(int countryId) override;
  void EnableRecompute() override { emit recomputeEnabled(); }
  void UnitsMapHexColor(int column, int row, std::uint32_t color) override;
  void UnitsControllersChanged() override;
  void ControlMapHexColor(int column, int row, std::uint32_t color) override;
  void WeatherMapHexColor(int column, int row, std::uint32_t color) override;
  void RefreshProductionMap() override;
  void RedrawConvoyMap(int majorPower) override;
  // The Units-in-Hex viewer holds still while units change.
  void UnitsChanging(bool changing) override;
  // The main window's selected hex and its Previous and Next commands
  // (ui/unit_cycling.h) follow these, then the signals tell the views.
  void FixPreviousNext() override;
  void RefreshSelectableUnits() override;
  void AutoCycle() override;
  void GoToNextSelectableUnit() override;
  void SelectHex(int column, int row) override;
  // The unit panels: the units shown changed, or moved; the Units-in-Hex
  // window lets go of its lock.
  void UnitChanged() override;
  void UnitsMoved() override;
  void ClearLockedStack() override;
  // The selected map window centres on a hex it does not show.
  void CenterSelectedMapOn(int column, int row) override;
  // The main window's activity panels follow the limits.
  void ShowActivities() override;

  // The session whose map windows the map notices reach (null: none).
  void AttachSession(Session* session) { session_ = session; }

 signals:
  void hexChanged(int column, int row);
  void countryChanged(int countryId);
  void recomputeEnabled();
  void unitsMapHexColored(int column, int row, std::uint32_t color);
  void convoyMapChanged(int majorPower);
  void unitsChanging(bool changing);
  void previousNextChanged();
  void selectableUnitsChanged();
  void autoCycleRequested();
  void nextSelectableUnitRequested();

 private:
  TMapAreaTable* Table() const;
  Session* session_ = nullptr;
};

}  // namespace veltrana::qt
