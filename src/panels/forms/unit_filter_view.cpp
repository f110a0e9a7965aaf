/*
 * Shows the unit filter model as check lists and three-state boxes, and sends each change by the
 * user back to it. Widgets are found by index: a list's tag and a box's flag number select the
 * same entry in the model's arrays, the captions and the name tables here. The model answers
 * through Changed, which runs ShowModel to copy its whole state into the widgets, while showing_
 * keeps that copying from being reported back as input. The model is shared with the session and
 * can outlive the view, so the destructor clears the callback.
 */
#include "panels/forms/unit_filter_view.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "game/session.h"
#include "panels/unit_filter_form.h"

namespace veltrana {

namespace {

// In the order of the model's lists: the tag that picks a name here also picks the caption and the
// items.
constexpr std::array<const char*, TUnitFilterDialog::kListCount> kListNames = {
    "LandList", "YearList", "SizeList", "CostList", "NavalList", "AirList", "SpecialList", "CountryList"};
// In the order of the TUnitFilterFlag values, because the index is cast to that type when a box
// changes. Reordering one without the other would tie a name to the wrong flag.
constexpr std::array<const char*, kUnitFilterFlagCount> kCheckNames = {
    "OnMapCB",       "OnLandCB",      "SelectableCB", "SentryCB",  "DisruptedCB", "UnsuppliedCB", "ScrappedCB",
    "TransportedCB", "TransportingCB", "LoadableCB",  "NoteCB",    "SettingUpCB", "MovingCB",     "RemovedCB"};

// The grey state leaves the switch and shares the final return, so any value that is neither
// checked nor unchecked shows as partially checked.
Qt::CheckState QtState(TCheckBoxState S) {
  switch (S) {
    case TCheckBoxState::cbChecked: return Qt::Checked;
    case TCheckBoxState::cbUnchecked: return Qt::Unchecked;
    case TCheckBoxState::cbGrayed: break;
  }
  return Qt::PartiallyChecked;
}

// The inverse of QtState, so a state survives the way to the widget and back.
TCheckBoxState ModelState(Qt::CheckState S) {
  if (S == Qt::Checked) return TCheckBoxState::cbChecked;
  if (S == Qt::Unchecked) return TCheckBoxState::cbUnchecked;
  return TCheckBoxState::cbGrayed;
}

}  // namespace

UnitFilterView::UnitFilterView(std::shared_ptr<TUnitFilterDialog> model, QWidget* parent)
    : QDialog(parent), model_(std::move(model)) {
  setObjectName(QStringLiteral("UnitFilterDialog"));
  setWindowTitle(QString::fromUtf8(TUnitFilterDialog::kCaption));
  setWindowFlags((windowFlags() | Qt::WindowStaysOnTopHint) & ~Qt::WindowContextHelpButtonHint);
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  for (int tag = 0; tag < TUnitFilterDialog::kListCount; ++tag) {
    const auto t = static_cast<std::size_t>(tag);
    auto* column = new QVBoxLayout;
    column->addWidget(new QLabel(QString::fromUtf8(TUnitFilterDialog::kListCaptions[t]), this));
    lists_[t] = new QListWidget(this);
    lists_[t]->setObjectName(QString::fromUtf8(kListNames[t]));
    column->addWidget(lists_[t]);
    buttons_[t] = new QPushButton(this);
    buttons_[t]->setObjectName(QStringLiteral("BAll%1").arg(tag));
    column->addWidget(buttons_[t]);
    // Four lists to a row: tag 5 goes to row 1, column 1.
    grid->addLayout(column, tag / 4, tag % 4);
    connect(lists_[t], &QListWidget::itemChanged, this, [this, tag](QListWidgetItem* item) {
      // itemChanged also fires when ShowModel sets a check mark, not just on a click.
      if (showing_) return;
      model_->CheckItem(tag, static_cast<std::size_t>(lists_[static_cast<std::size_t>(tag)]->row(item)),
                        item->checkState() == Qt::Checked);
    });
    connect(buttons_[t], &QPushButton::clicked, this, [this, tag] { model_->BAllClick(tag); });
  }
  layout->addLayout(grid);
  auto* checks = new QGridLayout;
  for (int i = 0; i < kUnitFilterFlagCount; ++i) {
    const auto f = static_cast<std::size_t>(i);
    checks_[f] = new QCheckBox(QString::fromUtf8(TUnitFilterDialog::kFlagCaptions[f]), this);
    checks_[f]->setObjectName(QString::fromUtf8(kCheckNames[f]));
    // Clicks then step from unchecked through partially checked to checked and round again, so the
    // user can reach the grey state too.
    checks_[f]->setTristate(true);
    // Five boxes to a row: flag 7 goes to row 1, column 2, and the 14 flags fill three rows, the
    // last with four.
    checks->addWidget(checks_[f], i / 5, i % 5);
    connect(checks_[f], &QCheckBox::stateChanged, this, [this, i](int state) {
      if (showing_) return;
      model_->SetCheck(static_cast<TUnitFilterFlag>(i), ModelState(static_cast<Qt::CheckState>(state)));
    });
  }
  layout->addLayout(checks);
  auto* row = new QHBoxLayout;
  auto* clearAll = new QPushButton(QStringLiteral("Clear All"), this);
  clearAll->setObjectName(QStringLiteral("BClearAll"));
  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setObjectName(QStringLiteral("OKBut"));
  ok->setDefault(true);
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
  cancel->setObjectName(QStringLiteral("CancelBut"));
  auto* help = new QPushButton(QStringLiteral("&Help"), this);
  help->setObjectName(QStringLiteral("HelpBut"));
  auto* restore = new QPushButton(QStringLiteral("Restore a Filter"), this);
  restore->setObjectName(QStringLiteral("RestoreFilterBut"));
  auto* save = new QPushButton(QStringLiteral("Save Filter"), this);
  save->setObjectName(QStringLiteral("SaveFilterBut"));
  for (QPushButton* b : {clearAll, restore, save, ok, cancel, help}) row->addWidget(b);
  // The filter files' buttons are never shown.
  restore->hide();
  save->hide();
  layout->addLayout(row);
  connect(clearAll, &QPushButton::clicked, this, [this] { model_->ClearAllClick(); });
  connect(restore, &QPushButton::clicked, this, [this] { model_->RestoreFilterClick(); });
  connect(save, &QPushButton::clicked, this, [this] { model_->SaveFilterClick(); });
  connect(ok, &QPushButton::clicked, this, [this] {
    // The model must handle the click first, since done passes on the ModResult it leaves.
    model_->OKClick();
    done(model_->ModResult);
  });
  connect(cancel, &QPushButton::clicked, this, [this] {
    model_->CancelClick();
    done(model_->ModResult);
  });
  connect(help, &QPushButton::clicked, this, [this] { model_->HelpClick(); });
  // Connected last, when every widget ShowModel touches has been made.
  model_->Changed = [this] { ShowModel(); };
  ShowModel();
}

UnitFilterView::~UnitFilterView() {
  if (model_) model_->Changed = nullptr;
}

void UnitFilterView::ShowModel() {
  // Stays set for the whole copy. Otherwise the first check mark set here would call CheckItem
  // while the rest of the widgets still show the old state.
  showing_ = true;
  const TUnitFilterDialog& m = *model_;
  for (int tag = 0; tag < TUnitFilterDialog::kListCount; ++tag) {
    const auto t = static_cast<std::size_t>(tag);
    QListWidget& list = *lists_[t];
    const auto& items = m.Lists[t];
    // Entries are made anew only when their number differs, as on the first call with a list that
    // is not empty. With equal numbers they stay, and only the check marks are renewed.
    if (list.count() != static_cast<int>(items.size())) {
      list.clear();
      for (const auto& item : items) {
        // Passing the list to the constructor appends the entry and makes the list its owner, so
        // clear also deletes it.
        auto* entry = new QListWidgetItem(QString::fromStdString(item.Name), &list);
        entry->setFlags(entry->flags() | Qt::ItemIsUserCheckable);
      }
    }
    for (std::size_t i = 0; i < items.size(); ++i) {
      list.item(static_cast<int>(i))->setCheckState(items[i].Checked ? Qt::Checked : Qt::Unchecked);
    }
    // No row stays current, since the choice lies in the check marks alone.
    list.setCurrentRow(-1);
    buttons_[t]->setText(QString::fromStdString(m.ButtonCaptions[t]));
  }
  for (std::size_t f = 0; f < checks_.size(); ++f) {
    // Set for hidden boxes as well, so a box that becomes visible later already shows the model's
    // state.
    checks_[f]->setCheckState(QtState(m.Checks[f]));
    checks_[f]->setVisible(m.CheckVisible[f]);
  }
  showing_ = false;
}

// Returns -1 at once when the session has no model, which is distinct from a cancelled dialog. The
// local shared pointer holds the model until the dialog has ended.
int ShowUnitFilterDialog(Session& session, QWidget* owner, QPointer<QDialog>& Shown) {
  const std::shared_ptr<TUnitFilterDialog> model = session.view.unitFilterDialog;
  if (!model) return -1;
  auto* view = new UnitFilterView(model, owner);
  view->setAttribute(Qt::WA_DeleteOnClose);
  Shown = view;
  // Qt deletes the view as exec ends, so the result is kept in a local and the view is not touched
  // again.
  const int result = view->exec();
  // The close box is a Cancel.
  return result == TUnitFilterDialog::mrOK ? result : TUnitFilterDialog::mrCancel;
}

}  // namespace veltrana
