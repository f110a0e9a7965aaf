/*
 * Paints the arrow model as a widget of fixed size. Setters change the model first; those that may
 * alter its size then pass through ApplyBounds, which copies the model's bounds to the widget,
 * while a new colour only needs a repaint.
 */
#include "game/forms/arrow_widget.h"

#include <QPainter>
#include <QPen>

namespace veltrana::ui {

namespace {

QColor ArrowColour(TColor c) {
  // The lowest byte is red and the third is blue, so 0x0000FF gives pure red.
  return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

}  // namespace

ArrowWidget::ArrowWidget(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_TranslucentBackground);
  ApplyBounds();
}

void ArrowWidget::SetColor(TColor Color) {
  arrow_.Color = Color;
  update();
}

void ArrowWidget::SetDirection(TArrowDirection Direction) {
  arrow_.SetDirection(Direction);
  ApplyBounds();
}

void ArrowWidget::SetArrowheadSize(int Size) {
  arrow_.SetArrowheadSize(Size);
  ApplyBounds();
}

void ArrowWidget::AskSize(int Width, int Height) {
  arrow_.SetBounds(Width, Height);
  ApplyBounds();
}

void ArrowWidget::ApplyBounds() {
  setFixedSize(arrow_.Width(), arrow_.Height());
  updateGeometry();
  update();
}

QSize ArrowWidget::sizeHint() const {
  return {arrow_.Width(), arrow_.Height()};
}

void ArrowWidget::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  const QColor colour = ArrowColour(arrow_.Color);
  for (const TArrowHeadLine& line : arrow_.HeadLines()) {
    painter.fillRect(line.X, line.Y, line.Count, 1, colour);
  }
  const TArrowShaft shaft = arrow_.Shaft();
  QPen pen(colour);
  pen.setWidth(shaft.Width);
  pen.setCapStyle(Qt::FlatCap);
  painter.setPen(pen);
  // The half pixel moves each end from the pixel's corner to its centre, which centres the shaft
  // on the model's coordinates.
  painter.drawLine(QLineF(shaft.FromX + 0.5, shaft.FromY + 0.5, shaft.ToX + 0.5, shaft.ToY + 0.5));
}

}  // namespace veltrana::ui
