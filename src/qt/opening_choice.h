#pragma once
// The plain opening choice that stands where the opening screen will be: a
// new game, a saved game to restore, or quitting.

#include <QDialog>
#include <functional>

#include "platform/shell.h"

class QPushButton;

namespace veltrana::qt {

class OpeningChoiceForm : public QDialog {
  Q_OBJECT

 public:
  static constexpr const char* kObjectName = "OpeningChoiceForm";
  // `savedGamesFolder`: where the restore dialog starts.
  OpeningChoiceForm(QString savedGamesFolder, QWidget* owner = nullptr);

  platform::Shell::OpeningChoice Choice() const { return choice_; }
  QPushButton* NewGameButton() const { return newGame_; }
  QPushButton* RestoreButton() const { return restore_; }
  QPushButton* QuitButton() const { return quit_; }

  // How the saved game is chosen; a file dialog unless a test replaces it.
  std::function<QString()> ChooseSavedGame;

  void reject() override;

 private:
  platform::Shell::OpeningChoice choice_;
  QPushButton* newGame_;
  QPushButton* restore_;
  QPushButton* quit_;
};

}  // namespace veltrana::qt
