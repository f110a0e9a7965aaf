#pragma once
// The read-only string grids of the dialogs that list rows to look at and
// pick: whole rows selected, no row numbers, rows 20 pixels high at 96 dots
// per inch, the columns as wide as given.

#include <QHeaderView>
#include <QTableWidget>
#include <initializer_list>

namespace veltrana {

inline QTableWidget* NewRowGrid(QWidget* parent, const char* name, int rows,
                                std::initializer_list<int> widths) {
  auto* grid = new QTableWidget(rows, static_cast<int>(widths.size()), parent);
  grid->setObjectName(QString::fromLatin1(name));
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid->setSelectionMode(QAbstractItemView::SingleSelection);
  grid->verticalHeader()->hide();
  grid->verticalHeader()->setDefaultSectionSize(20 * parent->logicalDpiY() / 96);
  int column = 0;
  int total = 0;
  for (int width : widths) {
    grid->setColumnWidth(column++, width);
    total += width;
  }
  grid->setMinimumWidth(total + 24);
  return grid;
}

}  // namespace veltrana
