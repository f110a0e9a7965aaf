/*
 * Feeds a list widget's mouse events to a drag model and shows what the model answers. Pull copies
 * the widget's texts, sizes, scroll position and current row into the model, the model handles the
 * event, and Push brings its scroll position, current row and cursor back. Mouse moves during a
 * drag skip Pull, so the model goes on from its own state. A timer repeats the last mouse position
 * while the model wants repeated moves, so a drag goes on even when the pointer rests.
 */
#include "ui/forms/drag_list_box.h"

#include <QMouseEvent>
#include <QScrollBar>
#include <QTimer>

namespace veltrana::ui {

DragListBox::DragListBox(QWidget* parent) : QListWidget(parent) {
  setMouseTracking(true);
  // Per-item scrolling makes the scroll bar's value a row number, which Pull and Push exchange
  // with TopIndex.
  setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  setSelectionMode(QAbstractItemView::SingleSelection);
  clock_.start();
  repeat_ = new QTimer(this);
  repeat_->setInterval(10);
  connect(repeat_, &QTimer::timeout, this, [this] { RepeatMove(); });
  model_.OnItemMove = [this](int source, int dest) {
    // The item leaves the list first, so dest counts rows without it: with A, B, C, moving 0 to 2
    // leaves B, C and then gives B, C, A.
    QListWidgetItem* item = takeItem(source);
    insertItem(dest, item);
    if (OnItemMove) OnItemMove(source, dest);
  };
}

void DragListBox::Pull() {
  model_.Items.clear();
  for (int i = 0; i < count(); ++i) model_.Items.push_back(item(i)->text().toStdString());
  // An empty list keeps the last known height; the floor of 1 replaces the -1 Qt gives when it has
  // no hint.
  model_.ItemHeight = count() > 0 ? std::max(sizeHintForRow(0), 1) : model_.ItemHeight;
  model_.ClientWidth = viewport()->width();
  model_.ClientHeight = viewport()->height();
  model_.TopIndex = verticalScrollBar()->value();
  if (!model_.ReadOnly() && currentRow() != model_.ItemIndex()) {
    // The row is copied with the always-visible option off, and the option is put back afterwards.
    const bool always = model_.ItemAlwaysVisible();
    model_.SetItemAlwaysVisible(false);
    model_.SetItemIndex(currentRow());
    model_.SetItemAlwaysVisible(always);
  }
}

void DragListBox::Push() {
  if (model_.ReadOnly()) {
    clearSelection();
    setCurrentRow(-1);
  } else if (currentRow() != model_.ItemIndex()) {
    setCurrentRow(model_.ItemIndex());
  }
  verticalScrollBar()->setValue(model_.TopIndex);
  switch (model_.Cursor) {
    case TDragCursor::Drag: setCursor(Qt::DragMoveCursor); break;
    case TDragCursor::NoDrop: setCursor(Qt::ForbiddenCursor); break;
    default: unsetCursor(); break;
  }
  if (model_.WantsRepeatedMove()) {
    // Starting a running timer would begin its 10 ms again, so quick mouse moves could hold off
    // the tick.
    if (!repeat_->isActive()) repeat_->start();
  } else {
    repeat_->stop();
  }
}

void DragListBox::SetReadOnly(bool Value) {
  model_.SetReadOnly(Value);
  setFocusPolicy(Value ? Qt::NoFocus : Qt::StrongFocus);
  setSelectionMode(Value ? QAbstractItemView::NoSelection : QAbstractItemView::SingleSelection);
  Push();
}

void DragListBox::SetItemDragEnabled(bool Value) {
  model_.SetItemDragEnabled(Value);
  if (Value) setSelectionMode(QAbstractItemView::SingleSelection);
}

void DragListBox::SetLines(int Value) {
  model_.SetLines(Value);
  ApplyLines();
}

void DragListBox::ApplyLines() {
  // A hidden list is left alone here; showEvent calls this again.
  if (model_.Lines() == -1 || !isVisible()) return;
  const int line = count() > 0 ? sizeHintForRow(0) : fontMetrics().height();
  // With 16-pixel rows, 3 lines and a 1-pixel frame this gives 3 * 16 + 2 = 50.
  setFixedHeight(line * model_.Lines() + 2 * frameWidth());
  setVerticalScrollBarPolicy(model_.Lines() < count() ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}

void DragListBox::mousePressEvent(QMouseEvent* event) {
  Pull();
  const QPoint at = event->position().toPoint();
  if (event->button() == Qt::LeftButton) {
    model_.MouseDown(at.x(), at.y());
    last_ = at;
    Push();
  }
  // A read-only list takes no selection and no focus.
  if (!model_.ReadOnly() && !model_.Dragging()) QListWidget::mousePressEvent(event);
}

void DragListBox::mouseMoveEvent(QMouseEvent* event) {
  last_ = event->position().toPoint();
  if (!model_.Dragging()) Pull();
  model_.MouseMove(last_.x(), last_.y(), static_cast<int>(clock_.elapsed()));
  Push();
}

void DragListBox::RepeatMove() {
  if (!model_.Dragging()) {
    repeat_->stop();
    return;
  }
  model_.MouseMove(last_.x(), last_.y(), static_cast<int>(clock_.elapsed()));
  Push();
}

void DragListBox::mouseReleaseEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  if (event->button() == Qt::LeftButton) {
    model_.MouseUp(at.x(), at.y());
    Push();
  }
  if (!model_.ReadOnly()) QListWidget::mouseReleaseEvent(event);
}

void DragListBox::leaveEvent(QEvent* event) {
  model_.MouseLeave();
  QListWidget::leaveEvent(event);
}

void DragListBox::focusInEvent(QFocusEvent* event) {
  // A list that is no Tab stop gives the focus away at once.
  if (!model_.TabStop()) {
    clearFocus();
    return;
  }
  QListWidget::focusInEvent(event);
}

void DragListBox::showEvent(QShowEvent* event) {
  QListWidget::showEvent(event);
  ApplyLines();
}

}  // namespace veltrana::ui
