#pragma once
// The main window's services to the rules, on Qt. Until the main window
// exists, the shell works on the widget it is given (none: no window).

#include <QDialog>
#include <QPointer>
#include <QWidget>

#include "platform/shell.h"

class QPushButton;

namespace veltrana::qt {

class QtShell : public platform::Shell {
 public:
  explicit QtShell(QWidget* mainWindow = nullptr) : mainWindow_(mainWindow) {}

  void HideMainWindow() override;
  void ShowMainFormEnableDone() override;
  void EnableDone(bool enabled) override { doneEnabled_ = enabled; }
  void ShowPhase(bool) override {}
  void CloseMainWindow() override;
  void SelectTheme(int) override {}
  // The flag panel comes with the main window; until then nothing to redraw.
  void FixFlags() override {}
  void Beep() override;
  void ShowSwitchPlayer(const std::string& buttonText) override;
  // The status bar and the commands come with the main window.
  void ShowImpulse(const std::string&) override {}
  void ShowTurn(const std::string&) override {}
  void SetGameSaved(bool) override {}
  void EnableActivities(bool) override {}
  void OpenGameDialog(int) override {}
  OpeningChoice ShowOpeningScreen() override { return {}; }
  bool ShowStartForm() override { return false; }

  bool DoneEnabled() const { return doneEnabled_; }

 private:
  QPointer<QWidget> mainWindow_;
  bool doneEnabled_ = false;
};

// The curtain of hot seat play: one button naming the next player, over
// the whole main window; the button or any key closes it.
class SwitchPlayerForm : public QDialog {
 public:
  static constexpr const char* kObjectName = "SwitchPlayerForm";
  SwitchPlayerForm(const QString& buttonText, QWidget* owner);

  QPushButton* SwitchButton() const { return switch_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void PlaceButton();
  QPushButton* switch_;
};

}  // namespace veltrana::qt
