/*
 * Builds the weather report, the action choice and the table of action limits, all of them filled
 * from models that supply finished texts, grids and flags. The constructors create the widgets,
 * connect them through Click and end with Refresh, which calls ShowModel for the first time; a
 * widget used in ShowModel must therefore exist before that call. Rules such as which action is
 * allowed or when OK is enabled stay in the models. The two report dialogs also react to key
 * presses, while the action choice can't be closed until its model closes.
 */
#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>
#include <tuple>

#include "phases/action_choice.h"
#include "phases/action_form.h"
#include "phases/action_limits_form.h"
#include "phases/forms/turn_start_views.h"
#include "game/weather_form.h"
#include "ui/form_placement.h"
#include "ui/forms/primary_monitor.h"

namespace veltrana {

// The three grids get no size here; FillGrid fixes their size to their contents on each refresh.
WeatherFormView::WeatherFormView(std::shared_ptr<TWeatherForm> model, QWidget* parent)
    : TurnStartDialogView(model, parent), form_(std::move(model)) {
  setObjectName(QStringLiteral("WeatherForm"));
  setWindowTitle(QString::fromUtf8(TWeatherForm::kCaption));
  roll_ = NamedLabel("RollLab", this);
  zones_ = NamedLabel("ZonesLab", this);
  modifier_ = NamedLabel("ModifierLab", this);
  advance_ = NamedLabel("ImpulseAdvanceLab", this);
  weatherGrid_ = new QTableWidget(this);
  weatherGrid_->setObjectName(QStringLiteral("WeatherGrid"));
  advanceGrid_ = new QTableWidget(this);
  advanceGrid_->setObjectName(QStringLiteral("AdvanceGrid"));
  modifierGrid_ = new QTableWidget(this);
  modifierGrid_->setObjectName(QStringLiteral("ModifierGrid"));
  auto* ok = NamedButton("OKBut", "OK", this);
  auto* help = NamedButton("WeatherHelpBut", "&Help", this);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(help);
  auto* figures = new QFormLayout;
  figures->addRow(QStringLiteral("Modifier for the next roll:"), modifier_);
  figures->addRow(QStringLiteral("Impulse advance:"), advance_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(roll_);
  layout->addWidget(zones_);
  layout->addLayout(figures);
  layout->addWidget(new QLabel(QStringLiteral("Chances of the next roll:"), this));
  for (QWidget* w : std::initializer_list<QWidget*>{weatherGrid_, advanceGrid_, modifierGrid_}) {
    layout->addWidget(w);
  }
  layout->addLayout(buttons);
  connect(ok, &QPushButton::clicked, this, [this] { Click([this] { form_->OKClick(); }); });
  connect(help, &QPushButton::clicked, this,
          [this] { Click([this] { form_->WeatherHelpButClick(); }); });
  Refresh();
}

void WeatherFormView::ShowModel() {
  const TWeatherForm& m = *form_;
  roll_->setText(QString::fromStdString(m.RollText));
  // ZoneWeather is indexed by the position in ZoneNames, so it must be at least as long. Names
  // North and South with Fine and Rain give two lines, "North: Fine" and "South: Rain"; trimmed
  // removes the line break after the last.
  QString zones;
  for (std::size_t z = 0; z < m.ZoneNames.size(); ++z) {
    zones += QString::fromStdString(m.ZoneNames[z] + ": " + m.ZoneWeather[z] + "\n");
  }
  zones_->setText(zones.trimmed());
  modifier_->setText(QString::fromStdString(m.ModifierText));
  advance_->setText(QString::fromStdString(m.ImpulseAdvanceText));
  FillGrid(*weatherGrid_, m.WeatherGrid);
  FillGrid(*advanceGrid_, m.AdvanceGrid);
  FillGrid(*modifierGrid_, m.ModifierGrid);
}

// Closing the window is the same as pressing OK, so the model sees one way of ending the report.
void WeatherFormView::CloseBox() {
  form_->OKClick();
}

// Any key closes the report.
void WeatherFormView::keyPressEvent(QKeyEvent* /*event*/) {
  // This goes through closeEvent and CloseBox to OKClick, so the model is closed too and the view
  // is not just hidden. Keys that a focused child handles itself, such as Space on a button, don't
  // arrive here.
  close();
}

ActionFormView::ActionFormView(std::shared_ptr<TActionForm> model, QWidget* parent)
    : TurnStartDialogView(model, parent), form_(std::move(model)) {
  setObjectName(QStringLiteral("ActionForm"));
  // Runs parallel to TActionForm::kActions: name i belongs to action i. A change in the order or
  // number of actions has to be made here and in the size of actions_ as well.
  static constexpr const char* kButtons[] = {"RNaval", "RAir", "RLand", "RCombined", "RPass"};
  auto* actions = new QHBoxLayout;
  for (std::size_t i = 0; i < TActionForm::kActions.size(); ++i) {
    actions_[i] = new QRadioButton(this);
    actions_[i]->setObjectName(QString::fromUtf8(kButtons[i]));
    actions_[i]->setText(QString::fromUtf8(ActionName(TActionForm::kActions[i])));
    // Qt refuses to uncheck the checked button of an exclusive group. ShowModel has to be able to
    // show no action at all, so the buttons are independent and the model's ActionIndex keeps the
    // choice single.
    actions_[i]->setAutoExclusive(false);
    actions->addWidget(actions_[i]);
    // The clicked signal comes from the user and not from setChecked. Clicking a button that is
    // already checked unchecks it on screen but still sends ButtonCheck; the next refresh sets the
    // mark from ActionIndex again.
    connect(actions_[i], &QRadioButton::clicked, this,
            [this, i] { Click([this, i] { form_->ButtonCheck(TActionForm::kActions[i]); }); });
  }
  offensive_ = new QCheckBox(this);
  offensive_->setObjectName(QStringLiteral("CBOffensive"));
  restore_ = new QCheckBox(QStringLiteral("Use Offensive Chit to Restore All HQ's"), this);
  restore_->setObjectName(QStringLiteral("CBRestore"));
  setDefault_ = new QCheckBox(QStringLiteral("Set as Default Action"), this);
  setDefault_->setObjectName(QStringLiteral("CBDefault"));
  limits_ = new QTableWidget(this);
  limits_->setObjectName(QStringLiteral("LimitsGrid"));
  allButOne_ = NamedLabel("AllButOneLab", this);
  allPass_ = NamedLabel("AllPassLab", this);
  endOfTurn_ = NamedLabel("EndOfTurnLab", this);
  ok_ = NamedButton("OKBut", "OK", this);
  auto* weather = NamedButton("WeatherBut", "Weather Report", this);
  auto* initiative = NamedButton("InitiativeBut", "Initiative", this);
  auto* help = NamedButton("ActionHelpBut", "&Help", this);
  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : {ok_, weather, initiative, help}) buttons->addWidget(b);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(actions);
  for (QWidget* w : std::initializer_list<QWidget*>{offensive_, restore_, setDefault_, limits_,
                                                    allButOne_, allPass_, endOfTurn_}) {
    layout->addWidget(w);
  }
  layout->addLayout(buttons);
  connect(offensive_, &QCheckBox::clicked, this,
          [this](bool on) { Click([this, on] { form_->CBOffensiveClick(on); }); });
  connect(restore_, &QCheckBox::clicked, this,
          [this](bool on) { Click([this, on] { form_->CBRestoreClick(on); }); });
  connect(setDefault_, &QCheckBox::clicked, this,
          [this](bool on) { Click([this, on] { form_->SetAsDefaultClick(on); }); });
  // The row names are a header and not a table column, so Qt's column 0 is column 1 of the model's
  // grid. The row clicked does not matter.
  connect(limits_, &QTableWidget::cellClicked, this, [this](int, int column) {
    Click([this, column] { form_->LimitsGridMouseDown(column + 1); });
  });
  connect(ok_, &QPushButton::clicked, this, [this] { Click([this] { form_->OKClick(); }); });
  connect(weather, &QPushButton::clicked, this,
          [this] { Click([this] { form_->WeatherButClick(); }); });
  connect(initiative, &QPushButton::clicked, this,
          [this] { Click([this] { form_->InitiativeButClick(); }); });
  connect(help, &QPushButton::clicked, this,
          [this] { Click([this] { form_->ActionHelpButClick(); }); });
  Refresh();
}

// Runs on each show, so a dialog hidden and shown again returns to the centre.
void ActionFormView::showEvent(QShowEvent* event) {
  ui::CentreOnPrimaryMonitor(*this);
  TurnStartDialogView::showEvent(event);
}

// Copies the whole state on each refresh instead of tracking what changed, so the widgets hold
// nothing that the model does not know.
void ActionFormView::ShowModel() {
  const TActionForm& m = *form_;
  setWindowTitle(QString::fromStdString(m.Caption));
  for (std::size_t i = 0; i < TActionForm::kActions.size(); ++i) {
    const QSignalBlocker quiet(actions_[i]);
    actions_[i]->setEnabled(m.ActionEnabled[i]);
    // At most one button matches. An ActionIndex that equals none of the actions leaves all five
    // unchecked.
    actions_[i]->setChecked(m.ActionIndex == static_cast<std::uint8_t>(TActionForm::kActions[i]));
  }
  offensive_->setText(QString::fromStdString(m.OffensiveCaption));
  // One row per box: widget, visible, checked, enabled. The two chit boxes appear and disappear
  // together, while the default box is always there and always enabled.
  for (auto [box, visible, checked, enabled] :
       {std::tuple{offensive_, m.ChitBoxesVisible, m.OffensiveChecked, m.OffensiveEnabled},
        std::tuple{restore_, m.ChitBoxesVisible, m.RestoreChecked, m.RestoreEnabled},
        std::tuple{setDefault_, true, m.SetAsDefaultChecked, true}}) {
    // Keeps the box silent until the end of this pass through the loop, while its state is set.
    const QSignalBlocker quiet(box);
    box->setVisible(visible);
    box->setChecked(checked);
    box->setEnabled(enabled);
  }
  FillGrid(*limits_, m.LimitsGrid);
  if (m.ActionIndex < TActionForm::kActions.size()) limits_->selectColumn(m.ActionIndex);
  allButOne_->setText(QString::fromStdString(m.AllButOneText));
  // The text is set even when the label is hidden, so showing it later can't bring up an old one.
  allButOne_->setVisible(m.AllButOneVisible);
  allPass_->setText(QString::fromStdString(m.AllPassText));
  allPass_->setVisible(m.AllPassVisible);
  endOfTurn_->setText(QString::fromStdString(m.EndOfTurnText));
  ok_->setEnabled(m.OKEnabled);
}

ActionLimitsFormView::ActionLimitsFormView(std::shared_ptr<TActionLimitsForm> model,
                                           QWidget* parent)
    : TurnStartDialogView(model, parent), form_(std::move(model)) {
  setObjectName(QStringLiteral("ActionLimitsForm"));
  setWindowTitle(QString::fromUtf8(TActionLimitsForm::kCaption));
  grid_ = new QTableWidget(this);
  grid_->setObjectName(QStringLiteral("LimitsGrid"));
  footnotes_ = NamedLabel("FootnoteLab", this);
  // Within this constructor the name close means the button and hides QWidget::close.
  auto* close = NamedButton("CloseBut", "Close", this);
  auto* help = NamedButton("ActionLimitsHelpBut", "&Help", this);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(close);
  buttons->addWidget(help);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(grid_);
  layout->addWidget(footnotes_);
  layout->addLayout(buttons);
  connect(close, &QPushButton::clicked, this,
          [this] { Click([this] { form_->CloseButClick(); }); });
  connect(help, &QPushButton::clicked, this,
          [this] { Click([this] { form_->ActionLimitsHelpButClick(); }); });
  Refresh();
}

// FillGrid has already sized the columns to their contents and fixed the table's size. The fixed
// widths then replace those, so FitGrid must run a second time, or the table would keep the size
// worked out from the old widths.
void ActionLimitsFormView::ShowModel() {
  FillGrid(*grid_, form_->Grid);
  for (int c = 0; c < grid_->columnCount(); ++c) {
    grid_->setColumnWidth(c, TActionLimitsForm::kColumnWidth);
  }
  // Replaces the minimum that FillGrid derived from the corner caption.
  grid_->verticalHeader()->setMinimumWidth(TActionLimitsForm::kFirstColumnWidth);
  FitGrid(*grid_);
  QString notes;
  for (const std::string& note : form_->Footnotes) notes += QString::fromStdString(note) + "\n";
  // One note per line, without the line break after the last. With no notes the label is hidden,
  // so it takes no room in the layout.
  footnotes_->setText(notes.trimmed());
  footnotes_->setVisible(!form_->Footnotes.empty());
}

// Shares the path of the Close button, so the model closes first and the view follows.
void ActionLimitsFormView::CloseBox() {
  form_->CloseButClick();
}

void ActionLimitsFormView::keyPressEvent(QKeyEvent* /*event*/) {
  // The key press goes straight to the model and not through close as in the weather report; if
  // the model closes, its change notice takes the view away. QDialog's own key handling is not
  // called, so Escape comes this way too.
  Click([this] { form_->FormKeyDown(); });
}

}  // namespace veltrana
