#pragma once
// The Qt view of "Select units from Naval Abort Queue": the group first in
// the queue, the units chosen and the other queued units, the flags of the
// powers that may choose, the move buttons and OK - Done. Every click goes
// to the model; a close is refused while the model refuses it.

#include <QDialog>
#include <vector>

class QLabel;
class QListWidget;
class QPushButton;

namespace veltrana {

class TNavalAbortQueueSelForm;

class NavalAbortQueueView : public QDialog {
  Q_OBJECT
 public:
  explicit NavalAbortQueueView(TNavalAbortQueueSelForm& model, QWidget* parent = nullptr);

  // Shows the window modally until OK closes it.
  void Execute();

 protected:
  void reject() override;

 private:
  void ShowModel();

  TNavalAbortQueueSelForm& model_;
  QListWidget* current_ = nullptr;
  QListWidget* chosen_ = nullptr;
  QListWidget* queued_ = nullptr;
  QLabel* location_ = nullptr;
  QLabel* number_ = nullptr;
  std::vector<QPushButton*> flags_;
};

}  // namespace veltrana
