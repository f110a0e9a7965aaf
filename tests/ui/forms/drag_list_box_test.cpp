// The drag list box and the arrow as widgets, offscreen: a drag with the
// mouse moves one item in the widget's own list, a read-only list shows no
// selection and takes no focus, and the arrow keeps the model's square.

#include "ui/forms/drag_list_box.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>

#include "game/forms/arrow_widget.h"

namespace veltrana::ui {
namespace {

// Sends a mouse event straight to the widget and returns once it is handled, so results can be
// checked at once. A move carries no button of its own, as in Qt; the ones held down travel in the
// buttons argument.
void DragListMouse(QWidget* target, QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
  QMouseEvent event(type, at, target->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                    buttons, Qt::NoModifier);
  QApplication::sendEvent(target, &event);
}

TEST(DragListBoxWidget, ADragWithTheMouseMovesOneItem) {
  DragListBox list;
  for (const char* text : {"a", "b", "c", "d", "e", "f", "g"}) list.addItem(text);
  // Tall enough for all seven rows, so the drop point lies inside the list.
  list.resize(120, 300);
  list.SetItemDragEnabled(true);
  list.show();
  std::vector<std::pair<int, int>> moves;
  list.OnItemMove = [&](int source, int dest) { moves.emplace_back(source, dest); };
  const int h = list.sizeHintForRow(0);
  QWidget* area = list.viewport();
  // The middle of row 2, and below it the middle of row 5. With rows 20 pixels high these are y =
  // 50 and y = 110.
  const QPoint from(5, 2 * h + h / 2);
  const QPoint to(5, 5 * h + h / 2);
  DragListMouse(area, QEvent::MouseButtonPress, from, Qt::LeftButton);
  DragListMouse(area, QEvent::MouseMove, to, Qt::LeftButton);
  DragListMouse(area, QEvent::MouseButtonRelease, to, Qt::NoButton);
  ASSERT_EQ(moves, (std::vector<std::pair<int, int>>{{2, 5}}));
  QStringList texts;
  for (int i = 0; i < list.count(); ++i) texts << list.item(i)->text();
  // Taking "c" out of row 2 moves "d", "e" and "f" up by one, and "c" lands in row 5, where the
  // selection follows it.
  EXPECT_EQ(texts, (QStringList{"a", "b", "d", "e", "f", "c", "g"}));
  EXPECT_EQ(list.currentRow(), 5);
}

TEST(DragListBoxWidget, AReadOnlyListShowsNoSelectionAndTakesNoFocus) {
  DragListBox list;
  for (const char* text : {"a", "b", "c"}) list.addItem(text);
  list.show();
  list.SetReadOnly(true);
  // The point lies in the first row, where a press would otherwise select "a".
  DragListMouse(list.viewport(), QEvent::MouseButtonPress, {5, 3}, Qt::LeftButton);
  DragListMouse(list.viewport(), QEvent::MouseButtonRelease, {5, 3}, Qt::NoButton);
  EXPECT_EQ(list.currentRow(), -1);
  EXPECT_TRUE(list.selectedItems().isEmpty());
  EXPECT_EQ(list.focusPolicy(), Qt::NoFocus);
}

TEST(ArrowWidgetView, TakesTheModelsSquare) {
  ArrowWidget arrow;
  arrow.SetArrowheadSize(5);
  arrow.SetDirection(TArrowDirection::adNE);
  arrow.AskSize(3, 3);
  arrow.show();
  // A request for 3 by 3 is raised to 7 by 7, the least this arrowhead size allows.
  EXPECT_EQ(arrow.size(), QSize(7, 7));
  // Unequal sides give a square of the larger one: 6 by 30 becomes 30 by 30.
  arrow.AskSize(6, 30);
  EXPECT_EQ(arrow.size(), QSize(30, 30));
}

}  // namespace
}  // namespace veltrana::ui
