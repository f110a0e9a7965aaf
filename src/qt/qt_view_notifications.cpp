#include "qt/qt_view_notifications.h"

#include "mapview/forms/map_area_widget.h"

namespace veltrana::qt {

QtViewNotifications::~QtViewNotifications() = default;

void QtViewNotifications::SelectMap(TMapAreaWidget* map) {
  disconnect(selectedMap_);
  selectedMap_ = {};
  if (map == nullptr) return;
  // The connection ends with the window.
  selectedMap_ = connect(this, &QtViewNotifications::selectedMapCentreRequested, map,
                         [map](int column, int row) { map->CentreOnHiddenHex(column, row); });
}

}  // namespace veltrana::qt
