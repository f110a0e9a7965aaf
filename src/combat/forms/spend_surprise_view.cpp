/*
 * Lets the winner of surprise points buy effects and take purchases back, with the results shown
 * beside them. The buttons are made from the spend types in a loop, and each sends its type to the
 * model through Click. ShowModel then asks the model again for the points left, the purchases, the
 * expected losses and which buttons may be used. The list of purchases works both ways, since the
 * player selects in it and ShowModel refills it, so its signals are blocked during the refill.
 */
#include "combat/forms/spend_surprise_view.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "combat/spend_surprise_form.h"
#include "game/session.h"

namespace veltrana {

namespace {

QString Text(const std::string& S) { return QString::fromStdString(S); }

}  // namespace

SpendSurpriseView::SpendSurpriseView(std::shared_ptr<TSpendSurpriseForm> model, QWidget* parent)
    : TurnStartDialogView(model, parent),
      form_(std::move(model)),
      points_(NamedLabel("LPointsRemaining", this)),
      spent_(new QListWidget(this)),
      original_(NamedLabel("LOriginalResult", this)),
      current_(NamedLabel("LCurrentResult", this)),
      axisLosses_(NamedLabel("LAxisLosses", this)),
      alliedLosses_(NamedLabel("LAlliedLosses", this)),
      undo_(NamedButton("BUndo", "Undo Last", this)),
      undoAll_(NamedButton("BUndoAll", "Undo All", this)),
      airChart_(NamedButton("BAirToAirCRT", "Air-to-air CRT", this)) {
  setObjectName(QStringLiteral("SpendSurpriseForm"));
  setWindowTitle(QStringLiteral("Spend Surprise Points"));
  spent_->setObjectName(QStringLiteral("SpentList"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(points_);
  auto* ways = new QLabel(QStringLiteral("Ways to spend points (cost):"), this);
  layout->addWidget(ways);
  // Counts through the enum by value, so the spend types must run from 0 to
  // kSurpriseSpendTypeCount - 1 without gaps. The same number names the button, Spend0 being the
  // first, and is its place in buttons_, where ShowModel finds it again.
  for (int t = 0; t < kSurpriseSpendTypeCount; ++t) {
    const auto type = static_cast<TSurpriseSpendType>(t);
    auto* button = new QPushButton(QString::fromUtf8(TSpendSurpriseForm::ButtonCaption(type)), this);
    button->setObjectName(QStringLiteral("Spend%1").arg(t));
    connect(button, &QPushButton::clicked, this,
            [this, type] { Click([this, type] { form_->SpendClick(type); }); });
    buttons_[static_cast<std::size_t>(t)] = button;
    layout->addWidget(button);
  }
  layout->addWidget(new QLabel(QStringLiteral("Points Spent:"), this));
  layout->addWidget(spent_);
  auto* results = new QGridLayout;
  // Each entry becomes one grid row, caption in column 0 and value in column 1; Current Result,
  // for one, lands in row 1.
  const std::array<std::pair<const char*, QLabel*>, 4> panels{{
      {"Original Result:", original_},
      {"Current Result:", current_},
      {"Expected Axis Losses:", axisLosses_},
      {"Expected Allied Losses:", alliedLosses_},
  }};
  int row = 0;
  for (const auto& [caption, label] : panels) {
    results->addWidget(new QLabel(QString::fromUtf8(caption), this), row, 0);
    results->addWidget(label, row, 1);
    ++row;
  }
  layout->addLayout(results);
  auto* ok = NamedButton("OK", "OK", this);
  for (QPushButton* b : {undo_, undoAll_, airChart_, ok}) layout->addWidget(b);
  airChart_->setEnabled(false);
  // Unlike a clicked signal, currentRowChanged is also emitted when code changes the list, and
  // gives -1 when no row is current.
  connect(spent_, &QListWidget::currentRowChanged, this,
          [this](int r) { Click([this, r] { form_->SelectSpent(r); }); });
  connect(undo_, &QPushButton::clicked, this, [this] { Click([this] { form_->UndoLastClick(); }); });
  connect(undoAll_, &QPushButton::clicked, this, [this] { Click([this] { form_->UndoAllClick(); }); });
  connect(ok, &QPushButton::clicked, this, [this] { Click([this] { form_->OKClick(); }); });
  Refresh();
}

void SpendSurpriseView::ShowModel() {
  points_->setText(QStringLiteral("Points Remaining: %1").arg(form_->SurpPoints()));
  // Each type is asked about separately on every showing, so the buttons follow the points and
  // purchases as they stand now.
  for (int t = 0; t < kSurpriseSpendTypeCount; ++t) {
    buttons_[static_cast<std::size_t>(t)]->setEnabled(
        form_->ButtonEnabled(static_cast<TSurpriseSpendType>(t)));
  }
  // Clearing and refilling the list moves the current row, which would call SelectSpent with rows
  // the player never chose and start another Click from within this one. The signals stay blocked
  // until the model's own selection is back in place.
  spent_->blockSignals(true);
  spent_->clear();
  for (const std::string& line : form_->SpentTexts()) spent_->addItem(Text(line));
  // The selection must be set after the lines are added, as clear has removed it; Qt takes -1 as
  // no current row.
  spent_->setCurrentRow(form_->SelectedSpent());
  spent_->blockSignals(false);
  original_->setText(Text(form_->OriginalResult));
  current_->setText(Text(form_->CurrentResult));
  axisLosses_->setText(Text(form_->ExpectedAxisLosses));
  alliedLosses_->setText(Text(form_->ExpectedAlliedLosses));
  const QString red = QStringLiteral("color: red");
  // Marks the losses of the side that the current result falls on. The empty style sheet matters
  // as much as the red one: it removes the colour when the target changes, and with neither side
  // as target both labels stay plain.
  axisLosses_->setStyleSheet(form_->CurrentResultTarget == TSides::sdAxis ? red : QString());
  alliedLosses_->setStyleSheet(form_->CurrentResultTarget == TSides::sdAllied ? red : QString());
  // Both undo buttons depend on the same condition.
  undo_->setEnabled(form_->UndoEnabled());
  undoAll_->setEnabled(form_->UndoEnabled());
  airChart_->setVisible(form_->AirToAirChartVisible());
}

void SpendSurpriseView::CloseBox() { form_->OKClick(); }

// The view keeps its own shared_ptr in form_, so a reference is enough here: the model is not read
// through it after exec.
int ShowSpendSurpriseDialog(Session& session, QWidget* owner, QPointer<QDialog>& Shown) {
  const std::shared_ptr<TSpendSurpriseForm>& model = session.view.spendSurpriseForm;
  if (!model || model->Closed()) return -1;
  auto* view = new SpendSurpriseView(model, owner);
  Shown = view;
  view->exec();
  return 1;
}

}  // namespace veltrana
