#pragma once
// The Qt view of "Resource - Production Summary & Details" (game dialog
// 46): the flag buttons, the summary panel, the resource list, the trade
// grid, the radio groups and the buttons, drawn from the model's cells and
// colour kinds. A radio choice runs 200 ms after the click, as the model
// asks. The map inserts are not drawn here yet; "Switch Map" stays
// disabled.

#include <QDialog>
#include <QPointer>
#include <memory>
#include <vector>

class QButtonGroup;
class QLabel;
class QPushButton;
class QTableWidget;
class QTimer;
class QWidget;

namespace veltrana {

class Session;
class TProductionPlanningForm;

class PlanningFormView : public QDialog {
  Q_OBJECT
 public:
  explicit PlanningFormView(std::shared_ptr<TProductionPlanningForm> model, QWidget* parent = nullptr);
  ~PlanningFormView() override;
  void ShowModel();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  std::shared_ptr<TProductionPlanningForm> model_;
  QLabel* mpName_ = nullptr;
  std::vector<QPushButton*> flags_;
  QWidget* panel_ = nullptr;
  std::vector<QLabel*> values_;
  QTableWidget* resources_ = nullptr;
  QTableWidget* trade_ = nullptr;
  QButtonGroup* layouts_ = nullptr;
  QButtonGroup* filters_ = nullptr;
  QButtonGroup* inSitu_ = nullptr;
  QButtonGroup* railShip_ = nullptr;
  QPushButton* valuesShown_ = nullptr;
  QPushButton* clear_ = nullptr;
  QPushButton* recompute_ = nullptr;
  QPushButton* skip_ = nullptr;
  QPushButton* close_ = nullptr;
  QPushButton* coastal_ = nullptr;
  QTimer* choiceTimer_ = nullptr;
  bool showing_ = false;
};

// Game dialog 46, shown modally.
int ShowPlanningDialog(Session& session, QWidget* owner, QPointer<QDialog>& Shown);

}  // namespace veltrana
