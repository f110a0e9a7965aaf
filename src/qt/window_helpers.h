#pragma once
// Small pieces every view uses alike: a rules' colour as a style sheet
// colour, and a top-level window placed by its frame.

#include <QLatin1Char>
#include <QString>
#include <QWidget>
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

}  // namespace veltrana::qt
