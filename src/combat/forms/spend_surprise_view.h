#pragma once
// The Qt view of the surprise spending dialog (game dialog 27): the
// purchase buttons, the purchases made and the result panels, as the model
// gives them. Modal: the dialog manager holds the control step until the
// winner has spent.

#include <QDialog>
#include <QPointer>
#include <array>
#include <memory>

#include "game/surprise_state.h"
#include "phases/forms/turn_start_views.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace veltrana {

class Session;
class TSpendSurpriseForm;

class SpendSurpriseView : public TurnStartDialogView {
 public:
  SpendSurpriseView(std::shared_ptr<TSpendSurpriseForm> model, QWidget* parent = nullptr);

 protected:
  void ShowModel() override;
  // The close box closes as OK does.
  void CloseBox() override;

 private:
  std::shared_ptr<TSpendSurpriseForm> form_;
  std::array<QPushButton*, kSurpriseSpendTypeCount> buttons_{};
  QLabel* points_;
  QListWidget* spent_;
  QLabel* original_;
  QLabel* current_;
  QLabel* axisLosses_;
  QLabel* alliedLosses_;
  QPushButton* undo_;
  QPushButton* undoAll_;
  QPushButton* airChart_;
};

// The manager's view of dialog 27: modal on the model the session keeps;
// 1 once the model closed, -1 without a model.
int ShowSpendSurpriseDialog(Session& session, QWidget* owner, QPointer<QDialog>& Shown);

}  // namespace veltrana
