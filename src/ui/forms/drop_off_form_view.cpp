/*
 * Shows a drop-off model as a dialog in which selected rows are the units to drop off. Each click
 * is passed to the model, and ShowModel then writes the model's selection, count text and load
 * button state back to the widgets. The rows are filled once in the constructor in the order of
 * the model's Units, so a row number serves as index into both Units and Selected. Closing goes
 * through the model too, which may refuse it.
 */
#include "ui/forms/drop_off_form_view.h"

#include <QAbstractItemView>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "ui/drop_off_form.h"
#include "units/unit.h"

namespace veltrana {

namespace {

QPushButton* DropOffButton(const char* name, const char* caption, QWidget* parent) {
  auto* button = new QPushButton(QString::fromUtf8(caption), parent);
  button->setObjectName(QString::fromUtf8(name));
  // Without this a focused button would take the Enter key from OK, the default button.
  button->setAutoDefault(false);
  return button;
}

}  // namespace

DropOffFormView::DropOffFormView(TDropOffForm& model, QWidget* parent)
    : QDialog(parent), model_(model) {
  setWindowTitle(QString::fromUtf8(TDropOffForm::kCaption));
  setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
  // Runs before the list below is filled from Units.
  model_.FormShow();

  auto* prompt = new QLabel(QString::fromUtf8(TDropOffForm::kPrompt), this);
  prompt->setObjectName(QStringLiteral("PromptLab"));
  units_ = new QListWidget(this);
  units_->setObjectName(QStringLiteral("DropOffUnitStack"));
  units_->setSelectionMode(QAbstractItemView::MultiSelection);
  for (const TUnit* U : model_.Units) units_->addItem(QString::fromStdString(U->DisplayName()));
  count_ = new QLabel(this);
  count_->setObjectName(QStringLiteral("DropOffCountLab"));

  auto* selectAll = DropOffButton("SelectAll", "Select All", this);
  auto* selectNone = DropOffButton("SelectNone", "Select None", this);
  load_ = DropOffButton("LoadButton", TDropOffForm::kLoadCaption, this);
  auto* ok = DropOffButton("OKBut", "OK", this);
  ok->setDefault(true);
  auto* cancel = DropOffButton("CancelBut", "Cancel", this);

  auto* choices = new QHBoxLayout;
  choices->addWidget(selectAll);
  choices->addWidget(selectNone);
  choices->addWidget(load_);
  auto* closing = new QHBoxLayout;
  closing->addStretch();
  closing->addWidget(ok);
  closing->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(prompt);
  layout->addWidget(units_);
  layout->addWidget(count_);
  layout->addLayout(choices);
  layout->addLayout(closing);

  // Qt reports the click after it has toggled the row, so isSelected() is already the new state.
  connect(units_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    if (showing_) return;
    model_.UnitClick(static_cast<std::size_t>(units_->row(item)), item->isSelected());
    ShowModel();
  });
  connect(units_, &QListWidget::currentRowChanged, this, [this](int row) {
    // Row -1 means no current row; cast to size_t it would become a huge index.
    if (showing_ || row < 0) return;
    model_.SetCurrentRow(static_cast<std::size_t>(row));
    ShowModel();
  });
  connect(selectAll, &QPushButton::clicked, this, [this] {
    model_.SelectAllClick();
    ShowModel();
  });
  connect(selectNone, &QPushButton::clicked, this, [this] {
    model_.SelectNoneClick();
    ShowModel();
  });
  connect(load_, &QPushButton::clicked, this, [this] {
    model_.LoadButtonClick();
    ShowModel();
  });
  connect(ok, &QPushButton::clicked, this, &DropOffFormView::accept);
  connect(cancel, &QPushButton::clicked, this, &DropOffFormView::reject);
  ShowModel();
}

void DropOffFormView::Execute() {
  exec();
}

void DropOffFormView::accept() {
  // On a refusal the dialog stays open and shows the model's state again.
  if (model_.OKButClick()) {
    QDialog::accept();
  } else {
    ShowModel();
  }
}

// Cancel and the close box.
void DropOffFormView::reject() {
  if (model_.CancelButClick()) {
    QDialog::reject();
  } else {
    ShowModel();
  }
}

void DropOffFormView::ShowModel() {
  showing_ = true;
  {
    // Setting the current row would otherwise emit currentRowChanged and hand the model its own
    // answer as a new click.
    const QSignalBlocker blocker(units_);
    for (int row = 0; row < units_->count(); ++row) {
      units_->item(row)->setSelected(model_.Selected[static_cast<std::size_t>(row)]);
    }
    // With no units there is no row to make current. NoUpdate moves the current row without
    // touching the selection just set above.
    if (!model_.Units.empty())
      units_->setCurrentRow(static_cast<int>(model_.CurrentRow), QItemSelectionModel::NoUpdate);
  }
  count_->setText(QString::fromStdString(model_.CountText()));
  load_->setVisible(model_.LoadVisible);
  load_->setEnabled(model_.LoadEnabled);
  showing_ = false;
}

}  // namespace veltrana
