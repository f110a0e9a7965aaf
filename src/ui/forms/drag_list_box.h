#pragma once
// The drag list box as a widget: a QListWidget whose mouse goes to the
// model (TDragListBox) for dragging, pointer tracking, read-only mode and
// auto-scroll, and which shows what the model answers (order, current item,
// scroll, cursor). The owner listens through the model's events.

#include <QElapsedTimer>
#include <QListWidget>

#include "ui/drag_list.h"

class QTimer;

namespace veltrana::ui {

class DragListBox : public QListWidget {
  Q_OBJECT
 public:
  explicit DragListBox(QWidget* parent = nullptr);

  TDragListBox& Model() { return model_; }
  // The switches and events go through here (the widget follows them).
  void SetReadOnly(bool Value);
  void SetItemDragEnabled(bool Value);
  void SetLines(int Value);
  std::function<void(int Source, int Dest)> OnItemMove;

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  // The model takes the widget's items and geometry, and the widget the
  // model's answers.
  void Pull();
  void Push();
  void ApplyLines();
  void RepeatMove();
  TDragListBox model_;
  QTimer* repeat_ = nullptr;
  QPoint last_;
  QElapsedTimer clock_;
};

}  // namespace veltrana::ui
