/*
 * Builds the two modal dialogs that break a unit down into divisions and reform divisions into a
 * unit. Clicks go to the model, which holds the state and reports changes through its Changed
 * callback; ShowModel then redraws the widgets from the model. The views keep no choice of their
 * own. ShowModal runs either dialog on the model found in session.view and reduces its result to 1
 * or 2, or to -1 when there is no model.
 */
#include "economy/forms/break_down_views.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "economy/break_down_form.h"
#include "economy/reform_form.h"
#include "game/session.h"
#include "standins/help.h"
#include "units/land_unit.h"

namespace veltrana {

namespace {

// The parent owns the widget, so nobody deletes it by hand. The object name makes it reachable
// through findChild and style sheets; the two helpers below work the same way.
QLabel* NamedLabel(const char* name, const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QString::fromUtf8(name));
  return label;
}

QPushButton* NamedButton(const char* name, const QString& caption, QWidget* parent) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(QString::fromUtf8(name));
  return button;
}

QListWidget* NamedList(const char* name, QWidget* parent) {
  auto* list = new QListWidget(parent);
  list->setObjectName(QString::fromUtf8(name));
  return list;
}

// A null unit gives an empty text, so a division or unit not yet chosen shows as a blank label.
QString UnitLine(const TUnit* U) {
  return U != nullptr ? QString::fromStdString(U->ViewName()) : QString();
}

// The list shows the units in order, the current one selected.
template <class Units, class Current>
void FillList(QListWidget& List, const Units& units, const Current* current) {
  // Refilling moves the current row, and without the blocker the list would send its selection
  // signals for changes the player did not make.
  const QSignalBlocker quiet(&List);
  List.clear();
  for (std::size_t i = 0; i < units.size(); ++i) {
    List.addItem(UnitLine(units[i]));
    // The match is by pointer, not by name, so two units with the same name are told apart. If no
    // entry matches, no row is selected here.
    if (units[i] == current) List.setCurrentRow(static_cast<int>(i));
  }
}

// Gives -1 when there is no model, so a caller can tell a dialog that was not shown from a
// cancelled one.
template <class View, class Model>
int ShowModal(Session& session, std::shared_ptr<Model> model, QWidget* owner, QPointer<QDialog>& Shown) {
  if (!model) return -1;
  auto* view = new View(session, model, owner);
  view->setAttribute(Qt::WA_DeleteOnClose);
  // The caller's QPointer can reach the dialog while exec() blocks, and it turns null by itself
  // once the dialog is deleted.
  Shown = view;
  const int result = view->exec();
  // The view is deleted by the time exec() returns, so only the saved number is used. Closing by
  // the window frame or Escape gives 0, which becomes 2 like Cancel.
  return result == 1 ? 1 : 2;
}

}  // namespace

// The parameter has been moved from, so the body reads model_ only. ShowModel comes last because
// it writes to the lists and labels created here.
BreakDownFormView::BreakDownFormView(Session& session, std::shared_ptr<TBreakDownForm> model,
                                     QWidget* parent)
    : QDialog(parent), session_(session), model_(std::move(model)) {
  setObjectName(QStringLiteral("BreakDownForm"));
  setWindowTitle(QString::fromLatin1(TBreakDownForm::kCaption));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(NamedLabel("LOriginal", QStringLiteral("Original Unit:"), this));
  // The original unit is set once; ShowModel does not touch this label.
  layout->addWidget(NamedLabel("POriginal", UnitLine(&model_->BrokenDownU()), this));
  auto* units = new QHBoxLayout;
  auto* firstColumn = new QVBoxLayout;
  firstColumn->addWidget(NamedLabel("FirstDivLab", QStringLiteral("First Division"), this));
  firstUnit_ = NamedLabel("PNew1", QString(), this);
  firstColumn->addWidget(firstUnit_);
  firstColumn->addWidget(NamedLabel("FirstDivChoicesLab", QStringLiteral("First Division Choices"), this));
  first_ = NamedList("FirstDivChoicesSV", this);
  firstColumn->addWidget(first_);
  auto* secondColumn = new QVBoxLayout;
  secondColumn->addWidget(NamedLabel("SecondDivLab", QStringLiteral("Second Division"), this));
  secondUnit_ = NamedLabel("PNew2", QString(), this);
  secondColumn->addWidget(secondUnit_);
  secondColumn->addWidget(NamedLabel("SecondDivChoicesLab", QStringLiteral("Second Division Choices"), this));
  second_ = NamedList("SecondDivChoicesSV", this);
  secondColumn->addWidget(second_);
  units->addLayout(firstColumn);
  units->addLayout(secondColumn);
  layout->addLayout(units);
  auto* row = new QHBoxLayout;
  auto* ok = NamedButton("OK", QStringLiteral("OK"), this);
  auto* cancel = NamedButton("Cancel", QStringLiteral("Cancel"), this);
  auto* help = NamedButton("BreakDownHelpBut", QStringLiteral("&Help"), this);
  row->addWidget(ok);
  row->addWidget(cancel);
  row->addWidget(help);
  layout->addLayout(row);
  connect(first_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    // The row is taken before the model is called, because a change reported during the click
    // refills the list and deletes `item`. Rows match the model's vector since FillList adds the
    // units in order, and the range test covers the -1 that row() gives for an unknown item.
    const int i = first_->row(item);
    if (i >= 0 && static_cast<std::size_t>(i) < model_->SameTypeD().size())
      model_->FirstDivChoicesClick(*model_->SameTypeD()[static_cast<std::size_t>(i)]);
  });
  // Works like the first list, but its rows index InfMotD() instead of SameTypeD().
  connect(second_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    const int i = second_->row(item);
    if (i >= 0 && static_cast<std::size_t>(i) < model_->InfMotD().size())
      model_->SecondDivChoicesClick(*model_->InfMotD()[static_cast<std::size_t>(i)]);
  });
  connect(ok, &QPushButton::clicked, this, [this] {
    // The model sets ModResult first, and done() then passes that number on as the result of
    // exec().
    model_->OKClick();
    done(model_->ModResult);
  });
  connect(cancel, &QPushButton::clicked, this, [this] {
    model_->CancelClick();
    done(model_->ModResult);
  });
  connect(help, &QPushButton::clicked, this,
          [this] { ShowHelpMessage(session_, "DialogHelpTexts", TBreakDownForm::kDialogNumber); });
  // The callback captures this view, so the destructor has to remove it again.
  model_->Changed = [this] { ShowModel(); };
  ShowModel();
}

// The model is shared and can outlive the view; a Changed left in place would call into a deleted
// dialog.
BreakDownFormView::~BreakDownFormView() {
  if (model_) model_->Changed = nullptr;
}

void BreakDownFormView::ShowModel() {
  const TBreakDownForm& m = *model_;
  FillList(*first_, m.SameTypeD(), m.FirstDivision());
  FillList(*second_, m.InfMotD(), m.SecondDivision());
  firstUnit_->setText(UnitLine(m.FirstDivision()));
  secondUnit_->setText(UnitLine(m.SecondDivision()));
}

ReformFormView::ReformFormView(Session& session, std::shared_ptr<TReformForm> model,
                               QWidget* parent)
    : QDialog(parent), session_(session), model_(std::move(model)) {
  setObjectName(QStringLiteral("ReformForm"));
  setWindowTitle(QString::fromLatin1(TReformForm::kCaption));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(NamedLabel("LOriginal", QStringLiteral("Divisional Units"), this));
  layout->addWidget(NamedLabel("OriginalPic1", UnitLine(model_->FirstDiv), this));
  // The texts of the three divisions are set only here. ShowModel later shows or hides the third
  // one but does not rename any of them, so the model's divisions are expected to stay the same
  // while the dialog is open.
  pic2_ = NamedButton("OriginalPic2", UnitLine(model_->SecondDiv), this);
  pic3_ = NamedButton("OriginalPic3", UnitLine(model_->ThirdDiv), this);
  layout->addWidget(pic2_);
  selectedDivision_ = NamedLabel("SelectedDivisionLab", QString(), this);
  layout->addWidget(selectedDivision_);
  layout->addWidget(pic3_);
  possible_ = NamedLabel("PossibleLab", QString(), this);
  layout->addWidget(possible_);
  units_ = NamedList("PossibleUnits", this);
  layout->addWidget(units_);
  layout->addWidget(NamedLabel("ReformLab", QStringLiteral("Reform Into:"), this));
  reformed_ = NamedLabel("ReformedPic", QString(), this);
  layout->addWidget(reformed_);
  selectedUnit_ = NamedLabel("SelectedUnitLab", QString(), this);
  layout->addWidget(selectedUnit_);
  instruction_ = NamedLabel("InstructionLab",
                            QStringLiteral("You must reform a corps/army in the Broken Down Pool."), this);
  layout->addWidget(instruction_);
  auto* row = new QHBoxLayout;
  ok_ = NamedButton("OK", QStringLiteral("OK"), this);
  cancel_ = NamedButton("Cancel", QStringLiteral("Cancel"), this);
  auto* help = NamedButton("ReformHelpBut", QStringLiteral("&Help"), this);
  row->addWidget(ok_);
  row->addWidget(cancel_);
  row->addWidget(help);
  layout->addLayout(row);
  connect(pic2_, &QPushButton::clicked, this, [this] { model_->OriginalPic2Click(); });
  connect(pic3_, &QPushButton::clicked, this, [this] { model_->OriginalPic3Click(); });
  // As in the break-down dialog, the row is read before the model call, which may cause the list
  // to be refilled, and it is checked against the vector behind the list.
  connect(units_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    const int i = units_->row(item);
    if (i >= 0 && static_cast<std::size_t>(i) < model_->PossibleUnits.size())
      model_->PossibleUnitsClick(*model_->PossibleUnits[static_cast<std::size_t>(i)]);
  });
  connect(ok_, &QPushButton::clicked, this, [this] {
    model_->OKClick();
    done(model_->ModResult);
  });
  connect(cancel_, &QPushButton::clicked, this, [this] {
    model_->CancelClick();
    done(model_->ModResult);
  });
  connect(help, &QPushButton::clicked, this,
          [this] { ShowHelpMessage(session_, "DialogHelpTexts", TReformForm::kDialogNumber); });
  model_->Changed = [this] { ShowModel(); };
  ShowModel();
}

// Detaches the callback for the same reason as in BreakDownFormView: it holds a pointer to this
// view.
ReformFormView::~ReformFormView() {
  if (model_) model_->Changed = nullptr;
}

void ReformFormView::ShowModel() {
  const TReformForm& m = *model_;
  // The third division and the selection label share one flag, so with only two divisions both
  // disappear together.
  pic3_->setVisible(m.ThirdVisible);
  selectedDivision_->setVisible(m.ThirdVisible);
  selectedDivision_->setText(QString::fromStdString(m.SelectedDivisionLab));
  possible_->setText(QString::fromStdString(m.PossibleLab));
  selectedUnit_->setText(QString::fromStdString(m.SelectedUnitLab));
  instruction_->setVisible(m.InstructionVisible);
  ok_->setVisible(m.OKVisible);
  cancel_->setVisible(m.CancelVisible);
  FillList(*units_, m.PossibleUnits, m.ReformedUnit);
  QString shown = UnitLine(m.ReformedUnit);
  // The state is added only for a unit that is not on the map. Both marks can apply, and then the
  // name is followed by " (disorganised) (sentry)"; a null ReformedUnit leaves the label blank.
  if (m.ReformedUnit != nullptr && !m.ReformedUnit->OnMap) {
    if (m.ShownDisrupted) shown += QStringLiteral(" (disorganised)");
    if (m.ShownSentry) shown += QStringLiteral(" (sentry)");
  }
  reformed_->setText(shown);
}

// The model must already be in session.view.breakDownForm; this function does not create one.
int ShowBreakDownDialog(Session& session, QWidget* owner, QPointer<QDialog>& Shown) {
  return ShowModal<BreakDownFormView>(session, session.view.breakDownForm, owner, Shown);
}

int ShowReformDialog(Session& session, QWidget* owner, QPointer<QDialog>& Shown) {
  return ShowModal<ReformFormView>(session, session.view.reformForm, owner, Shown);
}

}  // namespace veltrana
