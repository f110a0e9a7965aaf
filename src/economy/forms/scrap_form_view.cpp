#include "economy/forms/scrap_form_view.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "economy/scrap_form.h"
#include "game/session.h"
#include "standins/help.h"
#include "units/unit.h"

namespace veltrana {

namespace {

QLabel* ScrapLabel(const char* name, const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QString::fromUtf8(name));
  return label;
}

QPushButton* ScrapButton(const char* name, const QString& caption, QWidget* parent) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(QString::fromUtf8(name));
  return button;
}

QListWidget* ScrapUnitList(const char* name, QWidget* parent) {
  auto* list = new QListWidget(parent);
  list->setObjectName(QString::fromUtf8(name));
  return list;
}

// The units as lines; a string viewer adds the model's text of each unit.
template <class Line>
void FillScrapList(QListWidget& List, const std::vector<TUnit*>& units, const TUnit* current, Line line) {
  const QSignalBlocker quiet(&List);
  List.clear();
  for (std::size_t i = 0; i < units.size(); ++i) {
    List.addItem(line(units[i]));
    if (units[i] == current) List.setCurrentRow(static_cast<int>(i));
  }
}

QString PlainLine(const TUnit* U) { return QString::fromStdString(U->ViewName()); }

}  // namespace

ScrapFormView::ScrapFormView(Session& session, std::shared_ptr<TScrapForm> model, QWidget* parent)
    : QDialog(parent), session_(session), model_(std::move(model)) {
  setObjectName(QStringLiteral("ScrapForm"));
  setToolTip(QStringLiteral("This form is for scrapping obsolete units"));
  auto* layout = new QVBoxLayout(this);
  auto* header = new QHBoxLayout;
  units_ = ScrapLabel("UnitsLab", QString(), this);
  header->addWidget(units_);
  header->addWidget(ScrapLabel("CurrentFilterLab", QStringLiteral("Current Filter:"), this));
  filter_ = ScrapLabel("CurrentFilterName", QString(), this);
  header->addWidget(filter_);
  layout->addLayout(header);

  auto* kinds = new QGridLayout;
  const std::array<std::pair<TScrapKindButton, const char*>, 18> buttons = {{
      {TScrapKindButton::AllAir, "AirButton"},        {TScrapKindButton::Fighters, "FighterButton"},
      {TScrapKindButton::Bombers, "BomberButton"},    {TScrapKindButton::NavalAir, "NavalAirButton"},
      {TScrapKindButton::CarrierAir, "CarrierAirButton"}, {TScrapKindButton::AirTrans, "AirTransButton"},
      {TScrapKindButton::AllLand, "LandButton"},      {TScrapKindButton::Infantry, "InfantryButton"},
      {TScrapKindButton::ArmorMech, "ArmorButton"},   {TScrapKindButton::HQs, "HQButton"},
      {TScrapKindButton::Artillery, "ArtilleryButton"}, {TScrapKindButton::Special, "SpecialButton"},
      {TScrapKindButton::AllNaval, "NavalButton"},    {TScrapKindButton::Battleships, "BattleshipButton"},
      {TScrapKindButton::Cruisers, "CruiserButton"},  {TScrapKindButton::Submarines, "SubmarineButton"},
      {TScrapKindButton::Carriers, "CarrierButton"},  {TScrapKindButton::NavalTrans, "NavalTransButton"},
  }};
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    const TScrapKindButton kind = buttons[i].first;
    auto* b = ScrapButton(buttons[i].second, QString::fromLatin1(ScrapKindCaption(kind)), this);
    kinds->addWidget(b, static_cast<int>(i / 6), static_cast<int>(i % 6));
    connect(b, &QPushButton::clicked, this, [this, kind] { model_->KindButtonClick(kind); });
  }
  layout->addLayout(kinds);

  auto* lists = new QGridLayout;
  scrap_ = ScrapUnitList("ScrapViewer", this);
  scrap_->setToolTip(QStringLiteral("Units that can be scrapped"));
  scrapped_ = ScrapUnitList("ScrappedViewer", this);
  scrapped_->setToolTip(QStringLiteral("Units that have just been scrapped"));
  lists->addWidget(ScrapLabel("ScrapLab", QStringLiteral("Can Be Scrapped"), this), 0, 0);
  lists->addWidget(scrap_, 1, 0);
  lists->addWidget(ScrapLabel("ScrappedLab", QStringLiteral("Scrapped"), this), 0, 1);
  lists->addWidget(scrapped_, 1, 1);
  onMapLab_ = ScrapLabel("OnMapLab", QString(), this);
  reservesLab_ = ScrapLabel("AirReservesRepairLab", QString(), this);
  const std::array<std::pair<const char*, QWidget*>, 5> labels = {{
      {"OnMapViewer", onMapLab_},
      {"InProductionViewer", ScrapLabel("InProductionLab", QStringLiteral("In Production"), this)},
      {"InForcePoolViewer",
       ScrapLabel("InForcePoolLab", QStringLiteral("In Force Pool (not scrappable)"), this)},
      {"EnteringViewer", ScrapLabel("EnteringLab", QStringLiteral("Entering Force Pool"), this)},
      {"AirReservesRepairViewer", reservesLab_},
  }};
  for (std::size_t i = 0; i < labels.size(); ++i) {
    others_[i] = ScrapUnitList(labels[i].first, this);
    const int column = static_cast<int>(i % 3);
    const int row = 2 + static_cast<int>(i / 3) * 2;
    lists->addWidget(labels[i].second, row, column);
    lists->addWidget(others_[i], row + 1, column);
  }
  layout->addLayout(lists);

  auto* yearRow = new QHBoxLayout;
  for (int k = 1; k <= 4; ++k) {
    auto* box = new QCheckBox(QStringLiteral("Year + %1").arg(k), this);
    box->setObjectName(QStringLiteral("Plus%1CheckBox").arg(k));
    years_[static_cast<std::size_t>(k - 1)] = box;
    yearRow->addWidget(box);
    connect(box, &QCheckBox::clicked, this, [this, k](bool on) { model_->YearPlusClick(k, on); });
  }
  layout->addLayout(yearRow);

  auto* counts = new QHBoxLayout;
  const auto add = [&](const char* name, const char* caption, QLabel*& value, const char* valueName) {
    auto* label = ScrapLabel(name, QString::fromLatin1(caption), this);
    value = ScrapLabel(valueName, QString(), this);
    counts->addWidget(label);
    counts->addWidget(value);
    listButtons_.push_back(label);
    listButtons_.push_back(value);
  };
  add("UnitTypeLab", "Unit type:", unitType_, "CurrentUnitType");
  add("NeededLab", "Needed:", needed_, "Needed");
  add("InForcePoolCntLab", "In force pool:", available_, "AvailableCnt");
  scrappedCnt_ = ScrapLabel("ScrappedCnt", QString(), this);
  counts->addWidget(scrappedCnt_);
  listButtons_.push_back(scrappedCnt_);
  layout->addLayout(counts);

  auto* row = new QHBoxLayout;
  scrapBut_ = ScrapButton("Scrap", QStringLiteral("Scrap Selected"), this);
  undo_ = ScrapButton("Undo", QStringLiteral("Undo Selected"), this);
  undoAll_ = ScrapButton("UndoAll", QStringLiteral("Undo All"), this);
  auto* defaultList = ScrapButton("DefaultListButton", QStringLiteral("Restore Default List"), this);
  auto* savedList = ScrapButton("SavedListButton", QStringLiteral("Restore Saved List"), this);
  auto* currentList = ScrapButton("CurrentListButton", QStringLiteral("Save Current List"), this);
  auto* ok = ScrapButton("OK", QStringLiteral("OK - Done"), this);
  auto* help = ScrapButton("ScrapHelpBut", QStringLiteral("&Help"), this);
  for (QWidget* w : {static_cast<QWidget*>(scrapBut_), static_cast<QWidget*>(undo_),
                     static_cast<QWidget*>(undoAll_), static_cast<QWidget*>(defaultList),
                     static_cast<QWidget*>(savedList), static_cast<QWidget*>(currentList),
                     static_cast<QWidget*>(ok), static_cast<QWidget*>(help)}) {
    row->addWidget(w);
  }
  listButtons_.push_back(defaultList);
  listButtons_.push_back(savedList);
  listButtons_.push_back(currentList);
  layout->addLayout(row);

  connect(scrap_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    const int i = scrap_->row(item);
    const auto& units = model_->ScrapList();
    if (i >= 0 && static_cast<std::size_t>(i) < units.size()) model_->ScrapViewerClick(*units[static_cast<std::size_t>(i)]);
  });
  connect(scrapped_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    const int i = scrapped_->row(item);
    const auto& units = model_->ScrappedList();
    if (i >= 0 && static_cast<std::size_t>(i) < units.size())
      model_->ScrappedViewerClick(*units[static_cast<std::size_t>(i)]);
  });
  connect(scrapBut_, &QPushButton::clicked, this, [this] { model_->ProcessScrapCommand(); });
  connect(undo_, &QPushButton::clicked, this, [this] { model_->UndoClick(); });
  connect(undoAll_, &QPushButton::clicked, this, [this] { model_->UndoAllClick(); });
  connect(defaultList, &QPushButton::clicked, this, [this] { model_->DefaultListButtonClick(); });
  connect(savedList, &QPushButton::clicked, this, [this] { model_->SavedListButtonClick(); });
  connect(currentList, &QPushButton::clicked, this, [this] { model_->CurrentListButtonClick(); });
  connect(ok, &QPushButton::clicked, this, [this] {
    model_->OKClick();
    done(model_->ModResult);
  });
  connect(help, &QPushButton::clicked, this,
          [this] { ShowHelpMessage(session_, "DialogHelpTexts", TScrapForm::kDialogNumber); });
  model_->Changed = [this] { ShowModel(); };
  ShowModel();
}

ScrapFormView::~ScrapFormView() {
  if (model_) model_->Changed = nullptr;
}

void ScrapFormView::ShowModel() {
  const TScrapForm& m = *model_;
  setWindowTitle(QString::fromStdString(m.Caption));
  units_->setText(QString::fromStdString(m.UnitsLab));
  filter_->setText(QString::fromStdString(m.CurrentFilterName));
  onMapLab_->setText(QString::fromStdString(m.OnMapLab));
  reservesLab_->setText(QString::fromStdString(m.AirReservesRepairLab));
  unitType_->setText(QString::fromStdString(m.CurrentUnitType));
  needed_->setText(QString::fromStdString(m.Needed));
  available_->setText(QString::fromStdString(m.AvailableCnt));
  scrappedCnt_->setText(QString::fromStdString(m.ScrappedCnt));
  const auto marked = [&m](const TUnit* U) {
    const std::string text = m.ScrapLine(U);
    return text.empty() ? PlainLine(U) : PlainLine(U) + QStringLiteral("  ") + QString::fromStdString(text);
  };
  FillScrapList(*scrap_, m.ScrapList(), m.Selected(), marked);
  FillScrapList(*scrapped_, m.ScrappedList(), nullptr, marked);
  const std::array<const std::vector<TUnit*>*, 5> others = {&m.OnMapList(), &m.InProductionList(),
                                                           &m.InForcePoolList(), &m.EnteringList(),
                                                           &m.AirReservesRepairList()};
  for (std::size_t i = 0; i < others.size(); ++i) FillScrapList(*others_[i], *others[i], nullptr, PlainLine);
  for (int k = 1; k <= 4; ++k) {
    const QSignalBlocker quiet(years_[static_cast<std::size_t>(k - 1)]);
    years_[static_cast<std::size_t>(k - 1)]->setChecked(m.YearPlus(k));
  }
  scrapBut_->setEnabled(m.ScrapEnabled());
  undo_->setEnabled(m.UndoEnabled());
  undoAll_->setEnabled(m.UndoAllEnabled());
  for (QWidget* w : listButtons_) w->setVisible(m.ListButtonsVisible);
}

int ShowScrapDialog(Session& session, QWidget* owner, QPointer<QDialog>& Shown) {
  std::shared_ptr<TScrapForm> model = session.view.scrapForm;
  if (!model) return -1;
  auto* view = new ScrapFormView(session, model, owner);
  view->setAttribute(Qt::WA_DeleteOnClose);
  Shown = view;
  const int result = view->exec();
  return result == 1 ? 1 : 2;
}

}  // namespace veltrana
