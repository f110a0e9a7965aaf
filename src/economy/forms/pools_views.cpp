/*
 * Builds two modal dialogs over form models taken from the session's view state. A view creates
 * its widgets once, sends clicks to the model, and hangs a Changed callback on the model that runs
 * ShowModel, which reads the model's fields back into the widgets. The views decide nothing about
 * the game themselves. The model is shared with the session and can outlive the dialog, so the
 * callback is removed when the view is destroyed. Both dialogs are opened through one template,
 * which needs the model to be in place beforehand.
 */
#include "economy/forms/pools_views.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "economy/pools_form.h"
#include "economy/reserves_form.h"
#include "game/session.h"
#include "panels/forms/stack_viewer_widget.h"
#include "panels/forms/unit_data_view.h"
#include "units/unit.h"
#include "units/unit_type.h"

namespace veltrana {

namespace {

// Gives back the pointer with its own type, so a widget can be made, named and stored or added to
// a layout in one expression.
template <class W>
W* PoolNamed(W* widget, const char* name) {
  widget->setObjectName(QString::fromUtf8(name));
  return widget;
}

// A grid whose first row is its header.
void FillPoolGrid(QTableWidget& Grid, const std::vector<std::vector<std::string>>& Rows) {
  // Clearing drops the header items as well as the cells, so headings of an earlier, wider content
  // cannot linger.
  Grid.clear();
  // The header row is not counted: three rows give two table rows. An empty content is caught
  // first, as it would otherwise ask for -1 rows.
  Grid.setRowCount(Rows.empty() ? 0 : static_cast<int>(Rows.size()) - 1);
  std::size_t columns = 0;
  // Rows may differ in length. The widest one sets the column count, and a shorter row leaves its
  // last cells without items.
  for (const auto& row : Rows) columns = std::max(columns, row.size());
  Grid.setColumnCount(static_cast<int>(columns));
  for (std::size_t r = 0; r < Rows.size(); ++r) {
    for (std::size_t c = 0; c < Rows[r].size(); ++c) {
      const QString text = QString::fromStdString(Rows[r][c]);
      // Content row 0 becomes the header, and content row r lands in table row r - 1, so the first
      // data row is table row 0.
      if (r == 0) {
        Grid.setHorizontalHeaderItem(static_cast<int>(c), new QTableWidgetItem(text));
      } else {
        Grid.setItem(static_cast<int>(r) - 1, static_cast<int>(c), new QTableWidgetItem(text));
      }
    }
  }
  // The grids are small: each is as large as its cells, so that every name
  // and limit reads whole without scrolling.
  Grid.resizeColumnsToContents();
  // The sizes must be settled before the lengths below are read, because those are sums of the
  // current column widths and row heights.
  Grid.resizeRowsToContents();
  // The frame runs along both opposite edges, hence twice. Columns of 60 and 40 pixels with a
  // frame of 1 give a width of 60 + 40 + 2 = 102.
  const int frame = 2 * Grid.frameWidth();
  // The vertical header is hidden but still knows the summed row heights. The horizontal header
  // gives its size hint, since its real height may not be laid out yet when the grid is filled
  // before the dialog is shown.
  Grid.setFixedSize(Grid.horizontalHeader()->length() + frame,
                    Grid.horizontalHeader()->sizeHint().height() + Grid.verticalHeader()->length() + frame);
}

// A grid for reading only. It has no scroll bars because FillPoolGrid fixes its size to the
// content; filled in another way, cells outside the frame could not be reached.
QTableWidget* NewPoolGrid(const char* name, QWidget* parent) {
  auto* grid = PoolNamed(new QTableWidget(parent), name);
  grid->verticalHeader()->setVisible(false);
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->setSelectionMode(QAbstractItemView::NoSelection);
  grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  return grid;
}

// No picture gives an empty text, which blanks the label. Otherwise the type's name is followed by
// the two values, so Combat 7 and Move 4 end the text with "7-4".
QString DivisionPictureText(const std::optional<TDivisionPicture>& P) {
  if (!P) return {};
  return QStringLiteral("%1 %2-%3")
      .arg(QString::fromStdString(std::string(UnitTypeNames(P->Type))))
      .arg(P->Combat)
      .arg(P->Move);
}

// Without a model it returns -1 and leaves Shown as it was. The view lives on the heap because it
// deletes itself on closing, and Shown, a QPointer, then turns null by itself. Shown is set before
// exec, which does not return until the dialog has ended.
template <class View, class Model>
int ShowPoolsModal(Session& session, std::shared_ptr<Model> model, QWidget* owner, QPointer<QDialog>& Shown) {
  if (!model) return -1;
  auto* view = new View(session, model, owner);
  view->setAttribute(Qt::WA_DeleteOnClose);
  Shown = view;
  return view->exec();
}

}  // namespace

// The widgets are all made before the signals are connected and ShowModel runs, since ShowModel
// touches nearly every one of them.
PoolFormView::PoolFormView(Session& session, std::shared_ptr<TPoolForm> model, QWidget* parent)
    : QDialog(parent), session_(session), model_(std::move(model)) {
  setObjectName(QStringLiteral("PoolForm"));
  setWindowTitle(QString::fromLatin1(TPoolForm::kFormCaption));
  setMinimumWidth(TPoolForm::kMinimumWidth);
  auto* layout = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  pools_ = PoolNamed(new QListWidget(this), "Pools");
  top->addWidget(pools_);
  notebook_ = PoolNamed(new QStackedWidget(this), "Notebook");
  // The order in which pages are added is fixed: Blank is 0, Reserve 1 and Force 2, the numbers
  // ShowModel uses to pick a page.
  notebook_->addWidget(PoolNamed(new QWidget(this), "Blank"));
  auto* reservePage = PoolNamed(new QWidget(this), "Reserve");
  auto* reserveLayout = new QVBoxLayout(reservePage);
  pilotOffensive_ = NewPoolGrid("PilotOffensiveGrid", reservePage);
  reserveLayout->addWidget(pilotOffensive_);
  notebook_->addWidget(reservePage);
  auto* forcePage = PoolNamed(new QWidget(this), "Force");
  auto* forceLayout = new QVBoxLayout(forcePage);
  countries_ = PoolNamed(new QListWidget(forcePage), "LCountries");
  forceLayout->addWidget(countries_);
  buildAhead_ = PoolNamed(new QCheckBox(QStringLiteral("Show all future additions"), forcePage),
                      "CShowBuildAhead");
  buildAheadNext_ = PoolNamed(new QCheckBox(QStringLiteral("Show next year's additions"), forcePage),
                          "BuildAheadNext");
  forceLayout->addWidget(buildAhead_);
  forceLayout->addWidget(buildAheadNext_);
  notebook_->addWidget(forcePage);
  top->addWidget(notebook_);
  auto* gearingColumn = new QVBoxLayout;
  gearingLabel_ = PoolNamed(new QLabel(QStringLiteral("Gearing Limits:"), this), "GearingLimitsLab");
  gearing_ = NewPoolGrid("GearingLimits", this);
  lossesLabel_ = PoolNamed(new QLabel(this), "OtherLossesLab");
  losses_ = NewPoolGrid("OtherLossesGrid", this);
  gearingColumn->addWidget(gearingLabel_);
  gearingColumn->addWidget(gearing_);
  gearingColumn->addWidget(lossesLabel_);
  gearingColumn->addWidget(losses_);
  top->addLayout(gearingColumn);
  auto* pictures = new QVBoxLayout;
  selectedUnit_ = PoolNamed(new QLabel(this), "SelectedUnitPic");
  division1_ = PoolNamed(new QLabel(this), "Division1Pic");
  division2_ = PoolNamed(new QLabel(this), "Division2Pic");
  pictures->addWidget(selectedUnit_);
  pictures->addWidget(division1_);
  pictures->addWidget(division2_);
  top->addLayout(pictures);
  unitData_ = new UnitDataView(model_->UnitData, this);
  unitData_->setObjectName(QStringLiteral("UnitData"));
  unitData_->setFixedSize(TUnitData::kWidth, TUnitData::kHeight);
  top->addWidget(unitData_);
  layout->addLayout(top);
  viewer_ = PoolNamed(new StackViewerWidget(session_, model_->StackViewerPool, this), "StackViewerPool");
  // The height is read only here, so a later change of EffectiveHeight does not move this minimum.
  viewer_->setMinimumHeight(model_->StackViewerPool.EffectiveHeight + 8);
  layout->addWidget(viewer_, 1);
  auto* row = new QHBoxLayout;
  filterLabel_ = PoolNamed(new QLabel(this), "FilterLabel");
  auto* setFilter = PoolNamed(new QPushButton(QStringLiteral("Set Filter"), this), "BSetFilter");
  auto* clearFilter = PoolNamed(new QPushButton(QStringLiteral("Clear Filter"), this), "BClearFilter");
  callOut_ = PoolNamed(new QPushButton(QStringLiteral("Call Out Reserves"), this), "CallOut");
  auto* close = PoolNamed(new QPushButton(QStringLiteral("&Close"), this), "CloseBut");
  auto* help = PoolNamed(new QPushButton(QStringLiteral("&Help"), this), "PoolsHelpBut");
  row->addWidget(filterLabel_);
  row->addWidget(setFilter);
  row->addWidget(clearFilter);
  row->addStretch(1);
  row->addWidget(callOut_);
  row->addWidget(close);
  row->addWidget(help);
  layout->addLayout(row);

  // The list also emits this signal when code changes its current row. The flag holds back such
  // changes made by ShowModel, so that only the player's choice reaches the model as a click.
  connect(pools_, &QListWidget::currentRowChanged, this, [this](int r) {
    if (!refreshing_) model_->PoolsClick(r);
  });
  connect(countries_, &QListWidget::currentRowChanged, this, [this](int r) {
    if (!refreshing_) model_->LCountriesClick(r);
  });
  // Either box reports the state of both, so the model gets the pair together.
  const auto buildAheadClick = [this] {
    if (!refreshing_) model_->CShowBuildAheadClick(buildAhead_->isChecked(), buildAheadNext_->isChecked());
  };
  connect(buildAhead_, &QCheckBox::clicked, this, buildAheadClick);
  connect(buildAheadNext_, &QCheckBox::clicked, this, buildAheadClick);
  connect(setFilter, &QPushButton::clicked, this, [this] { model_->BSetFilterClick(); });
  connect(clearFilter, &QPushButton::clicked, this, [this] { model_->BClearFilterClick(); });
  connect(callOut_, &QPushButton::clicked, this, [this] { model_->CallOutClick(); });
  // The model hears of the closing while the dialog is still open; done then ends exec with the
  // result 1.
  connect(close, &QPushButton::clicked, this, [this] {
    model_->CloseButClick();
    done(1);
  });
  connect(help, &QPushButton::clicked, this, [this] { model_->PoolsHelpButClick(); });
  // The callback holds a bare pointer to this view, so it must not stay on the model after the
  // view is gone.
  model_->Changed = [this] { ShowModel(); };
  ShowModel();
}

// The session may keep the model after the dialog has closed, and a Changed call would then run
// ShowModel on a destroyed view.
PoolFormView::~PoolFormView() {
  if (model_) model_->Changed = nullptr;
}

// Copies the whole state of the model into the widgets, whatever it was that changed. The flag
// stays set until the end, because refilling the lists and setting their rows emits the same
// signals as a click.
void PoolFormView::ShowModel() {
  const TPoolForm& m = *model_;
  refreshing_ = true;
  setWindowTitle(QString::fromStdString(m.Caption));
  // The list is refilled only when the number of names differs; otherwise its items stay and just
  // the current row is set.
  if (pools_->count() != static_cast<int>(m.Pools.size())) {
    pools_->clear();
    for (const std::string& p : m.Pools) pools_->addItem(QString::fromStdString(p));
  }
  pools_->setCurrentRow(m.PoolIndex);
  if (countries_->count() != static_cast<int>(m.LCountries.size())) {
    countries_->clear();
    for (const std::string& c : m.LCountries) countries_->addItem(QString::fromStdString(c));
  }
  countries_->setCurrentRow(m.CountryIndex);
  buildAhead_->setChecked(m.CShowBuildAhead);
  buildAheadNext_->setChecked(m.BuildAheadNext);
  // A page name other than "Reserve" or "Force" falls back to index 0, the blank page.
  notebook_->setCurrentIndex(m.Page == "Reserve" ? 1 : m.Page == "Force" ? 2 : 0);
  countries_->setVisible(m.CountryListVisible);
  pilotOffensive_->setVisible(m.PilotOffensiveGridVisible);
  FillPoolGrid(*pilotOffensive_, m.PilotOffensiveGrid);
  gearingLabel_->setVisible(m.GearingLimitsVisible);
  gearing_->setVisible(m.GearingLimitsVisible);
  FillPoolGrid(*gearing_, m.GearingLimits);
  lossesLabel_->setText(QString::fromStdString(m.OtherLossesLabel));
  lossesLabel_->setVisible(m.LossesVisible);
  losses_->setVisible(m.LossesVisible);
  FillPoolGrid(*losses_, m.OtherLossesGrid);
  filterLabel_->setText(QString::fromStdString(m.FilterLabel));
  selectedUnit_->setText(m.SelectedUnitPic != nullptr ? QString::fromStdString(m.SelectedUnitPic->ViewName())
                                                      : QString());
  division1_->setText(DivisionPictureText(m.Division1Pic));
  division2_->setText(DivisionPictureText(m.Division2Pic));
  callOut_->setVisible(m.CallOutVisible);
  // Asks for a repaint only; the viewer was given the model's stack viewer when it was made.
  viewer_->update();
  refreshing_ = false;
}

// This view needs no refreshing flag: ShowModel only enables buttons and repaints, and neither
// emits a click. The caption is read once, here.
ReservesFormView::ReservesFormView(Session& session, std::shared_ptr<TReservesForm> model,
                                   QWidget* parent)
    : QDialog(parent), session_(session), model_(std::move(model)) {
  setObjectName(QStringLiteral("ReservesForm"));
  setWindowTitle(QString::fromStdString(model_->Caption));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(PoolNamed(new QLabel(QString::fromLatin1(TReservesForm::kUnitsLabel), this), "LUnits"));
  viewer_ = PoolNamed(new StackViewerWidget(session_, model_->StackViewerRes, this), "StackViewerRes");
  viewer_->setMinimumHeight(model_->StackViewerRes.EffectiveHeight + 8);
  viewer_->setMinimumWidth(480);
  layout->addWidget(viewer_, 1);
  unitData_ = new UnitDataView(model_->UnitData, this);
  unitData_->setObjectName(QStringLiteral("UnitData"));
  unitData_->setFixedSize(TUnitData::kWidth, TUnitData::kHeight);
  layout->addWidget(unitData_);
  auto* row = new QHBoxLayout;
  selectAll_ = PoolNamed(new QPushButton(QStringLiteral("Select All"), this), "BSelectAll");
  selectNone_ = PoolNamed(new QPushButton(QStringLiteral("Select None"), this), "BSelectNone");
  auto* ok = PoolNamed(new QPushButton(QStringLiteral("OK"), this), "OK");
  auto* help = PoolNamed(new QPushButton(QStringLiteral("&Help"), this), "ReservesHelpBut");
  row->addWidget(selectAll_);
  row->addWidget(selectNone_);
  row->addStretch(1);
  row->addWidget(ok);
  row->addWidget(help);
  layout->addLayout(row);
  connect(selectAll_, &QPushButton::clicked, this, [this] { model_->BSelectAllClick(); });
  connect(selectNone_, &QPushButton::clicked, this, [this] { model_->BSelectNoneClick(); });
  // The dialog is hidden first, so it is off the screen while the model does its work. ModResult
  // is read after OKClick, so exec returns the value the model holds by then.
  connect(ok, &QPushButton::clicked, this, [this] {
    hide();
    model_->OKClick();
    done(model_->ModResult);
  });
  connect(help, &QPushButton::clicked, this, [this] { model_->ReservesHelpButClick(); });
  model_->Changed = [this] { ShowModel(); };
  ShowModel();
}

// Taken off for the same reason as in PoolFormView: the session shares the model.
ReservesFormView::~ReservesFormView() {
  if (model_) model_->Changed = nullptr;
}

void ReservesFormView::ShowModel() {
  selectAll_->setEnabled(model_->SelectAllEnabled);
  selectNone_->setEnabled(model_->SelectNoneEnabled);
  viewer_->update();
}

// Returns 1 after the Close button, 0 when the dialog is dismissed with Escape, and -1 when the
// session holds no pool form.
int ShowPoolsDialog(Session& session, QWidget* owner, QPointer<QDialog>& Shown) {
  return ShowPoolsModal<PoolFormView>(session, session.view.poolForm, owner, Shown);
}

// After OK the result is the model's ModResult; without a reserves form it is -1.
int ShowReservesDialog(Session& session, QWidget* owner, QPointer<QDialog>& Shown) {
  return ShowPoolsModal<ReservesFormView>(session, session.view.reservesForm, owner, Shown);
}

}  // namespace veltrana
