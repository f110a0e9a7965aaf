/*
 * Turns Qt's primary screen into the monitor list that FormLeft and FormTop take, and moves a
 * dialog to the position they return.
 */
#include "ui/forms/primary_monitor.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>

#include "ui/form_placement.h"

namespace veltrana::ui {

std::vector<platform::MonitorRect> PrimaryMonitorRects() {
  std::vector<platform::MonitorRect> rects;
  if (QScreen* primary = QGuiApplication::primaryScreen()) {
    const QRect g = primary->geometry();
    // The far edges are exclusive: a screen 1920 wide at left 0 gives 1920, where QRect::right()
    // would give 1919.
    rects.push_back({g.left(), g.top(), g.left() + g.width(), g.top() + g.height()});
  }
  return rects;
}

void CentreOnPrimaryMonitor(QWidget& dialog) {
  const std::vector<platform::MonitorRect> rects = PrimaryMonitorRects();
  dialog.move(FormLeft(rects, dialog.width()), FormTop(rects, dialog.height()));
}

}  // namespace veltrana::ui
