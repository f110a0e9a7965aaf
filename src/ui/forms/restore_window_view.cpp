/*
 * Drives the restore dialog as a thin layer over a model held by reference, which must outlive the
 * view. A click hands the model an index or runs one of its click methods, then Refresh copies the
 * model's fields back into the widgets, so what is shown comes from the model and not from the
 * click itself. While Refresh writes, refreshing_ is up and the radio handlers ignore what reaches
 * them. Closing is also read from the model: Refresh accepts the dialog once Closed is set, and
 * reject tells the model before the window goes.
 */
#include "ui/forms/restore_window_view.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "savegame/restore_window.h"

namespace veltrana {

namespace {

QPushButton* RestoreViewButton(const char* text, const char* name, QWidget* parent) {
  auto* button = new QPushButton(QString::fromLatin1(text), parent);
  button->setObjectName(QString::fromLatin1(name));
  return button;
}

// The index of an item becomes the id of its radio button, so idClicked later hands the model that
// same index. It is also appended to the object name: the third item of "JvRadioGroupHalf" is
// named "JvRadioGroupHalf2". The button group comes back through the reference and belongs to the
// box, so it lives as long as the box does.
QGroupBox* RestoreViewRadioGroup(const QString& caption, const QString& name,
                                 const std::vector<std::string>& items, QButtonGroup*& group,
                                 QWidget* parent) {
  auto* box = new QGroupBox(caption, parent);
  box->setObjectName(name);
  auto* layout = new QVBoxLayout(box);
  group = new QButtonGroup(box);
  for (std::size_t i = 0; i < items.size(); ++i) {
    auto* radio = new QRadioButton(QString::fromStdString(items[i]), box);
    radio->setObjectName(name + QString::number(static_cast<int>(i)));
    group->addButton(radio, static_cast<int>(i));
    layout->addWidget(radio);
  }
  return box;
}

// Checks the item of the group, or none.
void RestoreViewCheckItem(QButtonGroup* group, int item) {
  // An exclusive group refuses to uncheck its checked button, so the rule is lifted while the
  // buttons are set and then restored. With ids 0 to 2, item 1 leaves just the second button
  // checked, and -1 matches no id and clears them all.
  group->setExclusive(false);
  for (QAbstractButton* button : group->buttons()) button->setChecked(group->id(button) == item);
  group->setExclusive(true);
}

}  // namespace

GameRestoreView::GameRestoreView(TGameRestoreForm& model, QWidget* parent)
    : QDialog(parent), model_(model) {
  setObjectName(QString::fromLatin1(kObjectName));
  setWindowTitle(QString::fromLatin1(TGameRestoreForm::kTitle));
  resize(1012, 631);
  auto* top = new QVBoxLayout(this);
  auto* title = new QLabel(QStringLiteral("Restore a Saved Game"), this);
  title->setObjectName(QStringLiteral("OpenRestoreLabel"));
  title->setToolTip(QStringLiteral("Click on a file name to restore a saved game"));
  QFont font = title->font();
  font.setBold(true);
  font.setPixelSize(24);
  title->setFont(font);
  top->addWidget(title);
  directory_ = new QLabel(this);
  directory_->setObjectName(QStringLiteral("DirectoryLabel"));
  top->addWidget(directory_);

  auto* body = new QHBoxLayout;
  top->addLayout(body, 1);
  auto* left = new QVBoxLayout;
  body->addLayout(left);
  // Indexed by the number of the scenario group, as are groups_ and GroupItem, so the names must
  // stay in the order of the enum's values and those values must stay within 0 to 2.
  static constexpr std::array<const char*, 3> kGroupNames{"JvRadioGroupShort", "JvRadioGroupHalf",
                                                          "JvRadioGroupFull"};
  for (const TGameRestoreForm::TScenarioGroup g : TGameRestoreForm::kGroups) {
    const auto i = static_cast<std::size_t>(g);
    QGroupBox* box = RestoreViewRadioGroup(QString::fromLatin1(TGameRestoreForm::GroupCaption(g)),
                                           QString::fromLatin1(kGroupNames[i]),
                                           TGameRestoreForm::GroupItems(g), groups_[i], this);
    box->setToolTip(QStringLiteral(
        "Click on a scenario name to bring up a list of saved games for that scenario"));
    left->addWidget(box);
    // The group g is captured by value, since the loop variable is gone by the time a button is
    // clicked. groups_[i] was filled through the reference in the call above, so the connection
    // has to come after it.
    connect(groups_[i], &QButtonGroup::idClicked, this, [this, g](int item) {
      if (refreshing_) return;
      model_.ChooseScenario(g, item);
      Refresh();
    });
  }
  const auto& choices = TGameRestoreForm::DirectoryChoices();
  QGroupBox* folderBox = RestoreViewRadioGroup(
      QStringLiteral("Directory Choice"), QStringLiteral("DirectoryChoiceGroup"),
      std::vector<std::string>(choices.begin(), choices.end()), folders_, this);
  folderBox->setToolTip(QStringLiteral("Select the scenario's subdirectory of saved games."));
  left->addWidget(folderBox);
  left->addStretch(1);
  connect(folders_, &QButtonGroup::idClicked, this, [this](int item) {
    if (refreshing_) return;
    model_.ChooseDirectory(item);
    Refresh();
  });

  files_ = new QListWidget(this);
  files_->setObjectName(QStringLiteral("OpenRestore"));
  files_->setToolTip(QStringLiteral("Double click on a file name to restore a saved game"));
  files_->setMinimumSize(434, 527);
  body->addWidget(files_, 1);
  // The row is looked up before Refresh runs, because a rebuild of the list deletes its items and
  // item would then point to nothing.
  connect(files_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    model_.SelectFile(files_->row(item));
    Refresh();
  });
  // The first press of a double click also arrives as a plain click, so SelectFile has normally
  // seen the row before OpenFile gets it.
  connect(files_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
    model_.OpenFile(files_->row(item));
    Refresh();
  });

  auto* right = new QVBoxLayout;
  body->addLayout(right, 1);
  memo_ = new QPlainTextEdit(this);
  memo_->setObjectName(QStringLiteral("SelectedInformation1"));
  memo_->setReadOnly(true);
  // The chosen game's header on a calm panel: dark text on a pale grey.
  memo_->setStyleSheet(QStringLiteral("background: #eef1f4; color: #1f2933;"));
  right->addWidget(memo_, 1);
  restore_ = RestoreViewButton("Restore Game", "RestoreGameBut", this);
  optionalRules_ = RestoreViewButton("Optional Rules", "OptionalRulesBut", this);
  right->addWidget(restore_);
  right->addWidget(optionalRules_);

  auto* bottom = new QHBoxLayout;
  top->addLayout(bottom);
  QPushButton* browse = RestoreViewButton("Browse", "BrowseBut", this);
  QPushButton* cancel = RestoreViewButton("Cancel", "CloseBut", this);
  review_ = RestoreViewButton("Review Game", "ReviewGameBut", this);
  QPushButton* help = RestoreViewButton("&Help", "GameRestoreHelpBut", this);
  help->setStyleSheet(QStringLiteral("color: red;"));
  for (QPushButton* b : {browse, cancel, review_, help}) bottom->addWidget(b);

  connect(restore_, &QPushButton::clicked, this,
          [this] { Act(&TGameRestoreForm::RestoreGameClick); });
  connect(optionalRules_, &QPushButton::clicked, this,
          [this] { Act(&TGameRestoreForm::OptionalRulesClick); });
  connect(review_, &QPushButton::clicked, this,
          [this] { Act(&TGameRestoreForm::ReviewGameClick); });
  connect(browse, &QPushButton::clicked, this, [this] { Act(&TGameRestoreForm::BrowseClick); });
  connect(cancel, &QPushButton::clicked, this, [this] { Act(&TGameRestoreForm::CloseClick); });
  connect(help, &QPushButton::clicked, this, [this] { Act(&TGameRestoreForm::HelpClick); });
  // Fills the widgets for the first time. The dialog is not visible yet, so the closing test at
  // the end of Refresh cannot fire here.
  Refresh();
}

// The six push buttons share this path: the model's method runs first, then Refresh shows its
// effect and closes the dialog if the method closed the model. Cancel ends in accept() that way
// too, so the dialog's result code does not tell a restore from a cancel; the model does.
void GameRestoreView::Act(void (TGameRestoreForm::*click)()) {
  (model_.*click)();
  Refresh();
}

void GameRestoreView::reject() {
  // The close box: as Cancel.
  if (!model_.Closed) model_.CloseClick();
  QDialog::reject();
}

void GameRestoreView::Refresh() {
  refreshing_ = true;
  for (const TGameRestoreForm::TScenarioGroup g : TGameRestoreForm::kGroups) {
    const auto i = static_cast<std::size_t>(g);
    RestoreViewCheckItem(groups_[i], model_.GroupItem[i]);
  }
  RestoreViewCheckItem(folders_, model_.DirectoryChoice);
  directory_->setVisible(model_.DirectoryLabelVisible);
  directory_->setText(QString::fromStdString(model_.DirectoryLabel));
  // The comparison is by content, so two folders with the same file names count as unchanged.
  // shownFiles_ starts empty, as the list widget does, so an empty first folder needs no rebuild.
  if (shownFiles_ != model_.Files) {
    // Rebuilt only when the folder changed: a click's own item stays.
    shownFiles_ = model_.Files;
    files_->clear();
    for (const std::string& file : model_.Files) files_->addItem(QString::fromStdString(file));
  }
  // A negative SelectedFile leaves the list's current row alone. Setting the row from here does
  // not emit itemClicked, so the model is not called back.
  if (model_.SelectedFile >= 0) files_->setCurrentRow(model_.SelectedFile);
  QStringList memo;
  for (const std::string& line : model_.Memo) memo << QString::fromStdString(line);
  memo_->setPlainText(memo.join(QLatin1Char('\n')));
  memo_->setVisible(model_.MemoVisible);
  restore_->setVisible(model_.RestoreVisible);
  restore_->setEnabled(model_.RestoreEnabled);
  optionalRules_->setVisible(model_.OptionalRulesVisible);
  optionalRules_->setEnabled(model_.OptionalRulesEnabled);
  review_->setVisible(model_.ReviewVisible);
  refreshing_ = false;
  // The visibility test keeps Refresh from ending a dialog that is not on screen, as during
  // construction. It stands last, after the widgets are up to date and refreshing_ is down again.
  if (model_.Closed && isVisible()) accept();
}

}  // namespace veltrana
