/*
 * Draws the naval combat results model as a grid of result lines, a list of target ships and the
 * loss buttons. Clicks are wrapped in Click and passed to the model, and ShowModel copies the
 * model's state back into the widgets. ShowNavalCombatResultsDialog ties the window to the model
 * held by the session, either reusing the open view or building a new one. The window is shown
 * without blocking, so its caller gets the view back at once and not an answer.
 */
#include "combat/forms/naval_combat_results_view.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <array>

#include "combat/naval_combat_results.h"
#include "game/session.h"
#include "units/naval_unit.h"
#include "units/unit.h"

namespace veltrana {

namespace {

QString ResultsText(const std::string& S) { return QString::fromStdString(S); }

}  // namespace

// The base class is initialised first and gets its own copy of the pointer; only then is model
// moved into form_. After that the parameter is empty, so the constructor body must use form_.
NavalCombatResultsView::NavalCombatResultsView(std::shared_ptr<NavalCombatResultsModel> model,
                                               QWidget* parent)
    : TurnStartDialogView(model, parent),
      form_(std::move(model)),
      grid_(new QTableWidget(this)),
      ships_(new QListWidget(this)),
      risks_(NamedLabel("LDamageRisks", this)),
      subphase_(NamedLabel("LSubphase", this)),
      note_(NamedLabel("LNote", this)),
      destroy_(NamedButton("BDestroy_Naval", "Destroy", this)),
      damage_(NamedButton("BDamage", "Damage", this)),
      abort_(NamedButton("BAbort", "Abort", this)),
      ok_(NamedButton("OKBut", "OK - Done", this)) {
  setObjectName(QStringLiteral("NavalCombatResultsForm"));
  setWindowTitle(QString::fromUtf8(NavalCombatResultsModel::kCaption));
  setMinimumWidth(1024);
  grid_->setObjectName(QStringLiteral("ResultsGrid"));
  ships_->setObjectName(QStringLiteral("StackViewer"));
  // The columns must stay in the same order and number as the cells array in ShowModel. Column 3,
  // for example, is "Def" here and l.Def there.
  static constexpr std::array<std::pair<const char*, int>, 7> kColumns{{
      {"Possible", 65}, {"Choice", 55}, {"Target", 245}, {"Def", 30},
      {"Die", 30}, {"Effect", 100}, {"Cumulative", 100},
  }};
  grid_->setColumnCount(static_cast<int>(kColumns.size()));
  for (int c = 0; c < static_cast<int>(kColumns.size()); ++c) {
    const auto& [caption, width] = kColumns[static_cast<std::size_t>(c)];
    grid_->setHorizontalHeaderItem(c, new QTableWidgetItem(QString::fromUtf8(caption)));
    grid_->setColumnWidth(c, width);
  }
  grid_->verticalHeader()->setDefaultSectionSize(20);
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  note_->setText(QStringLiteral(
      "Note: Only convoys take losses when submarines attack during submarine combat."));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(subphase_);
  layout->addWidget(grid_);
  auto* middle = new QHBoxLayout;
  middle->addWidget(ships_);
  auto* buttons = new QVBoxLayout;
  for (QPushButton* b : {destroy_, damage_, abort_}) buttons->addWidget(b);
  middle->addLayout(buttons);
  layout->addLayout(middle);
  auto* risks = new QHBoxLayout;
  risks->addWidget(new QLabel(QStringLiteral("Damage Risks:"), this));
  risks->addWidget(risks_);
  layout->addLayout(risks);
  layout->addWidget(note_);
  layout->addWidget(ok_);
  // This signal also fires when code changes the current row, not just on a click, which is why
  // ShowModel blocks it while refilling the list.
  connect(ships_, &QListWidget::currentRowChanged, this,
          [this](int r) { Click([this, r] { form_->Select(r); }); });
  connect(destroy_, &QPushButton::clicked, this, [this] { Click([this] { form_->DestroyClick(); }); });
  connect(damage_, &QPushButton::clicked, this, [this] { Click([this] { form_->DamageClick(); }); });
  connect(abort_, &QPushButton::clicked, this, [this] { Click([this] { form_->AbortClick(); }); });
  connect(ok_, &QPushButton::clicked, this, [this] { Click([this] { form_->OKClick(); }); });
  Refresh();
}

void NavalCombatResultsView::ShowModel() {
  // Without a caption from the model the window title falls back to the fixed one, while the
  // subphase label below is simply left empty.
  setWindowTitle(ResultsText(form_->FormCaption.empty() ? NavalCombatResultsModel::kCaption
                                                 : form_->FormCaption));
  subphase_->setText(ResultsText(form_->FormCaption));
  const auto& lines = form_->Lines();
  // Setting the row count first drops surplus rows from an earlier, longer result. The table owns
  // its items, and setItem deletes the one it replaces.
  grid_->setRowCount(static_cast<int>(lines.size()));
  for (int r = 0; r < static_cast<int>(lines.size()); ++r) {
    const TNavalResultLine& l = lines[static_cast<std::size_t>(r)];
    const std::array<const std::string*, 7> cells{&l.Possible, &l.Choice, &l.Target, &l.Def,
                                                  &l.Die,      &l.Effect, &l.Cumulative};
    for (int c = 0; c < 7; ++c) {
      grid_->setItem(r, c, new QTableWidgetItem(ResultsText(*cells[static_cast<std::size_t>(c)])));
    }
  }
  // Clearing the list and setting its row would otherwise emit currentRowChanged and call the
  // model's Select in the middle of a refresh. The signals must be unblocked again below, or the
  // player's own selections would no longer reach the model.
  ships_->blockSignals(true);
  ships_->clear();
  for (const TUnit* u : form_->Targets()) {
    const auto* ship = dynamic_cast<const TNavalUnit*>(u);
    // A target that is not a naval unit has no damage state, so its line shows just the view name.
    const char* state =
        ship != nullptr ? NavalDamageText(ship->NavalCombatResult(), form_->PortAttack()) : "";
    ships_->addItem(ResultsText(u->ViewName() + "  " + state));
  }
  ships_->setCurrentRow(form_->SelectedIndex());
  ships_->setEnabled(!form_->ReadOnly);
  ships_->blockSignals(false);
  risks_->setText(ResultsText(form_->DamageRisks));
  note_->setVisible(form_->NoteVisible);
  destroy_->setVisible(form_->ButtonsVisible);
  damage_->setVisible(form_->ButtonsVisible);
  abort_->setVisible(form_->ButtonsVisible);
  // Visibility is one flag for the three buttons, but enabling is asked for each kind of loss, so
  // a button can be visible and still disabled.
  destroy_->setEnabled(form_->ButtonEnabled(TNavalResultKind::nrDestroy));
  damage_->setEnabled(form_->ButtonEnabled(TNavalResultKind::nrDamage));
  abort_->setEnabled(form_->ButtonEnabled(TNavalResultKind::nrAbort));
  ok_->setEnabled(form_->OKEnabled);
}

// Closing counts as pressing OK - Done, so the model gets the same call either way. While CanClose
// refuses, nothing happens.
void NavalCombatResultsView::CloseBox() {
  if (form_->CanClose()) form_->OKClick();
}

QDialog* ShowNavalCombatResultsDialog(Session& session, QWidget* owner, QDialog* Shown) {
  const std::shared_ptr<NavalCombatResultsModel>& model = session.view.navalCombatResults;
  // Null tells the caller that there is no window to show, either because no model exists or
  // because it has been closed.
  if (!model || model->Closed()) return nullptr;
  auto* view = dynamic_cast<NavalCombatResultsView*>(Shown);
  // The open view is kept only if it is of this class and drawn from this very model. A null
  // Shown, another dialog or a view of an earlier combat leads to a new view.
  if (view == nullptr || view->Model() != model.get()) view = new NavalCombatResultsView(model, owner);
  // A reused view may still show older values, so it is refreshed before it is raised.
  view->Refresh();
  view->show();
  view->raise();
  return view;
}

}  // namespace veltrana
