/*
 * Asks whether to intercept, showing the moving units beside those in the sea area. The two unit
 * lists are filled once at construction, while texts and check boxes are copied from the model by
 * ShowModel. Clicks and box changes go to the model through Click, and closing the window counts
 * as declining.
 */
#include "phases/forms/naval_interception_view.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "phases/naval_interception_form.h"
#include "units/unit.h"

namespace veltrana {

namespace {

// Clearing first lets a list be filled again without doubling its rows. Rows keep the vector's
// order, so row 2 is the third unit. The pointers are used unchecked and must not be null.
void FillInterceptionUnits(QListWidget& list, const std::vector<TUnit*>& units) {
  list.clear();
  for (const TUnit* U : units) list.addItem(QString::fromStdString(U->ViewName()));
}

}  // namespace

// The child widgets can take this view as their parent already here, because the base dialog is
// complete before the members are initialised. The body reads the model through form_, since the
// parameter has been moved from.
NavalInterceptionView::NavalInterceptionView(std::shared_ptr<TNavalInterceptionForm> model,
                                             QWidget* parent)
    : TurnStartDialogView(model, parent),
      form_(std::move(model)),
      moving_(NamedLabel("LMovingUnits", this)),
      movingUnits_(new QListWidget(this)),
      seaAreaUnits_(new QListWidget(this)),
      maxSection_(NamedLabel("LMaxSection", this)),
      weather_(NamedLabel("LWeather", this)),
      intercept_(NamedLabel("LIntercept", this)),
      commit_(new QCheckBox(QStringLiteral("Commit Subs"), this)),
      center_(new QCheckBox(QStringLiteral("Center linked map on interception sea area"), this)) {
  setWindowTitle(QString::fromStdString(form_->Caption));
  movingUnits_->setObjectName(QStringLiteral("StackViewerM"));
  seaAreaUnits_->setObjectName(QStringLiteral("StackViewerNI"));
  commit_->setObjectName(QStringLiteral("Commit"));
  center_->setObjectName(QStringLiteral("Center"));
  intercept_->setWordWrap(true);
  auto* seaAreaLabel = NamedLabel("SeaAreaUnitLab", this);
  seaAreaLabel->setText(QStringLiteral("Units in sea area"));
  auto* weatherLabel = NamedLabel("WeatherLab", this);
  weatherLabel->setText(QStringLiteral("Weather:"));
  auto* yes = NamedButton("Yes", "&Intercept", this);
  auto* no = NamedButton("No", "&Do not intercept", this);

  auto* units = new QGridLayout;
  units->addWidget(moving_, 0, 0);
  units->addWidget(seaAreaLabel, 0, 1);
  units->addWidget(movingUnits_, 1, 0);
  units->addWidget(seaAreaUnits_, 1, 1);
  auto* weather = new QHBoxLayout;
  weather->addWidget(weatherLabel);
  weather->addWidget(weather_);
  weather->addStretch();
  weather->addWidget(maxSection_);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(yes);
  buttons->addWidget(no);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(units);
  layout->addLayout(weather);
  layout->addWidget(intercept_);
  layout->addWidget(commit_);
  layout->addWidget(center_);
  layout->addLayout(buttons);

  connect(yes, &QPushButton::clicked, this, [this] { Click([this] { form_->YesClick(); }); });
  connect(no, &QPushButton::clicked, this, [this] { Click([this] { form_->NoClick(); }); });
  // Qt sends toggled for changes made in code as well. When ShowModel alters a box, the handler
  // therefore runs with the value the model already holds. Setting a box to its present state
  // sends nothing, which keeps this from going round in circles.
  connect(commit_, &QCheckBox::toggled, this,
          [this](bool on) { Click([this, on] { form_->CommitClick(on); }); });
  connect(center_, &QCheckBox::toggled, this,
          [this](bool on) { Click([this, on] { form_->CenterClick(on); }); });
  // Not repeated in ShowModel: if the model's unit vectors change while the dialog is open, the
  // lists must be filled again explicitly.
  FillInterceptionUnits(*movingUnits_, form_->MovingUnits);
  FillInterceptionUnits(*seaAreaUnits_, form_->SeaAreaUnits);
  Refresh();
}

void NavalInterceptionView::ShowModel() {
  moving_->setText(QString::fromStdString(form_->MovingUnitsText));
  maxSection_->setText(QString::fromStdString(form_->MaxSectionText));
  weather_->setText(QString::fromStdString(form_->WeatherText));
  intercept_->setText(QString::fromStdString(form_->InterceptText));
  // Hiding the box does not reset it; the line below still gives it the model's value.
  commit_->setVisible(form_->CommitVisible);
  commit_->setChecked(form_->Commit);
  center_->setChecked(form_->CenterLinked);
}

void NavalInterceptionView::CloseBox() {
  // Closing without an answer declines the interception, so the model gets a decision either way.
  form_->NoClick();
}

}  // namespace veltrana
