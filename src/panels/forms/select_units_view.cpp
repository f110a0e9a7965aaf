/*
 * Builds the unit selection window and keeps it in step with a model owned by the caller. Each
 * filter, country or unit click is handed to the model, then ShowModel copies the whole state
 * back, since one click may change what other controls show or allow. Widget positions double as
 * model indexes, so the build order has to match the model's lists. OK and Cancel go through the
 * model before the dialog closes.
 */
#include "panels/forms/select_units_view.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "panels/select_units_form.h"
#include "units/unit.h"

namespace veltrana {

namespace {

QPushButton* SelectUnitsButton(const char* name, const char* caption, QWidget* parent) {
  auto* button = new QPushButton(QString::fromUtf8(caption), parent);
  button->setObjectName(QString::fromUtf8(name));
  // Stops the button from becoming the default when it gets focus, so Enter stays with the one
  // button marked as default.
  button->setAutoDefault(false);
  return button;
}

// Object names indexed by TKind value, so the order must follow that enumeration and there must be
// at least kKindCount entries.
const char* const kSelectUnitsKindNames[] = {"CCarriers",      "CBattleships", "CHeavyCruisers",
                                  "CLightCruisers", "CAuxiliaryCruisers", "CTransports",
                                  "CConvoys",       "CSubmarines",  "CFrogmen",
                                  "CAir",           "CLand",        "CSpecial"};

}  // namespace

SelectUnitsView::SelectUnitsView(TSelectUnitsForm& model, QWidget* parent)
    : QDialog(parent), model_(model) {
  setWindowTitle(QString::fromUtf8(TSelectUnitsForm::kCaption));
  // Runs before any widget is built, so the loops below read the model's sizes and countries as
  // FormShow leaves them.
  model_.FormShow();

  auto* types = new QGroupBox(QStringLiteral("Unit Type Filters"), this);
  auto* typeGrid = new QGridLayout(types);
  for (int k = 0; k < TSelectUnitsForm::kKindCount; ++k) {
    const auto kind = static_cast<TSelectUnitsForm::TKind>(k);
    auto* box = new QCheckBox(QString::fromUtf8(TSelectUnitsForm::KindCaption(kind)), types);
    box->setObjectName(QString::fromUtf8(kSelectUnitsKindNames[k]));
    // Fills downwards, six boxes to a column: k = 8 goes to row 2 of the second column.
    typeGrid->addWidget(box, k % 6, k / 6);
    connect(box, &QCheckBox::clicked, this, [this, kind](bool checked) {
      if (showing_) return;
      model_.KindClick(kind, checked);
      ShowModel();
    });
    kinds_.push_back(box);
  }
  auto* naval = new QGroupBox(QStringLiteral("Naval Unit Filters"), this);
  auto* navalGrid = new QGridLayout(naval);
  for (std::size_t b = 0; b < model_.Movement.size(); ++b) {
    // Index 0 stands for 2 movement points, hence b + 2 in caption and object name; the last box
    // takes everything from 6 up.
    const QString caption = b + 1 == model_.Movement.size()
                                ? QStringLiteral("6+ Movement points")
                                : QStringLiteral("%1 Movement points").arg(b + 2);
    auto* box = new QCheckBox(caption, naval);
    box->setObjectName(QStringLiteral("CMP%1").arg(b + 2));
    navalGrid->addWidget(box, static_cast<int>(b), 0);
    connect(box, &QCheckBox::clicked, this, [this, b](bool checked) {
      if (showing_) return;
      model_.MovementClick(b, checked);
      ShowModel();
    });
    movement_.push_back(box);
  }
  for (std::size_t b = 0; b < model_.Range.size(); ++b) {
    // Here index 0 stands for range 1, so the offset is one less than for movement.
    const QString caption = b + 1 == model_.Range.size() ? QStringLiteral("Range 6+")
                                                         : QStringLiteral("Range %1").arg(b + 1);
    auto* box = new QCheckBox(caption, naval);
    box->setObjectName(QStringLiteral("CRa%1").arg(b + 1));
    navalGrid->addWidget(box, static_cast<int>(b), 1);
    connect(box, &QCheckBox::clicked, this, [this, b](bool checked) {
      if (showing_) return;
      model_.RangeClick(b, checked);
      ShowModel();
    });
    range_.push_back(box);
  }
  sectionGroup_ = new QGroupBox(QStringLiteral("Sea Sections"), this);
  sectionGroup_->setObjectName(QStringLiteral("SectionFilter"));
  auto* sectionRow = new QHBoxLayout(sectionGroup_);
  // The radio buttons share one parent, so Qt lets just one be checked at a time. The button's
  // place in sections_ equals its section number, which ShowModel relies on.
  for (int s = 0; s <= 4; ++s) {
    auto* button = new QRadioButton(QString::number(s), sectionGroup_);
    button->setObjectName(QStringLiteral("Sec%1").arg(s));
    sectionRow->addWidget(button);
    connect(button, &QRadioButton::clicked, this, [this, s] {
      if (showing_) return;
      model_.SectionClick(s);
      ShowModel();
    });
    sections_.push_back(button);
  }
  countries_ = new QListWidget(this);
  countries_->setObjectName(QStringLiteral("CountryList"));
  for (const TSelectUnitsForm::TCountryEntry& c : model_.Countries) {
    auto* item = new QListWidgetItem(QString::fromStdString(c.Name), countries_);
    // The box appears once a check state is set, which the ShowModel call at the end of the
    // constructor does.
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
  }
  // Connected after the list is filled, because adding flags to an item also raises itemChanged.
  // The signal fires for changes made by code as well as by the player, so the showing_ test keeps
  // a refresh from coming back as a click.
  connect(countries_, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
    if (showing_) return;
    model_.CountryClick(static_cast<std::size_t>(countries_->row(item)),
                        item->checkState() == Qt::Checked);
    ShowModel();
  });
  units_ = new QListWidget(this);
  units_->setObjectName(QStringLiteral("StackViewerSelU"));
  // Each click toggles one row and leaves the others as they are.
  units_->setSelectionMode(QAbstractItemView::MultiSelection);
  connect(units_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    if (showing_) return;
    // The click has already toggled the row, so isSelected gives the new state. Read everything
    // needed from item before ShowModel: it clears the list and deletes the item.
    model_.RowClick(static_cast<std::size_t>(units_->row(item)), item->isSelected());
    ShowModel();
  });
  count_ = new QLabel(this);
  count_->setObjectName(QStringLiteral("LSelected"));
  auto* selectAll = SelectUnitsButton("SelectAll", "Select All Displayed Units", this);
  auto* selectNone = SelectUnitsButton("SelectNone", "Unselect All Displayed Units", this);
  ok_ = SelectUnitsButton("OK", "OK", this);
  ok_->setDefault(true);
  auto* cancel = SelectUnitsButton("Cancel", "Cancel", this);
  connect(selectAll, &QPushButton::clicked, this, [this] {
    model_.SelectAllClick();
    ShowModel();
  });
  connect(selectNone, &QPushButton::clicked, this, [this] {
    model_.SelectNoneClick();
    ShowModel();
  });
  connect(ok_, &QPushButton::clicked, this, &SelectUnitsView::accept);
  connect(cancel, &QPushButton::clicked, this, &SelectUnitsView::reject);

  auto* filters = new QVBoxLayout;
  filters->addWidget(types);
  filters->addWidget(naval);
  filters->addWidget(new QLabel(QStringLiteral("At Sea Filter"), this));
  filters->addWidget(sectionGroup_);
  filters->addWidget(new QLabel(QStringLiteral("Countries"), this));
  filters->addWidget(countries_);
  auto* right = new QVBoxLayout;
  right->addWidget(units_);
  auto* countRow = new QHBoxLayout;
  countRow->addWidget(new QLabel(QStringLiteral("Naval units selected count:"), this));
  countRow->addWidget(count_);
  countRow->addStretch();
  right->addLayout(countRow);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(selectAll);
  buttons->addWidget(selectNone);
  buttons->addStretch();
  buttons->addWidget(ok_);
  buttons->addWidget(cancel);
  right->addLayout(buttons);
  auto* layout = new QHBoxLayout(this);
  layout->addLayout(filters);
  // The unit list side takes the spare width when the window grows.
  layout->addLayout(right, 1);
  ShowModel();
}

// Blocks until the dialog closes and drops exec's result, so the caller learns the outcome from
// the model.
void SelectUnitsView::Execute() {
  exec();
}

// The model decides whether OK goes through: unless OKClick leaves Closed set, the window stays
// open.
void SelectUnitsView::accept() {
  model_.OKClick();
  if (model_.Closed) QDialog::accept();
}

// Cancel and the close box.
void SelectUnitsView::reject() {
  // Escape arrives here too, through QDialog, so the model hears of every cancel before the window
  // goes.
  model_.CancelClick();
  QDialog::reject();
}

// Copies the complete model state into the widgets. It runs at the end of construction and after
// each click, and relies on every widget list having the same order as its model counterpart.
void SelectUnitsView::ShowModel() {
  showing_ = true;
  for (std::size_t k = 0; k < kinds_.size(); ++k) {
    kinds_[k]->setChecked(model_.Kinds[k].Checked);
    kinds_[k]->setEnabled(model_.Kinds[k].Enabled);
  }
  kinds_[TSelectUnitsForm::kFrogmen]->setVisible(model_.FrogmenVisible);
  for (std::size_t b = 0; b < movement_.size(); ++b) {
    movement_[b]->setChecked(model_.Movement[b].Checked);
    movement_[b]->setEnabled(model_.Movement[b].Enabled);
  }
  for (std::size_t b = 0; b < range_.size(); ++b) {
    range_[b]->setChecked(model_.Range[b].Checked);
    range_[b]->setEnabled(model_.Range[b].Enabled);
  }
  sectionGroup_->setVisible(model_.SectionsVisible);
  for (std::size_t s = 0; s < sections_.size(); ++s) {
    sections_[s]->setEnabled(model_.SectionEnabled[s]);
    // Checking one radio button unchecks its neighbour, so a change of section needs no separate
    // clearing step.
    sections_[s]->setChecked(static_cast<int>(s) == model_.SectionChecked);
  }
  {
    // Without the blocker each setCheckState would raise itemChanged once per altered row.
    const QSignalBlocker blocker(countries_);
    for (int row = 0; row < countries_->count(); ++row) {
      countries_->item(row)->setCheckState(
          model_.Countries[static_cast<std::size_t>(row)].Checked ? Qt::Checked : Qt::Unchecked);
    }
    countries_->setEnabled(model_.CountriesEnabled);
  }
  {
    const QSignalBlocker blocker(units_);
    // The rows are rebuilt from scratch because the filters change which units are displayed.
    // Displayed and RowSelected run in parallel: entry i of both describes row i.
    units_->clear();
    for (std::size_t i = 0; i < model_.Displayed.size(); ++i) {
      auto* item = new QListWidgetItem(QString::fromStdString(model_.Displayed[i]->DisplayName()), units_);
      // Works only on an item already in a list, which passing units_ to its constructor ensures.
      item->setSelected(model_.RowSelected[i]);
    }
  }
  count_->setText(QString::number(model_.SelectedCountValue()));
  ok_->setEnabled(model_.OKEnabled());
  showing_ = false;
}

}  // namespace veltrana
