/*
 * Builds and runs two modal dialogs, one for saving build points and one for saving oil, each a
 * thin view over a model that the session also holds. Clicks and grid presses call methods of the
 * model; when the model calls its Changed callback, ShowModel copies its state back into the
 * widgets. ShowModel also ends the dialog once the model reports Closed(), so the buttons do not
 * close it themselves. The model's row 0 holds the headers while the Qt table counts its rows from
 * 0 without them, so row numbers shift by one in both directions.
 */
#include "economy/forms/save_points_views.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "economy/save_build_form.h"
#include "economy/save_oil_form.h"
#include "game/session.h"
#include "mapview/forms/map_area_widget.h"

namespace veltrana {

namespace {

// A two-column grid of whole rows, row 0 its headers.
QTableWidget* NewHexGrid(QWidget* parent, const char* name, const char* hint) {
  auto* grid = new QTableWidget(0, 2, parent);
  grid->setObjectName(QString::fromLatin1(name));
  grid->setToolTip(QString::fromLatin1(hint));
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid->setSelectionMode(QAbstractItemView::SingleSelection);
  grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  grid->verticalHeader()->hide();
  // Rows are 20 pixels high at 96 dpi and grow with the screen: 120 dpi gives 20 * 120 / 96 = 25.
  // Multiplying first keeps the integer division from dropping the scale.
  grid->verticalHeader()->setDefaultSectionSize(20 * parent->logicalDpiY() / 96);
  grid->horizontalHeader()->setStretchLastSection(true);
  grid->setMinimumSize(320, 240);
  return grid;
}

// The model's cells: row 0 goes to the headers.
template <class Model>
void FillHexGrid(QTableWidget* grid, const Model& model, int selected) {
  // Filling and selecting must not look like user actions, so the table's signals stay blocked
  // until the function returns.
  const QSignalBlocker quiet(grid);
  // The header row takes no table row: a model of 5 rows fills 4. Cells are made anew on each
  // call, and the table owns them and deletes the ones they replace.
  grid->setRowCount(model.RowCount() - 1);
  for (int col = 0; col < 2; ++col) {
    grid->setHorizontalHeaderItem(col, new QTableWidgetItem(QString::fromStdString(model.Cell(col, 0))));
  }
  for (int row = 1; row < model.RowCount(); ++row) {
    for (int col = 0; col < 2; ++col) {
      grid->setItem(row - 1, col, new QTableWidgetItem(QString::fromStdString(model.Cell(col, row))));
    }
  }
  // The model's selection 3 is table row 2. A selection of 0 would be the header row, so 0, a
  // negative number or one past the end selects nothing here.
  if (selected >= 1 && selected < model.RowCount()) grid->selectRow(selected - 1);
}

TMapAreaWidget* NewSmallMap(Session& session, QWidget* parent, const char* name) {
  auto* map = new TMapAreaWidget(session, parent);
  map->setObjectName(QString::fromLatin1(name));
  map->setMinimumSize(240, 240);
  return map;
}

// A negative x stands for no hex; the map then stays where it was.
void CenterSmallMap(TMapAreaWidget* map, TSmallPoint hex) {
  if (hex.x >= 0) map->Viewport().CenterOnHex(hex.x, hex.y);
}

}  // namespace

// --- Save Build Points ---------------------------------------------------------------

SaveBuildFormView::SaveBuildFormView(Session& session, std::shared_ptr<TSaveBuildForm> model,
                                     QWidget* parent)
    : QDialog(parent), model_(std::move(model)) {
  setObjectName(QStringLiteral("SaveBuildForm"));
  // The parameter was moved into model_ and is empty by now, so everything from here on must go
  // through model_.
  setWindowTitle(QString::fromStdString(model_->Caption));
  auto* layout = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  grid_ = NewHexGrid(this, "LocationGridSB", TSaveBuildForm::kGridHint);
  map_ = NewSmallMap(session, this, "MapAreaSaveBuild");
  top->addWidget(grid_);
  top->addWidget(map_);
  layout->addLayout(top);
  auto* counts = new QHBoxLayout;
  auto* canSaveLab =
      new QLabel(QStringLiteral("Build points that can be saved in the selected hex:"), this);
  canSaveLab->setObjectName(QStringLiteral("CanSaveLab"));
  canSave_ = new QLabel(QStringLiteral("0"), this);
  canSave_->setObjectName(QStringLiteral("LSave"));
  auto* toSaveLab = new QLabel(QStringLiteral("Build points to be saved:"), this);
  toSaveLab->setObjectName(QStringLiteral("SavedBuildPointsLab"));
  total_ = new QLabel(QStringLiteral("0"), this);
  total_->setObjectName(QStringLiteral("TotalToSave"));
  counts->addWidget(canSaveLab);
  counts->addWidget(canSave_);
  counts->addWidget(toSaveLab);
  counts->addWidget(total_);
  layout->addLayout(counts);
  center_ = new QCheckBox(QStringLiteral("Center linked map on selected hex"), this);
  center_->setObjectName(QStringLiteral("Center"));
  // The model's setting is read only here. Afterwards ShowModel goes by the check box itself, and
  // clicks pass the new state to the model.
  center_->setChecked(model_->CenterLinkedMap);
  layout->addWidget(center_);
  auto* buttons = new QHBoxLayout;
  save_ = new QPushButton(QStringLiteral("Save Build Point"), this);
  save_->setObjectName(QStringLiteral("Save"));
  collect_ = new QPushButton(QStringLiteral("Collect Build Point"), this);
  // The object name differs from the caption, so a lookup by name has to ask for Destroy.
  collect_->setObjectName(QStringLiteral("Destroy"));
  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setObjectName(QStringLiteral("OK"));
  auto* help = new QPushButton(QStringLiteral("&Help"), this);
  help->setObjectName(QStringLiteral("SaveBuildHelpBut"));
  for (QPushButton* b : {save_, collect_, ok, help}) buttons->addWidget(b);
  layout->addLayout(buttons);
  connect(save_, &QPushButton::clicked, this, [this] { model_->SaveClick(); });
  connect(collect_, &QPushButton::clicked, this, [this] { model_->CollectClick(); });
  connect(ok, &QPushButton::clicked, this, [this] { model_->OKClick(); });
  connect(help, &QPushButton::clicked, this, [this] { model_->HelpClick(); });
  connect(center_, &QCheckBox::clicked, this, [this](bool on) { model_->CenterClick(on); });
  // Table row 0 is the model's row 1, hence the added one.
  connect(grid_, &QTableWidget::cellPressed, this, [this](int row, int) { model_->SelectRow(row + 1); });
  // The callback holds a bare pointer to this view, which is why the destructor has to take it
  // back. ShowModel then runs once by hand, as the widgets still hold placeholder texts.
  model_->Changed = [this] { ShowModel(); };
  ShowModel();
}

// The session shares the model, which can therefore outlive the view; a Changed call left in place
// would run on a deleted dialog.
SaveBuildFormView::~SaveBuildFormView() {
  if (model_) model_->Changed = nullptr;
}

// Runs when the window is asked to close. A model that is already closed is not asked again;
// otherwise a false CloseQuery() ignores the event and the dialog stays open.
void SaveBuildFormView::closeEvent(QCloseEvent* event) {
  // The close box asks as OK does when points are left.
  if (!model_->Closed() && !model_->CloseQuery()) {
    event->ignore();
    return;
  }
  QDialog::closeEvent(event);
}

void SaveBuildFormView::ShowModel() {
  FillHexGrid(grid_, *model_, model_->CurrentSelection);
  canSave_->setText(QString::number(model_->CanSaveInSelected));
  total_->setText(QString::number(model_->BuildPointsAvailable));
  save_->setEnabled(model_->SaveEnabled);
  collect_->setEnabled(model_->CollectEnabled);
  if (center_->isChecked()) CenterSmallMap(map_, model_->CenteredHex);
  map_->update();
  // The visibility test keeps the call from the constructor, before exec(), from ending a dialog
  // that is not up yet, and stops a second done() once it is hidden. done() ends exec().
  if (model_->Closed() && isVisible()) done(model_->ModResult);
}

// Returns -1 when the session has no model, without showing anything. The local shared pointer
// keeps the model alive for reading ModResult after exec(), when the view has already deleted
// itself and must not be touched; Shown turns null by itself at that point.
int ShowSaveBuildDialog(Session& session, QWidget* owner, QPointer<QDialog>& Shown) {
  const std::shared_ptr<TSaveBuildForm> model = session.view.saveBuildForm;
  if (!model) return -1;
  auto* view = new SaveBuildFormView(session, model, owner);
  view->setAttribute(Qt::WA_DeleteOnClose);
  Shown = view;
  view->exec();
  return model->ModResult;
}

// --- Save Oil Points -----------------------------------------------------------------

SaveOilFormView::SaveOilFormView(Session& session, std::shared_ptr<TSaveOilForm> model,
                                 QWidget* parent)
    : QDialog(parent), model_(std::move(model)) {
  setObjectName(QStringLiteral("SaveOilForm"));
  setWindowTitle(QString::fromLatin1(TSaveOilForm::kCaption));
  auto* layout = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  auto* left = new QVBoxLayout;
  auto* locations = new QLabel(QStringLiteral("Location of saved oil"), this);
  locations->setObjectName(QStringLiteral("LLocations"));
  left->addWidget(locations);
  grid_ = NewHexGrid(this, "LocationGrid", TSaveOilForm::kGridHint);
  left->addWidget(grid_);
  auto* sortGroup = new QGroupBox(QString::fromLatin1(TSaveOilForm::kSortCaption), this);
  sortGroup->setObjectName(QStringLiteral("SortGroup"));
  auto* sortLayout = new QVBoxLayout(sortGroup);
  auto* group = new QButtonGroup(this);
  // The button id, the index in sorts_ and the model's sort index are the same number, 0 to 2, so
  // a click passes its id straight to SortClick.
  for (int i = 0; i < 3; ++i) {
    sorts_[i] = new QRadioButton(QString::fromLatin1(TSaveOilForm::kSorts[i]), sortGroup);
    sortLayout->addWidget(sorts_[i]);
    group->addButton(sorts_[i], i);
  }
  left->addWidget(sortGroup);
  top->addLayout(left);
  map_ = NewSmallMap(session, this, "MapAreaSaveOil");
  top->addWidget(map_);
  layout->addLayout(top);
  center_ = new QCheckBox(QStringLiteral("Center linked map on selected hex"), this);
  center_->setObjectName(QStringLiteral("Center"));
  center_->setChecked(model_->CenterLinkedMap);
  layout->addWidget(center_);
  auto* buttons = new QHBoxLayout;
  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setObjectName(QStringLiteral("OK"));
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
  cancel->setObjectName(QStringLiteral("Cancel"));
  auto* help = new QPushButton(QStringLiteral("&Help"), this);
  help->setObjectName(QStringLiteral("SaveOilHelpBut"));
  for (QPushButton* b : {ok, cancel, help}) buttons->addWidget(b);
  layout->addLayout(buttons);
  connect(group, &QButtonGroup::idClicked, this, [this](int id) { model_->SortClick(id); });
  connect(ok, &QPushButton::clicked, this, [this] { model_->OKClick(); });
  connect(cancel, &QPushButton::clicked, this, [this] { model_->CancelClick(); });
  connect(help, &QPushButton::clicked, this, [this] { model_->HelpClick(); });
  connect(center_, &QCheckBox::clicked, this, [this](bool on) { model_->CenterClick(on); });
  connect(grid_, &QTableWidget::cellPressed, this, [this](int row, int) { model_->SelectRow(row + 1); });
  model_->Changed = [this] { ShowModel(); };
  ShowModel();
}

// Takes back the callback for the same reason as in the build point view.
SaveOilFormView::~SaveOilFormView() {
  if (model_) model_->Changed = nullptr;
}

void SaveOilFormView::ShowModel() {
  FillHexGrid(grid_, *model_, model_->CurrentSelection);
  const int sort = model_->SortIndex();
  // setChecked does not emit idClicked, so showing the model's sort does not call SortClick again.
  // An index outside 0 to 2 leaves the buttons as they are.
  if (sort >= 0 && sort < 3) sorts_[sort]->setChecked(true);
  if (center_->isChecked()) CenterSmallMap(map_, model_->CenteredHex);
  map_->update();
  if (model_->Closed() && isVisible()) done(model_->ModResult);
}

// Works as ShowSaveBuildDialog does, except for the result: a dialog that went away without the
// model being closed, as by the window's close box, gives 2 instead of ModResult.
int ShowSaveOilFormDialog(Session& session, QWidget* owner, QPointer<QDialog>& Shown) {
  const std::shared_ptr<TSaveOilForm> model = session.view.saveOilForm;
  if (!model) return -1;
  auto* view = new SaveOilFormView(session, model, owner);
  view->setAttribute(Qt::WA_DeleteOnClose);
  Shown = view;
  view->exec();
  return model->Closed() ? model->ModResult : 2;
}

}  // namespace veltrana
