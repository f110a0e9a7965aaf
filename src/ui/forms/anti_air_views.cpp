/*
 * Draws the dice and naval combat charts, the window that takes losses from anti-aircraft fire and
 * the window that plots such fire. In the charts, ChartGridModel asks two functions for the text
 * and kind of a cell and turns the kind into colours and font. The other two windows pass clicks
 * to a shared model, whose Changed hook runs Refresh to rewrite the widgets. The losses window is
 * handed back to its caller and lives on, while the plot runs modally and its model is dropped
 * from the session afterwards.
 */
#include "ui/forms/anti_air_views.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

#include "combat/anti_air_combat.h"
#include "combat/anti_air_plot.h"
#include "combat/naval_aa_charts.h"
#include "game/session.h"
#include "units/unit.h"

namespace veltrana {

namespace {

QString AAText(const std::string& text) {
  return QString::fromStdString(text);
}

const QColor kRowHeaderColour(170, 203, 224);
const QColor kColumnHeaderColour(61, 120, 188);
const QColor kHighlightColour(247, 247, 161);

// Builds the table view of a chart. The view does not own its model, so the callers give the model
// the dialog as parent. Widths may be shorter than the table or empty, as for the summary grid;
// the remaining columns keep Qt's default width.
QTableView* ChartGrid(QWidget* owner, const char* Name, ChartGridModel* Model,
                      const std::vector<std::int32_t>& Widths) {
  auto* grid = new QTableView(owner);
  grid->setObjectName(QString::fromLatin1(Name));
  grid->setModel(Model);
  grid->horizontalHeader()->hide();
  grid->verticalHeader()->hide();
  grid->verticalHeader()->setDefaultSectionSize(20);
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // The header has no columns until setModel has run, so the widths are set after it.
  for (std::size_t c = 0; c < Widths.size(); ++c) {
    grid->setColumnWidth(static_cast<int>(c), Widths[c]);
  }
  return grid;
}

QPlainTextEdit* NotesBox(QWidget* owner, const std::vector<std::string>& Lines) {
  auto* notes = new QPlainTextEdit(owner);
  notes->setObjectName(QStringLiteral("Notes"));
  notes->setReadOnly(true);
  QString text;
  for (const std::string& line : Lines) text += AAText(line) + QLatin1Char('\n');
  notes->setPlainText(text);
  return notes;
}

void AddCloseAndHelp(QDialog* chart, QBoxLayout* layout) {
  auto* buttons = new QHBoxLayout;
  auto* close = new QPushButton(QStringLiteral("&Close"), chart);
  close->setObjectName(QStringLiteral("CloseBut"));
  QObject::connect(close, &QPushButton::clicked, chart, &QDialog::accept);
  auto* help = new QPushButton(QStringLiteral("&Help"), chart);
  help->setObjectName(QStringLiteral("HelpBut"));
  buttons->addStretch();
  buttons->addWidget(close);
  buttons->addWidget(help);
  layout->addLayout(buttons);
}

QPushButton* AAButton(QWidget* owner, const QString& Text, const char* Name) {
  auto* button = new QPushButton(Text, owner);
  button->setObjectName(QString::fromLatin1(Name));
  return button;
}

}  // namespace

// --- The grids of the charts -------------------------------------------------------------

ChartGridModel::ChartGridModel(int Columns, int Rows, std::function<std::string(int, int)> Text,
                               std::function<CellKind(int, int)> Kind, QObject* parent)
    : QAbstractTableModel(parent),
      columns_(Columns),
      rows_(Rows),
      text_(std::move(Text)),
      kind_(std::move(Kind)) {}

// A table has no nested level: Qt asks with a valid parent for the children of a cell, and the
// answer to that must be 0.
int ChartGridModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : rows_;
}
int ChartGridModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : columns_;
}

QVariant ChartGridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  // Both functions take the column first and the row second, the reverse of QModelIndex. The kind
  // is asked for on each role, so that function should stay cheap and accept any cell of the
  // table.
  const CellKind kind = kind_(index.column(), index.row());
  switch (role) {
    case Qt::DisplayRole:
      return AAText(text_(index.column(), index.row()));
    case Qt::BackgroundRole:
      switch (kind) {
        case CellKind::RowHeader:
          return QBrush(kRowHeaderColour);
        case CellKind::ColumnHeader:
          return QBrush(kColumnHeaderColour);
        case CellKind::Highlighted:
          return QBrush(kHighlightColour);
        case CellKind::Plain:
          return QBrush(Qt::white);
      }
      return {};
    case Qt::ForegroundRole:
      // The text colour is fixed along with the background, so plain cells stay black on white
      // whatever the desktop palette is.
      return QBrush(kind == CellKind::ColumnHeader ? Qt::white : Qt::black);
    case Qt::FontRole: {
      QFont font;
      font.setPointSize(10);
      font.setBold(kind == CellKind::RowHeader || kind == CellKind::ColumnHeader);
      return font;
    }
    case Qt::TextAlignmentRole:
      return static_cast<int>(Qt::AlignCenter);
    default:
      return {};
  }
}

DiceChartView::DiceChartView(TDiceChartKind Kind, QWidget* parent) : QDialog(parent) {
  using K = ChartGridModel::CellKind;
  setObjectName(Kind == TDiceChartKind::ASW ? QStringLiteral("ChartASWCombatForm")
                                            : QStringLiteral("ChartAACombatForm"));
  setWindowTitle(AAText(DiceChartCaption(Kind)));
  const auto labels = DiceChartLabels(Kind);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(AAText(labels[0]), this));
  auto* results = new ChartGridModel(
      kDiceChartColumns, kDiceChartRows, [Kind](int c, int r) { return DiceChartCell(Kind, c, r); },
      [](int c, int r) {
        // The order of the tests settles the overlaps: the top left cell is a column header
        // because row 0 is tested first, and the cells of row 1 are row headers before the
        // highlighted row is looked at.
        if (r == 0) return K::ColumnHeader;
        if (c == 0 || r == 1) return K::RowHeader;
        return r == kDiceChartHighlightedRow ? K::Highlighted : K::Plain;
      },
      this);
  layout->addWidget(ChartGrid(this, "ResultsGrid", results, DiceChartColumnWidths()));
  layout->addWidget(new QLabel(AAText(labels[1]), this));
  layout->addWidget(NotesBox(this, DiceChartNotes(Kind)));
  layout->addWidget(new QLabel(AAText(labels[2]), this));
  auto* summary = new ChartGridModel(
      kDiceSummaryColumns, kDiceSummaryRows, [](int c, int r) { return DiceSummaryCell(c, r); },
      [](int, int r) {
        if (r == 0) return K::ColumnHeader;
        return r == kDiceSummaryHighlightedRow ? K::Highlighted : K::Plain;
      },
      this);
  layout->addWidget(ChartGrid(this, "ProbabilityGrid", summary, {}));
  AddCloseAndHelp(this, layout);
  resize(1000, 760);
}

// A key that reaches the dialog closes it. The event is not handed to QDialog, so Escape ends in
// accept as well.
void DiceChartView::keyPressEvent(QKeyEvent*) {
  accept();
}

NavalChartView::NavalChartView(QWidget* parent) : QDialog(parent) {
  using K = ChartGridModel::CellKind;
  setObjectName(QStringLiteral("ChartNavalCombatForm"));
  setWindowTitle(QStringLiteral("Naval Combat Results Table"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("Naval Combat Results Table"), this));
  auto* results = new ChartGridModel(
      kNavalChartColumns, kNavalChartRows, [](int c, int r) { return NavalChartCell(c, r); },
      [](int c, int r) {
        // There are three heading rows here, so row 2 is a column header even in column 0, while
        // row 3 is a row header across its whole width.
        if (r <= 2) return K::ColumnHeader;
        if (c == 0 || r == 3) return K::RowHeader;
        return NavalChartRowHighlighted(r) ? K::Highlighted : K::Plain;
      },
      this);
  layout->addWidget(ChartGrid(this, "ResultsGrid", results, NavalChartColumnWidths()));
  layout->addWidget(new QLabel(QStringLiteral("Naval Combat Type Decision"), this));
  layout->addWidget(NotesBox(this, NavalChartNotes()));
  AddCloseAndHelp(this, layout);
  resize(1040, 520);
}

void NavalChartView::keyPressEvent(QKeyEvent*) {
  accept();
}

// --- The losses window ---------------------------------------------------------------------

AntiAirCombatFormView::AntiAirCombatFormView(Session&, std::shared_ptr<AntiAirCombatModel> model,
                                             QWidget* parent)
    : QDialog(parent), keep_(std::move(model)), model_(*keep_) {
  setObjectName(QStringLiteral("AntiAirCombatForm"));
  setWindowTitle(AAText(model_.Caption()));
  // The hook captures this window, so the destructor has to clear it. keep_ holds the model for
  // the window's lifetime, so model_ stays valid even if the combat lets go of it first.
  model_.Changed = [this] { Refresh(); };
  auto* layout = new QGridLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("Location:"), this), 0, 0);
  location_ = new QLabel(this);
  location_->setObjectName(QStringLiteral("LocationLabel"));
  layout->addWidget(location_, 0, 1);
  layout->addWidget(new QLabel(QStringLiteral("Units"), this), 1, 0);
  units_ = new QListWidget(this);
  units_->setObjectName(QStringLiteral("UnitsViewer"));
  connect(units_, &QListWidget::currentRowChanged, this, [this](int row) {
    // currentRowChanged also fires when code moves the row, and gives -1 when nothing is current;
    // the guard drops that and a row the model already has, so only a real change reaches
    // UnitClicked.
    if (row >= 0 && row != model_.SelectedIndex()) model_.UnitClicked(row);
  });
  layout->addWidget(units_, 2, 0, 1, 2);
  showSection_ = new QRadioButton(QStringLiteral("Show Section"), this);
  showSection_->setObjectName(QStringLiteral("ShowSection"));
  showDamage_ = new QRadioButton(QStringLiteral("Show Damage"), this);
  showDamage_->setObjectName(QStringLiteral("ShowDamage"));
  // Refresh does not set these two buttons from the model, so the state given here has to match
  // the mode the model starts in.
  showDamage_->setChecked(true);
  // clicked is used rather than toggled: picking one button also unchecks the other, and toggled
  // would report both.
  connect(showSection_, &QRadioButton::clicked, this, [this] { model_.ShowDamageClicked(false); });
  connect(showDamage_, &QRadioButton::clicked, this, [this] { model_.ShowDamageClicked(true); });
  layout->addWidget(showSection_, 3, 0);
  layout->addWidget(showDamage_, 3, 1);
  memo_ = new QPlainTextEdit(this);
  memo_->setObjectName(QStringLiteral("ResultMemo"));
  memo_->setReadOnly(true);
  layout->addWidget(memo_, 4, 0, 1, 2);
  layout->addWidget(new QLabel(QStringLiteral("Damage Points Remaining:"), this), 5, 0);
  damage_ = new QLabel(this);
  damage_->setObjectName(QStringLiteral("DamageRemaining"));
  layout->addWidget(damage_, 5, 1);
  auto* buttons = new QHBoxLayout;
  ok_ = AAButton(this, QStringLiteral("OK"), "OKBut");
  // Destroy and abort start without a caption, as theirs depends on the model and is written by
  // Refresh.
  destroy_ = AAButton(this, QString(), "DestroyBut");
  abort_ = AAButton(this, QString(), "AbortBut");
  reduce_ = AAButton(this, QStringLiteral("Reduce Bombs"), "ReduceBut");
  auto* chart = AAButton(this, QStringLiteral("Anti-aircraft Combat Chart"), "ChartBut");
  auto* help = AAButton(this, QStringLiteral("&Help"), "HelpBut");
  connect(ok_, &QPushButton::clicked, this, [this] { model_.OKClicked(); });
  connect(destroy_, &QPushButton::clicked, this, [this] { model_.DestroyClicked(); });
  connect(abort_, &QPushButton::clicked, this, [this] { model_.AbortClicked(); });
  connect(reduce_, &QPushButton::clicked, this, [this] { model_.ReduceClicked(); });
  connect(chart, &QPushButton::clicked, this, [this] {
    DiceChartView view(TDiceChartKind::AntiAir, this);
    view.exec();
  });
  for (QPushButton* b : {ok_, destroy_, abort_, reduce_, chart, help}) buttons->addWidget(b);
  layout->addLayout(buttons, 6, 0, 1, 2);
  Refresh();
}

AntiAirCombatFormView::~AntiAirCombatFormView() {
  // The body runs before keep_ is released, so the model still exists here even when this view is
  // its last owner.
  model_.Changed = nullptr;
}

void AntiAirCombatFormView::Refresh() {
  // A closed model and one that is not shown end the same way: the widgets keep their old content
  // and the window is hidden.
  if (model_.Closed() || !model_.Shown()) {
    hide();
    return;
  }
  location_->setText(AAText(model_.LocationLabel()));
  damage_->setText(AAText(model_.DamageText()));
  destroy_->setText(AAText(model_.DestroyCaption()));
  abort_->setText(AAText(model_.AbortCaption()));
  reduce_->setVisible(model_.ReduceVisible());
  showSection_->setVisible(model_.SectionButtonsVisible());
  showDamage_->setVisible(model_.SectionButtonsVisible());
  const auto units = model_.Units();
  // Clearing and refilling can change the current row in passing; blocked signals keep those steps
  // from reaching UnitClicked and so from calling the model in the middle of a refresh.
  units_->blockSignals(true);
  units_->clear();
  for (const TUnit* U : units) {
    units_->addItem(AAText(U->ViewName()) + QLatin1Char('\n') + AAText(model_.UnitLine(*U)));
  }
  units_->setCurrentRow(model_.SelectedIndex());
  units_->blockSignals(false);
  QString memo;
  for (const std::string& line : model_.ResultMemo()) memo += AAText(line) + QLatin1Char('\n');
  // setPlainText puts the cursor and the scroll position back to the start, so a memo with the
  // same text is left alone and the reader keeps the place.
  if (memo_->toPlainText() != memo) memo_->setPlainText(memo);
  const TAntiAirButtons buttons = model_.Buttons();
  ok_->setEnabled(buttons.OK);
  destroy_->setEnabled(buttons.Destroy);
  abort_->setEnabled(buttons.Abort);
  reduce_->setEnabled(buttons.Reduce);
}

// Returns the losses window for the session's anti-air combat, or null without a combat or an open
// model. A window is reused just for the model it was built over, because model_ cannot be bound
// to another.
QDialog* ShowAntiAirCombatDialog(Session& session, QWidget* parent, QDialog* Shown) {
  const TAntiAirCombat* combat = session.antiAirCombat.get();
  if (combat == nullptr || !combat->Dialog || combat->Dialog->Closed()) return nullptr;
  auto* view = dynamic_cast<AntiAirCombatFormView*>(Shown);
  if (view == nullptr || view->Model() != combat->Dialog.get()) {
    view = new AntiAirCombatFormView(session, combat->Dialog, parent);
    // Closing deletes the window, so on the next call Shown must be null or a live dialog; the
    // cast reads it.
    view->setAttribute(Qt::WA_DeleteOnClose);
  }
  view->Refresh();
  view->show();
  view->raise();
  return view;
}

// --- The plot -------------------------------------------------------------------------------

AntiAirPlotFormView::AntiAirPlotFormView(std::shared_ptr<AntiAirPlotModel> model, QWidget* parent)
    : QDialog(parent), keep_(std::move(model)), model_(*keep_) {
  setObjectName(QStringLiteral("AntiAirForm"));
  setWindowTitle(QStringLiteral("Plot Fire of a Land Based Anti-Aircraft Unit"));
  // OK and Cancel only tell the model. The window closes when the model has closed itself and
  // calls this hook, which leads to done in Refresh.
  model_.Changed = [this] { Refresh(); };
  auto* layout = new QGridLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("Air Attacks:"), this), 0, 0);
  grid_ = new QTableWidget(0, 2, this);
  grid_->setObjectName(QStringLiteral("AntiAirGrid"));
  grid_->setHorizontalHeaderLabels(
      {QStringLiteral("Location"), QStringLiteral("Total Anti-Air Factors")});
  grid_->verticalHeader()->hide();
  grid_->verticalHeader()->setDefaultSectionSize(20);
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid_->setColumnWidth(0, 220);
  grid_->setColumnWidth(1, 140);
  // cellClicked comes from the mouse alone, so selectRow in Refresh does not lead back here.
  connect(grid_, &QTableWidget::cellClicked, this, [this](int row, int) { model_.SelectRow(row); });
  layout->addWidget(grid_, 1, 0, 1, 3);
  location_ = new QLabel(this);
  location_->setObjectName(QStringLiteral("LocationLabel"));
  layout->addWidget(location_, 2, 0, 1, 3);
  layout->addWidget(new QLabel(QStringLiteral("Shots remaining:"), this), 3, 0);
  shots_ = new QLabel(this);
  shots_->setObjectName(QStringLiteral("ShotsLabel"));
  layout->addWidget(shots_, 3, 1);
  layout->addWidget(new QLabel(QStringLiteral("Dice used for anti-air attack:"), this), 4, 0);
  dice_ = new QLabel(this);
  dice_->setObjectName(QStringLiteral("DiceLabel"));
  layout->addWidget(dice_, 4, 1, 1, 2);
  auto* buttons = new QHBoxLayout;
  useOne_ = AAButton(this, QStringLiteral("Use One Shot"), "UseOneShot");
  useAll_ = AAButton(this, QStringLiteral("Use All Shots"), "UseAllShots");
  undo_ = AAButton(this, QStringLiteral("Undo One Shot"), "UndoOneShot");
  ok_ = AAButton(this, QStringLiteral("OK"), "OKBut");
  auto* cancel = AAButton(this, QStringLiteral("Cancel"), "CancelBut");
  auto* chart = AAButton(this, QStringLiteral("Anti-aircraft Combat Chart"), "ChartBut");
  auto* help = AAButton(this, QStringLiteral("&Help"), "HelpBut");
  connect(useOne_, &QPushButton::clicked, this, [this] { model_.UseOneShot(); });
  connect(useAll_, &QPushButton::clicked, this, [this] { model_.UseAllShots(); });
  connect(undo_, &QPushButton::clicked, this, [this] { model_.UndoOneShot(); });
  connect(ok_, &QPushButton::clicked, this, [this] { model_.OKButClick(); });
  connect(cancel, &QPushButton::clicked, this, [this] { model_.CancelButClick(); });
  connect(chart, &QPushButton::clicked, this, [this] {
    DiceChartView view(TDiceChartKind::AntiAir, this);
    view.exec();
  });
  for (QPushButton* b : {useOne_, useAll_, undo_, ok_, cancel, chart, help}) buttons->addWidget(b);
  layout->addLayout(buttons, 5, 0, 1, 3);
  Refresh();
}

AntiAirPlotFormView::~AntiAirPlotFormView() {
  model_.Changed = nullptr;
}

void AntiAirPlotFormView::reject() {
  // Escape and the close box cancel the plot in the model too, unless it is already closed. If
  // Changed runs during that call, Refresh ends the dialog first and the base reject then sets the
  // result to Rejected; ShowAntiAirPlotDialog does not read it.
  if (!model_.Closed()) model_.CancelButClick();
  QDialog::reject();
}

void AntiAirPlotFormView::Refresh() {
  if (model_.Closed()) {
    // The constructor calls Refresh before exec has shown the window, and done is meant for a
    // window on screen.
    if (isVisible()) done(QDialog::Accepted);
    return;
  }
  grid_->setRowCount(model_.RowCount());
  for (int r = 0; r < model_.RowCount(); ++r) {
    for (int c = 0; c < 2; ++c) {
      const QString text = AAText(c == 0 ? model_.LocationCell(r) : model_.TotalCell(r));
      QTableWidgetItem* item = grid_->item(r, c);
      if (item == nullptr) {
        item = new QTableWidgetItem;
        grid_->setItem(r, c, item);
      }
      if (item->text() != text) item->setText(text);
    }
  }
  if (model_.CurrentSelection >= 0) grid_->selectRow(model_.CurrentSelection);
  location_->setText(AAText(model_.LocationLabel()));
  shots_->setText(AAText(model_.ShotsText()));
  dice_->setText(AAText(model_.DiceText()));
  useOne_->setEnabled(model_.UseOneShotEnabled());
  useAll_->setEnabled(model_.UseAllShotsEnabled());
  undo_->setEnabled(model_.UndoOneShotEnabled());
  ok_->setEnabled(model_.OKEnabled());
}

void ShowAntiAirPlotDialog(Session& session, QWidget* parent) {
  std::shared_ptr<AntiAirPlotModel> model = session.view.antiAirPlot;
  // A closed model must not get as far as exec: Refresh ends just a visible dialog, so the window
  // would open over a finished plot and stay.
  if (!model || model->Closed()) return;
  AntiAirPlotFormView view(model, parent);
  view.exec();
  // The session lets go of the model whatever the answer was. The local pointer and the view's own
  // copy still hold it, which the view needs, as its destructor clears the hook.
  session.view.antiAirPlot.reset();
}

}  // namespace veltrana
