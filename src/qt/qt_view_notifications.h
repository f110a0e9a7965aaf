#pragma once
// The rules' notices to the views, as Qt signals: the map windows, the global
// map and the production planning dialog connect to those they show.

#include <QObject>

#include "platform/view_notifications.h"

namespace veltrana::qt {

class QtViewNotifications : public QObject, public platform::ViewNotifications {
  Q_OBJECT
 public:
  ~QtViewNotifications() override;
  void RedrawHex(int column, int row) override { emit hexChanged(column, row); }
  void ChangeDisplayedCountry(int countryId) override { emit countryChanged(countryId); }
  void EnableRecompute() override { emit recomputeEnabled(); }

 signals:
  void hexChanged(int column, int row);
  void countryChanged(int countryId);
  void recomputeEnabled();
};

}  // namespace veltrana::qt
