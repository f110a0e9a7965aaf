#pragma once
// The Qt view of the "Victory Totals" dialog: the turn and scenario texts,
// who leads or won, the players grid, the three objective grids with their
// owner cells coloured, and the sort group. Clicks go to the model.

#include <QDialog>
#include <QPointer>
#include <memory>

class QLabel;
class QButtonGroup;
class QTableWidget;

namespace veltrana {

class Session;
class TVictoryForm;

class VictoryFormView : public QDialog {
  Q_OBJECT
 public:
  explicit VictoryFormView(std::shared_ptr<TVictoryForm> model, QWidget* parent = nullptr);
  ~VictoryFormView() override;
  void ShowModel();

 private:
  std::shared_ptr<TVictoryForm> model_;
  QLabel* turns_ = nullptr;
  QLabel* scenario_ = nullptr;
  QLabel* turn_ = nullptr;
  QLabel* note_ = nullptr;
  QLabel* victory_ = nullptr;
  QLabel* winner_ = nullptr;
  QTableWidget* players_ = nullptr;
  QTableWidget* grids_[3]{};
  QButtonGroup* sort_ = nullptr;
};

// Game dialog 40, shown modally.
int ShowVictoryDialog(Session& session, QWidget* owner, QPointer<QDialog>& Shown);

}  // namespace veltrana
