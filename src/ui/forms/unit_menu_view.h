#pragma once
// The popup menu of the unit menu (and any menu the rules decide row by
// row): a QMenu built from the rows, shown at a screen point.

#include <QMenu>
#include <string>
#include <vector>

#include "platform/shell.h"

namespace veltrana::forms {

// Fills Menu with the rows: each command an action named by its row (its
// objectName), separators and submenus in place; hidden rows stay in the
// menu hidden.
void FillPopupMenu(QMenu& Menu, const std::vector<platform::PopupMenuItem>& Items);

// Shows the rows at the screen point and waits: the chosen row's name, or
// empty when the menu closed without a choice.
std::string ExecPopupMenu(const std::vector<platform::PopupMenuItem>& Items, int ScreenX,
                          int ScreenY, QWidget* Parent);

}  // namespace veltrana::forms
