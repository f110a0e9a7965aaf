/*
 * Checks how popup menu rows turn into a Qt menu and how the player's choice comes back. One set
 * of rows is used twice: first to fill a menu whose actions are looked up by name, then to run a
 * real popup that a queued key press closes.
 */
#include "ui/forms/unit_menu_view.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QTimer>

namespace veltrana {
namespace unit_menu_view_test {

using Item = platform::PopupMenuItem;

Item Row(const char* name, const char* caption, bool visible = true, bool enabled = true,
         bool checkable = false, bool checked = false) {
  Item item;
  item.Name = name;
  item.Caption = caption;
  item.Visible = visible;
  item.Enabled = enabled;
  item.Checkable = checkable;
  item.Checked = checked;
  return item;
}

// Covers a hidden row, a disabled one, a checked one, a separator and a submenu with one checkable
// row.
std::vector<Item> Rows() {
  Item separator;
  separator.Separator = true;
  Item sub = Row("MLandUnits", "Land Units");
  sub.Items.push_back(Row("ADouble", "&Double In Offensive (3 left)", true, true, true, false));
  return {Row("ANextUnit", "Next Unit", false), Row("ARename", "Rename 'Corps'...", true, false),
          Row("ASentry", "Sentry", true, true, true, true), separator, sub};
}

TEST(UnitMenuView, RowsBecomeActionsWithTheirStatesAndAChoiceGivesItsName) {
  QMenu menu;
  forms::FillPopupMenu(menu, Rows());
  auto* sentry = menu.findChild<QAction*>("ASentry");
  ASSERT_NE(sentry, nullptr);
  EXPECT_TRUE(sentry->isCheckable());
  EXPECT_TRUE(sentry->isChecked());
  EXPECT_FALSE(menu.findChild<QAction*>("ANextUnit")->isVisible());
  EXPECT_FALSE(menu.findChild<QAction*>("ARename")->isEnabled());
  auto* sub = menu.findChild<QMenu*>("MLandUnits");
  ASSERT_NE(sub, nullptr);
  EXPECT_EQ(sub->findChild<QAction*>("ADouble")->text(), "&Double In Offensive (3 left)");

  // Shown and closed by a choice of the player.
  QTimer::singleShot(0, [] {
    // The popup is created inside ExecPopupMenu, so it has to be found among the top-level
    // widgets. Its object name tells it apart from the menu filled above.
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (auto* shown = qobject_cast<QMenu*>(w); shown && shown->objectName() == "UnitMenu") {
        shown->setActiveAction(shown->findChild<QAction*>("ASentry"));
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(shown, &enter);
      }
    }
  });
  // The answer is the row's Name, "ASentry", not its caption "Sentry".
  EXPECT_EQ(forms::ExecPopupMenu(Rows(), 10, 10, nullptr), "ASentry");
}

}  // namespace unit_menu_view_test
}  // namespace veltrana
