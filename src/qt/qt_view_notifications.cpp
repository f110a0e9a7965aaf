#include "qt/qt_view_notifications.h"

namespace veltrana::qt {

QtViewNotifications::~QtViewNotifications() = default;

}  // namespace veltrana::qt
