/*
 * Puts a unit choice on screen as a modal window over a form that holds the state. The constructor
 * builds the widgets, lists the form's units once and sends clicks and hovers to the form. The
 * form answers through its Changed callback, which runs ShowModel to copy selection, captions and
 * the OK state back into the widgets. Execute runs the modal loop, which ShowModel ends once it
 * finds the form closed. The form is held by reference, so it must outlive the view.
 */
#include "ui/forms/unit_dialog_view.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "game/unit_dialog.h"
#include "units/unit.h"

namespace veltrana {

UnitDialogView::UnitDialogView(TUnitDlg& form, QWidget* parent)
    : QDialog(parent),
      form_(form),
      prompt_(new QLabel(this)),
      changing_(new QLabel(this)),
      units_(new QListWidget(this)),
      pointed_(new QLabel(this)),
      ok_(new QPushButton(this)),
      land_(new QPushButton(QStringLiteral("Land Setup"), this)),
      cancel_(new QPushButton(this)) {
  const TUnitDialog& dialog = form_.Dialog;
  setObjectName(QStringLiteral("UnitDlg"));
  setWindowTitle(QString::fromStdString(dialog.Caption));
  setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
  if (dialog.NoCancel) setWindowFlags((windowFlags() | Qt::CustomizeWindowHint) & ~Qt::WindowCloseButtonHint);
  prompt_->setObjectName(QStringLiteral("Prompt"));
  changing_->setObjectName(QStringLiteral("ChangingCapt"));
  units_->setObjectName(QStringLiteral("StackViewerUDial"));
  pointed_->setObjectName(QStringLiteral("UnitData"));
  ok_->setObjectName(QStringLiteral("OKBut"));
  land_->setObjectName(QStringLiteral("LandBut"));
  cancel_->setObjectName(QStringLiteral("CancelBut"));
  prompt_->setWordWrap(true);
  changing_->setWordWrap(true);
  prompt_->setText(QString::fromStdString(dialog.Prompt));
  ok_->setText(QString::fromStdString(dialog.OKButtonText));
  cancel_->setText(QString::fromStdString(dialog.CancelButtonText));
  land_->setVisible(dialog.LandSetup);
  cancel_->setVisible(!dialog.NoCancel);
  // Without tracking, itemEntered comes only while a mouse button is held, and RowHover would miss
  // plain pointing.
  units_->setMouseTracking(true);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(prompt_);
  layout->addWidget(changing_);
  layout->addWidget(units_);
  layout->addWidget(pointed_);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(ok_);
  buttons->addWidget(land_);
  buttons->addWidget(cancel_);
  layout->addLayout(buttons);
  for (std::size_t i = 0; i < form_.Units.size(); ++i) {
    std::string text = form_.Units[i]->ViewName();
    // A unit with no string of its own shows its name alone: with three units and two strings, the
    // third row gets nothing appended.
    if (dialog.ShowStrings && i < dialog.Strings().size()) text += "  " + dialog.Strings()[i];
    units_->addItem(QString::fromStdString(text));
  }
  connect(units_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    form_.StackViewerClick(units_->row(item));
  });
  connect(units_, &QListWidget::itemEntered, this,
          [this](QListWidgetItem* item) { form_.RowHover(units_->row(item)); });
  connect(ok_, &QPushButton::clicked, this, [this] { form_.OKButClick(); });
  connect(land_, &QPushButton::clicked, this, [this] { form_.LandButClick(); });
  connect(cancel_, &QPushButton::clicked, this, [this] { form_.CancelButClick(); });
  form_.Changed = [this] { ShowModel(); };
  resize(560, 640);
  ShowModel();
}

UnitDialogView::~UnitDialogView() {
  // The callback captures this view, so it must not stay in the form after the view is gone.
  form_.Changed = nullptr;
}

void UnitDialogView::ShowModel() {
  // A change reported while the widgets are being filled is dropped here, so the view cannot
  // re-enter itself.
  if (showing_) return;
  showing_ = true;
  units_->setSelectionMode(form_.MultiSelect ? QAbstractItemView::MultiSelection
                                             : QAbstractItemView::SingleSelection);
  // Rows are matched to the form by index alone, so RowSelected needs an entry for each listed row
  // and the form's units must keep their order while the view lives.
  for (int row = 0; row < units_->count(); ++row) {
    const bool selected = form_.MultiSelect ? bool(form_.RowSelected[static_cast<std::size_t>(row)])
                                            : row == form_.CurrentRow;
    units_->item(row)->setSelected(selected);
  }
  changing_->setText(QString::fromStdString(form_.Dialog.ChangingCaption()));
  pointed_->setText(form_.SelectedUnit != nullptr
                        ? QString::fromStdString(form_.SelectedUnit->ViewName())
                        : QString());
  ok_->setEnabled(form_.OKEnabled());
  showing_ = false;
  // This ends exec with the form's own result. The visibility test skips it in the constructor's
  // run, when no modal loop exists yet.
  if (form_.Closed && isVisible()) done(form_.ModResult);
}

void UnitDialogView::Execute() {
  // A form closed before the window is shown would never end exec, because ShowModel calls done
  // only on a visible window.
  if (form_.Closed) return;
  exec();
  // The window closed some other way: as Cancel.
  if (!form_.Closed) form_.CancelButClick();
}

void UnitDialogView::reject() {
  // Escape arrives here too, so a dialog without Cancel stays open until the form itself closes
  // it.
  if (form_.Dialog.NoCancel) return;
  form_.CancelButClick();
  QDialog::reject();
}

}  // namespace veltrana
