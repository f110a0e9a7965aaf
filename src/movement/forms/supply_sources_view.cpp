/*
 * Shows the supply sources form as a Qt dialog and passes the user's clicks on to its model. Data
 * runs in a circle: a widget's signal calls a method of the model, the model calls its Changed
 * hook, and ShowModel redraws each widget from the model. While it redraws, refreshing_ is set, so
 * signals caused by the redraw itself are not sent back as clicks. ShowSupplySourcesDialog takes
 * the model from the session and runs the view modally; the Close button ends it through the
 * model's Closed state.
 */
#include "movement/forms/supply_sources_view.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "countries/country_types.h"
#include "game/session.h"
#include "movement/supply_sources_form.h"
#include "ui/forms/map_insert.h"
#include "units/unit.h"

namespace veltrana {

namespace {

// The index is also cast to TMajorCountries on a click and used for FlagVisible in ShowModel, so
// the order here, in the object names below and in that enumeration must agree.
constexpr const char* kSupplyFlagNames[9] = {"German", "Italian", "Japanese", "Vichy", "Chinese",
                                             "CW", "French", "USA", "USSR"};
constexpr const char* kSupplyFlagObjects[9] = {"GermanFlagBut", "ItalianFlagBut", "JapaneseFlagBut",
                                               "VichyFlagBut",  "ChineseFlagBut", "CWFlagBut",
                                               "FrenchFlagBut", "USAFlagBut",     "USSRFlagBut"};

// Makes an empty two-column grid that selects one whole row and cannot be edited. The parent owns
// it.
QTableWidget* NewSupplyGrid(QWidget* parent, const char* name, const char* const (&headers)[2], int w0, int w1) {
  auto* grid = new QTableWidget(0, 2, parent);
  grid->setObjectName(QString::fromLatin1(name));
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid->setSelectionMode(QAbstractItemView::SingleSelection);
  grid->verticalHeader()->hide();
  // Rows are 20 pixels at 96 dpi and grow with the screen: at 144 dpi, 20 * 144 / 96 = 30.
  grid->verticalHeader()->setDefaultSectionSize(20 * parent->logicalDpiY() / 96);
  grid->setHorizontalHeaderLabels({QString::fromLatin1(headers[0]), QString::fromLatin1(headers[1])});
  grid->setColumnWidth(0, w0);
  grid->setColumnWidth(1, w1);
  // 24 pixels beyond the two columns: the sources grid gets 312 + 117 + 24 = 453.
  grid->setMinimumWidth(w0 + w1 + 24);
  return grid;
}

// Refills the whole grid from cell(row, column). The grid owns its items: setRowCount drops those
// of surplus rows and setItem deletes the one it replaces.
void FillSupplyRows(QTableWidget* grid, int rows, auto cell) {
  grid->setRowCount(rows);
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < 2; ++c) grid->setItem(r, c, new QTableWidgetItem(QString::fromStdString(cell(r, c))));
  }
}

}  // namespace

// Builds the widgets, connects them to the model, then hooks Changed and draws once. The widgets
// have this dialog as parent and die with it, while the model is shared with the session.
SupplySourcesView::SupplySourcesView(Session& session, std::shared_ptr<TSupplySourcesForm> model, QWidget* parent)
    : QDialog(parent), model_(std::move(model)) {
  namespace sst = supply_sources_texts;
  setObjectName(QStringLiteral("SupplySourcesForm"));
  setWindowTitle(QString::fromLatin1(sst::kCaption));
  resize(1008, 730);
  auto* layout = new QGridLayout(this);
  auto* flagRow = new QHBoxLayout;
  for (int i = 0; i < 9; ++i) {
    flags_[static_cast<std::size_t>(i)] = new QPushButton(QString::fromLatin1(kSupplyFlagNames[i]), this);
    flags_[static_cast<std::size_t>(i)]->setObjectName(QString::fromLatin1(kSupplyFlagObjects[i]));
    flags_[static_cast<std::size_t>(i)]->setToolTip(
        QStringLiteral("Click on this flag to see %1 supply sources.").arg(QString::fromLatin1(kSupplyFlagNames[i])));
    flagRow->addWidget(flags_[static_cast<std::size_t>(i)]);
    connect(flags_[static_cast<std::size_t>(i)], &QPushButton::clicked, this,
            [this, i] { model_->FlagClick(static_cast<TMajorCountries>(i)); });
  }
  communist_ = new QPushButton(QStringLiteral("Communist Chinese"), this);
  communist_->setObjectName(QStringLiteral("CommunistChineseBut"));
  freeFrance_ = new QPushButton(QStringLiteral("Free French"), this);
  freeFrance_->setObjectName(QStringLiteral("FreeFranceFlagBut"));
  minors_ = new QPushButton(QStringLiteral("Minors"), this);
  minors_->setObjectName(QStringLiteral("MinorCountryBut"));
  flagRow->addWidget(communist_);
  flagRow->addWidget(freeFrance_);
  flagRow->addWidget(minors_);
  flagRow->addStretch();
  layout->addLayout(flagRow, 0, 0, 1, 3);
  sourcesLab_ = new QLabel(QStringLiteral("Supply Sources"), this);
  sourcesLab_->setObjectName(QStringLiteral("SourcesLab"));
  pathLab_ = new QLabel(QStringLiteral("Supply Path"), this);
  pathLab_->setObjectName(QStringLiteral("SupplyPathLab"));
  layout->addWidget(sourcesLab_, 1, 0);
  layout->addWidget(pathLab_, 1, 1);
  sources_ = NewSupplyGrid(this, "SourcesGrid", sst::kSourceHeaders, 312, 117);
  path_ = NewSupplyGrid(this, "SupplyPathGrid", sst::kPathHeaders, 278, 60);
  countries_ = new QListWidget(this);
  countries_->setObjectName(QStringLiteral("LCountries"));
  layout->addWidget(sources_, 2, 0);
  layout->addWidget(path_, 2, 1);
  // Shares its cell with the path grid; ShowModel shows one of the two at a time.
  layout->addWidget(countries_, 2, 1);
  map_ = new TMapInsert(session, this);
  map_->setObjectName(QStringLiteral("MapAreaSupplySources"));
  map_->setMinimumSize(320, 300);
  layout->addWidget(map_, 2, 2);
  auto* filters = new QHBoxLayout;
  primary_ = new QCheckBox(QStringLiteral("Primary"), this);
  primary_->setObjectName(QStringLiteral("ShowPrimaryCheckBox"));
  active_ = new QCheckBox(QStringLiteral("Active"), this);
  active_->setObjectName(QStringLiteral("ShowActiveCheckBox"));
  oos_ = new QCheckBox(QStringLiteral("OOS"), this);
  oos_->setObjectName(QStringLiteral("ShowOutOfSupplyCheckBox"));
  filters->addWidget(primary_);
  filters->addWidget(active_);
  filters->addWidget(oos_);
  filters->addStretch();
  layout->addLayout(filters, 3, 0);
  unitName_ = new QLabel(this);
  unitName_->setObjectName(QStringLiteral("UnitNameLab"));
  layout->addWidget(unitName_, 3, 1);
  suppliedLab_ = new QLabel(this);
  suppliedLab_->setObjectName(QStringLiteral("SuppliedUnitsLab"));
  layout->addWidget(suppliedLab_, 4, 0);
  units_ = new QListWidget(this);
  units_->setObjectName(QStringLiteral("SuppliedUnitsList"));
  layout->addWidget(units_, 5, 0, 1, 2);
  auto* buttons = new QHBoxLayout;
  auto* close = new QPushButton(QStringLiteral("&Close"), this);
  close->setObjectName(QStringLiteral("CloseBut"));
  auto* help = new QPushButton(QStringLiteral("&Help"), this);
  help->setObjectName(QStringLiteral("SupplySourcesHelpBut"));
  buttons->addStretch();
  buttons->addWidget(close);
  buttons->addWidget(help);
  layout->addLayout(buttons, 6, 0, 1, 3);
  // The table's header is the grid's row 0: a click on it does nothing.
  connect(sources_, &QTableWidget::cellClicked, this, [this](int row, int) { model_->SourcesGridClick(row + 1); });
  connect(path_, &QTableWidget::cellClicked, this, [this](int row, int) { model_->SupplyPathGridClick(row + 1); });
  connect(units_, &QListWidget::currentRowChanged, this, [this](int row) {
    // The signal also comes from code: clearing the list reports row -1. The size test keeps the
    // row within the model's own list, which has the same order.
    if (refreshing_ || row < 0 || row >= static_cast<int>(model_->SuppliedUnits.size())) return;
    model_->SuppliedUnitClick(model_->SuppliedUnits[static_cast<std::size_t>(row)]);
  });
  // The country goes back to the model by its shown text, so the list must show names just as the
  // model holds them.
  connect(countries_, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* item) { model_->CountryClick(item->text().toStdString()); });
  // toggled also fires when ShowModel calls setChecked, hence the guard here and in the next two.
  connect(primary_, &QCheckBox::toggled, this, [this](bool on) {
    if (!refreshing_) model_->SetShowPrimary(on);
  });
  connect(active_, &QCheckBox::toggled, this, [this](bool on) {
    if (!refreshing_) model_->SetShowActive(on);
  });
  connect(oos_, &QCheckBox::toggled, this, [this](bool on) {
    if (!refreshing_) model_->SetShowOutOfSupply(on);
  });
  connect(communist_, &QPushButton::clicked, this, [this] { model_->CommunistChinaClick(); });
  connect(freeFrance_, &QPushButton::clicked, this, [this] { model_->FlagClick(TMajorCountries::mcFrance); });
  connect(minors_, &QPushButton::clicked, this, [this] { model_->MinorCountryButClick(); });
  // Does not close the dialog itself; ShowModel does so once the model reports Closed().
  connect(close, &QPushButton::clicked, this, [this] { model_->CloseButClick(); });
  connect(help, &QPushButton::clicked, this, [this] { model_->HelpButClick(); });
  // The hook holds a bare pointer to this view, which is why the destructor clears it. There is
  // one hook, so a model serves one view at a time.
  model_->Changed = [this] { ShowModel(); };
  ShowModel();
}

// The model can outlive the view, and a later Changed call would then reach a destroyed dialog.
SupplySourcesView::~SupplySourcesView() {
  if (model_) model_->Changed = nullptr;
}

// The model is told that a key was pressed, not which. The base class is not called, so QDialog's
// own handling of Escape and Enter does not happen here.
void SupplySourcesView::keyPressEvent(QKeyEvent* /*event*/) { model_->KeyDown(); }

// Redraws everything from the model and keeps no state of its own beyond refreshing_.
void SupplySourcesView::ShowModel() {
  refreshing_ = true;
  const auto& rows = model_->Sources;
  FillSupplyRows(sources_, static_cast<int>(rows.size()), [&rows](int r, int c) {
    const auto& row = rows[static_cast<std::size_t>(r)];
    return c == 0 ? row.Name : row.Type;
  });
  // The model counts rows from 1 because its row 0 is the header: selection 3 is Qt row 2, and 0
  // selects nothing. selectRow does not emit cellClicked, so this needs no guard.
  if (model_->SourceGridSelection >= 1) sources_->selectRow(model_->SourceGridSelection - 1);
  const auto& path = model_->PathRows;
  FillSupplyRows(path_, static_cast<int>(path.size()), [&path](int r, int c) {
    const auto& row = path[static_cast<std::size_t>(r)];
    return c == 0 ? row.Text : row.Cost;
  });
  sourcesLab_->setText(QString::fromStdString(model_->SourcesLab));
  pathLab_->setText(QString::fromStdString(model_->SupplyPathLab));
  unitName_->setText(QString::fromStdString(model_->UnitNameLab));
  suppliedLab_->setText(QString::fromStdString(model_->SuppliedUnitsLab));
  units_->clear();
  for (const TUnit* U : model_->SuppliedUnits) units_->addItem(QString::fromStdString(U->ViewName()));
  countries_->clear();
  for (const std::string& name : model_->Countries) countries_->addItem(QString::fromStdString(name));
  // The country list takes the place of both the path grid and the map.
  countries_->setVisible(model_->CountriesShown);
  path_->setVisible(!model_->CountriesShown);
  map_->setVisible(!model_->CountriesShown);
  for (int i = 0; i < 9; ++i) flags_[static_cast<std::size_t>(i)]->setVisible(model_->FlagVisible[static_cast<std::size_t>(i)]);
  communist_->setVisible(model_->CommunistChineseVisible);
  freeFrance_->setVisible(model_->FreeFranceVisible);
  minors_->setVisible(model_->MinorCountryButVisible);
  primary_->setChecked(model_->ShowPrimary);
  active_->setChecked(model_->ShowActive);
  oos_->setChecked(model_->ShowOutOfSupply);
  // Centres only on a real hex that differs from the present one, so other redraws leave the map
  // where it is.
  if (model_->CenterHex != kNoHex && map_->CenterHex() != model_->CenterHex) map_->CenterOnHex(model_->CenterHex);
  refreshing_ = false;
  // Comes last, when the redraw is complete. The constructor also calls ShowModel, before the
  // dialog is visible, and there is nothing to accept yet.
  if (model_->Closed() && isVisible()) accept();
}

// Returns -1 when the session has no form model, otherwise the dialog's result code.
int ShowSupplySourcesDialog(Session& session, QWidget* owner, QPointer<QDialog>& Shown) {
  const std::shared_ptr<TSupplySourcesForm> model = session.view.supplySourcesForm;
  if (!model) return -1;
  auto* view = new SupplySourcesView(session, model, owner);
  view->setAttribute(Qt::WA_DeleteOnClose);
  // Set before exec, which blocks until the dialog ends. With WA_DeleteOnClose the view is deleted
  // by then and the QPointer turns null, so view must not be used afterwards.
  Shown = view;
  return view->exec();
}

}  // namespace veltrana
