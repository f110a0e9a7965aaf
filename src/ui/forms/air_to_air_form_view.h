#pragma once
// The Qt views of the air-to-air combat: the combat window over its model
// (locations, sequence labels, results grid, values, the four viewers and
// the affected units, prompt and buttons; clicks and arrow keys go to the
// model), the chart of the air-to-air table, and the results message, which
// a key closes as OK does.

#include <QDialog>
#include <memory>
#include <string>
#include <vector>

class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace veltrana {

class AirToAirDialogModel;
class Session;

class AirToAirFormView : public QDialog {
  Q_OBJECT
 public:
  AirToAirFormView(Session& session, std::shared_ptr<AirToAirDialogModel> model,
                   QWidget* parent = nullptr);
  ~AirToAirFormView() override;

  void Refresh();
  const AirToAirDialogModel* Model() const { return keep_.get(); }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void reject() override;

 private:
  Session& session_;
  std::shared_ptr<AirToAirDialogModel> keep_;
  AirToAirDialogModel& model_;
  QTableWidget* locations_ = nullptr;
  QTableWidget* results_ = nullptr;
  std::vector<QLabel*> sequence_;
  QLabel* prompt_ = nullptr;
  QLabel* attackerValue_ = nullptr;
  QLabel* defenderValue_ = nullptr;
  std::vector<QLabel*> stackLabels_;
  std::vector<QListWidget*> viewers_;
  std::vector<QPushButton*> fronts_;
  QListWidget* affected_ = nullptr;
  QPushButton* decision_ = nullptr;
  QPushButton* abort_ = nullptr;
  QPushButton* stay_ = nullptr;
};

// The dialog manager's air-to-air window: made when missing, refreshed when
// shown; null without the step's model.
QDialog* ShowAirToAirDialog(Session& session, QWidget* parent, QDialog* Shown);

// "Air-to-air Combat Results Table".
class AirToAirChartView : public QDialog {
  Q_OBJECT
 public:
  explicit AirToAirChartView(bool Pilots, QWidget* parent = nullptr);
};

// "Air-to-air Combat Die Roll Effects": OK or any key acknowledges.
class AirCombatResultsView : public QDialog {
  Q_OBJECT
 public:
  explicit AirCombatResultsView(const std::vector<std::string>& Lines, QWidget* parent = nullptr);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace veltrana
