/*
 * Draws the small pictures used as mouse cursors over the map and picks the one for a cursor
 * value. MapAreaCursor turns the value into an index; the first index in range makes the whole set
 * in MoveCursorSet, and later calls read the kept array. What a picture shows follows from its
 * name alone, so the order of kMoveCursorNames has to match the order of the cursor values.
 */
#include "mapview/forms/move_cursor_pictures.h"

#include <QFont>
#include <QPainter>
#include <QPixmap>
#include <array>
#include <string_view>

#include "movement/move_cursors.h"

namespace veltrana {

namespace {

constexpr int kCursorSide = 32;
// Both the crosshair's lines (2 to 28) and the cross's (6 to 24) have their middle at 15, so the
// click point lies where the strokes meet.
constexpr int kHot = 15;

void Crosshair(QPainter& P, const QColor& Colour) {
  // The wide white strokes go first and leave a white edge beside the thin coloured ones, which
  // keeps the cursor visible on dark ground.
  P.setPen(QPen(Qt::white, 3));
  P.drawLine(kHot, 2, kHot, 28);
  P.drawLine(2, kHot, 28, kHot);
  P.setPen(QPen(Colour, 1));
  P.drawLine(kHot, 2, kHot, 28);
  P.drawLine(2, kHot, 28, kHot);
  P.drawEllipse(QPoint(kHot, kHot), 6, 6);
}

void Label(QPainter& P, const QString& Text, const QColor& Colour, const QRect& Box) {
  QFont font(QStringLiteral("Verdana"));
  font.setPixelSize(9);
  font.setBold(true);
  P.setFont(font);
  P.fillRect(Box, Qt::white);
  P.setPen(Colour);
  P.drawText(Box, Qt::AlignCenter, Text);
}

QPixmap DrawMoveCursor(std::string_view Name) {
  QPixmap picture(kCursorSide, kCursorSide);
  picture.fill(Qt::transparent);
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing, false);
  if (Name == "X") {
    p.setPen(QPen(Qt::white, 5));
    p.drawLine(6, 6, 24, 24);
    p.drawLine(24, 6, 6, 24);
    p.setPen(QPen(QColor(204, 0, 0), 3));
    p.drawLine(6, 6, 24, 24);
    p.drawLine(24, 6, 6, 24);
    return picture;
  }
  // The length is tested first, so back() isn't reached with an empty name. "SECTION12E" counts as
  // enemy and is labelled "12" with a separate "E".
  const bool enemy = Name.size() > 7 && Name.back() == 'E' && Name.substr(0, 7) == "SECTION";
  Crosshair(p, enemy ? QColor(204, 0, 0) : Qt::black);
  if (Name == "CROSSHAIRDISRUPT") {
    Label(p, QStringLiteral("D"), QColor(0, 90, 160), QRect(19, 19, 12, 12));
  } else if (Name == "CROSSHAIREXT") {
    Label(p, QStringLiteral("+"), QColor(0, 90, 160), QRect(19, 19, 12, 12));
  } else if (Name == "CROSSHAIRX") {
    Label(p, QStringLiteral("!"), QColor(204, 0, 0), QRect(19, 19, 12, 12));
  } else if (Name.substr(0, 7) == "SECTION") {
    // The digits after "SECTION" (and after "X" for extended range only).
    std::string_view digits = Name.substr(7);
    if (enemy) digits.remove_suffix(1);
    const QString text = QString::fromUtf8(digits.data(), static_cast<int>(digits.size()));
    Label(p, text, enemy ? QColor(204, 0, 0) : QColor(0, 100, 0), QRect(17, 19, 15, 12));
    if (enemy) Label(p, QStringLiteral("E"), QColor(204, 0, 0), QRect(1, 19, 10, 12));
  }
  return picture;
}

const std::array<QCursor, kMoveCursorCount>& MoveCursorSet() {
  static const std::array<QCursor, kMoveCursorCount> cursors = [] {
    std::array<QCursor, kMoveCursorCount> made;
    for (int i = 0; i < kMoveCursorCount; ++i) {
      made[static_cast<std::size_t>(i)] =
          QCursor(DrawMoveCursor(kMoveCursorNames[static_cast<std::size_t>(i)]), kHot, kHot);
    }
    return made;
  }();
  return cursors;
}

}  // namespace

QCursor MapAreaCursor(int Cursor) {
  if (Cursor == kCursorHandPoint) return QCursor(Qt::PointingHandCursor);
  const int i = Cursor - kFirstMoveCursor;
  // Tested while i is still signed: a negative value would become a huge index after the cast.
  if (i < 0 || i >= kMoveCursorCount) return QCursor(Qt::ArrowCursor);
  return MoveCursorSet()[static_cast<std::size_t>(i)];
}

}  // namespace veltrana
