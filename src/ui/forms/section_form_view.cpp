/*
 * Runs a modal dialog in which moving units are given a sea section, a sentry mode and an
 * extended-range choice, with the model making the decisions. Handlers pass the user's choice to
 * the model and call ShowModel, which writes the model's state back to the controls. That writing
 * makes some widgets emit their change signals, so showing_ is up meanwhile and the handlers
 * return at once. The unit lists are filled apart from ShowModel: both at construction, the moving
 * one again after a load. OK, Cancel and the window's close event each ask the model first, and
 * the dialog stays open if it declines.
 */
#include "ui/forms/section_form_view.h"

#include <QAbstractItemView>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "game/session.h"
#include "mapview/forms/qt_map_painter.h"
#include "qt/window_helpers.h"
#include "panels/forms/unit_data_view.h"
#include "ui/section_form.h"
#include "units/unit.h"

namespace veltrana {

namespace {

// Push buttons in a dialog are auto-default unless told otherwise, and Enter would then press
// whichever has the focus. Turning that off here leaves Enter to the OK button, which the
// constructor makes the default.
QPushButton* SectionButton(const char* name, const char* caption, QWidget* parent) {
  auto* button = new QPushButton(QString::fromUtf8(caption), parent);
  button->setObjectName(QString::fromUtf8(name));
  button->setAutoDefault(false);
  return button;
}

QLabel* SectionLabel(const char* name, const std::string& text, QWidget* parent) {
  auto* label = new QLabel(QString::fromStdString(text), parent);
  label->setObjectName(QString::fromUtf8(name));
  return label;
}

// The lists draw each unit's counter beside its name, at the 60-pixel size
// of the window's stack viewers.
constexpr int kSectionCounterSide = 60;

// A null entry still gets a row, with empty text and no icon, so that row numbers stay equal to
// stack indexes: with a null at index 1, the unit at index 2 is still in row 2. The handlers pass
// row numbers to the model and rely on this.
void FillSectionUnitList(QListWidget& list, Session& session, const TUnitStack& Units) {
  list.clear();
  for (std::int32_t i = 0; i < Units.Count(); ++i) {
    const TUnit* U = Units.GetItem(i);
    auto* item = new QListWidgetItem(
        QString::fromStdString(U != nullptr ? U->DisplayName() : std::string()), &list);
    if (U != nullptr) item->setIcon(UnitCounterIcon(session, *U, kSectionCounterSide, 5));
  }
}

QListWidget* UnitList(const char* name, Session& session, const TUnitStack& Units,
                      QWidget* parent) {
  auto* list = new QListWidget(parent);
  list->setObjectName(QString::fromUtf8(name));
  // Without mouse tracking itemEntered comes only while a mouse button is held, and the data
  // panels would not follow a plain hover.
  list->setMouseTracking(true);
  list->setIconSize(QSize(kSectionCounterSide, kSectionCounterSide));
  FillSectionUnitList(*list, session, Units);
  return list;
}

}  // namespace

SectionFormView::SectionFormView(TSectionForm& model, QWidget* parent)
    : QDialog(parent), model_(model) {
  setObjectName(QStringLiteral("SectionForm"));
  setWindowTitle(QString::fromStdString(model_.Caption));
  // No border icons: the window closes by its buttons.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowStaysOnTopHint);

  auto* prompt = SectionLabel("PromptLab", TSectionForm::kPrompt, this);
  prompt->setWordWrap(true);
  moving_ = UnitList("StackViewerMovSta", model_.session(), model_.MStack, this);
  moving_->setSelectionMode(QAbstractItemView::SingleSelection);
  sea_ = UnitList("StackViewerSect", model_.session(), model_.SectStack, this);
  sea_->setSelectionMode(QAbstractItemView::MultiSelection);
  dataM_ = new UnitDataView(model_.UnitDataM, this);
  dataM_->setObjectName(QStringLiteral("UnitDataM"));
  dataS_ = new UnitDataView(model_.UnitDataS, this);
  dataS_->setObjectName(QStringLiteral("UnitDataS"));
  for (UnitDataView* data : {dataM_, dataS_}) data->setMinimumSize(TUnitData::kWidth, TUnitData::kHeight);

  auto* sectionBox = new QGroupBox(this);
  auto* sectionLayout = new QVBoxLayout(sectionBox);
  sectionGroup_ = new QButtonGroup(this);
  // The number s serves as button id, as index into sections_ and as the value compared with the
  // model's Section, so all three must keep the same numbering. kSections may not exceed 5, the
  // size of sections_.
  for (int s = 0; s < TSectionForm::kSections; ++s) {
    auto* button = new QRadioButton(QStringLiteral("Section %1").arg(s), sectionBox);
    button->setObjectName(QStringLiteral("R%1").arg(s));
    sections_[static_cast<std::size_t>(s)] = button;
    sectionGroup_->addButton(button, s);
    sectionLayout->addWidget(button);
  }
  auto* sentryBox = new QGroupBox(QString::fromUtf8(TSectionForm::kSentryCaption), this);
  sentryBox->setObjectName(QStringLiteral("RSentryMode"));
  auto* sentryLayout = new QVBoxLayout(sentryBox);
  auto* sentryGroup = new QButtonGroup(this);
  // The index m is both the button's id and the sentry mode sent to the model, so kSentryModes
  // needs an entry for each of the four buttons, in the order of the mode values.
  for (std::size_t m = 0; m < sentry_.size(); ++m) {
    auto* button = new QRadioButton(QString::fromUtf8(TSectionForm::kSentryModes[m]), sentryBox);
    sentry_[m] = button;
    sentryGroup->addButton(button, static_cast<int>(m));
    sentryLayout->addWidget(button);
  }
  extended_ = new QCheckBox(QString::fromUtf8(TSectionForm::kExtendedCaption), this);
  extended_->setObjectName(QStringLiteral("CExtended"));

  ok_ = SectionButton("OK", "OK", this);
  ok_->setDefault(true);
  cancel_ = SectionButton("CancelBut", "Cancel", this);
  load_ = SectionButton("LoadBut", TSectionForm::kLoadCaption, this);
  // The help texts are not written yet: the button shows nothing.
  auto* help = SectionButton("SectionHelpBut", "&Help", this);

  auto* lists = new QGridLayout;
  lists->addWidget(SectionLabel("MovingStackLab", TSectionForm::kMovingStackCaption, this), 0, 0);
  lists->addWidget(SectionLabel("UnitsInHexLab", TSectionForm::kUnitsInHexCaption, this), 0, 1);
  lists->addWidget(moving_, 1, 0);
  lists->addWidget(sea_, 1, 1);
  lists->addWidget(dataM_, 2, 0);
  lists->addWidget(dataS_, 2, 1);
  auto* weather = new QHBoxLayout;
  weather->addWidget(SectionLabel("WeatherLab", TSectionForm::kWeatherCaption, this));
  weather->addWidget(SectionLabel("LWeather", model_.WeatherName, this));
  weather->addStretch();
  auto* choices = new QHBoxLayout;
  choices->addWidget(sectionBox);
  auto* right = new QVBoxLayout;
  right->addWidget(sentryBox);
  right->addWidget(extended_);
  right->addStretch();
  choices->addLayout(right);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(load_);
  buttons->addStretch();
  buttons->addWidget(ok_);
  buttons->addWidget(cancel_);
  buttons->addWidget(help);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(prompt);
  layout->addLayout(lists);
  layout->addLayout(weather);
  layout->addLayout(choices);
  layout->addLayout(buttons);

  // The theme's colours: always on the choices, on the prompt and the list
  // captions unless this computer plays the United States.
  const QString themed = QStringLiteral("background-color: %1; color: %2")
                             .arg(qt::CssColour(model_.PanelColor), qt::CssColour(model_.FontColor));
  sectionBox->setStyleSheet(themed);
  sentryBox->setStyleSheet(themed);
  extended_->setStyleSheet(themed);
  if (model_.LabelsInPowerColours) {
    // These labels are not kept as members, so they are found again by object name. A label
    // renamed at its creation but not here would silently keep its default colours.
    for (const char* name : {"PromptLab", "MovingStackLab", "UnitsInHexLab"}) {
      if (auto* label = findChild<QLabel*>(QString::fromUtf8(name))) label->setStyleSheet(themed);
    }
  }

  connect(sectionGroup_, &QButtonGroup::idClicked, this, [this](int id) {
    if (showing_) return;
    model_.SectionClick(id);
    ShowModel();
  });
  connect(sentryGroup, &QButtonGroup::idClicked, this, [this](int id) {
    if (showing_) return;
    model_.SentryModeClick(static_cast<std::uint8_t>(id));
    ShowModel();
  });
  // toggled also fires when ShowModel sets the box, unlike idClicked, which follows clicks alone.
  // Without the showing_ test the model would take its own state for a new choice by the user.
  connect(extended_, &QCheckBox::toggled, this, [this](bool checked) {
    if (showing_) return;
    model_.ExtendedClick(checked);
    ShowModel();
  });
  // Follows the current row and not the click, so moving through the list with the keyboard
  // reaches the model too. The row is -1 when the list has no current item.
  connect(moving_, &QListWidget::currentRowChanged, this, [this](int row) {
    if (showing_) return;
    model_.MovingUnitClick(row);
    ShowModel();
  });
  // Hovering changes just the unit in the data panel, so that panel is redrawn and the rest of the
  // window is left alone.
  connect(moving_, &QListWidget::itemEntered, this, [this](QListWidgetItem* item) {
    model_.PointAtMovingUnit(moving_->row(item));
    dataM_->Refresh();
  });
  connect(sea_, &QListWidget::itemEntered, this, [this](QListWidgetItem* item) {
    model_.PointAtSeaAreaUnit(sea_->row(item));
    dataS_->Refresh();
  });
  // ShowModel does not touch the list items, so the moving list is read anew from MStack before
  // the other controls are updated.
  connect(load_, &QPushButton::clicked, this, [this] {
    model_.LoadButClick();
    FillMovingUnits();
    ShowModel();
  });
  // Both connections reach the virtual overrides below, so the buttons pass through the same
  // questions to the model as Enter and Escape do.
  connect(ok_, &QPushButton::clicked, this, &SectionFormView::accept);
  connect(cancel_, &QPushButton::clicked, this, &SectionFormView::reject);
  ShowModel();
}

// The result of exec() is dropped; a caller learns the outcome from the model.
void SectionFormView::Execute() { exec(); }

// The window closes only if OKClick returns true. After a refusal it stays open, and ShowModel
// shows whatever the model changed while it checked the choice.
void SectionFormView::accept() {
  if (model_.OKClick()) {
    QDialog::accept();
  } else {
    ShowModel();
  }
}

// Cancel and Escape: only where cancelling is allowed.
void SectionFormView::reject() {
  if (model_.CancelClick()) QDialog::reject();
}

// A model that is already closed lets the window go without being asked again. Otherwise
// CloseQuery is asked first and CancelClick only if it agrees, so a refused query cancels nothing.
// If either says no, the event is ignored and the window stays.
void SectionFormView::closeEvent(QCloseEvent* event) {
  if (model_.Closed) {
    event->accept();
    return;
  }
  if (!model_.CloseQuery() || !model_.CancelClick()) {
    event->ignore();
    return;
  }
  QDialog::closeEvent(event);
}

// Clearing and refilling can move the current row, and showing_ is not up here, so the list's
// signals are blocked instead; otherwise MovingUnitClick would be called with passing rows. The
// model's row is then set again, or none if MovingRow is negative.
void SectionFormView::FillMovingUnits() {
  const QSignalBlocker blocker(moving_);
  FillSectionUnitList(*moving_, model_.session(), model_.MStack);
  if (model_.MovingRow >= 0) moving_->setCurrentRow(model_.MovingRow);
}

void SectionFormView::ShowModel() {
  showing_ = true;
  // An exclusive group keeps one button checked: none is shown checked
  // while no section is chosen.
  sectionGroup_->setExclusive(false);
  // With the group not exclusive, each button simply takes its own state: Section 2 checks the
  // third button and clears the others, and a Section outside the range clears them all.
  for (int s = 0; s < TSectionForm::kSections; ++s) {
    QRadioButton* button = sections_[static_cast<std::size_t>(s)];
    button->setEnabled(model_.SectionEnabled[static_cast<std::size_t>(s)]);
    button->setChecked(model_.Section == s);
  }
  sectionGroup_->setExclusive(true);
  // This group stays exclusive, so the order of the calls does not matter. Going from mode 0 to 2,
  // unchecking button 0 is ignored, and checking button 2 then clears it.
  for (std::size_t m = 0; m < sentry_.size(); ++m) sentry_[m]->setChecked(model_.SentryMode == m);
  extended_->setVisible(model_.ExtendedVisible);
  extended_->setEnabled(model_.ExtendedEnabled);
  extended_->setChecked(model_.ExtendedChecked);
  ok_->setEnabled(model_.OKEnabled);
  cancel_->setVisible(model_.FCancelAllowed);
  load_->setEnabled(model_.LoadEnabled);
  dataM_->Refresh();
  dataS_->Refresh();
  // Lowered last, after the calls above that can emit change signals, so that from here on a
  // signal again means a choice by the user.
  showing_ = false;
}

}  // namespace veltrana
