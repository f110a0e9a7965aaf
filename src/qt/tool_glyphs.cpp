/*
 * Paints tool bar pictures as shapes on a 24 by 24 grid, so one drawing serves any button size. A
 * name is looked up in a table of painter functions, and the one found draws on a fresh
 * transparent image through a painter already scaled to it. The functions share no state and set
 * their own pens and brushes. A new picture needs a function and a table entry, and whatever it
 * draws outside 0 to 24 is cut off.
 */
#include "qt/tool_glyphs.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <functional>
#include <map>

namespace veltrana::qt {

namespace {

// Every picture is drawn on a 24 by 24 grid and scaled to the button.
using Painter = std::function<void(QPainter&)>;

void GoLight(QPainter& p, bool lit) {
  // A round signal light with a white "go" arrow; dimmed while the button
  // blinks off.
  const QColor rim = lit ? QColor(20, 90, 30) : QColor(70, 90, 70);
  const QColor face = lit ? QColor(40, 170, 60) : QColor(120, 150, 120);
  p.setPen(QPen(rim, 1.5));
  p.setBrush(face);
  p.drawEllipse(QRectF(2, 2, 20, 20));
  p.setPen(Qt::NoPen);
  p.setBrush(lit ? QColor(255, 255, 255) : QColor(225, 225, 225));
  p.drawPolygon(QPolygonF({QPointF(9, 6.5), QPointF(18, 12), QPointF(9, 17.5)}));
  // The bar spans x 6 to 8 and the triangle starts at 9, which leaves a gap of one unit; both run
  // from y 6.5 to 17.5.
  p.drawRect(QRectF(6, 6.5, 2, 11));
}

void CycleArrow(QPainter& p, bool next) {
  // A unit counter with an arrow pointing to the next or previous one.
  p.setPen(QPen(QColor(60, 60, 60), 1));
  p.setBrush(QColor(230, 200, 120));
  const qreal counterX = next ? 3 : 13;
  p.drawRect(QRectF(counterX, 7, 8, 8));
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(30, 70, 170));
  // The two arrows mirror each other about x = 12, each x becoming 24 - x: the tip at 22 goes to
  // 2. The counter follows suit, 3 to 11 against 13 to 21, so a change to one side needs its
  // mirror on the other.
  QPolygonF arrow = next ? QPolygonF({QPointF(12, 9), QPointF(16, 9), QPointF(16, 5),
                                      QPointF(22, 11.5), QPointF(16, 18), QPointF(16, 14),
                                      QPointF(12, 14)})
                         : QPolygonF({QPointF(12, 9), QPointF(8, 9), QPointF(8, 5),
                                      QPointF(2, 11.5), QPointF(8, 18), QPointF(8, 14),
                                      QPointF(12, 14)});
  p.drawPolygon(arrow);
}

void Rail(QPainter& p) {
  p.setPen(QPen(QColor(90, 60, 30), 2));
  // Ties fall at x = 5, 9, 13 and 17, since the next step, 21, is past the limit. The rails come
  // afterwards and so lie over them.
  for (int x = 5; x <= 19; x += 4) p.drawLine(QPointF(x, 4), QPointF(x, 20));
  p.setPen(QPen(QColor(40, 40, 40), 2));
  p.drawLine(QPointF(3, 9), QPointF(21, 9));
  p.drawLine(QPointF(3, 15), QPointF(21, 15));
}

void Labels(QPainter& p) {
  QFont font = p.font();
  // The pixel size is in grid units and scales with the painter: 14 here gives 28 pixels on a 48
  // pixel image.
  font.setPixelSize(14);
  font.setBold(true);
  p.setFont(font);
  p.setPen(QColor(30, 30, 30));
  p.drawText(QRectF(0, 0, 24, 24), Qt::AlignCenter, QStringLiteral("Ab"));
}

void Cloud(QPainter& p) {
  p.setPen(QPen(QColor(80, 90, 110), 1));
  p.setBrush(QColor(200, 210, 230));
  QPainterPath cloud;
  cloud.addEllipse(QRectF(3, 9, 9, 9));
  cloud.addEllipse(QRectF(8, 5, 10, 10));
  cloud.addEllipse(QRectF(13, 9, 8, 9));
  cloud.addRect(QRectF(7, 13, 10, 5));
  // Merging the overlapping shapes leaves one outer outline. Drawn unmerged, the inner edges would
  // show, and the path's odd-even fill would leave holes where two shapes overlap.
  p.drawPath(cloud.simplified());
  p.setPen(QPen(QColor(40, 90, 200), 1.5));
  p.drawLine(QPointF(8, 19), QPointF(7, 22));
  p.drawLine(QPointF(13, 19), QPointF(12, 22));
  p.drawLine(QPointF(18, 19), QPointF(17, 22));
}

void Zones(QPainter& p) {
  p.fillRect(QRectF(2, 2, 10, 20), QColor(190, 220, 170));
  p.fillRect(QRectF(12, 2, 10, 20), QColor(200, 215, 240));
  p.setPen(QPen(QColor(150, 30, 30), 2, Qt::DashLine));
  p.drawLine(QPointF(12, 2), QPointF(12, 22));
  p.setPen(QPen(QColor(60, 60, 60), 1));
  p.setBrush(Qt::NoBrush);
  p.drawRect(QRectF(2, 2, 20, 20));
}

// Corners start at the right and step by 60 degrees, clockwise on the screen because y grows
// downwards, which gives a flat top and bottom.
QPolygonF Hexagon(QPointF centre, qreal radius) {
  QPolygonF hex;
  for (int i = 0; i < 6; ++i) {
    static const qreal xs[6] = {1, 0.5, -0.5, -1, -0.5, 0.5};
    static const qreal ys[6] = {0, 0.866, 0.866, 0, -0.866, -0.866};
    hex << QPointF(centre.x() + radius * xs[i], centre.y() + radius * ys[i]);
  }
  return hex;
}

void Control(QPainter& p) {
  p.setPen(QPen(QColor(40, 40, 40), 1.5));
  p.setBrush(QColor(200, 60, 60));
  p.drawPolygon(Hexagon(QPointF(12, 12), 9.5));
  p.setBrush(QColor(60, 90, 200));
  // These points repeat the hexagon's corners by hand: 12 + 9.5 = 21.5, 12 + 9.5 * 0.5 = 16.75 and
  // 12 + 9.5 * 0.866, about 20.2. Changing the radius or centre above means changing them too.
  p.drawPolygon(QPolygonF({QPointF(12, 12), QPointF(21.5, 12), QPointF(16.75, 20.2),
                           QPointF(7.25, 20.2)}));
}

void Units(QPainter& p) {
  p.setPen(QPen(QColor(40, 40, 40), 1));
  p.setBrush(QColor(230, 200, 120));
  p.drawRect(QRectF(6, 3, 14, 14));
  p.setBrush(QColor(200, 170, 100));
  p.drawRect(QRectF(3, 7, 14, 14));
  // Without a brush the box keeps the counter's colour inside; the two lines that follow are its
  // diagonals.
  p.setBrush(Qt::NoBrush);
  p.drawRect(QRectF(6, 11, 8, 6));
  p.drawLine(QPointF(6, 11), QPointF(14, 17));
  p.drawLine(QPointF(6, 17), QPointF(14, 11));
}

void Resolution(QPainter& p) {
  p.setPen(QPen(QColor(40, 40, 40), 1));
  p.setBrush(QColor(230, 200, 120));
  p.drawRect(QRectF(2, 8, 8, 8));
  p.drawRect(QRectF(12, 4, 10, 16));
  p.drawLine(QPointF(12, 12), QPointF(22, 12));
}

void Mail(QPainter& p, bool full) {
  p.setPen(QPen(QColor(60, 60, 60), 1));
  p.setBrush(full ? QColor(250, 240, 190) : QColor(235, 235, 235));
  p.drawRect(QRectF(2, 6, 20, 13));
  p.drawPolyline(QPolygonF({QPointF(2, 6), QPointF(12, 14), QPointF(22, 6)}));
  if (full) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(200, 30, 30));
    p.drawEllipse(QRectF(15, 1, 8, 8));
  }
}

// Built on the first call and kept for the whole run, so the iterator PaintedToolGlyph takes from
// one call can be compared with the end from another.
const std::map<std::string, Painter>& Painters() {
  static const std::map<std::string, Painter> painters{
      {"GoOn", [](QPainter& p) { GoLight(p, true); }},
      {"GoOff", [](QPainter& p) { GoLight(p, false); }},
      {"BPrevious", [](QPainter& p) { CycleArrow(p, false); }},
      {"BNext", [](QPainter& p) { CycleArrow(p, true); }},
      {"BShowRail", Rail},
      {"BShowText", Labels},
      {"BShowWeather", Cloud},
      {"BShowWeatherZones", Zones},
      {"BShowControl", Control},
      {"BShowUnits", Units},
      {"BUnitResolution", Resolution},
      {"MailEmpty", [](QPainter& p) { Mail(p, false); }},
      {"MailFull", [](QPainter& p) { Mail(p, true); }},
  };
  return painters;
}

}  // namespace

QImage PaintedToolGlyph(const std::string& name, int width, int height) {
  const auto found = Painters().find(name);
  if (found == Painters().end() || width <= 0 || height <= 0) return QImage();
  QImage image(width, height, QImage::Format_ARGB32);
  // A new QImage holds undefined pixels, so it must be cleared before shapes that cover only part
  // of it are drawn.
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  // Dividing by 24.0 keeps the fraction: a width of 16 scales by about 0.67, where whole numbers
  // would give 0. Width and height scale separately, so a button that is not square stretches the
  // picture.
  p.scale(width / 24.0, height / 24.0);
  found->second(p);
  return image;
}

}  // namespace veltrana::qt
