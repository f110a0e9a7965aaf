/*
 * Builds a modal Qt dialog over a shared TNewOwnerForm and keeps the two in step. User actions go
 * to the model through SelectRow, BDCountryClick and OKButClick, and the model's Changed callback
 * comes back through ShowModel, which redraws from the model's fields. The showing_ flag keeps
 * these two directions apart, so that a redraw is not taken for a selection by the user.
 */
#include "ui/forms/new_owner_form_view.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "countries/new_owner_form.h"
#include "game/session.h"
#include "ui/forms/row_grid.h"
#include "units/unit.h"

namespace veltrana {

namespace {

// The position in this list is the flag index used for FlagName, FlagHint, FlagVisible and
// BDCountryClick, so the order must match the model's.
constexpr std::array<const char*, 9> kFlagNames{"GermanFlagBut", "ItalianFlagBut", "JapaneseFlagBut",
                                               "VichyFlagBut",  "ChineseFlagBut", "CWFlagBut",
                                               "FrenchFlagBut", "USAFlagBut",     "USSRFlagBut"};

}  // namespace

NewOwnerFormView::NewOwnerFormView(std::shared_ptr<TNewOwnerForm> model, QWidget* parent)
    : QDialog(parent), model_(std::move(model)) {
  setObjectName(QStringLiteral("NewOwnerForm"));
  auto* layout = new QGridLayout(this);
  auto* unitsLabel = new QLabel(QStringLiteral("Units:"), this);
  unitsLabel->setObjectName(QStringLiteral("LUnits"));
  layout->addWidget(unitsLabel, 0, 0);
  units_ = NewRowGrid(this, "StackViewerDU", 0, {220, 90});
  units_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  units_->horizontalHeader()->hide();
  layout->addWidget(units_, 1, 0, 1, 2);
  connect(units_, &QTableWidget::itemSelectionChanged, this, [this] {
    // ShowModel changes the selection too, which emits this signal; without the test a half-drawn
    // grid would be written back to the model.
    if (showing_) return;
    bool first = true;
    for (int r = 0; r < units_->rowCount(); ++r) {
      if (!units_->item(r, 0)->isSelected()) continue;
      // The first selected row passes false and each later one true: with rows 1 and 3 selected
      // the calls are SelectRow(1, false) and SelectRow(3, true).
      model_->SelectRow(r, !first);
      first = false;
    }
    // With nothing selected the loop made no SelectRow call, so the old selection has to be
    // cleared here.
    if (first) {
      for (auto& row : model_->Rows) row.Selected = false;
    }
  });
  location_ = new QLabel(this);
  location_->setObjectName(QStringLiteral("UnitLocationLab"));
  layout->addWidget(location_, 2, 0, 1, 2);
  auto* control = new QLabel(QStringLiteral("Clicking on a flag changes who controls the unit."), this);
  control->setObjectName(QStringLiteral("LControl"));
  layout->addWidget(control, 3, 0, 1, 2);
  auto* flagRow = new QHBoxLayout;
  for (int i = 0; i < 9; ++i) {
    // A null power still gets a button, with a blank caption, so the indexes of flags_ stay
    // aligned with the model.
    const TMajorCountry* P = model_->FlagName(i);
    auto* button = new QPushButton(P != nullptr ? QString::fromStdString(P->Name()) : QString(), this);
    button->setObjectName(QString::fromLatin1(kFlagNames[static_cast<std::size_t>(i)]));
    button->setToolTip(QString::fromStdString(model_->FlagHint[static_cast<std::size_t>(i)]));
    connect(button, &QPushButton::clicked, this, [this, i] { model_->BDCountryClick(i); });
    flags_[static_cast<std::size_t>(i)] = button;
    flagRow->addWidget(button);
  }
  layout->addLayout(flagRow, 4, 0, 1, 2);
  ok_ = new QPushButton(QStringLiteral("OK"), this);
  ok_->setObjectName(QStringLiteral("OKBut"));
  layout->addWidget(ok_, 5, 1);
  connect(ok_, &QPushButton::clicked, this, [this] {
    model_->OKButClick();
    accept();
  });
  // Hooked up last because ShowModel uses the grid, the label, the flags and the OK button.
  model_->Changed = [this] { ShowModel(); };
  ShowModel();
}

NewOwnerFormView::~NewOwnerFormView() {
  // The model is shared and can outlive the view; its callback captures this view and must not be
  // left behind.
  if (model_) model_->Changed = nullptr;
}

void NewOwnerFormView::ShowModel() {
  const TNewOwnerForm& m = *model_;
  showing_ = true;
  setWindowTitle(QString::fromStdString(m.Caption));
  units_->setRowCount(static_cast<int>(m.Rows.size()));
  for (int r = 0; r < units_->rowCount(); ++r) {
    const TNewOwnerForm::Row& row = m.Rows[static_cast<std::size_t>(r)];
    for (int c = 0; c < 2; ++c) {
      if (units_->item(r, c) == nullptr) units_->setItem(r, c, new QTableWidgetItem);
    }
    units_->item(r, 0)->setText(QString::fromStdString(row.Unit->ViewName()));
    units_->item(r, 1)->setText(QString::fromStdString(row.Place));
    units_->item(r, 0)->setSelected(row.Selected);
    units_->item(r, 1)->setSelected(row.Selected);
  }
  location_->setText(QString::fromStdString(m.LocationText));
  location_->setVisible(m.LocationVisible);
  for (std::size_t i = 0; i < flags_.size(); ++i) flags_[i]->setVisible(m.FlagVisible[i]);
  ok_->setEnabled(m.OKEnabled);
  showing_ = false;
  // The visibility test keeps the constructor's own ShowModel call from accepting a dialog that is
  // not on screen yet.
  if (m.Closed() && isVisible()) accept();
}

int ShowNewOwnerDialog(Session& session, QWidget* owner, QPointer<QDialog>& Shown) {
  const std::shared_ptr<TNewOwnerForm> model = session.view.newOwnerForm;
  if (!model) return -1;
  auto* view = new NewOwnerFormView(model, owner);
  // With this attribute exec() deletes the view before it returns, so view must not be used
  // afterwards; the QPointer in Shown then becomes null by itself.
  view->setAttribute(Qt::WA_DeleteOnClose);
  Shown = view;
  return view->exec();
}

}  // namespace veltrana
