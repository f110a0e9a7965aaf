#include "economy/forms/planning_form_view.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "countries/major_country.h"
#include "economy/planning_form.h"
#include "game/session.h"

namespace veltrana {

namespace {

QPushButton* PlanningNewButton(QWidget* parent, const char* name, const char* caption) {
  auto* button = new QPushButton(QString::fromUtf8(caption), parent);
  button->setObjectName(QString::fromLatin1(name));
  return button;
}

QTableWidget* PlanningNewGrid(QWidget* parent, const char* name, int columns) {
  auto* grid = new QTableWidget(parent);
  grid->setObjectName(QString::fromLatin1(name));
  grid->setColumnCount(columns);
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->setSelectionMode(QAbstractItemView::NoSelection);
  grid->horizontalHeader()->hide();
  grid->verticalHeader()->hide();
  return grid;
}

// A radio group: a group box with one button per caption, ids from 0.
QButtonGroup* PlanningNewRadioGroup(QWidget* parent, QLayout* into, const char* name, const char* title,
                            std::initializer_list<const char*> captions) {
  auto* box = new QGroupBox(QString::fromLatin1(title), parent);
  box->setObjectName(QString::fromLatin1(name));
  auto* layout = new QVBoxLayout(box);
  auto* group = new QButtonGroup(box);
  int id = 0;
  for (const char* caption : captions) {
    auto* radio = new QRadioButton(QString::fromLatin1(caption), box);
    layout->addWidget(radio);
    group->addButton(radio, id++);
  }
  into->addWidget(box);
  return group;
}

// Checks the item (-1: none).
void PlanningSetRadio(QButtonGroup* group, int id) {
  group->setExclusive(false);
  for (QAbstractButton* b : group->buttons()) b->setChecked(group->id(b) == id);
  group->setExclusive(true);
}

QColor PlanningColourOf(TCellColour colour) {
  switch (colour) {
    case TCellColour::Red: return Qt::red;
    case TCellColour::Green: return Qt::darkGreen;
    case TCellColour::Blue: return Qt::blue;
    default: return Qt::black;
  }
}

void PlanningSetCell(QTableWidget* grid, int row, int column, const TCell& cell, bool selected) {
  auto* item = new QTableWidgetItem(QString::fromStdString(cell.Text));
  if (cell.Bold) {
    QFont font = item->font();
    font.setBold(true);
    item->setFont(font);
  }
  item->setForeground(PlanningColourOf(cell.Colour));
  item->setBackground(selected ? QColor(Qt::yellow) : QColor(Qt::white));
  grid->setItem(row, column, item);
}

}  // namespace

PlanningFormView::PlanningFormView(std::shared_ptr<TProductionPlanningForm> model, QWidget* parent)
    : QDialog(parent), model_(std::move(model)) {
  setObjectName(QStringLiteral("ProductionPlanningForm"));
  setWindowTitle(QString::fromLatin1(TProductionPlanningForm::kCaption));
  auto* layout = new QVBoxLayout(this);

  // The flags and the power's name.
  auto* flags = new QHBoxLayout;
  static constexpr const char* kFlagNames[] = {
      "GermanFlagBut", "ItalianFlagBut", "JapaneseFlagBut", "VichyFlagBut", "ChineseFlagBut",
      "CWFlagBut",     "FrenchFlagBut",  "USAFlagBut",      "USSRFlagBut",  "UncontrolledFlagBut"};
  static constexpr const char* kFlagCaptions[] = {"Ge", "It", "Ja", "VF", "Ch",
                                                  "CW", "Fr", "US", "Ru", "Uncontrolled"};
  for (int i = 0; i < 10; ++i) {
    QPushButton* flag = PlanningNewButton(this, kFlagNames[i], kFlagCaptions[i]);
    // Marked for the power viewed only; never the dialog's default button.
    flag->setCheckable(true);
    flag->setAutoDefault(false);
    flags->addWidget(flag);
    flags_.push_back(flag);
    connect(flag, &QPushButton::clicked, this, [this, i] { model_->FlagClick(i); });
  }
  mpName_ = new QLabel(this);
  mpName_->setObjectName(QStringLiteral("MPNameLab"));
  flags->addWidget(mpName_);
  layout->addLayout(flags);

  // The summary panel: one caption and value per label of the model.
  panel_ = new QWidget(this);
  panel_->setObjectName(QStringLiteral("ProductionPanel"));
  auto* summary = new QGridLayout(panel_);
  int n = 0;
  for (const TSummaryValue& v : model_->Summary) {
    auto* value = new QLabel(panel_);
    value->setObjectName(QString::fromLatin1(v.Name));
    summary->addWidget(new QLabel(QString::fromLatin1(v.Name).chopped(3) + QStringLiteral(":"), panel_),
                       n % 10, (n / 10) * 2);
    summary->addWidget(value, n % 10, (n / 10) * 2 + 1);
    values_.push_back(value);
    ++n;
  }
  layout->addWidget(panel_);

  auto* middle = new QHBoxLayout;
  layouts_ = PlanningNewRadioGroup(this, middle, "LayoutChoice", "Layouts", {"Summary", "Expanded", "Route"});
  filters_ = PlanningNewRadioGroup(this, middle, "FilterChoices", "Filter",
                           {"No Filter", "Resources", "Non-oil", "Oil", "Lost", "Saved", "Factories",
                            "Idle", "Trade", "Convoyed"});
  resources_ = PlanningNewGrid(this, "ResourceView", 5);
  middle->addWidget(resources_, 1);
  auto* decision = new QVBoxLayout;
  valuesShown_ = PlanningNewButton(this, "HS3", "COMPUTED");
  valuesShown_->setContextMenuPolicy(Qt::CustomContextMenu);
  decision->addWidget(valuesShown_);
  trade_ = PlanningNewGrid(this, "TradeGrid", 1);
  trade_->setRowCount(4);
  decision->addWidget(trade_);
  clear_ = PlanningNewButton(this, "ClearOverrideBut", "Clear Override");
  decision->addWidget(clear_);
  inSitu_ = PlanningNewRadioGroup(this, decision, "InSituChoices", "In Place", {"Produce", "Save", "Idle", "Lost"});
  railShip_ = PlanningNewRadioGroup(this, decision, "RailShipChoices", "Rail/Ship",
                            {"Produce", "Save", "Where To", "Trade"});
  middle->addLayout(decision);
  layout->addLayout(middle);

  auto* buttons = new QHBoxLayout;
  recompute_ = PlanningNewButton(this, "RecomputeBut", "Recompute");
  recompute_->setToolTip(QStringLiteral("Recompute trade resources and summary."));
  skip_ = PlanningNewButton(this, "Skip", "Switch Maj. Power");
  auto* trade = PlanningNewButton(this, "TradeAgreementBut", "Trade Agreements");
  coastal_ = PlanningNewButton(this, "CoastalHexesBut", "Coastal Hexes");
  auto* switchMaps = PlanningNewButton(this, "SwitchMapsBut", "Switch Map");
  switchMaps->setEnabled(false);
  close_ = PlanningNewButton(this, "BClose", "&Close");
  for (QPushButton* b : {recompute_, skip_, trade, coastal_, switchMaps, close_}) buttons->addWidget(b);
  layout->addLayout(buttons);

  choiceTimer_ = new QTimer(this);
  choiceTimer_->setObjectName(QStringLiteral("ChangeActionDestTimer"));
  choiceTimer_->setSingleShot(true);
  choiceTimer_->setInterval(200);
  connect(choiceTimer_, &QTimer::timeout, this, [this] { model_->ChangeActionDestTimerTimer(); });

  connect(resources_, &QTableWidget::cellClicked, this,
          [this](int row, int column) { model_->ChangeSelectedRow(row, column); });
  connect(trade_, &QTableWidget::cellClicked, this, [this](int row, int) { model_->TradeGridMouseDown(row); });
  connect(layouts_, &QButtonGroup::idClicked, this, [this](int id) {
    if (!showing_) model_->LayoutChoiceClick(static_cast<TFormLayout>(id));
  });
  connect(filters_, &QButtonGroup::idClicked, this, [this](int id) {
    if (!showing_) model_->FilterChoicesClick(id);
  });
  connect(inSitu_, &QButtonGroup::idClicked, this, [this](int id) {
    if (showing_) return;
    model_->InSituChoicesClick(id);
    if (model_->ProcessingRadioTimer) choiceTimer_->start();
  });
  connect(railShip_, &QButtonGroup::idClicked, this, [this](int id) {
    if (showing_) return;
    model_->RailShipChoicesClick(id);
    if (model_->ProcessingRadioTimer) choiceTimer_->start();
  });
  connect(valuesShown_, &QPushButton::clicked, this, [this] { model_->ValuesShownLabMouseDown(true); });
  connect(valuesShown_, &QWidget::customContextMenuRequested, this,
          [this](const QPoint&) { model_->ValuesShownLabMouseDown(false); });
  connect(clear_, &QPushButton::clicked, this, [this] { model_->ClearOverrideButClick(); });
  connect(recompute_, &QPushButton::clicked, this, [this] { model_->RecomputeButClick(); });
  connect(skip_, &QPushButton::clicked, this, [this] { model_->SkipClick(); });
  connect(trade, &QPushButton::clicked, this, [this] { model_->TradeAgreementButClick(); });
  connect(coastal_, &QPushButton::clicked, this, [this] { model_->CoastalHexesButClick(); });
  connect(close_, &QPushButton::clicked, this, [this] { model_->BCloseClick(); });

  model_->Changed = [this] { ShowModel(); };
  ShowModel();
}

PlanningFormView::~PlanningFormView() {
  if (model_) model_->Changed = nullptr;
}

void PlanningFormView::ShowModel() {
  showing_ = true;
  TProductionPlanningForm& m = *model_;
  mpName_->setText(m.ResProdMajorPower != nullptr
                       ? QString::fromStdString(m.ResProdMajorPower->Name())
                       : QStringLiteral("Uncontrolled Resources (click on a flag to view controlled "
                                        "resources)"));
  for (std::size_t i = 0; i < flags_.size(); ++i) flags_[i]->setChecked(m.FlagMarked(static_cast<int>(i)));
  const bool summaryLayout = m.FormLayout == TFormLayout::flSummary;
  panel_->setVisible(m.PanelVisible && summaryLayout);
  for (std::size_t i = 0; i < values_.size() && i < m.Summary.size(); ++i) {
    values_[i]->setText(QString::fromStdString(m.Summary[i].Text));
    QPalette palette = values_[i]->palette();
    palette.setColor(QPalette::WindowText, PlanningColourOf(m.Summary[i].Colour));
    values_[i]->setPalette(palette);
  }
  resources_->setRowCount(m.RowCount() + 1);
  resources_->setMinimumHeight(summaryLayout ? 236 : 440);
  for (int row = 0; row <= m.RowCount(); ++row) {
    const auto cells = m.ResourceCells(row);
    for (int column = 0; column < 5; ++column) {
      PlanningSetCell(resources_, row, column, cells[static_cast<std::size_t>(column)],
              row > 0 && row == m.SelectedSiteIndex);
    }
  }
  trade_->setVisible(m.TradeGridVisible());
  const auto grid = m.TradeGridCells();
  for (int row = 0; row < 4; ++row) PlanningSetCell(trade_, row, 0, grid[static_cast<std::size_t>(row)], false);
  valuesShown_->setText(QString::fromLatin1(m.ValuesShownCaption()));
  clear_->setVisible(m.TradeGridVisible());
  clear_->setText(QString::fromLatin1(m.ClearButtonCaption()));
  PlanningSetRadio(layouts_, static_cast<int>(m.FormLayout));
  PlanningSetRadio(inSitu_, static_cast<int>(m.InSituValue) - 1);
  PlanningSetRadio(railShip_, static_cast<int>(m.RailShipValue) - 1);
  PlanningSetRadio(filters_, m.List.FilterChoice);
  recompute_->setEnabled(m.RecomputeEnabled);
  skip_->setVisible(m.SkipVisible);
  skip_->setEnabled(m.SkipEnabled);
  close_->setText(QString::fromUtf8(m.CloseCaption.c_str()));
  coastal_->setEnabled(m.CoastalHexesEnabled);
  showing_ = false;
  if (m.Closed() && isVisible()) done(m.ModResult);
}

void PlanningFormView::closeEvent(QCloseEvent* event) {
  if (!model_->Closed() && !model_->CloseQuery()) {
    event->ignore();
    return;
  }
  setResult(model_->ModResult);
  QDialog::closeEvent(event);
}

int ShowPlanningDialog(Session& session, QWidget* owner, QPointer<QDialog>& Shown) {
  const std::shared_ptr<TProductionPlanningForm> model = session.view.planningForm;
  if (!model) return -1;
  auto* view = new PlanningFormView(model, owner);
  view->setAttribute(Qt::WA_DeleteOnClose);
  Shown = view;
  return view->exec();
}

}  // namespace veltrana
