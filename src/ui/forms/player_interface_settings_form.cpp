/*
 * Builds the settings dialog from its own TPlayerInterfaceSettingsForm, making one check box for
 * each entry in the model's list and gathering them in group boxes. While the dialog is open the
 * widgets hold the user's changes; they are copied into the model in done(), which the ways of
 * closing have in common. FormClose then runs on the updated model before the Qt dialog ends.
 */
#include "ui/forms/player_interface_settings_form.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>
#include <vector>

#include "game/questions.h"

namespace veltrana::ui {

namespace {

QString Text(const char* text) {
  return QString::fromUtf8(text);
}

}  // namespace

PlayerInterfaceSettingsForm::PlayerInterfaceSettingsForm(TMainForm& mainForm, QWidget* owner)
    : QDialog(owner), model_(mainForm) {
  setObjectName(QStringLiteral("PlayerInterfaceSettingsForm"));
  setWindowTitle(Text(TPlayerInterfaceSettingsForm::kCaption));
  // Must come before the widgets are built, since they take their initial values from the model's
  // fields.
  model_.FormCreate();

  auto* layout = new QVBoxLayout(this);
  auto* groups = new QGridLayout();
  layout->addLayout(groups);
  // The groups in the model's order, two columns.
  std::vector<std::pair<std::string, QVBoxLayout*>> groupLayouts;
  for (const auto& box : model_.checkBoxes) {
    QVBoxLayout* target = nullptr;
    // A group box is made when its name first turns up, and later boxes with the same name join it
    // even if other groups come between.
    for (auto& [name, l] : groupLayouts) {
      if (name == box.group) target = l;
    }
    if (target == nullptr) {
      auto* group = new QGroupBox(Text(box.group), this);
      target = new QVBoxLayout(group);
      const int index = static_cast<int>(groupLayouts.size());
      // Groups fill the grid row by row: the third one, index 2, goes to row 1, column 0.
      groups->addWidget(group, index / 2, index % 2);
      groupLayouts.emplace_back(box.group, target);
    }
    const QString caption = Text(box.caption);
    auto* check = new QCheckBox(caption, this);
    check->setObjectName(QString::fromLatin1(box.name));
    check->setChecked(box.checked);
    check->setEnabled(box.enabled);
    target->addWidget(check);
    boxes_[box.name] = check;
    // The slider sits directly below this check box and is created nowhere else. done() reads
    // autoScroll_ without a null test, so the model's list has to contain this name.
    if (std::string(box.name) == "CSwitchConvoyGlobeMap") {
      auto* sliderRow = new QHBoxLayout();
      sliderRow->addWidget(new QLabel(QStringLiteral("AutoScroll Sensitivity:"), this));
      sliderRow->addWidget(new QLabel(QStringLiteral("Off"), this));
      autoScroll_ = new QSlider(Qt::Horizontal, this);
      autoScroll_->setObjectName(QStringLiteral("BAutoScroll"));
      autoScroll_->setRange(1, 9);
      autoScroll_->setValue(model_.autoScroll);
      sliderRow->addWidget(autoScroll_);
      sliderRow->addWidget(new QLabel(QStringLiteral("High"), this));
      target->addLayout(sliderRow);
    }
  }

  auto* monitors = new QGroupBox(QStringLiteral("Monitors"), this);
  auto* monitorLayout = new QVBoxLayout(monitors);
  monitorCount_ = new QLabel(QString::fromStdString(model_.monitorCount), monitors);
  monitorLayout->addWidget(monitorCount_);
  monitorLayout->addWidget(
      new QLabel(QStringLiteral("Left         Right       Top           Bottom"), monitors));
  // monitorRows_ has room for four labels, so the model must not supply more rows than that.
  for (std::size_t i = 0; i < model_.monitorRows.size(); ++i) {
    const auto& row = model_.monitorRows[i];
    auto* label = new QLabel(monitors);
    label->setObjectName(QStringLiteral("MonitorRow%1").arg(i + 1));
    label->setText(QStringLiteral("%1: %2 %3 %4 %5")
                       .arg(QString::fromStdString(row.label))
                       .arg(row.left)
                       .arg(row.right)
                       .arg(row.top)
                       .arg(row.bottom));
    // Rows that are not visible still get a label, so MonitorRow() can return it.
    label->setVisible(row.visible);
    monitorLayout->addWidget(label);
    monitorRows_[i] = label;
  }
  layout->addWidget(monitors);

  auto* buttons = new QHBoxLayout();
  buttons->addStretch(1);
  cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
  cancel_->setObjectName(QStringLiteral("CancelBut"));
  ok_ = new QPushButton(QStringLiteral("OK"), this);
  ok_->setObjectName(QStringLiteral("OKBut"));
  ok_->setDefault(true);
  auto* help = new QPushButton(QStringLiteral("&Help"), this);
  help->setObjectName(QStringLiteral("HelpBut"));
  // The help texts come with the context-help window.
  help->setEnabled(false);
  buttons->addWidget(cancel_);
  buttons->addWidget(ok_);
  buttons->addWidget(help);
  layout->addLayout(buttons);
  connect(ok_, &QPushButton::clicked, this, [this] {
    // This runs before done() copies the widgets, so OKButClick still sees the values the model
    // had before the user's changes.
    model_.OKButClick();
    done(mrOk);
  });
  connect(cancel_, &QPushButton::clicked, this, [this] {
    model_.CancelButClick();
    done(mrCancel);
  });
  move(model_.Left, model_.Top);
}

// Gives null for an unknown name; find() is used because operator[] would add an empty entry.
QCheckBox* PlayerInterfaceSettingsForm::Box(const std::string& name) const {
  auto found = boxes_.find(name);
  return found != boxes_.end() ? found->second : nullptr;
}

// Escape and the window's close button arrive here as well, through QDialog::reject(), so the
// values are copied on cancelling too. The copying has to come before FormClose, which would
// otherwise work with the old values.
void PlayerInterfaceSettingsForm::done(int result) {
  // Relies on the constructor having made a widget for each entry of checkBoxes.
  for (auto& box : model_.checkBoxes) box.checked = boxes_[box.name]->isChecked();
  model_.autoScroll = autoScroll_->value();
  model_.FormClose();
  QDialog::done(result);
}

}  // namespace veltrana::ui
