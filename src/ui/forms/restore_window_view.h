#pragma once
// The Qt view of the "Restore a Saved Game" window: the three scenario
// groups and the folder choice at the left, the saved games of the chosen
// folder in the middle, the chosen game's header at the right. Clicks go to
// the model (savegame/restore_window.h); the view closes when the model has.

#include <QDialog>
#include <array>
#include <string>
#include <vector>

class QButtonGroup;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace veltrana {

class TGameRestoreForm;

class GameRestoreView : public QDialog {
 public:
  static constexpr const char* kObjectName = "GameRestoreForm";
  explicit GameRestoreView(TGameRestoreForm& model, QWidget* parent = nullptr);
  void Refresh();

 protected:
  void reject() override;

 private:
  void Act(void (TGameRestoreForm::*click)());

  TGameRestoreForm& model_;
  bool refreshing_ = false;
  QLabel* directory_ = nullptr;
  std::array<QButtonGroup*, 3> groups_{};
  QButtonGroup* folders_ = nullptr;
  QListWidget* files_ = nullptr;
  std::vector<std::string> shownFiles_;
  QPlainTextEdit* memo_ = nullptr;
  QPushButton* restore_ = nullptr;
  QPushButton* optionalRules_ = nullptr;
  QPushButton* review_ = nullptr;
};

}  // namespace veltrana
