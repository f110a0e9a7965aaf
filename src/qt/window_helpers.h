#pragma once
// Small pieces every view uses alike: a rules' colour as a style sheet
// colour, a top-level window placed by its frame, and the frame's margins.

#include <QApplication>
#include <QEvent>
#include <QLatin1Char>
#include <QMargins>
#include <QString>
#include <QWidget>
#include <QWindow>
#include <cstdint>

namespace veltrana::qt {

// $00BBGGRR, as the rules keep colours, in "#rrggbb".
inline QString CssColour(std::int32_t colour) {
  return QStringLiteral("#%1%2%3")
      .arg(colour & 0xFF, 2, 16, QLatin1Char('0'))
      .arg((colour >> 8) & 0xFF, 2, 16, QLatin1Char('0'))
      .arg((colour >> 16) & 0xFF, 2, 16, QLatin1Char('0'));
}

// The window's frame goes at the place, as every window's does: its title
// bar stays on the screen, where the player can take the window.
inline void PlaceFrame(QWidget& window, int left, int top, int width, int height) {
  window.resize(width, height);
  window.move(left, top);
}

// The margins the window manager put around a window: its title bar and
// borders; none while it has not framed the window (offscreen, none ever).
inline QMargins OwnFrameMargins(const QWidget& window) {
  const QWindow* handle = window.windowHandle();
  return handle != nullptr ? handle->frameMargins() : QMargins();
}

// Remembers the margins the window manager last put around any window of
// the program. A window just shown is framed a moment later, when the
// window manager answers; until then the margins seen around the others
// stand for its own.
class FrameWatcher : public QObject {
 public:
  explicit FrameWatcher(QObject* parent) : QObject(parent) { qApp->installEventFilter(this); }
  QMargins Seen() const { return seen_; }
  // The window's own margins once known, else those seen around the others.
  QMargins Of(const QWidget& window) const {
    const QMargins own = OwnFrameMargins(window);
    return own.isNull() ? seen_ : own;
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    if ((type == QEvent::Move || type == QEvent::Resize || type == QEvent::Show) &&
        watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow()) {
      const QMargins own = OwnFrameMargins(*static_cast<QWidget*>(watched));
      if (!own.isNull()) seen_ = own;
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  QMargins seen_;
};

}  // namespace veltrana::qt
