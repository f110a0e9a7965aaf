/*
 * Draws a stack viewer model as cells filled column by column, and passes pointer and mouse button
 * events back to it. Painting and hit testing depend on the same numbers: the cell origin, the
 * model's cell size and row count, and the first visible column, which the wheel changes. The
 * model asks for repaints through two callbacks that hold the widget's address, so it must outlive
 * the widget, whose destructor clears them. Hover changes go to the game stack viewer found
 * through the session's unit panels.
 */
#include "panels/forms/stack_viewer_widget.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>

#include "game/session.h"
#include "mapview/counter_drawing.h"
#include "mapview/forms/map_picture_cache.h"
#include "mapview/forms/qt_map_painter.h"
#include "panels/game_stack_viewer.h"
#include "panels/stack_viewer.h"
#include "units/unit.h"

namespace veltrana {

namespace {

constexpr int kCellOrigin = 2;

// The lowest byte is red and the third is blue, so 0x0000FF gives pure red.
QColor CellColour(std::uint32_t c) {
  return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

}  // namespace

TMouseShift MouseShiftOf(Qt::MouseButtons Buttons, Qt::KeyboardModifiers Keys) {
  TMouseShift s;
  s.Shift = (Keys & Qt::ShiftModifier) != 0;
  s.Alt = (Keys & Qt::AltModifier) != 0;
  s.Ctrl = (Keys & Qt::ControlModifier) != 0;
  s.Left = (Buttons & Qt::LeftButton) != 0;
  s.Right = (Buttons & Qt::RightButton) != 0;
  s.Middle = (Buttons & Qt::MiddleButton) != 0;
  return s;
}

StackViewerWidget::StackViewerWidget(Session& S, TStackViewer& Model, QWidget* Parent)
    : QWidget(Parent), FSession(S), FModel(Model) {
  setMouseTracking(true);
  // Qt no longer clears the background, so paintEvent must fill the whole rectangle itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
  // The 4 extra pixels are the 2-pixel cell origin on both sides.
  setMinimumSize(Model.EffectiveWidth + 4, Model.EffectiveHeight * Model.Rows() + 4);
  FModel.Repainted = [this] { update(); };
  FModel.Resized = [this] {
    setMinimumSize(FModel.EffectiveWidth + 4, FModel.EffectiveHeight * FModel.Rows() + 4);
    update();
  };
}

StackViewerWidget::~StackViewerWidget() {
  FModel.Repainted = nullptr;
  FModel.Resized = nullptr;
}

// With 3 rows and FFirstColumn 2, a point in the second visible column and second row gives column
// 3, row 1, and so item 3 * 3 + 1 = 10. The model's cell width and height must not be zero.
int StackViewerWidget::ItemAt(QPoint At) const {
  const int column = (At.x() - kCellOrigin) / FModel.EffectiveWidth + FFirstColumn;
  const int row = (At.y() - kCellOrigin) / FModel.EffectiveHeight;
  // The origin is tested separately because integer division rounds toward zero: x = 1 gives -1 /
  // width = 0 and would pass for the first column.
  if (At.x() < kCellOrigin || At.y() < kCellOrigin || row >= FModel.Rows()) return -1;
  const int item = column * FModel.Rows() + row;
  return item < FModel.Count() ? item : -1;
}

void PaintStackViewerCells(QPainter& Painter, Session& S, TStackViewer& Model, int FirstColumn,
                           int Width, const QColor& Highlight) {
  const int rows = Model.Rows();
  // Painting also moves the model's own scroll position: first column 2 with 3 rows makes item 6
  // the top one.
  Model.TopIndex = FirstColumn * rows;
  // One column more than fits whole, so that a partly visible one is drawn: width 100 with
  // 40-pixel cells gives 3.
  const int columns = Width / Model.EffectiveWidth + 1;
  TQtMapPainter mapPainter(Painter, TMapPictureCache::Program());
  mapPainter.SetZoomFactor(200);
  for (int item = Model.TopIndex; item < Model.Count() && item < Model.TopIndex + columns * rows;
       ++item) {
    const int column = item / rows - FirstColumn;
    const int row = item % rows;
    const TCellRect cell{kCellOrigin + column * Model.EffectiveWidth,
                         kCellOrigin + row * Model.EffectiveHeight,
                         kCellOrigin + (column + 1) * Model.EffectiveWidth,
                         kCellOrigin + (row + 1) * Model.EffectiveHeight};
    const TCellDrawing d = SVDoDrawItem(S, Model, item, cell, Model.IsSelected(item));
    if (!d.Draw) continue;
    const QRect r(cell.Left, cell.Top, cell.Right - cell.Left, cell.Bottom - cell.Top);
    Painter.fillRect(r, d.Selected ? Highlight : QColor(Qt::white));
    TUnitCanvas canvas(mapPainter, S.countries.get());
    canvas.Metrics = SetCounterDrawMetrics(1,
                                           d.CounterSize == 60   ? 5
                                           : d.CounterSize == 72 ? 6
                                                                 : 4,
                                           canvas.Metrics);
    canvas.NewImage = true;
    canvas.StatusCircles = d.StatusIndicators;
    try {
      // One bad unit must not stop the list from painting.
      DrawUnitCounter(*d.Unit, canvas, cell.Left + d.H, cell.Top + d.V);
    } catch (...) {
    }
    if (!d.Caption.empty()) {
      QFont font(QStringLiteral("Arial"));
      font.setPointSize(d.CaptionSize);
      Painter.setFont(font);
      Painter.setPen(d.Selected ? Qt::white : Qt::black);
      // drawText expects the baseline, so the ascent is added to make CaptionY the top of the
      // text.
      Painter.drawText(d.CaptionX, d.CaptionY + Painter.fontMetrics().ascent(),
                       QString::fromStdString(d.Caption));
    }
    Painter.setPen(QPen(CellColour(0), 1));
    for (const TCellLine& l : d.Lines) Painter.drawLine(l.X1, l.Y1, l.X2, l.Y2);
  }
}

void StackViewerWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::white);
  painter.setPen(Qt::gray);
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
  PaintStackViewerCells(painter, FSession, FModel, FFirstColumn, width(),
                        palette().highlight().color());
}

void StackViewerWidget::mouseMoveEvent(QMouseEvent* Event) {
  const int item = ItemAt(Event->position().toPoint());
  // Moves within one cell are dropped; the entry hears only of a change of item, including the
  // change to -1.
  if (item == FLastItem) return;
  FLastItem = item;
  if (TUnitPanels* panels = FindUnitPanels(FSession)) {
    if (TGameStackViewer* entry = panels->EntryOf(FModel)) entry->SVDoMoveOverItem(item);
  }
}

void StackViewerWidget::mousePressEvent(QMouseEvent* Event) {
  const int item = ItemAt(Event->position().toPoint());
  const TMouseShift shift = MouseShiftOf(Event->buttons(), Event->modifiers());
  if (Event->button() == Qt::LeftButton && item >= 0) {
    // A multiple-selection list: a click toggles the item.
    FModel.ItemIndex = item;
    if (!FModel.ListReadOnly()) FModel.SelectItem(item, !FModel.IsSelected(item));
  }
  const QPoint global = Event->globalPosition().toPoint();
  // Sent for any button and also with item -1, after a left click has updated the selection, so
  // the model's handler finds the new state.
  FModel.MouseDown(shift, item, {global.x(), global.y()});
}

void StackViewerWidget::mouseReleaseEvent(QMouseEvent* Event) {
  if (Event->button() == Qt::LeftButton) FModel.Click();
}

void StackViewerWidget::leaveEvent(QEvent*) {
  // -2 is neither an item nor the -1 for no item, so the first move after this is reported
  // wherever it lands.
  FLastItem = -2;
  if (TUnitPanels* panels = FindUnitPanels(FSession)) {
    if (TGameStackViewer* entry = panels->EntryOf(FModel)) entry->SVDoMoveOverItem(-1);
  }
}

void StackViewerWidget::enterEvent(QEnterEvent*) {
  FLastItem = -2;
}

void StackViewerWidget::wheelEvent(QWheelEvent* Event) {
  // Rounded up: 7 items in 3 rows take 3 columns, so the first visible column can be 0 to 2. An
  // empty list has 0 columns, and the inner max keeps the upper bound at 0.
  const int columns = (FModel.Count() + FModel.Rows() - 1) / FModel.Rows();
  const int step = Event->angleDelta().y() < 0 ? 1 : -1;
  FFirstColumn = std::clamp(FFirstColumn + step, 0, std::max(columns - 1, 0));
  update();
}

}  // namespace veltrana
