#pragma once
// The main window's services to the rules, on Qt. The shell works on the
// main window once it is attached; before (and in tests that give it a
// plain widget) it shows and hides that widget only.

#include <QDialog>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <map>

#include "platform/shell.h"

class QPushButton;

namespace veltrana {
class Session;
class TMainForm;
}

namespace veltrana::qt {

class MainWindow;

class QtShell : public platform::Shell {
 public:
  explicit QtShell(QWidget* mainWindow = nullptr);

  // The view of a game dialog: shows it on the model its rules keep, in
  // Shown (the dialog of that number still open, if any), and gives the
  // result as Shell::ShowGameDialog says.
  using DialogView = std::function<int(Session&, QWidget* owner, QPointer<QDialog>& Shown)>;
  void RegisterDialogView(int number, DialogView view) { views_[number] = std::move(view); }

  void Attach(MainWindow* window);

  void HideMainWindow() override;
  void ShowMainFormEnableDone() override;
  void EnableDone(bool enabled) override;
  // The phase, impulse and activity panels, then the flags.
  void ShowPhase(bool centerOnNext) override;
  void CloseMainWindow() override;
  // The theme engine is not part of this program: one look for all.
  void SelectTheme(int) override {}
  void SetMainWindowOnTop(bool onTop) override;
  void FixFlags() override;
  void Beep() override;
  void ShowSwitchPlayer(const std::string& buttonText) override;
  void ShowImpulse(const std::string& text) override;
  void ShowTurn(const std::string& text) override;
  void SetGameSaved(bool saved) override;
  void EnableActivities(bool enabled) override;
  void ShowActivities() override;
  // The registered view of the number; -1 without one.
  int ShowGameDialog(int number) override;
  void CloseGameDialogs() override;
  // Until the opening screen exists: the plain opening choice.
  OpeningChoice ShowOpeningScreen() override;
  // Until the start form exists it says so, and the opening choice returns.
  bool ShowStartForm() override;
  void RemoveGameShortcuts() override;
  void ShowChatButton(bool visible) override;
  void UpdateViewToggles(const TViewSettings& settings) override;
  void ShowStatus(bool visible) override;
  void EnableToolBar(bool everyControl) override;
  void OfferSetupFiles(bool offered) override;
  void HideSetupCommands() override;
  // The unit menu as a QMenu at the point.
  std::string ShowPopupMenu(const std::vector<platform::PopupMenuItem>& items, int screenX,
                            int screenY) override;
  void ShowNoteDialog(TNoteDialog& dialog) override;
  // A QFileDialog of the request.
  std::optional<std::string> ChooseFile(const FileDialogRequest& request) override;
  void SetMainCaption(const std::string& caption) override;
  void ShowHelpText(const std::string& text) override;
  bool OpenUrl(const std::string& url) override;
  bool OpenFolder(const std::string& folder) override;
  void ShowRestoreGameWindow(TGameRestoreForm& form) override;

  bool DoneEnabled() const { return doneEnabled_; }

 private:
  // Changes the main window's model and shows it.
  void Change(const std::function<void(TMainForm&)>& change);
  QPointer<QWidget> mainWindow_;
  MainWindow* window_ = nullptr;
  bool doneEnabled_ = false;
  // The game dialog of each number while it shows.
  std::map<int, QPointer<QDialog>> gameDialogs_;
  std::map<int, DialogView> views_;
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
