#pragma once
// A stack viewer control on screen: it draws the cells its game stack
// viewer describes (counter, caption, transport lines) in columns of the
// control's rows, scrolls them sideways, and hands the model the pointer and
// the mouse buttons.

#include <QColor>
#include <QWidget>

class QPainter;

#include "panels/stack_viewer.h"

namespace veltrana {

class Session;

// Paints the control's cells from item FirstColumn x Rows on, as many as
// Width pixels hold, each as its game stack viewer describes it.
void PaintStackViewerCells(QPainter& Painter, Session& S, TStackViewer& Model, int FirstColumn,
                           int Width, const QColor& Highlight);

// The buttons and keys of a Qt mouse event as the models read them.
TMouseShift MouseShiftOf(Qt::MouseButtons Buttons, Qt::KeyboardModifiers Keys);

class Session;
class TStackViewer;

class StackViewerWidget : public QWidget {
 public:
  StackViewerWidget(Session& S, TStackViewer& Model, QWidget* Parent = nullptr);
  ~StackViewerWidget() override;

  TStackViewer& Model() { return FModel; }
  // The item under a point of the widget, -1 for none.
  int ItemAt(QPoint At) const;

 protected:
  void paintEvent(QPaintEvent* Event) override;
  void mouseMoveEvent(QMouseEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;
  void leaveEvent(QEvent* Event) override;
  void enterEvent(QEnterEvent* Event) override;
  void wheelEvent(QWheelEvent* Event) override;

 private:
  Session& FSession;
  TStackViewer& FModel;
  int FFirstColumn = 0;
  int FLastItem = -2;
};

}  // namespace veltrana
