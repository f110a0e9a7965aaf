/*
 * Shows the air-to-air combat step in a window that holds no combat state of its own. Clicks and
 * arrow keys are passed to a shared model, and whenever the model calls its Changed hook, Refresh
 * rewrites the widgets from it. The hook captures the view, so the constructor sets it and the
 * destructor clears it. ShowAirToAirDialog reuses a window only while it stands over the step's
 * current model. The chart and the results message are separate dialogs, filled once when they are
 * made.
 */
#include "ui/forms/air_to_air_form_view.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "combat/air_to_air_dialog.h"
#include "combat/air_to_air_step.h"
#include "game/options.h"
#include "game/session.h"
#include "units/unit.h"

namespace veltrana {

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

// Index order shared by the four viewers, their labels and their front buttons: attackers at 0 and
// 1, defenders at 2 and 3. Refresh relies on it when it tests v < 2, and the name tables in the
// constructor follow it too.
constexpr TA2AViewer kViewers[4] = {TA2AViewer::vrAF, TA2AViewer::vrAB, TA2AViewer::vrDF,
                                    TA2AViewer::vrDB};

// Reuses the cell's item when there is one and writes only a changed text, so a refresh that
// alters little leaves the other cells alone. The grid owns an item once setItem has taken it.
void SetCell(QTableWidget* grid, int row, int column, const QString& text) {
  QTableWidgetItem* item = grid->item(row, column);
  if (item == nullptr) {
    item = new QTableWidgetItem;
    grid->setItem(row, column, item);
  }
  if (item->text() != text) item->setText(text);
}

}  // namespace

// model_ is bound through keep_, since the model parameter is empty after the move; keep_ must
// therefore stay declared before model_. The closing Refresh writes to the widgets, so they all
// have to exist by then.
AirToAirFormView::AirToAirFormView(Session& session, std::shared_ptr<AirToAirDialogModel> model,
                                   QWidget* parent)
    : QDialog(parent), session_(session), keep_(std::move(model)), model_(*keep_) {
  setWindowTitle(QStringLiteral("Air-to-air Combat"));
  setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
  // The hook holds one callback, so a second view over the same model would take the updates away
  // from the first.
  model_.Changed = [this] { Refresh(); };
  auto* layout = new QGridLayout(this);
  locations_ = new QTableWidget(0, 1, this);
  locations_->setObjectName(QStringLiteral("LocationsGrid"));
  locations_->setHorizontalHeaderLabels({QStringLiteral("Locations")});
  locations_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Row 0 of the grid shows entry 1 of the model's list, because Refresh leaves entry 0 out; the
  // click adds the 1 back.
  connect(locations_, &QTableWidget::cellClicked, this,
          [this](int row, int) { model_.LocationClicked(row + 1); });
  layout->addWidget(locations_, 0, 0, 3, 1);
  auto* sequence = new QVBoxLayout;
  for (std::size_t i = 0; i < AirToAirDialogModel::SequenceLabels().size(); ++i) {
    auto* label = new QLabel(Q(AirToAirDialogModel::SequenceLabels()[i]), this);
    // Object names count from 1 and the vector from 0: A2ACSS4 and A2ACSS5 are sequence_[3] and
    // sequence_[4], the two whose text Refresh replaces.
    label->setObjectName(QStringLiteral("A2ACSS%1").arg(i + 1));
    sequence->addWidget(label);
    sequence_.push_back(label);
  }
  layout->addLayout(sequence, 0, 1, 3, 1);
  results_ = new QTableWidget(0, 6, this);
  results_->setObjectName(QStringLiteral("A2ACombatResultsStringGrid"));
  results_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  results_->horizontalHeader()->hide();
  results_->verticalHeader()->hide();
  const int widths[6] = {54, 54, 78, 90, 30, 54};
  for (int c = 0; c < 6; ++c) results_->setColumnWidth(c, widths[c]);
  layout->addWidget(results_, 0, 2, 3, 2);
  attackerValue_ = new QLabel(this);
  attackerValue_->setObjectName(QStringLiteral("LabAir2AirAttacker"));
  defenderValue_ = new QLabel(this);
  defenderValue_->setObjectName(QStringLiteral("LabAir2AirDefender"));
  layout->addWidget(attackerValue_, 3, 0, 1, 2);
  layout->addWidget(defenderValue_, 3, 2, 1, 2);
  static const char* kStackNames[4] = {"LAttackingFighters", "LAttackingBombers",
                                       "LDefendingFighters", "LDefendingBombers"};
  static const char* kViewerNames[4] = {"AFighters", "ABombers", "DFighters", "DBombers"};
  static const char* kFrontNames[4] = {"LeadPFPicture", "LeadPBPicture", "LeadNFPicture",
                                       "LeadNBPicture"};
  for (int v = 0; v < 4; ++v) {
    auto* label = new QLabel(this);
    label->setObjectName(QString::fromLatin1(kStackNames[v]));
    auto* viewer = new QListWidget(this);
    viewer->setObjectName(QString::fromLatin1(kViewerNames[v]));
    auto* front = new QPushButton(this);
    front->setObjectName(QString::fromLatin1(kFrontNames[v]));
    const TA2AViewer which = kViewers[v];
    // The row is worked out before the model is called: a Changed call from there runs Refresh,
    // which clears the list and deletes item. The two bomber viewers send a second call, after the
    // clicked row has been passed on.
    connect(viewer, &QListWidget::itemClicked, this, [this, viewer, which](QListWidgetItem* item) {
      model_.ViewerClicked(which, viewer->row(item));
      if (which == TA2AViewer::vrAB || which == TA2AViewer::vrDB) model_.BombersClicked(which);
    });
    connect(front, &QPushButton::clicked, this, [this, which] { model_.FrontPictureClicked(which); });
    layout->addWidget(label, 4, v);
    layout->addWidget(front, 5, v);
    layout->addWidget(viewer, 6, v);
    stackLabels_.push_back(label);
    viewers_.push_back(viewer);
    fronts_.push_back(front);
  }
  affected_ = new QListWidget(this);
  affected_->setObjectName(QStringLiteral("StackViewerAffectedUnits"));
  layout->addWidget(affected_, 7, 0, 1, 2);
  prompt_ = new QLabel(this);
  prompt_->setObjectName(QStringLiteral("LPrompt"));
  prompt_->setWordWrap(true);
  layout->addWidget(prompt_, 7, 2, 1, 2);
  auto* buttons = new QHBoxLayout;
  decision_ = new QPushButton(this);
  decision_->setObjectName(QStringLiteral("DecisionButton"));
  abort_ = new QPushButton(QStringLiteral("Abort"), this);
  abort_->setObjectName(QStringLiteral("A2AAbortButton"));
  stay_ = new QPushButton(QStringLiteral("Stay"), this);
  stay_->setObjectName(QStringLiteral("A2AStayButton"));
  auto* chart = new QPushButton(QStringLiteral("Chart"), this);
  chart->setObjectName(QStringLiteral("Air2AirChartBut"));
  for (QPushButton* b : {decision_, abort_, stay_, chart}) {
    b->setAutoDefault(false);
    buttons->addWidget(b);
  }
  connect(decision_, &QPushButton::clicked, this, [this] { model_.DecisionButtonClicked(); });
  connect(abort_, &QPushButton::clicked, this, [this] { model_.AbortClicked(); });
  connect(stay_, &QPushButton::clicked, this, [this] { model_.StayClicked(); });
  connect(chart, &QPushButton::clicked, this, [this] {
    AirToAirChartView view(OptionOn(session_, TOptionalRule::Pilots), this);
    view.exec();
  });
  layout->addLayout(buttons, 8, 0, 1, 4);
  Refresh();
}

AirToAirFormView::~AirToAirFormView() {
  // The step may hold the model longer than this window lives; a hook left in place would call
  // Refresh on a destroyed view.
  if (keep_) keep_->Changed = nullptr;
}

void AirToAirFormView::Refresh() {
  // A closed model is not read any further. The window is only hidden here, and hiding does not
  // trigger WA_DeleteOnClose.
  if (model_.Closed()) {
    hide();
    return;
  }
  const std::vector<std::string> locations = model_.Locations();
  locations_->setRowCount(static_cast<int>(locations.size()) - 1);
  for (std::size_t r = 1; r < locations.size(); ++r) {
    SetCell(locations_, static_cast<int>(r) - 1, 0, Q(locations[r]));
  }
  const std::int32_t highlighted = model_.HighlightedLabel();
  const auto [css4, css5] = model_.RollStepCaptions();
  for (std::size_t i = 0; i < sequence_.size(); ++i) {
    QFont font = sequence_[i]->font();
    font.setBold(static_cast<std::int32_t>(i) == highlighted);
    sequence_[i]->setFont(font);
    sequence_[i]->setAutoFillBackground(static_cast<std::int32_t>(i) == highlighted);
  }
  sequence_[3]->setText(Q(css4));
  sequence_[4]->setText(Q(css5));
  const auto grid = model_.ResultsGrid();
  results_->setRowCount(static_cast<int>(grid.size()));
  for (std::size_t r = 0; r < grid.size(); ++r) {
    // Six columns are read from each row, matching the grid made in the constructor, so a model
    // row needs at least six cells.
    for (int c = 0; c < 6; ++c) SetCell(results_, static_cast<int>(r), c, Q(grid[r][static_cast<std::size_t>(c)]));
  }
  results_->selectRow(model_.SelectedResultsRow());
  attackerValue_->setText(Q(model_.AttackerValueLabel()));
  defenderValue_->setText(Q(model_.DefenderValueLabel()));
  const auto labels = model_.StackLabels();
  for (int v = 0; v < 4; ++v) {
    stackLabels_[static_cast<std::size_t>(v)]->setText(Q(labels[static_cast<std::size_t>(v)]));
    QListWidget* viewer = viewers_[static_cast<std::size_t>(v)];
    const auto units = model_.ViewerUnits(kViewers[v]);
    // The lists are rebuilt rather than patched, so the selection is lost and set again from the
    // model. itemClicked answers to the mouse alone, so this does not echo back into the model.
    viewer->clear();
    for (const TUnit* U : units) viewer->addItem(Q(U->Name()));
    viewer->setCurrentRow(model_.SelectedIndex(kViewers[v]));
    // The front is the last unit of an attacking viewer, the first of a defending one.
    QPushButton* front = fronts_[static_cast<std::size_t>(v)];
    front->setVisible(!units.empty());
    // For attackers A, B, C the button shows C; for defenders A, B, C it shows A.
    if (!units.empty()) front->setText(Q((v < 2 ? units.back() : units.front())->Name()));
  }
  affected_->clear();
  for (const std::string& line : model_.AffectedUnitLines()) affected_->addItem(Q(line));
  prompt_->setText(Q(model_.Prompt()));
  decision_->setText(Q(model_.DecisionButtonCaption()));
  decision_->setVisible(model_.DecisionButtonVisible());
  abort_->setVisible(model_.AbortStayVisible());
  stay_->setVisible(model_.AbortStayVisible());
  if (model_.Shown() && !isVisible()) show();
}

// Up and Down go to the model, the flag being true for Up. Other keys go on to QDialog, where
// Escape ends in reject, which does nothing here.
void AirToAirFormView::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) {
    model_.KeyDown(event->key() == Qt::Key_Up);
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

// The window stays while the step lasts: Escape does not close it.
void AirToAirFormView::reject() {}

// Gives the window for the current air-to-air step, or null when there is no step, no model or a
// closed one. Shown may be null or another kind of dialog, as the cast then yields null, but not a
// deleted window.
QDialog* ShowAirToAirDialog(Session& session, QWidget* parent, QDialog* Shown) {
  const TAirToAirStep* step = session.airToAir.get();
  if (step == nullptr || !step->Dialog || step->Dialog->Closed()) return nullptr;
  auto* view = dynamic_cast<AirToAirFormView*>(Shown);
  // A view over an earlier model is not reused: its model_ reference cannot be pointed at another
  // one.
  if (view == nullptr || view->Model() != step->Dialog.get()) {
    view = new AirToAirFormView(session, step->Dialog, parent);
    // The window deletes itself when it is closed, so whoever keeps the returned pointer has to
    // notice that.
    view->setAttribute(Qt::WA_DeleteOnClose);
  }
  view->Refresh();
  view->show();
  view->raise();
  return view;
}

AirToAirChartView::AirToAirChartView(bool Pilots, QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Air-to-air Combat Results Table"));
  setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
  auto* layout = new QVBoxLayout(this);
  auto* chartLab = new QLabel(QStringLiteral("Air-to-air Combat Value"), this);
  chartLab->setObjectName(QStringLiteral("ChartLab"));
  layout->addWidget(chartLab);
  const auto rows = AirToAirChartRows(Pilots);
  auto* grid = new QTableWidget(static_cast<int>(rows.size()), 14, this);
  grid->setObjectName(QStringLiteral("A2ACombatResultsGrid"));
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->horizontalHeader()->hide();
  grid->verticalHeader()->hide();
  const QColor rowHeader(0xAA, 0xCB, 0xE0);
  const QColor columnHeader(0x3D, 0x78, 0xBC);
  const QColor highlight(0xF7, 0xF7, 0xA1);
  for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
    grid->setRowHeight(r, 20);
    for (int c = 0; c < 14; ++c) {
      auto* item = new QTableWidgetItem(Q(rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]));
      QFont font = item->font();
      // Row 0 is tested first, so its corner cells take the heading colours. Below it the first
      // and last columns are row headers, bold in the first alone, and rows 5, 10 and 15 are
      // tinted across the columns between them.
      if (r == 0) {
        item->setBackground(columnHeader);
        item->setForeground(Qt::white);
        font.setBold(true);
        item->setTextAlignment(Qt::AlignCenter);
      } else if (c == 0 || c == 13) {
        item->setBackground(rowHeader);
        font.setBold(c == 0);
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      } else {
        item->setBackground(r == 5 || r == 10 || r == 15 ? highlight : QColor(Qt::white));
        item->setTextAlignment(Qt::AlignCenter);
      }
      item->setFont(font);
      grid->setItem(r, c, item);
    }
  }
  for (int c = 0; c < 14; ++c) grid->setColumnWidth(c, 60);
  layout->addWidget(grid);
  auto* processLab = new QLabel(QStringLiteral("Air-to-air Combat Process"), this);
  processLab->setObjectName(QStringLiteral("ProcessLab"));
  layout->addWidget(processLab);
  auto* notes = new QPlainTextEdit(this);
  notes->setObjectName(QStringLiteral("Air2AirNotes"));
  notes->setReadOnly(true);
  QString text;
  for (const std::string& line : AirToAirChartNotes()) text += Q(line) + QLatin1Char('\n');
  notes->setPlainText(text);
  layout->addWidget(notes);
  auto* buttons = new QHBoxLayout;
  auto* close = new QPushButton(QStringLiteral("&Close"), this);
  close->setObjectName(QStringLiteral("CloseBut"));
  auto* help = new QPushButton(QStringLiteral("&Help"), this);
  help->setObjectName(QStringLiteral("ChartA2ACombatHelpBut"));
  buttons->addWidget(close);
  buttons->addWidget(help);
  layout->addLayout(buttons);
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
}

AirCombatResultsView::AirCombatResultsView(const std::vector<std::string>& Lines, QWidget* parent)
    : QDialog(parent) {
  setWindowTitle(QStringLiteral("Air-to-air Combat Die Roll Effects"));
  setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
  auto* layout = new QVBoxLayout(this);
  auto* memo = new QPlainTextEdit(this);
  memo->setObjectName(QStringLiteral("AirCombatResultsMemo"));
  memo->setReadOnly(true);
  QString text;
  // The break goes before a line instead of after it, so lines A and B give one break and none
  // trails at the end.
  for (const std::string& line : Lines) text += (text.isEmpty() ? QString() : QStringLiteral("\n")) + Q(line);
  memo->setPlainText(text);
  // The text box would otherwise be able to take the focus and the key presses; with the focus on
  // the dialog they reach keyPressEvent.
  memo->setFocusPolicy(Qt::NoFocus);
  layout->addWidget(memo);
  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setObjectName(QStringLiteral("OKBut"));
  layout->addWidget(ok);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  setFocus();
}

// Any key acknowledges the message as OK does.
void AirCombatResultsView::keyPressEvent(QKeyEvent* event) {
  // The key is not passed to QDialog, so Escape too ends in accept instead of reject.
  event->accept();
  accept();
}

}  // namespace veltrana
