#pragma once

// A game's own name (a rule, a unit, a country, a scenario) shown as the
// caption of a button, a check box, a group box, a tab or a menu item: Qt
// reads a single "&" there as the mark of a keyboard mnemonic and shows the
// next letter underlined instead, so every "&" is doubled to show as itself.

#include <QString>
#include <string_view>

namespace veltrana::qt {

inline QString PlainCaption(std::string_view text) {
  QString caption = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
  return caption;
}

}  // namespace veltrana::qt
