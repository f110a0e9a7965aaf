#pragma once

#include <vector>

#include "platform/monitors.h"

class QWidget;

namespace veltrana::ui {

// The primary monitor's rectangle (none where Qt knows no screen), as the
// placement rules of the forms take their monitors.
std::vector<platform::MonitorRect> PrimaryMonitorRects();

// Moves a dialog to where the forms of the program open by default:
// centred on the primary monitor.
void CentreOnPrimaryMonitor(QWidget& dialog);

}  // namespace veltrana::ui
