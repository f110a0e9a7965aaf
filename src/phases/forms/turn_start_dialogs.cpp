/*
 * Keeps dialog views in step with their models, draws tables sized to their contents, and opens
 * the right view for a dialog number. A model reports a change through Changed, which leads to
 * Refresh and then the subclass's ShowModel; user input travels the other way through Click. The
 * refreshing_ flag separates the two directions, so widget signals caused by a refresh are not
 * taken for input. A view leaves the screen when its model is closed, so closing the window first
 * asks the model. ShowTurnStartDialog finds the model in a phase or in the session and reuses the
 * shown view if it fits.
 */
#include <QAbstractButton>
#include <QCloseEvent>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyleOptionHeader>
#include <QStylePainter>
#include <QTableWidget>
#include <algorithm>

#include "game/krov_game.h"
#include "game/session.h"
#include "phases/action_choice.h"
#include "phases/action_form.h"
#include "phases/action_limits_form.h"
#include "phases/forms/naval_interception_view.h"
#include "phases/forms/overstacked_correction_view.h"
#include "phases/forms/turn_start_views.h"
#include "phases/initiative_form.h"
#include "phases/initiative_phase.h"
#include "phases/move_first_form.h"
#include "phases/naval_interception_form.h"
#include "phases/overstacked_correction_form.h"
#include "game/weather_form.h"
#include "game/weather_phase.h"

namespace veltrana {

// Changed has room for one listener, so the view constructed last on a model gets its notices.
// ShowModel can't run yet, as the subclass part does not exist; subclasses call Refresh at the end
// of their own constructors.
TurnStartDialogView::TurnStartDialogView(std::shared_ptr<TDialogModel> model, QWidget* parent)
    : QDialog(parent), model_(std::move(model)) {
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
  model_->Changed = [this] { Refresh(); };
}

// The notice captures this and the model can outlive the view, so it must be unhooked here.
TurnStartDialogView::~TurnStartDialogView() {
  model_->Changed = nullptr;
}

// The flag stops a second refresh from starting inside ShowModel. For a closed model the view
// hides at once but is deleted later from the event loop, because the call often comes from a
// signal of one of its own child widgets, which must survive until its handler returns.
void TurnStartDialogView::Refresh() {
  if (refreshing_) return;
  if (model_->Closed()) {
    model_->Changed = nullptr;
    hide();
    deleteLater();
    return;
  }
  refreshing_ = true;
  ShowModel();
  refreshing_ = false;
}

void TurnStartDialogView::Click(const std::function<void()>& work) {
  // The model stays alive for the click, whatever the rules do meanwhile.
  const std::shared_ptr<TDialogModel> keep = model_;
  // Signals that ShowModel sets off while filling widgets end here and don't reach the model.
  if (!refreshing_) work();
}

// The model decides whether the window may go. CloseBox gets a chance to close it; if the model is
// still open afterwards, the event is ignored and the window stays. An already closed model skips
// CloseBox, so its closing action does not run twice.
void TurnStartDialogView::closeEvent(QCloseEvent* event) {
  if (!model_->Closed()) {
    Click([this] { CloseBox(); });
    if (!model_->Closed()) {
      event->ignore();
      return;
    }
  }
  event->accept();
}

// QDialog's own reject would hide the window without asking the model; close sends Escape through
// closeEvent.
void TurnStartDialogView::reject() {
  close();
}

QLabel* NamedLabel(const char* name, QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setObjectName(QString::fromUtf8(name));
  label->setWordWrap(true);
  return label;
}

// With autoDefault off, Enter in the dialog does not press whichever button happens to come first.
QPushButton* NamedButton(const char* name, const char* caption, QWidget* parent) {
  auto* button = new QPushButton(QString::fromUtf8(caption), parent);
  button->setObjectName(QString::fromUtf8(name));
  button->setAutoDefault(false);
  return button;
}

namespace {

// The table property holding the heading of the row names.
constexpr const char* kCornerCaption = "cornerCaption";

// Qt leaves a table's corner cell blank; a grid shows the heading of its row
// names there ("Weather Zone", "Impulse Advance"), drawn as a header section.
class CornerCaption final : public QObject {
 public:
  using QObject::QObject;

  // Returning true for the paint event keeps the button from drawing over the caption; other
  // events pass through. The caption is read from the table at paint time, so a new text needs a
  // repaint but no new filter.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Paint) return false;
    auto* corner = static_cast<QWidget*>(watched);
    const QWidget* table = corner->parentWidget();
    if (table == nullptr) return false;
    QStyleOptionHeader option;
    option.initFrom(corner);
    // The corner is no button here: its caption reads like the other headings.
    option.state |= QStyle::State_Enabled | QStyle::State_Raised;
    // The active colours are used even when the window is in the background.
    option.palette.setCurrentColorGroup(QPalette::Active);
    option.rect = corner->rect();
    option.position = QStyleOptionHeader::OnlyOneSection;
    option.text = table->property(kCornerCaption).toString();
    option.textAlignment = Qt::AlignCenter;
    QStylePainter painter(corner);
    painter.drawControl(QStyle::CE_Header, option);
    return true;
  }
};

// Safe to call on each fill: the filter is a child of the corner button, so a later call finds it
// and installs no second one, and it is freed with the button.
void ShowCornerCaption(QTableWidget& table, const QString& caption) {
  table.setProperty(kCornerCaption, caption);
  auto* corner = table.findChild<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly);
  if (corner != nullptr && corner->findChild<CornerCaption*>() == nullptr) {
    corner->installEventFilter(new CornerCaption(corner));
  }
  // The row names' column is wide enough for the caption above it.
  QHeaderView& rowNames = *table.verticalHeader();
  const int margin = table.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &rowNames);
  // For a caption 80 pixels wide and a margin of 4, the column is at least 80 + 16 = 96 wide. An
  // empty caption lifts the minimum again.
  rowNames.setMinimumWidth(
      caption.isEmpty() ? 0 : rowNames.fontMetrics().horizontalAdvance(caption) + 4 * margin);
  if (corner != nullptr) corner->update();
}

}  // namespace

QString CornerCaptionOf(const QTableWidget& table) {
  return table.property(kCornerCaption).toString();
}

// The first row fixes the number of columns: 4 rows of 6 cells give a table of 3 by 5. Shorter
// rows leave cells without an item, and extra cells are not shown. Each row after the first needs
// at least its name, since row[0] is read unchecked.
void FillGrid(QTableWidget& table, const std::vector<std::vector<std::string>>& rows) {
  const int rowCount = rows.empty() ? 0 : static_cast<int>(rows.size()) - 1;
  const int columnCount = rows.empty() ? 0 : static_cast<int>(rows[0].size()) - 1;
  table.setRowCount(rowCount);
  table.setColumnCount(columnCount);
  for (int c = 0; c < columnCount; ++c) {
    table.setHorizontalHeaderItem(
        c, new QTableWidgetItem(QString::fromStdString(rows[0][static_cast<std::size_t>(c + 1)])));
  }
  for (int r = 0; r < rowCount; ++r) {
    const auto& row = rows[static_cast<std::size_t>(r + 1)];
    table.setVerticalHeaderItem(r, new QTableWidgetItem(QString::fromStdString(row[0])));
    for (int c = 0; c < columnCount && static_cast<std::size_t>(c + 1) < row.size(); ++c) {
      auto* item =
          new QTableWidgetItem(QString::fromStdString(row[static_cast<std::size_t>(c + 1)]));
      // Leaving out the editable and selectable flags makes the cells display-only.
      item->setFlags(Qt::ItemIsEnabled);
      table.setItem(r, c, item);
    }
  }
  table.setCornerButtonEnabled(false);
  // Must come before FitGrid, which counts the minimum width set here for the row names.
  ShowCornerCaption(table, rows.empty() || rows[0].empty()
                               ? QString()
                               : QString::fromStdString(rows[0][0]));
  table.resizeColumnsToContents();
  table.resizeRowsToContents();
  FitGrid(table);
}

// Adds up current sizes, so it has to run again after a row or column changes. With row names 90
// wide, a frame of 1 and three columns of 60, the width is 90 + 2 + 180 = 272. The row names count
// with the larger of hint and minimum, as the corner caption may be wider than the names.
void FitGrid(QTableWidget& table) {
  table.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  table.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  const QHeaderView& rowNames = *table.verticalHeader();
  int width = std::max(rowNames.sizeHint().width(), rowNames.minimumWidth()) +
              2 * table.frameWidth();
  for (int c = 0; c < table.columnCount(); ++c) width += table.columnWidth(c);
  int height = table.horizontalHeader()->sizeHint().height() + 2 * table.frameWidth();
  for (int r = 0; r < table.rowCount(); ++r) height += table.rowHeight(r);
  table.setFixedSize(width, height);
}

namespace {

// Reuse needs both the same view class and the same model object; a new model gets a new view even
// if the old one is still showing. The new view frees itself on closing, so callers must not
// delete it on that account.
template <class View, class Model>
QDialog* ShowView(const std::shared_ptr<Model>& model, QWidget* parent, QDialog* shown) {
  if (!model || model->Closed()) return nullptr;
  if (auto* view = dynamic_cast<View*>(shown); view != nullptr && view->Model() == model.get()) {
    view->Refresh();
    view->raise();
    return view;
  }
  auto* view = new View(model, parent);
  view->show();
  return view;
}

}  // namespace

// Dialogs in pairs share a phase object that holds both models. The casts rely on PhaseObject
// returning the type that belongs to the phase asked for.
QDialog* ShowTurnStartDialog(Session& session, int Number, QWidget* parent, QDialog* Shown) {
  TKROVGame* game = session.Game();
  if (game == nullptr) return nullptr;
  switch (Number) {
    case TInitiativeForm::kDialogNumber:
    case TMoveFirstForm::kDialogNumber: {
      const TPhaseInitiative* phase = InitiativePhase(session);
      if (phase == nullptr) return nullptr;
      if (Number == TInitiativeForm::kDialogNumber) {
        return ShowView<InitiativeFormView>(phase->Form, parent, Shown);
      }
      return ShowView<MoveFirstFormView>(phase->MoveFirst, parent, Shown);
    }
    case TWeatherForm::kDialogNumber: {
      const auto* phase = static_cast<const TPhaseWeather*>(game->PhaseObject(TPhase::pWeather));
      return phase == nullptr ? nullptr : ShowView<WeatherFormView>(phase->Report, parent, Shown);
    }
    case TActionForm::kDialogNumber:
    case TActionLimitsForm::kDialogNumber: {
      const auto* phase =
          static_cast<const TPhaseChooseAction*>(game->PhaseObject(TPhase::pChooseAction));
      if (phase == nullptr) return nullptr;
      if (Number == TActionForm::kDialogNumber) {
        return ShowView<ActionFormView>(phase->Form, parent, Shown);
      }
      return ShowView<ActionLimitsFormView>(phase->Limits, parent, Shown);
    }
    case TOverstackedCorrectionForm::kDialogNumber:
      return ShowView<OverstackedCorrectionView>(session.view.overstackedCorrection, parent, Shown);
    case TNavalInterceptionForm::kDialogNumber:
      return ShowView<NavalInterceptionView>(session.view.navalInterception, parent, Shown);
    default:
      return nullptr;
  }
}

}  // namespace veltrana
