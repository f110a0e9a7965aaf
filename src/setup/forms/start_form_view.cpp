/*
 * Builds the new-game dialog once, in the constructor, and afterwards only copies the model's
 * state into the widgets. A choice travels one way round: a widget's signal calls a method of the
 * model, the model changes its own flags and selections, and Refresh reads them back into the
 * form. The view keeps no game choice of its own, so panels appear and buttons open up only as the
 * model's flags say. The flag refreshing_ separates the player's clicks from the signals that
 * Refresh itself sets off. Size and place also come from the model, first with a reckoned frame
 * and again once the real one is known.
 */
#include "setup/forms/start_form_view.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "game/player.h"
#include "game/session.h"
#include "qt/plain_caption.h"
#include "setup/start_form_model.h"

namespace veltrana {

namespace {

// The order is fixed by the rule table: a rule whose Page is 1 goes to the first tab, one whose
// Page is 7 to the last. Moving a name here renames a tab but moves no rules.
constexpr const char* kPageNames[7] = {"Additional Units", "Land Rules",   "Air Rules",
                                       "Naval Rules",      "Supply Rules", "Production Rules",
                                       "Other Rules"};

// The parent owns the button and deletes it. The object name is not shown; it is what findChild or
// a style sheet can use to reach the button.
QPushButton* Button(const char* text, const char* name, QWidget* parent) {
  auto* button = new QPushButton(QString::fromUtf8(text), parent);
  button->setObjectName(QString::fromLatin1(name));
  return button;
}

}  // namespace

// Keeps a reference to the model, so the model must outlive the dialog. Each section below makes
// its widgets first and connects them last, so that filling a widget sends nothing to the model.
StartFormView::StartFormView(TStartFormModel& model, QWidget* parent)
    : QDialog(parent), model_(model) {
  setObjectName(QStringLiteral("StartForm"));
  setWindowTitle(QStringLiteral("Start a New Game"));
  // Two columns that fit the smallest screen with every panel open: mode,
  // scenario and players on the left; the rules (their pages scroll) and the
  // group assignment (its grid and list scroll) on the right.
  auto* layout = new QGridLayout(this);
  auto* left = new QVBoxLayout;
  auto* right = new QVBoxLayout;
  layout->addLayout(left, 0, 0);
  layout->addLayout(right, 0, 1);
  // The stretch factors share spare width two to three: of 1000 spare pixels about 400 go left and
  // 600 right, within what the widgets' minimum sizes allow.
  layout->setColumnStretch(0, 2);
  layout->setColumnStretch(1, 3);

  // Mode of play.
  auto* modeBox = new QGroupBox(QStringLiteral("Set Mode of Play"), this);
  auto* modeLayout = new QVBoxLayout(modeBox);
  mode_ = new QListWidget(modeBox);
  mode_->setObjectName(QStringLiteral("ModeOfPlay"));
  mode_->addItems({QStringLiteral("Solitaire (playing both sides)"),
                   QStringLiteral("Hot Seat (head to head)"), QStringLiteral("Internet"),
                   QStringLiteral("Play by Email")});
  mode_->setCurrentRow(0);
  // The list is made just high enough for its rows, without a scroll bar: with rows of 18 pixels
  // and a frame of 1, four rows give 4 * 18 + 2 * 1 = 74. The items must be in before this line,
  // as both the row height and the count come from them.
  mode_->setMaximumHeight(mode_->sizeHintForRow(0) * mode_->count() + 2 * mode_->frameWidth());
  auto* modeOK = Button("Mode OK", "ModeOK", modeBox);
  modeLayout->addWidget(mode_);
  modeLayout->addWidget(modeOK);
  modeLayout->addWidget(HelpButton("Mode Help", "StartModeHelpBut", THelp::Mode, modeBox));
  left->addWidget(modeBox);
  // Connected after the first row was made current above, so that this default does not reach the
  // model as a choice of the player.
  connect(mode_, &QListWidget::currentRowChanged, this, [this](int row) {
    // Qt reports row -1 when the list has no current item; that is no mode and is dropped.
    if (refreshing_ || row < 0) return;
    // The fourth item is play by e-mail (mode 4).
    model_.ChooseMode(row == 3 ? 4 : row);
    Refresh();
  });
  connect(modeOK, &QPushButton::clicked, this, [this] {
    model_.ModeOK();
    Refresh();
  });

  // Scenario.
  auto* scenarioBox = new QGroupBox(QStringLiteral("Select Scenario"), this);
  // The box is kept under its base type QWidget, since Refresh only shows or hides the panel as a
  // whole.
  scenarioPanel_ = scenarioBox;
  auto* scenarioLayout = new QVBoxLayout(scenarioBox);
  scenarios_ = new QTabWidget(scenarioBox);
  scenarios_->setObjectName(QStringLiteral("Scenarios"));
  // Tabs follow the numeric order of TScenarioType, so a tab's index is also the enum value;
  // Refresh relies on this when it picks the current tab.
  for (int i = 0; i < kScenarioCount; ++i) {
    auto* memo = new QPlainTextEdit(scenarios_);
    memo->setReadOnly(true);
    const std::string span = TStartFormModel::ScenarioSpan(static_cast<TScenarioType>(i));
    memo->setPlainText(
        QString::fromStdString(TStartFormModel::ScenarioMemo(static_cast<TScenarioType>(i))));
    // Only the first line of the span goes on the tab. Without a line break find gives npos, and
    // substr then takes the whole text.
    scenarios_->addTab(memo, qt::PlainCaption(span.substr(0, span.find('\n'))));
  }
  scenarioLabel_ = new QLabel(scenarioBox);
  scenarioOK_ = Button("Scenario OK", "ScenarioOK", scenarioBox);
  scenarioLayout->addWidget(scenarios_);
  scenarioLayout->addWidget(scenarioLabel_);
  scenarioLayout->addWidget(scenarioOK_);
  scenarioLayout->addWidget(
      HelpButton("Scenario Help", "StartScenarioHelpBut", THelp::Scenario, scenarioBox));
  left->addWidget(scenarioBox, 3);
  // Adding the first tab above already made it current; connecting only now keeps that change from
  // the model.
  connect(scenarios_, &QTabWidget::currentChanged, this, [this](int index) {
    if (refreshing_) return;
    // ShowScenario counts from 1 while tabs count from 0: the third tab has index 2 and is passed
    // as 3. ScenarioSelected, read in Refresh, counts from 0 again.
    model_.ShowScenario(index + 1);
    Refresh();
  });
  connect(scenarioOK_, &QPushButton::clicked, this, [this] {
    model_.ScenarioOK();
    Refresh();
  });

  // Optional rules.
  auto* rulesBox = new QGroupBox(QStringLiteral("Select Optional Rules"), this);
  rulesPanel_ = rulesBox;
  auto* rulesLayout = new QVBoxLayout(rulesBox);
  rulePages_ = new QTabWidget(rulesBox);
  // The layouts are needed only while the constructor runs, to sort the rule boxes onto their
  // pages; each belongs to its page widget afterwards.
  std::array<QVBoxLayout*, 7> pages{};
  for (int p = 0; p < 7; ++p) {
    auto* scroll = new QScrollArea(rulePages_);
    scroll->setObjectName(QStringLiteral("RulesPage%1").arg(p + 1));
    // The page follows the width of the scroll area and grows with the boxes added later; without
    // this it would keep a size of its own.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* page = new QWidget(scroll);
    pages[static_cast<std::size_t>(p)] = new QVBoxLayout(page);
    scroll->setWidget(page);
    rulePages_->addTab(scroll, QString::fromLatin1(kPageNames[p]));
  }
  for (int i = 0; i < kOptionalRuleCount; ++i) {
    const auto rule = static_cast<TOptionalRule>(i);
    const TOptionalRuleInfo& info = OptionalRuleInfo(rule);
    // Page counts from 1 and the array from 0, so page 5 is pages[4]. A rule with a Page outside 1
    // to 7 would index past the array.
    const auto page = static_cast<std::size_t>(static_cast<int>(info.Page) - 1);
    // Made without a parent: addWidget below hands the box to the page that owns the layout, which
    // then deletes it.
    auto* box = new QCheckBox(qt::PlainCaption(ShownCaption(rule)));
    box->setObjectName(QStringLiteral("Rule%1").arg(i));
    pages[page]->addWidget(box);
    boxes_[static_cast<std::size_t>(i)] = box;
    // Refresh sets the boxes through setChecked, which also emits toggled; the test of refreshing_
    // keeps those changes from coming back to the model as clicks. The rule is captured by value,
    // as the loop variable is gone when the signal comes.
    connect(box, &QCheckBox::toggled, this, [this, rule](bool on) {
      if (!refreshing_) model_.ClickBox(rule, on);
    });
    // A right press shows the rule's help (a disabled box takes no press).
    box->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(box, &QCheckBox::customContextMenuRequested, this,
            [this, rule](const QPoint&) { model_.RuleBoxHelp(rule); });
  }
  // The stretch comes after the last box, so that the boxes of a short page gather at the top
  // instead of spreading over its height.
  for (QVBoxLayout* page : pages) page->addStretch();
  auto* ruleButtons = new QGridLayout;
  // Makes one button of the grid and ties it to an action followed by Refresh, since an action
  // such as a preset may change many boxes at once. The helper itself uses the constructor's
  // locals by reference, but the connected lambda copies the action and this, so it stays valid
  // after the constructor returns.
  const auto add = [&](const char* text, const char* name, int row, int column, auto action) {
    QPushButton* button = Button(text, name, rulesBox);
    ruleButtons->addWidget(button, row, column);
    connect(button, &QPushButton::clicked, this, [this, action] {
      action();
      Refresh();
    });
    return button;
  };
  add("None", "SelectNone", 0, 0, [this] { model_.SelectNone(); });
  add("All", "SelectAll", 0, 1, [this] { model_.SelectAll(); });
  add("Restore", "Restore", 0, 2, [this] { ChooseFile(false); });
  add("Save As", "SaveAs", 0, 3, [this] { ChooseFile(true); });
  add("Novice Set", "NoviceSet", 1, 0, [this] { model_.ChoosePreset(TRulePreset::Novice); });
  add("Standard Set", "StandardSet", 1, 1, [this] { model_.ChoosePreset(TRulePreset::Standard); });
  add("Advanced Set", "AdvancedSet", 1, 2, [this] { model_.ChoosePreset(TRulePreset::Advanced); });
  add("Personal Set", "PersonalSet", 1, 3, [this] { model_.PersonalSet(); });
  add("Save as Personal Set", "SaveAsPersonalSet", 2, 0, [this] { model_.SaveAsPersonalSet(); });
  // The one button of this grid that is kept, because Refresh enables and disables it.
  rulesOK_ =
      add("Optional Rules OK", "OptionalRulesOK", 2, 1, [this] { model_.OptionalRulesOK(); });
  ruleButtons->addWidget(HelpButton("Optional Rules Help", "StartOptionalRulesHelpBut",
                                    THelp::OptionalRules, rulesBox),
                         2, 2);
  rulesLayout->addWidget(rulePages_);
  rulesLayout->addLayout(ruleButtons);
  right->addWidget(rulesBox, 3);

  // Players.
  auto* playersBox = new QGroupBox(QStringLiteral("Name the Players"), this);
  playersPanel_ = playersBox;
  auto* playersLayout = new QVBoxLayout(playersBox);
  names_ = new QPlainTextEdit(playersBox);
  names_->setObjectName(QStringLiteral("PlayerNamesMemo"));
  namesOK_ = Button("Names OK", "NamesOK", playersBox);
  playersLayout->addWidget(names_);
  playersLayout->addWidget(namesOK_);
  playersLayout->addWidget(HelpButton("Names Help", "StartNamesHelpBut", THelp::Names, playersBox));
  left->addWidget(playersBox, 2);
  left->addStretch(0);
  connect(namesOK_, &QPushButton::clicked, this, [this] {
    std::vector<std::string> lines;
    const QStringList text = names_->toPlainText().split(QLatin1Char('\n'));
    // One line is one player, in order. Lines past kMaxPlayerNames are dropped, and empty lines
    // are passed on as empty names; an empty memo still gives one empty name, as split returns a
    // single empty part. The memo is read only here and Refresh does not write to it, so unsent
    // text survives a refresh.
    for (int i = 0; i < text.size() && i < kMaxPlayerNames; ++i) {
      lines.push_back(text[i].toStdString());
    }
    model_.NamesOK(lines);
    Refresh();
  });

  // Major-power groups.
  auto* powersBox = new QGroupBox(QStringLiteral("Assign Major Power Groups"), this);
  powersPanel_ = powersBox;
  auto* powersLayout = new QVBoxLayout(powersBox);
  // Starts without rows; Refresh makes them once the model has groups.
  grid_ = new QTableWidget(0, 2, powersBox);
  grid_->setObjectName(QStringLiteral("MajorPowerAssignGrid"));
  grid_->setHorizontalHeaderLabels(
      {QStringLiteral("Player"), QStringLiteral("Major Power Groups")});
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid_->horizontalHeader()->setStretchLastSection(true);
  grid_->verticalHeader()->hide();
  grid_->verticalHeader()->setDefaultSectionSize(model_.GridRowHeight());
  groups_ = new QListWidget(powersBox);
  groups_->setObjectName(QStringLiteral("MajorPowerGroupsRadioGrp"));
  powersOK_ = Button("Major Powers OK", "MajorPowersOK", powersBox);
  auto* lists = new QHBoxLayout;
  lists->addWidget(grid_, 3);
  lists->addWidget(groups_, 2);
  powersLayout->addLayout(lists, 1);
  auto* powerButtons = new QHBoxLayout;
  powerButtons->addWidget(powersOK_);
  powerButtons->addWidget(
      HelpButton("Major Powers Help", "MajorPowersHelpBut", THelp::MajorPowers, powersBox));
  auto* powersCancel = Button("Cancel", "MajorPowersCancel", powersBox);
  powerButtons->addWidget(powersCancel);
  powersLayout->addLayout(powerButtons);
  right->addWidget(powersBox, 2);
  connect(grid_, &QTableWidget::cellPressed, this, [this](int row, int) {
    if (refreshing_) return;
    // Grid rows count from 0 and the model's from 1: a press on the top row selects 1. Refresh
    // takes the 1 off again.
    model_.SelectGridRow(row + 1);
    Refresh();
  });
  // itemClicked comes from the mouse only, not from changes made by code, so refilling the list
  // chooses no group. The row is worked out before Refresh, which may clear the list and delete
  // the item.
  connect(groups_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    if (refreshing_) return;
    model_.ChooseGroup(groups_->row(item));
    Refresh();
  });
  connect(powersOK_, &QPushButton::clicked, this, [this] {
    model_.MajorPowersOK();
    Refresh();
  });

  auto* cancel = Button("Cancel", "Cancel", this);
  layout->addWidget(cancel, 1, 1, Qt::AlignRight);
  // Both Cancel buttons do the same: the model hears of it first, then the dialog closes with the
  // rejected result. No Refresh is needed, as the form goes away.
  for (QPushButton* button : {cancel, powersCancel}) {
    connect(button, &QPushButton::clicked, this, [this] {
      model_.Cancel();
      reject();
    });
  }
  // Until the window system tells its frame, a title bar is reckoned.
  PlaceOnScreen(0, style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this));
  // Has to stay last: Refresh writes to widgets of all the panels, and the pointers are set only
  // by the code above. The window is not visible yet, so this call cannot close it.
  Refresh();
}

// The model reckons the bounds from the frame's size, because resize sets the inner area without
// the frame while move places the outer corner.
void StartFormView::PlaceOnScreen(int FrameWidth, int FrameHeight) {
  const TStartFormModel::TFormBounds bounds = model_.FormBounds(FrameWidth, FrameHeight);
  resize(bounds.Width, bounds.Height);
  move(bounds.Left, bounds.Top);  // the frame's corner
}

void StartFormView::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Now the frame is known: the form and its frame fit the monitor.
  const QSize frame = frameGeometry().size() - size();
  if (frame.width() > 0 || frame.height() > 0) PlaceOnScreen(frame.width(), frame.height());
}

// Help only calls the model and changes nothing the form shows, so there is no Refresh here.
QPushButton* StartFormView::HelpButton(const char* Text, const char* Name, THelp Help,
                                       QWidget* Parent) {
  QPushButton* button = Button(Text, Name, Parent);
  connect(button, &QPushButton::clicked, this, [this, Help] { model_.HelpClick(Help); });
  return button;
}

// Serves both Restore and Save As; the button's handler calls Refresh afterwards, which shows
// restored rules in the boxes.
void StartFormView::ChooseFile(bool Save) {
  const QString folder = QString::fromStdString(OptionalRulesFolder(model_.GameSession()));
  const QString filter = QStringLiteral("Optinal Rule Settings (*.OPR)");
  const QString file = Save ? QFileDialog::getSaveFileName(
                                  this, QStringLiteral("Save Optional Rules"), folder, filter)
                            : QFileDialog::getOpenFileName(
                                  this, QStringLiteral("Load Optional Rules"), folder, filter);
  // An empty name means the player cancelled the file dialog; the model is then left alone.
  if (file.isEmpty()) return;
  std::string name = file.toStdString();
  // The test ignores case, so "mine.opr" stays as it is while "mine" becomes "mine.OPR". A name to
  // load is taken unchanged.
  if (Save && !file.endsWith(QStringLiteral(".OPR"), Qt::CaseInsensitive)) name += ".OPR";
  if (Save) {
    model_.SaveAs(name);
  } else {
    model_.Restore(name);
  }
}

// Safe to call after any change of the model. The flag is up while widgets are set, because
// setCurrentRow, setCurrentIndex and setChecked emit the same signals as a click; without it the
// handlers would call the model and Refresh again from within this one.
void StartFormView::Refresh() {
  refreshing_ = true;
  // The reverse of the mapping in the mode handler: mode 4 is shown on row 3, modes 0 to 2 on the
  // row of the same number.
  mode_->setCurrentRow(model_.GameMode() == 4 ? 3 : model_.GameMode());
  scenarioPanel_->setVisible(model_.ScenarioPanelShown);
  scenarios_->setCurrentIndex(static_cast<int>(model_.ScenarioSelected()));
  scenarioLabel_->setText(QString::fromStdString(model_.ScenarioLabel()));
  scenarioOK_->setEnabled(model_.ScenarioOKEnabled);
  rulesPanel_->setVisible(model_.RulesPanelsShown);
  for (int i = 0; i < kOptionalRuleCount; ++i) {
    const auto& box = model_.Box(static_cast<TOptionalRule>(i));
    boxes_[static_cast<std::size_t>(i)]->setChecked(box.Checked);
    boxes_[static_cast<std::size_t>(i)]->setEnabled(box.Enabled);
  }
  rulesOK_->setEnabled(model_.RulesOKEnabled);
  playersPanel_->setVisible(model_.PlayersPanelShown);
  namesOK_->setEnabled(model_.NamesOKEnabled);
  powersPanel_->setVisible(model_.MajorPowersPanelShown);
  powersOK_->setEnabled(model_.MajorPowersOKEnabled);
  // Refilled only when the number of groups differs, so that an ordinary refresh keeps the row the
  // player has picked. With no groups yet, both the list and the grid stay as they are.
  if (groups_->count() != model_.GroupCount() && model_.GroupCount() > 0) {
    groups_->clear();
    for (const std::string& caption : model_.GroupCaptions()) {
      groups_->addItem(QString::fromStdString(caption));
    }
  }
  if (model_.GroupCount() > 0) {
    grid_->setRowCount(model_.GroupCount());
    const Session& session = model_.GameSession();
    for (int i = 0; i < model_.GroupCount(); ++i) {
      // The session may have no player table, or fewer players than there are groups; such rows
      // get a blank name.
      const TPlayer* player =
          session.players && i < session.players->Count() ? session.players->GetItem(i) : nullptr;
      // The table owns its items and deletes the old one when a new one takes its cell, so making
      // them anew each time does not leak.
      grid_->setItem(
          i, 0, new QTableWidgetItem(player ? QString::fromStdString(player->Name()) : QString()));
      grid_->setItem(i, 1, new QTableWidgetItem(QString::fromStdString(model_.AssignedCaption(i))));
    }
    grid_->selectRow(model_.SelectedPlayerIndex - 1);
  }
  // Must drop before the dialog can close, and on each way out, or later clicks would be ignored.
  refreshing_ = false;
  // The model ends the form by setting Closed. The dialog result tells the caller which end it
  // was: accepted when a new game was asked for, rejected otherwise. The visibility test keeps a
  // form that is not yet shown, or already closed, from being finished again.
  if (model_.Closed && isVisible()) {
    if (model_.NewGameRequested) {
      accept();
    } else {
      reject();
    }
  }
}

}  // namespace veltrana
