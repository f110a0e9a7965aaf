#pragma once
// The plain opening choice that stands where the opening screen will be: a
// new game, a saved game to restore (chosen in the "Restore a Saved Game"
// window), the first turn file of a game by e-mail to open, or quitting.

#include <QDialog>
#include <functional>
#include <optional>

#include "platform/shell.h"

class QPushButton;

namespace veltrana {
class Session;
}

namespace veltrana::qt {

class OpeningChoiceForm : public QDialog {
  Q_OBJECT

 public:
  static constexpr const char* kObjectName = "OpeningChoiceForm";
  // `session`: the program's session, whose restore window chooses the
  // saved game; with none, Restore Game chooses nothing.
  explicit OpeningChoiceForm(Session* session, QWidget* owner = nullptr);

  platform::Shell::OpeningChoice Choice() const { return choice_; }
  QPushButton* NewGameButton() const { return newGame_; }
  QPushButton* RestoreButton() const { return restore_; }
  QPushButton* ForumButton() const { return forum_; }
  QPushButton* OpenTurnButton() const { return openTurn_; }
  QPushButton* QuitButton() const { return quit_; }

  // The saved game chosen (its path and whether to review it), none when
  // the player chose none; the restore window unless a test replaces it.
  struct SavedGameChoice {
    std::string path;
    bool review = false;
  };
  std::function<std::optional<SavedGameChoice>()> ChooseSavedGame;
  // The turn file chosen to open (empty for none): a file window in the
  // play-by-e-mail folder unless a test replaces it.
  std::function<std::string()> ChooseTurnFile;

  void reject() override;

 private:
  platform::Shell::OpeningChoice choice_;
  QPushButton* newGame_;
  QPushButton* restore_;
  QPushButton* forum_;
  QPushButton* openTurn_;
  QPushButton* quit_;
};

}  // namespace veltrana::qt
