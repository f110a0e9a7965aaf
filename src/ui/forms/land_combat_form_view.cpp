/*
 * Shows the land combat phase's dialog model and a separate window with the combat result tables.
 * Clicks and the arrow keys call the model, and Refresh then copies the model's whole state into
 * the widgets; the model can also start Refresh itself through its Changed callback. Since Refresh
 * runs so often, its helpers write a text or style just when it differs, which keeps scroll
 * positions and avoids repainting. The model decides when the window is visible and when it ends:
 * once the model is closed, Refresh hides the view and has it deleted.
 */
#include "ui/forms/land_combat_form_view.h"

#include <QBrush>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMoveEvent>
#include <QColor>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "combat/land_combat_chart.h"
#include "combat/land_combat_dialog.h"
#include "game/land_combat_phase.h"
#include "game/krov_game.h"
#include "game/options.h"
#include "game/session.h"
#include "mapview/screen_layouts.h"
#include "ui/form_placement.h"
#include "units/unit.h"
#include "ui/forms/primary_monitor.h"

namespace veltrana {

namespace {

QString Text(const std::string& text) {
  // The length is given, so the text is not cut at an embedded zero character.
  return QString::fromUtf8(text.c_str(), static_cast<int>(text.size()));
}

// The units with their marks, in the model's order; the row of Selected
// is current. Items change in place, so the list keeps its scroll.
void FillViewer(QListWidget* list, const LandCombatDialogModel& model, const TUnitStack& units,
                const TUnit* Selected) {
  // Without the blocker, setting the current row would emit currentRowChanged, whose handler calls
  // the model and Refresh again.
  const QSignalBlocker quiet(list);
  // Surplus rows go from the end, and takeItem hands over ownership, so each one is deleted. With
  // 5 rows and 3 units, rows 4 and 3 go.
  const int count = static_cast<int>(units.Count());
  while (list->count() > count) delete list->takeItem(list->count() - 1);
  // Stays -1 when Selected is not in this stack, which clears the current row. Both lists are
  // filled with the same selected unit, so the mark leaves one list when the other side's unit is
  // chosen.
  int current = -1;
  for (int i = 0; i < count; ++i) {
    const TUnit* U = units.GetItem(i);
    const QString text =
        Text(U->ViewName() + "\n" + LandCombatDialogModel::DesText(model.MarkOf(*U)));
    if (i < list->count()) {
      if (list->item(i)->text() != text) list->item(i)->setText(text);
    } else {
      list->addItem(text);
    }
    if (U == Selected) current = i;
  }
  if (list->currentRow() != current) list->setCurrentRow(current);
}

void SetGridText(QTableWidget* grid, int row, int column, const QString& text) {
  QTableWidgetItem* item = grid->item(row, column);
  if (item == nullptr) {
    // Cells are made on first use, and the grid then owns them.
    grid->setItem(row, column, new QTableWidgetItem(text));
  } else if (item->text() != text) {
    item->setText(text);
  }
}

void SetLabel(QLabel* label, const std::string& text) {
  const QString shown = Text(text);
  if (label->text() != shown) label->setText(shown);
}

// The platform's colours are blue-green-red.
QString ColourName(TColor c) {
  // The lowest byte is red: 0xBC783D gives red 0x3D, green 0x78 and blue 0xBC, so the name is
  // "#3d78bc", the form style sheets take.
  return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                static_cast<int>((c >> 16) & 0xFF))
      .name();
}

// Builds one result table as a read-only grid owned by parent. The cells are copied from the
// model's state now and do not follow later changes, so a new grid is needed to show a new state.
QTableWidget* ChartGrid(const LandCombatDialogModel& model, TLandCombatChartPage page,
                        QWidget* parent) {
  const bool twoD10 = page == TLandCombatChartPage::TwoD10;
  const int columns = twoD10 ? 3 : 10;
  const int rows = twoD10 ? 26 : 14;
  auto* grid = new QTableWidget(rows, columns, parent);
  grid->horizontalHeader()->hide();
  grid->verticalHeader()->hide();
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // The printed table's cells, the whole table in sight without scrolling.
  const int cellWidth = twoD10 ? 72 : 34;
  const int cellHeight = 20;
  // The minimum is lowered along with the default, since a larger minimum from the style would not
  // allow cells this small and the table would outgrow its fixed size.
  grid->horizontalHeader()->setMinimumSectionSize(cellWidth);
  grid->horizontalHeader()->setDefaultSectionSize(cellWidth);
  grid->verticalHeader()->setMinimumSectionSize(cellHeight);
  grid->verticalHeader()->setDefaultSectionSize(cellHeight);
  grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  const int frame = 2 * grid->frameWidth();
  // The 3-column table becomes 3 * 72 = 216 by 26 * 20 = 520 pixels, the 10-column one 340 by 280,
  // each plus the frame on both sides. With the scroll bars off, a smaller size would hide cells.
  grid->setFixedSize(columns * cellWidth + frame, rows * cellHeight + frame);
  const TLandCombatChartState state = model.ChartState();
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      // The chart function takes the column before the row, while setItem below takes the row
      // first.
      const TLandCombatChartCell cell = LandCombatChartCell(page, c, r, state);
      auto* item = new QTableWidgetItem(Text(cell.Text));
      item->setTextAlignment(Qt::AlignHCenter | Qt::AlignTop);
      QColor back(Qt::white);
      QColor fore(Qt::black);
      switch (cell.Kind) {
        case TLandCombatChartCellKind::RowHeader:
          back = QColor(170, 203, 224);
          break;
        case TLandCombatChartCellKind::ColumnHeader:
          back = QColor(61, 120, 188);
          fore = Qt::white;
          break;
        case TLandCombatChartCellKind::Range:
          back = Qt::yellow;
          break;
        case TLandCombatChartCellKind::DieRoll:
          back = Qt::red;
          fore = Qt::white;
          break;
        // Other kinds keep black text on white.
        default:
          break;
      }
      item->setBackground(QBrush(back));
      item->setForeground(QBrush(fore));
      grid->setItem(r, c, item);
    }
  }
  return grid;
}

}  // namespace

// The view keeps a share of the model in keep_, and model_ refers to the same object, so keep_ has
// to be set first and the model passed in must not be null. The widgets are created before they
// are connected and laid out, and the closing Refresh fills them.
LandCombatFormView::LandCombatFormView(Session& session,
                                       std::shared_ptr<LandCombatDialogModel> model,
                                       QWidget* parent)
    : QDialog(parent), session_(session), keep_(std::move(model)), model_(*keep_) {
  setWindowTitle(QStringLiteral("Land Combat Selection & Resolution"));
  setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
  // Changes the model makes outside a click reach the window by this callback; the destructor and
  // a closing Refresh take it away again.
  model_.Changed = [this] { Refresh(); };
  combats_ = new QTableWidget(0, 2, this);
  combats_->setObjectName(QStringLiteral("LandCombatGrid"));
  combats_->setHorizontalHeaderLabels({QStringLiteral("Hex"), QStringLiteral("Odds")});
  combats_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  steps_ = new QGroupBox(QStringLiteral("Land Combat Subphase Sequence"), this);
  steps_->setObjectName(QStringLiteral("LandCombatSequence"));
  auto* stepRow = new QHBoxLayout(steps_);
  stepRow->setSpacing(2);
  for (std::size_t i = 0; i < stepLabels_.size(); ++i) {
    QLabel* label = new QLabel(steps_);
    // The names count from 1, so the first label is LCSS1.
    label->setObjectName(QStringLiteral("LCSS%1").arg(i + 1));
    label->setAlignment(Qt::AlignCenter);
    label->setMargin(2);
    stepRow->addWidget(label);
    stepLabels_[i] = label;
  }
  prompt_ = new QLabel(this);
  prompt_->setObjectName(QStringLiteral("LPrompt"));
  axis_ = new QLabel(this);
  axis_->setObjectName(QStringLiteral("LAxis"));
  allied_ = new QLabel(this);
  allied_->setObjectName(QStringLiteral("LAllied"));
  type_ = new QLabel(this);
  type_->setObjectName(QStringLiteral("LCombatType"));
  attackers_ = new QListWidget(this);
  attackers_->setObjectName(QStringLiteral("AttackUnits"));
  defenders_ = new QListWidget(this);
  defenders_->setObjectName(QStringLiteral("DefendUnits"));
  // The arrow keys belong to the retreat order, not to the lists.
  attackers_->setFocusPolicy(Qt::NoFocus);
  defenders_->setFocusPolicy(Qt::NoFocus);
  result_ = new QPlainTextEdit(this);
  result_->setObjectName(QStringLiteral("ResultMessage"));
  result_->setReadOnly(true);

  chosen_ = Button("CombatChosenBut", "Combat Chosen");
  blitz_ = Button("BlitzBut", "Blitzkrieg");
  assault_ = Button("AssaultBut", "Assault");
  resolve_ = Button("ResolveBut", "Resolve Attack");
  convert_ = Button("ConvertBut", "Convert to Retreat");
  noConvert_ = Button("NoConvertBut", "Do not Convert");
  noEffect_ = Button("BNoEffect", "No Effect");
  disrupt_ = Button("BDisrupt", "Disorganize");
  shatter_ = Button("BShatter", "Shatter");
  destroy_ = Button("BDestroy", "Destroy");
  done_ = Button("OKDoneBut", "OK - Done");
  charts_ = Button("ChartsBut", "1-D-10 Charts");

  // Qt emits cellClicked for mouse clicks alone, so the selectRow call in Refresh does not come
  // back here.
  connect(combats_, &QTableWidget::cellClicked, this, [this](int row, int) {
    model_.SelectCombat(row);
    Refresh();
  });
  connect(attackers_, &QListWidget::currentRowChanged, this, [this](int row) {
    // The row is -1 when the list loses its current row, and the stack may hold fewer units than
    // the list still shows, so both ends are checked before GetItem.
    if (row >= 0 && row < model_.AttackingUnits.Count()) {
      model_.AttackUnitsClick(model_.AttackingUnits.GetItem(row));
      Refresh();
    }
  });
  connect(defenders_, &QListWidget::currentRowChanged, this, [this](int row) {
    if (row >= 0 && row < model_.DefendingUnits.Count()) {
      model_.DefendUnitsClick(model_.DefendingUnits.GetItem(row));
      Refresh();
    }
  });
  // Ties a button to a model call followed by Refresh, so no action below has to remember to
  // update the window. If the model has already called Changed, the second Refresh finds little to
  // write.
  const auto click = [this](QPushButton* button, auto action) {
    connect(button, &QPushButton::clicked, this, [this, action] {
      action();
      Refresh();
    });
  };
  click(chosen_, [this] { model_.CombatChosenButClick(); });
  // The flag picks the combat type: false for blitzkrieg, true for assault.
  click(blitz_, [this] { model_.CombatTypeClick(false); });
  click(assault_, [this] { model_.CombatTypeClick(true); });
  click(resolve_, [this] { model_.ResolveButClick(); });
  click(convert_, [this] { model_.ConvertClick(true); });
  click(noConvert_, [this] { model_.ConvertClick(false); });
  click(noEffect_, [this] { model_.BNoEffectClick(); });
  click(disrupt_, [this] { model_.BDisruptClick(); });
  click(shatter_, [this] { model_.BShatterClick(); });
  click(destroy_, [this] { model_.BDestroyClick(); });
  click(done_, [this] { model_.OKDoneButClick(); });
  // The charts are built anew at each click and so show the current combat. exec() holds this
  // handler until they are closed, and the window refreshes after that.
  click(charts_, [this] {
    LandCombatChartView charts(model_, OptionOn(session_, TOptionalRule::TwoD10LandCRT), this);
    charts.exec();
  });

  auto* units = new QHBoxLayout;
  auto* attacking = new QVBoxLayout;
  attacking->addWidget(new QLabel(QStringLiteral("Attacking Units"), this));
  attacking->addWidget(attackers_);
  attacking->addWidget(axis_);
  auto* defending = new QVBoxLayout;
  defending->addWidget(new QLabel(QStringLiteral("Defending Units"), this));
  defending->addWidget(defenders_);
  defending->addWidget(allied_);
  units->addLayout(attacking);
  units->addLayout(defending);
  auto* buttons = new QGridLayout;
  int at = 0;
  for (QPushButton* b : {chosen_, blitz_, assault_, resolve_, convert_, noConvert_, noEffect_,
                         disrupt_, shatter_, destroy_, done_, charts_}) {
    // Four buttons to a row: the last one, with at = 11, lands in row 2, column 3.
    buttons->addWidget(b, at / 4, at % 4);
    ++at;
  }
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(steps_);
  layout->addWidget(prompt_);
  layout->addWidget(combats_);
  layout->addWidget(type_);
  layout->addLayout(units);
  layout->addWidget(result_);
  layout->addLayout(buttons);
  // Must come last, as it writes to the widgets made above. It also shows the window if the model
  // says it is visible.
  Refresh();
}

LandCombatFormView::~LandCombatFormView() {
  // The phase can hold the model longer than the view lives, and the callback would then call a
  // deleted view.
  model_.Changed = nullptr;
}

void LandCombatFormView::closeEvent(QCloseEvent* event) {
  // The window is the phase's face: its buttons are the only road to the
  // records, so it stays while the phase holds its model.
  if (!model_.Closed()) {
    event->ignore();
    return;
  }
  // QDialog::closeEvent is not called, because it calls reject(), which here calls close() again.
  event->accept();
}

void LandCombatFormView::keyPressEvent(QKeyEvent* event) {
  // Up and down move the selected defender in the retreat order.
  if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) {
    // The key ends here. It reaches the window because the two unit lists take no focus.
    model_.FormKeyDown(event->key() == Qt::Key_Up);
    Refresh();
    return;
  }
  QDialog::keyPressEvent(event);
}

void LandCombatFormView::showEvent(QShowEvent* event) {
  // Where the current screen layout keeps the window, else by the
  // form-placement rule.
  if (const std::optional<TFormRect> place = LandCombatFormPlace(session_, width(), height())) {
    move(place->Left, place->Top);
  } else {
    ui::CentreOnPrimaryMonitor(*this);
  }
  // Records the place at once rather than waiting for a move event, which may come later or not at
  // all if the position is unchanged.
  KeepPlace();
  QDialog::showEvent(event);
}

void LandCombatFormView::moveEvent(QMoveEvent* event) {
  QDialog::moveEvent(event);
  KeepPlace();
}

void LandCombatFormView::KeepPlace() {
  // The frame's corner is taken because move() also places a window by its frame, so the stored
  // Left and Top can be given back to it as they are.
  const QRect frame = frameGeometry();
  model_.WindowPlace = TFormRect{frame.x(), frame.y(), frame.width(), frame.height()};
}

void LandCombatFormView::reject() {
  // Escape arrives here. Going through close() puts it to the same test as the close box, so it
  // cannot dismiss the window while the model is open.
  close();
}

QPushButton* LandCombatFormView::Button(const char* name, const char* caption) {
  auto* button = new QPushButton(QString::fromUtf8(caption), this);
  button->setObjectName(QString::fromUtf8(name));
  // Enter must not press a combat button just because it has the focus.
  button->setAutoDefault(false);
  return button;
}

void LandCombatFormView::Refresh() {
  // The callback goes first, so no later change reaches a view waiting for deletion. deleteLater
  // is needed because Refresh may be running inside a click handler of this very window; the
  // object lives until control is back in the event loop.
  if (model_.Closed()) {
    model_.Changed = nullptr;
    hide();
    deleteLater();
    return;
  }
  // A hidden window is not updated; the next Refresh that finds it visible brings it up to date.
  if (!model_.Visible) {
    hide();
    return;
  }
  // show() runs showEvent, which sets the starting place, so a place given by a layout has to be
  // applied after it to win.
  if (!isVisible()) show();
  if (model_.PlaceGiven) {
    // An applied screen layout's place.
    const TFormRect place = *model_.PlaceGiven;
    // The place is used once. If it stayed set, each later Refresh would pull the window back from
    // where the player had moved it.
    model_.PlaceGiven.reset();
    move(place.Left, place.Top);
    KeepPlace();
  }
  const std::vector<LandCombatDialogModel::Row> rows = model_.Rows();
  if (combats_->rowCount() != static_cast<int>(rows.size())) {
    combats_->setRowCount(static_cast<int>(rows.size()));
  }
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SetGridText(combats_, static_cast<int>(i), 0, Text(rows[i].Hex));
    SetGridText(combats_, static_cast<int>(i), 1, Text(rows[i].Odds));
  }
  // A negative index means no combat is selected, and the table's current row is then left as it
  // is.
  if (model_.SelectedCombatIndex >= 0 && combats_->currentRow() != model_.SelectedCombatIndex) {
    combats_->selectRow(model_.SelectedCombatIndex);
  }
  ShowSteps();
  SetLabel(prompt_, model_.Prompt);
  SetLabel(axis_, model_.LAxis);
  SetLabel(allied_, model_.LAllied);
  axis_->setVisible(model_.SideLabelsShown);
  allied_->setVisible(model_.SideLabelsShown);
  SetLabel(type_, model_.CombatType);
  FillViewer(attackers_, model_, model_.AttackingUnits, model_.SelectedUnit);
  FillViewer(defenders_, model_, model_.DefendingUnits, model_.SelectedUnit);
  QString lines;
  // Without a game the text stays empty, which clears the box.
  if (const TKROVGame* game = session_.Game()) {
    for (const std::string& line : game->LandCombat.ResultMessage) lines += Text(line) + "\n";
  }
  // Setting the text again would throw the reader back to the top, so an unchanged report is left
  // alone.
  if (result_->toPlainText() != lines) result_->setPlainText(lines);
  chosen_->setVisible(model_.CombatChosenShown);
  blitz_->setVisible(model_.BlitzShown);
  assault_->setVisible(model_.AssaultShown);
  resolve_->setVisible(model_.ResolveShown);
  // Both answers to the conversion question share one flag and appear together.
  convert_->setVisible(model_.ConvertShown);
  noConvert_->setVisible(model_.ConvertShown);
  // The four result buttons have separate flags for shown and enabled, so a result can be visible
  // but greyed out.
  noEffect_->setVisible(model_.NoEffectShown);
  noEffect_->setEnabled(model_.NoEffectEnabled);
  disrupt_->setVisible(model_.DisruptShown);
  disrupt_->setEnabled(model_.DisruptEnabled);
  shatter_->setVisible(model_.ShatterShown);
  shatter_->setEnabled(model_.ShatterEnabled);
  destroy_->setVisible(model_.DestroyShown);
  destroy_->setEnabled(model_.DestroyEnabled);
  done_->setVisible(model_.OKDoneShown);
  // The caption is set at each Refresh, so it follows the option in the session and not the text
  // given at construction.
  charts_->setText(OptionOn(session_, TOptionalRule::TwoD10LandCRT)
                       ? QStringLiteral("2-D-10 Charts")
                       : QStringLiteral("1-D-10 Charts"));
  charts_->setEnabled(model_.ChartsEnabled);
}

void LandCombatFormView::ShowSteps() {
  const std::vector<std::string> texts = model_.StepTexts();
  const TMajorPowerColours colours = model_.StepColours();
  const QString dialog = ColourName(colours.Panel);
  const QString text = ColourName(colours.Font);
  const QString box =
      QStringLiteral("QGroupBox { background-color: %1; color: %2; }").arg(dialog, text);
  // A new style sheet makes Qt restyle the box and its labels, so it is set just when the colours
  // have changed.
  if (steps_->styleSheet() != box) steps_->setStyleSheet(box);
  // The loop runs over the labels, so StepTexts must give at least one text for each of them.
  for (std::size_t i = 0; i < stepLabels_.size(); ++i) {
    QLabel* label = stepLabels_[i];
    SetLabel(label, texts[i]);
    // The current step inverted and bold; the others plain.
    const bool marked = static_cast<std::int32_t>(i) == model_.StepIndex;
    const QString style =
        marked ? QStringLiteral("QLabel { background-color: %1; color: %2; font-weight: bold; }")
                     .arg(text, dialog)
               : QStringLiteral("QLabel { background-color: %1; color: %2; font-weight: normal; }")
                     .arg(dialog, text);
    if (label->styleSheet() != style) label->setStyleSheet(style);
  }
}

// Brings up the window for the current land combat phase and returns it, or null when there is no
// such phase, no model or a closed one. Shown is the view from an earlier call or null; it is read
// here, so it must not point to a view that has already deleted itself.
QDialog* ShowLandCombatDialog(Session& session, QWidget* parent, QDialog* Shown) {
  const TPhaseLandCombatResolution* phase = LandCombatPhase(session);
  if (phase == nullptr || !phase->DialogShared() || phase->Dialog()->Closed()) return nullptr;
  auto* view = dynamic_cast<LandCombatFormView*>(Shown);
  // A view is used again just for the same model. A new phase brings a new model and so gets a new
  // window; a null Shown passes the cast as null and ends up here too.
  if (view == nullptr || view->Model() != phase->Dialog()) {
    view = new LandCombatFormView(session, phase->DialogShared(), parent);
  }
  // A view used again may be out of date or hidden; for a new one this repeats the constructor's
  // Refresh.
  view->Refresh();
  view->raise();
  return view;
}

// Both pages are built whichever rule is in play, and TwoD10 just picks the one that opens first.
// The model is read while the grids are filled and is not kept.
LandCombatChartView::LandCombatChartView(const LandCombatDialogModel& model, bool TwoD10,
                                         QWidget* parent)
    : QDialog(parent) {
  setWindowTitle(QStringLiteral("Land Combat Charts"));
  setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
  pages_ = new QTabWidget(this);
  pages_->setObjectName(QStringLiteral("ChartPages"));
  auto* normal = new QWidget(pages_);
  auto* normalLayout = new QVBoxLayout(normal);
  normalLayout->addWidget(new QLabel(QStringLiteral("1D10 Blitzkrieg Table:"), normal));
  QTableWidget* blitz = ChartGrid(model, TLandCombatChartPage::Blitz, normal);
  blitz->setObjectName(QStringLiteral("BlitzGrid"));
  normalLayout->addWidget(blitz);
  normalLayout->addWidget(new QLabel(QStringLiteral("1D10 Assault Table:"), normal));
  QTableWidget* assault = ChartGrid(model, TLandCombatChartPage::Assault, normal);
  assault->setObjectName(QStringLiteral("AssaultGrid"));
  normalLayout->addWidget(assault);
  auto* twoD10 = new QWidget(pages_);
  auto* twoD10Layout = new QVBoxLayout(twoD10);
  twoD10Layout->addWidget(new QLabel(QStringLiteral("2D10 Results:"), twoD10));
  QTableWidget* grid = ChartGrid(model, TLandCombatChartPage::TwoD10, twoD10);
  grid->setObjectName(QStringLiteral("TwoD10Grid"));
  twoD10Layout->addWidget(grid);
  pages_->addTab(normal, QStringLiteral("Normal"));
  pages_->addTab(twoD10, QStringLiteral("TwoD10"));
  // Page 0 is the 1D10 pair and page 1 the 2D10 table, in the order the tabs were added.
  pages_->setCurrentIndex(TwoD10 ? 1 : 0);
  auto* close = new QPushButton(QStringLiteral("&Close"), this);
  close->setObjectName(QStringLiteral("CloseButton1"));
  // accept ends the exec() call of the window that opened the charts.
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(pages_);
  layout->addWidget(close);
}

}  // namespace veltrana
