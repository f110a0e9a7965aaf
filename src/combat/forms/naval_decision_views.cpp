/*
 * Shows three questions of naval combat as Qt dialogs, each drawn from a model that the session
 * holds. A Show function takes its model from session.view, gives up with -1 when there is none or
 * it has already closed, and otherwise blocks in exec until the dialog ends. The constructors
 * build the widgets once and tie the buttons to the model; ShowModel then only copies model fields
 * into those widgets. The views keep no answer of their own, so the result is read back from the
 * model after exec.
 */
#include "combat/forms/naval_decision_views.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "combat/commit_subs_form.h"
#include "combat/naval_replacements_form.h"
#include "combat/us_naval_combat_form.h"
#include "game/session.h"
#include "units/unit.h"

namespace veltrana {

namespace {

// Reads the models' text as UTF-8, which is what fromStdString expects.
QString DecisionText(const std::string& S) { return QString::fromStdString(S); }

// Runs a View on the model and blocks until it ends. The result is -1 when nothing was shown, 1
// when the model has closed by then and 2 when the dialog ended with the model still open.
template <class View, class Model>
int ExecOn(const std::shared_ptr<Model>& model, QWidget* owner, QPointer<QDialog>& Shown) {
  if (!model || model->Closed()) return -1;
  auto* view = new View(model, owner);
  // Set before exec, which returns only after the dialog has ended; set later, it would give the
  // caller no way to reach the open dialog. As a QPointer it turns null by itself when the view is
  // destroyed.
  Shown = view;
  view->exec();
  return model->Closed() ? 1 : 2;
}

}  // namespace

// --- Dialog 26 ----------------------------------------------------------------------------

CommitSubsView::CommitSubsView(std::shared_ptr<TCommitSubsForm> model, QWidget* parent)
    : TurnStartDialogView(model, parent),
      form_(std::move(model)),
      units_(NamedLabel("LUnits", this)),
      question_(NamedLabel("LQuestion", this)),
      weather_(NamedLabel("LWeather", this)),
      viewer_(new QListWidget(this)) {
  setObjectName(QStringLiteral("CommitSubsForm"));
  viewer_->setObjectName(QStringLiteral("StackViewerCSubs"));
  auto* yes = NamedButton("Yes", "&Yes", this);
  auto* no = NamedButton("No", "&No", this);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(weather_);
  layout->addWidget(units_);
  layout->addWidget(viewer_);
  layout->addWidget(question_);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(yes);
  buttons->addWidget(no);
  layout->addLayout(buttons);
  // The handlers change no widget themselves: the call on the model is wrapped in a lambda and
  // handed to the base class's Click.
  connect(yes, &QPushButton::clicked, this, [this] { Click([this] { form_->YesClick(); }); });
  connect(no, &QPushButton::clicked, this, [this] { Click([this] { form_->NoClick(); }); });
  Refresh();
}

void CommitSubsView::ShowModel() {
  const TCommitSubsForm& f = *form_;
  setWindowTitle(DecisionText(f.Caption));
  units_->setText(DecisionText(f.LUnits));
  question_->setText(DecisionText(f.LQuestion));
  weather_->setText(DecisionText("Weather: " + f.LWeather));
  // The list is rebuilt from nothing on each showing, or the units would be added a second time.
  viewer_->clear();
  for (const TUnit* u : f.Units) viewer_->addItem(DecisionText(u->ViewName()));
}

void CommitSubsView::CloseBox() { form_->CloseBox(); }

// Tests the model although ExecOn does so too, because ExecOn's result is dropped here and its -1
// would be lost. The local shared_ptr keeps the model alive through exec, so ModResult can still
// be read if the session lets go of it meanwhile.
int ShowCommitSubsDialog(Session& session, QWidget* owner, QPointer<QDialog>& Shown) {
  const std::shared_ptr<TCommitSubsForm> model = session.view.commitSubsForm;
  if (!model || model->Closed()) return -1;
  ExecOn<CommitSubsView>(model, owner, Shown);
  return model->ModResult;
}

// --- Dialog 30 ----------------------------------------------------------------------------

USNavalCombatView::USNavalCombatView(std::shared_ptr<TUSNavalCombatForm> model, QWidget* parent)
    : TurnStartDialogView(model, parent), form_(std::move(model)), viewer_(new QListWidget(this)) {
  setObjectName(QStringLiteral("USNavalCombatForm"));
  setWindowTitle(QStringLiteral("Choose Naval Combat Units (United States)"));
  viewer_->setObjectName(QStringLiteral("StackViewerUSNC"));
  auto* ok = NamedButton("OK", "OK", this);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QString::fromLatin1(TUSNavalCombatForm::kSelect), this));
  layout->addWidget(viewer_);
  layout->addWidget(ok);
  connect(viewer_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    // The row is taken now and captured by value: ShowModel clears the list and deletes its items,
    // so the item pointer must not be kept for later. A click on the third unit sends 2.
    const int row = viewer_->row(item);
    Click([this, row] { form_->StackViewerUSNCClick(row); });
  });
  connect(ok, &QPushButton::clicked, this, [this] { Click([this] { form_->OKClick(); }); });
  Refresh();
}

// Rebuilds the rows in the order of Units, so that a row number is also the index of its unit in
// the model, which the click handler relies on.
void USNavalCombatView::ShowModel() {
  const TUSNavalCombatForm& f = *form_;
  viewer_->clear();
  for (std::size_t i = 0; i < f.Units.size(); ++i) {
    // Giving the list as parent already appends the item; no addItem is needed.
    auto* item = new QListWidgetItem(DecisionText(f.Units[i]->ViewName()), viewer_);
    // Sel runs parallel to Units and needs an entry for each of them. The tick follows the model
    // alone.
    item->setCheckState(f.Sel[i] ? Qt::Checked : Qt::Unchecked);
  }
}

// The title bar closes as OK does.
void USNavalCombatView::CloseBox() { form_->OKClick(); }

int ShowUSNavalCombatDialog(Session& session, QWidget* owner, QPointer<QDialog>& Shown) {
  return ExecOn<USNavalCombatView>(session.view.usNavalCombatForm, owner, Shown);
}

// --- Dialog 4 -----------------------------------------------------------------------------

ReplacementsView::ReplacementsView(std::shared_ptr<TReplacementsForm> model, QWidget* parent)
    : TurnStartDialogView(model, parent),
      form_(std::move(model)),
      current_(NamedLabel("CurrentUnitData", this)),
      currentLoc_(NamedLabel("CurrentUnitLoc", this)),
      replacement_(NamedLabel("ReplacementUnitData", this)),
      replacementLoc_(NamedLabel("ReplacementUnitLoc", this)) {
  setObjectName(QStringLiteral("ReplacementsForm"));
  setWindowTitle(QStringLiteral("Replacement Unit Decision"));
  auto* yes = NamedButton("YesBut", "&Yes", this);
  auto* no = NamedButton("NoBut", "&No", this);
  auto* layout = new QVBoxLayout(this);
  auto* pair = new QHBoxLayout;
  auto* left = new QVBoxLayout;
  left->addWidget(new QLabel(QStringLiteral("Current Unit"), this));
  left->addWidget(current_);
  left->addWidget(currentLoc_);
  auto* right = new QVBoxLayout;
  right->addWidget(new QLabel(QStringLiteral("Replacement Unit"), this));
  right->addWidget(replacement_);
  right->addWidget(replacementLoc_);
  pair->addLayout(left);
  pair->addLayout(right);
  layout->addLayout(pair);
  // The question is a fixed text of the model's class, so it is set once here and not in
  // ShowModel.
  layout->addWidget(new QLabel(QString::fromLatin1(TReplacementsForm::kQuestion), this));
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(yes);
  buttons->addWidget(no);
  layout->addLayout(buttons);
  connect(yes, &QPushButton::clicked, this, [this] { Click([this] { form_->YesButClick(); }); });
  connect(no, &QPushButton::clicked, this, [this] { Click([this] { form_->NoButClick(); }); });
  Refresh();
}

void ReplacementsView::ShowModel() {
  const TReplacementsForm& f = *form_;
  // Either unit may be null, and its label is then emptied so that no name from an earlier showing
  // stays behind.
  current_->setText(f.ReplacedUnit != nullptr ? DecisionText(f.ReplacedUnit->ViewName()) : QString());
  replacement_->setText(f.ReplacementUnit != nullptr ? DecisionText(f.ReplacementUnit->ViewName())
                                                     : QString());
  currentLoc_->setText(DecisionText(f.CurrentUnitLoc));
  replacementLoc_->setText(DecisionText(f.ReplacementUnitLoc));
}

// Returns the model's ModResult and not ExecOn's 1 or 2, hence the separate test for -1 and the
// local copy that keeps the model alive.
int ShowReplacementsDialog(Session& session, QWidget* owner, QPointer<QDialog>& Shown) {
  const std::shared_ptr<TReplacementsForm> model = session.view.replacementsForm;
  if (!model || model->Closed()) return -1;
  ExecOn<ReplacementsView>(model, owner, Shown);
  return model->ModResult;
}

}  // namespace veltrana
