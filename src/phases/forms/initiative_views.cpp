/*
 * Shows two turn-start dialogs, one with the initiative roll and its tracks, the other with a
 * yes-or-no question. Both work in the same way: the constructor creates the widgets and wires the
 * clicks to the model, ShowModel copies the model's state into the widgets, and CloseBox turns a
 * closing of the window into a call on the model. Which buttons may be pressed is decided in the
 * model, and the views only mirror its flags.
 */
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include "phases/forms/turn_start_views.h"
#include "phases/initiative_form.h"
#include "phases/move_first_form.h"

namespace veltrana {

namespace {

QString Text(const std::string& text) {
  return QString::fromStdString(text);
}

}  // namespace

// The base is built before the members, so it receives the pointer while it is still valid; only
// then is it moved into form_. In the body the parameter is empty, and the model must be reached
// through form_.
InitiativeFormView::InitiativeFormView(std::shared_ptr<TInitiativeForm> model, QWidget* parent)
    : TurnStartDialogView(model, parent), form_(std::move(model)) {
  setObjectName(QStringLiteral("InitiativeForm"));
  roll_ = NamedLabel("RollLab", this);
  impulse_ = NamedLabel("ImpulseLab", this);
  endOfTurn_ = NamedLabel("EndOfTurnLab", this);
  initiative_ = NamedLabel("InitiativeLab", this);
  bonus_ = NamedLabel("BonusLab", this);
  explanation_ = NamedLabel("ExplanationLab", this);
  tie_ = NamedLabel("TieLab", this);
  track_ = new QSlider(Qt::Vertical, this);
  track_->setObjectName(QStringLiteral("InitiativeTrack"));
  // Qt holds the slider's value inside this range, so a TrackPosition of 0 would show as 1 and one
  // of 7 as 5.
  track_->setRange(1, 5);
  // Disabled because it is a display: the user must not drag the marker.
  track_->setEnabled(false);
  trackList_ = new QListWidget(this);
  trackList_->setObjectName(QStringLiteral("TrackList"));
  for (const char* line : TInitiativeForm::kTrackLines)
    trackList_->addItem(QString::fromUtf8(line));
  impulseTrack_ = new QListWidget(this);
  impulseTrack_->setObjectName(QStringLiteral("ImpulseTrack"));
  // Sixteen rows whose number equals their text, so ImpulseTrackIndex serves directly as the row:
  // index 4 selects the line "4". A change of the first number here would shift every selection.
  for (int impulse = 0; impulse <= 15; ++impulse) impulseTrack_->addItem(QString::number(impulse));
  reroll_ = NamedButton("BReroll", "Reroll", this);
  noReroll_ = NamedButton("BNoReroll", "No Reroll", this);
  ok_ = NamedButton("OKButton", "OK", this);
  weather_ = NamedButton("WeatherBut", "Weather Report", this);
  auto* help = NamedButton("InitiativeHelpBut", "&Help", this);

  auto* tracks = new QHBoxLayout;
  tracks->addWidget(track_);
  tracks->addWidget(trackList_);
  tracks->addWidget(impulseTrack_);
  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : {reroll_, noReroll_, ok_, weather_, help}) buttons->addWidget(b);
  auto* layout = new QVBoxLayout(this);
  for (QLabel* l : {roll_, impulse_, initiative_, bonus_, tie_, explanation_, endOfTurn_}) {
    layout->addWidget(l);
  }
  layout->addLayout(tracks);
  layout->addLayout(buttons);

  // Naming the view as the context object ends the connection when the view is destroyed, so the
  // captured pointer is not used after that.
  connect(reroll_, &QPushButton::clicked, this,
          [this] { Click([this] { form_->BRerollClick(); }); });
  connect(noReroll_, &QPushButton::clicked, this,
          [this] { Click([this] { form_->BNoRerollClick(); }); });
  connect(ok_, &QPushButton::clicked, this, [this] { Click([this] { form_->OKButtonClick(); }); });
  connect(weather_, &QPushButton::clicked, this,
          [this] { Click([this] { form_->WeatherButClick(); }); });
  connect(help, &QPushButton::clicked, this,
          [this] { Click([this] { form_->InitiativeHelpButClick(); }); });
  // Has to stay last: filling the view writes to the labels, tracks and buttons, which must all
  // exist by then.
  Refresh();
}

void InitiativeFormView::ShowModel() {
  const TInitiativeForm& m = *form_;
  // An empty caption in the model falls back to the fixed one, so the window always has the title
  // the class provides.
  setWindowTitle(Text(m.Caption.empty() ? TInitiativeForm::kCaption : m.Caption));
  roll_->setText(Text(m.RollText));
  impulse_->setText(Text(m.ImpulseText));
  endOfTurn_->setText(Text(m.EndOfTurnText));
  initiative_->setText(Text(m.InitiativeText));
  bonus_->setText(Text(m.BonusText));
  explanation_->setText(Text(m.ExplanationText));
  // The text is set even while the label is hidden; the flag alone decides whether it is seen. The
  // tie label works the same way.
  explanation_->setVisible(m.ExplanationVisible);
  tie_->setText(Text(m.TieText));
  tie_->setVisible(m.TieVisible);
  track_->setValue(m.TrackPosition);
  // The lists stay enabled, so a user can select another row. Nothing reports that to the model,
  // and the next ShowModel puts the model's row back.
  trackList_->setCurrentRow(m.TrackLineIndex);
  impulseTrack_->setCurrentRow(m.ImpulseTrackIndex);
  reroll_->setEnabled(m.RerollEnabled);
  noReroll_->setEnabled(m.NoRerollEnabled);
  ok_->setEnabled(m.OKEnabled);
  weather_->setEnabled(m.WeatherButEnabled);
}

// The close box closes as OK does, once OK may be pressed.
void InitiativeFormView::CloseBox() {
  // While OK is disabled the request is dropped and the model hears nothing, so the dialog cannot
  // be left this way before the model allows it.
  if (form_->OKEnabled) form_->OKButtonClick();
}

MoveFirstFormView::MoveFirstFormView(std::shared_ptr<TMoveFirstForm> model, QWidget* parent)
    : TurnStartDialogView(model, parent), form_(std::move(model)) {
  setObjectName(QStringLiteral("MoveFirstForm"));
  setWindowTitle(QString::fromUtf8(TMoveFirstForm::kCaption));
  auto* question = NamedLabel("QuestionLab", this);
  // The question is constant and is set once here, which is why its label is a local and not a
  // member that ShowModel would fill.
  question->setText(QString::fromUtf8(TMoveFirstForm::kQuestion));
  initiative_ = NamedLabel("InitiativeLab", this);
  bonus_ = NamedLabel("BonusLab", this);
  auto* yes = NamedButton("Yes", "Yes", this);
  auto* no = NamedButton("No", "No", this);
  weather_ = NamedButton("WeatherBut", "Weather Report", this);
  auto* help = NamedButton("MoveFirstHelpBut", "&Help", this);
  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : {yes, no, weather_, help}) buttons->addWidget(b);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(question);
  layout->addWidget(initiative_);
  layout->addWidget(bonus_);
  layout->addLayout(buttons);
  connect(yes, &QPushButton::clicked, this, [this] { Click([this] { form_->YesClick(); }); });
  connect(no, &QPushButton::clicked, this, [this] { Click([this] { form_->NoClick(); }); });
  connect(weather_, &QPushButton::clicked, this,
          [this] { Click([this] { form_->WeatherClick(); }); });
  connect(help, &QPushButton::clicked, this,
          [this] { Click([this] { form_->MoveFirstHelpButClick(); }); });
  Refresh();
}

// Only what the model may change is copied; Yes and No are not touched and so remain enabled
// throughout.
void MoveFirstFormView::ShowModel() {
  initiative_->setText(Text(form_->InitiativeText));
  bonus_->setText(Text(form_->BonusText));
  weather_->setEnabled(form_->WeatherButEnabled);
}

void MoveFirstFormView::CloseBox() {
  // Closing is passed on as an event of its own, neither as Yes nor as No, and what it means is
  // left to the model.
  form_->FormClose();
}

}  // namespace veltrana
