#pragma once
// The Qt view of the naval combat results (game dialog 31): the results
// grid, the target side's ships, the loss buttons on the deciding computer
// and OK - Done, as the model gives them. It stays open beside the map; the
// control step runs the model's timer. The close box is refused while
// OK - Done is disabled.

#include <QDialog>
#include <QPointer>
#include <memory>

#include "phases/forms/turn_start_views.h"

class QLabel;
class QListWidget;
class QPushButton;
class QTableWidget;

namespace veltrana {

class Session;
class NavalCombatResultsModel;

class NavalCombatResultsView : public TurnStartDialogView {
 public:
  NavalCombatResultsView(std::shared_ptr<NavalCombatResultsModel> model, QWidget* parent = nullptr);

 protected:
  void ShowModel() override;
  void CloseBox() override;

 private:
  std::shared_ptr<NavalCombatResultsModel> form_;
  QTableWidget* grid_;
  QListWidget* ships_;
  QLabel* risks_;
  QLabel* subphase_;
  QLabel* note_;
  QPushButton* destroy_;
  QPushButton* damage_;
  QPushButton* abort_;
  QPushButton* ok_;
};

// The manager's view of dialog 31: shown beside the map on the model the
// session keeps, reused while it is open.
QDialog* ShowNavalCombatResultsDialog(Session& session, QWidget* owner, QDialog* Shown);

}  // namespace veltrana
