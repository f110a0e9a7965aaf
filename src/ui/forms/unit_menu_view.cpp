/*
 * Turns a tree of menu rows into a QMenu and runs it at a screen point. FillPopupMenu calls itself
 * for rows that have child rows, and a command's name travels as its action's data until
 * ExecPopupMenu returns it.
 */
#include "ui/forms/unit_menu_view.h"

#include <QAction>

namespace veltrana::forms {

void FillPopupMenu(QMenu& Menu, const std::vector<platform::PopupMenuItem>& Items) {
  for (const platform::PopupMenuItem& item : Items) {
    QAction* action = nullptr;
    if (item.Separator) {
      action = Menu.addSeparator();
    } else if (!item.Items.empty()) {
      QMenu* sub = Menu.addMenu(QString::fromStdString(item.Caption));
      sub->setObjectName(QString::fromStdString(item.Name));
      FillPopupMenu(*sub, item.Items);
      action = sub->menuAction();
    } else {
      action = Menu.addAction(QString::fromStdString(item.Caption));
      action->setObjectName(QString::fromStdString(item.Name));
      // ExecPopupMenu reads the choice from this data, not from the object name.
      action->setData(QString::fromStdString(item.Name));
      action->setCheckable(item.Checkable);
      action->setChecked(item.Checked);
    }
    // For a submenu this is the action that opens it, so hiding or disabling it takes the whole
    // branch along.
    action->setVisible(item.Visible);
    action->setEnabled(item.Enabled);
  }
}

std::string ExecPopupMenu(const std::vector<platform::PopupMenuItem>& Items, int ScreenX,
                          int ScreenY, QWidget* Parent) {
  QMenu menu(Parent);
  menu.setObjectName("UnitMenu");
  FillPopupMenu(menu, Items);
  const QAction* chosen = menu.exec(QPoint(ScreenX, ScreenY));
  return chosen != nullptr ? chosen->data().toString().toStdString() : std::string();
}

}  // namespace veltrana::forms
