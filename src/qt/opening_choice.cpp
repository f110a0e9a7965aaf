#include "qt/opening_choice.h"

#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace veltrana::qt {

OpeningChoiceForm::OpeningChoiceForm(QString savedGamesFolder, QWidget* owner)
    : QDialog(owner),
      newGame_(new QPushButton(QStringLiteral("&New Game"), this)),
      restore_(new QPushButton(QStringLiteral("&Restore Game"), this)),
      quit_(new QPushButton(QStringLiteral("&Quit"), this)) {
  setObjectName(QString::fromLatin1(kObjectName));
  setWindowTitle(QStringLiteral("Veltrana"));
  auto* layout = new QVBoxLayout(this);
  auto* title = new QLabel(QStringLiteral("Veltrana"), this);
  QFont font = title->font();
  font.setPointSize(font.pointSize() * 2);
  font.setBold(true);
  title->setFont(font);
  title->setAlignment(Qt::AlignCenter);
  layout->addWidget(title);
  for (QPushButton* b : {newGame_, restore_, quit_}) {
    b->setMinimumSize(220, 34);
    layout->addWidget(b);
  }
  newGame_->setObjectName(QStringLiteral("NewGame"));
  restore_->setObjectName(QStringLiteral("Restore"));
  quit_->setObjectName(QStringLiteral("Quit"));
  ChooseSavedGame = [this, savedGamesFolder] {
    return QFileDialog::getOpenFileName(this, QStringLiteral("Restore a Saved Game"),
                                        savedGamesFolder,
                                        QStringLiteral("Saved games (*.GAM *.gam)"));
  };
  connect(newGame_, &QPushButton::clicked, this, [this] {
    choice_ = {3, {}};
    accept();
  });
  connect(restore_, &QPushButton::clicked, this, [this] {
    const QString file = ChooseSavedGame ? ChooseSavedGame() : QString();
    if (file.isEmpty()) return;
    choice_ = {2, file.toStdString()};
    accept();
  });
  connect(quit_, &QPushButton::clicked, this, [this] {
    choice_ = {5, {}};
    accept();
  });
}

void OpeningChoiceForm::reject() {
  // The close box quits, as the opening screen's own close does.
  choice_ = {5, {}};
  QDialog::reject();
}

}  // namespace veltrana::qt
