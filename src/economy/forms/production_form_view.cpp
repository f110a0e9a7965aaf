/*
 * Shows the production dialog and the small undo dialog opened from it. Clicks go to the model,
 * whose Changed callback runs ShowModel to redraw tables, totals and button states. The view
 * itself keeps little more than the number of the selected row, which is fitted to the model's
 * current rows whenever it is used. Closing is the model's decision: the OK button and the
 * window's close button both call OKClick, and ShowModel accepts the dialog once the model says it
 * is closed. Callbacks placed on a model are taken off again in the view's destructor.
 */
#include "economy/forms/production_form_view.h"

#include <string_view>

#include <QCheckBox>
#include <QCloseEvent>
#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "countries/major_country.h"
#include "economy/production_form.h"
#include "game/session.h"
#include "panels/forms/stack_viewer_widget.h"
#include "panels/forms/unit_data_view.h"

namespace veltrana {

namespace {

// Both Qt headers are hidden because the headings are ordinary cells in row 0, which SetCell can
// draw bold.
QTableWidget* NewGrid(QWidget* parent, const char* name) {
  auto* grid = new QTableWidget(parent);
  grid->setObjectName(QString::fromLatin1(name));
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->horizontalHeader()->hide();
  grid->verticalHeader()->hide();
  return grid;
}

QPushButton* NewButton(QWidget* parent, const char* name, const char* caption) {
  auto* button = new QPushButton(QString::fromLatin1(caption), parent);
  button->setObjectName(QString::fromLatin1(name));
  return button;
}

// The table owns its items and deletes the one it replaces, so ShowModel can fill the same cells
// again and again. A new item starts with the default font and colour, so no style is left from
// the earlier content.
void SetCell(QTableWidget* grid, int row, int column, const std::string& text, bool bold,
             bool blue) {
  auto* item = new QTableWidgetItem(QString::fromStdString(text));
  if (bold) {
    QFont font = item->font();
    font.setBold(true);
    item->setFont(font);
  }
  if (blue) item->setForeground(Qt::blue);
  grid->setItem(row, column, item);
}

}  // namespace

ProductionFormView::ProductionFormView(std::shared_ptr<TProductionForm> model, QWidget* parent)
    : QDialog(parent), model_(std::move(model)) {
  setObjectName(QStringLiteral("ProductionForm"));
  setWindowTitle(QString::fromStdString(model_->Caption()));
  auto* layout = new QVBoxLayout(this);
  auto* points = new QHBoxLayout;
  points->addWidget(new QLabel(QStringLiteral("Build Points:"), this));
  build_ = new QLabel(this);
  build_->setObjectName(QStringLiteral("LBuild"));
  points->addWidget(build_);
  auto* left = new QLabel(QStringLiteral("Remaining:"), this);
  left->setObjectName(QStringLiteral("LBuildPointsLeft"));
  points->addWidget(left);
  remaining_ = new QLabel(this);
  remaining_->setObjectName(QStringLiteral("LRemaining"));
  points->addWidget(remaining_);
  points->addStretch();
  layout->addLayout(points);
  layout->addWidget(new QLabel(QStringLiteral("Units:"), this));
  buildUnits_ = NewGrid(this, "BuildUnits");
  buildUnits_->setSelectionBehavior(QAbstractItemView::SelectRows);
  buildUnits_->setSelectionMode(QAbstractItemView::SingleSelection);
  layout->addWidget(buildUnits_);
  // The units of the selected category; a repair or construction is chosen
  // here.
  viewer_ = new StackViewerWidget(model_->session(), model_->StackViewerProd, this);
  viewer_->setObjectName(QStringLiteral("StackViewerProd"));
  viewer_->setMinimumHeight(model_->StackViewerProd.EffectiveHeight + 8);
  viewer_->setMinimumWidth(480);
  layout->addWidget(viewer_);
  unitData_ = new UnitDataView(model_->UnitData, this);
  unitData_->setObjectName(QStringLiteral("UnitData"));
  unitData_->setFixedSize(TUnitData::kWidth, TUnitData::kHeight);
  layout->addWidget(unitData_);
  // This callback sits on the model's viewer, apart from Changed, and also holds a pointer to this
  // view; the destructor has to clear both.
  model_->StackViewerProd.OnClick = [this](TStackViewer& viewer) {
    model_->StackViewerProdClick(viewer.ItemIndex);
  };
  buildAhead_ = new QCheckBox(QStringLiteral("Only show units that do not have to be built ahead."),
                              this);
  buildAhead_->setObjectName(QStringLiteral("CBuildAhead"));
  // Set before the toggled signal is connected further down, so showing the stored choice does not
  // make the model update its units.
  buildAhead_->setChecked(model_->OnlyNowBuildable);
  buildAhead_->setVisible(model_->Power().CanBuildAhead());
  layout->addWidget(buildAhead_);
  supplyLabel_ = new QLabel(QString::fromLatin1(TProductionForm::kSupplyLabel), this);
  supplyLabel_->setObjectName(QStringLiteral("SupplyUnitBuildLab"));
  layout->addWidget(supplyLabel_);
  layout->addWidget(new QLabel(QStringLiteral("Gearing Limits:"), this));
  gearingLimits_ = NewGrid(this, "GearingLimits");
  gearingLimits_->setSelectionMode(QAbstractItemView::NoSelection);
  gearingLimits_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  gearingLimits_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  layout->addWidget(gearingLimits_);

  auto* buttons = new QHBoxLayout;
  buildBut_ = NewButton(this, "BuildBut", "Build Selected Unit Type");
  buildAheadBut_ = NewButton(this, "BuildAheadBut", "Build Ahead");
  buildAheadBut_->setVisible(model_->Power().CanBuildAhead());
  undo_ = NewButton(this, "Undo", "Undo a Build");
  auto* ok = NewButton(this, "OK", "Done Production");
  for (QPushButton* b : {buildBut_, buildAheadBut_, undo_, ok}) buttons->addWidget(b);
  layout->addLayout(buttons);
  auto* others = new QHBoxLayout;
  for (const auto& [name, caption] :
       {std::pair{"ScrapBut", "Scrap Units"}, std::pair{"ForcePoolButton", "View Force Pool"},
        std::pair{"BuildAheadForcePool", "View Build Ahead Force Pool"},
        std::pair{"AddMinors", "Add Minor Country Units"},
        std::pair{"LendLeaseBut", "View Lend Lease Pool"},
        std::pair{"ReplacementsBut", "View Naval Replacements"},
        std::pair{"ProductionHelpBut", "&Help"}}) {
    // The buttons start disabled, and the branches below enable those that can be used. Visibility
    // and the state of "ReplacementsBut" are asked once, here; of this row ShowModel refreshes
    // only "AddMinors".
    QPushButton* b = NewButton(this, name, caption);
    b->setEnabled(false);
    others->addWidget(b);
    // The names are plain character pointers, so they are wrapped to compare the text; a bare
    // comparison would compare addresses.
    if (std::string_view(name) == "AddMinors") {
      addMinors_ = b;
      connect(b, &QPushButton::clicked, this, [this] { model_->AddMinorsClick(); });
    } else if (std::string_view(name) == "ScrapBut") {
      b->setEnabled(true);
      b->setVisible(model_->ScrapButVisible());
      connect(b, &QPushButton::clicked, this, [this] { model_->ScrapButClick(); });
    } else if (std::string_view(name) == "ForcePoolButton" || std::string_view(name) == "BuildAheadForcePool") {
      // Captured by value below, as this variable is gone by the time the button is clicked. One
      // handler thus serves both force pool buttons.
      const bool ahead = std::string_view(name) == "BuildAheadForcePool";
      b->setEnabled(true);
      connect(b, &QPushButton::clicked, this, [this, ahead] { model_->ForcePoolButtonClick(ahead); });
    } else if (std::string_view(name) == "LendLeaseBut") {
      b->setEnabled(true);
      b->setVisible(model_->LendLeaseButVisible());
      connect(b, &QPushButton::clicked, this, [this] { model_->LendLeaseButClick(); });
    } else if (std::string_view(name) == "ReplacementsBut") {
      b->setEnabled(model_->ReplacementsButEnabled());
      connect(b, &QPushButton::clicked, this, [this] { model_->ReplacementsButClick(); });
    } else if (std::string_view(name) == "ProductionHelpBut") {
      b->setEnabled(true);
      connect(b, &QPushButton::clicked, this, [this] { model_->HelpClick(); });
    }
  }
  // The production planning dialog, disabled while it is open.
  auto* viewRP = NewButton(this, "ViewRP", "View Resources/Production");
  viewRP->setEnabled(model_->ViewRPEnabled());
  others->addWidget(viewRP);
  layout->addLayout(others);
  connect(viewRP, &QPushButton::clicked, this, [this] { model_->ViewRPClick(); });

  // Row 0 holds the headings; the model's rows follow from row 1.
  connect(buildUnits_, &QTableWidget::cellClicked, this, [this](int row, int) {
    // A click on the headings leaves the selection as it is.
    if (row < 1) return;
    // The heading row is taken off: a click on table row 3 selects model row 2.
    SelectRow(row - 1);
  });
  connect(buildAhead_, &QCheckBox::toggled, this, [this](bool checked) {
    // Stored before the update, so that the units are worked out with the new choice.
    model_->OnlyNowBuildable = checked;
    model_->UpdateUnits(true);
  });
  connect(buildBut_, &QPushButton::clicked, this, [this] { Build(false); });
  connect(buildAheadBut_, &QPushButton::clicked, this, [this] { Build(true); });
  connect(undo_, &QPushButton::clicked, this, [this] { ShowUndo(); });
  // The dialog is not accepted here. It ends when ShowModel finds the model closed, so a model
  // that refuses to finish keeps it open.
  connect(ok, &QPushButton::clicked, this, [this] { model_->OKClick(); });
  // Installed before the first selection, so that a change the model reports while taking that
  // selection is drawn too.
  model_->Changed = [this] { ShowModel(); };
  SelectRow(0);
  ShowModel();
}

// The model is shared and may live on after the dialog; either callback would then reach a
// destroyed view.
ProductionFormView::~ProductionFormView() {
  if (model_) {
    model_->Changed = nullptr;
    model_->StackViewerProd.OnClick = nullptr;
  }
}

// Stores the row as asked for, then passes on the pool of the row that SelectedRow makes of it.
// With no rows the model is told nothing and the view is only redrawn.
void ProductionFormView::SelectRow(int Row) {
  selected_ = Row;
  const int row = SelectedRow();
  if (row >= 0) model_->BuildUnitsSelectCell(model_->Rows[static_cast<std::size_t>(row)].Pool);
  ShowModel();
}

// The window's close button takes the same way as "Done Production". If the model is still not
// closed after OKClick, the event is ignored and the dialog stays; if it was closed already, it is
// not asked a second time.
void ProductionFormView::closeEvent(QCloseEvent* event) {
  if (!model_->Closed()) {
    model_->OKClick();
    if (!model_->Closed()) {
      event->ignore();
      return;
    }
  }
  QDialog::closeEvent(event);
}

// Fits the stored selection to the rows there are now, or gives -1 when there are none. With
// selected_ at 6 and five rows the answer is 4. The stored value is not changed, so row 6 is
// selected again if the list grows back. Callers must check for -1 before using the result as an
// index.
int ProductionFormView::SelectedRow() const {
  const int rows = static_cast<int>(model_->Rows.size());
  if (rows == 0) return -1;
  return selected_ < rows ? selected_ : rows - 1;
}

// Does nothing without a row. The unit picked in the stack viewer goes along with an ordinary
// build only; a build ahead passes null.
void ProductionFormView::Build(bool Ahead) {
  const int row = SelectedRow();
  if (row < 0) return;
  model_->BuildButClick(model_->Rows[static_cast<std::size_t>(row)].Pool, Ahead,
                        Ahead ? nullptr : model_->SelectedViewerUnit());
}

// The view is a local object, which works because exec returns only when the undo dialog has
// ended; it must not be given the delete-on-close attribute. The undo model is declared first and
// so outlives the view. The redraw afterwards shows the production model as the undo dialog left
// it.
void ProductionFormView::ShowUndo() {
  auto undo = std::make_shared<TProductionUndoForm>(*model_);
  ProductionUndoView view(undo, this);
  view.exec();
  ShowModel();
}

// Fills the tables anew from the model each time. No guard against signals is needed, since the
// table is connected through cellClicked, which comes from the mouse and not from setting items.
void ProductionFormView::ShowModel() {
  static const char* kHeader[] = {"Type",      "Cost",  "Turns",  "Gearing Type",
                                  "Available", "Built", "On Map", "Off Map"};
  buildUnits_->setColumnCount(8);
  // One more than the model's rows, for the headings: five rows make six table rows. Setting a
  // smaller count also deletes the items of rows that are gone.
  buildUnits_->setRowCount(static_cast<int>(model_->Rows.size()) + 1);
  for (int c = 0; c < 8; ++c) SetCell(buildUnits_, 0, c, kHeader[c], true, false);
  for (std::size_t r = 0; r < model_->Rows.size(); ++r) {
    // Cells must hold at least eight entries, one for each heading above. Columns 4 and 5,
    // "Available" and "Built", are drawn in blue.
    for (int c = 0; c < 8; ++c) {
      SetCell(buildUnits_, static_cast<int>(r) + 1, c, model_->Rows[r].Cells[static_cast<std::size_t>(c)],
              false, c == 4 || c == 5);
    }
  }
  gearingLimits_->setColumnCount(4);
  // No row is added here, unlike above: the model's first gearing row is itself the heading.
  gearingLimits_->setRowCount(static_cast<int>(model_->GearingRows.size()));
  for (std::size_t r = 0; r < model_->GearingRows.size(); ++r) {
    for (int c = 0; c < 4; ++c) {
      // Row 0 is bold; below it the columns 2 and 3 are blue. A gearing row needs at least four
      // entries.
      SetCell(gearingLimits_, static_cast<int>(r), c, model_->GearingRows[r][static_cast<std::size_t>(c)],
              r == 0, r > 0 && c >= 2);
    }
  }
  build_->setText(QString::number(model_->ProdData.BPAvailable));
  remaining_->setText(QString::number(model_->RemainingBuildPoints));
  // The fitted row is used, so when the list has shrunk the buttons answer for the row that Build
  // would take, not for one that no longer exists.
  const int row = SelectedRow();
  if (row >= 0) {
    const TForcePool pool = model_->Rows[static_cast<std::size_t>(row)].Pool;
    buildBut_->setEnabled(model_->BuildButEnabled(pool));
    buildAheadBut_->setEnabled(model_->CanBuildAhead(pool));
    supplyLabel_->setVisible(model_->SupplyLabelVisible(pool));
  } else {
    // With nothing to select, both build buttons are off and the supply label is hidden.
    buildBut_->setEnabled(false);
    buildAheadBut_->setEnabled(false);
    supplyLabel_->setVisible(false);
  }
  undo_->setEnabled(model_->UndoTable.Count() > 0);
  if (addMinors_ != nullptr) addMinors_->setEnabled(model_->CanAddMinors());
  viewer_->update();
  // The constructor also comes through here, before the dialog is shown; the check for visibility
  // keeps accept from running then. Accepting makes exec return 1.
  if (model_->Closed() && isVisible()) accept();
}

ProductionUndoView::ProductionUndoView(std::shared_ptr<TProductionUndoForm> model, QWidget* parent)
    : QDialog(parent), model_(std::move(model)) {
  setObjectName(QStringLiteral("ProductionUndoForm"));
  setWindowTitle(QString::fromLatin1(TProductionUndoForm::kCaption));
  auto* layout = new QVBoxLayout(this);
  auto* label = new QLabel(QStringLiteral("Unit build to undo (cost):"), this);
  label->setObjectName(QStringLiteral("ULabel"));
  layout->addWidget(label);
  builds_ = new QListWidget(this);
  builds_->setObjectName(QStringLiteral("BuildsList"));
  layout->addWidget(builds_);
  auto* buttons = new QHBoxLayout;
  auto* one = NewButton(this, "BUndo", "Undo Selected Build");
  auto* all = NewButton(this, "BUndoAll", "Undo All Builds");
  auto* close = NewButton(this, "OK", "&Close");
  auto* help = NewButton(this, "ProductionUndoHelpBut", "&Help");
  help->setEnabled(false);
  for (QPushButton* b : {one, all, close, help}) buttons->addWidget(b);
  layout->addLayout(buttons);
  // A selection made by the player goes to the model, which keeps the index that the undo button
  // works from and that ShowModel sets again.
  connect(builds_, &QListWidget::currentRowChanged, this,
          [this](int row) { model_->BuildsListClick(row); });
  connect(one, &QPushButton::clicked, this, [this] { model_->BUndoClick(); });
  connect(all, &QPushButton::clicked, this, [this] { model_->BUndoAllClick(); });
  // As in the production dialog, this only asks the model; ShowModel does the closing.
  connect(close, &QPushButton::clicked, this, [this] { model_->OKClick(); });
  model_->Changed = [this] { ShowModel(); };
  ShowModel();
}

ProductionUndoView::~ProductionUndoView() {
  if (model_) model_->Changed = nullptr;
}

void ProductionUndoView::ShowModel() {
  // Clearing the list and setting its row emit currentRowChanged. Unblocked, the clearing could
  // report row -1 to the model and disturb SelectedIndex before it is read below.
  const QSignalBlocker blocker(builds_);
  builds_->clear();
  for (const std::string& line : model_->Lines) builds_->addItem(QString::fromStdString(line));
  // An empty list has no row to select, so the index is used only when lines were added.
  if (builds_->count() > 0) builds_->setCurrentRow(model_->SelectedIndex);
  if (model_->Closed() && isVisible()) accept();
}

// Returns -1 when the session holds no production form. The local shared pointer and the view's
// own keep the model alive until exec returns, even if the session drops it meanwhile. Shown is
// set before exec blocks and turns null when the view deletes itself.
int ShowProductionDialog(Session& session, QWidget* owner, QPointer<QDialog>& Shown) {
  const std::shared_ptr<TProductionForm> model = session.view.productionForm;
  if (!model) return -1;
  auto* view = new ProductionFormView(model, owner);
  view->setAttribute(Qt::WA_DeleteOnClose);
  Shown = view;
  return view->exec();
}

}  // namespace veltrana
