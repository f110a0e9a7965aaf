#pragma once
// The rules' notices to the views, as Qt signals: the map windows, the global
// map and the production planning dialog connect to those they show.

#include <QObject>

#include "platform/view_notifications.h"

namespace veltrana {
class TMapAreaWidget;
}

namespace veltrana::qt {

class QtViewNotifications : public QObject, public platform::ViewNotifications {
  Q_OBJECT
 public:
  ~QtViewNotifications() override;
  void RedrawHex(int column, int row) override { emit hexChanged(column, row); }
  void ChangeDisplayedCountry(int countryId) override { emit countryChanged(countryId); }
  void EnableRecompute() override { emit recomputeEnabled(); }
  void UnitsMapHexColor(int column, int row, std::uint32_t color) override {
    emit unitsMapHexColored(column, row, color);
  }
  void RedrawConvoyMap(int majorPower) override { emit convoyMapChanged(majorPower); }
  void UnitsChanging(bool changing) override { emit unitsChanging(changing); }
  void FixPreviousNext() override { emit previousNextChanged(); }
  void RefreshSelectableUnits() override { emit selectableUnitsChanged(); }
  void AutoCycle() override { emit autoCycleRequested(); }
  void GoToNextSelectableUnit() override { emit nextSelectableUnitRequested(); }
  void CenterSelectedMapOn(int column, int row) override {
    emit selectedMapCentreRequested(column, row);
  }

  // The map window that is selected now (null: none); it alone follows the
  // rules' requests to centre the selected map.
  void SelectMap(TMapAreaWidget* map);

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
  void selectedMapCentreRequested(int column, int row);

 private:
  QMetaObject::Connection selectedMap_;
};

}  // namespace veltrana::qt
