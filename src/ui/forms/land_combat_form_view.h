#pragma once
// The Qt view of the land combat dialog: the list of combats with their
// odds, the step labels, the prompt, the two unit viewers with each unit's
// mark, the sentences owed, the result and the buttons the model shows.
// Every click goes to the model; Refresh shows the model as it stands.
// The charts window shows the three result grids as the model marks them.

#include <QDialog>

class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace veltrana {

class LandCombatDialogModel;
class Session;

class LandCombatFormView : public QDialog {
  Q_OBJECT
 public:
  LandCombatFormView(Session& session, LandCombatDialogModel& model, QWidget* parent = nullptr);

  void Refresh();

 private:
  QPushButton* Button(const char* name, const char* caption);

  Session& session_;
  LandCombatDialogModel& model_;
  QTableWidget* combats_ = nullptr;
  QLabel* step_ = nullptr;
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

class LandCombatChartView : public QDialog {
  Q_OBJECT
 public:
  LandCombatChartView(const LandCombatDialogModel& model, bool TwoD10, QWidget* parent = nullptr);

  QTabWidget* Pages() const { return pages_; }

 private:
  QTabWidget* pages_ = nullptr;
};

}  // namespace veltrana
