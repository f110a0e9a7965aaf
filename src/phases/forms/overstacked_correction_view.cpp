/*
 * Lays out the widgets of the dialog that has the player destroy units from a stack, and ties them
 * to a form model. User input goes through Click to the model; ShowModel copies the model's state
 * back into the widgets whenever the base class refreshes. The row number in the list is the index
 * into the model's Units, so both must keep the same order.
 */
#include "phases/forms/overstacked_correction_view.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "phases/overstacked_correction_form.h"
#include "units/unit.h"

namespace veltrana {

// The base class takes its copy of model before form_ moves from it, as bases are initialized
// first.
OverstackedCorrectionView::OverstackedCorrectionView(
    std::shared_ptr<TOverstackedCorrectionForm> model, QWidget* parent)
    : TurnStartDialogView(model, parent),
      form_(std::move(model)),
      why_(NamedLabel("WhyOverstackedLab", this)),
      units_(new QListWidget(this)),
      destroy_(NamedButton("DestroyOverBut", "Destroy this unit", this)),
      ok_(NamedButton("OKBut", "OK - Done", this)),
      center_(new QCheckBox(QStringLiteral("Center linked map on overstacked hex"), this)) {
  setWindowTitle(QString::fromUtf8(TOverstackedCorrectionForm::kCaption));
  units_->setObjectName(QStringLiteral("StackViewerOver"));
  center_->setObjectName(QStringLiteral("Center"));
  auto* help = NamedButton("OverStackedHelpBut", "&Help", this);
  help->setStyleSheet(QStringLiteral("color: red"));
  auto* destroyHint = NamedLabel("DestroyLab", this);
  destroyHint->setText(QStringLiteral("Select a unit to destroy."));
  destroyHint->setAlignment(Qt::AlignRight);
  auto* unitsLabel = NamedLabel("UnitsLab", this);
  unitsLabel->setText(QStringLiteral("Units:"));

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(destroy_);
  buttons->addWidget(ok_);
  buttons->addWidget(help);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(why_);
  layout->addWidget(unitsLabel);
  layout->addWidget(units_);
  layout->addWidget(destroyHint);
  layout->addWidget(center_);
  layout->addLayout(buttons);

  // Clearing the list reports row -1, which is turned away here together with rows past the end of
  // Units.
  connect(units_, &QListWidget::currentRowChanged, this, [this](int row) {
    if (row < 0 || static_cast<std::size_t>(row) >= form_->Units.size()) return;
    Click([this, row] { form_->SelectUnit(form_->Units[static_cast<std::size_t>(row)]); });
  });
  connect(destroy_, &QPushButton::clicked, this,
          [this] { Click([this] { form_->DestroyOverButClick(); }); });
  connect(ok_, &QPushButton::clicked, this, [this] { Click([this] { form_->OKButClick(); }); });
  connect(help, &QPushButton::clicked, this,
          [this] { Click([this] { form_->OverStackedHelpButClick(); }); });
  connect(center_, &QCheckBox::toggled, this,
          [this](bool on) { Click([this, on] { form_->CenterClick(on); }); });
  // Called here and not in the base constructor, because ShowModel is virtual and needs the
  // widgets created above.
  Refresh();
}

// Rebuilding the list and setting the box emit signals; Click drops them while a refresh runs, so
// they don't reach the model as choices.
void OverstackedCorrectionView::ShowModel() {
  why_->setText(QString::fromStdString(form_->WhyOverstacked));
  units_->clear();
  // Stays -1 when VUnit is not among Units, and setCurrentRow(-1) then leaves no row chosen.
  int chosen = -1;
  for (std::size_t i = 0; i < form_->Units.size(); ++i) {
    const TUnit* U = form_->Units[i];
    units_->addItem(QString::fromStdString(U->ViewName()));
    if (U == form_->VUnit) chosen = static_cast<int>(i);
  }
  units_->setCurrentRow(chosen);
  destroy_->setEnabled(form_->DestroyEnabled);
  ok_->setEnabled(form_->OKEnabled);
  center_->setChecked(form_->CenterLinked);
}

// If OKButClick leaves the model open, closeEvent ignores the close and the dialog stays.
void OverstackedCorrectionView::CloseBox() {
  form_->OKButClick();
}

}  // namespace veltrana
