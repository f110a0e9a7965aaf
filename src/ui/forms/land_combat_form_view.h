#pragma once
// The Qt view of the land combat dialog: the list of combats with their
// odds, the step labels, the prompt, the two unit viewers with each unit's
// mark, the sentences owed, the result and the buttons the model shows.
// Every click goes to the model; Refresh shows the model as it stands,
// changing only what differs, so a refresh on every control step keeps the
// player's place. The window stays on top through the phase, hides while
// units retreat and advance, and goes when the phase frees its model.
// The charts window shows the three result grids as the model marks them.

#include <QDialog>
#include <array>
#include <memory>

class QGroupBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QShowEvent;
class QTabWidget;
class QTableWidget;

namespace veltrana {

class LandCombatDialogModel;
class Session;

class LandCombatFormView : public QDialog {
  Q_OBJECT
 public:
  LandCombatFormView(Session& session, std::shared_ptr<LandCombatDialogModel> model,
                     QWidget* parent = nullptr);
  ~LandCombatFormView() override;

  void Refresh();
  const LandCombatDialogModel* Model() const { return keep_.get(); }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void reject() override;
  // At the current screen layout's place for the window, else by the
  // form-placement rule, whatever window opened it.
  void showEvent(QShowEvent* event) override;
  // The model keeps where the window stands, for the layouts acquired.
  void moveEvent(QMoveEvent* event) override;

 private:
  QPushButton* Button(const char* name, const char* caption);
  // The step labels' texts, the current one marked.
  void ShowSteps();
  void KeepPlace();

  Session& session_;
  std::shared_ptr<LandCombatDialogModel> keep_;
  LandCombatDialogModel& model_;
  QTableWidget* combats_ = nullptr;
  // The step box and its eight step labels, LCSS1 to LCSS8.
  QGroupBox* steps_ = nullptr;
  std::array<QLabel*, 8> stepLabels_{};
  QLabel* prompt_ = nullptr;
  QLabel* axis_ = nullptr;
  QLabel* allied_ = nullptr;
  QLabel* type_ = nullptr;
  QListWidget* attackers_ = nullptr;
  QListWidget* defenders_ = nullptr;
  QPlainTextEdit* result_ = nullptr;
  QPushButton* chosen_ = nullptr;
  QPushButton* blitz_ = nullptr;
  QPushButton* assault_ = nullptr;
  QPushButton* resolve_ = nullptr;
  QPushButton* convert_ = nullptr;
  QPushButton* noConvert_ = nullptr;
  QPushButton* noEffect_ = nullptr;
  QPushButton* disrupt_ = nullptr;
  QPushButton* shatter_ = nullptr;
  QPushButton* destroy_ = nullptr;
  QPushButton* done_ = nullptr;
  QPushButton* charts_ = nullptr;
};

// The dialog manager's land combat window (dialog 32): made when missing,
// shown when hidden, refreshed when shown. Null without the phase's model.
QDialog* ShowLandCombatDialog(Session& session, QWidget* parent, QDialog* Shown);

class LandCombatChartView : public QDialog {
  Q_OBJECT
 public:
  LandCombatChartView(const LandCombatDialogModel& model, bool TwoD10, QWidget* parent = nullptr);

  QTabWidget* Pages() const { return pages_; }

 private:
  QTabWidget* pages_ = nullptr;
};

}  // namespace veltrana
