#pragma once
// For the Qt tests: acts on a window that a modal call under test opens.

#include <QApplication>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace veltrana::testing {

// Runs `act` on the visible top-level widget of type W named `name` once it
// is open, looking again on each turn of the event loop until then.
template <class W>
void WhenOpen(const QString& name, std::function<void(W&)> act) {
  QTimer::singleShot(0, [=] {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      auto* w = dynamic_cast<W*>(widget);
      if (w != nullptr && w->isVisible() && w->objectName() == name) {
        act(*w);
        return;
      }
    }
    WhenOpen<W>(name, act);
  });
}

}  // namespace veltrana::testing
