/*
 * Fills a modal list from a request and records the row the user takes. Two routes take a row, OK
 * and a double click, and both write chosen_ before accept() closes the dialog; leaving by
 * reject() keeps chosen_ empty, so an empty optional means nothing was taken.
 */
#include "ui/forms/list_dialog_form.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace veltrana::ui {

ListDialogForm::ListDialogForm(const platform::Messages::ListRequest& request, QWidget* parent)
    : QDialog(parent) {
  setWindowTitle(QString::fromStdString(request.caption));
  auto* column = new QVBoxLayout(this);
  column->addWidget(new QLabel(QString::fromStdString(request.prompt), this));
  list_ = new QListWidget(this);
  list_->setObjectName(QStringLiteral("ListBox"));
  for (const std::string& item : request.items) list_->addItem(QString::fromStdString(item));
  // With 5 items, 4 selects the last row, while -1 or 5 leaves nothing selected.
  if (request.itemIndex >= 0 && request.itemIndex < list_->count()) {
    list_->setCurrentRow(request.itemIndex);
  } else {
    list_->setCurrentRow(-1);
    list_->clearSelection();
  }
  column->addWidget(list_);
  auto* buttons = new QDialogButtonBox(
      request.canCancel ? QDialogButtonBox::Ok | QDialogButtonBox::Cancel : QDialogButtonBox::Ok,
      this);
  ok_ = buttons->button(QDialogButtonBox::Ok);
  ok_->setObjectName(QStringLiteral("OKBut"));
  column->addWidget(buttons);
  const auto fix = [this] { ok_->setEnabled(!list_->selectedItems().isEmpty()); };
  // Run once by hand because the signal is connected only afterwards; without it OK would start
  // enabled over an empty selection.
  fix();
  connect(list_, &QListWidget::itemSelectionChanged, this, fix);
  connect(buttons, &QDialogButtonBox::accepted, this, [this] {
    if (list_->selectedItems().isEmpty()) return;
    chosen_ = list_->currentRow();
    accept();
  });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(list_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
    chosen_ = list_->row(item);
    accept();
  });
}

}  // namespace veltrana::ui
